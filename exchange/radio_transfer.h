#pragma once
// One radio link of several running side by side: its port, link engine and
// link state, the radio on the cable (serial number, model, firmware), the
// image in flight, the progress and the result. Each transfer works on its own
// copy of the document's program state, so N transfers run on one event loop
// without threads and the document is never touched.
//
// A radio on the cable goes through: its embedded information (the serial
// number, before anything is written), then the write (and with verify the
// read-back) or the read. The owner decides, once the radio is known, whether
// it is written and with which values. Watching, the port then waits for the
// next radio: the handshake is tried about every second, and the radio just
// done is not taken again while it stays on the cable.

#include <cstdint>
#include <optional>
#include <string>

#include "base/user_dialogs.h"
#include "link/link_engine.h"
#include "state/program_state.h"

namespace krv {

class RadioTransfer;

enum class TransferPhase {
  Waiting,      // no radio on the cable (watching), or not started
  Identifying,  // reading the radio's embedded information
  Writing,
  Verifying,  // reading the written range back
  Reading,
  Ended,  // no more radios on this port
};

enum class RadioResult {
  None,           // no radio done yet
  Written,        // written (not read back)
  Verified,       // written and read back unchanged
  Read,           // read whole
  Failed,         // failed before anything was written, or a read that failed
  PartlyWritten,  // failed after image blocks went out: old and new settings mixed
  Unverified,     // written cleanly; stopped while it was being read back
};

// What the owner says about a radio that has been identified.
struct RadioDecision {
  enum class Kind {
    Go,       // transfer it (the owner has prepared RadioTransfer::State())
    Skip,     // leave it alone (already done); wait for the next radio
    Refuse,   // report it failed with reason, untouched
    EndPort,  // nothing more to give (values ran out): the port ends, radio untouched
  };
  Kind kind = Kind::Go;
  std::string reason;
};

// The owner of the transfers (the fleet command, the fleet window).
class TransferEvents {
 public:
  virtual ~TransferEvents() = default;
  // The radio on transfer's cable has given its embedded information; State()
  // is a fresh copy of the document with that information in it.
  virtual RadioDecision OnRadioFound(RadioTransfer& transfer) = 0;
  // Phase or percent changed.
  virtual void OnTransferProgress(RadioTransfer& /*transfer*/) {}
  // A radio is done: Result(), Reason().
  virtual void OnRadioDone(RadioTransfer& transfer) = 0;
  // No more radios on this port.
  virtual void OnTransferEnded(RadioTransfer& transfer) = 0;
};

struct TransferOptions {
  bool write = true;  // false: read
  // Every write is read back and compared; without verify only one that had
  // anything irregular on the line (a time-out, resend, refusal, noise).
  bool verify = true;
  bool watch = false;  // wait for the next radio after each one
  int retries = 0;     // Retry answers to "the radio stopped answering", per radio
  std::string password;
};

// The questions of a transfer, answered without anyone to ask: the write or
// read was confirmed once for all radios; Retry is answered `retries` times a
// radio. Messages are kept (the last one tells why a radio failed).
class TransferDialogs : public UserDialogs {
 public:
  int retries = 0;
  int retriesUsed = 0;
  std::string lastMessage;

  void ShowMessage(const std::string& text, MessageIcon, const std::string&) override {
    lastMessage = text;
  }
  MessageAnswer Ask(const std::string&, MessageButtons buttons, MessageIcon,
                    const std::string&) override;
};

class RadioTransfer : private LinkView {
 public:
  // document: the configuration and settings programmed (for a read, the
  // start of the configuration read); the owner keeps it, unchanged, for as
  // long as the transfer runs: N transfers share it, each radio in hand works
  // on its own copy. port and replyTimer serve the link
  // engine (whose events go to Link()); stepTimer paces the transfer's own
  // steps and calls OnStepTimer.
  RadioTransfer(const ProgramState& document, std::string portName, LinkPort& port,
                LinkTimer& replyTimer, LinkTimer& stepTimer, TransferEvents& events,
                TransferOptions options);
  RadioTransfer(const RadioTransfer&) = delete;
  RadioTransfer& operator=(const RadioTransfer&) = delete;

  // Looks for the first radio (after the current event, from the step timer).
  void Start();
  // Ctrl-C, Stop: a running link ends as the progress window's Cancel ends it
  // (the radio reported as usual), and no further radio is taken.
  void Stop();
  void OnStepTimer();
  LinkEvents& Link() { return engine_; }

  const std::string& PortName() const { return portName_; }
  TransferPhase Phase() const { return phase_; }
  int Percent() const { return percent_; }
  // The radio on the cable (or the last one), from its embedded information.
  const std::string& Serial() const { return serial_; }
  const std::string& Model() const { return model_; }
  const std::string& Firmware() const { return firmware_; }
  RadioResult Result() const { return result_; }
  const std::string& Reason() const { return reason_; }
  // The radio in hand asked for a password that was not given, or not its own.
  bool PasswordRefused() const { return passwordAsked_; }
  // Radios done on this port (skipped ones not counted).
  int RadiosDone() const { return radiosDone_; }
  // The program state of the radio in hand: the owner's values go here before
  // the write; after a read it holds the configuration read.
  ProgramState& State() { return state_; }
  // The image as the radio sent it (a read, or the read-back of a verify).
  const RadioImage& Received() const { return received_; }
  const LinkEngine& Engine() const { return engine_; }

 private:
  enum class Step { None, Identify, AfterIdentify, AfterTransfer };

  // LinkView.
  void RunProgressWindow(LinkOperation) override;
  void SetProgressValue(int percent) override;
  bool AskPassword(std::string&) override;
  void OnOptionPresenceChanged() override { identityReplied_ = true; }
  void OnImageReceived() override { received_ = state_.radioImage; }
  void OnReadBackStarted() override;
  void OnLinkFinished(bool success) override;

  void Schedule(Step step, int milliseconds);
  void Identify();
  void AfterIdentify();
  void BeginTransfer();
  void AfterTransfer();
  void RadioDone(RadioResult result, const std::string& reason);
  void WaitForNextRadio(int milliseconds);
  void End();
  void SetPhase(TransferPhase phase);
  // Why the last link failed, in a few words.
  std::string LinkFailure() const;
  void FreshState();

  const ProgramState& document_;  // the owner's, unchanged while transfers run
  ProgramState state_;
  std::string portName_;
  TransferDialogs dialogs_;
  LinkEngine engine_;
  LinkTimer& stepTimer_;
  TransferEvents& events_;
  TransferOptions options_;

  TransferPhase phase_ = TransferPhase::Waiting;
  Step next_ = Step::None;
  bool linkSucceeded_ = false;
  bool identityReplied_ = false;
  bool passwordAsked_ = false;
  bool stopping_ = false;
  int percent_ = 0;
  std::string serial_, model_, firmware_;
  EmbeddedInfo info_;
  // Watching: the serial number of the radio just done, while it may still be
  // on the cable (cleared once no radio answers).
  std::optional<std::string> stillOnCable_;
  RadioResult result_ = RadioResult::None;
  std::string reason_;
  int radiosDone_ = 0;
  RadioImage received_{};
};

// "written", "verified", "read", "failed", "partly written" (log and lines).
const char* RadioResultName(RadioResult result);
// "waiting", "identifying", "writing", "verifying", "reading", "ended".
const char* TransferPhaseName(TransferPhase phase);

}  // namespace krv
