#include "link/link_engine.h"

#include <algorithm>

#include "app/band_state.h"
#include "app/language_text.h"
#include "app/reason_text.h"
#include "base/user_dialogs.h"
#include "formats/digit_strings.h"
#include "image/document_image.h"
#include "link/password_check.h"
#include "link/radio_identity.h"
#include "model/configuration_ops.h"

namespace krv {
namespace {

// Receive thresholds: the echo plus the reply expected.
constexpr int kHandshakeThreshold = 7 + 3;
constexpr int kIdentifyThreshold = 1 + link_frame::kIdentityReplyLength;
constexpr int kEndThreshold = 3 + 1;
int ReadThreshold(int blockSize) {
  return 4 + blockSize + link_frame::kBlockOverhead;
}
int WriteThreshold(int blockSize) {
  return blockSize + link_frame::kBlockOverhead + 1;
}

// Image offsets a read request may still name; beyond it only End is sent.
constexpr int kLastReadableBlock = 0x3FF0;

std::string AddressText(int address) {
  return "0x" + HexByte(static_cast<std::uint8_t>((address >> 8) & 0xFF)) +
         HexByte(static_cast<std::uint8_t>(address & 0xFF));
}

// Round half to even of numerator / denominator (both not negative).
int RoundedPercent(long numerator, long denominator) {
  if (denominator <= 0 || numerator <= 0) return 0;
  long q = numerator / denominator;
  const long twiceRest = 2 * (numerator % denominator);
  if (twiceRest > denominator || (twiceRest == denominator && q % 2 == 1)) ++q;
  return static_cast<int>(std::min(q, 100L));
}

}  // namespace

std::string LinkPortName(const ProgramSetup& setup) {
  if (!setup.settings.portName.empty()) return setup.settings.portName;
  if (setup.settings.comPort > 0) return "COM" + std::to_string(setup.settings.comPort);
  return {};
}

LinkEngine::LinkEngine(ProgramSetup& setup, Document& document, TransferState& transfer,
                       UserDialogs& dialogs, LinkPort& port, LinkTimer& timer, LinkView& view)
    : setup_(setup),
      document_(document),
      transfer_(transfer),
      dialogs_(dialogs),
      port_(port),
      timer_(timer),
      view_(view) {}

// ---- opening and starting ----

bool LinkEngine::OpenLink(LinkOperation operation) {
  switch (operation) {
    case LinkOperation::ReadImage:
      context_.startAddress = link_range::kReadStart;
      context_.endAddress = link_range::kImageEnd;
      break;
    case LinkOperation::WriteImage:
      context_.startAddress = link_range::kWriteStart;
      context_.endAddress = link_range::kImageEnd;
      break;
    case LinkOperation::ReadInfo:
      context_.startAddress = link_range::kReadStart;
      context_.endAddress = link_range::kInfoEnd;
      break;
    case LinkOperation::ReadTuning:
    case LinkOperation::WriteTuning:
      // No image block: the tuning block stands before the first one.
      if (!setup_.FactoryMode) return false;
      context_.startAddress = link_range::kReadStart;
      context_.endAddress = link_range::kReadStart;
      break;
    case LinkOperation::None:
      return false;
  }
  context_.operation = operation;
  context_.currentAddress = context_.startAddress - BlockSize();
  timer_.Stop();
  context_.state = LinkState::Idle;
  if (port_.IsOpen()) port_.Close();
  ResetRetryCounters();
  context_.lastPercent = 0;
  context_.factoryWritePending = false;
  awaiting_ = Awaiting::Nothing;
  sent_ = LinkFrame{};
  progressVisible_ = false;
  questionOpen_ = false;
  timeoutHeld_ = false;
  failureHeld_.reset();
  imageEncoded_ = false;
  sendTuning_ = false;
  tuningWritten_ = false;
  imageFramesSent_ = false;
  readBackMatched_ = false;
  writeIrregular_ = false;
  frameResent_ = false;
  repairedBlocks_ = 0;
  differingBlocks_.clear();
  mismatch_ = WriteMismatch{};
  closingFailure_.clear();
  context_.selectedBlocks.clear();
  context_.writePass = 1;
  context_.readingBack = false;
  failureReason_.clear();
  if (!port_.Open(LinkPortName(setup_))) {
    failureReason_ = port_.LastError();
    ShowLanguageMessage(2002, failureReason_);
    context_.operation = LinkOperation::None;
    return false;
  }
  return true;
}

void LinkEngine::OnProgressWindowLoaded() {
  if (!Busy()) return;
  progressVisible_ = true;
  SendOpeningHandshake();
}

void LinkEngine::SendOpeningHandshake() {
  if (context_.operation == LinkOperation::WriteTuning) {
    if (!SendsTuning()) {
      Fail("no valid tuning values to write");
      return;
    }
    SendFactoryHandshake();  // a tuning write has no ordinary conversation to fall back on
  } else if (context_.operation == LinkOperation::WriteImage && SendsTuning()) {
    SendFactoryHandshake();
  } else {
    SendHandshake();
  }
}

bool LinkEngine::SendsTuning() const {
  return setup_.FactoryMode && transfer_.testBlockValid && sendTuning_;
}

void LinkEngine::CancelLink() {
  timer_.Stop();
  if (port_.IsOpen()) port_.Close();
  awaiting_ = Awaiting::Nothing;
  context_.state = LinkState::Idle;
  context_.operation = LinkOperation::None;
}

void LinkEngine::StopLink() {
  if (!Busy()) return;
  timer_.Stop();
  // The radio is told the conversation ends, its answer not waited for: one
  // stopped in the middle of a transfer leaves programming mode.
  if (port_.IsOpen() && context_.state != LinkState::Idle)
    port_.Write(MakeFrame(link_frame::kEnd).View());
  Fail("stopped by the user");
}

void LinkEngine::HoldQuestions(bool hold) {
  questionsHeld_ = hold;
  if (hold) return;
  if (failureHeld_) {
    const std::string what = *failureHeld_;
    failureHeld_.reset();
    if (Busy()) AskAfterTransferFailure(what);
    return;
  }
  if (!timeoutHeld_) return;
  timeoutHeld_ = false;
  OnReplyTimeout();
}

bool LinkEngine::OpenPortForHandshake() {
  if (!Busy()) return false;
  if (context_.operation == LinkOperation::WriteImage && !(imageEncoded_ && transfer_.EncodeOk)) {
    // Sending a half-encoded image would leave the radio with a mix of old and
    // new settings.
    Fail("the configuration was not encoded for the radio");
    return false;
  }
  if (!port_.IsOpen() && !port_.Open(LinkPortName(setup_))) {
    failureReason_ = port_.LastError();
    ShowLanguageMessage(2002, failureReason_);
    FinishLink(false);
    return false;
  }
  context_.lastPercent = 0;
  context_.state = LinkState::Handshake;
  return true;
}

void LinkEngine::SendHandshake() {
  if (!OpenPortForHandshake()) return;
  context_.factoryWritePending = false;
  Send(MakeFrame(link_frame::kHandshake), kHandshakeThreshold, Awaiting::HandshakeReply);
}

// ---- sending ----

bool LinkEngine::Send(const LinkFrame& frame, int receiveThreshold, Awaiting awaiting) {
  sent_ = frame;
  awaiting_ = awaiting;
  port_.DiscardBuffers();
  port_.SetReceiveThreshold(receiveThreshold);
  if (!port_.Write(frame.View())) {
    const std::string reason = "cannot write to the serial port" +
                               (port_.LastError().empty() ? "" : ": " + port_.LastError());
    if (context_.state == LinkState::Handshake) ShowLanguageMessage(2002, reason);
    Fail(reason);
    return false;
  }
  timer_.Start(kReplyTimeoutMs);
  return true;
}

void LinkEngine::SendIdentify() {
  Send(MakeFrame(link_frame::kIdentify), kIdentifyThreshold, Awaiting::IdentityReply);
}

void LinkEngine::SendPasswordRead() {
  Send(MakeReadRequest(link_range::kPasswordBlock, context_.readBlockSize),
       ReadThreshold(context_.readBlockSize), Awaiting::PasswordBlock);
}

void LinkEngine::SendReadRequest() {
  Send(MakeReadRequest(context_.currentAddress, context_.readBlockSize),
       ReadThreshold(context_.readBlockSize), Awaiting::ImageBlock);
}

void LinkEngine::SendWriteBlock() {
  if (context_.operation != LinkOperation::WriteImage) {
    Fail("internal: write frame outside a write");  // never a write frame during a read
    return;
  }
  const auto at = static_cast<std::size_t>(context_.currentAddress);
  const auto size = static_cast<std::size_t>(context_.writeBlockSize);
  if (at + size > transfer_.radioImage.size()) {
    Fail("internal: write block outside the image");
    return;
  }
  imageFramesSent_ = true;
  Send(MakeBlockFrame(context_.currentAddress, std::span(transfer_.radioImage).subspan(at, size)),
       WriteThreshold(context_.writeBlockSize), Awaiting::WriteAck);
}

void LinkEngine::SendReadBackRequest() {
  Send(MakeReadRequest(context_.currentAddress, context_.writeBlockSize),
       ReadThreshold(context_.writeBlockSize), Awaiting::ReadBackBlock);
}

void LinkEngine::ResendCurrentBlock() {
  if (context_.operation == LinkOperation::WriteImage) {
    if (context_.currentAddress > context_.endAddress)
      SendEnd(LinkState::Closing);
    else if (context_.readingBack)
      SendReadBackRequest();
    else
      SendWriteBlock();
  } else {
    if (context_.currentAddress > kLastReadableBlock)
      SendEnd(LinkState::Closing);
    else
      SendReadRequest();
  }
}

void LinkEngine::SendEnd(LinkState next) {
  context_.state = next;
  Send(MakeFrame(link_frame::kEnd), kEndThreshold, Awaiting::EndAck);
}

// ---- receiving ----

void LinkEngine::OnLinkReceive(std::span<const std::uint8_t> bytes) {
  // Bytes in the quiet window after a resend are the late answer to another
  // copy of the block: dropped, like any that come with no frame in hand.
  if (!Busy() || questionOpen_ || awaiting_ == Awaiting::Nothing || awaiting_ == Awaiting::Quiet)
    return;
  const bool writing =
      context_.operation == LinkOperation::WriteImage && context_.state == LinkState::Transfer;
  // The cable returns the frame just sent; only what follows an exact echo is
  // the radio's. A byte of noise before or inside the echo shifts everything
  // after it (the echo of a write frame ends in 06, which would pass for the
  // radio's ACK), so such a buffer is dropped and the reply timer resends the
  // frame as after a silence.
  if (!EchoMatches(bytes)) {
    if (writing) writeIrregular_ = true;
    return;
  }
  const std::size_t e = sent_.size;
  const auto reply = bytes.subspan(e);
  const bool single = reply.size() == 1;

  const bool ackAwaited = awaiting_ == Awaiting::WriteAck || awaiting_ == Awaiting::TestWriteAck ||
                          awaiting_ == Awaiting::EndAck;
  if (single && reply[0] == link_frame::kAck && ackAwaited) {
    if (awaiting_ == Awaiting::WriteAck && frameResent_) {
      // The acknowledgement names no block: the answer to the other copy may
      // still be on its way and must not pass for the next block's.
      awaiting_ = Awaiting::Quiet;
      timer_.Start(kQuietAfterResendMs);
      return;
    }
    AdvanceLink();
    return;
  }
  // A refusal only answers a write frame; during a read it is noise.
  if (single && reply[0] == link_frame::kNak &&
      (awaiting_ == Awaiting::WriteAck || awaiting_ == Awaiting::TestWriteAck)) {
    OnWriteRefused();
    return;
  }
  if (awaiting_ == Awaiting::HandshakeReply && reply.size() == link_frame::kHandshakeReply.size() &&
      std::equal(reply.begin(), reply.end(), link_frame::kHandshakeReply.begin())) {
    AdvanceLink();
    return;
  }
  if (awaiting_ == Awaiting::IdentityReply && reply.size() == link_frame::kIdentityReplyLength &&
      reply[0] == link_frame::kIdentity && reply.back() == link_frame::kAck) {
    FillRadioIdentity(setup_, transfer_, identity_, reply);
    view_.OnOptionPresenceChanged();
    timer_.Stop();  // the check may show messages
    questionOpen_ = true;
    const bool passed =
        CheckRadioIdentity(setup_, document_, transfer_, dialogs_, identity_, context_.operation);
    questionOpen_ = false;
    if (!passed) {
      Fail("the radio did not pass the identity check");
      return;
    }
    AdvanceLink();
    return;
  }
  if (awaiting_ == Awaiting::PasswordBlock && context_.state == LinkState::Password) {
    const auto frame = ParseBlockFrame(bytes, EchoLength());
    if (frame && frame->address == link_range::kPasswordBlock) {
      OnPasswordReply(frame->data);
      return;
    }
  }
  if (awaiting_ == Awaiting::TestDataBlock && IsTestDataReply(bytes)) {
    StoreTestDataReply(bytes);
    AdvanceLink();
    return;
  }
  if (awaiting_ == Awaiting::ImageBlock) {
    const auto frame = ParseBlockFrame(bytes, EchoLength());
    if (frame && frame->address == context_.currentAddress &&
        frame->length == context_.readBlockSize) {
      for (int i = 0; i < frame->length; ++i) {
        const int at = context_.currentAddress + i;
        if (at >= 0 && at < static_cast<int>(transfer_.radioImage.size()))
          transfer_.radioImage[static_cast<std::size_t>(at)] =
              frame->data[static_cast<std::size_t>(i)];
      }
      AdvanceLink();
      return;
    }
  }
  if (awaiting_ == Awaiting::ReadBackBlock) {
    const auto frame = ParseBlockFrame(bytes, EchoLength());
    if (frame && frame->address == context_.currentAddress &&
        frame->length == context_.writeBlockSize) {
      OnReadBackBlock(frame->data);
      AdvanceLink();
      return;
    }
  }
  // Anything else is dropped; the reply timer, still running, decides.
  if (writing) writeIrregular_ = true;
}

void LinkEngine::OnReadBackBlock(std::span<const std::uint8_t> data) {
  const auto at = static_cast<std::size_t>(context_.currentAddress);
  if (at >= transfer_.radioImage.size()) return;
  const auto sent = std::span<const std::uint8_t>(transfer_.radioImage).subspan(at);
  const bool differs = AddBlockMismatch(mismatch_, context_.currentAddress, sent, data);
  const int block = (context_.currentAddress - context_.startAddress) / context_.writeBlockSize;
  if (differs && block >= 0 && block < static_cast<int>(differingBlocks_.size()))
    differingBlocks_[static_cast<std::size_t>(block)] = true;
}

bool LinkEngine::EchoMatches(std::span<const std::uint8_t> bytes) const {
  const std::size_t e = sent_.size;
  return e > 0 && bytes.size() > e &&
         std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(e),
                    sent_.bytes.begin());
}

void LinkEngine::OnPasswordReply(std::span<const std::uint8_t> data) {
  std::array<std::uint8_t, 16> block{};
  std::copy_n(data.begin(), std::min(data.size(), block.size()), block.begin());
  if (PasswordMatches(block, transfer_.EnteredPassword)) {
    AdvanceLink();
    return;
  }
  timer_.Stop();
  awaiting_ = Awaiting::Nothing;
  questionOpen_ = true;
  const bool entered = view_.AskPassword(transfer_.EnteredPassword);
  questionOpen_ = false;
  if (entered && PasswordMatches(block, transfer_.EnteredPassword)) {
    ResetRetryCounters();
    SendEnd(LinkState::Restart);
  } else {
    Fail(entered ? "wrong password" : "the radio asks for a password");
  }
}

void LinkEngine::OnWriteRefused() {
  timer_.Stop();
  if (awaiting_ == Awaiting::TestWriteAck) {
    // The refused test write must not be answered with a write frame for the
    // position before the first block.
    Fail("the radio refused the test data");
    return;
  }
  // Each refusal costs the block one of its sends, so a radio that refuses a
  // frame again and again ends in the Retry/Cancel question, not a loop.
  TransferFailure("the radio refused the block at " + AddressText(context_.currentAddress));
}

// ---- advancing ----

void LinkEngine::AdvanceLink() {
  timer_.Stop();
  awaiting_ = Awaiting::Nothing;
  switch (context_.state) {
    case LinkState::Handshake:
      context_.state = LinkState::Identify;
      if (context_.operation != LinkOperation::ReadInfo && progressVisible_)
        view_.SetProgressValue(0);
      SendIdentify();
      break;
    case LinkState::Identify:
      context_.state = LinkState::Password;
      SendPasswordRead();
      break;
    case LinkState::Password:
      EnterTransfer();
      break;
    case LinkState::Transfer:
      if (context_.operation == LinkOperation::WriteTuning ||
          (context_.operation == LinkOperation::WriteImage && context_.factoryWritePending))
        tuningWritten_ = true;  // the test write was acknowledged
      if (context_.operation == LinkOperation::ReadTuning ||
          context_.operation == LinkOperation::WriteTuning) {
        SendEnd(LinkState::Closing);  // the tuning block was all there was to move
      } else if (context_.operation == LinkOperation::WriteImage && context_.factoryWritePending) {
        // The test data is in; the image follows in a conversation of its own.
        ResetRetryCounters();
        SendHandshake();
      } else if (context_.operation == LinkOperation::WriteImage) {
        if (context_.readingBack)
          NextReadBackBlock();
        else
          NextWriteBlock();
      } else {
        NextReadBlock();
      }
      break;
    case LinkState::FactoryData:
      context_.state = LinkState::Transfer;
      SendTestWrite();
      break;
    case LinkState::Restart:
      // A write starts again as an ordinary write: the tuning values are not
      // sent twice; a tuning write has nothing else to send.
      if (context_.operation == LinkOperation::WriteTuning)
        SendOpeningHandshake();
      else
        SendHandshake();
      break;
    case LinkState::Closing:
      EndClosedOperation();
      break;
    case LinkState::Idle:
      break;
  }
}

void LinkEngine::EndClosedOperation() {
  if (closingFailure_.empty())
    FinishLink(true);
  else
    Fail(closingFailure_);
}

void LinkEngine::EnterTransfer() {
  const bool factory = setup_.FactoryMode;
  const bool tuningWrite = context_.operation == LinkOperation::WriteTuning;
  if (factory && (context_.operation == LinkOperation::WriteImage || tuningWrite) &&
      context_.factoryWritePending) {
    context_.state = LinkState::FactoryData;
    SendTestRead();
    return;
  }
  if (tuningWrite) {
    Fail("the radio did not take the factory handshake");  // never an image block here
    return;
  }
  context_.state = LinkState::Transfer;
  if (factory &&
      (context_.operation == LinkOperation::ReadImage ||
       context_.operation == LinkOperation::ReadTuning) &&
      context_.currentAddress < context_.startAddress) {
    SendTestRead();  // the tuning block rides along before the first image block
    return;
  }
  if (context_.operation == LinkOperation::WriteImage) {
    if (context_.readingBack)
      NextReadBackBlock();
    else
      NextWriteBlock();
  } else {
    NextReadBlock();
  }
}

void LinkEngine::NextReadBlock() {
  context_.currentAddress += context_.readBlockSize;
  if (context_.currentAddress > context_.endAddress) {
    SendEnd(LinkState::Closing);
    return;
  }
  if (context_.operation != LinkOperation::ReadInfo) ShowLinkProgress();
  SendReadRequest();
}

int LinkEngine::NextSelectedAddress() const {
  const auto& selected = context_.selectedBlocks;
  int address = context_.currentAddress + context_.writeBlockSize;
  for (; address <= context_.endAddress && !selected.empty(); address += context_.writeBlockSize) {
    const int block = (address - context_.startAddress) / context_.writeBlockSize;
    if (block >= 0 && block < static_cast<int>(selected.size()) &&
        selected[static_cast<std::size_t>(block)])
      break;
  }
  return address;
}

void LinkEngine::NextWriteBlock() {
  frameResent_ = false;
  context_.currentAddress = NextSelectedAddress();
  if (context_.writePass == 1) ShowLinkProgress();
  if (context_.currentAddress > context_.endAddress)
    WritePassDone();
  else
    SendWriteBlock();
}

void LinkEngine::WritePassDone() {
  // A second pass is always read back: it exists because a block was missing.
  const bool readBack = readBack_ == ReadBack::Always || writeIrregular_ || context_.writePass > 1;
  if (!readBack) {
    SendEnd(LinkState::Closing);
    return;
  }
  // In a conversation of its own, after END: the radio is asked what it kept,
  // not what it has just taken in.
  context_.readingBack = true;
  differingBlocks_.assign(static_cast<std::size_t>(BlockCount()), false);
  mismatch_ = WriteMismatch{};
  ResetRetryCounters();
  context_.currentAddress = context_.startAddress - context_.writeBlockSize;
  if (context_.writePass == 1) {
    context_.lastPercent = 0;
    view_.OnReadBackStarted();
  }
  SendEnd(LinkState::Restart);  // the new conversation goes on in EnterTransfer
}

void LinkEngine::NextReadBackBlock() {
  frameResent_ = false;
  context_.currentAddress = NextSelectedAddress();
  if (context_.writePass == 1) ShowLinkProgress();
  if (context_.currentAddress > context_.endAddress)
    ReadBackDone();
  else
    SendReadBackRequest();
}

void LinkEngine::ReadBackDone() {
  context_.readingBack = false;
  if (mismatch_.count == 0) {
    readBackMatched_ = true;
    SendEnd(LinkState::Closing);
    return;
  }
  if (context_.writePass == 1) {
    // The radio missed blocks (an acknowledgement that was not its answer):
    // write them again in this conversation, then read them back once more.
    context_.writePass = 2;
    context_.selectedBlocks = differingBlocks_;
    repairedBlocks_ =
        static_cast<int>(std::count(differingBlocks_.begin(), differingBlocks_.end(), true));
    ResetRetryCounters();
    context_.currentAddress = context_.startAddress - context_.writeBlockSize;
    NextWriteBlock();
    return;
  }
  closingFailure_ = DescribeMismatch(mismatch_);
  SendEnd(LinkState::Closing);
}

void LinkEngine::ShowLinkProgress() {
  const int percent = RoundedPercent(100L * (context_.currentAddress - context_.startAddress),
                                     context_.endAddress - context_.startAddress + 16);
  if (percent > context_.lastPercent) {
    context_.lastPercent = percent;
    if (progressVisible_) view_.SetProgressValue(percent);
  }
}

// ---- time-outs and retries ----

void LinkEngine::OnReplyTimeout() {
  timer_.Stop();
  if (!Busy() || questionOpen_) return;
  if (questionsHeld_) {
    timeoutHeld_ = true;  // runs once the window's question is answered
    return;
  }
  if (awaiting_ == Awaiting::Quiet) {
    AdvanceLink();  // the line stayed quiet long enough: the next block
    return;
  }
  switch (context_.state) {
    case LinkState::Handshake:
      // A write's factory handshake unanswered: the ordinary write goes on
      // without the tuning values; a tuning write asks again.
      HandshakePhaseTimeout(context_.handshakeRetries,
                            context_.operation == LinkOperation::WriteTuning
                                ? &LinkEngine::SendFactoryHandshake
                                : &LinkEngine::SendHandshake,
                            true, "the handshake");
      break;
    case LinkState::Identify:
      HandshakePhaseTimeout(context_.identifyRetries, &LinkEngine::SendIdentify, true,
                            "the identity request");
      break;
    case LinkState::Password:
      HandshakePhaseTimeout(context_.passwordRetries, &LinkEngine::SendPasswordRead, false,
                            "the password read");
      break;
    case LinkState::Transfer:
      // The tuning block travels at radio address 0x0000, before the first
      // image block. It is sent once: its answer lost, the radio may hold it.
      if (awaiting_ == Awaiting::TestWriteAck) {
        TransferFailure(
            "no reply from the radio to the tuning values (block at 0x0000); the radio may "
            "hold the new values: read them back (krv620-cli tuning read) to see");
        break;
      }
      frameResent_ = true;  // its answer may still come, after the next copy's echo
      TransferFailure(
          "no reply from the radio to the block at " +
          AddressText(awaiting_ == Awaiting::TestDataBlock || awaiting_ == Awaiting::TestWriteAck
                          ? link_range::kTestBlock
                          : context_.currentAddress));
      break;
    case LinkState::Restart:
      // A write's own END before its read-back: the handshake starts the new
      // conversation whatever became of it.
      if (context_.operation == LinkOperation::WriteImage && context_.readingBack) {
        SendHandshake();
        break;
      }
      if (AskRetry())
        SendEnd(LinkState::Restart);
      else
        Fail("no reply from the radio to END");
      break;
    case LinkState::FactoryData:
      if (port_.IsOpen()) port_.Close();
      if (!AskRetry()) {
        Fail("no reply from the radio to the test-data read");
      } else if (ReopenPort()) {
        ResetRetryCounters();
        SendEnd(LinkState::Restart);
      }
      break;
    case LinkState::Closing:
      EndClosedOperation();  // the last block is in; an unanswered END does not undo it
      break;
    case LinkState::Idle:
      break;
  }
}

void LinkEngine::HandshakePhaseTimeout(std::int16_t& retries, void (LinkEngine::*resend)(),
                                       bool closePort, const char* what) {
  const std::int16_t before = retries--;
  if (before >= 2) {
    (this->*resend)();
    return;
  }
  const std::string reason = std::string("no reply from the radio to ") + what;
  if (context_.operation == LinkOperation::ReadInfo) {
    Fail(reason);
    return;
  }
  // No link event may arrive while the user decides.
  if (closePort && port_.IsOpen()) port_.Close();
  if (!AskRetry()) {
    Fail(reason);
    return;
  }
  if (closePort && !ReopenPort()) return;
  ResetRetryCounters();
  SendEnd(LinkState::Restart);
}

void LinkEngine::TransferFailure(const std::string& what) {
  if (context_.operation == LinkOperation::WriteImage) writeIrregular_ = true;
  const int offset = context_.currentAddress - context_.startAddress;
  const int block = offset < 0 ? -1 : offset / BlockSize();
  if (block < 0 || block >= static_cast<int>(context_.blockRetries.size())) {
    Fail(what);  // the factory test block before the first block has no second chance
    return;
  }
  if (--context_.blockRetries[static_cast<std::size_t>(block)] >= 1) {
    ResendCurrentBlock();
    return;
  }
  if (questionsHeld_) {
    // The window's own question is open: "Retry?" waits for its answer.
    timer_.Stop();
    awaiting_ = Awaiting::Nothing;
    failureHeld_ = what;
    return;
  }
  AskAfterTransferFailure(what);
}

void LinkEngine::AskAfterTransferFailure(const std::string& what) {
  if (!AskRetry()) {
    Fail(what);
    return;
  }
  ResetRetryCounters();
  // The new conversation ends with the next-block step: step back so that the
  // failed block is transferred again.
  context_.currentAddress -= BlockSize();
  SendEnd(LinkState::Restart);
}

bool LinkEngine::AskRetry() {
  timer_.Stop();
  awaiting_ = Awaiting::Nothing;
  questionOpen_ = true;
  const MessageAnswer answer =
      dialogs_.Ask(LanguageText(setup_, 2003), MessageButtons::RetryCancel, MessageIcon::None);
  questionOpen_ = false;
  return answer == MessageAnswer::Retry;
}

bool LinkEngine::ReopenPort() {
  if (port_.IsOpen()) port_.Close();
  if (port_.Open(LinkPortName(setup_))) return true;
  failureReason_ = port_.LastError();
  ShowLanguageMessage(2002, failureReason_);
  FinishLink(false);
  return false;
}

void LinkEngine::ResetRetryCounters() {
  context_.handshakeRetries = kSendsPerFrame;
  context_.identifyRetries = kSendsPerFrame;
  context_.passwordRetries = kSendsPerFrame;
  context_.blockRetries.assign(static_cast<std::size_t>(BlockCount()), kSendsPerFrame);
}

int LinkEngine::BlockSize() const {
  return context_.operation == LinkOperation::WriteImage ? context_.writeBlockSize
                                                         : context_.readBlockSize;
}

int LinkEngine::BlockCount() const {
  if (context_.operation == LinkOperation::None) return 0;
  return (context_.endAddress - context_.startAddress) / BlockSize() + 1;
}

// ---- ending ----

void LinkEngine::OnPortFailure(const std::string& reason) {
  if (!Busy()) return;
  timer_.Stop();
  Fail(reason);
}

void LinkEngine::Fail(const std::string& reason) {
  if (failureReason_.empty()) failureReason_ = reason;
  FinishLink(false);
}

void LinkEngine::FinishLink(bool success) {
  if (!Busy()) return;
  if (progressVisible_) {
    progressVisible_ = false;
    view_.CloseProgress();
  }
  timer_.Stop();
  if (port_.IsOpen()) port_.Close();
  awaiting_ = Awaiting::Nothing;
  if (success) failureReason_.clear();
  const LinkOperation operation = context_.operation;
  questionOpen_ = true;  // messages below are modal; the port is closed already
  if (!success) {
    const int id =
        operation == LinkOperation::ReadImage || operation == LinkOperation::ReadTuning     ? 2006
        : operation == LinkOperation::WriteImage || operation == LinkOperation::WriteTuning ? 2007
                                                                                            : 2008;
    // Once image blocks have gone out, the radio may hold old and new settings mixed.
    const bool partlyWritten = operation == LinkOperation::WriteImage && imageFramesSent_;
    // The user is told what went wrong, as the command line is: the warning
    // first, then the reason the link knows.
    std::string detail = partlyWritten ? LanguageText(setup_, 2009) : std::string();
    if (!failureReason_.empty()) detail += (detail.empty() ? "" : "\r\n") + failureReason_;
    ShowLanguageMessage(id, detail);
  } else if (operation == LinkOperation::ReadImage) {
    view_.OnImageReceived();
    SetBand(document_, identity_.radioBandCode);
    DecodeIntoDocument(transfer_.radioImage, document_);
    document_.CurrentFileName = "new.dat";
    document_.IsUntitled = true;
    TakeSnapshot(setup_, document_, transfer_);
    view_.OnConfigurationRead();
    ShowLanguageMessage(2004);
  } else if (operation == LinkOperation::WriteImage || operation == LinkOperation::WriteTuning) {
    ShowLanguageMessage(2005);
  } else if (operation == LinkOperation::ReadTuning) {
    ShowLanguageMessage(2004);
  } else {
    DecodeEmbeddedInfoInto(transfer_.radioImage, document_);
    view_.ShowEmbeddedInfo();
  }
  questionOpen_ = false;
  context_.state = LinkState::Idle;
  context_.operation = LinkOperation::None;
  imageEncoded_ = false;
  sendTuning_ = false;
  view_.OnLinkFinished(success);
}

void LinkEngine::ShowLanguageMessage(int id, const std::string& detail) {
  std::string text = LanguageText(setup_, id);
  if (!detail.empty()) text += "\r\n" + ReasonText(detail, setup_.LanguageIndex);
  dialogs_.ShowMessage(text);
}

}  // namespace krv
