/*
 * Converts the configuration's memory channels to CSV text and reads such text back into checked
 * channel records, in a native column set or CHIRP's. Export gathers the memory channels, sorts
 * them by number and writes either one cell per record field or the CHIRP columns built by
 * ChirpColumnsOf. Import parses the text, checks the header, and for each row resolves the channel
 * number, starts from the stored channel or a new one's defaults, and applies the row's values.
 * Each changed channel then goes through one shared ChannelApplier, and the outcome lands in a
 * CsvChannels. ChirpColumnsOf also serves as the baseline in ApplyChirpRow: a column group equal
 * to the channel's own export is left alone.
 */
#include "exchange/channel_csv.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/bilingual_text.h"
#include "editors/channel_apply.h"
#include "editors/channel_editor_rules.h"
#include "exchange/config_text.h"
#include "exchange/csv_text.h"
#include "formats/band_table.h"
#include "formats/frequency.h"
#include "formats/record_code_page.h"
#include "formats/tone_tables.h"
#include "formats/value_names.h"
#include "model/channel_table.h"
#include "model/record_io.h"

namespace krv {
namespace {

// ---- CSV text ----------------------------------------------------------------

std::string Trim(const std::string& text) {
  // Only spaces and tabs count as blanks; a text of nothing but blanks gives an empty string.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
  // which is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// ---- frequencies -----------------------------------------------------------------

std::optional<std::int64_t> StoredUnits(const ChannelRecord& ch, bool offset) {
  // Reads the offset or the receive frequency as 10 Hz units, passing on whatever
  // StoredFrequencyUnits gives for that field.
  return StoredFrequencyUnits(offset ? ch.offset.View() : ch.rxFrequency.View());
}

// "446.006250" (CHIRP writes MHz with six places).
std::string ChirpMHz(std::int64_t units) {
  // The five 10 Hz digits below one MHz, plus an appended "0", give six places: 44600625 gives
  // "625" then "6250", padded to "006250", and with 446 in front "446.006250".
  std::string fraction = std::to_string(units % 100000) + "0";
  fraction.insert(0, 6 - fraction.size(), '0');
  return std::to_string(units / 100000) + "." + fraction;
}

// MHz text to 10 Hz units; a finer value than 10 Hz is refused.
std::optional<std::int64_t> ParseMHz(const std::string& text) {
  // Trailing zeros past the fifth place are dropped first, so CHIRP's six places parse, while a
  // nonzero sixth digit is refused. For example, "446.00625" gives whole "446" and fraction
  // "00625", hence 44600625, and "446.5" pads to "50000", hence 44650000. An empty whole part
  // (".5"), more than four whole digits, a sign or any other non-digit gives nullopt.
  const std::string t = Trim(text);
  const auto dot = t.find('.');
  const std::string whole = t.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : t.substr(dot + 1);
  while (fraction.size() > 5 && fraction.back() == '0') fraction.pop_back();
  if (whole.empty() || whole.size() > 4 || fraction.size() > 5) return std::nullopt;
  fraction.resize(5, '0');
  std::int64_t units = 0;
  for (char c : whole + fraction) {
    if (c < '0' || c > '9') return std::nullopt;
    units = units * 10 + (c - '0');
  }
  return units;
}

std::string Stored(std::int64_t units) {
  // Left-pads to the nine digits a stored frequency has: 44600625 becomes "044600625". A longer
  // number is kept as it is.
  std::string text = std::to_string(units);
  text.insert(0, text.size() < 9 ? 9 - text.size() : 0, '0');
  return text;
}

// ---- the chirp columns -------------------------------------------------------------

const std::vector<std::string> kChirpColumns = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

// "12.5K" -> "12.50", CHIRP's kHz with two places.
std::string ChirpStep(const std::string& step) {
  // Drops the last character, the unit letter, and prints the rest with two places. The step text
  // must start with a number, since std::stod throws otherwise.
  const double khz = std::stod(step.substr(0, step.size() - 1));
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", khz);
  return text;
}

// The step list position of a CHIRP step in kHz, or -1.
int StepIndex(const ChoiceList& steps, const std::string& text) {
  // The whole trimmed text must be a number. It matches a list entry whose text, without its unit
  // letter, lies within 0.004 kHz, so "12.50" finds "12.5K". The result is the entry's value, or
  // -1.
  char* end = nullptr;
  const std::string t = Trim(text);
  const double khz = std::strtod(t.c_str(), &end);
  if (t.empty() || *end != '\0') return -1;
  for (const Choice& c : steps.Items())
    if (std::abs(std::stod(c.text.substr(0, c.text.size() - 1)) - khz) < 0.004) return c.value;
  return -1;
}

// "4.0W", as CHIRP writes a power level.
std::string WattsText(double watts) {
  char text[16];
  // One decimal and a "W": 4.0 gives "4.0W", 0.5 gives "0.5W".
  std::snprintf(text, sizeof text, "%.1fW", watts);
  return text;
}

// The watts of a stored level; a level without a name counts as the lowest.
double LevelWatts(int txPower) {
  // A level not in kChirpPowerLevels takes the last entry's watts, 0.5 W in the header's table.
  for (const PowerWatts& level : kChirpPowerLevels)
    if (level.txPower == txPower) return level.watts;
  return kChirpPowerLevels.back().watts;
}

using ChirpValues = std::map<std::string, std::string>;

// The CHIRP columns of a channel as it is stored.
ChirpValues ChirpColumnsOf(const ChannelLists& lists, const RecordCodePage& page,
                           const ChannelRecord& ch) {
  ChirpValues v;
  // Location counts from zero: channel 1 is written as "0".
  v["Location"] = std::to_string(ch.number - 1);
  v["Name"] = page.ToUtf8(ch.name.Stripped());
  // A frequency that cannot be read is written as 0, "0.000000".
  v["Frequency"] = ChirpMHz(StoredUnits(ch, false).value_or(0));
  // Inhibited transmission wins over the direction; direction 0 or any other value gives an empty
  // Duplex.
  v["Duplex"] = ch.txInhibit              ? "off"
                : ch.offsetDirection == 1 ? "-"
                : ch.offsetDirection == 2 ? "+"
                                          : "";
  v["Offset"] = ChirpMHz(StoredUnits(ch, true).value_or(0));
  // Keeps the first three characters of the table text, the code without the trailing letter that
  // DcsIndex matches by appending "N".
  const auto dcs = [](int index) { return DcsText(index).substr(0, 3); };
  const int tx = ch.txToneType, rx = ch.rxToneType;
  // These defaults stay for every named mode, so CrossMode reads "Tone->Tone" unless the final
  // branch runs. There, a CTCSS send and DCS receive gives "Tone->DTCS", a receive-only CTCSS
  // gives "->Tone", and two different CTCSS tones give "Tone->Tone" under Cross.
  std::string mode = "Cross", cross = "Tone->Tone";
  if (tx == kToneNone && rx == kToneNone) {
    mode = "";
  } else if (tx == kToneCtcss && rx == kToneNone) {
    mode = "Tone";
  } else if (tx == kToneCtcss && rx == kToneCtcss && ch.txCtcssIndex == ch.rxCtcssIndex) {
    mode = "TSQL";
  } else if (tx == kToneDcs && rx == kToneDcs && ch.txDcsIndex == ch.rxDcsIndex) {
    mode = "DTCS";
  } else {
    const auto side = [](int type) {
      return type == kToneCtcss ? "Tone" : type == kToneDcs ? "DTCS" : "";
    };
    cross = std::string(side(tx)) + "->" + side(rx);
  }
  v["Tone"] = mode;
  // Index 20 fills a side that has no CTCSS, the same index ReadChannelsCsv gives a new channel,
  // so a new channel's export compares equal on this column.
  v["rToneFreq"] = CtcssText(tx == kToneCtcss ? ch.txCtcssIndex : 20);
  v["cToneFreq"] = CtcssText(rx == kToneCtcss ? ch.rxCtcssIndex : 20);
  // DCS index 0 fills a side without DCS.
  v["DtcsCode"] = dcs(tx == kToneDcs ? ch.txDcsIndex : 0);
  v["RxDtcsCode"] = dcs(rx == kToneDcs ? ch.rxDcsIndex : 0);
  // Two letters, transmit first and receive second, read back by position in setSide.
  v["DtcsPolarity"] = std::string(ch.txToneInvert ? "R" : "N") + (ch.rxToneInvert ? "R" : "N");
  v["CrossMode"] = cross;
  // Only bandwidth 2 is narrow; every other value is written as FM.
  v["Mode"] = ch.bandwidth == 2 ? "NFM" : "FM";
  // A step value with no list text is written as "5K", that is "5.00".
  v["TStep"] = ChirpStep(lists.step.TextOfValue(ch.step, "5K"));
  v["Skip"] = ch.scanSkip ? "S" : "";
  v["Power"] = WattsText(LevelWatts(ch.txPower));
  return v;
}

std::vector<std::string> ChirpRow(const ChannelLists& lists, const RecordCodePage& page,
                                  const ChannelRecord& ch) {
  ChirpValues v = ChirpColumnsOf(lists, page, ch);
  // Columns ChirpColumnsOf never sets (Comment, URCALL, ...) come out empty, because map
  // operator[] inserts an empty string for them.
  std::vector<std::string> row;
  for (const auto& column : kChirpColumns) row.push_back(v[column]);
  return row;
}

// The text must be a whole number of hertz as a decimal; it matches a table entry within 0.05 Hz
// and returns the table index, or -1 for empty, trailing or unknown text.
int CtcssIndex(const std::string& text) {
  char* end = nullptr;
  const std::string t = Trim(text);
  const double hz = std::strtod(t.c_str(), &end);
  if (t.empty() || *end != '\0') return -1;
  for (int i = 0; i < kCtcssCount; ++i)
    if (std::abs(std::stod(CtcssTable[static_cast<std::size_t>(i)]) - hz) < 0.05) return i;
  return -1;
}

int DcsIndex(const std::string& text) {
  // Short codes are zero-padded, "23" to "023", and compared with the table's "N" entries only;
  // the polarity is set apart from the index.
  std::string code = Trim(text);
  if (code.size() < 3) code.insert(0, 3 - code.size(), '0');
  for (int i = 0; i < kDcsCount; ++i)
    if (DcsTable[static_cast<std::size_t>(i)] == code + "N") return i;
  return -1;
}

// A Power column: watts ("4.0W", "5 W", "0.5") to the nearest level, or a
// level's name or text as older exports of this program wrote it.
struct LevelRead {
  // rounded is set when the nearest level lies more than 0.05 W from the text's watts.
  int txPower = 0;
  bool rounded = false;
};
// A level name is tried first, then a text of the power list, then a number of watts with an
// optional W. For example, "5 W" becomes 5.0, whose nearest level is 4.0 W (1.0 away against 3.0),
// so txPower 0 with rounded set; "0.5" is Low exactly. A tie keeps the earlier level, as the
// comparison is strict. Negative, infinite or non-numeric text gives nullopt.
std::optional<LevelRead> ChirpPowerLevel(const std::string& text, const ChoiceList& texts) {
  if (const ValueName* named = FindName(value_names::txPower, text))
    return LevelRead{named->value, false};
  if (const Choice* shown = texts.At(texts.IndexOfText(text)))
    return LevelRead{shown->value, false};
  std::string number = text;
  if (!number.empty() && (number.back() == 'W' || number.back() == 'w')) number.pop_back();
  number = Trim(number);
  char* end = nullptr;
  const double watts = std::strtod(number.c_str(), &end);
  if (number.empty() || *end != '\0' || !std::isfinite(watts) || watts < 0) return std::nullopt;
  const PowerWatts* nearest = &kChirpPowerLevels.front();
  for (const PowerWatts& level : kChirpPowerLevels)
    if (std::abs(level.watts - watts) < std::abs(nearest->watts - watts)) nearest = &level;
  return LevelRead{nearest->txPower, std::abs(nearest->watts - watts) > 0.05};
}

// Why a row or the header is refused, in the interface's language.
namespace refusal {
// Each pair is the English and then the Chinese text, picked by the interface language; %1, %2 and
// %3 are filled in order by FillIn.
constexpr BilingualText kNameCodePage = {
    "Name \"%1\" has a character the interface's code page lacks",
    "名称“%1”含有界面代码页没有的字符"};
constexpr BilingualText kFrequency = {"Frequency \"%1\" is not a frequency in MHz",
                                      "频率“%1”不是以 MHz 为单位的频率"};
constexpr BilingualText kNoReceive = {"no receive frequency", "无接收频率"};
constexpr BilingualText kOffset = {"Offset \"%1\" is not a frequency in MHz",
                                   "频差“%1”不是以 MHz 为单位的频率"};
constexpr BilingualText kDuplex = {"Duplex \"%1\" is none of +, -, split, off",
                                   "Duplex“%1”不是 +、-、split、off 之一"};
constexpr BilingualText kCrossMode = {"CrossMode \"%1\" is not a cross mode",
                                      "CrossMode“%1”不是交叉模式"};
constexpr BilingualText kTone = {"Tone \"%1\" is none of Tone, TSQL, DTCS, Cross",
                                 "Tone“%1”不是 Tone、TSQL、DTCS、Cross 之一"};
constexpr BilingualText kCtcss = {"%1 %2 Hz is not a tone of this radio",
                                  "%1 %2 Hz 不是本机的亚音"};
constexpr BilingualText kDcs = {"%1 %2 is not a DCS code of this radio",
                                "%1 %2 不是本机的数字亚音"};
constexpr BilingualText kCrossSide = {"CrossMode side \"%1\" is none of Tone, DTCS",
                                      "CrossMode 的一侧“%1”不是 Tone、DTCS 之一"};
constexpr BilingualText kMode = {"Mode %1 is not one this radio has (FM, NFM)",
                                 "本机没有模式 %1（FM、NFM）"};
constexpr BilingualText kStep = {"TStep %1 kHz is not a step of this band",
                                 "TStep %1 kHz 不是本频段的步进"};
constexpr BilingualText kPower = {"Power \"%1\" is not a power in watts (\"4.0W\")",
                                  "功率“%1”不是以瓦为单位的功率（“4.0W”）"};
constexpr BilingualText kNoHeader = {"no header row", "没有标题行"};
constexpr BilingualText kNoKeyColumn = {"the header has no column %1", "标题行没有 %1 列"};
constexpr BilingualText kUnknownColumn = {"unknown column \"%1\"", "未知的列“%1”"};
constexpr BilingualText kFieldCount = {"%1 fields where the header has %2",
                                       "有 %1 个字段，而标题行有 %2 个"};
constexpr BilingualText kNotMemory = {"%1 \"%2\" is not a memory channel (%3)",
                                      "%1“%2”不是存储信道（%3）"};
constexpr BilingualText kTwice = {"channel %1 comes twice", "信道 %1 出现了两次"};
constexpr BilingualText kPastShown = {
    "Location %1 lies past %2, the last channel the grid shows and a write sends",
    "Location %1 超出 %2，即表格显示且写入电台的最后一个信道"};
}  // namespace refusal

// What a CHIRP row says of a channel, set over ch: the channel as it is, or a
// new channel's defaults. Only what CHIRP's columns express (frequency,
// offset and direction, tones, bandwidth, step, power, name, skip) is set,
// and a group of columns that reads as ch's own export changes nothing, so
// that an export read back into the same file keeps every value. notes gets
// what was changed on the way in (a level rounded, a name cut). The reason
// when the row is refused.
std::optional<std::string> ApplyChirpRow(const ChirpValues& v, const ChannelLists& lists,
                                         const RecordCodePage& page, int language,
                                         ChannelRecord& ch, std::vector<std::string>& notes) {
  constexpr BilingualText kUpperCased = {"Name \"%1\" upper-cased", "名称“%1”已转为大写"};
  constexpr BilingualText kCut = {"Name \"%1\" cut to 7 characters: \"%2\"",
                                  "名称“%1”截为 7 个字符：“%2”"};
  constexpr BilingualText kRounded = {"Power %1 rounded to %2 (%3)", "功率 %1 取为 %2（%3）"};
  // The row this channel would export now; each group of columns is compared with it, so only
  // columns the file really alters touch ch.
  const ChirpValues own = ChirpColumnsOf(lists, page, ch);
  const auto get = [&](const char* column) {
    const auto it = v.find(column);
    return it == v.end() ? std::string() : Trim(it->second);
  };
  // A column the file lacks says nothing.
  const auto changed = [&](std::initializer_list<const char*> columns) {
    // Both sides are trimmed, so padding alone never counts as a change; a group counts as changed
    // when any column of it that the file has differs.
    for (const char* column : columns)
      if (v.count(column) && get(column) != Trim(own.at(column))) return true;
    return false;
  };

  if (changed({"Name"})) {
    const std::string text = get("Name");
    // A name the code page cannot convert refuses the whole row before anything of it is set.
    if (!page.FromUtf8(text)) return FillIn(Pick(refusal::kNameCodePage, language), {text});
    // A character at a time, so that a cut never splits one; ASCII letters
    // are upper-cased, the other bytes are the code page's.
    std::string name;
    // The limit is 7 bytes of code-page text. "Repeater1" becomes "REPEATE", with one note for
    // upper-casing and one for the cut. A character whose bytes would pass 7 is left out whole,
    // and the loop also stops when NextCodePoint reports no further character.
    bool upper = false, cut = false;
    for (std::size_t at = 0; at < text.size() && !cut;) {
      const std::size_t from = at;
      if (!NextCodePoint(text, at)) break;
      std::string piece = page.FromUtf8(text.substr(from, at - from)).value_or("");
      for (char& c : piece)
        if (c >= 'a' && c <= 'z') {
          c = static_cast<char>(c - 'a' + 'A');
          upper = true;
        }
      // The cut is decided before the piece is added, and it ends the loop, so nothing after the
      // first piece that does not fit is kept.
      cut = name.size() + piece.size() > 7;
      if (!cut) name += piece;
    }
    if (upper) notes.push_back(FillIn(Pick(kUpperCased, language), {text}));
    if (cut) notes.push_back(FillIn(Pick(kCut, language), {text, page.ToUtf8(name)}));
    // An empty Name column sets an empty name.
    ch.name = name;
  }
  // rx is the new frequency when the column changed, else the stored one; the duplex step below
  // needs it in either case.
  const auto rx = changed({"Frequency"}) ? ParseMHz(get("Frequency")) : StoredUnits(ch, false);
  if (changed({"Frequency"})) {
    if (!rx) return FillIn(Pick(refusal::kFrequency, language), {get("Frequency")});
    ch.rxFrequency = Stored(*rx);
  }
  if (changed({"Duplex", "Offset"})) {
    // Direction and offset cannot be set when neither the row nor the stored channel gives a
    // readable receive frequency.
    if (!rx) return std::string(Pick(refusal::kNoReceive, language));
    const std::string duplex = Lower(get("Duplex"));
    // An empty Offset keeps the stored offset, or 0 when that cannot be read.
    const auto offset =
        get("Offset").empty() ? StoredUnits(ch, true).value_or(0) : ParseMHz(get("Offset"));
    if (!offset) return FillIn(Pick(refusal::kOffset, language), {get("Offset")});
    // The offset is kept whatever the direction, as the channel stores it.
    if (duplex == "split") {  // Offset is the transmit frequency
      ch.txInhibit = 0;
      // In split mode the offset column holds the transmit frequency. Receive 44600625 with
      // transmit 44100625 gives direction 1 and offset 500000, stored "000500000"; equal
      // frequencies give direction 0 and offset 0.
      ch.offsetDirection = static_cast<std::int16_t>(*offset < *rx ? 1 : *offset > *rx ? 2 : 0);
      ch.offset = Stored(*offset > *rx ? *offset - *rx : *rx - *offset);
    } else if (duplex.empty() || duplex == "+" || duplex == "-") {
      ch.txInhibit = 0;
      // "-" is 1, "+" is 2 and empty is 0, the same mapping the export writes.
      ch.offsetDirection = static_cast<std::int16_t>(duplex == "-" ? 1 : duplex == "+" ? 2 : 0);
      ch.offset = Stored(*offset);
    } else if (duplex == "off") {  // no transmission: the direction stays as it was
      // Only the inhibit flag changes here, so a channel exported as "off" keeps its direction
      // when read back.
      ch.txInhibit = 1;
      ch.offset = Stored(*offset);
    } else {
      return FillIn(Pick(refusal::kDuplex, language), {get("Duplex")});
    }
  }

  // Tones: each side none, CTCSS or DCS.
  if (changed({"Tone", "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode",
               "CrossMode"})) {
    // An empty Tone leaves both sides empty, and setSide turns each into no tone.
    const std::string tone = get("Tone");
    std::string txSide, rxSide;
    if (tone.empty()) {
    } else if (tone == "Tone") {
      txSide = "Tone";
    } else if (tone == "TSQL") {
      txSide = rxSide = "TSQL";
    } else if (tone == "DTCS") {
      txSide = rxSide = "DTCS";
    } else if (tone == "Cross") {
      // Cross splits CrossMode at "->". An empty side ("->Tone") means no tone on that side, and
      // an unknown one is refused by setSide.
      const std::string cross = get("CrossMode");
      const auto arrow = cross.find("->");
      if (arrow == std::string::npos) return FillIn(Pick(refusal::kCrossMode, language), {cross});
      txSide = cross.substr(0, arrow);
      rxSide = cross.substr(arrow + 2);
    } else {
      return FillIn(Pick(refusal::kTone, language), {tone});
    }
    // Without a polarity column both sides count as normal.
    const std::string polarity = get("DtcsPolarity").empty() ? "NN" : get("DtcsPolarity");
    // Writes the type, index and inversion of one side through references. The index of the other
    // tone kind is left as it was, and a refusal comes back as its text.
    const auto setSide = [&](const std::string& side, bool transmit) -> std::optional<std::string> {
      std::int16_t& type = transmit ? ch.txToneType : ch.rxToneType;
      std::int16_t& ctcss = transmit ? ch.txCtcssIndex : ch.rxCtcssIndex;
      std::int16_t& dcs = transmit ? ch.txDcsIndex : ch.rxDcsIndex;
      std::int16_t& invert = transmit ? ch.txToneInvert : ch.rxToneInvert;
      if (side.empty()) {
        type = kToneNone;
        return std::nullopt;
      }
      if (side == "Tone" || side == "TSQL") {
        // Tone mode sends rToneFreq; TSQL and a cross mode's receive side use cToneFreq.
        const std::string column = side == "Tone" && transmit ? "rToneFreq" : "cToneFreq";
        const int index = CtcssIndex(get(column.c_str()));
        if (index < 0)
          return FillIn(Pick(refusal::kCtcss, language), {column, get(column.c_str())});
        type = kToneCtcss;
        ctcss = static_cast<std::int16_t>(index);
        return std::nullopt;
      }
      if (side == "DTCS") {
        // In DTCS mode both sides take DtcsCode; only a cross mode's receive side reads
        // RxDtcsCode.
        const std::string column = transmit || tone == "DTCS" ? "DtcsCode" : "RxDtcsCode";
        const int index = DcsIndex(get(column.c_str()));
        if (index < 0) return FillIn(Pick(refusal::kDcs, language), {column, get(column.c_str())});
        type = kToneDcs;
        dcs = static_cast<std::int16_t>(index);
        // A polarity that is not exactly two letters counts as normal; any letter but R is normal
        // too.
        const char p = polarity.size() == 2 ? polarity[transmit ? 0 : 1] : 'N';
        invert = static_cast<std::int16_t>(p == 'R' ? 1 : 0);
        return std::nullopt;
      }
      return FillIn(Pick(refusal::kCrossSide, language), {side});
    };
    // The transmit side is set first; a refusal on the receive side still refuses the row, and ch
    // is the caller's working copy.
    if (auto error = setSide(txSide, true)) return error;
    if (auto error = setSide(rxSide, false)) return error;
  }

  if (changed({"Mode"})) {
    // FM is every bandwidth but the narrow one: a 20 kHz channel stays.
    const std::string mode = get("Mode");
    if (mode == "FM" || mode.empty()) {
      // Only the narrow width is reset to 0; any other width stays, as the comment above says.
      if (ch.bandwidth == 2) ch.bandwidth = 0;
    } else if (mode == "NFM") {
      ch.bandwidth = 2;
    } else {
      return FillIn(Pick(refusal::kMode, language), {mode});
    }
  }
  // An empty TStep keeps the stored step.
  if (changed({"TStep"}) && !get("TStep").empty()) {
    const int step = StepIndex(lists.step, get("TStep"));
    if (step < 0) return FillIn(Pick(refusal::kStep, language), {get("TStep")});
    ch.step = static_cast<std::int16_t>(step);
  }
  // Anything but "S" clears scan skip.
  if (changed({"Skip"})) ch.scanSkip = static_cast<std::int16_t>(get("Skip") == "S" ? 1 : 0);
  if (changed({"Power"}) && !get("Power").empty()) {
    const std::string text = get("Power");
    const auto level = ChirpPowerLevel(text, lists.txPower);
    if (!level) return FillIn(Pick(refusal::kPower, language), {text});
    ch.txPower = static_cast<std::int16_t>(level->txPower);
    // The note gives the file's text, the chosen level's name or number, and that level's watts.
    if (level->rounded)
      notes.push_back(FillIn(Pick(kRounded, language),
                             {text, NameOrNumber(value_names::txPower, level->txPower),
                              WattsText(LevelWatts(level->txPower))}));
  }
  return std::nullopt;
}

// The fields in which after differs from before, in record order.
std::vector<std::string> ChangedFields(const ChannelRecord& before, const ChannelRecord& after) {
  std::vector<std::string> changed;
  fields::ForEach<ChannelRecord>([&](const auto& field) {
    if (!(field.Of(before) == field.Of(after))) changed.emplace_back(field.name);
  });
  return changed;
}

// Removes every entry of that line, used to take back a row's corrections and notes once the row
// is refused after all.
void DropLine(std::vector<CsvRefusal>& lines, int line) {
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [line](const CsvRefusal& r) { return r.line == line; }),
              lines.end());
}

// One row's channel through the channel editor's rules: refusals or
// corrections, each a line of the result.
void ApplyRow(ChannelApplier& applier, const ChannelApplier::Input& input, int language, int line,
              const ChannelRecord& channel, CsvChannels& result) {
  // Refusals are listed even when some values pass, but corrections and the record only when the
  // applier accepts the channel; every line starts with the channel's prefix.
  const ChannelChange change = applier.Apply(channel, input);
  const std::string prefix = ChannelPrefix(channel.number, language);
  for (const FieldRefusal& r : change.refused)
    result.refused.push_back({line, prefix + DescribeRefusal(r, language)});
  if (!change.Accepted()) return;
  for (const FieldCorrection& c : change.corrections)
    result.corrected.push_back({line, prefix + DescribeCorrection(c, language)});
  result.accepted.push_back(change.record);
}

}  // namespace

// Reads at most channelCount entries, clamped to 0 through kChannelCapacity, keeps the memory
// channels, and sorts them by number so the file follows channel order, not storage order.
std::string ChannelsCsv(const ProgramState& state, CsvFormat format) {
  const Configuration& c = state.live;
  std::vector<const ChannelRecord*> memory;
  for (int i = 0; i < std::clamp<int>(c.record.channelCount, 0, kChannelCapacity); ++i)
    if (IsMemoryChannel(c.channels[static_cast<std::size_t>(i)].number))
      memory.push_back(&c.channels[static_cast<std::size_t>(i)]);
  std::sort(memory.begin(), memory.end(),
            [](const ChannelRecord* a, const ChannelRecord* b) { return a->number < b->number; });
  std::string out;
  if (format == CsvFormat::Chirp) {
    const ChannelLists lists = ChannelEditorRules::BaseLists(state);
    const RecordCodePage& page = InterfaceCodePage(state.LanguageIndex);
    out += CsvLine(kChirpColumns);
    for (const ChannelRecord* ch : memory) out += CsvLine(ChirpRow(lists, page, *ch));
    return out;
  }
  // The native set writes a header of field names and each cell as the field's text for the
  // configuration's band code.
  const std::vector<std::string> names = ChannelFieldNames();
  out += CsvLine(names);
  for (const ChannelRecord* ch : memory) {
    std::vector<std::string> row;
    for (const auto& name : names) row.push_back(ChannelFieldText(*ch, name, state.BandCode));
    out += CsvLine(row);
  }
  return out;
}

CsvChannels ReadChannelsCsv(const ProgramState& state, std::string_view text, CsvFormat format) {
  CsvChannels result;
  const int language = state.LanguageIndex;
  const std::vector<CsvRow> rows = ParseCsv(text);
  if (rows.empty()) {
    result.refused.push_back({1, Pick(refusal::kNoHeader, language)});
    return result;
  }
  const CsvRow& header = rows.front();
  std::vector<std::string> columns;
  // Header cells are trimmed; row cells are left as they are here.
  for (const auto& cell : header.cells) columns.push_back(Trim(cell));
  const std::string key = format == CsvFormat::Chirp ? "Location" : "number";
  if (std::find(columns.begin(), columns.end(), key) == columns.end()) {
    result.refused.push_back({header.line, FillIn(Pick(refusal::kNoKeyColumn, language), {key})});
    return result;
  }
  // Only the native format refuses unknown columns, listing all of them before giving up. A CHIRP
  // file may carry extra columns, since ApplyChirpRow reads only the names it knows.
  if (format == CsvFormat::Krv620) {
    const auto known = ChannelFieldNames();
    for (const auto& column : columns)
      if (std::find(known.begin(), known.end(), column) == known.end())
        result.refused.push_back(
            {header.line, FillIn(Pick(refusal::kUnknownColumn, language), {column})});
    if (!result.refused.empty()) return result;
  }
  const ChannelLists lists = ChannelEditorRules::BaseLists(state);
  const RecordCodePage& page = InterfaceCodePage(state.LanguageIndex);
  // One applier serves every row, with one default Input.
  ChannelApplier applier(state);
  // The squelch mode follows the tones and the signalling a row changes
  // (CHIRP's TSQL too), unless the row changes it as well.
  const ChannelApplier::Input input;
  std::set<int> seen;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    std::map<std::string, std::string> values;
    // A row with fewer cells than the header lacks the last columns in values, and a missing
    // column says nothing.
    for (std::size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
      values[columns[i]] = row.cells[i];
    const auto refuse = [&](const std::string& reason) {
      result.refused.push_back({row.line, reason});
    };
    if (row.cells.size() > columns.size()) {
      refuse(FillIn(Pick(refusal::kFieldCount, language),
                    {std::to_string(row.cells.size()), std::to_string(columns.size())}));
      continue;
    }
    // The channel: its number, then an existing entry of that number or a new one.
    const std::string where = Trim(values[key]);
    char* end = nullptr;
    // The whole trimmed text must be a decimal integer; "5a", "5.0" or an empty cell are refused
    // below.
    const long n = std::strtol(where.c_str(), &end, 10);
    // A number far outside the channels (up to LONG_MAX) is refused before
    // any arithmetic on it.
    const int number = n >= 0 && n <= kChannelCapacity
                           ? static_cast<int>(format == CsvFormat::Chirp ? n + 1 : n)
                           : 0;
    // A number outside 0 through kChannelCapacity became 0 before CHIRP's +1, so no huge value
    // reaches the int cast. A CHIRP "5" is channel 6.
    if (where.empty() || *end != '\0' || !IsMemoryChannel(number)) {
      refuse(FillIn(Pick(refusal::kNotMemory, language),
                    {key, where, format == CsvFormat::Chirp ? "0-199" : "1-200"}));
      continue;
    }
    // The first row of a number wins. The number is recorded before the row is applied, so a later
    // row for it is refused as a repeat even if the first row is refused.
    if (!seen.insert(number).second) {
      refuse(FillIn(Pick(refusal::kTwice, language), {ChannelRowName(number)}));
      continue;
    }
    // A channel that exists changes only in what the row sets; a new one
    // starts from the defaults of a new channel.
    ChannelRecord ch = MakeEmptyChannel(number);
    // A new channel is marked in use with CTCSS index 20 on both sides, matching the index the
    // CHIRP export writes for a side without CTCSS.
    ch.inUse = 1;
    ch.txCtcssIndex = ch.rxCtcssIndex = 20;
    const int at = FindChannelIndex(state.live, number);
    if (at >= 0) ch = state.live.channels[static_cast<std::size_t>(at)];
    // Kept so that ChangedFields can name what the row altered.
    const ChannelRecord before = ch;
    if (format == CsvFormat::Chirp) {
      std::vector<std::string> notes;
      if (auto error = ApplyChirpRow(values, lists, page, state.LanguageIndex, ch, notes)) {
        refuse(*error);
        continue;
      }
      // Notes are added once the row's own values are read, with the row's line.
      for (auto& note : notes) result.notes.push_back({row.line, std::move(note)});
    } else {
      std::string error;
      // values is ordered by column name, so fields are set alphabetically, and the first one
      // refused stops the row with its column named.
      for (const auto& [column, value] : values) {
        if (column == "number") continue;
        if (auto e = SetChannelField(ch, column, value, state.BandCode, language)) {
          error = column + ": " + *e;
          break;
        }
      }
      if (!error.empty()) {
        refuse(error);
        continue;
      }
    }
    const std::size_t acceptedBefore = result.accepted.size();
    ApplyRow(applier, input, state.LanguageIndex, row.line, ch, result);
    // An unchanged count means the applier refused the channel and its reasons are already listed.
    if (result.accepted.size() == acceptedBefore) continue;
    // A CHIRP list stops at the last row the grid shows: a channel it would
    // add or change past it never reaches the radio. A row equal to what is
    // stored there changes nothing and stays.
    if (format == CsvFormat::Chirp && number > kLastChannelInRadioRange &&
        (at < 0 ||
         !(result.accepted.back() == state.live.channels[static_cast<std::size_t>(at)]))) {
      // Takes back the accepted record together with this row's corrections and notes, leaving
      // only the refusal.
      result.accepted.pop_back();
      DropLine(result.corrected, row.line);
      DropLine(result.notes, row.line);
      refuse(FillIn(Pick(refusal::kPastShown, language),
                    {where, ChannelRowName(kLastChannelInRadioRange)}));
      continue;
    }
    // fields stays parallel to accepted, one list for each accepted channel.
    result.fields.push_back(ChangedFields(before, result.accepted.back()));
  }
  return result;
}

void ApplyChannels(Configuration& config, const std::vector<ChannelRecord>& channels) {
  // Channels are stored in order, so a later channel of the same number lands last.
  for (const ChannelRecord& ch : channels) StoreChannel(config, ch);
}

}  // namespace krv
