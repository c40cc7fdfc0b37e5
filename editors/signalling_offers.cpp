/*
 * Decides which signalling a configuration uses. It compares the configuration's DTMF, 2-Tone and
 * 5-Tone groups with those of a new configuration and scans its alert and channels. It then ORs in
 * the presence flags. The defaults are built once and shared by every call.
 */
#include "editors/signalling_offers.h"

#include <algorithm>

#include "model/configuration_ops.h"
#include "model/record_io.h"

namespace krv {
namespace {

// Channel signalling values and alert identity code types.
constexpr int kSignallingDtmf = 1;
constexpr int kSignallingTwoTone = 2;
constexpr int kSignallingFiveTone = 3;
constexpr int kAlertIdDtmf = 1;
constexpr int kAlertIdFiveTone = 2;

// The signalling groups of a new configuration.
struct Defaults {
  DtmfSettings dtmf;
  TwoToneSettings twoTone;
  FiveToneSettings fiveTone;
  std::uint8_t fiveToneDecodeTime = 0;
  Defaults() {
    SetDtmfDefaults(dtmf);
    SetTwoToneDefaults(twoTone);
    SetFiveToneDefaults(fiveTone, twoTone, fiveToneDecodeTime);
  }
};

const Defaults& NewDefaults() {
  // Built on the first call only; later calls return the same object.
  static const Defaults defaults;
  return defaults;
}

// Texts compare as readers see them, DTMF codes as far as their length reaches.
template <class T>
bool DiffersFrom(const T& value, const T& defaults) {
  return !fields::SameAsSaved(value, defaults);
}

}  // namespace

SignallingOffers UsedSignalling(const Configuration& config) {
  const ConfigRecord& r = config.record;
  const Defaults& d = NewDefaults();
  SignallingOffers used;
  used.dtmf = DiffersFrom(r.dtmf, d.dtmf) || r.alert.idCodeType == kAlertIdDtmf;
  used.twoTone = DiffersFrom(r.twoTone, d.twoTone);
  used.fiveTone = DiffersFrom(r.fiveTone, d.fiveTone) ||
                  r.fiveToneDecodeTime != d.fiveToneDecodeTime ||
                  r.alert.idCodeType == kAlertIdFiveTone;
  // A channel count outside 0..kChannelCapacity is clamped, so the loop never indexes past the
  // channel array; a negative count scans no channels.
  const int count = std::clamp<int>(r.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& c = config.channels[static_cast<std::size_t>(i)];
    // A PTT ID also counts as use, even when the channel's signalling is another kind.
    used.dtmf = used.dtmf || c.signalling == kSignallingDtmf || c.dtmfPttId != 0;
    used.twoTone = used.twoTone || c.signalling == kSignallingTwoTone;
    used.fiveTone = used.fiveTone || c.signalling == kSignallingFiveTone || c.fiveTonePttId != 0;
  }
  return used;
}

SignallingOffers OfferedSignalling(const OptionPresence& presence, const Configuration& config) {
  SignallingOffers offers = UsedSignalling(config);
  // Flags only add offers; a signalling in use stays offered while its flag is 0.
  offers.dtmf = offers.dtmf || presence.HasDTMF != 0;
  offers.twoTone = offers.twoTone || presence.Has2Tone != 0;
  offers.fiveTone = offers.fiveTone || presence.Has5Tone != 0;
  return offers;
}

}  // namespace krv
