// The main window's radio commands and the windows around a link operation.
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "app/bilingual_text.h"
#include "exchange/backups.h"
#include "link/link_commands.h"
#include "model/channel_table.h"
#include "ui/editors/FrmEMG.h"
#include "ui/editors/FrmPassWord.h"
#include "ui/main/FrmProgress.h"
#include "ui/main/file_commands.h"
#include "ui/main/frmMain.h"
#include "ui/main/write_verify.h"

namespace krv {
namespace {
constexpr BilingualText kReadStep = {"Read from radio", "从对讲机读取"};
constexpr BilingualText kBeyondRange = {
    "These channels are kept in the file but are not in the radio's range, and a write does not "
    "send them: %1.\r\nWrite the other channels to the radio?",
    "以下信道保存在文件中，但不在对讲机的范围内，写入时不会发送：%1。\r\n"
    "是否将其余信道写入对讲机？"};
}  // namespace

void frmMain::ReadRadio() {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  // A read replaces the configuration and its file: it is one undo step. A
  // save asked for first is no part of it.
  beforeRead_ = TakeConfigSnapshot(state_);
  ReadRadioCommand(*link_, [this, &files] {
    files.FileSave();
    beforeRead_ = TakeConfigSnapshot(state_);
  });
  beforeRead_.reset();
  SetWindowCaption();
}

namespace {
// A backup that could not be written is told, and the read or write goes on.
void WarnAboutBackup(UserDialogs& dialogs, const BackupResult& backup) {
  if (!backup.warning.empty()) dialogs.ShowMessage(backup.warning, MessageIcon::Exclamation);
}
}  // namespace

void frmMain::WriteRadio() {
  // The channels the write will not send, named before it starts.
  if (const std::vector<int> beyond = ChannelsBeyondRadioRange(state_.live); !beyond.empty()) {
    std::string names;
    for (const int number : beyond) names += (names.empty() ? "" : ", ") + ChannelRowName(number);
    if (dialogs_.Ask(FillIn(Pick(kBeyondRange, state_.LanguageIndex), {names}),
                     MessageButtons::OkCancel, MessageIcon::Exclamation) != MessageAnswer::Ok)
      return;
  }
  WarnAboutBackup(dialogs_, BackupBeforeWrite(state_));
  lastLinkSucceeded_ = false;
  // The write reads its range back in the same progress window and says
  // "completed" only once the radio holds every byte.
  link_->SetReadBack(LoadVerifyAfterWrite() ? ReadBack::Always : ReadBack::WhenIrregular);
  WriteRadioCommand(*link_);
}

void frmMain::OpenBackupFolder() {
  const std::filesystem::path folder = BackupFolder();
  QDir().mkpath(QString::fromStdString(folder.string()));
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

void frmMain::OnImageReceived() {
  receivedImage_ = state_.radioImage;
}

void frmMain::ReadRMGDataFromRadio() {
  krv::ReadRMGDataFromRadio(*link_);
}

void frmMain::RunProgressWindow(LinkOperation operation) {
  FrmProgress progress(
      state_, dialogs_, this, operation, [this] { link_->OnProgressWindowLoaded(); },
      [this] { link_->StopLink(); }, [this](bool open) { link_->HoldQuestions(open); });
  progress_ = &progress;
  progress.exec();
  progress_ = nullptr;
}

void frmMain::OnReadBackStarted() {
  if (progress_) progress_->ShowReadBack();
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
  WarnAboutBackup(dialogs_, BackupAfterRead(state_, receivedImage_));
  if (beforeRead_) {
    history_.Record(state_, BilingualStepLabel(kReadStep), *beforeRead_);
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
