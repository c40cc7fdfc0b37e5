#pragma once
// The main window: the navigation tree on the left, the channel grid on the
// right with a movable splitter between them, the menus, the tool bar and the
// status bar. It shows the live configuration and runs the file, radio and
// channel commands; the settings windows open from its menus and tree.

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/bilingual_text.h"
#include "base/user_dialogs.h"
#include "editors/signalling_offers.h"
#include "link/link_engine.h"
#include "link/link_port.h"
#include "model/undo_history.h"
#include "state/program_state.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTableView;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace krv {

class ChannelFindBar;
class ChannelGrid;
struct EditorEntry;
struct EditorOutcome;
class FileCommands;
class FileDialogs;
class FrmProgress;
class PrintDialogs;
class QtSerialLink;

// An undo step's name from a text of both languages, %1... filled in: it
// reads in the interface's language of the moment.
StepLabel BilingualStepLabel(const BilingualText& text, std::vector<std::string> fills = {});

class frmMain : public QMainWindow, public LinkView {
  Q_OBJECT

 public:
  // The window loads at once (menus, texts, position, tree and grid). The
  // radio link uses the serial port of the settings.
  frmMain(ProgramState& state, UserDialogs& dialogs, QWidget* parent = nullptr);
  ~frmMain() override;

  // Tests answer the open and save dialogs and the printer dialogs themselves.
  void SetFileDialogs(FileDialogs& files);
  void SetPrintDialogs(PrintDialogs& printDialogs);

  // ---- refreshes ----
  // Rebuilds the tree: the root with the model's name and the nodes the
  // configuration offers.
  void LoadShowTree();
  // Full refresh of the title and the channel grid from the configuration.
  void ShowListByData();
  // Refreshes one row of the channel grid; other grids and rows stay.
  void ReShowGrid(QTableView* grid, int row, int col = 0);
  // After a language change: texts, tree and grid again.
  void Form_ReLoad();
  // Lays out the tree, the splitter and the grid, the splitter at x twips.
  void SizeControls(double splitterTwips);
  // Channel command on a grid's current row: 'X' cut, 'C' copy, 'V' paste, 'D' delete;
  // 'I' insert, 'U' duplicate, '<' move up, '>' move down.
  void SetCHEdit(char command, int gridIndex);
  // The channel editor for the grid's current cell, as a double-click.
  void EditCurrentChannel();
  // The channel editor on the grid's selected rows.
  void EditSelectedChannels();

  // ---- commands ----
  void FileNew();
  void FileOpen();
  // File Open of a file already chosen (krv620 FILE).
  void OpenDataFile(const QString& path);
  void FileSave();
  void FileSaveAs();
  // File > Open radio image (the band asked) and Save radio image.
  void FileOpenImage();
  void FileSaveImage();
  // File > Import channels (one undo step) and Export channels, as CSV.
  void FileImportChannels();
  void FileExportChannels();
  void FilePrint();
  void FilePrintPreview();
  void FileExportPdf();
  void Initialise();
  void ReadRadio();
  void WriteRadio();
  // Program > Program several radios: this configuration to several radios at once.
  void OpenFleetWindow();
  // Settings > Open backup folder: the automatic backups in the file manager.
  void OpenBackupFolder();
  void ReadRMGDataFromRadio();
  void OpenPortWindow();
  void OpenLanguageWindow();
  void OpenPasswordWindow();
  void OpenModelWindow();
  void OpenAboutWindow();
  // Help > User manual (F1): the manual at the main window's section.
  void OpenUserManual();
  void ShowToolBar(bool shown);
  void ShowStatusBar(bool shown);
  void Undo();
  void Redo();
  // Opens an editor of the registry; after OK commits it as one undo step and
  // refreshes what it reports. False when it was cancelled or not opened.
  bool OpenEditor(const EditorEntry& entry);
  // Runs change on the live configuration as one undo step named label.
  void ChangeConfiguration(StepLabel label, const std::function<void()>& change);
  UndoHistory& History() { return history_; }
  // Runs a command of the window. Whatever it throws is reported with the
  // command's name, and the configuration is put back as it was before.
  void RunCommand(const QString& name, const std::function<void()>& command);

  // ---- state for tests and the channel editor ----
  ChannelGrid* Grid() const { return grid_; }
  ChannelFindBar* FindBar() const { return findBar_; }
  QTreeWidget* Tree() const { return tree_; }
  LinkEngine& Link() { return *link_; }
  double SplitterTwips() const { return splitterTwips_; }
  int EditChannelNumber() const { return editChannelNumber_; }
  int EditCellRow() const { return editCellRow_; }
  int EditCellCol() const { return editCellCol_; }

  // ---- LinkView: the windows around a link operation ----
  void RunProgressWindow(LinkOperation operation) override;
  void SetProgressValue(int percent) override;
  void OnReadBackStarted() override;
  void CloseProgress() override;
  bool AskPassword(std::string& enteredPassword) override;
  bool ChoosePort() override;
  void OnOptionPresenceChanged() override;
  void OnImageReceived() override;
  void OnLinkFinished(bool success) override { lastLinkSucceeded_ = success; }
  void OnConfigurationRead() override;
  void ShowEmbeddedInfo() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The refresh after File Open: tree and grid when a file was opened.
  void AfterOpen(bool opened);
  // Copy with several rows selected takes them all; false when one row is
  // selected (the single copy goes on).
  bool CopySeveralChannels();
  // Paste of several copied channels from channel number, one undo step;
  // false when the clipboard holds one channel (the single paste goes on).
  bool PasteSeveralChannels(int number);
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateCentralArea();
  // Menu items that follow the factory mode and the signalling offered.
  void UpdateOptionalMenus();
  // Menus and tree again when a change of the configuration changed which
  // signalling is offered.
  void RefreshSignallingOffers();
  void UpdateClock();
  void SetWindowCaption();
  // File > Recent Files: the data files opened or saved last.
  void UpdateRecentFilesMenu();
  void RestorePlacement();
  void SavePlacement();
  void RelayoutAtCurrentSplitter();
  void tvTreeView_NodeClick(QTreeWidgetItem* item);
  void MSFlexGrid_DblClick(int row, int col);
  // Runs a command; whatever it throws is dropped so the window carries on.
  void RunCommand(void (frmMain::*command)(), const QString& name) {
    RunCommand(name, [this, command] { (this->*command)(); });
  }
  // Menu items Undo and Redo name the step they take.
  void UpdateUndoActions();
  // Captions of the menu items that have no language text id.
  void ApplyOwnTexts();
  // Edit > Find, Find Next and the find bar; Channel > Sort channels.
  void CreateFindAndSort();
  void ApplyFindTexts();
  // Sorts the selected rows (several), else every memory channel, by a
  // ChannelSortKey, as one undo step.
  void SortChannelsBy(int key);
  void NameControls();
  void OpenPrintList(int mode);
  // After anything changed the configuration behind the window's back.
  void RefreshAll();
  void ApplyOutcome(const EditorOutcome& outcome);

  ProgramState& state_;
  UserDialogs& dialogs_;
  std::unique_ptr<FileDialogs> ownFileDialogs_;
  FileDialogs* fileDialogs_;
  std::unique_ptr<PrintDialogs> ownPrintDialogs_;
  PrintDialogs* printDialogs_;
  std::array<bool, 10> printSelection_{};  // the print window's boxes, kept for the run
  std::unique_ptr<QtSerialLink> serialLink_;
  std::unique_ptr<LinkEngine> link_;
  FrmProgress* progress_ = nullptr;  // open while a read or write runs

  QWidget* central_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QFrame* splitter_ = nullptr;      // imgSplitter
  QFrame* splitterDrag_ = nullptr;  // picSplitter: the bar shown while dragging
  ChannelGrid* grid_ = nullptr;
  ChannelFindBar* findBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QLabel* statusPanels_[3] = {};
  QTimer* clock_ = nullptr;
  double splitterTwips_ = 3000;
  bool draggingSplitter_ = false;
  int editChannelNumber_ = 0;
  int editCellRow_ = 0;
  int editCellCol_ = 0;
  UndoHistory history_;
  SignallingOffers offers_;                   // as the menus show them
  std::vector<ChannelClipboard> copiedRows_;  // a copy of several rows; empty after a single one
  std::optional<ConfigSnapshot> beforeRead_;  // while a read from the radio runs
  RadioImage receivedImage_{};                // the image of the last read, as received
  bool lastLinkSucceeded_ = false;
};

}  // namespace krv
