/*
 * Holds one static table of editor entries, each pairing a design name, a menu item, a tree key
 * and a tool-bar key with a builder lambda. Lookups by menu item, tree key or name scan the table
 * in order and return the first match. Builders take an EditorContext and return the window, or
 * nullptr when the entry should not open. That happens for the selected-channels editor with no
 * selection, and for the two test editors outside factory mode.
 */
#include "ui/main/editor_registry.h"

#include "ui/editors/Frm2Tone.h"
#include "ui/editors/Frm5Tone.h"
#include "ui/editors/FrmAlert.h"
#include "ui/editors/FrmCHEdit.h"
#include "ui/editors/FrmCommuBook.h"
#include "ui/editors/FrmDTMF.h"
#include "ui/editors/FrmOption.h"
#include "ui/editors/FrmScan.h"
#include "ui/editors/FrmTestData.h"
#include "ui/editors/Frm_AutoTest.h"
#include "ui/editors/editor_window.h"

namespace krv {

// The table is built on the first call and is a function-local static, so the returned reference
// and any entry pointers taken from it stay valid for the rest of the run.
const std::vector<EditorEntry>& EditorRegistry() {
  // One line per editor: name, menu item, tree node, tool-bar button, builder.
  static const std::vector<EditorEntry> entries = {
      // The grid's double-click and Enter, and mnuEditCH, open it for the current row.
      {FrmCHEdit::kName, "", "", "",
       [](const EditorContext& c) {
         return std::make_unique<FrmCHEdit>(c.state, c.dialogs, c.parent, c.channelNumber);
       }},
      {kChannelsEditorName, "MnuCHEditSelected", "", "",
       [](const EditorContext& c) -> std::unique_ptr<EditorWindow> {
         if (c.selectedChannels.empty()) return nullptr;
         // One selected channel opens the single-channel form with that number. Two or more open
         // the multi-channel form with the whole list; for example, rows {3, 7} use the vector
         // constructor.
         if (c.selectedChannels.size() == 1)
           return std::make_unique<FrmCHEdit>(c.state, c.dialogs, c.parent,
                                              c.selectedChannels.front());
         return std::make_unique<FrmCHEdit>(c.state, c.dialogs, c.parent, c.selectedChannels);
       }},
      {FrmOption::kName, "MnuViewSetMode", "N4", "",
       [](const EditorContext& c) {
         return std::make_unique<FrmOption>(c.state, c.dialogs, c.parent);
       }},
      {FrmScan::kName, "MnuViewScan", "", "",
       [](const EditorContext& c) {
         return std::make_unique<FrmScan>(c.state, c.dialogs, c.parent);
       }},
      {FrmAlert::kName, "MnuViewAlert", "N11", "",
       [](const EditorContext& c) {
         return std::make_unique<FrmAlert>(c.state, c.dialogs, c.parent);
       }},
      {FrmDTMF::kName, "MnuViewDTMF", "N5", "",
       [](const EditorContext& c) {
         return std::make_unique<FrmDTMF>(c.state, c.dialogs, c.parent);
       }},
      {Frm2Tone::kName, "MnuView2Tone", "N6", "",
       [](const EditorContext& c) {
         return std::make_unique<Frm2Tone>(c.state, c.dialogs, c.parent);
       }},
      {Frm5Tone::kName, "MnuView5Tone", "N7", "",
       [](const EditorContext& c) {
         return std::make_unique<Frm5Tone>(c.state, c.dialogs, c.parent);
       }},
      {FrmCommuBook::kName, "MnuCommBook", "N8", "",
       [](const EditorContext& c) {
         return std::make_unique<FrmCommuBook>(c.state, c.dialogs, c.fileDialogs, c.parent);
       }},
      // Factory mode only (the menu items and the tree node exist only there).
      {FrmTestData::kName, "mnuTestData", "N14", "",
       [](const EditorContext& c) -> std::unique_ptr<EditorWindow> {
         // Factory mode is checked inside the builder as well, so opening this editor by name
         // outside factory mode still yields nullptr.
         if (!c.state.FactoryMode) return nullptr;
         return std::make_unique<FrmTestData>(c.state, c.dialogs, c.fileDialogs, c.parent);
       }},
      {Frm_AutoTest::kName, "MnuHelpAutoTest", "", "",
       [](const EditorContext& c) -> std::unique_ptr<EditorWindow> {
         if (!c.state.FactoryMode) return nullptr;
         return std::make_unique<Frm_AutoTest>(c.state, c.dialogs, c.fileDialogs, c.parent);
       }},
  };
  return entries;
}

namespace {
// Returns the first entry the predicate accepts, in table order, as a pointer into the static
// table.
template <class Match>
const EditorEntry* Find(Match match) {
  for (const EditorEntry& entry : EditorRegistry())
    if (match(entry)) return &entry;
  return nullptr;
}
}  // namespace

const EditorEntry* EditorForMenuItem(const std::string& menuItem) {
  // The *e.menuItem test skips entries whose menu item is empty, so an empty query never matches
  // any of them.
  return Find([&](const EditorEntry& e) { return *e.menuItem && menuItem == e.menuItem; });
}
const EditorEntry* EditorForTreeKey(const std::string& treeKey) {
  return Find([&](const EditorEntry& e) { return *e.treeKey && treeKey == e.treeKey; });
}
const EditorEntry* EditorByName(const std::string& name) {
  // Names are compared without an emptiness test, unlike the menu and tree lookups.
  return Find([&](const EditorEntry& e) { return name == e.name; });
}

}  // namespace krv
