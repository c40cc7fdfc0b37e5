#pragma once
// What every editor's rules share. The rules of an editor window live in a
// plain class over its group of the configuration (a working copy): the lists
// it offers, what is enabled, the normalisations, the ordered save steps and
// the messages. The window binds its controls to that class; the command line,
// the imports and the printed report use the same class.

#include <cstdint>
#include <string>
#include <vector>

#include "state/config_record.h"

namespace krv {

// What the main window refreshes after an editor's OK.
enum Refresh : unsigned {
  kRefreshNothing = 0,
  kRefreshChannelRow = 1u << 0,    // the grid row of EditorOutcome::channelRow
  kRefreshGrid = 1u << 1,          // the whole channel grid (ShowListByData)
  kRefreshChannelRefs = 1u << 2,   // scan and alert channel references (RevalidateChannelRefs)
  kRefreshToneRefs = 1u << 3,      // channels' 2-Tone references (RevalidateToneRefs)
  kRefreshFiveToneRefs = 1u << 4,  // also the 5-Tone ones and the alert's 5-Tone code
  kRefreshTree = 1u << 5,          // the navigation tree and the optional menu items
};

struct EditorOutcome {
  unsigned refresh = kRefreshNothing;
  int channelRow = 0;  // with kRefreshChannelRow
};

// One row of the printed report: a caption and the value text the window
// shows. recordBytes marks a value made of a record's text bytes (a name, a
// message), which the printing side decodes with the text code page.
struct PrintedRow {
  std::string label;  // UTF-8
  std::string value;  // UTF-8, or record bytes when recordBytes
  bool recordBytes = false;
};
using PrintedRows = std::vector<PrintedRow>;

// A list of choices: the text of each item and the stored value it stands for.
struct Choice {
  std::string text;  // UTF-8
  int value = 0;
};

class ChoiceList {
 public:
  ChoiceList() = default;
  explicit ChoiceList(std::vector<Choice> items) : items_(std::move(items)) {}

  void Add(std::string text, int value) { items_.push_back({std::move(text), value}); }
  // Items value = first, first + 1, ... for the texts given.
  static ChoiceList Numbered(const std::vector<std::string>& texts, int first = 0);

  int Size() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const std::vector<Choice>& Items() const { return items_; }

  // The item at a position; nullptr outside the list (a position of -1, or a
  // radio value past the end, never indexes past it).
  const Choice* At(int index) const;
  // The position of the first item standing for value, or -1.
  int IndexOfValue(int value) const;
  // The position of the first item with this text, or -1.
  int IndexOfText(const std::string& text) const;
  // The text of the item standing for value, or fallback.
  std::string TextOfValue(int value, const std::string& fallback = {}) const;

 private:
  std::vector<Choice> items_;
};

// The channel lists of the scan, alert and option editors: every memory
// channel in use, once, in ascending order. The text is the user-facing
// channel number (number - 1, as the grid shows it) and the value what the
// configuration stores for a channel reference (shown + 1, the channel number).
ChoiceList ChannelReferenceChoices(const Configuration& config);

// ---- text fields ----

// The rule of a text field, applied to every way text arrives (typing, paste,
// drag and drop, input methods) and to imports.
struct TextFieldRule {
  std::string allowed;         // characters accepted; empty: any of 0x20..0x7E
  bool upperCase = false;      // letters are upper-cased before the check
  int maxLength = 0;           // 0: no limit
  bool refuseAbove127 = true;  // character codes above 127 never enter
};

// The text as the field takes it: letters upper-cased where asked, refused
// characters dropped, then cut to the maximum length.
std::string ApplyTextFieldRule(const TextFieldRule& rule, const std::string& text);

}  // namespace krv
