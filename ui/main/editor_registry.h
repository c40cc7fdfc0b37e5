#pragma once
// Every settings editor of the main window in one table: its menu item, its
// tree node, its tool-bar button and how to build it. The main window connects
// menu items, tree nodes and buttons from this table, opens the window, runs
// the commit inside one undo step and refreshes what the editor reports; an
// editor needs no code of its own in the main window.

#include <functional>
#include <memory>
#include <vector>

#include "base/user_dialogs.h"
#include "state/program_state.h"

class QWidget;

namespace krv {

class EditorWindow;
class FileDialogs;

// What an editor is opened with.
struct EditorContext {
  const ProgramState& state;
  UserDialogs& dialogs;
  QWidget* parent;
  int channelNumber = 0;               // the channel editor: the grid row chosen
  int cellRow = 0, cellColumn = 0;     // the grid cell chosen
  std::vector<int> selectedChannels;   // channel numbers of the grid's selected rows
  FileDialogs* fileDialogs = nullptr;  // open and save dialogs (imports, exports)
};

struct EditorEntry {
  const char* name;      // the window's design name ("FrmScan")
  const char* menuItem;  // objectName of its menu item; "" for none
  const char* treeKey;   // its tree node ("N4"); "" for none
  const char* toolKey;   // its tool-bar button; "" for none
  // Builds the window; nullptr when there is nothing to open (a message said why).
  std::function<std::unique_ptr<EditorWindow>(const EditorContext&)> make;
};

// The channel editor on the grid's selected rows (several channels at once).
inline constexpr const char* kChannelsEditorName = "FrmCHEdit.selected";

const std::vector<EditorEntry>& EditorRegistry();
// The entry of a menu item, tree node or button; nullptr when none.
const EditorEntry* EditorForMenuItem(const std::string& menuItem);
const EditorEntry* EditorForTreeKey(const std::string& treeKey);
const EditorEntry* EditorByName(const std::string& name);

}  // namespace krv
