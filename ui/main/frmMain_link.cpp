// The main window's radio commands and the windows around a link operation.
#include "app/bilingual_text.h"
#include "link/link_commands.h"
#include "ui/editors/FrmEMG.h"
#include "ui/editors/FrmPassWord.h"
#include "ui/main/FrmProgress.h"
#include "ui/main/file_commands.h"
#include "ui/main/frmMain.h"

namespace krv {
namespace {
constexpr BilingualText kReadStep = {"Read from radio", "从对讲机读取"};
}  // namespace

void frmMain::ReadRadio() {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  // A read replaces the configuration: it is one undo step.
  beforeRead_ = TakeConfigSnapshot(state_);
  ReadRadioCommand(*link_, [&files] { files.FileSave(); });
  beforeRead_.reset();
  SetWindowCaption();
}

void frmMain::WriteRadio() {
  WriteRadioCommand(*link_);
}

void frmMain::ReadRMGDataFromRadio() {
  krv::ReadRMGDataFromRadio(*link_);
}

void frmMain::RunProgressWindow(LinkOperation operation) {
  FrmProgress progress(
      state_, dialogs_, this, operation, [this] { link_->OnProgressWindowLoaded(); },
      [this] { link_->StopLink(); });
  progress_ = &progress;
  progress.exec();
  progress_ = nullptr;
}

void frmMain::SetProgressValue(int percent) {
  if (progress_) progress_->SetProgressValue(percent);
}

void frmMain::CloseProgress() {
  if (progress_) progress_->CloseProgress();
}

bool frmMain::AskPassword(std::string& enteredPassword) {
  FrmPassWord window(state_, dialogs_, this);
  const bool ok = window.exec() == QDialog::Accepted;
  // The window changes EnteredPassword; the link may hand in another string.
  if (ok && &enteredPassword != &state_.EnteredPassword) enteredPassword = state_.EnteredPassword;
  return ok;
}

void frmMain::OnOptionPresenceChanged() {
  UpdateOptionalMenus();
  LoadShowTree();
}

void frmMain::OnConfigurationRead() {
  if (beforeRead_) {
    history_.Record(state_, Pick(kReadStep, state_.LanguageIndex), *beforeRead_);
    beforeRead_.reset();
    UpdateUndoActions();
  }
  RefreshSignallingOffers();
  ShowListByData();
}

void frmMain::ShowEmbeddedInfo() {
  FrmEMG(state_, dialogs_, this).exec();
}

}  // namespace krv
