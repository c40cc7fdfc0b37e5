#pragma once
// The radio link: a state machine driven by two events, bytes received and the
// reply timer running out. Every handler is one step of (state, event); none
// blocks, so the window stays responsive and tests drive it event by event.
//
// Every frame the PC sends arms a 300 ms reply timer. The programming cable
// returns every byte sent, so each reply arrives behind an echo of the frame
// just sent; the echo must match that frame byte for byte, and only the bytes
// after it are the radio's answer. A reply is recognised only as the answer to
// the frame in hand; anything else (noise before or inside the echo included)
// is dropped and left to the timer. Each frame is sent three times before the user is asked to
// retry.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/link_frames.h"
#include "link/link_port.h"
#include "link/link_types.h"
#include "link/write_check.h"
#include "state/program_state.h"

namespace krv {

class UserDialogs;

// The port the link opens: the saved system port name (or device path), else
// "COM" and the saved port number; "" when no port is chosen.
std::string LinkPortName(const ProgramSetup& setup);

// One link works on one transfer (the image in flight, the password, what the
// radio said of itself) for one document (written from, or read into), with
// the program's setup (language, port, factory mode). The window's link runs
// on the window's program state; each radio of a fleet has a transfer of its
// own beside the one document.
class LinkEngine : public LinkEvents {
 public:
  LinkEngine(ProgramSetup& setup, Document& document, TransferState& transfer, UserDialogs& dialogs,
             LinkPort& port, LinkTimer& timer, LinkView& view);
  // The window's link: the settings, document and transfer of one program state.
  LinkEngine(ProgramState& state, UserDialogs& dialogs, LinkPort& port, LinkTimer& timer,
             LinkView& view)
      : LinkEngine(state, state, state, dialogs, port, timer, view) {}

  // Prepares an operation and opens the port; on failure shows language text
  // 2002, leaves the link idle and returns false. Nothing is sent yet.
  bool OpenLink(LinkOperation operation);
  // Starts the conversation: opens the port if closed, sends "PROGRAM".
  void SendHandshake();
  // The progress window has opened: a read starts its handshake, a write its
  // handshake or, in factory mode, the factory handshake.
  void OnProgressWindowLoaded();
  // A write sends only an image encoded whole for it: the write command calls
  // this after EncodeAll.
  void SetImageEncoded(bool encodedWhole) { imageEncoded_ = encodedWhole; }
  // A write in factory mode sends the tuning values first only when asked to
  // (the write command asks the user) and while they are a radio's real ones
  // (testBlockValid); otherwise it runs as an ordinary write. Reset by OpenLink.
  void SetSendTuning(bool send) { sendTuning_ = send; }
  bool SendsTuning() const;
  // When a write reads the written range back (kept from one operation to the
  // next). Blocks the read-back finds different are written again and read
  // back once more; only if they still differ does the write fail, naming the
  // first address.
  void SetReadBack(ReadBack mode) { readBack_ = mode; }
  // Gives up an operation that has not started (a question answered Cancel, an
  // encoder failure): the port is closed, the link idle, nothing is reported.
  void CancelLink();
  // The user stops a running operation (the progress window's Cancel): it ends
  // as failed, with the failure message of the operation.
  void StopLink();
  // The window asks a question of its own about the running operation (the
  // progress window's "Stop writing?"): until it is answered, a time-out
  // waits, so that the link asks nothing on top of it; the answer No lets the
  // waiting time-out run.
  void HoldQuestions(bool hold);

  // LinkEvents.
  void OnLinkReceive(std::span<const std::uint8_t> bytes) override;
  void OnReplyTimeout() override;
  void OnPortFailure(const std::string& reason) override;

  bool Busy() const { return context_.operation != LinkOperation::None; }
  const LinkContext& Context() const { return context_; }
  const RadioIdentity& Identity() const { return identity_; }
  // Why the last operation failed, in a few words (for the command line).
  const std::string& FailureReason() const { return failureReason_; }
  // A write frame of the image went out in the last operation: a write that
  // failed may have left the radio partly written.
  bool ImageFramesSent() const { return imageFramesSent_; }
  // The radio acknowledged the tuning values in the last operation.
  bool TuningWritten() const { return tuningWritten_; }
  // The last write was read back and the radio holds every byte written.
  bool ReadBackMatched() const { return readBackMatched_; }
  // Blocks the read-back found different are being written again (or read
  // back once more).
  bool Repairing() const { return context_.writePass > 1; }
  // Blocks of the last write that the read-back found different and that were
  // written again.
  int RepairedBlocks() const { return repairedBlocks_; }
  // The last write had a time-out, a resend, a refusal or dropped bytes.
  bool WriteIrregular() const { return writeIrregular_; }
  ProgramSetup& Setup() { return setup_; }
  Document& Doc() { return document_; }
  TransferState& Transfer() { return transfer_; }
  UserDialogs& Dialogs() { return dialogs_; }
  LinkView& View() { return view_; }

 private:
  // The reply the frame in hand asks for.
  enum class Awaiting {
    Nothing,
    HandshakeReply,
    IdentityReply,
    PasswordBlock,
    TestDataBlock,
    ImageBlock,
    WriteAck,
    TestWriteAck,
    EndAck,
    ReadBackBlock,
    Quiet,  // after an acknowledged resend: every byte is dropped until the timer
  };

  // Steps.
  void AdvanceLink();
  void EnterTransfer();
  void NextReadBlock();
  void NextWriteBlock();
  void NextReadBackBlock();
  void WritePassDone();
  void ReadBackDone();
  // The next address of the pass after currentAddress that is selected.
  int NextSelectedAddress() const;
  void OnReadBackBlock(std::span<const std::uint8_t> data);
  void ShowLinkProgress();
  void FinishLink(bool success);
  // END after the last step has been answered (or not): the operation ends, as
  // a failure when the read-back left one.
  void EndClosedOperation();
  void Fail(const std::string& reason);

  // Frames.
  bool Send(const LinkFrame& frame, int receiveThreshold, Awaiting awaiting);
  bool OpenPortForHandshake();
  void SendIdentify();
  void SendPasswordRead();
  void SendReadRequest();
  void SendWriteBlock();
  void SendReadBackRequest();
  void ResendCurrentBlock();
  void SendEnd(LinkState next);

  // Receiving.
  void OnPasswordReply(std::span<const std::uint8_t> block);
  void OnWriteRefused();
  // The buffer starts with the exact echo of the frame last sent and holds more.
  bool EchoMatches(std::span<const std::uint8_t> bytes) const;
  // Bytes of the frame last sent: every reply starts with their echo.
  int EchoLength() const { return static_cast<int>(sent_.size); }

  // Time-outs and retries.
  void HandshakePhaseTimeout(std::int16_t& retries, void (LinkEngine::*resend)(), bool closePort,
                             const char* what);
  void TransferFailure(const std::string& what);
  bool AskRetry();
  // A block refused or unanswered for good: "Retry?", then the block again in
  // a new conversation, or the failure.
  void AskAfterTransferFailure(const std::string& what);
  bool ReopenPort();
  void ResetRetryCounters();
  int BlockSize() const;
  int BlockCount() const;

  // Factory mode (factory_link.cpp).
  void SendFactoryHandshake();
  // The first handshake of the operation: the factory one for a write that
  // sends tuning values, else "PROGRAM".
  void SendOpeningHandshake();
  void SendTestRead();
  bool IsTestDataReply(std::span<const std::uint8_t> bytes) const;
  void StoreTestDataReply(std::span<const std::uint8_t> bytes);
  void SendTestWrite();

  void ShowLanguageMessage(int id, const std::string& detail = {});

  ProgramSetup& setup_;
  Document& document_;
  TransferState& transfer_;
  UserDialogs& dialogs_;
  LinkPort& port_;
  LinkTimer& timer_;
  LinkView& view_;
  LinkContext context_;
  RadioIdentity identity_;
  Awaiting awaiting_ = Awaiting::Nothing;
  LinkFrame sent_;  // the frame last sent: its echo comes back first
  bool progressVisible_ = false;
  bool questionOpen_ = false;               // a modal question is open: events wait
  bool questionsHeld_ = false;              // the window's own question is open (HoldQuestions)
  bool timeoutHeld_ = false;                // a time-out came while it was
  std::optional<std::string> failureHeld_;  // a block refused for good while it was
  bool imageEncoded_ = false;
  bool sendTuning_ = false;
  bool tuningWritten_ = false;
  bool imageFramesSent_ = false;  // a write frame of the image went out in this operation
  ReadBack readBack_ = ReadBack::Always;
  bool readBackMatched_ = false;
  bool writeIrregular_ = false;
  bool frameResent_ = false;  // the frame in hand has gone out more than once
  int repairedBlocks_ = 0;
  std::vector<bool> differingBlocks_;  // found by the read-back of this pass
  WriteMismatch mismatch_;             // the bytes of this pass's read-back that differ
  std::string closingFailure_;         // END goes out, then the operation fails with this
  std::string failureReason_;
};

}  // namespace krv
