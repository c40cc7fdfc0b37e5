/*
 * Holds the channel editor's rules: the lists a channel can choose from, the filling of the form
 * from a stored record, the reactions of the form's lists and boxes to each choice, and the OK
 * that turns a form into a record. A ChannelEditorRules object copies one channel (or an empty
 * one) into work_, builds its lists and fills form_. Callers change a form through the reaction
 * methods; Save then writes work_ and records the result that CommitTo later applies to a
 * configuration. Rows renders the record for the printed report. ApplyChannelEdit drives the same
 * rules channel by channel for an edit of several channels and hands each result to
 * ChannelApplier.
 */
#include "editors/channel_editor_rules.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "app/band_state.h"
#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "base/user_dialogs.h"
#include "editors/channel_apply.h"
#include "editors/named_choices.h"
#include "editors/signalling_common.h"
#include "formats/band_table.h"
#include "formats/frequency.h"
#include "formats/tone_tables.h"
#include "formats/value_names.h"
#include "model/channel_table.h"

namespace krv {

// The fixed transmit choices of channels 9 to 15, as the list shows them; FillForm finds a
// frequency among them by its three-decimal text.
const std::array<const char*, kFixedTxCount> kFixedTxFrequencies = {
    "462.550", "462.575", "462.600", "462.625", "462.650", "462.675", "462.700", "462.725",
    "467.550", "467.575", "467.600", "467.625", "467.650", "467.675", "467.700", "467.725",
};

namespace {

constexpr int kOutOfBand = 2001;
constexpr const char* kVfoNotEmpty = "VFO can't be null!";
constexpr int kDtmfCodes = 16;

// Stored numbers 9 to 15 have the fixed transmit list; stored numbers 1 to 8 have a fixed power.
bool FixedTxChannel(int number) {
  return number >= 9 && number <= 15;
}
bool FixedPowerChannel(int number) {
  return number >= 1 && number <= 8;
}

// Only spaces are trimmed: "  462.55 " gives "462.55", and a text of spaces only gives "".
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Frequencies compared in 10 Hz units.
std::int64_t Units(const std::string& mhz) {
  // 1 MHz is 100000 units, so "462.550" gives 46255000; rounding to a whole unit lets frequencies
  // be compared and subtracted as integers, not as doubles.
  return RoundHalfEven(ParseDecimal(mhz) * 100000.0);
}

// Returns value when the list holds it, else the list's first value, else -1 for an empty list;
// most callers clamp with std::max(0, ...), while the 2-Tone and 5-Tone codes keep the -1.
int InList(const ChoiceList& list, int value) {
  return list.IndexOfValue(value) >= 0 ? value : (list.Empty() ? -1 : list.Items()[0].value);
}

std::int16_t Int16(int v) {
  return static_cast<std::int16_t>(v);
}

// The stored form of the PTT ID code: its text padded on the right with "0".
std::string PaddedPttIdCode(const std::string& code) {
  // Example: "12" becomes "12000"; a code of five or more characters is kept as it is.
  std::string c = StripFixedText(code);
  if (c.size() < 5) c.append(5 - c.size(), '0');
  return c;
}

// The row labels of the printed report, in the window's order. Rows whose
// signalling is not offered are left out by the caller.
enum ReportRow {
  // The order of these rows is the order of kIds in ReportLabel and of the values in Rows; a new
  // row must take the same index in all three.
  kRowRx,
  kRowTx,
  kRowName,
  kRowStep,
  kRowBandwidth,
  kRowPower,
  kRowRxTone,
  kRowTxTone,
  kRowSignalling,
  kRowSquelch,
  kRowDtmfPttId,
  kRowFiveTonePttId,
  kRowScrambler,
  kRowBusyLock,
  kRowTxInhibit,
  kRowCompander,
  kRowScanSkip,
  kRowReverse,
  kRowTalkAround,
  kRowCount
};

std::string ReportLabel(const ProgramState& state, int row) {
  // kIds is indexed by ReportRow; the receive and transmit tone rows share one text id and are
  // told apart by the suffix added below.
  static constexpr int kIds[kRowCount] = {1101, 1140, 1103, 1104, 1106, 1109, 1107,
                                          1107, 1110, 1745, 1743, 1744, 1742, 1717,
                                          1105, 1746, 1111, 1207, 1114};
  std::string label = LanguageText(state, kIds[row]);
  if (row == kRowRxTone) label += " " + LanguageText(state, 1112);
  if (row == kRowTxTone) label += " " + LanguageText(state, 1113);
  return label;
}

// Only the two PTT ID rows depend on what signalling is offered; every other row is always shown.
bool ReportRowShown(const SignallingOffers& offers, int row) {
  if (row == kRowDtmfPttId) return offers.dtmf;
  if (row == kRowFiveTonePttId) return offers.fiveTone;
  return true;
}

}  // namespace

// ---- lists and filling ----

ChannelLists ChannelEditorRules::BaseLists(const ProgramState& state) {
  // Built from state alone; the constructor then narrows the option list and may add the channel's
  // own code to a copy, so a shared base (as ApplyChannelEdit passes) is never changed.
  ChannelLists l;
  l.step = ChoiceList::Numbered(StepList(state.BandCode));
  l.bandwidth = NamedChoices(state, value_names::bandwidth);
  l.txPower = NamedChoices(state, value_names::txPower);
  l.toneType = NamedChoices(state, value_names::toneType);
  for (int i = 0; i < kCtcssCount; ++i) l.ctcss.Add(CtcssText(i), i);
  for (int i = 0; i < kDcsCount; ++i) l.dcs.Add(DcsDisplayText(i), i);
  l.signalling = NamedChoices(state, value_names::signalling);
  // DTMF codes are stored from 0 and shown as M1 to M16.
  for (int i = 0; i < kDtmfCodes; ++i) l.dtmfCodes.Add("M" + std::to_string(i + 1), i);
  const ConfigRecord& r = state.Config();
  // Only 2-Tone entries and 5-Tone special calls marked in use (empty == 0) become choosable
  // codes, with the entry's index as both text and value.
  for (int i = 0; i < 32; ++i)
    if (r.twoTone.codes[static_cast<std::size_t>(i)].empty == 0)
      l.twoToneCodes.Add(std::to_string(i), i);
  for (int i = 0; i < 100; ++i)
    if (r.fiveTone.specialCalls[static_cast<std::size_t>(i)].empty == 0)
      l.fiveToneCodes.Add(std::to_string(i), i);
  for (int i = 0; i < kFixedTxCount; ++i)
    l.fixedTx.Add(kFixedTxFrequencies[static_cast<std::size_t>(i)], i);
  l.pttIdModes = NamedChoices(state, value_names::pttIdMode);
  l.scrambler = NamedChoices(state, value_names::scrambler);
  l.busyLock = NamedChoices(state, value_names::busyLock);
  l.squelchModes = NamedChoices(state, value_names::squelchMode);
  l.offers = OfferedSignalling(state);
  return l;
}

ChannelEditorRules::ChannelEditorRules(const ProgramState& state, int number, UserDialogs& dialogs,
                                       const ChannelLists* base)
    : state_(state), dialogs_(dialogs), number_(number) {
  // A channel without an entry starts from MakeEmptyChannel; hadEntry_ later decides in
  // WriteValues whether the stored bytes are the base of the written record.
  const int index = FindChannelIndex(state.live, number);
  hadEntry_ = index >= 0;
  stored_ =
      hadEntry_ ? state.live.channels[static_cast<std::size_t>(index)] : MakeEmptyChannel(number);
  work_ = stored_;
  lists_ = base ? *base : BaseLists(state);
  // The option list: what is offered, and always the channel's own option, so
  // that opening and OK never drop a stored signalling.
  const SignallingOffers& o = lists_.offers;
  // offered is indexed by the option's value, and option 0 (none) is always kept; e.g. a stored
  // 2-Tone channel keeps option 2 even when 2-Tone is not offered.
  const bool offered[] = {true, o.dtmf || stored_.signalling == 1,
                          o.twoTone || stored_.signalling == 2,
                          o.fiveTone || stored_.signalling == 3};
  ChoiceList options;
  for (const Choice& c : lists_.signalling.Items())
    if (offered[c.value]) options.Add(c.text, c.value);
  lists_.signalling = options;
  // Likewise its own code, when the entry it names is not in use.
  auto keepOwnCode = [](ChoiceList& codes, int code, int count) {
    // Nothing is added for a code outside 0..count-1 or already listed; otherwise it goes before
    // the first larger value, keeping the list ascending: codes 1, 4 with own code 3 give 1, 3, 4.
    if (code < 0 || code >= count || codes.IndexOfValue(code) >= 0) return;
    std::vector<Choice> items = codes.Items();
    const auto at =
        std::find_if(items.begin(), items.end(), [&](const Choice& c) { return c.value > code; });
    items.insert(at, {std::to_string(code), code});
    codes = ChoiceList(std::move(items));
  };
  if (stored_.signalling == 2) keepOwnCode(lists_.twoToneCodes, stored_.twoToneCode, 32);
  if (stored_.signalling == 3) keepOwnCode(lists_.fiveToneCodes, stored_.fiveToneCode, 100);
  // FillForm reads lists_, so the list changes above must come first.
  form_ = FillForm();
}

ChannelForm ChannelEditorRules::FillForm() const {
  const ChannelRecord& c = work_;
  ChannelForm f;
  std::string problem;
  f.rxText = StoredToFreqText(c.rxFrequency.Str(), state_.RxLowMHz, &problem);
  // std::exchange empties problem after showing it, so the offset conversion's check below sees
  // only a message of its own.
  if (!problem.empty()) dialogs_.ShowMessage(std::exchange(problem, {}));
  const std::string offsetText = StoredToOffsetText(c.offset.Str(), &problem);
  if (!problem.empty()) dialogs_.ShowMessage(problem);
  std::string tx = f.rxText;
  // Direction 1 subtracts the offset and 2 adds it; any other direction leaves the transmit text
  // equal to the receive text. Example: 462.55000 with offset 5.00000 and direction 2 gives
  // 467.55000.
  if (!f.rxText.empty() && !offsetText.empty() &&
      (c.offsetDirection == 1 || c.offsetDirection == 2)) {
    const std::int64_t rx = Units(f.rxText), offset = Units(offsetText);
    tx = FormatFixed(
        static_cast<double>(c.offsetDirection == 1 ? rx - offset : rx + offset) / 100000.0, 5);
  }
  if (!tx.empty()) {
    f.txText = FormatFixed(ParseDecimal(tx), 5);
    if (FixedTxChannel(number_)) {
      std::string three = FormatFixed(ParseDecimal(tx), 3);
      // The list texts have three integer digits, so a shorter integer part gets leading zeros
      // before the lookup; a frequency the lookup does not find leaves no fixed choice, which
      // RxEdited below fills with the list's first entry.
      if (three.find('.') < 3) three.insert(0, 3 - three.find('.'), '0');
      f.fixedTx = lists_.fixedTx.IndexOfText(three);
    }
  }
  // The name box holds at most 7 characters, as NameRule and WriteValues limit it.
  f.name = StripFixedText(c.name.View()).substr(0, 7);
  f.step = std::max(0, InList(lists_.step, c.step));
  f.bandwidth = std::max(0, InList(lists_.bandwidth, c.bandwidth));
  // Channels 1-8 always show power 2; elsewhere a stored 3 is shown as 2, and a value the list
  // lacks falls to the list's first.
  f.txPower = FixedPowerChannel(number_)
                  ? 2
                  : std::max(0, InList(lists_.txPower, c.txPower == 3 ? 2 : c.txPower));
  f.signalling = c.signalling >= 1 && c.signalling <= 3 ? c.signalling : 0;
  f.rxToneType = std::max(0, InList(lists_.toneType, c.rxToneType));
  f.txToneType = std::max(0, InList(lists_.toneType, c.txToneType));
  f.scrambler = std::max(0, InList(lists_.scrambler, c.scrambler));
  f.dtmfPttId = std::max(0, InList(lists_.pttIdModes, c.dtmfPttId));
  f.fiveTonePttId = std::max(0, InList(lists_.pttIdModes, c.fiveTonePttId));
  if (f.fiveTonePttId > 0) f.dtmfPttId = 0;  // the two PTT ID lists reset each other
  // The squelch is checked here before reverse is set, and again by RebuildSquelch once reverse
  // and talk-around are known, because with reverse on the transmit tone decides which modes are
  // offered.
  f.squelchMode = SquelchChoices(f).IndexOfValue(c.squelchMode) >= 0 ? c.squelchMode : 0;
  f.busyLock = std::max(0, InList(lists_.busyLock, c.busyLock));
  f.txInhibit = c.txInhibit != 0;
  f.talkAround = c.talkAround != 0;
  // Reverse and talk-around exclude each other; when both are stored, talk-around wins.
  f.reverse = c.reverse != 0 && !f.talkAround;
  RebuildSquelch(f);
  f.compander = c.compander != 0;
  f.scanSkip = c.scanSkip != 0;
  f.dtmfCode = std::max(0, InList(lists_.dtmfCodes, c.dtmfCodeIndex));
  // These two keep -1 from InList when no code is in use, unlike the clamped fields.
  f.twoToneCode = InList(lists_.twoToneCodes, c.twoToneCode);
  f.fiveToneCode = InList(lists_.fiveToneCodes, c.fiveToneCode);
  f.rxCtcss = std::max(0, InList(lists_.ctcss, c.rxCtcssIndex));
  f.txCtcss = std::max(0, InList(lists_.ctcss, c.txCtcssIndex));
  f.rxDcs = std::max(0, InList(lists_.dcs, c.rxDcsIndex));
  f.txDcs = std::max(0, InList(lists_.dcs, c.txDcsIndex));
  // A channel 9-15 with a receive frequency always has a fixed transmit choice.
  if (!Trimmed(f.rxText).empty()) RxEdited(f);
  return f;
}

ChannelEnabling ChannelEditorRules::Enabling(const ChannelForm& form, bool rxEdited) const {
  ChannelEnabling e;
  // The receive box and fixed list apply only to channels 9-15; every setting needs a receive
  // text; power also needs a channel outside 1-8; the scrambler also needs rxEdited on a channel
  // 9-15.
  e.rxBox = FixedTxChannel(number_);
  e.fixedTxList = FixedTxChannel(number_);
  e.settings = !Trimmed(form.rxText).empty();
  e.power = e.settings && !FixedPowerChannel(number_);
  e.scrambler = e.settings && rxEdited && e.rxBox;
  e.dtmfPttIdRow = lists_.offers.dtmf;
  e.fiveTonePttIdRow = lists_.offers.fiveTone;
  return e;
}

// ---- reactions ----

ChoiceList ChannelEditorRules::SquelchChoices(const ChannelForm& form) const {
  // Modes by what is in use: nothing gives {0}, a tone only {0, 1}, an option only {0, 2}, both
  // {0, 1, 2, 3, 4}; with reverse on, the transmit tone type counts as the tone.
  const bool tone = form.reverse ? form.txToneType != 0 : form.rxToneType != 0;
  const bool option = form.signalling != 0;
  std::vector<int> modes = {0};
  if (tone && option)
    modes.insert(modes.end(), {1, 2, 3, 4});
  else if (tone)
    modes.push_back(1);
  else if (option)
    modes.push_back(2);
  ChoiceList list;
  for (int m : modes) list.Add(lists_.squelchModes.TextOfValue(m), m);
  return list;
}

void ChannelEditorRules::RebuildSquelch(ChannelForm& form) const {
  // A mode no longer on offer falls back to 0; a mode still offered is kept.
  if (SquelchChoices(form).IndexOfValue(form.squelchMode) < 0) form.squelchMode = 0;
}

namespace {
// With the squelch at its first mode and a tone or an option in use, the
// squelch takes the second mode on offer.
void SquelchFollows(const ChoiceList& modes, ChannelForm& form) {
  // Example: squelch 0, receive tone CTCSS, no option: the modes are {0, 1}, so the squelch
  // becomes 1. A squelch already above 0 is never moved.
  if (form.squelchMode == 0 && (form.rxToneType != 0 || form.signalling != 0) && modes.Size() > 1)
    form.squelchMode = modes.Items()[1].value;
}
}  // namespace

void ChannelEditorRules::RxEdited(ChannelForm& form) const {
  // Only the channels with the fixed transmit list: for any other channel the
  // transmit frequency never comes from that list.
  if (!FixedTxChannel(number_) || Trimmed(form.rxText).empty() || form.fixedTx >= 0) return;
  FixedTxChosen(form, 0);
}

void ChannelEditorRules::FixedTxChosen(ChannelForm& form, int position) const {
  // A position outside the list changes nothing.
  const Choice* c = lists_.fixedTx.At(position);
  if (!c) return;
  form.fixedTx = position;
  form.txText = c->text;
}

void ChannelEditorRules::RxToneTypeChosen(ChannelForm& form, int type) const {
  form.rxToneType = type;
  // A newly chosen type starts at its list's first code (index 0); the other type's code is kept.
  if (type == kToneCtcss) form.rxCtcss = 0;
  if (type == kToneDcs) form.rxDcs = 0;
  RebuildSquelch(form);
  SquelchFollows(SquelchChoices(form), form);
}

void ChannelEditorRules::TxToneTypeChosen(ChannelForm& form, int type) const {
  form.txToneType = type;
  if (type == kToneCtcss) form.txCtcss = 0;
  if (type == kToneDcs) form.txDcs = 0;
  // Unlike the receive tone, a transmit tone choice only drops a squelch mode no longer offered
  // and never moves the squelch forward.
  RebuildSquelch(form);
}

const ChoiceList* ChannelEditorRules::CodeListOf(int option) const {
  switch (option) {
    case 1:
      return &lists_.dtmfCodes;
    case 2:
      return &lists_.twoToneCodes;
    case 3:
      return &lists_.fiveToneCodes;
    default:
      return nullptr;
  }
}

void ChannelEditorRules::SignallingChosen(ChannelForm& form, int option) const {
  form.signalling = option;
  // signallingTouched tells WriteValues to store the option and its code; an untouched form keeps
  // the stored ones.
  form.signallingTouched = true;
  if (const ChoiceList* codes = CodeListOf(option)) {
    // A newly chosen option starts at its list's first code, or -1 when that list is empty; option
    // 0 has no list and leaves all codes as they were.
    const int first = codes->Empty() ? -1 : codes->Items()[0].value;
    if (option == 1) form.dtmfCode = first;
    if (option == 2) form.twoToneCode = first;
    if (option == 3) form.fiveToneCode = first;
  }
  RebuildSquelch(form);
  SquelchFollows(SquelchChoices(form), form);
}

void ChannelEditorRules::SignallingCodeChosen(ChannelForm& form, int code) const {
  form.signallingTouched = true;
  // Only the code of the current option changes; with option 0 nothing is set apart from the
  // touched flag.
  if (form.signalling == 1) form.dtmfCode = code;
  if (form.signalling == 2) form.twoToneCode = code;
  if (form.signalling == 3) form.fiveToneCode = code;
}

void ChannelEditorRules::DtmfPttIdChosen(ChannelForm& form, int mode) const {
  form.dtmfPttId = mode;
  // A mode above 0 in one PTT ID list sets the other to 0; choosing 0 leaves the other as it is.
  if (mode > 0) form.fiveTonePttId = 0;
}

void ChannelEditorRules::FiveTonePttIdChosen(ChannelForm& form, int mode) const {
  form.fiveTonePttId = mode;
  if (mode > 0) form.dtmfPttId = 0;
}

void ChannelEditorRules::ReverseChecked(ChannelForm& form, bool on) const {
  form.reverse = on;
  // Checking one of reverse and talk-around clears the other; unchecking leaves the other. The
  // squelch is rebuilt because reverse changes which tone counts.
  if (on) form.talkAround = false;
  RebuildSquelch(form);
}

void ChannelEditorRules::TalkAroundChecked(ChannelForm& form, bool on) const {
  form.talkAround = on;
  if (on) form.reverse = false;
  RebuildSquelch(form);
}

// ---- OK ----

ChannelSave ChannelEditorRules::Save(const ChannelForm& form) {
  ChannelSave save;
  const std::string rx = Trimmed(form.rxText);
  // Three outcomes: an empty receive box deletes the channel, except the VFO, which gets a message
  // and focus instead; a box that is not numeric keeps the channel and shows the out-of-band text;
  // only a numeric box writes values.
  if (rx.empty()) {
    if (number_ == kChannelVFO) {
      dialogs_.ShowMessage(kVfoNotEmpty);
      save.message = kVfoNotEmpty;
      save.focus = kFieldRx;
    } else {
      save.result = ChannelSave::kDeleted;  // an empty receive box removes the channel
    }
  } else if (!IsNumericText(rx)) {
    // A text that is no frequency ("462.55.0") is a typing slip: the channel
    // stays, and the user corrects the box.
    save.message = LanguageText(state_, kOutOfBand);
    dialogs_.ShowMessage(save.message, MessageIcon::Exclamation);
    save.focus = kFieldRx;
  } else {
    WriteValues(form);
    save.result = ChannelSave::kWritten;
  }
  // CommitTo acts on last_, so Save must run first; a Save that neither deletes nor writes leaves
  // CommitTo doing nothing.
  last_ = save.result;
  return save;
}

void ChannelEditorRules::WriteValues(const ChannelForm& form) {
  const BandRange band = RangeOf(state_);
  const OutOfBandWarning warn = OutOfBandMessage(state_, dialogs_);
  // Starting from the stored record keeps the bytes of fields the form does not carry; a new
  // channel starts from a default record with its number and the code "00000".
  ChannelRecord r = hadEntry_ ? stored_ : ChannelRecord{};
  if (!hadEntry_) {
    r.number = Int16(number_);
    r.pttIdCode = "00000";
  }
  r.inUse = 1;
  r.step = Int16(form.step);

  // The validators get the band range and the warning, and what they return, not the form's text,
  // is stored.
  const std::string rx = ValidateRxFreqText(form.rxText, band, warn);
  r.rxFrequency = FreqTextToStored(rx);
  std::string name = form.name.substr(0, std::min<std::size_t>(form.name.size(), 7));
  r.name = name;

  const std::string tx = ValidateTxFreqText(form.txText, band, warn);
  const std::int64_t rxUnits = Units(rx), txUnits = Units(tx);
  // Direction and offset come from the two frequencies: tx 467.55000 over rx 462.55000 gives
  // direction 2 and offset 5.00000; equal frequencies give direction 0 and offset 0.
  const int direction = txUnits < rxUnits ? 1 : txUnits > rxUnits ? 2 : 0;
  const std::string offsetText =
      FormatOffset(static_cast<double>(std::llabs(txUnits - rxUnits)) / 100000.0);
  r.offsetDirection = Int16(direction);
  r.offset = FreqTextToStored(ComputeOffsetFromTx(offsetText, rx, direction, band, warn));

  r.bandwidth = Int16(form.bandwidth);
  // Channels 1-8 are stored with power 2 whatever the form holds.
  r.txPower = Int16(FixedPowerChannel(number_) ? 2 : form.txPower);
  r.rxToneType = Int16(form.rxToneType);
  r.txToneType = Int16(form.txToneType);
  r.scrambler = Int16(form.scrambler);
  r.dtmfPttId = Int16(form.dtmfPttId);
  r.fiveTonePttId = Int16(form.fiveTonePttId);
  r.busyLock = Int16(form.busyLock);
  r.squelchMode = Int16(form.squelchMode);
  // Only the values the data model knows stay: 3 and above 10 become 0.
  if (!hadEntry_ || r.extraDisplay == 3 || r.extraDisplay < 0 || r.extraDisplay > 10)
    r.extraDisplay = 0;

  if (form.signallingTouched) {
    r.signalling = Int16(form.signalling);
    // std::max turns an empty list's -1 into code 0.
    if (form.signalling == 1) r.dtmfCodeIndex = Int16(std::max(0, form.dtmfCode));
    if (form.signalling == 2) r.twoToneCode = Int16(std::max(0, form.twoToneCode));
    if (form.signalling == 3) r.fiveToneCode = Int16(std::max(0, form.fiveToneCode));
  }
  r.rxCtcssIndex = Int16(std::max(0, form.rxCtcss));
  r.txCtcssIndex = Int16(std::max(0, form.txCtcss));
  r.rxDcsIndex = Int16(std::max(0, form.rxDcs));
  r.txDcsIndex = Int16(std::max(0, form.txDcs));

  r.txInhibit = form.txInhibit;
  r.reverse = form.reverse && !form.talkAround;
  r.talkAround = form.talkAround;
  r.compander = form.compander;
  r.scanSkip = form.scanSkip;
  // The code is padded to five characters on every write, so a stored "12" becomes "12000".
  r.pttIdCode = PaddedPttIdCode(r.pttIdCode.Str());
  // work_ now holds the written record, which CommitTo stores; form_ is not refilled from it.
  work_ = r;
}

void ChannelEditorRules::CommitTo(Configuration& config) const {
  if (last_ == ChannelSave::kDeleted) {
    DeleteChannel(config, number_);
  } else if (last_ == ChannelSave::kWritten) {
    // Overwritten in place when the table holds the number at all, so that
    // the table never gets a second entry for one channel.
    StoreChannel(config, work_);
  }
}

// ---- texts ----

TextFieldRule ChannelEditorRules::FrequencyRule() {
  // Digits and the point only, at most 9 characters.
  return {"0123456789.", false, 9};
}

TextFieldRule ChannelEditorRules::NameRule() {
  // Digits and capital letters, at most 7 characters, matching the 7 the name is cut to.
  return {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, 7};
}

std::string ChannelEditorRules::Text(int id) const {
  return LanguageText(state_, id);
}

// The DTMF code is stored from 0, so index 0 reads "DTMF M1"; the 2-Tone and 5-Tone codes are
// shown as stored.
std::string ChannelSignallingText(const ChannelRecord& c, const std::string& noneText) {
  switch (c.signalling) {
    case 1:
      return "DTMF M" + std::to_string(c.dtmfCodeIndex + 1);
    case 2:
      return "2tone " + std::to_string(c.twoToneCode);
    case 3:
      return "5tone " + std::to_string(c.fiveToneCode);
    default:
      return noneText;
  }
}

std::vector<std::string> ChannelReportColumns(const ProgramState& state) {
  // Uses the same row filter as Rows, so the column labels line up with each channel's row values.
  const SignallingOffers offers = OfferedSignalling(state);
  std::vector<std::string> labels;
  for (int row = 0; row < kRowCount; ++row)
    if (ReportRowShown(offers, row)) labels.push_back(ReportLabel(state, row));
  return labels;
}

PrintedRows ChannelEditorRules::Rows() const {
  // What is stored, in the editor's texts: not what the editor's OK would
  // make of it (a power fixed on channels 1-8, a transmit frequency picked for
  // channels 9-15), so that the report shows what the radio holds.
  const ChannelRecord& c = work_;
  const ChannelLists& l = lists_;
  const int language = state_.LanguageIndex;
  // mhz adds the unit only to a non-empty text; shown falls back to the bare number for a value
  // the list lacks, so stored values outside the lists still appear.
  auto mhz = [](const std::string& t) { return t.empty() ? t : t + " MHz"; };
  auto shown = [](const ChoiceList& list, int value) {
    return list.TextOfValue(value, std::to_string(value));
  };
  const std::string none = l.toneType.TextOfValue(0);
  // The receive text is the form's, filled at construction; the transmit text is derived from it
  // and the record's offset as FillForm derives it, and stays empty when the receive text is
  // blank.
  const std::string rx = form_.rxText;
  std::string tx;
  if (!Trimmed(rx).empty()) {
    std::string problem;
    const std::string offsetText = StoredToOffsetText(c.offset.Str(), &problem);
    if (!problem.empty()) dialogs_.ShowMessage(problem);
    tx = FormatFixed(ParseDecimal(rx), 5);
    if (!offsetText.empty() && (c.offsetDirection == 1 || c.offsetDirection == 2)) {
      const std::int64_t units = Units(rx), offset = Units(offsetText);
      tx = FormatFixed(
          static_cast<double>(c.offsetDirection == 1 ? units - offset : units + offset) / 100000.0,
          5);
    }
  }
  // values is indexed by ReportRow, so its order must match the enum.
  const std::string values[kRowCount] = {
      mhz(rx),
      mhz(tx),
      StripFixedText(c.name.View()).substr(0, 7),
      shown(l.step, c.step),
      shown(l.bandwidth, c.bandwidth),
      shown(l.txPower, c.txPower),
      ToneDisplayText(c.rxToneType, c.rxCtcssIndex, c.rxDcsIndex, none),
      ToneDisplayText(c.txToneType, c.txCtcssIndex, c.txDcsIndex, none),
      ChannelSignallingText(c, none),
      shown(l.squelchModes, c.squelchMode),
      shown(l.pttIdModes, c.dtmfPttId),
      shown(l.pttIdModes, c.fiveTonePttId),
      shown(l.scrambler, c.scrambler),
      shown(l.busyLock, c.busyLock),
      CheckText(c.txInhibit != 0, language),
      CheckText(c.compander != 0, language),
      CheckText(c.scanSkip != 0, language),
      CheckText(c.reverse != 0, language),
      CheckText(c.talkAround != 0, language),
  };
  PrintedRows rows;
  for (int row = 0; row < kRowCount; ++row)
    if (ReportRowShown(l.offers, row))
      rows.push_back({ReportLabel(state_, row), values[row], row == kRowName});
  return rows;
}

// ---- several channels at once ----

bool ChannelEdit::Empty() const {
  // True only when no field of the edit is chosen.
  return !step && !bandwidth && !txPower && !rxToneType && !rxToneCode && !txToneType &&
         !txToneCode && !signalling && !signallingCode && !squelchMode && !dtmfPttId &&
         !fiveTonePttId && !scrambler && !busyLock && !txInhibit && !compander && !scanSkip &&
         !reverse && !talkAround;
}

namespace {

// %1 is filled with a report row's label by Refuse; kPowerFixed counts channels as the grid shows
// them (0 to 7), which are the stored numbers 1 to 8.
constexpr BilingualText kNotOffered = {"%1: not offered for this channel", "%1：此信道不可用"};
constexpr BilingualText kPowerFixed = {"%1 is fixed on channels 0 to 7",
                                       "%1 在信道 0 至 7 上固定不变"};
constexpr BilingualText kNoTone = {"%1: the channel has no tone", "%1：此信道未设亚音"};
constexpr BilingualText kNoReceive = {"no receive frequency", "无接收频率"};
constexpr BilingualText kLowPowerReason = {"channels 1 to 8 transmit at low power",
                                           "信道 1 至 8 以低功率发射"};

struct EditApplier {
  const ProgramState& state;
  const ChannelEditorRules& rules;
  // labels is shared by all channels of one ApplyChannelEdit call, so each row's label is looked
  // up once.
  std::map<int, std::string>& labels;  // report rows' labels, read once
  std::vector<std::string>& refused;

  void Refuse(const BilingualText& text, int row) {
    auto it = labels.find(row);
    if (it == labels.end()) it = labels.emplace(row, ReportLabel(state, row)).first;
    refused.push_back(FillIn(krv::Pick(text, state.LanguageIndex), {it->second}));
  }
  // Sets field to value when list offers it; otherwise reports why.
  void Pick(const std::optional<int>& value, const ChoiceList& list, int& field, int row) {
    // An unset value is no choice and changes nothing; a value the list lacks leaves the field as
    // it was.
    if (!value) return;
    if (list.IndexOfValue(*value) >= 0)
      field = *value;
    else
      Refuse(kNotOffered, row);
  }
  void ToneCode(const std::optional<int>& code, int type, int& ctcss, int& dcs, int row) {
    if (!code) return;
    const ChannelLists& l = rules.Lists();
    // A code goes to the CTCSS or DCS field by the form's current type; with no tone type it is
    // refused.
    if (type == kToneCtcss)
      Pick(code, l.ctcss, ctcss, row);
    else if (type == kToneDcs)
      Pick(code, l.dcs, dcs, row);
    else
      Refuse(kNoTone, row);
  }
};

// The record after OK with every field the edit leaves at "(keep)" as before.
ChannelRecord KeptFields(const ChannelEdit& e, const ChannelRecord& before, ChannelRecord after) {
  using R = ChannelRecord;
  const auto keep = [&](bool chosen, auto... members) {
    // The fold expression copies every named member from before when its group was not chosen.
    if (!chosen) ((after.*members = before.*members), ...);
  };
  const bool rxTone = e.rxToneType || e.rxToneCode, txTone = e.txToneType || e.txToneCode;
  const bool signalling = e.signalling || e.signallingCode;
  const bool reverse = e.reverse || e.talkAround;
  // These members are always restored, so the frequencies, name, PTT ID code and the others stay
  // exactly as stored even though WriteValues recomputed them.
  keep(false, &R::rxFrequency, &R::offset, &R::offsetDirection, &R::name, &R::inUse,
       &R::extraDisplay, &R::pttIdCode);
  keep(e.step.has_value(), &R::step);
  keep(e.bandwidth.has_value(), &R::bandwidth);
  keep(e.txPower.has_value(), &R::txPower);
  // A tone choice covers its type and both code fields, since choosing a type resets the code.
  keep(rxTone, &R::rxToneType, &R::rxCtcssIndex, &R::rxDcsIndex);
  keep(txTone, &R::txToneType, &R::txCtcssIndex, &R::txDcsIndex);
  keep(signalling, &R::signalling, &R::dtmfCodeIndex, &R::twoToneCode, &R::fiveToneCode);
  keep(reverse, &R::reverse, &R::talkAround);
  // The squelch is kept only when neither it nor anything its list reacts on was chosen.
  keep(e.squelchMode || rxTone || txTone || signalling || reverse, &R::squelchMode);
  keep(e.dtmfPttId || e.fiveTonePttId, &R::dtmfPttId, &R::fiveTonePttId);
  keep(e.scrambler.has_value(), &R::scrambler);
  keep(e.busyLock.has_value(), &R::busyLock);
  keep(e.txInhibit.has_value(), &R::txInhibit);
  keep(e.compander.has_value(), &R::compander);
  keep(e.scanSkip.has_value(), &R::scanSkip);
  return after;
}

}  // namespace

ChannelEditReport ApplyChannelEdit(const ProgramState& state, Configuration& target,
                                   const std::vector<int>& numbers, const ChannelEdit& edit) {
  ChannelEditReport report;
  SilentDialogs silent;
  // Built once and copied into each channel's rules; the SilentDialogs keep each channel's fill
  // and save from showing messages.
  const ChannelLists base = ChannelEditorRules::BaseLists(state);
  ChannelApplier applier(state);
  std::map<int, std::string> labels;
  for (int number : numbers) {
    // Channels without data are skipped and appear in no count.
    if (!ChannelHasData(state.live, number)) continue;
    ChannelEditorRules rules(state, number, silent, &base);
    ChannelForm f = rules.Form();
    std::vector<std::string> refused;
    EditApplier apply{state, rules, labels, refused};
    const ChannelLists& l = rules.Lists();
    // Order of steps: tone types before their codes, since a code is checked against the type the
    // form then holds; reverse and talk-around before the option and squelch, since they change
    // the modes on offer; the squelch after these, against the modes the earlier choices leave.
    apply.Pick(edit.step, l.step, f.step, kRowStep);
    apply.Pick(edit.bandwidth, l.bandwidth, f.bandwidth, kRowBandwidth);
    if (edit.txPower) {
      // On channels 1-8 only power 2 is accepted; any other is refused, and Save stores 2 anyway.
      if (FixedPowerChannel(number) && *edit.txPower != 2)
        apply.Refuse(kPowerFixed, kRowPower);
      else
        apply.Pick(edit.txPower, l.txPower, f.txPower, kRowPower);
    }
    // Choosing the type a channel already has keeps its code, as the list
    // of a window that is not changed keeps its choice.
    if (edit.rxToneType) {
      if (l.toneType.IndexOfValue(*edit.rxToneType) < 0)
        apply.Refuse(kNotOffered, kRowRxTone);
      else if (*edit.rxToneType != f.rxToneType)
        rules.RxToneTypeChosen(f, *edit.rxToneType);
    }
    apply.ToneCode(edit.rxToneCode, f.rxToneType, f.rxCtcss, f.rxDcs, kRowRxTone);
    if (edit.txToneType) {
      if (l.toneType.IndexOfValue(*edit.txToneType) < 0)
        apply.Refuse(kNotOffered, kRowTxTone);
      else if (*edit.txToneType != f.txToneType)
        rules.TxToneTypeChosen(f, *edit.txToneType);
    }
    apply.ToneCode(edit.txToneCode, f.txToneType, f.txCtcss, f.txDcs, kRowTxTone);
    if (edit.reverse) rules.ReverseChecked(f, *edit.reverse);
    if (edit.talkAround) rules.TalkAroundChecked(f, *edit.talkAround);
    if (edit.signalling) {
      if (l.signalling.IndexOfValue(*edit.signalling) < 0)
        apply.Refuse(kNotOffered, kRowSignalling);
      else if (*edit.signalling != f.signalling)
        rules.SignallingChosen(f, *edit.signalling);
    }
    if (edit.signallingCode) {
      const ChoiceList* codes = rules.CodeListOf(f.signalling);
      // The code is checked against the list of the option the form holds after any option choice
      // above; with option 0 there is no list and it is refused.
      if (codes && codes->IndexOfValue(*edit.signallingCode) >= 0)
        rules.SignallingCodeChosen(f, *edit.signallingCode);
      else
        apply.Refuse(kNotOffered, kRowSignalling);
    }
    if (edit.squelchMode)
      apply.Pick(edit.squelchMode, rules.SquelchChoices(f), f.squelchMode, kRowSquelch);
    if (edit.dtmfPttId) {
      if (l.pttIdModes.IndexOfValue(*edit.dtmfPttId) >= 0)
        rules.DtmfPttIdChosen(f, *edit.dtmfPttId);
      else
        apply.Refuse(kNotOffered, kRowDtmfPttId);
    }
    // When both PTT ID modes are chosen above 0, the 5-Tone one, applied second, wins and resets
    // DTMF to 0.
    if (edit.fiveTonePttId) {
      if (l.pttIdModes.IndexOfValue(*edit.fiveTonePttId) >= 0)
        rules.FiveTonePttIdChosen(f, *edit.fiveTonePttId);
      else
        apply.Refuse(kNotOffered, kRowFiveTonePttId);
    }
    apply.Pick(edit.scrambler, l.scrambler, f.scrambler, kRowScrambler);
    apply.Pick(edit.busyLock, l.busyLock, f.busyLock, kRowBusyLock);
    if (edit.txInhibit) f.txInhibit = *edit.txInhibit;
    if (edit.compander) f.compander = *edit.compander;
    if (edit.scanSkip) f.scanSkip = *edit.scanSkip;

    const ChannelRecord before = rules.Record();
    // Save returns kWritten only for a numeric receive text; anything else is reported as no
    // receive frequency and nothing is stored.
    if (rules.Save(f).result != ChannelSave::kWritten) {
      refused.push_back(Pick(kNoReceive, state.LanguageIndex));
    } else {
      // A field left at "(keep)" stays exactly as stored (the frequencies and
      // the name always, even off the band's channel grid); a chosen value
      // changes its field and those its choice reacts on. The channel is then
      // stored as every other way in stores it.
      const ChannelChange change = applier.Apply(KeptFields(edit, before, rules.Record()));
      for (const FieldRefusal& r : change.refused)
        refused.push_back(DescribeRefusal(r, state.LanguageIndex));
      const int i = FindChannelIndex(target, number);
      // Only the applier's refusals block the store; the edit's own refusals above are reported,
      // yet the channel is still stored. Unchanged channels and numbers with no entry in target
      // are not counted.
      if (change.Accepted() && change.record != before && i >= 0) {
        target.channels[static_cast<std::size_t>(i)] = change.record;
        ++report.changed;
        std::vector<FieldCorrection> corrections = change.corrections;
        // A power the rules store in place of the one chosen or stored.
        const int power = change.record.txPower;
        const bool saidByApply =
            std::any_of(corrections.begin(), corrections.end(),
                        [](const FieldCorrection& c) { return c.field == "txPower"; });
        // Example: a channel 1-8 holding power 0 with power 0 chosen: the choice is refused, Save
        // writes 2, KeptFields keeps 2 because power was chosen, and 2 differs from both, so a 0
        // to 2 correction is added unless the applier reported one.
        if (!saidByApply && power != before.txPower && (!edit.txPower || *edit.txPower != power)) {
          const ChoiceList& levels = rules.Lists().txPower;
          auto label = labels.find(kRowPower);
          if (label == labels.end())
            label = labels.emplace(kRowPower, ReportLabel(state, kRowPower)).first;
          corrections.push_back({"txPower", label->second,
                                 levels.TextOfValue(before.txPower, std::to_string(before.txPower)),
                                 levels.TextOfValue(power, std::to_string(power)),
                                 Pick(kLowPowerReason, state.LanguageIndex)});
        }
        for (const FieldCorrection& c : corrections)
          report.corrected.push_back({number, DescribeCorrection(c, state.LanguageIndex)});
      }
    }
    // Refusals are reported for every channel processed, whether or not it was stored.
    for (std::string& reason : refused) report.refused.push_back({number, std::move(reason)});
  }
  return report;
}

}  // namespace krv
