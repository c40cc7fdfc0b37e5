#pragma once
// An in-process radio on a scripted port and timer for the link engine: every
// frame the engine writes is answered at once (echo first, as the cable does),
// and the pump hands the answer over when it reaches the receive threshold or
// lets the reply timer run out. No real time passes; every run is the same.
// No GoogleTest here: the fuzz target uses it too.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/user_dialogs.h"
#include "link/link_engine.h"
#include "link/link_frames.h"
#include "tests/common/scripted_dialogs.h"

namespace krv::test {

using Bytes = std::vector<std::uint8_t>;

// The radio's side of the protocol, without faults of its own.
struct FakeRadio {
  std::array<std::uint8_t, 0x4000> memory{};
  std::array<std::uint8_t, 16> tuning{};  // radio address 0x0000 in factory frames
  std::string model = "KRV620";
  std::uint8_t band = 49;
  std::string version = "V100";
  std::uint8_t options = 0x00;
  std::uint8_t status = 0x00;  // bit 0 killed, bit 1 fainted
  bool echo = true;

  FakeRadio() {
    for (std::size_t i = 0; i < memory.size(); ++i)
      memory[i] = static_cast<std::uint8_t>((i * 7 + (i >> 8)) & 0xFF);
    for (std::size_t i = 0; i < tuning.size(); ++i) tuning[i] = static_cast<std::uint8_t>(0xA0 + i);
    SetPassword("");
  }

  void SetPassword(const std::string& password) {
    for (int i = 0; i < 4; ++i)
      memory[0x4C + i] = i < static_cast<int>(password.size())
                             ? static_cast<std::uint8_t>(password[static_cast<std::size_t>(i)])
                             : 0xFF;
  }

  Bytes IdentityReply() const {
    Bytes r(16, 0x00);
    r[0] = 0x49;
    for (std::size_t i = 0; i < 7 && i < model.size(); ++i)
      r[1 + i] = static_cast<std::uint8_t>(model[i]);
    r[8] = band;
    for (std::size_t i = 0; i < 4 && i < version.size(); ++i)
      r[9 + i] = static_cast<std::uint8_t>(version[i]);
    r[13] = options;
    r[14] = status;
    r[15] = 0x06;
    return r;
  }

  // The radio's answer to one whole frame (without the echo).
  Bytes Respond(std::span<const std::uint8_t> f) {
    auto is = [&](auto word) {
      return f.size() == word.size() && std::equal(f.begin(), f.end(), word.begin());
    };
    if (is(link_frame::kHandshake) || is(link_frame::kFactoryHandshake)) return {0x4A, 0x57, 0x06};
    if (is(link_frame::kIdentify)) return IdentityReply();
    if (is(link_frame::kEnd)) return {0x06};
    if (f.size() == 4 && f[0] == 0x52) {
      const int address = (f[1] << 8) | f[2];
      const int length = f[3];
      Bytes data(static_cast<std::size_t>(length));
      for (int i = 0; i < length; ++i)
        data[static_cast<std::size_t>(i)] =
            address == 0 ? tuning[static_cast<std::size_t>(i % 16)]
                         : memory[static_cast<std::size_t>((address + i) & 0x3FFF)];
      const LinkFrame reply = MakeBlockFrame(address, data);
      return Bytes(reply.bytes.begin(), reply.bytes.begin() + static_cast<long>(reply.size));
    }
    if (f.size() >= 6 && f[0] == 0x57) {
      const int address = (f[1] << 8) | f[2];
      const int length = f[3];
      if (f.size() != static_cast<std::size_t>(length) + 6) return {0x0A};
      for (int i = 0; i < length; ++i) {
        const std::uint8_t b = f[static_cast<std::size_t>(4 + i)];
        if (address == 0)
          tuning[static_cast<std::size_t>(i % 16)] = b;
        else
          memory[static_cast<std::size_t>((address + i) & 0x3FFF)] = b;
      }
      return {0x06};
    }
    return {};
  }
};

using FakeDialogs = ScriptedDialogs;

class FakePort : public LinkPort {
 public:
  FakeRadio* radio = nullptr;
  // Changes the radio's answer (without the echo) to the frame with this index.
  std::function<void(std::size_t frameIndex, std::span<const std::uint8_t> frame, Bytes& reply)>
      tamper;
  // The line: may add bytes before or inside the echo of a frame (noise), and
  // clear `heard` for a frame the radio never receives (no answer, nothing stored).
  std::function<void(std::size_t frameIndex, std::span<const std::uint8_t> frame, Bytes& echo,
                     bool& heard)>
      line;
  std::vector<Bytes> frames;  // every frame written, in order
  Bytes pending;              // what waits in the receive buffer
  int threshold = 1;
  bool open = false;
  bool failOpen = false;
  bool failWrite = false;
  int opens = 0;
  std::string openedName;

  bool Open(const std::string& portName) override {
    if (failOpen) return false;
    open = true;
    ++opens;
    openedName = portName;
    pending.clear();
    return true;
  }
  void Close() override {
    open = false;
    pending.clear();
  }
  bool IsOpen() const override { return open; }
  void DiscardBuffers() override { pending.clear(); }
  void SetReceiveThreshold(int bytes) override { threshold = bytes; }
  bool Write(std::span<const std::uint8_t> frame) override {
    if (!open || failWrite) return false;
    frames.emplace_back(frame.begin(), frame.end());
    Bytes echo(frame.begin(), frame.end());
    bool heard = true;
    if (line) line(frames.size() - 1, frame, echo, heard);
    Bytes reply = radio && heard ? radio->Respond(frame) : Bytes{};
    if (tamper) tamper(frames.size() - 1, frame, reply);
    if (!radio || radio->echo) pending.insert(pending.end(), echo.begin(), echo.end());
    pending.insert(pending.end(), reply.begin(), reply.end());
    return true;
  }
  std::string LastError() const override { return failOpen ? "no such port" : ""; }
};

class FakeTimer : public LinkTimer {
 public:
  bool armed = false;
  int lastMs = 0;
  void Start(int ms) override {
    armed = true;
    lastMs = ms;
  }
  void Stop() override { armed = false; }
};

class FakeView : public LinkView {
 public:
  std::function<void(LinkOperation)> runProgress;
  std::vector<int> progress;
  int progressClosed = 0;
  int optionChanges = 0;
  int configurationReads = 0;
  int embeddedInfoShown = 0;
  std::vector<bool> finished;
  std::deque<std::string> passwords;  // each entry an OK with that password; empty queue = Cancel
  int passwordPrompts = 0;
  std::function<bool()> choosePort;  // the port window; none: Cancel
  int portPrompts = 0;

  void RunProgressWindow(LinkOperation op) override {
    if (runProgress) runProgress(op);
  }
  void SetProgressValue(int percent) override { progress.push_back(percent); }
  void CloseProgress() override { ++progressClosed; }
  bool AskPassword(std::string& entered) override {
    ++passwordPrompts;
    if (passwords.empty()) return false;
    entered = passwords.front();
    passwords.pop_front();
    return true;
  }
  bool ChoosePort() override {
    ++portPrompts;
    return choosePort && choosePort();
  }
  void OnOptionPresenceChanged() override { ++optionChanges; }
  void OnConfigurationRead() override { ++configurationReads; }
  void ShowEmbeddedInfo() override { ++embeddedInfoShown; }
  void OnLinkFinished(bool success) override { finished.push_back(success); }
};

// Engine, radio, port, timer and view together, with the event pump.
struct LinkRig {
  ProgramState& state;
  FakeRadio radio;
  FakeDialogs dialogs;
  FakePort port;
  FakeTimer timer;
  FakeView view;
  LinkEngine engine;
  int timeouts = 0;
  bool ignoreThreshold = false;  // hand over whatever waits, even below the threshold

  explicit LinkRig(ProgramState& s) : state(s), engine(s, dialogs, port, timer, view) {
    port.radio = &radio;
    view.runProgress = [this](LinkOperation) {
      engine.OnProgressWindowLoaded();
      Pump();
    };
  }

  // Delivers replies and time-outs until the link is idle (or stuck).
  void Pump(int limit = 20000) {
    for (int step = 0; step < limit && engine.Busy(); ++step) {
      const bool deliverable =
          port.open && !port.pending.empty() &&
          (ignoreThreshold || static_cast<int>(port.pending.size()) >= port.threshold);
      if (deliverable) {
        const Bytes bytes = std::move(port.pending);
        port.pending.clear();
        engine.OnLinkReceive(bytes);
      } else if (timer.armed) {
        timer.armed = false;
        ++timeouts;
        engine.OnReplyTimeout();
      } else {
        return;
      }
    }
  }

  // The frames written, as hex strings.
  std::vector<std::string> FrameTexts() const {
    std::vector<std::string> out;
    for (const auto& f : port.frames) {
      std::string s;
      for (std::size_t i = 0; i < f.size(); ++i) {
        static const char* hex = "0123456789ABCDEF";
        if (i) s += ' ';
        s += hex[f[i] >> 4];
        s += hex[f[i] & 15];
      }
      out.push_back(s);
    }
    return out;
  }
};

}  // namespace krv::test
