/*
 * Describes and builds the main window's navigation tree. NavigationNodes turns the program state
 * into a flat list: the root with the model name, then each child whose condition holds, with its
 * text and whether it has a window. FillNavigationTree rebuilds a QTreeWidget from that list. It
 * puts every node after the first under the root and stores each key in Qt::UserRole. NodeKey and
 * FindNode later use that stored key to go from an item to its key and back.
 */
#include "ui/main/navigation_tree.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <array>

#include "app/language_text.h"
#include "editors/signalling_offers.h"
#include "ui/main/editor_registry.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// Nodes whose window the program has; the others are shown but disabled.
constexpr std::array kNodesWithCommand = {"N0", "N1", "N9"};

// A node is enabled when the editor registry knows its key or when it is one of the listed keys
// with a command of their own.
bool HasWindow(const std::string& key) {
  return EditorForTreeKey(key) || std::any_of(kNodesWithCommand.begin(), kNodesWithCommand.end(),
                                              [&](const char* k) { return key == k; });
}

}  // namespace

std::vector<NavigationNode> NavigationNodes(const ProgramState& state) {
  // DTMF, 2-Tone and 5-Tone: when a radio had the option or the configuration uses it.
  const SignallingOffers offers = OfferedSignalling(state);
  // One possible child of the root; present decides whether it appears at all.
  struct Child {
    const char* key;
    int textId;  // 0: the text "CH"
    bool present;
  };
  // The order of this table is the order of the children in the tree. The DTMF, 2-Tone and 5-Tone
  // nodes depend on the offered signalling, and N14 appears only in factory mode.
  const Child children[] = {
      {"N1", 0, true},
      {"N4", 5021, true},
      {"N5", 5023, offers.dtmf},
      {"N6", 5024, offers.twoTone},
      {"N7", 5025, offers.fiveTone},
      {"N11", 2600, true},
      {"N8", 5804, true},
      {"N9", 5028, true},
      {"N14", 8000, state.FactoryMode},
  };
  // The root is always first and always enabled, whatever the children are.
  std::vector<NavigationNode> nodes{{"N0", state.ModelDisplayName, true}};
  for (const Child& c : children) {
    if (!c.present) continue;
    // A textId of 0 gives the literal "CH"; any other id is looked up in the current language.
    nodes.push_back({c.key, c.textId ? LanguageText(state, c.textId) : "CH", HasWindow(c.key)});
  }
  return nodes;
}

void FillNavigationTree(QTreeWidget* tree, const ProgramState& state) {
  tree->clear();
  const auto nodes = NavigationNodes(state);
  QStyle* style = tree->style();
  QTreeWidgetItem* root = nullptr;
  for (const NavigationNode& node : nodes) {
    // The first node becomes the top-level item, and each later node becomes a child of that item,
    // so the tree is only two levels deep.
    auto* item = root ? new QTreeWidgetItem(root) : new QTreeWidgetItem(tree);
    item->setText(0, FromUtf8(node.text));
    item->setData(0, Qt::UserRole, QString::fromStdString(node.key));
    item->setIcon(0, style->standardIcon(root ? QStyle::SP_FileIcon : QStyle::SP_ComputerIcon));
    // Clearing ItemIsEnabled greys the item out and keeps it from being selected, while it stays
    // visible.
    if (!node.enabled) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    if (!root) root = item;
  }
  // NavigationNodes always includes the root, so root is set whenever the tree has been filled.
  if (root) root->setExpanded(true);
}

std::string NodeKey(const QTreeWidgetItem* item) {
  // A null item gives an empty key, and so does an item with no UserRole data.
  return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

QTreeWidgetItem* FindNode(QTreeWidget* tree, const std::string& key) {
  // The iterator walks every item depth-first and the first item with the key wins; nullptr means
  // no item has it.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (NodeKey(*it) == key) return *it;
  return nullptr;
}

}  // namespace krv
