#pragma once
// CSV text as spreadsheets write it (RFC 4180): rows of cells, quoted cells
// holding separators, quotes ("") and line breaks; "," or ";" between cells.

#include <string>
#include <string_view>
#include <vector>

namespace krv {

struct CsvRow {
  int line = 0;  // the line of the file the row starts on, from 1
  std::vector<std::string> cells;
};

// One cell, quoted when it holds the separator, a quote or a line break.
std::string CsvCell(const std::string& text, char separator);
// One row separated by ",", ended by CR LF.
std::string CsvLine(const std::vector<std::string>& cells);
// The rows of a CSV text (a UTF-8 byte order mark skipped); empty lines are
// skipped. The separator is the one of "," and ";" found more often outside
// quotes on the first line.
std::vector<CsvRow> ParseCsv(std::string_view text);

}  // namespace krv
