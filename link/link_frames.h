#pragma once
// The frames of the programming protocol, byte for byte, and the recogniser of
// block frames. Addresses are image offsets, high byte first on the wire.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace krv {

namespace link_frame {
constexpr std::array<std::uint8_t, 7> kHandshake = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
// Factory mode opens the test-data conversation with its own word.
constexpr std::array<std::uint8_t, 7> kFactoryHandshake = {'B', 'E', 'N', 'C', 'H', 'W', 'R'};
constexpr std::array<std::uint8_t, 3> kHandshakeReply = {0x4A, 0x57, 0x06};  // "JW", ACK
constexpr std::array<std::uint8_t, 1> kIdentify = {0x02};
constexpr std::array<std::uint8_t, 3> kEnd = {'E', 'N', 'D'};
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x0A;
constexpr std::uint8_t kRead = 0x52;      // 'R', hi, lo, len
constexpr std::uint8_t kBlock = 0x57;     // 'W', hi, lo, len, data, checksum, ACK
constexpr std::uint8_t kIdentity = 0x49;  // 'I': first byte of the identity reply
constexpr int kIdentityReplyLength = 16;
constexpr int kBlockOverhead = 6;  // 'W', hi, lo, len ... checksum, ACK
constexpr int kMinBlockData = 16;
constexpr std::size_t kMaxFrame = 64;
}  // namespace link_frame

// A frame built in place, without allocation (one per exchange).
struct LinkFrame {
  std::array<std::uint8_t, link_frame::kMaxFrame> bytes{};
  std::size_t size = 0;
  std::span<const std::uint8_t> View() const { return {bytes.data(), size}; }
};

// Sum of the address bytes, the length byte and the data, modulo 256.
std::uint8_t BlockChecksum(int address, std::span<const std::uint8_t> data);

LinkFrame MakeFrame(std::span<const std::uint8_t> bytes);
// 0x52, hi, lo, len.
LinkFrame MakeReadRequest(int address, int length);
// 0x57, hi, lo, len, data, checksum, 0x06 (data of at most 32 bytes).
LinkFrame MakeBlockFrame(int address, std::span<const std::uint8_t> data);

// A block frame found behind echoLength echoed bytes.
struct BlockFrame {
  int address = 0;
  int length = 0;
  std::span<const std::uint8_t> data;  // length bytes
};
// The buffer holds echoLength echo bytes, then exactly one well-formed block
// frame of at least 16 data bytes: tag 0x57, length agreeing with the buffer,
// trailing 0x06, checksum right. Nothing else is judged here.
std::optional<BlockFrame> ParseBlockFrame(std::span<const std::uint8_t> buffer, int echoLength);

}  // namespace krv
