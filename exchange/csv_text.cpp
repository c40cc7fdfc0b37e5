/*
 * Reads and writes comma-separated text. ParseCsv drops a UTF-8 byte order mark, picks the
 * separator from the first line, then makes one pass that tracks quote state to split cells and
 * rows, recording each row's starting line. CsvCell and CsvLine write the other way, always with
 * commas and CRLF.
 */
#include "exchange/csv_text.h"

namespace krv {
namespace {

// "," or ";": the one found more often outside quotes on the first line.
char Separator(std::string_view text) {
  // A tie, including no separators at all, gives ','.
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

}  // namespace

std::string CsvCell(const std::string& text, char separator) {
  // Only cells holding a quote, CR, LF or the separator get quoted, with inner quotes doubled: a"b
  // becomes "a""b".
  if (text.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + CsvCell(cells[i], ',');
  return out + "\r\n";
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
    // A lone empty cell with no quote or separator is a blank line and is dropped.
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
        // Breaks inside quotes still count, so later rows keep their true line.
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
  // Ends a last row that has no trailing newline.
  if (any || !cell.empty()) endRow();
  return rows;
}

}  // namespace krv
