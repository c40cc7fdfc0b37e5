#include "exchange/radio_transfer.h"

#include "link/link_commands.h"

namespace krv {
namespace {

// Watching: a port with no radio tries the handshake again after this pause
// (the unanswered handshake itself takes three reply times, about a second
// in all); a radio just done is asked again after a second.
constexpr int kNoRadioPauseMs = 100;
constexpr int kSameRadioPauseMs = 1000;
// The link's reason when the radio's model, version or band is not this program's.
constexpr const char* kIdentityRefused = "the radio did not pass the identity check";

}  // namespace

MessageAnswer TransferDialogs::Ask(const std::string&, MessageButtons buttons, MessageIcon,
                                   const std::string&) {
  switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
      return MessageAnswer::Yes;
    case MessageButtons::YesNoCancel:
      return MessageAnswer::No;  // "save the changes first?": a transfer saves nothing
    case MessageButtons::RetryCancel:
      if (retriesUsed >= retries) return MessageAnswer::Cancel;
      ++retriesUsed;
      return MessageAnswer::Retry;
  }
  return MessageAnswer::Cancel;
}

RadioTransfer::RadioTransfer(const ProgramState& document, std::string portName, LinkPort& port,
                             LinkTimer& replyTimer, LinkTimer& stepTimer, TransferEvents& events,
                             TransferOptions options)
    : document_(document),
      state_(document),
      portName_(std::move(portName)),
      engine_(state_, dialogs_, port, replyTimer, *this),
      stepTimer_(stepTimer),
      events_(events),
      options_(std::move(options)) {
  dialogs_.retries = options_.retries;
  engine_.SetReadBack(options_.verify ? ReadBack::Always : ReadBack::WhenIrregular);
}

void RadioTransfer::Start() {
  stopping_ = false;
  Schedule(Step::Identify, 0);
}

void RadioTransfer::Stop() {
  stopping_ = true;
  if (engine_.Busy()) {
    engine_.StopLink();  // ends through OnLinkFinished; the radio is reported
  } else if (phase_ != TransferPhase::Ended && (next_ == Step::None || next_ == Step::Identify)) {
    End();
  }
  // A step after a link that has just ended still runs: it reports the radio.
}

void RadioTransfer::OnStepTimer() {
  const Step step = next_;
  next_ = Step::None;
  switch (step) {
    case Step::Identify:
      Identify();
      break;
    case Step::AfterIdentify:
      AfterIdentify();
      break;
    case Step::AfterTransfer:
      AfterTransfer();
      break;
    case Step::None:
      break;
  }
}

void RadioTransfer::Schedule(Step step, int milliseconds) {
  next_ = step;
  stepTimer_.Start(milliseconds);
}

void RadioTransfer::FreshState() {
  state_ = document_;
  state_.settings.portName = portName_;
  state_.settings.portChosen = true;
  state_.EnteredPassword = options_.password;
}

// ---- the radio's embedded information ----

void RadioTransfer::Identify() {
  if (stopping_) {
    End();
    return;
  }
  FreshState();
  identityReplied_ = false;
  passwordAsked_ = false;
  percent_ = 0;
  dialogs_.retriesUsed = 0;
  dialogs_.lastMessage.clear();
  SetPhase(TransferPhase::Identifying);
  if (ReadRMGDataFromRadio(engine_)) return;  // goes on in OnLinkFinished
  // The port did not open: a cable unplugged, watching, is waited for.
  if (options_.watch) {
    stillOnCable_.reset();
    WaitForNextRadio(kSameRadioPauseMs);
    return;
  }
  serial_.clear();
  RadioDone(RadioResult::Failed, LinkFailure());
}

void RadioTransfer::AfterIdentify() {
  if (stopping_) {
    End();
    return;
  }
  if (!linkSucceeded_) {
    if (options_.watch) {
      // Only a radio that refused (its identity, its password) is reported;
      // anything else is a cable without a radio, or a radio pulled out
      // while it was asked.
      const bool refused =
          passwordAsked_ || (identityReplied_ && engine_.FailureReason() == kIdentityRefused);
      if (!refused) {
        stillOnCable_.reset();  // the cable is free for the next radio
        WaitForNextRadio(kNoRadioPauseMs);
        return;
      }
      // A radio that answered and was refused is reported once while it stays.
      if (stillOnCable_ && stillOnCable_->empty()) {
        WaitForNextRadio(kSameRadioPauseMs);
        return;
      }
    }
    serial_.clear();
    model_ = state_.ModelName;
    firmware_ = state_.VersionText;
    RadioDone(RadioResult::Failed, LinkFailure());
    if (options_.watch) stillOnCable_ = std::string();
    return;
  }
  const EmbeddedInfo info = state_.embeddedInfo;
  const std::string serial = info.serialNumber.Stripped();
  if (stillOnCable_ && *stillOnCable_ == serial) {
    WaitForNextRadio(kSameRadioPauseMs);  // the radio just done, still on the cable
    return;
  }
  stillOnCable_.reset();
  serial_ = serial;
  model_ = state_.ModelName;
  firmware_ = state_.VersionText;
  result_ = RadioResult::None;
  reason_.clear();
  FreshState();
  state_.embeddedInfo = info;
  state_.embeddedInfoFromRadio = true;
  const RadioDecision decision = events_.OnRadioFound(*this);
  switch (decision.kind) {
    case RadioDecision::Kind::Go:
      BeginTransfer();
      break;
    case RadioDecision::Kind::Skip:
      if (!options_.watch) {
        End();
        return;
      }
      stillOnCable_ = serial_;
      WaitForNextRadio(kSameRadioPauseMs);
      break;
    case RadioDecision::Kind::Refuse:
      RadioDone(RadioResult::Failed, decision.reason);
      break;
    case RadioDecision::Kind::EndPort:
      End();
      break;
  }
}

// ---- the write or read, and the read-back ----

void RadioTransfer::BeginTransfer() {
  percent_ = 0;
  dialogs_.retriesUsed = 0;
  passwordAsked_ = false;
  if (options_.write) {
    SetPhase(TransferPhase::Writing);
    if (!WriteRadioCommand(engine_, TuningWrite::Skip))
      RadioDone(RadioResult::Failed,
                state_.EncodeOk ? LinkFailure() : "nothing was sent: " + state_.EncodeFailure);
  } else {
    SetPhase(TransferPhase::Reading);
    if (!ReadRadioCommand(engine_, {})) RadioDone(RadioResult::Failed, LinkFailure());
  }
}

void RadioTransfer::AfterTransfer() {
  if (!linkSucceeded_) {
    // Stopped while a clean write was read back: the radio holds what was
    // sent, nobody has compared it.
    if (stopping_ && phase_ == TransferPhase::Verifying && !engine_.Repairing() &&
        !engine_.WriteIrregular()) {
      RadioDone(RadioResult::Unverified, "stopped while the write was read back");
      return;
    }
    const bool partly = options_.write && engine_.ImageFramesSent();
    RadioDone(partly ? RadioResult::PartlyWritten : RadioResult::Failed, LinkFailure());
    return;
  }
  if (!options_.write) {
    RadioDone(RadioResult::Read, {});
    return;
  }
  // The write reads its range back itself (always with verify, else after
  // anything irregular on the line) and fails when a block stays different.
  RadioDone(engine_.ReadBackMatched() ? RadioResult::Verified : RadioResult::Written, {});
}

void RadioTransfer::OnReadBackStarted() {
  percent_ = 0;
  SetPhase(TransferPhase::Verifying);
}

void RadioTransfer::RadioDone(RadioResult result, const std::string& reason) {
  result_ = result;
  reason_ = reason;
  ++radiosDone_;
  events_.OnRadioDone(*this);
  if (options_.watch && !stopping_) {
    stillOnCable_ = serial_;
    WaitForNextRadio(kSameRadioPauseMs);
  } else {
    End();
  }
}

void RadioTransfer::WaitForNextRadio(int milliseconds) {
  SetPhase(TransferPhase::Waiting);
  Schedule(Step::Identify, milliseconds);
}

void RadioTransfer::End() {
  if (phase_ == TransferPhase::Ended) return;
  next_ = Step::None;
  stepTimer_.Stop();
  SetPhase(TransferPhase::Ended);
  events_.OnTransferEnded(*this);
}

void RadioTransfer::SetPhase(TransferPhase phase) {
  if (phase == phase_) return;
  phase_ = phase;
  events_.OnTransferProgress(*this);
}

std::string RadioTransfer::LinkFailure() const {
  if (passwordAsked_)
    return state_.EnteredPassword.empty() ? "the radio has a programming password; none was given"
                                          : "the password given is not the radio's";
  if (!engine_.FailureReason().empty()) return engine_.FailureReason();
  if (!dialogs_.lastMessage.empty()) return dialogs_.lastMessage;
  return "the link failed";
}

// ---- LinkView ----

void RadioTransfer::RunProgressWindow(LinkOperation) {
  engine_.OnProgressWindowLoaded();  // no window to wait for: the link runs on
}

void RadioTransfer::SetProgressValue(int percent) {
  if (percent == percent_) return;
  percent_ = percent;
  events_.OnTransferProgress(*this);
}

bool RadioTransfer::AskPassword(std::string&) {
  passwordAsked_ = true;  // nobody to ask: the password comes with the options
  return false;
}

void RadioTransfer::OnLinkFinished(bool success) {
  linkSucceeded_ = success;
  // The next step runs after the engine's handler has returned.
  switch (phase_) {
    case TransferPhase::Identifying:
      Schedule(Step::AfterIdentify, 0);
      break;
    case TransferPhase::Writing:
    case TransferPhase::Verifying:
    case TransferPhase::Reading:
      Schedule(Step::AfterTransfer, 0);
      break;
    case TransferPhase::Waiting:
    case TransferPhase::Ended:
      break;
  }
}

const char* RadioResultName(RadioResult result) {
  switch (result) {
    case RadioResult::None:
      return "";
    case RadioResult::Written:
      return "written";
    case RadioResult::Verified:
      return "verified";
    case RadioResult::Read:
      return "read";
    case RadioResult::Failed:
      return "failed";
    case RadioResult::PartlyWritten:
      return "partly written";
    case RadioResult::Unverified:
      return "written, not verified";
  }
  return "";
}

const char* TransferPhaseName(TransferPhase phase) {
  switch (phase) {
    case TransferPhase::Waiting:
      return "waiting";
    case TransferPhase::Identifying:
      return "identifying";
    case TransferPhase::Writing:
      return "writing";
    case TransferPhase::Verifying:
      return "verifying";
    case TransferPhase::Reading:
      return "reading";
    case TransferPhase::Ended:
      return "ended";
  }
  return "";
}

}  // namespace krv
