/*
 * Turns a fleet's inputs into field changes for each radio and reads its log back.
 * ParseFleetNumber and ParseFleetValues fill a FleetPlan. Its ChangesFor gives the radio at an
 * index that index's values row plus each number counted up by the index, and RadioLimit bounds
 * that index. FirstRefusal and Warnings try the rows and each number's START on copies of the
 * document. ReadFleetLedger turns lines written by FleetLogHeader and FleetLogLine back into the
 * rows held, kept or last given per serial number.
 */
#include "exchange/fleet_plan.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "base/local_time.h"
#include "exchange/csv_text.h"
#include "model/channel_table.h"

namespace krv {
namespace {

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Strips spaces and tabs at both ends; all-blank text gives empty, which the header check refuses
// as a column without a path.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Splits at the first '=': the path must be non-empty and the rest one or more digits, so "a=b=1"
// fails because "b=1" is not digits. The path is kept as written, untrimmed.
std::optional<FleetNumber> ParseFleetNumber(const std::string& text, std::string& error) {
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || !AllDigits(text.substr(eq + 1))) {
    error = "a counting field is PATH=START with START in digits (DtmfSettings.selfId=101), not '" +
            text + "'";
    return std::nullopt;
  }
  return FleetNumber{text.substr(0, eq), text.substr(eq + 1)};
}

// Adds index to the digit string from the right, carrying leftward until no carry is left, so the
// length never changes. "0099" with index 3: 9+3=12 gives 2 carry 1, 9+1 gives 0 carry 1, 0+1
// gives 1, so the result is "0102". A carry left past the first digit means the value needs more
// digits: "99" with index 1 gives nothing.
std::optional<std::string> NumberFor(const FleetNumber& number, std::size_t index) {
  // Decimal addition on the digits, so that any length counts.
  std::string digits = number.start;
  std::size_t carry = index;
  for (std::size_t i = digits.size(); i-- > 0 && carry > 0;) {
    const std::size_t sum = static_cast<std::size_t>(digits[i] - '0') + carry;
    digits[i] = static_cast<char>('0' + sum % 10);
    carry = sum / 10;
  }
  if (carry > 0) return std::nullopt;
  return digits;
}

// The first parsed row is the header even after skipped empty lines, so headerLine keeps its real
// line. Port and serial columns are taken out of the paths and the other cells kept in column
// order, so every row's cells[i] pairs with paths[i].
std::optional<FleetValues> ParseFleetValues(std::string_view text, std::string& error) {
  const auto rows = ParseCsv(text);
  if (rows.empty()) {
    error = "no header line naming the fields";
    return std::nullopt;
  }
  FleetValues values;
  values.headerLine = rows.front().line;
  const std::string headerLine = "line " + std::to_string(rows.front().line) + ": ";
  std::optional<std::size_t> portColumn, serialColumn;
  const auto& header = rows.front().cells;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string path = Trimmed(header[i]);
    if (path.empty()) {
      error = headerLine + "a column without a field path";
      return std::nullopt;
    }
    if (path == "port" || path == "serial") {
      auto& column = path == "port" ? portColumn : serialColumn;
      if (column) {
        error = headerLine + "a second column " + path;
        return std::nullopt;
      }
      column = i;
      continue;
    }
    values.paths.push_back(path);
  }
  std::map<std::string, int> serialLines;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& cells = rows[r].cells;
    const std::string line = "line " + std::to_string(rows[r].line) + ": ";
    // Port and serial columns count too; a single row of the wrong width fails the whole file.
    if (cells.size() != header.size()) {
      error = line + std::to_string(cells.size()) + " value(s) for " +
              std::to_string(header.size()) + " column(s)";
      return std::nullopt;
    }
    FleetValueRow row{rows[r].line, {}, {}, {}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // An unset optional never equals an index, so without port or serial columns every cell
      // becomes a value. Only port and serial are trimmed.
      if (i == portColumn)
        row.port = Trimmed(cells[i]);
      else if (i == serialColumn)
        row.serial = Trimmed(cells[i]);
      else
        row.cells.push_back(cells[i]);
    }
    // A serial tying two rows would give one radio two rows; the message names both lines. Blank
    // serials may repeat.
    if (!row.serial.empty()) {
      if (const auto [at, fresh] = serialLines.emplace(row.serial, row.line); !fresh) {
        error = line + "serial " + row.serial + " is also on line " + std::to_string(at->second);
        return std::nullopt;
      }
    }
    values.rows.push_back(std::move(row));
  }
  return values;
}

// Each number runs from START up to all nines: "101" leaves 1000-101 = 899 radios. The limit is
// the least of these and the values row count; with no values and no number of at most 18 digits
// there is none.
std::optional<std::size_t> FleetPlan::RadioLimit() const {
  std::optional<std::size_t> limit;
  if (values) limit = values->rows.size();
  for (const auto& number : numbers) {
    // 10^digits - start values fit; past 18 digits there is no end in reach.
    if (number.start.size() > 18) continue;
    std::size_t all = 1, start = 0;
    for (char c : number.start) {
      all *= 10;
      start = start * 10 + static_cast<std::size_t>(c - '0');
    }
    limit = std::min(limit.value_or(all - start), all - start);
  }
  return limit;
}

// Values cells come first in header order, then each number's value in the given order. A missing
// row or a number out of digits sets reason and returns nothing rather than part of the list: "99"
// at index 1 gives "... has no 2. value in 2 digits".
std::optional<std::vector<FieldChange>> FleetPlan::ChangesFor(std::size_t index,
                                                              std::string& reason) const {
  std::vector<FieldChange> changes;
  if (values) {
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
      reason = number.path + " counted from " + number.start + " has no " +
               std::to_string(index + 1) + ". value in " + std::to_string(number.start.size()) +
               " digits";
      return std::nullopt;
    }
    changes.emplace_back(number.path, *value);
  }
  return changes;
}

// Each check starts from a fresh copy of document, so every row is judged alone. The header pass
// tries each path with the first row's cell and acts only on "no such field"; the row pass then
// returns the first problem of the first refusing row. Corrections are added only for rows that
// passed.
std::optional<std::string> FleetPlan::FirstRefusal(const ProgramState& document,
                                                   const std::string& valuesName,
                                                   std::vector<std::string>* corrections) const {
  const auto refusal = [](const std::vector<ValueProblem>& problems) {
    return problems.empty() ? std::string() : DescribeProblem(problems.front());
  };
  if (values) {
    if (values->rows.empty())
      return valuesName + " has no rows after its header: no radio would get values";
    // A path no field has is the header's fault, not its first row's.
    for (std::size_t i = 0; i < values->paths.size(); ++i) {
      ProgramState work = document;
      for (const auto& problem :
           ApplyFieldChanges(work, {{values->paths[i], values->rows.front().cells[i]}}))
        if (problem.message == "no such field")
          return valuesName + " line " + std::to_string(values->headerLine) + ": " +
                 DescribeProblem(problem);
    }
    for (const auto& row : values->rows) {
      ProgramState work = document;
      std::vector<FieldChange> changes;
      for (std::size_t i = 0; i < values->paths.size(); ++i)
        changes.emplace_back(values->paths[i], row.cells[i]);
      std::vector<std::string> corrected;
      const std::string problem = refusal(ApplyFieldChanges(work, changes, &corrected));
      if (!problem.empty())
        return valuesName + " line " + std::to_string(row.line) + ": " + problem;
      if (corrections)
        for (const std::string& line : corrected)
          corrections->push_back(valuesName + " line " + std::to_string(row.line) + ": " + line);
    }
  }
  // Only START is tried against the field's rules; later counted values are not applied here.
  for (const auto& number : numbers) {
    ProgramState work = document;
    std::vector<std::string> corrected;
    const std::string problem =
        refusal(ApplyFieldChanges(work, {{number.path, number.start}}, &corrected));
    if (!problem.empty()) return "--number " + number.path + "=" + number.start + ": " + problem;
    if (corrections)
      for (const std::string& line : corrected)
        corrections->push_back("--number " + number.path + "=" + number.start + ": " + line);
  }
  // Every row's number fits its digits (the values rows bound the radios).
  if (values && !values->rows.empty()) {
    // Numbers grow with the index, so if the last row's index fits, all earlier ones do: 3 rows
    // with START "99" need 101 at index 2, refused with "(... has 3 rows)".
    std::string reason;
    if (!ChangesFor(values->rows.size() - 1, reason))
      return reason + " (" + valuesName + " has " + std::to_string(values->rows.size()) + " rows)";
  }
  return std::nullopt;
}

// A row or START the rules refuse gives no warning here. Every other one is applied alone to a
// copy, and each channel ChannelsStoredBeyondRadioRange finds between document.live and the copy's
// gives one line prefixed with its source.
std::vector<std::string> FleetPlan::Warnings(const ProgramState& document,
                                             const std::string& valuesName) const {
  std::vector<std::string> out;
  const auto warn = [&](const std::string& where, const std::vector<FieldChange>& changes) {
    ProgramState work = document;
    if (!ApplyFieldChanges(work, changes).empty()) return;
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
  return CsvLine(
      {"time", "port", "serial", "model", "firmware", "values", "result", "reason", "row"});
}

// Cells follow FleetLogHeader's order; row 0 writes an empty cell, which ReadFleetLedger then
// answers from the values column.
std::string FleetLogLine(const FleetLogEntry& e) {
  return CsvLine({e.time, e.port, e.serial, e.model, e.firmware, e.values, e.result, e.reason,
                  e.row ? std::to_string(e.row) : std::string()});
}

namespace {

// The row of an entry without a row cell: its first number's value counted
// from the number's start.
std::optional<std::size_t> RowFromNumber(const std::string& values, const FleetPlan& plan) {
  if (plan.numbers.empty()) return std::nullopt;
  const FleetNumber& number = plan.numbers.front();
  const std::string key = number.path + "=";
  // The key must open the text or follow "; ", so a longer path ending in the same name does not
  // match.
  std::size_t at = values.rfind(key, 0) == 0 ? 0 : values.find("; " + key);
  if (at == std::string::npos) return std::nullopt;
  at += at == 0 ? key.size() : key.size() + 2;
  const std::string digits = values.substr(at, values.find(';', at) - at);
  // Equal length makes the string comparison numeric, and at most 18 digits keeps stoull in range:
  // START "101" and value "104" give row 3, the fourth radio.
  if (digits.size() != number.start.size() || !AllDigits(digits) || digits < number.start ||
      digits.size() > 18)
    return std::nullopt;
  return std::stoull(digits) - std::stoull(number.start);
}

}  // namespace

// Only ' ' counts as blank; any other serial, surrounding spaces included, is kept unchanged.
std::string FleetSerialKey(const std::string& serial) {
  return serial.find_first_not_of(' ') == std::string::npos ? std::string() : serial;
}

// Lines are taken in file order, later ones overriding earlier ones. A written line makes its row
// held by its serial, blank too, and lifts any keep on it. For a known serial, a written, failed
// or partly written line moves its last row here and drops the keep on its previous row if that
// keep is still its own. A failure also keeps this row for it. Other results change no row.
FleetLedger ReadFleetLedger(std::string_view logText, const FleetPlan& plan) {
  FleetLedger ledger;
  const auto rows = ParseCsv(logText);
  if (rows.empty()) return ledger;
  // Columns by their names: logs of earlier versions lack the row.
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < rows.front().cells.size(); ++i)
    column[Trimmed(rows.front().cells[i])] = i;
  // A column the header lacks, or a row too short for it, reads as empty.
  const auto cell = [&column](const std::vector<std::string>& cells, const char* name) {
    const auto it = column.find(name);
    return it != column.end() && it->second < cells.size() ? cells[it->second] : std::string();
  };
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& cells = rows[r].cells;
    const std::string serial = FleetSerialKey(cell(cells, "serial")),
                      result = cell(cells, "result");
    const bool written =
        result == "written" || result == "verified" || result == "written, not verified";
    std::optional<std::size_t> row;
    // Up to nine digits fit stoul and count from 1. "0" gives no row and no fallback, while an
    // empty or other cell falls back to the values column.
    if (const std::string text = cell(cells, "row"); AllDigits(text) && text.size() < 10) {
      if (const std::size_t n = std::stoul(text); n > 0) row = n - 1;
    } else {
      row = RowFromNumber(cell(cells, "values"), plan);
    }
    if (row && written) {
      ledger.holder[*row] = serial;
      ledger.kept.erase(*row);
    }
    if (serial.empty()) continue;
    if (row && (written || result == "failed" || result == "partly written")) {
      if (const auto last = ledger.lastRow.find(serial); last != ledger.lastRow.end() &&
                                                         ledger.kept.count(last->second) &&
                                                         ledger.kept[last->second] == serial)
        ledger.kept.erase(last->second);
      ledger.lastRow[serial] = *row;
      if (!written) ledger.kept[*row] = serial;
    }
    if (written) {
      const std::string time = cell(cells, "time");
      // Characters 11 to 15 of the log's time are its hours and minutes; a shorter time is kept
      // whole.
      ledger.written[serial] =
          (time.size() >= 16 ? time.substr(11, 5) : time) + " on port " + cell(cells, "port");
    }
  }
  return ledger;
}

std::string FleetLogTime() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Every character gives exactly one, so the stem keeps the serial's length. A '.' is replaced only
// as the first character, so "..x" gives "_.x". An empty serial gives "unknown".
std::string SerialFileStem(const std::string& serial) {
  std::string stem;
  for (char c : serial) {
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                      (c == '.' && !stem.empty());
    stem += kept ? c : '_';
  }
  return stem.empty() ? "unknown" : stem;
}

}  // namespace krv
