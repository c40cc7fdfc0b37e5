#include "model/undo_history.h"

#include <algorithm>

#include "app/band_state.h"

namespace krv {

ConfigSnapshot TakeConfigSnapshot(const ProgramState& state) {
  return {state.live, state.BandCode, state.testBlock, state.testBlockValid};
}

void RestoreConfigSnapshot(ProgramState& state, const ConfigSnapshot& snapshot) {
  state.live = snapshot.config;
  if (state.BandCode != snapshot.bandCode) SetBand(state, snapshot.bandCode);
  state.testBlock = snapshot.testBlock;
  state.testBlockValid = snapshot.testBlockValid;
}

bool SameSnapshot(const ConfigSnapshot& a, const ConfigSnapshot& b) {
  if (a.bandCode != b.bandCode || a.testBlock != b.testBlock ||
      a.testBlockValid != b.testBlockValid || !(a.config.record == b.config.record))
    return false;
  const int count = std::clamp<int>(a.config.record.channelCount, 0, kChannelCapacity);
  return std::equal(a.config.channels.begin(), a.config.channels.begin() + count,
                    b.config.channels.begin());
}

bool UndoHistory::Change(ProgramState& state, const std::string& label,
                         const std::function<void()>& change) {
  ConfigSnapshot before = TakeConfigSnapshot(state);
  try {
    change();
  } catch (...) {
    RestoreConfigSnapshot(state, before);
    throw;
  }
  if (SameSnapshot(before, TakeConfigSnapshot(state))) return false;
  Record(state, label, std::move(before));
  return true;
}

void UndoHistory::Record(const ProgramState& /*state*/, const std::string& label,
                         ConfigSnapshot before) {
  undo_.push_back({label, std::move(before)});
  if (undo_.size() > kMaxSteps) undo_.pop_front();
  redo_.clear();
}

const std::string& UndoHistory::UndoLabel() const {
  static const std::string none;
  return undo_.empty() ? none : undo_.back().label;
}

const std::string& UndoHistory::RedoLabel() const {
  static const std::string none;
  return redo_.empty() ? none : redo_.back().label;
}

bool UndoHistory::Undo(ProgramState& state) {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back({step.label, TakeConfigSnapshot(state)});
  RestoreConfigSnapshot(state, step.snapshot);
  return true;
}

bool UndoHistory::Redo(ProgramState& state) {
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back({step.label, TakeConfigSnapshot(state)});
  RestoreConfigSnapshot(state, step.snapshot);
  return true;
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace krv
