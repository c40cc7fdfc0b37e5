/*
 * Keeps undo and redo steps as whole snapshots of the live configuration, its band, the tuning
 * block and the document fields. Change takes a snapshot before and after a callback and records a
 * step only when something differs. Undo and Redo move steps between two deques, each time
 * building the opposite step from the state as it stands. A step carries otherDocument only when
 * it replaced the document, and only such a step puts a file name and saved copy back. Recording a
 * step clears the redo steps, and the undo deque drops its oldest step beyond kMaxSteps.
 */
#include "model/undo_history.h"

#include <algorithm>

#include "app/band_state.h"

namespace krv {

namespace {

bool SameConfiguration(const Configuration& a, const Configuration& b) {
  if (!(a.record == b.record)) return false;
  // channelCount belongs to the record, so once the records are equal both counts are equal. Only
  // channels below that count are compared, which means entries past it never make two
  // configurations differ.
  const int count = std::clamp<int>(a.record.channelCount, 0, kChannelCapacity);
  return std::equal(a.channels.begin(), a.channels.begin() + count, b.channels.begin());
}

DocumentState TakeDocument(const ProgramState& state) {
  return {state.CurrentFileName, state.IsUntitled, state.SavedConfig, state.savedTestBlock};
}

}  // namespace

ConfigSnapshot TakeConfigSnapshot(const ProgramState& state) {
  return {state.live, state.BandCode, state.testBlock, state.testBlockValid, TakeDocument(state)};
}

void RestoreConfigSnapshot(ProgramState& state, const ConfigSnapshot& snapshot) {
  state.live = snapshot.config;
  // SetBand runs only when the band actually changes.
  if (state.BandCode != snapshot.bandCode) SetBand(state, snapshot.bandCode);
  state.testBlock = snapshot.testBlock;
  state.testBlockValid = snapshot.testBlockValid;
}

void RestoreDocument(ProgramState& state, const DocumentState& document) {
  state.CurrentFileName = document.fileName;
  state.IsUntitled = document.untitled;
  state.SavedConfig = document.saved;
  state.savedTestBlock = document.savedTestBlock;
}

bool SameSnapshot(const ConfigSnapshot& a, const ConfigSnapshot& b) {
  return a.bandCode == b.bandCode && a.testBlock == b.testBlock &&
         a.testBlockValid == b.testBlockValid && SameConfiguration(a.config, b.config);
}

bool SameDocument(const DocumentState& a, const DocumentState& b) {
  return a.fileName == b.fileName && a.untitled == b.untitled &&
         a.savedTestBlock == b.savedTestBlock && SameConfiguration(a.saved, b.saved);
}

namespace {
StepLabel Fixed(const std::string& label) {
  // The label is copied into the closure, and the language index is ignored.
  return [label](int) { return label; };
}
}  // namespace

bool UndoHistory::Change(ProgramState& state, const std::string& label,
                         const std::function<void()>& change) {
  return Change(state, Fixed(label), change);
}

void UndoHistory::Record(const ProgramState& state, const std::string& label,
                         ConfigSnapshot before) {
  Record(state, Fixed(label), std::move(before));
}

bool UndoHistory::Change(ProgramState& state, StepLabel label,
                         const std::function<void()>& change) {
  ConfigSnapshot before = TakeConfigSnapshot(state);
  try {
    change();
  } catch (...) {
    // Both the configuration and the document are put back before rethrowing, since the change may
    // have touched either.
    RestoreConfigSnapshot(state, before);
    RestoreDocument(state, before.document);
    throw;
  }
  const ConfigSnapshot after = TakeConfigSnapshot(state);
  // When nothing changed, no step is kept and the redo steps survive.
  if (SameSnapshot(before, after) && SameDocument(before.document, after.document)) return false;
  Record(state, std::move(label), std::move(before));
  return true;
}

void UndoHistory::Record(const ProgramState& state, StepLabel label, ConfigSnapshot before) {
  DocumentState after = TakeDocument(state);
  std::shared_ptr<const DocumentState> made;
  // otherDocument is set only when the document differs from the one before the step, for example
  // after a read from the radio.
  if (!SameDocument(before.document, after))
    made = std::make_shared<const DocumentState>(std::move(after));
  undo_.push_back({std::move(label), std::move(before), std::move(made)});
  if (undo_.size() > kMaxSteps) undo_.pop_front();
  // A new step makes the redo steps meaningless, so they are dropped.
  redo_.clear();
}

std::string UndoHistory::UndoLabel(int languageIndex) const {
  // A step with an empty label function reads as an empty string.
  return undo_.empty() || !undo_.back().label ? std::string() : undo_.back().label(languageIndex);
}

std::string UndoHistory::RedoLabel(int languageIndex) const {
  return redo_.empty() || !redo_.back().label ? std::string() : redo_.back().label(languageIndex);
}

bool UndoHistory::Undo(ProgramState& state) {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  Apply(state, std::move(step), redo_);
  return true;
}

bool UndoHistory::Redo(ProgramState& state) {
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Apply(state, std::move(step), undo_);
  return true;
}

void UndoHistory::Apply(ProgramState& state, Step step, std::deque<Step>& other) {
  // The opposite step captures the state as it is now. For a document step, the two documents are
  // swapped: undoing a read that turned document A into B yields a redo step holding B, with A as
  // its other document, and restores A.
  Step opposite{step.label, TakeConfigSnapshot(state), nullptr};
  if (step.otherDocument) {
    // The document as the step left it, not as a later save renamed it.
    opposite.snapshot.document = *step.otherDocument;
    opposite.otherDocument = std::make_shared<const DocumentState>(step.snapshot.document);
  }
  RestoreConfigSnapshot(state, step.snapshot);
  // Without otherDocument the document is left alone, so a save made after the step survives
  // undoing it.
  if (step.otherDocument) RestoreDocument(state, step.snapshot.document);
  other.push_back(std::move(opposite));
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace krv
