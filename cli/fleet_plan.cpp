/*
 * Builds and checks the per-radio values of a fleet run. A FleetPlan combines an optional values
 * CSV (a header of field paths, then one row per radio) with --number counters. ChangesFor gives
 * radio number index its row plus each counter advanced by index. Before a run, FirstRefusal and
 * Warnings try every row and every counter start on a copy of the document. The log helpers write
 * and read the CSV log, and LoggedSerials picks out which serial numbers were already programmed.
 */
#include "cli/fleet_plan.h"

#include <cctype>
#include <ctime>

#include "base/local_time.h"
#include "exchange/csv_text.h"
#include "model/channel_table.h"

namespace krv {
namespace {

// An empty text is not a number.
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Only spaces and tabs are trimmed; a text made of nothing else gives "".
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<FleetNumber> ParseFleetNumber(const std::string& text, std::string& error) {
  const auto eq = text.find('=');
  // eq == 0 means an empty path; START must be one or more digits, so "PATH=" is refused too.
  if (eq == std::string::npos || eq == 0 || !AllDigits(text.substr(eq + 1))) {
    error = "--number takes PATH=START with START in digits (DtmfSettings.selfId=0101), not '" +
            text + "'";
    return std::nullopt;
  }
  return FleetNumber{text.substr(0, eq), text.substr(eq + 1)};
}

// Start "0101" with index 3 gives "0104". Start "0998" with index 3 gives 8+3=11, so '1' carry 1,
// then '0' carry 1, '0' carry 1, '1', which is "1001". Width and leading zeros are kept. "99" with
// index 1 leaves a carry, so it has no value rather than growing to three digits.
std::optional<std::string> NumberFor(const FleetNumber& number, std::size_t index) {
  // Decimal addition on the digits, so that any length counts.
  std::string digits = number.start;
  std::size_t carry = index;
  // The loop stops as soon as the carry is spent; the leading digits stay as they were.
  for (std::size_t i = digits.size(); i-- > 0 && carry > 0;) {
    const std::size_t sum = static_cast<std::size_t>(digits[i] - '0') + carry;
    digits[i] = static_cast<char>('0' + sum % 10);
    carry = sum / 10;
  }
  if (carry > 0) return std::nullopt;
  return digits;
}

std::optional<FleetValues> ParseFleetValues(std::string_view text, std::string& error) {
  // The first CSV row is the header; a file with no rows at all is refused.
  const auto rows = ParseCsv(text);
  if (rows.empty()) {
    error = "no header line naming the fields";
    return std::nullopt;
  }
  FleetValues values;
  for (const auto& cell : rows.front().cells) {
    const std::string path = Trimmed(cell);
    if (path.empty()) {
      error = "line " + std::to_string(rows.front().line) + ": a column without a field path";
      return std::nullopt;
    }
    values.paths.push_back(path);
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    // One row with the wrong number of cells refuses the whole file, so every row holds exactly
    // one cell per path.
    if (rows[r].cells.size() != values.paths.size()) {
      error = "line " + std::to_string(rows[r].line) + ": " + std::to_string(rows[r].cells.size()) +
              " value(s) for " + std::to_string(values.paths.size()) + " field(s)";
      return std::nullopt;
    }
    values.rows.push_back({rows[r].line, rows[r].cells});
  }
  return values;
}

// Without a values file there is no limit: counters alone go on for any number of radios.
std::optional<std::size_t> FleetPlan::RadioLimit() const {
  if (!values) return std::nullopt;
  return values->rows.size();
}

std::optional<std::vector<FieldChange>> FleetPlan::ChangesFor(std::size_t index,
                                                              std::string& reason) const {
  std::vector<FieldChange> changes;
  if (values) {
    // index counts radios from 0, so it is also the row number after the header, less one.
    if (index >= values->rows.size()) {
      reason = "no values row left for this radio";
      return std::nullopt;
    }
    const auto& row = values->rows[index];
    for (std::size_t i = 0; i < values->paths.size(); ++i)
      changes.emplace_back(values->paths[i], row.cells[i]);
  }
  for (const auto& number : numbers) {
    const auto value = NumberFor(number, index);
    if (!value) {
      // Example: "DtmfSettings.selfId counted from 99 has no 2. value in 2 digits".
      reason = number.path + " counted from " + number.start + " has no " +
               std::to_string(index + 1) + ". value in " + std::to_string(number.start.size()) +
               " digits";
      return std::nullopt;
    }
    changes.emplace_back(number.path, *value);
  }
  return changes;
}

std::optional<std::string> FleetPlan::FirstRefusal(const ProgramState& document,
                                                   const std::string& valuesName) const {
  const auto refusal = [](const std::vector<ValueProblem>& problems) {
    return problems.empty() ? std::string() : DescribeProblem(problems.front());
  };
  if (values) {
    for (const auto& row : values->rows) {
      // Each row is tried on its own copy of the document, so one row's changes never hide another
      // row's problem; only the first problem of the first refused row is reported.
      ProgramState work = document;
      std::vector<FieldChange> changes;
      for (std::size_t i = 0; i < values->paths.size(); ++i)
        changes.emplace_back(values->paths[i], row.cells[i]);
      const std::string problem = refusal(ApplyFieldChanges(work, changes));
      if (!problem.empty())
        return valuesName + " line " + std::to_string(row.line) + ": " + problem;
    }
  }
  for (const auto& number : numbers) {
    ProgramState work = document;
    // Only a counter's start value is tried, not the later values it counts up to.
    const std::string problem = refusal(ApplyFieldChanges(work, {{number.path, number.start}}));
    if (!problem.empty()) return "--number " + number.path + "=" + number.start + ": " + problem;
  }
  return std::nullopt;
}

std::vector<std::string> FleetPlan::Warnings(const ProgramState& document,
                                             const std::string& valuesName) const {
  std::vector<std::string> out;
  const auto warn = [&](const std::string& where, const std::vector<FieldChange>& changes) {
    ProgramState work = document;
    // Changes that are refused give no warning here, since FirstRefusal reports them.
    if (!ApplyFieldChanges(work, changes).empty()) return;
    // Only channels that become stored beyond the radio's range through these changes count, found
    // by comparing the document before and after.
    for (const int number : ChannelsStoredBeyondRadioRange(document.live, work.live))
      out.push_back(where + ": " + BeyondRadioRangeText(number));
  };
  if (values) {
    for (const auto& row : values->rows) {
      std::vector<FieldChange> changes;
      for (std::size_t i = 0; i < values->paths.size(); ++i)
        changes.emplace_back(values->paths[i], row.cells[i]);
      warn(valuesName + " line " + std::to_string(row.line), changes);
    }
  }
  for (const auto& number : numbers)
    warn("--number " + number.path + "=" + number.start, {{number.path, number.start}});
  return out;
}

std::string DescribeChanges(const std::vector<FieldChange>& changes) {
  std::string out;
  for (const auto& [path, value] : changes) out += (out.empty() ? "" : "; ") + path + "=" + value;
  return out;
}

std::string FleetLogHeader() {
  return CsvLine({"time", "port", "serial", "model", "firmware", "values", "result", "reason"});
}

std::string FleetLogLine(const FleetLogEntry& e) {
  return CsvLine({e.time, e.port, e.serial, e.model, e.firmware, e.values, e.result, e.reason});
}

// Row 0 is the header and is skipped. Column 2 is the serial number and column 6 the result, in
// FleetLogHeader's order. Only "written" and "verified" rows count, so a radio that was only read,
// or that failed, is not treated as done.
std::set<std::string> LoggedSerials(std::string_view logText) {
  std::set<std::string> serials;
  const auto rows = ParseCsv(logText);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& cells = rows[r].cells;
    if (cells.size() >= 7 && !cells[2].empty() && (cells[6] == "written" || cells[6] == "verified"))
      serials.insert(cells[2]);
  }
  return serials;
}

std::string FleetLogTime() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
  char text[32];
  // The formatted time is 19 characters and fits in the buffer.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string SerialFileStem(const std::string& serial) {
  std::string stem;
  for (char c : serial) {
    // A dot is kept only after the first kept character, so a stem never starts with "." and can't
    // form "." or ".."; any other character becomes '_'.
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                      (c == '.' && !stem.empty());
    stem += kept ? c : '_';
  }
  return stem.empty() ? "unknown" : stem;
}

}  // namespace krv
