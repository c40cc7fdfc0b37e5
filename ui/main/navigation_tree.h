#pragma once
// The nodes of the main window's navigation tree: the root with the model's
// name and, below it, one node per settings window the configuration offers.

#include <QTreeWidget>
#include <string>
#include <vector>

#include "state/program_state.h"

namespace krv {

struct NavigationNode {
  std::string key;   // "N0", "N1", ...
  std::string text;  // UTF-8
  bool enabled;      // false while the node's window is not part of the program yet
};

// Root first, then the children in their order, those whose condition fails left out.
std::vector<NavigationNode> NavigationNodes(const ProgramState& state);

// LoadShowTree: clears the tree and adds the nodes, the root expanded. Each
// item carries its key in Qt::UserRole.
void FillNavigationTree(QTreeWidget* tree, const ProgramState& state);

// The key of an item ("" for none).
std::string NodeKey(const QTreeWidgetItem* item);
QTreeWidgetItem* FindNode(QTreeWidget* tree, const std::string& key);

}  // namespace krv
