/*
 * Gathers every problem of the stored configuration in one pass, where writing an image stops at
 * the first. CheckChannels tests the channel table's count, numbers, duplicates, in-use flags and
 * frequencies against the band. CheckConfiguration then runs each image encoder on a fresh copy of
 * state.live, so that one encoder's failure cannot hide another's, and splits each failure text
 * into one message per line. The frequency encoder runs once per channel on a one-channel table,
 * so each bad channel reports on its own. ConfigurationWarnings separately lists the stored values
 * the editors would correct on OK, the VFO transmitting outside the band, and the numbers
 * ChannelsBeyondRadioRange returns.
 */
#include "exchange/config_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "base/user_dialogs.h"
#include "editors/channel_apply.h"
#include "editors/dtmf_rules.h"
#include "editors/five_tone_rules.h"
#include "formats/band_table.h"
#include "formats/frequency.h"
#include "image/image_codecs.h"
#include "model/channel_table.h"

namespace krv {
namespace {

std::string Range(double low, double high) {
  return FormatFixed(low, 5) + " - " + FormatFixed(high, 5) + " MHz";
}

// "transmit 500.00000 MHz is outside the band (...)" for a channel that may
// transmit (rx and offset in 10 Hz units) outside the band's transmit range.
std::optional<std::string> TransmitOutsideBand(const ChannelRecord& ch, std::int64_t rx,
                                               std::int64_t offset, const BandLimits& band) {
  // Direction 1 transmits below rx and 2 above; any other value transmits on rx. Example: rx
  // 44500000 (445.00000 MHz), offset 500000 (5 MHz), direction 1 gives tx 44000000, that is
  // 440.00000 MHz.
  const std::int64_t tx = ch.offsetDirection == 1   ? rx - offset
                          : ch.offsetDirection == 2 ? rx + offset
                                                    : rx;
  // A channel with transmit inhibited never transmits, so it is never outside the band. The band's
  // MHz limits are turned into 10 Hz units (×100000, rounded), and both ends are inclusive.
  if (ch.txInhibit != 0 ||
      (tx >= std::llround(band.txLowMHz * 100000) && tx <= std::llround(band.txHighMHz * 100000)))
    return std::nullopt;
  return "transmit " + UnitsToMHzText(tx) + " MHz is outside the band (" +
         Range(band.txLowMHz, band.txHighMHz) + ")";
}

void CheckChannels(const ProgramState& state, std::vector<std::string>& out) {
  const ConfigRecord& r = state.Config();
  // A count outside 0..kChannelCapacity gives one message and ends the check, because indexing the
  // table by it could run past the channels.
  if (r.channelCount < 0 || r.channelCount > kChannelCapacity) {
    out.push_back("a channel count of " + std::to_string(r.channelCount));
    return;
  }
  const BandLimits band = ParseBandLimits(BandTextForCode(r.bandCode));
  const auto rxLow = std::llround(band.rxLowMHz * 100000),
             rxHigh = std::llround(band.rxHighMHz * 100000);
  // Numbers out of range are inserted too, so a bad number that comes twice is also reported as
  // listed twice.
  std::set<int> seen;
  for (int i = 0; i < r.channelCount; ++i) {
    const ChannelRecord& ch = state.Channels()[static_cast<std::size_t>(i)];
    // The grid's number, as every message names a channel.
    const std::string name =
        "channel " + (ch.number >= 1 && ch.number <= kChannelCapacity ? ChannelRowName(ch.number)
                                                                      : std::to_string(ch.number));
    if (ch.number < 1 || ch.number > kChannelCapacity)
      out.push_back(name + ": not a channel number");
    if (!seen.insert(ch.number).second) out.push_back(name + ": listed twice");
    if (ch.inUse != 1) out.push_back(name + ": not marked in use");
    const auto rx = StoredFrequencyUnits(ch.rxFrequency.View());
    const auto offset = StoredFrequencyUnits(ch.offset.View());
    // Without a receive frequency neither the band check nor the transmit check can run, so the
    // rest of this channel is skipped.
    if (!rx) {
      out.push_back(name + ": no receive frequency");
      continue;
    }
    if (*rx < rxLow || *rx > rxHigh)
      out.push_back(name + ": receive " + UnitsToMHzText(*rx) + " MHz is outside the band (" +
                    Range(band.rxLowMHz, band.rxHighMHz) + ")");
    // The transmit frequency is derived from the offset, so an unreadable offset skips only the
    // transmit check; the receive check above has already run.
    if (!offset) {
      out.push_back(name + ": the offset is not a frequency");
      continue;
    }
    // The VFO of a new configuration receives in the middle of the receive
    // range, which may lie outside the transmit range: a warning (below).
    if (ch.number == kChannelVFO) continue;
    if (auto outside = TransmitOutsideBand(ch, *rx, *offset, band))
      out.push_back(name + ": " + *outside);
  }
}

// The VFO set to transmit outside the band.
std::optional<std::string> VfoTransmitWarning(const ProgramState& state) {
  const ConfigRecord& r = state.Config();
  // The warning needs the VFO to be present in state.live and both of its frequencies to parse;
  // otherwise there is nothing to warn about.
  const int at = FindChannelIndex(state.live, kChannelVFO);
  if (at < 0) return std::nullopt;
  const ChannelRecord& vfo = state.Channels()[static_cast<std::size_t>(at)];
  const auto rx = StoredFrequencyUnits(vfo.rxFrequency.View());
  const auto offset = StoredFrequencyUnits(vfo.offset.View());
  if (!rx || !offset) return std::nullopt;
  const auto outside =
      TransmitOutsideBand(vfo, *rx, *offset, ParseBandLimits(BandTextForCode(r.bandCode)));
  if (!outside) return std::nullopt;
  return "warning: " + ChannelPrefix(kChannelVFO) + *outside;
}

// An encoder's failure names each entry it could not encode on a line of its own.
void AddLines(const std::string& text, std::vector<std::string>& out) {
  // Splits at each '\n'. std::min turns npos into the text's end, and the loop runs while start <=
  // size, so an empty text still gives one (empty) line.
  for (std::size_t start = 0; start <= text.size();) {
    const auto end = std::min(text.find('\n', start), text.size());
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> ConfigurationWarnings(const ProgramState& state) {
  std::vector<std::string> out;
  // The count is clamped, because a bad count is reported by CheckConfiguration and must not index
  // past the table here.
  const int count = std::clamp<int>(state.Config().channelCount, 0, kChannelCapacity);
  ChannelApplier channels(state);
  std::set<int> seen;
  for (int i = 0; i < count; ++i) {
    const int number = state.Channels()[static_cast<std::size_t>(i)].number;
    // Invalid and repeated numbers are skipped, so each channel's corrections are listed once.
    if (number < 1 || number > kChannelCapacity || !seen.insert(number).second) continue;
    for (const FieldCorrection& c : channels.StoredCorrections(number))
      out.push_back("warning: " + ChannelPrefix(number, state.LanguageIndex) +
                    DescribeCorrection(c, state.LanguageIndex));
  }
  if (auto vfo = VfoTransmitWarning(state)) out.push_back(*vfo);
  for (const int number : ChannelsBeyondRadioRange(state.live))
    out.push_back("warning: " + BeyondRadioRangeText(number));
  for (const FieldCorrection& c : StoredGroupCorrections(state))
    out.push_back("warning: " + DescribeCorrection(c, state.LanguageIndex));
  return out;
}

std::vector<std::string> CheckConfiguration(const ProgramState& state) {
  std::vector<std::string> out;
  CheckChannels(state, out);
  // Each encoder on a fresh copy, so that one failure hides no other.
  auto config = std::make_unique<Configuration>(state.live);
  auto image = std::make_unique<RadioImage>();
  // Each run resets the copy to state.live and prepares a new image first, because an encoder may
  // change both of them.
  const auto run = [&](bool (*encoder)(ImageEncoding&)) {
    *config = state.live;
    PrepareImage(*image);
    ImageEncoding encoding(*config, *image);
    if (!encoder(encoding)) AddLines(encoding.failure, out);
  };
  // The per-channel runs need a valid count; CheckChannels has already reported an invalid one.
  if (state.Config().channelCount >= 0 && state.Config().channelCount <= kChannelCapacity) {
    for (int i = 0; i < state.Config().channelCount; ++i) {
      *config = state.live;
      PrepareImage(*image);
      // The channel goes into slot 0 with a count of 1, so a failure here belongs to this channel
      // alone.
      config->channels[0] = state.Channels()[static_cast<std::size_t>(i)];
      config->record.channelCount = 1;
      ImageEncoding encoding(*config, *image);
      if (!SetCommDataByFrequency(encoding)) AddLines(encoding.failure, out);
    }
  }
  run(SetCommDataByOption);
  run(SetCommDataBy5Tone);
  run(SetCommDataBy2Tone);
  run(SetCommDataByDTMF);
  run(SetCommDataByDTMFCommuBook);
  // What the editors refuse on OK, as stored.
  DtmfRules dtmf(state);
  // Saving the DTMF editor's own form of the stored settings reports what its OK would refuse.
  if (const auto refused = dtmf.Save(dtmf.Form())) out.push_back("DTMF: " + refused->message);
  // The 5-Tone editor's own ID and information codes, once a channel uses 5-Tone.
  const auto& channels = state.Channels();
  const int count = std::clamp<int>(state.Config().channelCount, 0, kChannelCapacity);
  // Only the channels within the clamped count are looked at; signalling value 3 selects the
  // 5-Tone check.
  if (std::any_of(channels.begin(), channels.begin() + count,
                  [](const ChannelRecord& c) { return c.signalling == 3; })) {
    FiveToneRules fiveTone(state);
    for (const Refusal& refused : fiveTone.Save(fiveTone.Form(), 0, {}))
      out.push_back("5-Tone: " + refused.message);
  }
  return out;
}

}  // namespace krv
