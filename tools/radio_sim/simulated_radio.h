#pragma once
// The radio's side of the programming protocol, without any I/O: bytes from
// the PC go in, in any chunking; the bytes the PC would see come out, the
// cable's echo of every byte first and the radio's reply once a whole frame is
// in. Frames:
//   "PROGRAM" / "BENCHWR"      -> 4A 57 06 (enters programming mode)
//   02                         -> 'I', model (7), band, version (4), options, status, 06
//   52 hi lo len               -> 57 hi lo len data checksum 06
//   57 hi lo len data cs 06    -> 06 stored, 0A when the checksum or the frame is bad
//   "END"                      -> 06 (leaves programming mode)
// Identity, read and write frames count only in programming mode; out of it the
// radio stays silent. Bytes that start no frame are skipped, and a pause on the
// line drops a frame that never finished.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/radio_sim/radio_memory.h"

namespace krv::sim {

// What the radio says about itself in its identity reply.
struct RadioIdentityOptions {
  std::string model = "KRV620";  // up to 7 characters
  std::uint8_t padByte = 0x00;   // fills the model and version fields: 0x00 or 0xFF
  std::uint8_t bandCode = 49;
  std::string version = "V100";    // up to 4 characters
  std::uint8_t optionBits = 0xE0;  // bit 7 5-Tone, 6 2-Tone, 5 DTMF, 4 the fourth option
  bool killed = false;
  bool stunned = false;
};

// Faults on demand. Frames are counted from 1 since the radio started; the echo
// is the cable's and goes on whatever the radio does.
struct RadioFaults {
  std::optional<int> dropReply{};        // the reply to this frame is lost (the frame still acts)
  std::optional<int> corruptChecksum{};  // this block reply carries a wrong checksum
  int nakWrites = 0;                // every write frame is refused this many times, then stored
  bool noEcho = false;              // a cable that does not return the PC's bytes
  std::optional<int> stallAfter{};  // after this many frames the radio hangs
  // A stray byte reaches the PC before the echo of this frame, and the radio
  // never hears the frame (no answer, nothing stored): noise on the line.
  std::optional<int> noiseBefore{};
  // When a conversation that stored writes ends, the byte at this address
  // changes (all bits inverted): memory that does not keep what was written.
  std::optional<int> flipAfterWrite{};
  // A stray 06 follows the echo of this frame, which the radio never hears:
  // noise exactly where the answer is due.
  std::optional<int> strayAck{};
  // Every write frame to this address: never heard, a stray 06 behind its echo.
  std::optional<int> strayAckAt{};
  // The reply to this frame comes late, past the PC's reply timer (TakeLateOutput).
  std::optional<int> lateReply{};
};

enum class FrameKind { Handshake, FactoryHandshake, Identify, Read, Write, End, Noise };

enum class FrameOutcome {
  Answered,
  BadChecksum,  // NAK: the checksum does not add up
  Refused,      // NAK: no 06 at the end, or beyond the memory
  NakFault,     // NAK on demand
  Ignored,      // not in programming mode, or a read out of range
  Dropped,      // reply lost on demand
  Stalled,      // the radio hangs on demand
  Lost,         // never heard: noise on the line, on demand
  Late,         // answered late, on demand
  Discarded,    // bytes that start no frame, or a frame cut short by a pause
};

struct FrameEvent {
  FrameKind kind = FrameKind::Noise;
  FrameOutcome outcome = FrameOutcome::Answered;
  int address = 0;         // read and write frames
  int length = 0;          // data bytes of read and write frames; bytes of noise
  bool corrupted = false;  // a block reply sent with a wrong checksum
};

// One short line for the log: "W 0x0100 16 -> ACK".
std::string DescribeFrame(const FrameEvent& event);

// Checksum of a block: hi + lo + len + data, modulo 256.
std::uint8_t BlockChecksum(int address, std::span<const std::uint8_t> data);

class SimulatedRadio {
 public:
  SimulatedRadio(RadioIdentityOptions identity, RadioFaults faults, RadioMemory memory);

  void Receive(std::span<const std::uint8_t> bytes);
  void Receive(std::uint8_t byte);
  // The line has been quiet for a while: a frame that never finished is dropped.
  void LineIdle();
  bool HasPartialFrame() const { return !pending_.empty(); }

  // Bytes for the PC in order; taking them empties the queue.
  std::vector<std::uint8_t> TakeOutput();
  // A reply held back to be sent late (--late-reply); taking it empties it.
  std::vector<std::uint8_t> TakeLateOutput();
  // What happened to each frame since the last call.
  std::vector<FrameEvent> TakeEvents();

  const RadioMemory& Memory() const { return memory_; }
  const RadioIdentityOptions& Identity() const { return identity_; }
  // True when a write frame stored this radio address (since start or ClearWriteMarks).
  bool WasWritten(int address) const;
  // Addresses of the write frames stored in this conversation (since its
  // handshake), in order of arrival; a new handshake starts the list again, so
  // a radio that runs for days keeps no more than one conversation's list.
  const std::vector<int>& StoredWrites() const { return storedWrites_; }
  // Write frames stored since start.
  std::size_t StoredWriteCount() const { return storedWriteCount_; }
  void ClearWriteMarks();

  bool InProgrammingMode() const { return inConversation_; }
  // Conversations ended by "END" after a handshake.
  int CompletedConversations() const { return completedConversations_; }
  int FramesReceived() const { return framesReceived_; }
  // Memory changed since MarkSaved (or start).
  bool HasUnsavedChanges() const { return unsaved_; }
  void MarkSaved() { unsaved_ = false; }

 private:
  void ParsePending();
  void Discard(std::size_t count);
  void HandleFrame(FrameKind kind, std::span<const std::uint8_t> frame);
  std::vector<std::uint8_t> Answer(FrameKind kind, std::span<const std::uint8_t> frame,
                                   FrameEvent& event);
  std::vector<std::uint8_t> IdentityReply() const;
  std::vector<std::uint8_t> ReadReply(int address, int length, FrameEvent& event);
  std::vector<std::uint8_t> WriteReply(std::span<const std::uint8_t> frame, FrameEvent& event);

  RadioIdentityOptions identity_;
  RadioFaults faults_;
  RadioMemory memory_;

  std::vector<std::uint8_t> pending_;  // bytes of a frame not yet complete
  std::vector<std::uint8_t> output_;
  std::vector<std::uint8_t> late_;
  std::vector<FrameEvent> events_;

  bool inConversation_ = false;
  int completedConversations_ = 0;
  int framesReceived_ = 0;
  int blockReplies_ = 0;
  int nakAddress_ = -1;  // the write frame being refused on demand
  int naksGiven_ = 0;
  bool noiseSent_ = false;
  bool unsaved_ = false;
  std::vector<bool> written_;
  std::vector<int> storedWrites_;
  std::size_t storedWriteCount_ = 0;
};

}  // namespace krv::sim
