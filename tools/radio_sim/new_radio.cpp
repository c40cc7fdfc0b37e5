#include "tools/radio_sim/new_radio.h"

#include <algorithm>

#include "app/band_state.h"
#include "base/user_dialogs.h"
#include "files/new_configuration.h"
#include "formats/frequency.h"
#include "image/document_image.h"
#include "model/channel_table.h"
#include "model/configuration_ops.h"

namespace krv::sim {
namespace {

// Embedded-information area, radio addresses.
namespace embedded_area {
constexpr int first = 0x0010;
constexpr int last = 0x00FF;
constexpr int bandCode = 0x0017;      // one byte
constexpr int versionText = 0x0020;   // 4 characters, 0x00 after a shorter text
constexpr int serialNumber = 0x0024;  // text 12
constexpr int productionDate = 0x0030;
constexpr int batchCode = 0x0040;     // text 8
constexpr int customerCode = 0x0048;  // text 4
constexpr int serviceDate = 0x0050;
constexpr int dealerCode = 0x0060;
constexpr int stockDate = 0x0070;
constexpr int sellDate = 0x0080;
constexpr int seller = 0x0090;
constexpr int serviceNote = 0x00A0;  // text 96
}  // namespace embedded_area

// The radio keeps a text up to its first NUL, NUL bytes after it.
void PutText(RadioMemory& memory, int address, int length, const std::string& text) {
  for (int i = 0; i < length; ++i) {
    const auto index = static_cast<std::size_t>(i);
    memory.Set(address + i, index < text.size() ? static_cast<std::uint8_t>(text[index]) : 0x00);
  }
}

template <std::size_t N>
void PutText(RadioMemory& memory, int address, const FixedText<N>& text) {
  PutText(memory, address, static_cast<int>(N), text.Stripped());
}

// A few memory channels 25 kHz apart near the bottom of the band, where both
// receive and transmit are allowed; one with a CTCSS tone, one with DCS. They
// are channel numbers 2 to 6, the grid's rows "1" to "5" (number 1 is a row
// the grid never shows), and take the place of the template's channels there.
void AddDemoChannels(ProgramState& state) {
  const double low = std::max(state.RxLowMHz, state.TxLowMHz);
  for (int number = 2; number <= 6; ++number) {
    int slot = FindChannelIndex(state.live, number);
    if (slot < 0) {
      if (state.live.record.channelCount >= kChannelCapacity) return;
      slot = state.live.record.channelCount++;
    }
    ChannelRecord channel = MakeEmptyChannel(number);
    channel.inUse = 1;
    channel.rxFrequency = FreqTextToStored(FormatFrequency(low + 0.1 + 0.025 * (number - 2)));
    channel.name = "CH" + std::to_string(number - 1);
    channel.bandwidth = number % 2 ? 2 : 0;
    channel.txCtcssIndex = 20;
    channel.rxCtcssIndex = 20;
    if (number == 3) {
      channel.txToneType = channel.rxToneType = 1;
      channel.txCtcssIndex = channel.rxCtcssIndex = 12;
    } else if (number == 4) {
      channel.txToneType = channel.rxToneType = 2;
      channel.txDcsIndex = channel.rxDcsIndex = 10;
    }
    state.live.channels[static_cast<std::size_t>(slot)] = channel;
  }
}

}  // namespace

void WriteEmbeddedInfoArea(RadioMemory& memory, int bandCode, const std::string& versionText,
                           const EmbeddedInfo& info) {
  using namespace embedded_area;
  for (int a = first; a <= last; ++a)
    if (a < kPasswordAddress || a >= kPasswordAddress + kPasswordLength) memory.Set(a, 0x00);
  memory.Set(embedded_area::bandCode, static_cast<std::uint8_t>(bandCode));
  PutText(memory, embedded_area::versionText, 4, versionText);
  PutText(memory, embedded_area::serialNumber, info.serialNumber);
  PutText(memory, embedded_area::productionDate, info.productionDate);
  PutText(memory, embedded_area::batchCode, info.batchCode);
  PutText(memory, embedded_area::customerCode, info.customerCode);
  PutText(memory, embedded_area::serviceDate, info.serviceDate);
  PutText(memory, embedded_area::dealerCode, info.dealerCode);
  PutText(memory, embedded_area::stockDate, info.stockDate);
  PutText(memory, embedded_area::sellDate, info.sellDate);
  PutText(memory, embedded_area::seller, info.seller);
  PutText(memory, embedded_area::serviceNote, info.serviceNote);
}

void SetSerialNumber(RadioMemory& memory, const std::string& serialNumber) {
  PutText(memory, embedded_area::serialNumber, 12, serialNumber);
}

RadioMemory MakeNewRadioMemory(int bandCode, const std::string& versionText,
                               const std::filesystem::path& programFolder) {
  // The configuration area, made as the program makes it for a write.
  ProgramState state;
  state.paths.programFolder = programFolder;
  state.paths.settingsFolder = programFolder;
  SilentDialogs dialogs;
  SetBand(state, bandCode);
  NewConfiguration(state, dialogs);
  AddDemoChannels(state);
  EncodeDocument(state,
                 state);  // a failing encoder leaves its area blank, as a radio might hold it

  RadioMemory memory;
  memory.image = state.radioImage;
  memory.testBlock = kNewRadioTestBlock;

  EmbeddedInfo info;
  SetEmbeddedInfoDefaults(info);
  info.dealerCode = "DEALER-0001";
  info.seller = "SIMULATOR";
  WriteEmbeddedInfoArea(memory, bandCode, versionText, info);
  SetProgrammingPassword(memory, "");
  return memory;
}

}  // namespace krv::sim
