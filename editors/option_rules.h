#pragma once
// The rules of the option editor (FrmOption): the lists 0-18 and the check
// boxes with the option value each edits, the display-mode rule that sets the
// work mode and the power-on display, the power-on message boxes and the
// password, over a working copy of the option settings and the option extras.

#include <array>
#include <optional>
#include <string>

#include "editors/editor_rules.h"
#include "state/program_state.h"

namespace krv {

constexpr int kOptionListCount = 19;  // lists 0..18 (19..23 edit nothing)
constexpr int kOptionCheckCount = 7;  // check boxes 0..6
constexpr int kMessageBoxCount = 7;

using MessageBoxes = std::array<std::string, kMessageBoxCount>;

// The working copy: the option settings and the four option extras.
struct OptionWork {
  OptionSettings option;
  std::array<std::uint8_t, 4> extra{};
};

class OptionRules {
 public:
  static constexpr int kCaption = 1701;  // the window's title
  static constexpr int kMessageLabel = 1739;
  static constexpr int kPasswordCheck = 1737;
  static constexpr int kPasswordLabel = 1738;
  static constexpr int kDisplayList = 0;
  static constexpr int kWorkModeList = 1;
  static constexpr int kChannelList = 2;
  static constexpr int kDisplayExtraList = 18;
  static constexpr int kChannelPAValue = 200;
  static constexpr int kChannelPBValue = 201;

  explicit OptionRules(const ProgramState& state);

  const OptionWork& Work() const { return work_; }
  const ChoiceList& List(int list) const { return lists_[static_cast<std::size_t>(list)]; }
  // Language text of a list's label (0: none) and of a check box's.
  static int ListLabelId(int list);
  static int CheckLabelId(int check);
  static bool ListHidden(int list);
  static bool CheckHidden(int check);

  // The value list i edits now, and the value it shows (the first item's when
  // no item stands for the value; the value itself stays until a pick).
  int ListValue(int list) const;
  int ShownValue(int list) const;
  bool CheckValue(int check) const;
  // The work mode list takes no input while the display shows channels.
  bool WorkModeEnabled() const;

  // A pick of the user in list i (the item already shown counts): its value is
  // stored; the display list also sets the work mode and the power-on display.
  void Pick(int list, int value);
  void SetCheck(int check, bool on);

  // Power-on message: one character a box, a blank as an empty box; the boxes
  // joined again, an empty box giving a blank.
  MessageBoxes Boxes() const;
  static FixedText<7> MessageFromBoxes(const MessageBoxes& boxes);
  static TextFieldRule MessageBoxRule();  // digits and letters, upper-cased
  static TextFieldRule PasswordRule();    // 6 digits
  bool PasswordEnabled() const { return work_.option.powerOnPasswordEnabled == 1; }
  std::string Password() const { return work_.option.powerOnPassword.Stripped(); }
  // Six digits are stored as they are; a shorter password ends with a NUL.
  static FixedText<6> StoredPassword(const std::string& typed);

  // OK: the message, the password and its flag; the values are already in.
  void Save(const MessageBoxes& boxes, bool passwordEnabled, const std::string& password);

  PrintedRows Rows() const;
  // A member of w ("optionValues.3", "powerOnMessage", "optionExtra.1") as
  // the window shows it: the label of the list or check box that edits it and
  // the text of its list item (a value no item stands for as its number);
  // none for a value no control edits.
  std::optional<PrintedRow> Shown(const std::string& member, const OptionWork& w) const;

 private:
  std::int16_t* Slot(int list);
  const std::int16_t* Slot(int list) const;

  const ProgramState& state_;
  OptionWork work_;
  std::array<ChoiceList, kOptionListCount> lists_;
};

}  // namespace krv
