/*
 * Applies channel records and settings groups the way their editors would. ChannelApplier first
 * refuses what no editor rule can take: values off the editor's lists, unreadable or out-of-band
 * frequencies, unoffered options, non-hex PTT ID codes. It then runs ChannelEditorRules' OK on a
 * scratch copy of the program state, and reports each field the rules stored otherwise than asked
 * as a correction with a reason in the user's language. ApplyDtmfChange and ApplyGroupChanges do
 * the same for the DTMF, option, scan, alert, 2-Tone and 5-Tone settings, keeping the bytes of
 * members left unchanged. The Stored... functions run the editors on stored values alone.
 */
#include "editors/channel_apply.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

#include "app/band_state.h"
#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "base/user_dialogs.h"
#include "editors/alert_rules.h"
#include "editors/dtmf_rules.h"
#include "editors/five_tone_rules.h"
#include "editors/option_rules.h"
#include "editors/scan_rules.h"
#include "editors/settings_shown.h"
#include "editors/signalling_common.h"
#include "editors/two_tone_rules.h"
#include "formats/digit_strings.h"
#include "formats/frequency.h"
#include "formats/tone_tables.h"
#include "model/channel_table.h"
#include "model/record_io.h"

namespace krv {
namespace {

constexpr int kTextOutOfBand = 2001;
constexpr int kTextNone = 1206;

// Captions of the channel editor (its report rows).
constexpr int kLabelRx = 1101, kLabelTx = 1140, kLabelName = 1103, kLabelStep = 1104,
              kLabelBandwidth = 1106, kLabelPower = 1109, kLabelTone = 1107, kLabelRxSide = 1112,
              kLabelTxSide = 1113, kLabelSignalling = 1110, kLabelSquelch = 1745,
              kLabelDtmfPttId = 1743, kLabelFiveTonePttId = 1744, kLabelScrambler = 1742,
              kLabelBusyLock = 1717, kLabelTxInhibit = 1105, kLabelCompander = 1746,
              kLabelScanSkip = 1111, kLabelReverse = 1207, kLabelTalkAround = 1114;

constexpr BilingualText kOnChannelStep = {"on the band's channel step", "对齐频段的信道步进"};
// Channel numbers in texts are the grid's: stored 1 to 8 are its "0" to "7".
constexpr BilingualText kFixedTxList = {
    "channels 8 to 14 transmit on a frequency of their fixed list",
    "信道 8 至 14 只在固定列表的频率上发射"};
constexpr BilingualText kFixedPower = {"channels 0 to 7 transmit at low power",
                                       "信道 0 至 7 以低功率发射"};
constexpr BilingualText kReverseOrTalkAround = {"reverse and talk-around exclude each other",
                                                "反向与脱网互相排斥"};
constexpr BilingualText kSquelchOffered = {
    "the squelch modes on offer follow the tones and the signalling",
    "可选的静噪方式取决于亚音和信令"};
constexpr BilingualText kOnePttId = {"the DTMF and the 5-Tone PTT ID exclude each other",
                                     "DTMF 与五音 PTT ID 互相排斥"};
constexpr BilingualText kNameKeys = {"a name holds up to 7 of the characters 0-9 and A-Z",
                                     "名称最多 7 个字符，只能是 0-9 和 A-Z"};
constexpr BilingualText kPttIdPadded = {"a PTT ID code has 5 digits, completed with 0",
                                        "PTT ID 码为 5 位，不足以 0 补齐"};
constexpr BilingualText kUnknownValue = {"not a value the radio knows", "对讲机不认识此值"};
constexpr BilingualText kAsStored = {"as the channel editor stores it", "按信道编辑器的方式保存"};
constexpr BilingualText kFirstOfList = {"not in the editor's list: its first entry",
                                        "不在编辑器的列表中：取第一项"};

// Fields the editor shows no caption for.
constexpr BilingualText kOffsetLabel = {"offset", "频差"};
constexpr BilingualText kPttIdCodeLabel = {"pttIdCode", "PTT ID 码"};
constexpr BilingualText kExtraDisplayLabel = {"extraDisplay", "附加显示"};
constexpr BilingualText kInUseLabel = {"inUse", "使用标志"};

constexpr BilingualText kNotInList = {"not in the list (%1)", "不在列表中（%1）"};
constexpr BilingualText kNotOffered = {"not offered for this configuration", "此配置不提供"};
constexpr BilingualText kNoRx = {"no receive frequency", "无接收频率"};
constexpr BilingualText kNotFrequency = {"not a stored frequency (9 digits)",
                                         "不是已保存的频率（9 位数字）"};
constexpr BilingualText kNotHexCode = {"not a code of the hex digits 0-9 and A-F",
                                       "不是由十六进制数字 0-9、A-F 组成的码"};
constexpr BilingualText kNotFixedTx = {
    "channels 8 to 14 transmit only on the frequencies of their fixed list (462.550 - 467.725 MHz)",
    "信道 8 至 14 只在固定列表的频率上发射（462.550 - 467.725 MHz）"};
// A value outside the band an import brings is refused, not set to the band's limit.
constexpr BilingualText kOutsideBand = {"outside the band (%1 - %2 MHz): refused",
                                        "超出频段（%1 - %2 MHz）：拒绝"};
constexpr BilingualText kTableFull = {"the channel table is full", "信道表已满"};

// The transmit frequency a record stands for, in 10 Hz units.
std::optional<std::int64_t> TxUnits(const ChannelRecord& c) {
  const auto rx = StoredFrequencyUnits(c.rxFrequency.View()),
             offset = StoredFrequencyUnits(c.offset.View());
  if (!rx || !offset) return std::nullopt;
  return c.offsetDirection == 1 ? *rx - *offset : c.offsetDirection == 2 ? *rx + *offset : *rx;
}

std::string FrequencyShown(std::optional<std::int64_t> units, const std::string& stored) {
  // A frequency that does not parse is shown as its stored text, stripped.
  return units ? UnitsToMHzText(*units) : StripFixedText(stored);
}

// An offset as a frequency with its direction: "17.55000 MHz, +".
std::string OffsetShown(const ChannelRecord& c) {
  const auto units = StoredFrequencyUnits(c.offset.View());
  std::string text = FrequencyShown(units, c.offset.Str()) + (units ? " MHz" : "");
  // An unknown direction is shown as its number, e.g. ", 3", so it stays visible in the report.
  if (c.offsetDirection == 1) return text + ", -";
  if (c.offsetDirection == 2) return text + ", +";
  if (c.offsetDirection != 0) return text + ", " + std::to_string(c.offsetDirection);
  return text;
}

bool Outside(std::int64_t units, double lowMHz, double highMHz) {
  // Both limits count as inside. MHz becomes 10 Hz units by multiplying by 100000 and rounding, so
  // 400.0 MHz compares as 40,000,000 whatever small error the double carries.
  return units < RoundHalfEven(lowMHz * 100000.0) || units > RoundHalfEven(highMHz * 100000.0);
}

bool FixedTxChannel(int number) {
  // Stored numbers 9 to 15 are the grid's channels 8 to 14, the ones the texts name.
  return number >= 9 && number <= 15;
}

bool InFixedTxList(std::int64_t units) {
  return std::any_of(kFixedTxFrequencies.begin(), kFixedTxFrequencies.end(), [&](const char* f) {
    // Each list text is converted the same way as the band limits, so a frequency matches only
    // when it equals a list entry to the 10 Hz unit.
    return RoundHalfEven(ParseDecimal(f) * 100000.0) == units;
  });
}

bool HexCode(const std::string& code) {
  // Capitals only, and an empty code passes.
  return std::all_of(code.begin(), code.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// "0 to 2", or the values one by one when the list has gaps.
std::string ListValues(const ChoiceList& list, int languageIndex) {
  if (list.Empty()) return Pick({"empty", "空"}, languageIndex);
  const auto& items = list.Items();
  bool consecutive = true;
  // Example: values 0, 1, 2 read "0 to 2"; values 0, 2, 5 read "0, 2, 5".
  for (std::size_t i = 1; i < items.size(); ++i)
    consecutive = consecutive && items[i].value == items[i - 1].value + 1;
  if (consecutive)
    return std::to_string(items.front().value) + Pick({" to ", " 至 "}, languageIndex) +
           std::to_string(items.back().value);
  std::string out;
  for (const Choice& c : items) out += (out.empty() ? "" : ", ") + std::to_string(c.value);
  return out;
}

// Calls f(member) for each member pointer given.
template <class F>
void Each(F&&) {}
template <class F, class M, class... Ms>
void Each(F&& f, M member, Ms... members) {
  // Members are taken first to last, one per call.
  f(member);
  Each(f, members...);
}

}  // namespace

std::string DescribeCorrection(const FieldCorrection& c, int languageIndex) {
  constexpr BilingualText kSetTo = {"%1 set to %2: %3", "%1 设为 %2：%3"};
  // An emptied field shows as "" so the report does not end in nothing.
  return FillIn(Pick(kSetTo, languageIndex),
                {c.label, c.after.empty() ? std::string("\"\"") : c.after, c.reason});
}

std::string DescribeRefusal(const FieldRefusal& r, int languageIndex) {
  constexpr BilingualText kField = {"%1: %2", "%1：%2"};
  constexpr BilingualText kValue = {"%1 \"%2\": %3", "%1 “%2”：%3"};
  // A refusal with no value (e.g. a whole group's) names just the field and the reason.
  if (r.value.empty()) return FillIn(Pick(kField, languageIndex), {r.field, r.reason});
  return FillIn(Pick(kValue, languageIndex), {r.field, r.value, r.reason});
}

std::string ChannelPrefix(int number, int languageIndex) {
  constexpr BilingualText kChannel = {"channel %1: ", "信道 %1："};
  // Uses the grid's name of the channel, not the stored number.
  return FillIn(Pick(kChannel, languageIndex), {ChannelRowName(number)});
}

// scratch_ is a full copy of the caller's state. Applied channels are written there, so each later
// Apply sees the earlier ones while the caller's state stays untouched. The lists come from the
// original state and are computed once.
ChannelApplier::ChannelApplier(const ProgramState& state)
    : state_(state),
      scratch_(std::make_unique<ProgramState>(state)),
      lists_(ChannelEditorRules::BaseLists(state)) {
  scratch_->blockReport = nullptr;
}

ChannelApplier::~ChannelApplier() = default;

ChannelChange ChannelApplier::Apply(const ChannelRecord& wanted, bool fromEditor) {
  Input input;
  input.fromEditor = fromEditor;
  return Apply(wanted, input);
}

// A new channel starts from an empty record, so every field counts as changed. A wanted record
// equal to the stored one returns at once, with no refusals or corrections, unless the caller asks
// for a run even so.
ChannelChange ChannelApplier::Apply(const ChannelRecord& wanted, const Input& input) {
  const int at = FindChannelIndex(scratch_->live, wanted.number);
  const bool isNew = at < 0;
  const ChannelRecord base = isNew ? MakeEmptyChannel(wanted.number)
                                   : scratch_->live.channels[static_cast<std::size_t>(at)];
  if (!isNew && wanted == base && !input.evenUnchanged) {
    ChannelChange same;
    same.record = base;
    return same;
  }
  return Run(base, wanted, isNew, true, input);
}

// Runs the stored record against itself, with store false so the scratch slot gets its previous
// record back. Nothing differs from base, so no list check refuses anything; only what the
// editor's OK would change is reported. An unknown number gives no corrections.
std::vector<FieldCorrection> ChannelApplier::StoredCorrections(int number) {
  const int at = FindChannelIndex(scratch_->live, number);
  if (at < 0) return {};
  const ChannelRecord stored = scratch_->live.channels[static_cast<std::size_t>(at)];
  Input asStored;
  asStored.fromEditor = true;
  return Run(stored, stored, false, false, asStored).corrections;
}

// Runs in three steps: refusals, then the editor's OK on the scratch table, then a correction for
// each field the OK changed. Any refusal ends the run before the table is touched.
ChannelChange ChannelApplier::Run(const ChannelRecord& base, const ChannelRecord& wanted,
                                  bool isNew, bool store, const Input& input) {
  using R = ChannelRecord;
  const int language = state_.LanguageIndex;
  const auto pick = [&](const BilingualText& text) { return Pick(text, language); };
  const int number = wanted.number;
  ChannelChange change;
  change.record = wanted;

  // Which fields the caller changes: every one of a new channel.
  const auto changed = [&](auto... members) {
    bool any = isNew;
    Each([&](auto m) { any = any || !(wanted.*m == base.*m); }, members...);
    return any;
  };
  const bool frequencies = changed(&R::rxFrequency, &R::offset, &R::offsetDirection);
  const bool rxTone = changed(&R::rxToneType, &R::rxCtcssIndex, &R::rxDcsIndex);
  const bool txTone = changed(&R::txToneType, &R::txCtcssIndex, &R::txDcsIndex);
  const bool signalling =
      changed(&R::signalling, &R::dtmfCodeIndex, &R::twoToneCode, &R::fiveToneCode);

  // ---- what no rule of the editor can take ----
  const auto refuse = [&](const char* field, const std::string& value, const std::string& reason) {
    change.refused.push_back({field, value, reason});
  };
  // A list is checked only when asked. The refusal names the values the list holds, e.g. "not in
  // the list (0 to 2)".
  const auto inList = [&](const char* field, int value, const ChoiceList& list, bool asked) {
    if (asked && list.IndexOfValue(value) < 0)
      refuse(field, std::to_string(value), FillIn(pick(kNotInList), {ListValues(list, language)}));
  };
  // The receive frequency is parsed once here and again compared after the OK, to report a changed
  // rx.
  const auto rx = StoredFrequencyUnits(wanted.rxFrequency.View());
  if (frequencies) {
    const std::string rxText = wanted.rxFrequency.Stripped();
    // Empty text and the no-frequency text are both "no receive frequency"; other unreadable text
    // is "not a stored frequency".
    if (rxText.empty() || rxText == kNoFrequency)
      refuse("rxFrequency", rxText, pick(kNoRx));
    else if (!rx)
      refuse("rxFrequency", rxText, pick(kNotFrequency));
    if (!StoredFrequencyUnits(wanted.offset.View()))
      refuse("offset", wanted.offset.Stripped(), pick(kNotFrequency));
    // The direction must be 0, 1 or 2, the three items of this list.
    inList("offsetDirection", wanted.offsetDirection, ChoiceList::Numbered({"", "-", "+"}), true);
    // A frequency outside the band is no slip the editor's band limit mends
    // (a channel of another radio): the window warns, an import refuses it.
    const BandRange band = RangeOf(state_);
    const auto tx = TxUnits(wanted);
    const auto outside = [&](double low, double high) {
      return FillIn(pick(kOutsideBand), {FormatFixed(low, 3), FormatFixed(high, 3)});
    };
    // When rx is refused as outside the band, the transmit band is not checked, so one channel of
    // another radio gets one band refusal.
    const bool rxOutside = rx && Outside(*rx, band.rxLowMHz, band.rxHighMHz);
    if (rxOutside)
      refuse("rxFrequency", UnitsToMHzText(*rx), outside(band.rxLowMHz, band.rxHighMHz));
    // A channel that does not transmit takes the list's first entry, as the window gives it.
    if (FixedTxChannel(number) && tx && !InFixedTxList(*tx) && wanted.txInhibit == 0)
      refuse("txFrequency", UnitsToMHzText(*tx), pick(kNotFixedTx));
    else if (tx && wanted.txInhibit == 0 && !FixedTxChannel(number) && !rxOutside &&
             Outside(*tx, band.txLowMHz, band.txHighMHz))
      refuse("txFrequency", UnitsToMHzText(*tx), outside(band.txLowMHz, band.txHighMHz));
  }
  inList("step", wanted.step, lists_.step, changed(&R::step));
  inList("bandwidth", wanted.bandwidth, lists_.bandwidth, changed(&R::bandwidth));
  inList("txPower", wanted.txPower, lists_.txPower, changed(&R::txPower));
  inList("rxToneType", wanted.rxToneType, lists_.toneType, rxTone);
  inList("txToneType", wanted.txToneType, lists_.toneType, txTone);
  // An index is checked only for the tone type that uses it, so a stale DCS index under a CTCSS
  // type passes.
  inList("rxCtcssIndex", wanted.rxCtcssIndex, lists_.ctcss,
         rxTone && wanted.rxToneType == kToneCtcss);
  inList("txCtcssIndex", wanted.txCtcssIndex, lists_.ctcss,
         txTone && wanted.txToneType == kToneCtcss);
  inList("rxDcsIndex", wanted.rxDcsIndex, lists_.dcs, rxTone && wanted.rxToneType == kToneDcs);
  inList("txDcsIndex", wanted.txDcsIndex, lists_.dcs, txTone && wanted.txToneType == kToneDcs);
  if (signalling) {
    inList("signalling", wanted.signalling, lists_.signalling, true);
    // An option the configuration does not offer stays only where it is stored.
    const SignallingOffers& o = lists_.offers;
    // Indexed by option: 0 (none) is always offered, then DTMF, 2-Tone and 5-Tone as the
    // configuration offers them.
    const bool offered[] = {true, o.dtmf, o.twoTone, o.fiveTone};
    const int option = wanted.signalling;
    // An unoffered option is refused only when the channel did not already store it, so stored
    // channels keep their option.
    if (option >= 1 && option <= 3 && !offered[option] && base.signalling != option)
      refuse("signalling", lists_.signalling.TextOfValue(option), pick(kNotOffered));
    // A 2-Tone or 5-Tone code the channel already stores under the same option is not checked
    // against the current lists. A DTMF index is always checked.
    const auto ownCode = [&](int code, int baseCode) {
      return !isNew && base.signalling == option && code == baseCode;
    };
    if (option == 1) inList("dtmfCodeIndex", wanted.dtmfCodeIndex, lists_.dtmfCodes, true);
    if (option == 2 && !ownCode(wanted.twoToneCode, base.twoToneCode))
      inList("twoToneCode", wanted.twoToneCode, lists_.twoToneCodes, true);
    if (option == 3 && !ownCode(wanted.fiveToneCode, base.fiveToneCode))
      inList("fiveToneCode", wanted.fiveToneCode, lists_.fiveToneCodes, true);
  }
  inList("squelchMode", wanted.squelchMode, lists_.squelchModes, changed(&R::squelchMode));
  inList("dtmfPttId", wanted.dtmfPttId, lists_.pttIdModes, changed(&R::dtmfPttId));
  inList("fiveTonePttId", wanted.fiveTonePttId, lists_.pttIdModes, changed(&R::fiveTonePttId));
  inList("scrambler", wanted.scrambler, lists_.scrambler, changed(&R::scrambler));
  inList("busyLock", wanted.busyLock, lists_.busyLock, changed(&R::busyLock));
  // Stripped once; it is checked here and is the "before" text of the PTT ID correction.
  const std::string code = StripFixedText(wanted.pttIdCode.Str());
  if (changed(&R::pttIdCode) && !HexCode(code)) refuse("pttIdCode", code, pick(kNotHexCode));
  if (!change.refused.empty()) return change;

  // ---- the editor's OK on a working copy that holds the wanted values ----
  Configuration& table = scratch_->live;
  int at = FindChannelIndex(table, number);
  if (at < 0) {
    // A new number needs a free slot; a full table refuses the channel by its number.
    if (table.record.channelCount >= kChannelCapacity) {
      refuse("number", std::to_string(number), pick(kTableFull));
      return change;
    }
    // A new channel goes at the end of the table, and the count grows; a failed save below takes
    // both back.
    at = table.record.channelCount++;
  }
  ChannelRecord& slot = table.channels[static_cast<std::size_t>(at)];
  // Kept so the slot can be restored when the save fails or nothing is to be stored.
  const ChannelRecord previous = slot;
  slot = wanted;
  SilentDialogs silent;
  // The rules are built after the slot holds wanted, so their form starts from the wanted values
  // seen through the editor's lists, reusing lists_.
  ChannelEditorRules rules(*scratch_, number, silent, &lists_);
  ChannelForm form = rules.Form();
  // A name from outside the editor goes through the name box's rule, as if typed there. The
  // editor's own name has already been through it.
  if (changed(&R::name) && !input.fromEditor)
    form.name =
        ApplyTextFieldRule(ChannelEditorRules::NameRule(), StripFixedText(wanted.name.Str()));
  if (signalling) form.signallingTouched = true;
  // A receive tone or an option that comes or goes, as a choice in the
  // editor's lists: the squelch mode follows unless it is given too.
  if (!input.fromEditor && !input.squelchNamed && wanted.squelchMode == base.squelchMode &&
      (wanted.rxToneType != base.rxToneType || wanted.signalling != base.signalling))
    rules.SquelchFollowsChoice(form);
  const ChannelSave save = rules.Save(form);
  // A failed save leaves the table as it was. When storing, it is reported as a missing receive
  // frequency; StoredCorrections just gets no corrections.
  if (save.result != ChannelSave::kWritten) {
    slot = previous;
    if (isNew) --table.record.channelCount;
    if (store) refuse("rxFrequency", wanted.rxFrequency.Stripped(), pick(kNoRx));
    return change;
  }
  ChannelRecord result = rules.Record();
  // A name that pads otherwise (NUL or blanks) reads the same: it keeps its bytes.
  if (StripFixedText(wanted.name.Str()) == StripFixedText(result.name.Str()))
    result.name = wanted.name;
  // Only a storing run leaves the result in the scratch table for later calls.
  slot = store ? result : previous;
  change.record = result;

  // ---- what the rules corrected, field by field ----
  const auto text = [&](int id) { return LanguageText(state_, id); };
  const auto correct = [&](const char* field, const std::string& label, const std::string& before,
                           const std::string& after, const std::string& reason) {
    change.corrections.push_back({field, label, before, after, reason});
  };
  // Without a given reason, a wanted value off the list reads "its first entry", since the editor
  // showed the first item; a listed one reads "as stored". Values no item stands for are shown as
  // numbers.
  const auto listed = [&](const char* field, int label, const ChoiceList& list,
                          std::int16_t R::*member, const std::string& reason) {
    if (wanted.*member == result.*member) return;
    correct(field, text(label), list.TextOfValue(wanted.*member, std::to_string(wanted.*member)),
            list.TextOfValue(result.*member, std::to_string(result.*member)),
            reason.empty() ? pick(list.IndexOfValue(wanted.*member) < 0 ? kFirstOfList : kAsStored)
                           : reason);
  };
  const auto checked = [&](const char* field, int label, std::int16_t R::*member,
                           const std::string& reason) {
    if (wanted.*member == result.*member) return;
    correct(field, text(label), CheckText(wanted.*member != 0, language),
            CheckText(result.*member != 0, language), reason.empty() ? pick(kAsStored) : reason);
  };
  const BandRange band = RangeOf(state_);
  const auto newRx = StoredFrequencyUnits(result.rxFrequency.View());
  // An rx outside the band gets the out-of-band text, else the channel step. The band case only
  // arises where no refusal ran first, e.g. in StoredCorrections.
  if (rx != newRx)
    correct("rxFrequency", text(kLabelRx), FrequencyShown(rx, wanted.rxFrequency.Str()),
            FrequencyShown(newRx, result.rxFrequency.Str()),
            rx && Outside(*rx, band.rxLowMHz, band.rxHighMHz) ? text(kTextOutOfBand)
                                                              : pick(kOnChannelStep));
  // Transmit changes are filed under offset, since tx is derived from rx, offset and direction. A
  // fixed-list channel explains it by the list, an out-of-band tx by the band, else the step.
  const auto tx = TxUnits(wanted), newTx = TxUnits(result);
  if (tx != newTx) {
    std::string reason = pick(kOnChannelStep);
    if (FixedTxChannel(number))
      reason = pick(kFixedTxList);
    else if (tx && Outside(*tx, band.txLowMHz, band.txHighMHz))
      reason = text(kTextOutOfBand);
    correct("offset", text(kLabelTx), FrequencyShown(tx, wanted.offset.Str()),
            FrequencyShown(newTx, result.offset.Str()), reason);
  } else if (!(wanted.offset == result.offset) ||
             wanted.offsetDirection != result.offsetDirection) {
    correct("offset", pick(kOffsetLabel), OffsetShown(wanted), OffsetShown(result),
            pick(kAsStored));
  }
  if (!(wanted.name == result.name))
    correct("name", text(kLabelName), StripFixedText(wanted.name.Str()),
            StripFixedText(result.name.Str()), pick(kNameKeys));
  listed("step", kLabelStep, lists_.step, &R::step, "");
  listed("bandwidth", kLabelBandwidth, lists_.bandwidth, &R::bandwidth, "");
  // Stored channels 1 to 8, the grid's 0 to 7, get the fixed low-power reason.
  listed("txPower", kLabelPower, lists_.txPower, &R::txPower,
         number >= 1 && number <= 8 ? pick(kFixedPower) : "");
  const std::string none = text(kTextNone);
  const auto tone = [&](const char* field, int side, std::int16_t R::*type, std::int16_t R::*ctcss,
                        std::int16_t R::*dcs) {
    // The code in use, as the window shows it (a code no list holds as its number).
    const auto shown = [&](const ChannelRecord& r) {
      // Only the index of the tone type in use counts: a stale index of the other type is no
      // change.
      const int code = r.*type == kToneCtcss ? r.*ctcss : r.*type == kToneDcs ? r.*dcs : 0;
      const int count = r.*type == kToneCtcss ? kCtcssCount : kDcsCount;
      // A code past the end of its table is shown as the type's text and the number, instead of
      // through ToneDisplayText.
      if (r.*type != kToneNone && (code < 0 || code >= count))
        return lists_.toneType.TextOfValue(r.*type) + " " + std::to_string(code);
      return ToneDisplayText(r.*type, r.*ctcss, r.*dcs, none);
    };
    const auto inUse = [&](const ChannelRecord& r) {
      return r.*type == kToneCtcss ? r.*ctcss : r.*type == kToneDcs ? r.*dcs : 0;
    };
    // The reason is "first entry" when the wanted type is off the list or its code had to be shown
    // as a number.
    if (wanted.*type != result.*type || inUse(wanted) != inUse(result))
      correct(field, text(kLabelTone) + " " + text(side), shown(wanted), shown(result),
              pick(lists_.toneType.IndexOfValue(wanted.*type) < 0 ||
                           shown(wanted) !=
                               ToneDisplayText(wanted.*type, wanted.*ctcss, wanted.*dcs, none)
                       ? kFirstOfList
                       : kAsStored));
  };
  tone("rxToneType", kLabelRxSide, &R::rxToneType, &R::rxCtcssIndex, &R::rxDcsIndex);
  tone("txToneType", kLabelTxSide, &R::txToneType, &R::txCtcssIndex, &R::txDcsIndex);
  // Signalling is compared as the text the grid shows, which covers the option and its code
  // together.
  if (ChannelSignallingText(wanted, none) != ChannelSignallingText(result, none))
    correct("signalling", text(kLabelSignalling), ChannelSignallingText(wanted, none),
            ChannelSignallingText(result, none), pick(kAsStored));
  // Any squelch change is put down to the modes on offer following the tones and signalling.
  listed("squelchMode", kLabelSquelch, lists_.squelchModes, &R::squelchMode, pick(kSquelchOffered));
  // The exclusion reason is given only when the other PTT ID was set too; otherwise the list's own
  // reason applies.
  listed("dtmfPttId", kLabelDtmfPttId, lists_.pttIdModes, &R::dtmfPttId,
         wanted.fiveTonePttId > 0 ? pick(kOnePttId) : "");
  listed("fiveTonePttId", kLabelFiveTonePttId, lists_.pttIdModes, &R::fiveTonePttId,
         wanted.dtmfPttId > 0 ? pick(kOnePttId) : "");
  listed("scrambler", kLabelScrambler, lists_.scrambler, &R::scrambler, "");
  listed("busyLock", kLabelBusyLock, lists_.busyLock, &R::busyLock, "");
  checked("txInhibit", kLabelTxInhibit, &R::txInhibit, "");
  checked("compander", kLabelCompander, &R::compander, "");
  checked("scanSkip", kLabelScanSkip, &R::scanSkip, "");
  // Reverse and talk-around are explained by their exclusion only when both were asked for.
  const bool both = wanted.reverse != 0 && wanted.talkAround != 0;
  checked("reverse", kLabelReverse, &R::reverse, both ? pick(kReverseOrTalkAround) : "");
  checked("talkAround", kLabelTalkAround, &R::talkAround, both ? pick(kReverseOrTalkAround) : "");
  if (!(wanted.pttIdCode == result.pttIdCode))
    correct("pttIdCode", pick(kPttIdCodeLabel), code, StripFixedText(result.pttIdCode.Str()),
            pick(kPttIdPadded));
  if (wanted.extraDisplay != result.extraDisplay)
    correct("extraDisplay", pick(kExtraDisplayLabel), std::to_string(wanted.extraDisplay),
            std::to_string(result.extraDisplay), pick(kUnknownValue));
  if (wanted.inUse != result.inUse)
    correct("inUse", pick(kInUseLabel), std::to_string(wanted.inUse), std::to_string(result.inUse),
            pick(kAsStored));
  return change;
}

// Runs the editor's own save first. Only a written record is passed through a fresh applier, which
// reports what an import of the same record would correct.
ChannelEditorOkResult ChannelEditorOk(const ProgramState& state, ChannelEditorRules& rules,
                                      const ChannelForm& form) {
  ChannelEditorOkResult ok;
  ok.save = rules.Save(form);
  if (ok.save.result != ChannelSave::kWritten) return ok;
  ChannelApplier applier(state);
  ok.change = applier.Apply(rules.Record(), true);
  return ok;
}

// ---- the DTMF settings ----

namespace {

constexpr BilingualText kOwnIdCompleted = {"an own ID has 3 digits, completed with 0",
                                           "本机 ID 为 3 位，不足以 0 补齐"};
constexpr BilingualText kDtmfAsStored = {"as the DTMF editor stores it",
                                         "按 DTMF 编辑器的方式保存"};
constexpr BilingualText kNotOwnId = {"an own ID is one to three decimal digits",
                                     "本机 ID 为一至三位十进制数字"};
constexpr BilingualText kNotDtmfCode = {"a code holds the keys 0-9, A-D, * and #",
                                        "码只能包含按键 0-9、A-D、* 和 #"};
constexpr BilingualText kCodeLength = {"a code's length is at most its number of digits",
                                       "码长不能超过其位数"};
constexpr BilingualText kKeysStored = {"a code is stored with E for *, F for # and capitals",
                                       "码以 E 代替 *、F 代替 #、字母大写保存"};
constexpr BilingualText kLengthFollows = {"a code's length is its number of digits",
                                          "码长等于其位数"};

// Both ends inclusive.
bool Within(int value, int low, int high) {
  return value >= low && value <= high;
}

// The values each list of the DTMF editor holds.
struct DtmfList {
  const char* field;
  // The member each list edits, a test of the values it holds, and those values as text for the
  // refusal.
  std::int16_t DtmfSettings::*member;
  bool (*holds)(int value);
  const char* values;
  // Also refused by an import: lists that hold 0, the value of a record never
  // written, so that every text written out reads back.
  bool imported;
};

// clang-format off
const DtmfList kDtmfLists[] = {
    {"aniMode",           &DtmfSettings::aniMode,           [](int v) { return Within(v, 0, 1); },   "0 to 1",        true},
    {"sendDurationIndex", &DtmfSettings::sendDurationIndex, [](int v) { return Within(v, 0, 5); },   "0 to 5",        true},
    {"pttIdMode",         &DtmfSettings::pttIdMode,         [](int v) { return Within(v, 0, 3); },   "0 to 3",        true},
    {"separatorCode",     &DtmfSettings::separatorCode,     [](int v) { return Within(v, 10, 15); }, "10 to 15",      false},
    {"groupCode",         &DtmfSettings::groupCode,         [](int v) { return Within(v, 10, 15) || v == 255; }, "10 to 15, 255", false},
    {"decodeResponse",    &DtmfSettings::decodeResponse,    [](int v) { return Within(v, 0, 2); },   "0 to 2",        true},
    {"firstDigitDelay",   &DtmfSettings::firstDigitDelay,   [](int v) { return Within(v, 0, 250); }, "0 to 250",      false},
    {"preSendDelay",      &DtmfSettings::preSendDelay,      [](int v) { return Within(v, 1, 250); }, "1 to 250",      false},
    {"resetTime",         &DtmfSettings::resetTime,         [](int v) { return Within(v, 0, 250); }, "0 to 250",      false},
    {"postSendDelay",     &DtmfSettings::postSendDelay,     [](int v) { return Within(v, 1, 250); }, "1 to 250",      false},
    {"pauseTime",         &DtmfSettings::pauseTime,         [](int v) { return v == 0 || Within(v, 5, 75); }, "0, 5 to 75", false},
    {"sideTone",          &DtmfSettings::sideTone,          [](int v) { return Within(v, 0, 1); },   "0 to 1",        false},
};
// clang-format on

std::string DtmfPath(const std::string& field) {
  return "DtmfSettings." + field;
}

// Calls f(path, code of a, code of b) for each of the 20 codes.
template <class A, class B, class F>
void EachCode(A& a, B& b, F&& f) {
  for (std::size_t i = 0; i < a.memoryCode.size(); ++i)
    f("memoryCode." + std::to_string(i), a.memoryCode[i], b.memoryCode[i]);
  f(std::string("pttIdBeginCode"), a.pttIdBeginCode, b.pttIdBeginCode);
  f(std::string("pttIdEndCode"), a.pttIdEndCode, b.pttIdEndCode);
  f(std::string("killCode"), a.killCode, b.killCode);
  f(std::string("stunCode"), a.stunCode, b.stunCode);
}

}  // namespace

// Checks only the lists marked imported, changed or not; the others are left to the editor.
std::vector<FieldRefusal> UnlistedDtmfValues(const DtmfSettings& settings) {
  std::vector<FieldRefusal> out;
  for (const DtmfList& list : kDtmfLists)
    if (list.imported && !list.holds(settings.*list.member))
      out.push_back({DtmfPath(list.field), std::to_string(settings.*list.member),
                     std::string("not in the list (") + list.values + ")"});
  return out;
}

// Refuses a code with keys no DTMF key stands for, a changed list value off its list and a bad own
// ID. The rest then goes through DtmfRules' OK on a working copy. Members wanted leaves as before
// keep their bytes, and changed codes keep the stored form made here.
DtmfChange ApplyDtmfChange(const ProgramState& state, const DtmfSettings& before,
                           const DtmfSettings& wanted) {
  const auto pick = [&](const BilingualText& text) { return Pick(text, state.LanguageIndex); };
  DtmfChange change;
  DtmfSettings work = wanted;
  const SettingsShown shown(state);
  // The codes: the window's keys into the stored form, the length following the digits.
  std::vector<std::string> changedCodes;
  std::vector<std::pair<std::string, const BilingualText*>> codeCorrections;
  const std::string storedKeys = "0123456789ABCDEF";
  EachCode(work, before, [&](const std::string& name, auto& code, const auto& old) {
    // Only codes that differ from before are converted or checked.
    if (code == old) return;
    changedCodes.push_back(name);
    std::string digits = code.digits.Stripped();
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Example: "12*#a" becomes "12*#A" and then, by kKeysStored, "12EFA". That differs from what
    // was given, so a key correction is noted.
    digits = DigitsToStored(digits);
    // Any character outside 0-9 and A-F after the conversion is no DTMF key.
    if (digits.find_first_not_of(storedKeys) != std::string::npos) {
      change.refused.push_back(
          {DtmfPath(name + ".digits"), code.digits.Stripped(), pick(kNotDtmfCode)});
      return;
    }
    if (digits != code.digits.Stripped())
      codeCorrections.push_back({name + ".digits", &kKeysStored});
    code.digits = digits;
    const int length = static_cast<int>(digits.size());
    // New digits set the length to their count. A correction is noted only when the caller also
    // changed the length to something else: old "123" length 3, wanted "12345" length 4 gives
    // length 5.
    if (!(code.digits == old.digits)) {
      if (code.length != old.length && code.length != length)
        codeCorrections.push_back({name + ".length", &kLengthFollows});
      code.length = static_cast<std::int16_t>(length);
    } else if (!Within(code.length, 0, length)) {
      change.refused.push_back(
          {DtmfPath(name + ".length"), std::to_string(code.length), pick(kCodeLength)});
    }
  });
  // Unchanged list values are not checked, so a stored value off its list survives.
  for (const DtmfList& list : kDtmfLists)
    if (work.*list.member != before.*list.member && !list.holds(work.*list.member))
      change.refused.push_back({DtmfPath(list.field), std::to_string(work.*list.member),
                                std::string("not in the list (") + list.values + ")"});
  const bool idChanged = !(work.selfId == before.selfId);
  const std::string id = work.selfId.Stripped();
  if (idChanged && (!IsDecimalDigits(id) || id.size() > 3))
    change.refused.push_back({DtmfPath("selfId"), id, pick(kNotOwnId)});
  if (!change.refused.empty()) return change;

  // The editor's OK on a working copy of the wanted values.
  DtmfRules rules(state, work);
  // A refusal from the editor's save is filed under the kill code.
  if (const auto refused = rules.Save(rules.Form())) {
    change.refused.push_back(
        {DtmfPath("killCode"), work.killCode.digits.Stripped(), refused->message});
    return change;
  }
  DtmfSettings result = rules.Settings();
  // What wanted leaves as before keeps its bytes.
  for (const DtmfList& list : kDtmfLists)
    if (work.*list.member == before.*list.member) result.*list.member = before.*list.member;
  if (!idChanged) result.selfId = before.selfId;
  EachCode(result, before, [&](const std::string& name, auto& kept, const auto& old) {
    if (std::find(changedCodes.begin(), changedCodes.end(), name) == changedCodes.end()) kept = old;
  });
  // A changed code as stored above: the stored form with its length.
  EachCode(result, work, [&](const std::string& name, auto& kept, const auto& code) {
    if (std::find(changedCodes.begin(), changedCodes.end(), name) != changedCodes.end())
      kept = code;
  });
  // A code as given, and as stored (the keys the window shows).
  for (const auto& [member, reason] : codeCorrections)
    change.corrections.push_back(shown.Correction(member, wanted, result, pick(*reason)));
  for (const DtmfList& list : kDtmfLists)
    if (work.*list.member != result.*list.member)
      change.corrections.push_back(shown.Correction(list.field, work, result, pick(kDtmfAsStored)));
  if (!(work.selfId == result.selfId))
    change.corrections.push_back(shown.Correction("selfId", work, result, pick(kOwnIdCompleted)));
  change.settings = result;
  return change;
}

// ---- the scan, alert, 2-Tone and 5-Tone settings ----

namespace {

constexpr BilingualText kGroupAsStored = {"as its editor stores it", "按其编辑器的方式保存"};
constexpr BilingualText kNotInItsList = {"not in its editor's list", "不在其编辑器的列表中"};
constexpr BilingualText kNotPassword = {"a password is up to 6 digits", "密码最多 6 位数字"};

// Calls changed(member) for each member that after holds otherwise than
// before, an array entry by its index ("codes.3").
template <class G, class F>
void EachChanged(const G& before, const G& after, F&& changed) {
  // Array members are compared entry by entry and named by index, e.g. "codes.3"; other members by
  // name.
  fields::ForEach<G>([&](const auto& field) {
    const auto& b = field.Of(before);
    const auto& a = field.Of(after);
    if constexpr (fields::IsArray<std::remove_cvref_t<decltype(b)>>::value) {
      for (std::size_t i = 0; i < b.size(); ++i)
        if (!(a[i] == b[i])) changed(std::string(field.name) + "." + std::to_string(i));
    } else if (!(a == b)) {
      changed(std::string(field.name));
    }
  });
}

// result: the editor's OK on wanted. Members wanted leaves as before keep
// their bytes (array entries one by one); what the editor changed in the
// others is a correction.
template <class G>
void KeepAndCompare(const SettingsShown& shown, const std::string& group, const G& before,
                    const G& wanted, G& result, const std::string& reason,
                    std::vector<FieldCorrection>& out,
                    std::vector<FieldRefusal>* refused = nullptr) {
  // For each member: unchanged in wanted means restore before's bytes. Changed but stored
  // otherwise means a refusal when refused is given (the list editors), else a correction.
  fields::ForEach<G>([&](const auto& field) {
    const auto& b = field.Of(before);
    const auto& w = field.Of(wanted);
    auto& r = field.Of(result);
    const auto one = [&](const auto& bv, const auto& wv, auto& rv, const std::string& member) {
      if (wv == bv)
        rv = bv;
      else if (!(rv == wv) && refused)
        refused->push_back({group + "." + member, StoredValueText(wv), reason});
      else if (!(rv == wv))
        out.push_back(shown.Correction(member, wanted, result, reason));
    };
    if constexpr (fields::IsArray<std::remove_cvref_t<decltype(b)>>::value) {
      for (std::size_t i = 0; i < b.size(); ++i)
        one(b[i], w[i], r[i], std::string(field.name) + "." + std::to_string(i));
    } else {
      one(b, w, r, field.name);
    }
  });
}

// The option editor: a changed list value must be one of its list (a pick
// then runs the list's reactions), the power-on message takes the keys of
// its boxes, the password six digits at most.
void ApplyOptionChange(const ProgramState& state, const SettingsShown& shown,
                       const ConfigRecord& before, const std::string& notListed,
                       GroupChange& change) {
  // The state already holds the wanted record; a copy holding before gives the lists as they were,
  // so only values that differ from those count as asked.
  const ConfigRecord& wanted = state.live.record;
  auto old = std::make_unique<ProgramState>(state);
  old->live.record = before;
  const OptionRules was(*old);
  OptionRules rules(state);
  // The values asked for, before a pick's reactions change any: the display
  // list sets the work mode and the power-on display, and a work mode the
  // display forces takes no pick, as in the window.
  std::array<int, kOptionListCount> asked{};
  // Every list value is read before any pick, because a pick's reactions change other lists, e.g.
  // the display list sets the work mode.
  for (int list = 0; list < kOptionListCount; ++list) asked[list] = rules.ListValue(list);
  for (int list = 0; list < kOptionListCount; ++list) {
    const int value = asked[list];
    if (value == was.ListValue(list)) continue;
    // A work mode the display forces takes the pick 1 whatever was asked, as in the window.
    if (list == OptionRules::kWorkModeList && !rules.WorkModeEnabled()) {
      rules.Pick(list, 1);  // the channel display shows channels in channel mode only
      continue;
    }
    if (rules.List(list).IndexOfValue(value) >= 0) {
      rules.Pick(list, value);
    } else {
      // An unlisted value is refused by list index, with the list's caption when it has one.
      const int label = OptionRules::ListLabelId(list);
      change.refused.push_back({"OptionSettings list " + std::to_string(list) +
                                    (label ? " (" + LanguageText(state, label) + ")" : ""),
                                std::to_string(value), notListed});
    }
  }
  MessageBoxes boxes = rules.Boxes();
  // Message boxes go through the box rule only when the message changed, so a stored message keeps
  // keys the rule would drop.
  if (!(wanted.option.powerOnMessage == before.option.powerOnMessage))
    for (std::string& box : boxes) box = ApplyTextFieldRule(OptionRules::MessageBoxRule(), box);
  const std::string password = rules.Password();
  // A changed password is refused when the rule would alter it, e.g. seven digits.
  if (!(wanted.option.powerOnPassword == before.option.powerOnPassword) &&
      ApplyTextFieldRule(OptionRules::PasswordRule(), password) != password)
    change.refused.push_back(
        {"OptionSettings.powerOnPassword", password, Pick(kNotPassword, state.LanguageIndex)});
  if (!change.refused.empty()) return;
  // Kept from before the save: a member no pick changed and wanted left alone keeps its old bytes.
  const OptionWork picked = rules.Work();
  rules.Save(boxes, rules.PasswordEnabled(), password);
  change.record.option = rules.Work().option;
  change.record.optionExtra = rules.Work().extra;
  const std::string reason = Pick(kGroupAsStored, state.LanguageIndex);
  // What wanted leaves as before, and no pick changed, keeps its bytes,
  // member by member.
  fields::ForEach<OptionSettings>([&](const auto& field) {
    const auto& b = field.Of(before.option);
    const auto& p = field.Of(picked.option);
    if constexpr (fields::IsArray<std::remove_cvref_t<decltype(b)>>::value) {
      for (std::size_t i = 0; i < b.size(); ++i)
        if (field.Of(wanted.option)[i] == b[i] && p[i] == b[i])
          field.Of(change.record.option)[i] = b[i];
    } else if (field.Of(wanted.option) == b && p == b) {
      field.Of(change.record.option) = b;
    }
  });
  for (std::size_t i = 0; i < before.optionExtra.size(); ++i)
    if (wanted.optionExtra[i] == before.optionExtra[i] && picked.extra[i] == before.optionExtra[i])
      change.record.optionExtra[i] = before.optionExtra[i];
  // What the editor stores otherwise than wanted.
  const OptionWork given{wanted.option, wanted.optionExtra},
      stored{change.record.option, change.record.optionExtra};
  // What remains different from wanted is a correction, in option members and in the extra bytes.
  EachChanged(given.option, stored.option, [&](const std::string& member) {
    change.corrections.push_back(shown.Correction(member, given, stored, reason));
  });
  for (std::size_t i = 0; i < given.extra.size(); ++i)
    if (given.extra[i] != stored.extra[i])
      change.corrections.push_back(
          shown.Correction("optionExtra." + std::to_string(i), given, stored, reason));
}

}  // namespace

// Compares the wanted record in the state with before, group by group. Only changed groups run
// their editor's OK. Scan and alert refuse values off their lists; 2-Tone and 5-Tone report
// corrections, and 5-Tone refusals are filed under the whole group.
GroupChange ApplyGroupChanges(const ProgramState& state, const ConfigRecord& before) {
  const ConfigRecord& wanted = state.live.record;
  const std::string reason = Pick(kGroupAsStored, state.LanguageIndex);
  // The scan and alert editors are made of lists: a value they do not keep is none of theirs.
  const std::string notListed = Pick(kNotInItsList, state.LanguageIndex);
  GroupChange change;
  change.record = wanted;
  const SettingsShown shown(state);
  if (!(wanted.option == before.option) || wanted.optionExtra != before.optionExtra)
    ApplyOptionChange(state, shown, before, notListed, change);
  if (!(wanted.scan == before.scan)) {
    ScanRules rules(state);
    rules.Save(rules.Shown());
    change.record.scan = rules.Settings();
    KeepAndCompare(shown, "ScanSettings", before.scan, wanted.scan, change.record.scan, notListed,
                   change.corrections, &change.refused);
  }
  if (!(wanted.alert == before.alert)) {
    AlertRules rules(state);
    rules.Save(rules.Form());
    change.record.alert = rules.Settings();
    KeepAndCompare(shown, "AlertSettings", before.alert, wanted.alert, change.record.alert,
                   notListed, change.corrections, &change.refused);
  }
  if (!(wanted.twoTone == before.twoTone)) {
    TwoToneRules rules(state);
    rules.Save(rules.Form());
    change.record.twoTone = rules.Settings();
    KeepAndCompare(shown, "TwoToneSettings", before.twoTone, wanted.twoTone, change.record.twoTone,
                   reason, change.corrections);
  }
  if (!(wanted.fiveTone == before.fiveTone)) {
    FiveToneRules rules(state);
    // The 5-Tone save's refusals carry no value, only the editor's message.
    for (const Refusal& r : rules.Save(rules.Form(), 0, {}))
      change.refused.push_back({"FiveToneSettings", "", r.message});
    change.record.fiveTone = rules.Settings();
    KeepAndCompare(shown, "FiveToneSettings", before.fiveTone, wanted.fiveTone,
                   change.record.fiveTone, reason, change.corrections);
  }
  return change;
}

// Runs each editor's OK on the stored settings and reports every member it would store otherwise.
// DTMF and 5-Tone are compared only when their save refuses nothing. For the option editor, only
// the option members are compared, not the extra bytes.
std::vector<FieldCorrection> StoredGroupCorrections(const ProgramState& state) {
  const ConfigRecord& stored = state.live.record;
  const std::string reason = Pick(kGroupAsStored, state.LanguageIndex);
  std::vector<FieldCorrection> out;
  const SettingsShown shown(state);
  OptionRules option(state);
  option.Save(option.Boxes(), option.PasswordEnabled(), option.Password());
  const OptionWork storedOption{stored.option, stored.optionExtra};
  EachChanged(stored.option, option.Work().option, [&](const std::string& member) {
    out.push_back(shown.Correction(member, storedOption, option.Work(), reason));
  });
  // Takes both groups as given, so each comparison names the member in that group's own terms.
  const auto compare = [&](const auto& before, const auto& after) {
    EachChanged(before, after, [&](const std::string& member) {
      out.push_back(shown.Correction(member, before, after, reason));
    });
  };
  DtmfRules dtmf(state);
  if (!dtmf.Save(dtmf.Form())) compare(stored.dtmf, dtmf.Settings());
  ScanRules scan(state);
  scan.Save(scan.Shown());
  compare(stored.scan, scan.Settings());
  AlertRules alert(state);
  alert.Save(alert.Form());
  compare(stored.alert, alert.Settings());
  TwoToneRules twoTone(state);
  twoTone.Save(twoTone.Form());
  compare(stored.twoTone, twoTone.Settings());
  FiveToneRules fiveTone(state);
  if (fiveTone.Save(fiveTone.Form(), 0, {}).empty()) compare(stored.fiveTone, fiveTone.Settings());
  return out;
}

}  // namespace krv
