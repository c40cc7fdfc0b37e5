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
};

// What the identity reply delivered besides the program-wide values it
// overwrites in place (ModelName, VersionText, option presence, killed/fainted).
struct RadioIdentity {
  std::int16_t radioBandCode = 0;
  std::string radioBandText;
};

}  // namespace krv
