/*
 * Runs the radio's end of the programming protocol over byte buffers. Receive echoes each byte
 * into the output queue and appends it to a pending buffer, and ParsePending matches complete
 * frames at its front. HandleFrame applies the configured faults before Answer dispatches to the
 * identity, read and write replies. Programming mode is a flag set by a handshake and cleared by
 * END, and identity, read and write frames are ignored outside it. Each handled frame and each run
 * of dropped bytes leaves a FrameEvent; callers drain output, late replies and events with the
 * Take methods, and call LineIdle on a quiet line to drop a half-received frame.
 */
#include "tools/radio_sim/simulated_radio.h"

#include <string_view>

#include "formats/digit_strings.h"

namespace krv::sim {
namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x0A;
constexpr std::uint8_t kNoiseByte = 0x00;  // a stray byte on the line (--noise)
constexpr std::uint8_t kIdentifyByte = 0x02;
constexpr std::uint8_t kReadByte = 0x52;      // 'R'
constexpr std::uint8_t kBlockByte = 0x57;     // 'W'
constexpr std::uint8_t kIdentityByte = 0x49;  // 'I'
constexpr std::string_view kHandshakeWord = "PROGRAM";
constexpr std::string_view kFactoryHandshakeWord = "BENCHWR";
constexpr std::string_view kEndWord = "END";
constexpr int kBlockHeader = 4;    // 57 hi lo len
// A write frame is len + 6 bytes long, so 16 data bytes make a 22-byte frame.
constexpr int kBlockOverhead = 6;  // header, checksum, 06
constexpr int kModelField = 7;
constexpr int kVersionField = 4;

// How far the bytes in hand go towards a frame.
struct Match {
  // NeedMore keeps the bytes and waits; Skip drops length bytes from the front and matching starts
  // again; Complete hands length bytes over as a frame of kind.
  enum { NeedMore, Complete, Skip } result;
  std::size_t length;  // bytes of the frame, or bytes to skip
  FrameKind kind = FrameKind::Noise;
};

// Compares from the second letter on, since MatchFrame already chose the word by its first byte. A
// mismatch at i skips only the i bytes before it, so the mismatching byte can start a frame
// itself: "PE" skips the 'P' and then matches 'E' as the start of "END".
Match MatchWord(std::span<const std::uint8_t> bytes, std::string_view word, FrameKind kind) {
  const std::size_t n = std::min(bytes.size(), word.size());
  for (std::size_t i = 1; i < n; ++i)
    // A word broken off: its letters are no frame, go on after them.
    if (bytes[i] != static_cast<std::uint8_t>(word[i])) return {Match::Skip, i};
  if (bytes.size() < word.size()) return {Match::NeedMore, 0};
  return {Match::Complete, word.size(), kind};
}

// Called only with a non-empty buffer, because ParsePending loops only while pending_ holds bytes.
Match MatchFrame(std::span<const std::uint8_t> bytes) {
  switch (bytes[0]) {
    case 'P':
      return MatchWord(bytes, kHandshakeWord, FrameKind::Handshake);
    case 'B':
      return MatchWord(bytes, kFactoryHandshakeWord, FrameKind::FactoryHandshake);
    case 'E':
      return MatchWord(bytes, kEndWord, FrameKind::End);
    case kIdentifyByte:
      return {Match::Complete, 1, FrameKind::Identify};
    case kReadByte:
      if (bytes.size() < kBlockHeader) return {Match::NeedMore, 0};
      return {Match::Complete, kBlockHeader, FrameKind::Read};
    case kBlockByte: {
      if (bytes.size() < kBlockHeader) return {Match::NeedMore, 0};
      // bytes[3] is the data length; the frame is the 4 header bytes, the data, the checksum and
      // the trailing 06.
      const std::size_t total = bytes[3] + kBlockOverhead;
      if (bytes.size() < total) return {Match::NeedMore, 0};
      return {Match::Complete, total, FrameKind::Write};
    }
    default:
      // Any other first byte, a stray 06 or 0A included, is dropped one byte at a time.
      return {Match::Skip, 1};
  }
}

// Big-endian: hi byte 0x01 and lo byte 0x00 give 0x0100.
int FrameAddress(std::span<const std::uint8_t> frame) {
  return (frame[1] << 8) | frame[2];
}

// The whole block must end at or before kRadioMemoryEnd; addresses come from two unsigned bytes,
// so they are never negative.
bool InMemory(int address, int length) {
  return address + length <= kRadioMemoryEnd;
}

const char* KindText(FrameKind kind) {
  switch (kind) {
    case FrameKind::Handshake:
      return "PROGRAM";
    case FrameKind::FactoryHandshake:
      return "BENCHWR";
    case FrameKind::Identify:
      return "IDENTIFY";
    case FrameKind::Read:
      return "R";
    case FrameKind::Write:
      return "W";
    case FrameKind::End:
      return "END";
    case FrameKind::Noise:
      return "noise";
  }
  return "?";
}

}  // namespace

// Read and write frames show their address as four hex digits and their length, as in "W 0x0100 16
// -> ACK"; noise returns early with only its byte count.
std::string DescribeFrame(const FrameEvent& event) {
  std::string text = KindText(event.kind);
  if (event.kind == FrameKind::Read || event.kind == FrameKind::Write)
    text += " 0x" + HexByte(static_cast<std::uint8_t>(event.address >> 8)) +
            HexByte(static_cast<std::uint8_t>(event.address & 0xFF)) + " " +
            std::to_string(event.length);
  if (event.kind == FrameKind::Noise) return std::to_string(event.length) + " byte(s) skipped";
  switch (event.outcome) {
    case FrameOutcome::Answered:
      if (event.kind == FrameKind::Read)
        return text + (event.corrupted ? " -> block, bad checksum (fault)" : " -> block");
      if (event.kind == FrameKind::Identify) return text + " -> identity";
      if (event.kind == FrameKind::Handshake || event.kind == FrameKind::FactoryHandshake)
        return text + " -> JW ACK";
      return text + " -> ACK";
    case FrameOutcome::BadChecksum:
      return text + " -> NAK (bad checksum)";
    case FrameOutcome::Refused:
      return text + " -> NAK (bad frame)";
    case FrameOutcome::NakFault:
      return text + " -> NAK (fault)";
    case FrameOutcome::Ignored:
      return text + " -> ignored";
    case FrameOutcome::Dropped:
      return text + " -> reply dropped (fault)";
    case FrameOutcome::Stalled:
      return text + " -> no answer, stalled (fault)";
    case FrameOutcome::Lost:
      return text + " -> never heard, noise on the line (fault)";
    case FrameOutcome::Discarded:
      return text + " -> cut short, dropped";
    case FrameOutcome::Late:
      return text + " -> answered late (fault)";
  }
  return text;
}

// Sums both address bytes, the length and the data in an unsigned int and keeps the low byte:
// address 0x0100 with data 01 02 gives 01 + 00 + 02 + 01 + 02 = 06.
std::uint8_t BlockChecksum(int address, std::span<const std::uint8_t> data) {
  unsigned sum = static_cast<unsigned>((address >> 8) & 0xFF) +
                 static_cast<unsigned>(address & 0xFF) + static_cast<unsigned>(data.size());
  for (std::uint8_t b : data) sum += b;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

SimulatedRadio::SimulatedRadio(RadioIdentityOptions identity, RadioFaults faults,
                               RadioMemory memory)
    : identity_(std::move(identity)),
      faults_(faults),
      memory_(memory),
      written_(static_cast<std::size_t>(kRadioMemoryEnd), false) {}

void SimulatedRadio::Receive(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) Receive(b);
}

void SimulatedRadio::Receive(std::uint8_t byte) {
  // The single-wire cable returns every byte the moment it is sent, before the
  // radio has seen the rest of the frame.
  if (faults_.noiseBefore && !noiseSent_ && pending_.empty() &&
      framesReceived_ + 1 == *faults_.noiseBefore) {
    output_.push_back(kNoiseByte);
    noiseSent_ = true;
  }
  // The echo is queued before parsing, so any reply lands after the echo of the frame's last byte.
  if (!faults_.noEcho) output_.push_back(byte);
  pending_.push_back(byte);
  ParsePending();
}

void SimulatedRadio::ParsePending() {
  // One byte can end a skip and start or even complete another frame, so matching repeats until
  // more bytes are needed or the buffer is empty.
  while (!pending_.empty()) {
    const Match m = MatchFrame(pending_);
    if (m.result == Match::NeedMore) return;
    if (m.result == Match::Skip) {
      Discard(m.length);
      continue;
    }
    // The frame is copied out before the erase, so the span HandleFrame gets does not point into
    // pending_ while its bytes shift.
    const std::vector<std::uint8_t> frame(pending_.begin(),
                                          pending_.begin() + static_cast<std::ptrdiff_t>(m.length));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(m.length));
    HandleFrame(m.kind, frame);
  }
}

void SimulatedRadio::Discard(std::size_t count) {
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
  // Consecutive skips merge into one Noise event: three stray bytes received one by one are logged
  // as a single event of length 3.
  if (!events_.empty() && events_.back().kind == FrameKind::Noise)
    events_.back().length += static_cast<int>(count);
  else
    events_.push_back({FrameKind::Noise, FrameOutcome::Discarded, 0, static_cast<int>(count)});
}

void SimulatedRadio::LineIdle() {
  if (pending_.empty()) return;
  // A cut-short frame is logged by what its first byte promised; length starts as the number of
  // bytes held, and for read and write it becomes the len byte if that arrived, else 0.
  FrameEvent event{FrameKind::Noise, FrameOutcome::Discarded, 0, static_cast<int>(pending_.size())};
  if (pending_[0] == kReadByte || pending_[0] == kBlockByte) {
    event.kind = pending_[0] == kReadByte ? FrameKind::Read : FrameKind::Write;
    // The address needs both the hi and lo bytes; otherwise it stays 0.
    if (pending_.size() >= 3) event.address = FrameAddress(pending_);
    event.length = pending_.size() >= 4 ? pending_[3] : 0;
  } else if (pending_[0] == 'P') {
    event.kind = FrameKind::Handshake;
  } else if (pending_[0] == 'B') {
    event.kind = FrameKind::FactoryHandshake;
  } else if (pending_[0] == 'E') {
    event.kind = FrameKind::End;
  }
  pending_.clear();
  events_.push_back(event);
}

void SimulatedRadio::HandleFrame(FrameKind kind, std::span<const std::uint8_t> frame) {
  // Every complete frame is counted before any check, ignored, stalled and lost ones included, so
  // the frame numbers in RadioFaults follow this count.
  ++framesReceived_;
  FrameEvent event{kind, FrameOutcome::Answered};
  if (kind == FrameKind::Read || kind == FrameKind::Write) {
    event.address = FrameAddress(frame);
    event.length = frame[3];
  }
  // The order matters: a stall overrides every other fault, and a lost or stray-06 frame never
  // reaches Answer, so it neither changes mode nor stores anything.
  if (faults_.stallAfter && framesReceived_ > *faults_.stallAfter) {
    event.outcome = FrameOutcome::Stalled;
    events_.push_back(event);
    return;
  }
  if (faults_.noiseBefore && framesReceived_ == *faults_.noiseBefore) {
    event.outcome = FrameOutcome::Lost;
    events_.push_back(event);
    return;
  }
  if ((faults_.strayAck && framesReceived_ == *faults_.strayAck) ||
      (faults_.strayAckAt && kind == FrameKind::Write && event.address == *faults_.strayAckAt)) {
    // The echo of the whole frame is already in output_, so this 06 sits exactly where the answer
    // would be.
    output_.push_back(kAck);
    event.outcome = FrameOutcome::Lost;
    events_.push_back(event);
    return;
  }
  std::vector<std::uint8_t> reply = Answer(kind, frame, event);
  // Drop and late apply only to frames that produced a reply, and a dropped reply leaves nothing
  // for late to hold back; the frame has already acted inside Answer.
  if (faults_.dropReply && framesReceived_ == *faults_.dropReply && !reply.empty()) {
    event.outcome = FrameOutcome::Dropped;
    reply.clear();
  }
  if (faults_.lateReply && framesReceived_ == *faults_.lateReply && !reply.empty()) {
    event.outcome = FrameOutcome::Late;
    late_.insert(late_.end(), reply.begin(), reply.end());
    reply.clear();
  }
  output_.insert(output_.end(), reply.begin(), reply.end());
  events_.push_back(event);
}

std::vector<std::uint8_t> SimulatedRadio::Answer(FrameKind kind,
                                                 std::span<const std::uint8_t> frame,
                                                 FrameEvent& event) {
  switch (kind) {
    // Handshakes are answered in or out of programming mode, and either one empties the list of
    // writes stored in the conversation.
    case FrameKind::Handshake:
    case FrameKind::FactoryHandshake:
      // A handshake in the middle of a conversation starts a new one (the
      // factory write goes straight from the test block to "PROGRAM").
      inConversation_ = true;
      storedWrites_.clear();
      return {0x4A, 0x57, kAck};
    case FrameKind::End:
      // END is acknowledged even outside programming mode but counts as a completed conversation
      // only inside it.
      if (inConversation_) ++completedConversations_;
      // The inversion happens only when this conversation stored at least one write, and it marks
      // memory unsaved as a write would.
      if (inConversation_ && faults_.flipAfterWrite && !storedWrites_.empty()) {
        const int at = *faults_.flipAfterWrite;
        memory_.Set(at, static_cast<std::uint8_t>(~memory_.At(at)));
        unsaved_ = true;
      }
      inConversation_ = false;
      return {kAck};
    default:
      break;
  }
  // Outside programming mode identity, read and write frames get no reply at all, not a NAK.
  if (!inConversation_) {
    event.outcome = FrameOutcome::Ignored;
    return {};
  }
  switch (kind) {
    case FrameKind::Identify:
      return IdentityReply();
    case FrameKind::Read:
      return ReadReply(event.address, event.length, event);
    case FrameKind::Write:
      return WriteReply(frame, event);
    default:
      return {};
  }
}

std::vector<std::uint8_t> SimulatedRadio::IdentityReply() const {
  // The reply is 16 bytes: 'I', 7 model bytes, band, 4 version bytes, option bits, status, 06.
  // Text longer than its field is cut and shorter text is padded with padByte, so "KRV620" gets
  // one pad byte.
  std::vector<std::uint8_t> reply{kIdentityByte};
  for (int i = 0; i < kModelField; ++i) {
    const auto index = static_cast<std::size_t>(i);
    reply.push_back(index < identity_.model.size()
                        ? static_cast<std::uint8_t>(identity_.model[index])
                        : identity_.padByte);
  }
  reply.push_back(identity_.bandCode);
  for (int i = 0; i < kVersionField; ++i) {
    const auto index = static_cast<std::size_t>(i);
    reply.push_back(index < identity_.version.size()
                        ? static_cast<std::uint8_t>(identity_.version[index])
                        : identity_.padByte);
  }
  reply.push_back(identity_.optionBits);
  // Status bit 0 means killed and bit 1 stunned; both set give 0x03.
  reply.push_back(
      static_cast<std::uint8_t>((identity_.killed ? 0x01 : 0) | (identity_.stunned ? 0x02 : 0)));
  reply.push_back(kAck);
  return reply;
}

std::vector<std::uint8_t> SimulatedRadio::ReadReply(int address, int length, FrameEvent& event) {
  // A read out of range is ignored silently, while a write out of range gets a NAK.
  if (!InMemory(address, length)) {
    event.outcome = FrameOutcome::Ignored;
    return {};
  }
  std::vector<std::uint8_t> data;
  for (int i = 0; i < length; ++i) data.push_back(memory_.At(address + i));
  std::uint8_t checksum = BlockChecksum(address, data);
  // Only block replies actually built are counted, so corruptChecksum numbers block replies, not
  // frames.
  ++blockReplies_;
  if (faults_.corruptChecksum && blockReplies_ == *faults_.corruptChecksum) {
    // Adding one to the uint8_t wraps 0xFF to 0x00, so the sent checksum always differs from the
    // right one.
    ++checksum;
    event.corrupted = true;
  }
  std::vector<std::uint8_t> reply{kBlockByte, static_cast<std::uint8_t>(address >> 8),
                                  static_cast<std::uint8_t>(address & 0xFF),
                                  static_cast<std::uint8_t>(length)};
  reply.insert(reply.end(), data.begin(), data.end());
  reply.push_back(checksum);
  reply.push_back(kAck);
  return reply;
}

std::vector<std::uint8_t> SimulatedRadio::WriteReply(std::span<const std::uint8_t> frame,
                                                     FrameEvent& event) {
  const int address = event.address;
  const int length = event.length;
  // MatchFrame made the frame exactly length + 6 bytes, so the data subspan and the checksum at
  // size - 2 are in range.
  const auto data = frame.subspan(kBlockHeader, static_cast<std::size_t>(length));
  const std::uint8_t checksum = frame[frame.size() - 2];
  // Range and the trailing 06 are checked first, so such a frame is Refused even when its checksum
  // is also wrong.
  if (!InMemory(address, length) || frame.back() != kAck) {
    event.outcome = FrameOutcome::Refused;
    return {kNak};
  }
  if (checksum != BlockChecksum(address, data)) {
    event.outcome = FrameOutcome::BadChecksum;
    return {kNak};
  }
  // The refusal count follows one address: with nakWrites 2, the first two valid writes to 0x0100
  // get a NAK and the third is stored; a valid write to another address in between restarts the
  // count there.
  if (address != nakAddress_) {
    nakAddress_ = address;
    naksGiven_ = 0;
  }
  if (naksGiven_ < faults_.nakWrites) {
    ++naksGiven_;
    event.outcome = FrameOutcome::NakFault;
    return {kNak};
  }
  // Cleared after storing, so a later write to the same address is refused nakWrites times again.
  nakAddress_ = -1;
  for (int i = 0; i < length; ++i) {
    memory_.Set(address + i, data[static_cast<std::size_t>(i)]);
    written_[static_cast<std::size_t>(address + i)] = true;
  }
  storedWrites_.push_back(address);
  ++storedWriteCount_;
  unsaved_ = true;
  return {kAck};
}

std::vector<std::uint8_t> SimulatedRadio::TakeOutput() {
  std::vector<std::uint8_t> out;
  // Swapping hands the queue over without copying and leaves output_ empty for the next bytes.
  out.swap(output_);
  return out;
}

std::vector<std::uint8_t> SimulatedRadio::TakeLateOutput() {
  std::vector<std::uint8_t> out;
  out.swap(late_);
  return out;
}

std::vector<FrameEvent> SimulatedRadio::TakeEvents() {
  std::vector<FrameEvent> events;
  events.swap(events_);
  return events;
}

bool SimulatedRadio::WasWritten(int address) const {
  // Addresses out of range, negative ones included, report false instead of indexing written_.
  return address >= 0 && address < kRadioMemoryEnd && written_[static_cast<std::size_t>(address)];
}

void SimulatedRadio::ClearWriteMarks() {
  written_.assign(written_.size(), false);
  // StoredWriteCount is left alone and goes on counting since start.
  storedWrites_.clear();
}

}  // namespace krv::sim
