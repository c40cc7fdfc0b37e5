#pragma once
// The radio link's own state: what the link is doing (LinkContext) and what the
// radio said about itself (RadioIdentity). One of each lives in the link engine.

#include <cstdint>
#include <string>
#include <vector>

namespace krv {

// ReadTuning and WriteTuning (factory mode) carry only the radio's 16 tuning
// bytes: a conversation with the test read (and the test write), then END.
enum class LinkOperation : int {
  None = 0,
  ReadImage = 1,
  WriteImage = 2,
  ReadInfo = 3,
  ReadTuning = 4,
  WriteTuning = 5,
};

// The codes are stored and compared as numbers by the factory steps too.
enum class LinkState : int {
  Idle = 0,
  Handshake = 1,     // "PROGRAM" (or the factory handshake) sent
  Identify = 2,      // identity request 0x02 sent
  Password = 3,      // read of the password block at 0x0040 sent
  Transfer = 4,      // a block requested or written
  FactoryData = 31,  // factory test read sent before a write
  Restart = 45,      // "END" sent before a new conversation
  Closing = 69,      // "END" sent after the last block
};

// Transfer ranges (image offsets of the first and last block, inclusive).
namespace link_range {
constexpr int kReadStart = 0x0010;
constexpr int kWriteStart = 0x0100;
constexpr int kImageEnd = 0x23E0;  // last block of a read or write: bytes up to 0x23EF
constexpr int kInfoEnd = 0x00FF;   // a ReadInfo stops once the block at 0x00F0 is in
constexpr int kPasswordBlock = 0x0040;
constexpr int kTestBlock = 0x0000;  // factory mode: the 16 tuning bytes
}  // namespace link_range

constexpr int kReplyTimeoutMs = 300;
constexpr int kSendsPerFrame = 3;
// After a block that had to be sent again is acknowledged, the line is left
// quiet this long before the next block: the answer to the other copy (the
// acknowledgement byte names no block) arrives in it and is dropped.
constexpr int kQuietAfterResendMs = kReplyTimeoutMs;

// When a write reads the written range back. Only a read-back tells a radio
// that stored a block from one that never heard it while noise put an
// acknowledgement where its answer was due.
enum class ReadBack {
  Always,         // every write (the default)
  WhenIrregular,  // only a write that had a time-out, a resend, a refusal or dropped bytes
};

struct LinkContext {
  LinkOperation operation = LinkOperation::None;
  LinkState state = LinkState::Idle;
  int startAddress = 0;
  int currentAddress = 0;
  int endAddress = 0;
  int readBlockSize = 16;
  int writeBlockSize = 16;
  int lastPercent = 0;
  std::int16_t handshakeRetries = kSendsPerFrame;
  std::int16_t identifyRetries = kSendsPerFrame;
  std::int16_t passwordRetries = kSendsPerFrame;
  std::vector<std::int16_t> blockRetries;  // one per block of the transfer range
  bool factoryWritePending = false;        // factory handshake sent, test data not yet written
  // A write: blocks to send in this pass (one flag a block; empty: all), the
  // pass (1, then 2 for blocks the read-back found different), and whether
  // the written range is being read back.
  std::vector<bool> selectedBlocks;
  int writePass = 1;
  bool readingBack = false;
};

// What the identity reply delivered besides the program-wide values it
// overwrites in place (ModelName, VersionText, option presence, killed/fainted).
struct RadioIdentity {
  std::int16_t radioBandCode = 0;
  std::string radioBandText;
};

}  // namespace krv
