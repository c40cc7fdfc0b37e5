// The cost of one undo step on a full configuration (203 channels, every
// group filled): a change through UndoHistory (snapshot before, comparison
// after), and an undo. Prints microseconds per step; the goal is below 1 ms.

#include <chrono>
#include <cstdio>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "files/new_configuration.h"
#include "model/configuration_ops.h"
#include "model/undo_history.h"

int main() {
  using namespace krv;
  ProgramState state;
  state.paths.programFolder = "/nonexistent";
  SetBand(state, 49);
  SilentDialogs dialogs;
  NewConfiguration(state, dialogs);
  for (int n = 1; n <= kChannelCapacity; ++n) {
    ChannelRecord r = MakeVfoDefault(state);
    r.number = static_cast<std::int16_t>(n);
    r.name = "CH" + std::to_string(n);
    state.live.channels[static_cast<std::size_t>(n - 1)] = r;
  }
  state.live.record.channelCount = kChannelCapacity;
  for (auto& e : state.live.record.fiveTone.specialCalls) e.empty = 0, e.name = "FIVE";

  UndoHistory history;
  constexpr int kSteps = 2000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i)
    history.Change(state, "rename", [&] { state.live.channels[0].name = std::to_string(i); });
  const double change =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  start = std::chrono::steady_clock::now();
  int undone = 0;
  while (history.Undo(state)) ++undone;
  const double undo =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "undo step on a full configuration: change %.1f us, undo %.1f us (%zu bytes a snapshot)\n",
      change / kSteps, undo / undone, sizeof(ConfigSnapshot));
  return 0;
}
