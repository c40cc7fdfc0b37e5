#pragma once
// What a fleet write gives each radio and what it records: the values file
// (one row per radio, fields named by their `set` paths), a counting field
// (--number PATH=START), and the log of programmed radios.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exchange/field_changes.h"
#include "state/program_state.h"

namespace krv {

// --number PATH=START: the field counts up from START, keeping its length.
struct FleetNumber {
  std::string path;
  std::string start;  // decimal digits
};
// Nothing (and error set) when the text is not PATH=DIGITS.
std::optional<FleetNumber> ParseFleetNumber(const std::string& text, std::string& error);
// The value of the radio at index (0 the first): START + index in as many
// digits as START; nothing when it no longer fits ("99" has no third radio... "100").
std::optional<std::string> NumberFor(const FleetNumber& number, std::size_t index);

struct FleetValueRow {
  int line = 0;                    // line of the values file
  std::vector<std::string> cells;  // one for each path
  std::string port;                // the row is for the radio on this port only ("" any)
  std::string serial;              // the row is for the radio of this serial number only ("" any)
};

struct FleetValues {
  int headerLine = 1;
  std::vector<std::string> paths;  // the header
  std::vector<FleetValueRow> rows;
};

// A values file's text: a header of `set` paths, then one row per radio with
// as many cells. Columns named "port" and "serial" tie a row to a port or to a
// radio. Nothing (and error set, with its line) when it is not that.
std::optional<FleetValues> ParseFleetValues(std::string_view text, std::string& error);

// What a fleet gives its radios, in the order they start.
struct FleetPlan {
  std::optional<FleetValues> values;
  std::vector<FleetNumber> numbers;

  // Radios the plan has values for (the values rows, the numbers that still
  // fit their digits); nothing when it never runs out.
  std::optional<std::size_t> RadioLimit() const;
  // The changes of the radio at index; nothing when the values ran out or a
  // number no longer fits (reason set).
  std::optional<std::vector<FieldChange>> ChangesFor(std::size_t index, std::string& reason) const;
  // Every values row (and each number's first value) applied to a copy of the
  // document by the rules of `set`, before any radio is touched: the first
  // refusal as "VALUES.csv line N: path: reason" ("--number ..." for a number;
  // a path no field has at the header's line, a file without rows refused).
  // corrections, when given, gets what the rules corrected as `set` lists it,
  // "VALUES.csv line N: channel 3: ..." (of the rows before a refusal).
  std::optional<std::string> FirstRefusal(const ProgramState& document,
                                          const std::string& valuesName,
                                          std::vector<std::string>* corrections = nullptr) const;
  // The memory channels each values row (and each number's first value)
  // stores past the radio's range, which never reach the radio: "VALUES.csv
  // line N: channel 40 is kept ..." ("--number PATH=START: ..." for a number).
  std::vector<std::string> Warnings(const ProgramState& document,
                                    const std::string& valuesName) const;
};

// "path=value; path=value" (the log's values column).
std::string DescribeChanges(const std::vector<FieldChange>& changes);

// One radio in the log.
struct FleetLogEntry {
  std::string time;  // local time, "2026-12-13 10:25:00"
  std::string port;
  std::string serial;
  std::string model;
  std::string firmware;
  std::string values;
  std::string result;  // written, verified, failed, partly written (read for a fleet read)
  std::string reason;
  std::size_t row = 0;  // the radio's row of values and numbers, from 1; 0 none
};

// The log's header line and one entry's line (CSV, CR LF).
std::string FleetLogHeader();
std::string FleetLogLine(const FleetLogEntry& entry);
// What the log of earlier runs holds for the next: a row given to a radio
// that was written is that radio's for good; the row of a radio that failed or
// was partly written is kept for it, to have again when it comes back. Blank
// serial numbers tell no radio apart (their failed rows are free again).
struct FleetLedger {
  std::map<std::size_t, std::string> holder;   // row (from 0) -> serial of the written radio
  std::map<std::size_t, std::string> kept;     // row -> serial of the radio that failed on it
  std::map<std::string, std::size_t> lastRow;  // serial -> the row it last got
  std::map<std::string, std::string> written;  // serial -> "HH:MM on port P", when last written
};
// A serial number as the ledger knows radios by it: "" when it holds only
// blanks (it tells no radio apart).
std::string FleetSerialKey(const std::string& serial);
// A log's text read as the ledger of plan (rows of logs without the row
// column come from the first number's value).
FleetLedger ReadFleetLedger(std::string_view logText, const FleetPlan& plan);
// The local time as the log writes it.
std::string FleetLogTime();

// A serial number as a file name: letters, digits, "-", "_" and "." kept,
// anything else "_"; "unknown" when empty.
std::string SerialFileStem(const std::string& serial);

}  // namespace krv
