#include "ui/main/editor_registry.h"

#include "ui/editors/editor_window.h"

namespace krv {

const std::vector<EditorEntry>& EditorRegistry() {
  // One line per editor: name, menu item, tree node, tool-bar button, builder.
  static const std::vector<EditorEntry> entries = {
  };
  return entries;
}

namespace {
template <class Match>
const EditorEntry* Find(Match match) {
  for (const EditorEntry& entry : EditorRegistry())
    if (match(entry)) return &entry;
  return nullptr;
}
}  // namespace

const EditorEntry* EditorForMenuItem(const std::string& menuItem) {
  return Find([&](const EditorEntry& e) { return *e.menuItem && menuItem == e.menuItem; });
}
const EditorEntry* EditorForTreeKey(const std::string& treeKey) {
  return Find([&](const EditorEntry& e) { return *e.treeKey && treeKey == e.treeKey; });
}
const EditorEntry* EditorByName(const std::string& name) {
  return Find([&](const EditorEntry& e) { return name == e.name; });
}

}  // namespace krv
