#pragma once
// The DTMF editor: the 16 memory codes, the PTT ID begin and end codes, the
// kill and stun codes, the own ID, separator and group code and the DTMF
// timing. FrmDTMFSpecial composes an ANI or PTT ID code into the code field
// last entered. OK completes the own ID, checks the kill and stun codes and
// saves at once.

#include <QDialog>
#include <array>

#include "editors/dtmf_rules.h"
#include "ui/editors/editor_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace krv {

class UserDialogs;

class FrmDTMF : public EditorWindow {
  Q_OBJECT

 public:
  static constexpr const char* kName = "FrmDTMF";

  FrmDTMF(const ProgramState& state, UserDialogs& dialogs, QWidget* parent);

  void CommitTo(ProgramState& state) const override;
  PrintedRows Rows() const override { return rules_.Rows(); }
  const DtmfRules& Rules() const { return rules_; }
  // The code field that last had the focus (CurDTMFEditID).
  int CurDTMFEditID() const { return curEditId_; }

 protected:
  bool Save() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(const DtmfForm& form);
  DtmfForm Collect() const;
  // Leaving the own-ID field: completed to 3 digits, composed codes follow.
  void Text3_LostFocus();
  void Combo1_5_Click();
  void CommandSpecial_Click();
  std::array<std::string, dtmf_field::count> Codes() const;
  void SetCodes(const std::array<std::string, dtmf_field::count>& codes);

  DtmfRules rules_;
  std::array<QLineEdit*, dtmf_field::count> codes_{};
  QLineEdit* ownId_ = nullptr;
  QComboBox* lists_[13] = {};  // Combo1(1..12); 0 and 4 unused
  QCheckBox* sideTone_ = nullptr;
  int curEditId_ = 0;
  std::string previousOwnId_;  // the own ID the composed codes carry
};

// Composes "other party, separator, own ID" (ANI) or "separator, own ID"
// (PTT ID) for FrmDTMF.
class FrmDTMFSpecial : public QDialog {
  Q_OBJECT

 public:
  FrmDTMFSpecial(const ProgramState& state, UserDialogs& dialogs, char separator,
                 const std::string& ownId, QWidget* parent);
  // After OK: the code composed.
  const std::string& Code() const { return code_; }

 private:
  void CommandOK_Click();

  char separator_;
  std::string ownId_;
  QComboBox* kind_ = nullptr;
  QWidget* frame_ = nullptr;
  QLineEdit* otherParty_ = nullptr;
  std::string code_;
};

}  // namespace krv
