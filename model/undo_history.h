#pragma once
// Undo and redo of changes to the live configuration. Every change (an
// editor's OK, cut, paste, delete, an import, a read from the radio) goes
// through Change(), which keeps the configuration as it was before, under a
// label naming the step ("Paste channel 5"). A snapshot is the configuration,
// its band, the factory tuning block and the document it belongs to (file
// name and saved copy): about 60 KB. A step that replaced the document (a
// read from the radio, Initialise) takes the document back with it, so the
// title and Save are those of the file before.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "state/program_state.h"

namespace krv {

// The file a configuration belongs to: its name and the saved copy the
// modified check compares with.
struct DocumentState {
  std::string fileName;
  bool untitled = true;
  Configuration saved;
  TestBlock savedTestBlock{};
};

struct ConfigSnapshot {
  Configuration config;
  std::int16_t bandCode = 0;
  TestBlock testBlock{};
  bool testBlockValid = false;
  DocumentState document;
};

ConfigSnapshot TakeConfigSnapshot(const ProgramState& state);
// Puts the snapshot's configuration in place, the band included (BandText and
// the limits follow); the document stays as it is.
void RestoreConfigSnapshot(ProgramState& state, const ConfigSnapshot& snapshot);
// Puts the snapshot's file name and saved copy in place.
void RestoreDocument(ProgramState& state, const DocumentState& document);
// True when both hold the same configuration (every byte of the records in use).
bool SameSnapshot(const ConfigSnapshot& a, const ConfigSnapshot& b);
bool SameDocument(const DocumentState& a, const DocumentState& b);

// A step's name in the language given: made again whenever it is shown, so
// that after a language switch the steps taken before it read in the new one.
using StepLabel = std::function<std::string(int languageIndex)>;

class UndoHistory {
 public:
  static constexpr std::size_t kMaxSteps = 100;

  // Runs change on the state. When the configuration or its document differs
  // afterwards, the step is kept for Undo and the redo steps are dropped. Whatever change
  // throws is passed on after the state is put back as it was: nothing is
  // half applied. Returns true when the configuration changed.
  bool Change(ProgramState& state, StepLabel label, const std::function<void()>& change);
  bool Change(ProgramState& state, const std::string& label, const std::function<void()>& change);
  // Keeps a step that happened already (a read from the radio, whose change
  // arrives later): before is the configuration and document before it.
  void Record(const ProgramState& state, StepLabel label, ConfigSnapshot before);
  void Record(const ProgramState& state, const std::string& label, ConfigSnapshot before);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The step Undo would take back, in the language given.
  std::string UndoLabel(int languageIndex = kEnglish) const;
  std::string RedoLabel(int languageIndex = kEnglish) const;
  bool Undo(ProgramState& state);
  bool Redo(ProgramState& state);
  void Clear();

 private:
  struct Step {
    StepLabel label;
    ConfigSnapshot snapshot;  // for undo: before the step; for redo: after it
    // Set when the step replaced the document: the document on its other side
    // (for undo: as the step made it; for redo: as it was before), which the
    // opposite step puts back.
    std::shared_ptr<const DocumentState> otherDocument;
  };
  // Takes step back (Undo) or again (Redo); the opposite step goes to other.
  static void Apply(ProgramState& state, Step step, std::deque<Step>& other);

  std::deque<Step> undo_;
  std::deque<Step> redo_;
};

}  // namespace krv
