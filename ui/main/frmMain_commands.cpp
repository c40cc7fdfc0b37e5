// The main window's file commands and the small windows it opens.
#include "app/bilingual_text.h"
#include "files/new_configuration.h"
#include "ui/editors/FrmComSet.h"
#include "ui/editors/FrmLanguage.h"
#include "ui/editors/FrmModel.h"
#include "ui/editors/FrmPassWord.h"
#include "ui/fleet/FrmFleet.h"
#include "ui/main/FrmPrintList.h"
#include "ui/main/file_commands.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/manual_help.h"

namespace krv {
namespace {
constexpr BilingualText kInitialiseStep = {"Initialize", "初始化"};
}  // namespace

// The undo history is cleared only when FileCommands reports that a new file was made, so Undo can
// never step back into the configuration that was replaced; a cancelled or failed New leaves the
// history and the grid untouched.
void frmMain::FileNew() {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  if (files.FileNew()) {
    history_.Clear();
    UpdateUndoActions();
    RefreshSignallingOffers();
    ShowListByData();
  }
}

// Unlike FileNew, this keeps the undo history and adds one labelled step, so the fresh
// configuration can be undone back to the previous one.
void frmMain::Initialise() {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  // The save question first: a save is no part of the step, so Undo brings
  // back the configuration with its file as they were after it.
  if (!files.OfferToSave()) return;
  // ChangeConfiguration runs NewConfiguration inside the step labelled kInitialiseStep, which is
  // the name Undo shows for it.
  ChangeConfiguration(BilingualStepLabel(kInitialiseStep),
                      [this] { NewConfiguration(state_, dialogs_); });
  ShowListByData();
}

void frmMain::FileOpen() {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  AfterOpen(files.FileOpen());
}

void frmMain::OpenDataFile(const QString& path) {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  AfterOpen(files.OpenFile(path));
}

// A successful open clears the history and rebuilds the optional menus, the tree and the grid for
// the new file; a failed or cancelled open only refreshes the caption.
void frmMain::AfterOpen(bool opened) {
  if (opened) {
    history_.Clear();
    UpdateUndoActions();
    UpdateOptionalMenus();
    LoadShowTree();
    ShowListByData();
  } else {
    SetWindowCaption();  // a save before the open may have named the file
  }
}

// The caption is refreshed whatever the outcome, since a save can give an untitled configuration
// its file name.
void frmMain::FileSave() {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  files.FileSave();
  SetWindowCaption();
}

void frmMain::FileSaveAs() {
  FileCommands files(state_, dialogs_, *fileDialogs_, this);
  files.FileSaveAs();
  SetWindowCaption();
}

// mode is an int holding a FrmPrintList::Mode value; the callers below pass the enum cast to int.
// printSelection_ is handed in on every opening, so the three print windows share it.
void frmMain::OpenPrintList(int mode) {
  FrmPrintList(state_, dialogs_, *printDialogs_, *fileDialogs_, printSelection_,
               static_cast<FrmPrintList::Mode>(mode), this)
      .exec();
}

void frmMain::FilePrint() {
  OpenPrintList(static_cast<int>(FrmPrintList::Mode::Print));
}

void frmMain::FilePrintPreview() {
  OpenPrintList(static_cast<int>(FrmPrintList::Mode::Preview));
}

void frmMain::FileExportPdf() {
  OpenPrintList(static_cast<int>(FrmPrintList::Mode::Pdf));
}

void frmMain::OpenPortWindow() {
  FrmComSet(state_, dialogs_, this).exec();
}

// True only when the port window is accepted; closing it or cancelling gives false.
bool frmMain::ChoosePort() {
  return FrmComSet(state_, dialogs_, this).exec() == QDialog::Accepted;
}

void frmMain::OpenLanguageWindow() {
  // The callback lets the language window reload the main window's texts through Form_ReLoad while
  // it is open.
  FrmLanguage(state_, dialogs_, this, [this] { Form_ReLoad(); }).exec();
}

void frmMain::OpenPasswordWindow() {
  FrmPassWord(state_, dialogs_, this).exec();
}

void frmMain::OpenModelWindow() {
  FrmModel(state_, dialogs_, this).exec();
}

void frmMain::OpenFleetWindow() {
  FrmFleet(state_, dialogs_, this).exec();
}

void frmMain::OpenAboutWindow() {
  frmAbout(state_, dialogs_, this).exec();
}

void frmMain::OpenUserManual() {
  OpenManual(state_, dialogs_, objectName());
}

}  // namespace krv
