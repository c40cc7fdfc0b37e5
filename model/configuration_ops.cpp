/*
 * Builds the defaults of a new configuration group by group, and copies the live configuration to
 * and from its saved copy. Each group setter first resets its group to a value-initialised object,
 * then sets the members that differ from that. The VFO default takes its receive frequency from
 * the band limits in the program state, and the embedded information takes its dates from the
 * local clock. TakeSnapshot and ApplySnapshot copy the record and only the channels up to
 * channelCount, clamped to kChannelCapacity, so entries past that count keep whatever they held
 * before.
 */
#include "model/configuration_ops.h"

#include <algorithm>
#include <ctime>

#include "app/band_state.h"
#include "base/local_time.h"
#include "formats/frequency.h"

namespace krv {

void SetDtmfDefaults(DtmfSettings& d) {
  // Resetting to DtmfSettings{} first means every member not set below is value-initialised,
  // whatever the caller passed in.
  d = DtmfSettings{};
  d.aniMode = 0;
  d.sendDurationIndex = 1;
  d.pttIdMode = 3;
  d.selfId = "000";
  d.separatorCode = 14;
  d.groupCode = 10;
  d.decodeResponse = 0;
  d.firstDigitDelay = 20;
  d.preSendDelay = 20;
  d.resetTime = 0;
  d.postSendDelay = 20;
  d.pauseTime = 10;
  d.sideTone = 0;
}

void SetTwoToneDefaults(TwoToneSettings& t) {
  t = TwoToneSettings{};
  // Tones A-D 321.7, 928.1, 626.5 and 2043.8 Hz, sequence A-B.
  t.firstTone = 0x0C91;
  t.secondTone = 0x2441;
  t.sequence = 0x00;
  t.firstDivider = 0x3A48;
  t.secondDivider = 0x1434;
  t.setting60307 = 0x00;
  t.decodeAnswer = 0x00;
  t.sideTone = 0x00;
  t.toneA = 0x0C91;  // stored low byte first: 91 0C
  t.toneB = 0x2441;
  t.toneC = 0x1879;
  t.toneD = 0x4FD6;
  t.setting60045 = 5;
  t.setting60046 = 5;
  t.setting60047 = 10;
  t.setting60048 = 0;
}

// This also fills the 2-Tone code table. SetTwoToneDefaults resets the whole TwoToneSettings,
// codes included, so it must run before this function or it wipes the table written here.
void SetFiveToneDefaults(FiveToneSettings& f, TwoToneSettings& t,
                         std::uint8_t& fiveToneDecodeTime) {
  f = FiveToneSettings{};
  f.reservedByte = 0;
  f.decodeAnswer = 0;
  f.standard = 0;
  f.ownIdLength = 0;
  f.toneLength = 7;
  f.ownId = FixedText<6>::NulEmpty();
  f.setting60307 = 0;
  f.setting60081 = 20;
  f.setting60308 = 20;
  f.setting60309 = 10;
  f.firstDigitDelay = 20;
  f.pauseTime = 20;
  f.pauseCode = 0;
  f.sideTone = 0;
  f.separatorDigit = 13;
  for (auto& info : f.infoCodes) {
    info = FiveToneInfoCode{};
    info.code = FixedText<12>::NulEmpty();
  }
  for (auto& call : f.specialCalls) {
    call = FiveToneCode{};
    // Special calls are marked empty but still get a tone length of 7, so a call filled in later
    // starts from that length.
    call.empty = 1;
    call.toneLength = 7;
  }
  // The 2-Tone entries belong to the same defaults step.
  for (std::size_t i = 0; i < t.codes.size(); ++i) {
    TwoToneCode& c = t.codes[i];
    c = TwoToneCode{};
    // Only the first 2-Tone code is filled, and it uses the same dividers and tones as the group's
    // first and second tone above. Every other code is marked empty.
    if (i == 0) {
      c.empty = 0;
      c.tone1Divider = 0x3A48;  // stored as given, not 600000 / f
      c.tone2Divider = 0x1434;
      c.tone1 = 0x0C91;
      c.tone2 = 0x2441;
    } else {
      c.empty = 1;
    }
  }
  fiveToneDecodeTime = 2;
}

void SetOptionDefaults(OptionSettings& o, std::array<std::uint8_t, 4>& optionExtra) {
  o = OptionSettings{};
  o.powerOnMessage = "Welcome";
  o.powerOnPasswordEnabled = 0;
  o.powerOnPassword = FixedText<6>::NulEmpty();
  optionExtra = {0, 0, 0, 0};
}

void SetScanDefaults(ScanSettings& s) {
  s = ScanSettings{};
  s.lookBackTimeA = 5;
  s.lookBackTimeB = 5;
}

void SetAlertDefaults(AlertSettings& a) {
  a = AlertSettings{};
  a.preAlertTime = 1;
  a.loneWorkerTime = 5;
}

void SetCommBookDefaults(CommBook& book) {
  for (std::size_t i = 0; i < book.size(); ++i) {
    // Positions run 0 to size-1 in table order; the cast is needed because position is 16-bit.
    book[i].position = static_cast<std::int16_t>(i);
    book[i].callId = FixedText<5>::NulEmpty();
    book[i].name = FixedText<7>::NulEmpty();
  }
}

ChannelRecord MakeVfoDefault(const ProgramState& state) {
  ChannelRecord vfo;
  vfo.number = kChannelVFO;
  vfo.inUse = 1;
  vfo.scanSkip = 1;
  // The receive frequency is the midpoint of the low limit and the rounded high limit, written
  // with four decimals. For example, limits of 400 and 470 give (400 + 470) / 2 = 435, which is
  // stored from "435.0000".
  const double r = static_cast<double>(RoundHalfEven(state.RxHighMHz));
  vfo.rxFrequency = FreqTextToStored(FormatFixed((state.RxLowMHz + r) / 2, 4));
  vfo.offset = "000000000";
  vfo.name = FixedText<7>::NulEmpty();
  vfo.txCtcssIndex = 20;
  vfo.rxCtcssIndex = 20;
  vfo.pttIdCode = "00000";
  return vfo;
}

void SetEmbeddedInfoDefaults(EmbeddedInfo& info) {
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
  char ymd[16], date[16], month[8];
  std::strftime(ymd, sizeof ymd, "%Y%m%d", &local);
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(month, sizeof month, "%m", &local);
  // The ISO date with a trailing NUL is shared by the production, service, stock and sell dates.
  // The serial number is the eight-digit date followed by "0001", and the batch code is the
  // two-digit month followed by "-1-E-1".
  const std::string dateNul = std::string(date) + '\0';

  info = EmbeddedInfo{};
  info.radioBandCode = 0;
  info.areaCode.clear();
  info.serialNumber = std::string(ymd) + "0001";
  info.productionDate = dateNul;
  info.batchCode = std::string(month) + "-1-E-1";
  info.customerCode = "001A";
  info.serviceDate = dateNul;
  info.dealerCode = FixedText<16>::NulEmpty();
  info.stockDate = dateNul;
  info.sellDate = dateNul;
  info.seller = FixedText<16>::NulEmpty();
  info.serviceNote = FixedText<96>::NulEmpty();
}

void TakeSnapshot(const ProgramSetup& setup, Document& document, TransferState& transfer) {
  // The model name and band code are stamped on the live record before the copy, so
  // SavedConfig.record carries the band in force. The modified check compares BandCode against
  // that copy.
  document.live.record.modelName = kModelName;
  document.live.record.bandCode = document.BandCode;
  document.SavedConfig.record = document.live.record;
  // A negative channelCount gives a negative count, and then no channel is copied.
  const int count = std::min<int>(document.live.record.channelCount, kChannelCapacity);
  for (int i = 0; i < count; ++i)
    document.SavedConfig.channels[static_cast<std::size_t>(i)] =
        document.live.channels[static_cast<std::size_t>(i)];
  // The tuning block's saved copy is taken only in factory mode, so outside it any earlier saved
  // copy stays as it was.
  if (setup.FactoryMode) transfer.savedTestBlock = transfer.testBlock;
}

void TakeSnapshot(ProgramState& state) {
  // ProgramState serves as setup, document and transfer state at once.
  TakeSnapshot(state, state, state);
}

void ApplySnapshot(ProgramState& state) {
  state.live.record = state.SavedConfig.record;
  // SetBand runs after the record copy so that the band in force follows the restored record's
  // bandCode.
  SetBand(state, state.live.record.bandCode);
  const int count = std::min<int>(state.live.record.channelCount, kChannelCapacity);
  for (int i = 0; i < count; ++i)
    state.live.channels[static_cast<std::size_t>(i)] =
        state.SavedConfig.channels[static_cast<std::size_t>(i)];
  if (state.FactoryMode) state.testBlock = state.savedTestBlock;
}

}  // namespace krv
