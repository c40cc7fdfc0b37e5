/*
 * Builds the protocol's frames in fixed 64-byte buffers and recognises a block frame that follows
 * the echo of the frame last sent. The builder and the parser use the same checksum, so a block
 * built here parses back unchanged.
 */
#include "link/link_frames.h"

#include <algorithm>

namespace krv {

std::uint8_t BlockChecksum(int address, std::span<const std::uint8_t> data) {
  // Only the low byte of the length counts. For example, address 0x0120 with 16 data bytes starts
  // the sum at 0x01+0x20+0x10 = 0x31.
  unsigned sum = ((address >> 8) & 0xFF) + (address & 0xFF) + (data.size() & 0xFF);
  for (std::uint8_t b : data) sum += b;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

LinkFrame MakeFrame(std::span<const std::uint8_t> bytes) {
  LinkFrame f;
  f.size = std::min(bytes.size(), f.bytes.size());
  std::copy_n(bytes.begin(), f.size, f.bytes.begin());
  return f;
}

LinkFrame MakeReadRequest(int address, int length) {
  LinkFrame f;
  f.bytes[0] = link_frame::kRead;
  f.bytes[1] = static_cast<std::uint8_t>((address >> 8) & 0xFF);
  f.bytes[2] = static_cast<std::uint8_t>(address & 0xFF);
  f.bytes[3] = static_cast<std::uint8_t>(length & 0xFF);
  f.size = 4;
  return f;
}

LinkFrame MakeBlockFrame(int address, std::span<const std::uint8_t> data) {
  LinkFrame f;
  // Data longer than 58 bytes (64 minus the 6 overhead bytes) is cut, so the length byte and the
  // checksum describe only what fits.
  const std::size_t n = std::min(data.size(), f.bytes.size() - link_frame::kBlockOverhead);
  data = data.first(n);
  f.bytes[0] = link_frame::kBlock;
  f.bytes[1] = static_cast<std::uint8_t>((address >> 8) & 0xFF);
  f.bytes[2] = static_cast<std::uint8_t>(address & 0xFF);
  f.bytes[3] = static_cast<std::uint8_t>(n);
  std::copy(data.begin(), data.end(), f.bytes.begin() + 4);
  f.bytes[4 + n] = BlockChecksum(address, data);
  f.bytes[5 + n] = link_frame::kAck;
  f.size = n + link_frame::kBlockOverhead;
  return f;
}

std::optional<BlockFrame> ParseBlockFrame(std::span<const std::uint8_t> buffer, int echoLength) {
  const std::size_t e = static_cast<std::size_t>(std::max(echoLength, 0));
  const std::size_t n = buffer.size();
  // With a 4-byte echo the buffer needs at least 4+16+6 = 26 bytes.
  if (n < e + link_frame::kMinBlockData + link_frame::kBlockOverhead) return std::nullopt;
  if (buffer[e] != link_frame::kBlock || buffer[n - 1] != link_frame::kAck) return std::nullopt;
  const std::size_t length = buffer[e + 3];
  // The length byte must account for every byte after the echo, so a buffer with extra trailing
  // bytes is rejected.
  if (n != e + length + link_frame::kBlockOverhead) return std::nullopt;
  BlockFrame frame;
  frame.address = (buffer[e + 1] << 8) | buffer[e + 2];
  frame.length = static_cast<int>(length);
  frame.data = buffer.subspan(e + 4, length);
  if (buffer[n - 2] != BlockChecksum(frame.address, frame.data)) return std::nullopt;
  return frame;
}

}  // namespace krv
