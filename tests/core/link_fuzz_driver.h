#pragma once
// One fuzz case for the link's receive path: the input picks an operation and
// then, step by step, hands the engine the radio's true reply, a damaged one,
// arbitrary bytes or a time-out, and answers its questions. Whatever arrives,
// the engine must not crash, must never send a write frame during a read, and
// during a write may only send the blocks of the write range (or the factory
// test block), each as the image holds it.

#include <cstddef>
#include <cstdint>

#include "link_fakes.h"

namespace krv::test {

// False when the engine broke a rule (the fuzz target then aborts).
// framesSent, when given, receives how many frames the engine wrote.
inline bool RunLinkFuzzCase(const std::uint8_t* data, std::size_t size,
                            std::size_t* framesSent = nullptr) {
  if (size < 1) return true;
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };

  ProgramState state;
  const std::uint8_t setup = next();
  const auto operation = static_cast<LinkOperation>(1 + setup % 3);
  state.FactoryMode = (setup & 0x04) != 0;
  LinkRig rig(state);
  rig.radio.SetPassword((setup & 0x08) ? "12" : "");
  for (std::size_t i = 0; i < state.radioImage.size(); ++i)
    state.radioImage[i] = static_cast<std::uint8_t>(i * 13);

  if (!rig.engine.OpenLink(operation)) return true;
  if (operation == LinkOperation::WriteImage) {
    state.EncodeOk = true;
    rig.engine.SetImageEncoded(true);
  }
  if (operation == LinkOperation::ReadInfo)
    rig.engine.SendHandshake();
  else
    rig.engine.OnProgressWindowLoaded();

  for (int steps = 0; steps < 4000 && at < size && rig.engine.Busy(); ++steps) {
    const std::uint8_t command = next();
    rig.dialogs.defaultAnswer = (command & 0x10) ? MessageAnswer::Retry : MessageAnswer::Cancel;
    rig.view.passwords.clear();
    if (command & 0x20) rig.view.passwords.push_back((command & 0x40) ? "12" : "");
    Bytes bytes;
    switch (command % 4) {
      case 0:  // the radio's reply as it stands
        bytes = std::move(rig.port.pending);
        break;
      case 1:  // the reply timer runs out
        if (rig.timer.armed) {
          rig.timer.armed = false;
          rig.engine.OnReplyTimeout();
        }
        continue;
      case 2: {  // arbitrary bytes
        const std::size_t n = next() % 48;
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(next());
        break;
      }
      case 3: {  // the reply with one byte changed
        bytes = std::move(rig.port.pending);
        const std::uint8_t where = next(), value = next();
        if (!bytes.empty()) bytes[where % bytes.size()] = value;
        break;
      }
    }
    rig.port.pending.clear();
    if (rig.port.open) rig.engine.OnLinkReceive(bytes);
  }

  if (framesSent) *framesSent = rig.port.frames.size();
  for (const Bytes& f : rig.port.frames) {
    if (f.empty() || f[0] != 0x57) continue;
    if (operation != LinkOperation::WriteImage) return false;
    if (f.size() != 22 || f[3] != 16) return false;
    const int address = (f[1] << 8) | f[2];
    if (address == 0) {
      if (!state.FactoryMode) return false;
      continue;
    }
    if (address < 0x0100 || address > 0x23E0 || address % 16 != 0) return false;
    for (int i = 0; i < 16; ++i)
      if (f[static_cast<std::size_t>(4 + i)] !=
          state.radioImage[static_cast<std::size_t>(address + i)])
        return false;
  }
  if (!rig.engine.Busy() && (rig.port.open || rig.timer.armed)) return false;
  return true;
}

}  // namespace krv::test
