#pragma once
// The base of the settings editors. An editor works on a working copy of its
// own group of the configuration, taken when it opens; opening and cancelling
// never change the live configuration (normalisations happen in the working
// copy). OK runs the window's ordered save steps on the working copy; the main
// window then commits it (CommitTo) inside one undo step and refreshes what
// Outcome() names. Cancel, Esc and the close box discard the working copy.
//
// A subclass builds its controls and fills them in its constructor, so that
// it can list its (label, value) rows without being shown: the printed report
// uses Rows() of the rules class behind the window.

#include <QDialog>
#include <string>

#include "base/user_dialogs.h"
#include "editors/editor_rules.h"
#include "model/undo_history.h"
#include "state/program_state.h"

namespace krv {

class EditorWindow : public QDialog {
  Q_OBJECT

 public:
  // objectName is the window's design name ("FrmScan"); captionTextId its
  // language text (0: the subclass sets the title itself).
  EditorWindow(const ProgramState& state, UserDialogs& dialogs, QWidget* parent,
               const QString& objectName, int captionTextId);

  // After OK: copies the working copy into the live configuration. The main
  // window calls it inside one undo step.
  virtual void CommitTo(ProgramState& state) const = 0;
  // What the main window refreshes after the commit.
  virtual EditorOutcome Outcome() const { return {}; }
  // The undo step's name; the window's caption unless a subclass says more.
  // It reads in the interface's language of the moment it is shown.
  virtual StepLabel UndoLabel() const;
  // The window's caption (as its tag gives it) in the language of the moment,
  // then suffix in that language.
  StepLabel CaptionStepLabel(std::function<std::string(int languageIndex)> suffix) const;
  // The window's (label, value) rows in printed order.
  virtual PrintedRows Rows() const { return {}; }

  // Captions of the window from the language file (the "tag" properties of
  // its controls), OK and Cancel included; again after a language change.
  void ApplyCaptions();

 protected:
  // OK: the window's ordered save steps on its working copy. False keeps the
  // window open (a message was shown and the focus put where the fault is).
  virtual bool Save() = 0;

  void accept() override;
  const ProgramState& state() const { return state_; }
  UserDialogs& dialogs() const { return dialogs_; }
  int language() const { return state_.LanguageIndex; }
  // Language text by id, UTF-8 to QString.
  QString Text(int id) const;

 private:
  const ProgramState& state_;
  UserDialogs& dialogs_;
  bool saving_ = false;  // a second OK while the first runs does nothing
};

}  // namespace krv
