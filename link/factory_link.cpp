// The link steps of factory mode: the radio's 16 tuning bytes at radio address
// 0x0000 travel in frames of their own around the image transfer.

#include "link/link_engine.h"

namespace krv {
namespace {

constexpr int kTestBlockAddress = link_range::kTestBlock;
constexpr int kTestBlockSize = 16;
// Bytes 0, 1, 14 and 15 belong to the radio: a write sends back what it holds.
constexpr int kRadioOwnedBytes[] = {0, 1, 14, 15};

}  // namespace

void LinkEngine::SendFactoryHandshake() {
  if (!OpenPortForHandshake()) return;
  context_.factoryWritePending = true;
  Send(MakeFrame(link_frame::kFactoryHandshake), 7 + 3, Awaiting::HandshakeReply);
}

void LinkEngine::SendTestRead() {
  Send(MakeReadRequest(kTestBlockAddress, context_.readBlockSize),
       4 + context_.readBlockSize + link_frame::kBlockOverhead, Awaiting::TestDataBlock);
}

bool LinkEngine::IsTestDataReply(std::span<const std::uint8_t> bytes) const {
  const auto frame = ParseBlockFrame(bytes, EchoLength());
  return frame && frame->address == kTestBlockAddress;
}

void LinkEngine::StoreTestDataReply(std::span<const std::uint8_t> bytes) {
  const auto frame = ParseBlockFrame(bytes, EchoLength());
  if (!frame) return;
  if (context_.operation == LinkOperation::ReadImage ||
      context_.operation == LinkOperation::ReadTuning) {
    for (int i = 0; i < kTestBlockSize; ++i)
      transfer_.testBlock[static_cast<std::size_t>(i)] = frame->data[static_cast<std::size_t>(i)];
    transfer_.testBlockValid = true;
  } else {
    for (int i : kRadioOwnedBytes)
      transfer_.testBlock[static_cast<std::size_t>(i)] = frame->data[static_cast<std::size_t>(i)];
  }
}

void LinkEngine::SendTestWrite() {
  Send(MakeBlockFrame(kTestBlockAddress, transfer_.testBlock),
       kTestBlockSize + link_frame::kBlockOverhead + 1, Awaiting::TestWriteAck);
}

}  // namespace krv
