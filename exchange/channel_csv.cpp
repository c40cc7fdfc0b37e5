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

#include "editors/channel_apply.h"
#include "editors/channel_editor_rules.h"
#include "exchange/config_text.h"
#include "formats/band_table.h"
#include "formats/tone_tables.h"
#include "model/channel_table.h"

namespace krv {
namespace {

// ---- CSV text ----------------------------------------------------------------

std::string Cell(const std::string& text, char separator) {
  if (text.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string Row(const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + Cell(cells[i], ',');
  return out + "\r\n";
}

struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};

// "," or ";": the one found more often outside quotes on the first line.
char Separator(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

// RFC 4180: quoted fields may hold separators, quotes ("") and line breaks.
// Empty lines are skipped.
std::vector<CsvRow> ParseCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const char separator = Separator(text);
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  bool quoted = false, any = false;
  int line = 1;
  row.line = 1;
  const auto endRow = [&] {
    row.cells.push_back(cell);
    cell.clear();
    if (any || row.cells.size() > 1 || !row.cells.front().empty()) rows.push_back(row);
    row = CsvRow{};
    any = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        cell += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = any = true;
    } else if (c == separator) {
      row.cells.push_back(cell);
      cell.clear();
      any = true;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else if (c == '\n') {
      endRow();
      row.line = ++line;
    } else {
      cell += c;
    }
  }
  if (any || !cell.empty()) endRow();
  return rows;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// ---- frequencies -----------------------------------------------------------------

std::optional<std::int64_t> StoredUnits(const ChannelRecord& ch, bool offset) {
  const std::string_view text = offset ? ch.offset.View() : ch.rxFrequency.View();
  std::int64_t units = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    units = units * 10 + (c - '0');
  }
  return units;
}

// "446.006250" (CHIRP writes MHz with six places).
std::string ChirpMHz(std::int64_t units) {
  std::string fraction = std::to_string(units % 100000) + "0";
  fraction.insert(0, 6 - fraction.size(), '0');
  return std::to_string(units / 100000) + "." + fraction;
}

// MHz text to 10 Hz units; a finer value than 10 Hz is refused.
std::optional<std::int64_t> ParseMHz(const std::string& text) {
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
  const double khz = std::stod(step.substr(0, step.size() - 1));
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", khz);
  return text;
}

// The step list position of a CHIRP step in kHz, or -1.
int StepIndex(const ChoiceList& steps, const std::string& text) {
  char* end = nullptr;
  const std::string t = Trim(text);
  const double khz = std::strtod(t.c_str(), &end);
  if (t.empty() || *end != '\0') return -1;
  for (const Choice& c : steps.Items())
    if (std::abs(std::stod(c.text.substr(0, c.text.size() - 1)) - khz) < 0.004) return c.value;
  return -1;
}

std::vector<std::string> ChirpRow(const ChannelLists& lists, const ChannelRecord& ch) {
  std::map<std::string, std::string> v;
  v["Location"] = std::to_string(ch.number - 1);
  v["Name"] = ch.name.Stripped();
  v["Frequency"] = ChirpMHz(StoredUnits(ch, false).value_or(0));
  v["Duplex"] = ch.txInhibit              ? "off"
                : ch.offsetDirection == 1 ? "-"
                : ch.offsetDirection == 2 ? "+"
                                          : "";
  v["Offset"] = ChirpMHz(StoredUnits(ch, true).value_or(0));
  const auto dcs = [](int index) { return DcsText(index).substr(0, 3); };
  const int tx = ch.txToneType, rx = ch.rxToneType;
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
  v["rToneFreq"] = CtcssText(tx == kToneCtcss ? ch.txCtcssIndex : 20);
  v["cToneFreq"] = CtcssText(rx == kToneCtcss ? ch.rxCtcssIndex : 20);
  v["DtcsCode"] = dcs(tx == kToneDcs ? ch.txDcsIndex : 0);
  v["RxDtcsCode"] = dcs(rx == kToneDcs ? ch.rxDcsIndex : 0);
  v["DtcsPolarity"] = std::string(ch.txToneInvert ? "R" : "N") + (ch.rxToneInvert ? "R" : "N");
  v["CrossMode"] = cross;
  v["Mode"] = ch.bandwidth == 2 ? "NFM" : "FM";
  v["TStep"] = ChirpStep(lists.step.TextOfValue(ch.step, "5K"));
  v["Skip"] = ch.scanSkip ? "S" : "";
  v["Power"] = lists.txPower.TextOfValue(ch.txPower, std::to_string(ch.txPower));
  std::vector<std::string> row;
  for (const auto& column : kChirpColumns) row.push_back(v[column]);
  return row;
}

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
  std::string code = Trim(text);
  if (code.size() < 3) code.insert(0, 3 - code.size(), '0');
  for (int i = 0; i < kDcsCount; ++i)
    if (DcsTable[static_cast<std::size_t>(i)] == code + "N") return i;
  return -1;
}

// One CHIRP row over ch (a new channel's defaults); the reason when refused.
std::optional<std::string> FromChirp(const std::map<std::string, std::string>& v,
                                     const ChannelLists& lists, ChannelRecord& ch) {
  const auto get = [&](const char* column) {
    const auto it = v.find(column);
    return it == v.end() ? std::string() : Trim(it->second);
  };
  std::string name;
  for (char c : get("Name")) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.size() > 7) name.resize(7);
  ch.name = name;
  const auto rx = ParseMHz(get("Frequency"));
  if (!rx) return "Frequency \"" + get("Frequency") + "\" is not a frequency in MHz";
  ch.rxFrequency = Stored(*rx);
  const std::string duplex = Lower(get("Duplex"));
  const auto offset =
      get("Offset").empty() ? std::optional<std::int64_t>(0) : ParseMHz(get("Offset"));
  if (!offset) return "Offset \"" + get("Offset") + "\" is not a frequency in MHz";
  ch.txInhibit = 0;
  if (duplex.empty()) {
    ch.offsetDirection = 0;
    ch.offset = "000000000";
  } else if (duplex == "+" || duplex == "-") {
    ch.offsetDirection = static_cast<std::int16_t>(duplex == "-" ? 1 : 2);
    ch.offset = Stored(*offset);
  } else if (duplex == "split") {  // Offset is the transmit frequency
    ch.offsetDirection = static_cast<std::int16_t>(*offset < *rx ? 1 : *offset > *rx ? 2 : 0);
    ch.offset = Stored(*offset > *rx ? *offset - *rx : *rx - *offset);
  } else if (duplex == "off") {
    ch.offsetDirection = 0;
    ch.offset = "000000000";
    ch.txInhibit = 1;
  } else {
    return "Duplex \"" + get("Duplex") + "\" is none of +, -, split, off";
  }

  // Tones: each side none, CTCSS or DCS.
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
    const std::string cross = get("CrossMode");
    const auto arrow = cross.find("->");
    if (arrow == std::string::npos) return "CrossMode \"" + cross + "\" is not a cross mode";
    txSide = cross.substr(0, arrow);
    rxSide = cross.substr(arrow + 2);
  } else {
    return "Tone \"" + tone + "\" is none of Tone, TSQL, DTCS, Cross";
  }
  const std::string polarity = get("DtcsPolarity").empty() ? "NN" : get("DtcsPolarity");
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
      if (index < 0) return column + " " + get(column.c_str()) + " Hz is not a tone of this radio";
      type = kToneCtcss;
      ctcss = static_cast<std::int16_t>(index);
      return std::nullopt;
    }
    if (side == "DTCS") {
      const std::string column = transmit || tone == "DTCS" ? "DtcsCode" : "RxDtcsCode";
      const int index = DcsIndex(get(column.c_str()));
      if (index < 0) return column + " " + get(column.c_str()) + " is not a DCS code of this radio";
      type = kToneDcs;
      dcs = static_cast<std::int16_t>(index);
      const char p = polarity.size() == 2 ? polarity[transmit ? 0 : 1] : 'N';
      invert = static_cast<std::int16_t>(p == 'R' ? 1 : 0);
      return std::nullopt;
    }
    return "CrossMode side \"" + side + "\" is none of Tone, DTCS";
  };
  if (auto error = setSide(txSide, true)) return error;
  if (auto error = setSide(rxSide, false)) return error;

  const std::string mode = get("Mode");
  if (mode == "FM" || mode.empty()) {
    ch.bandwidth = 0;
  } else if (mode == "NFM") {
    ch.bandwidth = 2;
  } else {
    return "Mode " + mode + " is not one this radio has (FM, NFM)";
  }
  if (!get("TStep").empty()) {
    const int step = StepIndex(lists.step, get("TStep"));
    if (step < 0) return "TStep " + get("TStep") + " kHz is not a step of this band";
    ch.step = static_cast<std::int16_t>(step);
  }
  ch.scanSkip = static_cast<std::int16_t>(get("Skip") == "S" ? 1 : 0);
  // Power: a text of the power list, or one that starts with the same letter.
  const std::string power = Lower(get("Power"));
  if (!power.empty()) {
    for (const Choice& c : lists.txPower.Items())
      if (Lower(c.text) == power ||
          (!c.text.empty() && std::tolower(static_cast<unsigned char>(c.text[0])) == power[0]))
        ch.txPower = static_cast<std::int16_t>(c.value);
  }
  return std::nullopt;
}

// One row's channel through the channel editor's rules: refusals or
// corrections, each a line of the result.
void ApplyRow(ChannelApplier& applier, int line, const ChannelRecord& channel,
              CsvChannels& result) {
  const ChannelChange change = applier.Apply(channel);
  const std::string prefix = "channel " + std::to_string(channel.number) + ": ";
  for (const FieldRefusal& r : change.refused)
    result.refused.push_back({line, prefix + DescribeRefusal(r)});
  if (!change.Accepted()) return;
  for (const FieldCorrection& c : change.corrections)
    result.corrected.push_back({line, prefix + DescribeCorrection(c)});
  result.accepted.push_back(change.record);
}

}  // namespace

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
    out += Row(kChirpColumns);
    for (const ChannelRecord* ch : memory) out += Row(ChirpRow(lists, *ch));
    return out;
  }
  const std::vector<std::string> names = ChannelFieldNames();
  out += Row(names);
  for (const ChannelRecord* ch : memory) {
    std::vector<std::string> row;
    for (const auto& name : names) row.push_back(ChannelFieldText(*ch, name, state.BandCode));
    out += Row(row);
  }
  return out;
}

CsvChannels ReadChannelsCsv(const ProgramState& state, std::string_view text, CsvFormat format) {
  CsvChannels result;
  const std::vector<CsvRow> rows = ParseCsv(text);
  if (rows.empty()) {
    result.refused.push_back({1, "no header row"});
    return result;
  }
  const CsvRow& header = rows.front();
  std::vector<std::string> columns;
  for (const auto& cell : header.cells) columns.push_back(Trim(cell));
  const std::string key = format == CsvFormat::Chirp ? "Location" : "number";
  if (std::find(columns.begin(), columns.end(), key) == columns.end()) {
    result.refused.push_back({header.line, "the header has no column " + key});
    return result;
  }
  if (format == CsvFormat::Krv620) {
    const auto known = ChannelFieldNames();
    for (const auto& column : columns)
      if (std::find(known.begin(), known.end(), column) == known.end())
        result.refused.push_back({header.line, "unknown column \"" + column + "\""});
    if (!result.refused.empty()) return result;
  }
  const ChannelLists lists = ChannelEditorRules::BaseLists(state);
  ChannelApplier applier(state);
  std::set<int> seen;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
      values[columns[i]] = row.cells[i];
    const auto refuse = [&](const std::string& reason) {
      result.refused.push_back({row.line, reason});
    };
    if (row.cells.size() > columns.size()) {
      refuse(std::to_string(row.cells.size()) + " fields where the header has " +
             std::to_string(columns.size()));
      continue;
    }
    // The channel: its number, then an existing entry of that number or a new one.
    const std::string where = Trim(values[key]);
    char* end = nullptr;
    const long n = std::strtol(where.c_str(), &end, 10);
    const int number = static_cast<int>(format == CsvFormat::Chirp ? n + 1 : n);
    if (where.empty() || *end != '\0' || !IsMemoryChannel(number)) {
      refuse(key + " \"" + where + "\" is not a memory channel (" +
             (format == CsvFormat::Chirp ? "0-199" : "1-200") + ")");
      continue;
    }
    if (!seen.insert(number).second) {
      refuse("channel " + std::to_string(number) + " comes twice");
      continue;
    }
    ChannelRecord ch = MakeEmptyChannel(number);
    ch.inUse = 1;
    if (format == CsvFormat::Chirp) {
      ch.txCtcssIndex = ch.rxCtcssIndex = 20;
      if (auto error = FromChirp(values, lists, ch)) {
        refuse(*error);
        continue;
      }
    } else {
      const int at = FindChannelIndex(state.live, number);
      if (at >= 0) ch = state.live.channels[static_cast<std::size_t>(at)];
      std::string error;
      for (const auto& [column, value] : values) {
        if (column == "number") continue;
        if (auto e = SetChannelField(ch, column, value, state.BandCode)) {
          error = column + ": " + *e;
          break;
        }
      }
      if (!error.empty()) {
        refuse(error);
        continue;
      }
    }
    ApplyRow(applier, row.line, ch, result);
  }
  return result;
}

void ApplyChannels(Configuration& config, const std::vector<ChannelRecord>& channels) {
  for (const ChannelRecord& ch : channels) {
    const int at = FindChannelIndex(config, ch.number);
    if (at >= 0)
      config.channels[static_cast<std::size_t>(at)] = ch;
    else if (config.record.channelCount < kChannelCapacity)
      config.channels[static_cast<std::size_t>(config.record.channelCount++)] = ch;
  }
}

}  // namespace krv
