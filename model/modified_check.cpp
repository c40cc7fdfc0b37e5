// IsConfigurationModified: the live configuration against SavedConfig. Texts
// compare as readers see them (StripFixedText); DTMF codes only as far as
// their length reaches, so digits beyond the length are no change.

#include "model/configuration_ops.h"

#include <algorithm>

namespace krv {
namespace {

template <std::size_t N>
bool SameText(const FixedText<N>& a, const FixedText<N>& b) {
  return a.Stripped() == b.Stripped();
}

bool SameChannel(const ChannelRecord& a, const ChannelRecord& b) {
  ChannelRecord x = a, y = b;  // compare the numbers field by field, the texts stripped
  if (!SameText(x.name, y.name) || !SameText(x.rxFrequency, y.rxFrequency) ||
      !SameText(x.offset, y.offset) || !SameText(x.pttIdCode, y.pttIdCode))
    return false;
  x.name = y.name;
  x.rxFrequency = y.rxFrequency;
  x.offset = y.offset;
  x.pttIdCode = y.pttIdCode;
  return x == y;
}

template <std::size_t N>
bool SameDtmfCode(const DtmfCodeOf<N>& a, const DtmfCodeOf<N>& b) {
  if (a.length != b.length) return false;
  if (a.length >= 1 && a.length <= static_cast<int>(N))
    return a.digits.View().substr(0, static_cast<std::size_t>(a.length)) ==
           b.digits.View().substr(0, static_cast<std::size_t>(b.length));
  return true;
}

bool SameDtmf(const DtmfSettings& a, const DtmfSettings& b) {
  for (std::size_t i = 0; i < a.memoryCode.size(); ++i)
    if (!SameDtmfCode(a.memoryCode[i], b.memoryCode[i])) return false;
  if (!SameDtmfCode(a.pttIdBeginCode, b.pttIdBeginCode) ||
      !SameDtmfCode(a.pttIdEndCode, b.pttIdEndCode) || !SameDtmfCode(a.killCode, b.killCode) ||
      !SameDtmfCode(a.stunCode, b.stunCode))
    return false;
  return a.aniMode == b.aniMode && a.sendDurationIndex == b.sendDurationIndex &&
         a.pttIdMode == b.pttIdMode && SameText(a.selfId, b.selfId) &&
         a.separatorCode == b.separatorCode && a.groupCode == b.groupCode &&
         a.decodeResponse == b.decodeResponse && a.firstDigitDelay == b.firstDigitDelay &&
         a.preSendDelay == b.preSendDelay && a.resetTime == b.resetTime &&
         a.postSendDelay == b.postSendDelay && a.pauseTime == b.pauseTime &&
         a.sideTone == b.sideTone;
}

bool SameTwoTone(const TwoToneSettings& a, const TwoToneSettings& b) {
  TwoToneSettings x = a;
  for (std::size_t i = 0; i < x.codes.size(); ++i) {
    if (!SameText(a.codes[i].name, b.codes[i].name)) return false;
    x.codes[i].name = b.codes[i].name;
  }
  return x == b;
}

bool SameFiveToneCode(const FiveToneCode& a, const FiveToneCode& b) {
  return a.empty == b.empty && a.spare == b.spare && a.standard == b.standard &&
         a.codeLength == b.codeLength && a.toneLength == b.toneLength &&
         SameText(a.code, b.code) && SameText(a.name, b.name);
}

bool SameFiveTone(const FiveToneSettings& a, const FiveToneSettings& b) {
  if (a.reservedByte != b.reservedByte || a.decodeAnswer != b.decodeAnswer ||
      a.standard != b.standard || a.ownIdLength != b.ownIdLength ||
      a.toneLength != b.toneLength || !SameText(a.ownId, b.ownId) ||
      a.setting60307 != b.setting60307 || a.setting60081 != b.setting60081 ||
      a.setting60308 != b.setting60308 || a.setting60309 != b.setting60309 ||
      a.firstDigitDelay != b.firstDigitDelay || a.pauseTime != b.pauseTime ||
      a.pauseCode != b.pauseCode || a.sideTone != b.sideTone ||
      a.separatorDigit != b.separatorDigit)
    return false;
  for (std::size_t i = 0; i < a.infoCodes.size(); ++i) {
    const auto &x = a.infoCodes[i], &y = b.infoCodes[i];
    if (x.function != y.function || x.answer != y.answer || x.codeLength != y.codeLength ||
        !SameText(x.code, y.code) || !SameText(x.name, y.name))
      return false;
  }
  if (!SameFiveToneCode(a.pttIdBegin, b.pttIdBegin) || !SameFiveToneCode(a.pttIdEnd, b.pttIdEnd))
    return false;
  for (std::size_t i = 0; i < a.specialCalls.size(); ++i)
    if (!SameFiveToneCode(a.specialCalls[i], b.specialCalls[i])) return false;
  return true;
}

bool SameOption(const ConfigRecord& a, const ConfigRecord& b) {
  return a.option.optionValues == b.option.optionValues &&
         SameText(a.option.powerOnMessage, b.option.powerOnMessage) &&
         a.option.powerOnPasswordEnabled == b.option.powerOnPasswordEnabled &&
         SameText(a.option.powerOnPassword, b.option.powerOnPassword) &&
         a.optionExtra == b.optionExtra;
}

bool SameCommBook(const CommBook& a, const CommBook& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].position != b[i].position || !SameText(a[i].callId, b[i].callId) ||
        !SameText(a[i].name, b[i].name))
      return false;
  return true;
}

}  // namespace

bool IsConfigurationModified(const ProgramState& state) {
  const ConfigRecord& live = state.live.record;
  const ConfigRecord& saved = state.SavedConfig.record;
  if (state.BandCode != saved.bandCode || live.channelCount != saved.channelCount ||
      live.fiveToneDecodeTime != saved.fiveToneDecodeTime)
    return true;

  const int count = std::min<int>(live.channelCount, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& c = state.live.channels[static_cast<std::size_t>(i)];
    const ChannelRecord* match = nullptr;
    if (state.SavedConfig.channels[static_cast<std::size_t>(i)].number == c.number) {
      match = &state.SavedConfig.channels[static_cast<std::size_t>(i)];
    } else {
      for (int k = 0; k < count && !match; ++k)
        if (state.SavedConfig.channels[static_cast<std::size_t>(k)].number == c.number)
          match = &state.SavedConfig.channels[static_cast<std::size_t>(k)];
    }
    if (!match || !SameChannel(c, *match)) return true;
  }

  if (!SameDtmf(live.dtmf, saved.dtmf)) return true;
  if (!SameTwoTone(live.twoTone, saved.twoTone) || !SameFiveTone(live.fiveTone, saved.fiveTone) ||
      !SameOption(live, saved) || !(live.scan == saved.scan) || !(live.alert == saved.alert) ||
      !SameCommBook(live.commBook, saved.commBook))
    return true;

  if (state.FactoryMode && state.testBlock != state.savedTestBlock) return true;
  return false;
}

}  // namespace krv
