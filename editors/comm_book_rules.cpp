/*
 * Keeps a working copy of the communication book, taken from the live configuration when the rules
 * are built, and moves grid cells, CSV text and report rows into and out of it. Cells and CSV
 * lines both go through StoredText, so both paths give the same fixed-width fields. ParseCsv
 * builds a separate book and leaves the working copy alone; the caller installs the result with
 * ReplaceBook. CsvText and Rows read the working copy, and SortedBook hands back a sorted copy for
 * OK.
 */
#include "editors/comm_book_rules.h"

#include <algorithm>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "editors/signalling_common.h"
#include "formats/record_code_page.h"
#include "image/image_codecs.h"

namespace krv {
namespace {

constexpr int kNumberHeading = 3007;
constexpr int kNameHeading = 1801;
constexpr const char* kCallIdHeading = "Call ID";
constexpr std::size_t kCallIdLength = 5;
constexpr std::size_t kNameLength = 7;

constexpr BilingualText kCsvNoEntries = {"The file holds no entries.", "文件中没有条目。"};
constexpr BilingualText kCsvIdNotDigits = {"the call ID may hold digits only",
                                           "呼叫 ID 只能包含数字"};
constexpr BilingualText kCsvIdTooLong = {"the call ID has more than 5 digits", "呼叫 ID 超过 5 位"};
constexpr BilingualText kCsvNameChars = {"the name may hold only A-Z, 0-9 and spaces",
                                         "名称只能包含 A-Z、0-9 和空格"};
constexpr BilingualText kCsvNameTooLong = {"the name has more than 7 characters",
                                           "名称超过 7 个字符"};
constexpr BilingualText kCsvTooManyFields = {"more fields than call ID and name",
                                             "字段多于呼叫 ID 和名称"};
constexpr BilingualText kCsvTooManyEntries = {
    "the book holds 128 entries; this line is one too many", "通讯簿最多 128 个条目，此行超出"};
constexpr BilingualText kCsvOpenQuote = {"a quoted field is not closed", "引号未闭合"};

// Strips the bytes and stores them with a NUL after any text shorter than N: "AB" with N = 7
// becomes "AB\0". A text of exactly N bytes gets no NUL, and a text that is empty after stripping
// becomes the NUL-only empty value.
template <std::size_t N>
FixedText<N> StoredText(const std::string& bytes) {
  const std::string text = StripFixedText(bytes);
  if (text.empty()) return FixedText<N>::NulEmpty();
  return FixedText<N>(text.size() < N ? text + '\0' : text);
}

// Drops leading and trailing spaces and tabs. A line of blanks alone gives the empty string, and
// ParseCsv skips such lines.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// One split field. Quoted fields keep their inner blanks; unquoted ones are trimmed.
struct CsvField {
  std::string text;
  bool quoted = false;
};

// Splits a line at sep; "..." fields may hold sep, "" stands for a quote.
// False when a quote is not closed.
bool SplitCsvLine(const std::string& line, char sep, std::vector<CsvField>& fields) {
  fields.clear();
  std::size_t i = 0;
  while (true) {
    // The loop below skips leading blanks but stops at a tab that is itself the separator, so an
    // empty field in a tab-separated line is kept.
    CsvField field;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t') && line[i] != sep) ++i;
    if (i < line.size() && line[i] == '"') {
      field.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field.text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field.text += line[i++];
      }
      // An unclosed quote fails the whole line. After the closing quote, everything up to the next
      // separator is dropped, so "AB" x,1 keeps AB.
      if (!closed) return false;
      while (i < line.size() && line[i] != sep) ++i;  // blanks after the closing quote
    } else {
      // An unquoted field runs to the next separator or to the end of the line, and is trimmed.
      const std::size_t end = line.find(sep, i);
      field.text = Trimmed(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
    fields.push_back(field);
    // Returns after the last field. A line ending in a separator gets one more, empty field, and
    // an empty line gives one empty field, so fields is never empty when this returns true.
    if (i >= line.size()) return true;
    ++i;  // the separator
  }
}

// Splits at each \n and drops one trailing \r, so CRLF files read the same. A text ending in a
// newline yields a final empty line, and index + 1 is always the line's number in the file.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool HasDigit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Wraps a field in quotes, with inner quotes doubled, when it holds a comma, semicolon, quote or
// tab, or starts or ends with a space: A"B becomes "A""B".
std::string CsvQuoted(const std::string& field) {
  const bool plain = field.find_first_of(",;\"\t") == std::string::npos &&
                     (field.empty() || (field.front() != ' ' && field.back() != ' '));
  if (plain) return field;
  std::string quoted = "\"";
  for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// The book is copied into work_; edits stay in this copy until the caller reads Book() or
// SortedBook().
CommBookRules::CommBookRules(const ProgramState& state)
    : state_(state), work_(state.Config().commBook) {}

// Entries outside 0..kCommBookSize-1 give an empty string; any column other than the call ID reads
// the name.
std::string CommBookRules::CellBytes(int entry, int column) const {
  if (entry < 0 || entry >= kCommBookSize) return {};
  const CommBookEntry& e = work_[static_cast<std::size_t>(entry)];
  return column == comm_book_column::callId ? e.callId.Stripped() : e.name.Stripped();
}

// Out-of-range entries and unknown columns are ignored. Each column is stored at its own width, 5
// for the call ID and 7 for the name.
void CommBookRules::CommitCell(int entry, int column, const std::string& bytes) {
  if (entry < 0 || entry >= kCommBookSize) return;
  CommBookEntry& e = work_[static_cast<std::size_t>(entry)];
  if (column == comm_book_column::callId)
    e.callId = StoredText<kCallIdLength>(bytes);
  else if (column == comm_book_column::name)
    e.name = StoredText<kNameLength>(bytes);
}

// Any column other than the call ID gets the name rule.
TextFieldRule CommBookRules::ColumnRule(int column) {
  if (column == comm_book_column::callId) return {"0123456789", false, 5};
  return {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ", true, 7};
}

CommBook CommBookRules::SortedBook() const {
  CommBook book = work_;
  SortCommBook(book);
  return book;
}

CsvImport CommBookRules::ParseCsv(const std::string& text) const {
  const int language = state_.LanguageIndex;
  CsvImport result;
  std::string body = text;
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);  // a spreadsheet's UTF-8 mark
  const std::vector<std::string> lines = Lines(body);

  // The separator of the first line that holds one; spreadsheets of some
  // countries write ";".
  char sep = ',';
  for (const std::string& line : lines) {
    const auto at = line.find_first_of(",;\t");
    if (at != std::string::npos) {
      sep = line[at];
      break;
    }
  }

  const TextFieldRule idRule = ColumnRule(comm_book_column::callId);
  const TextFieldRule nameRule = ColumnRule(comm_book_column::name);
  int entries = 0;
  bool first = true;
  std::vector<CsvField> fields;
  // Blank lines are skipped without taking the heading's place, so a heading may follow them;
  // lineNumber still counts them.
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNumber = static_cast<int>(n) + 1;
    if (Trimmed(lines[n]).empty()) continue;
    auto refuse = [&](const BilingualText& why) {
      result.errors.push_back({lineNumber, Pick(why, language)});
    };
    // A line with an unclosed quote is refused, and the first line that splits can still be taken
    // as the heading.
    if (!SplitCsvLine(lines[n], sep, fields)) {
      refuse(kCsvOpenQuote);
      continue;
    }
    // A heading: a first line whose first field names a column.
    if (first && !fields[0].text.empty() && !HasDigit(fields[0].text)) {
      first = false;
      continue;
    }
    first = false;
    // Blank fields past the second are tolerated, so "123,ABC," is accepted; any non-blank third
    // field refuses the line.
    const bool extraFields =
        std::any_of(fields.begin() + std::min<std::size_t>(fields.size(), 2), fields.end(),
                    [](const CsvField& f) { return !Trimmed(f.text).empty(); });
    if (extraFields) {
      refuse(kCsvTooManyFields);
      continue;
    }

    // The ID is trimmed again. The name is taken as split, so a quoted name keeps its blanks.
    const std::string id = Trimmed(fields[0].text);
    const std::string name = fields.size() > 1 ? fields[1].text : std::string();
    // The ID is refused when the digits-only rule changes it, that is, when it holds any character
    // besides digits.
    if (ApplyTextFieldRule({idRule.allowed, false, 0}, id) != id) {
      refuse(kCsvIdNotDigits);
      continue;
    }
    if (id.size() > kCallIdLength) {
      refuse(kCsvIdTooLong);
      continue;
    }
    // Both sides are upper-cased, so lower-case letters pass. The line is refused when the name
    // rule's result differs from the plain upper-cased name.
    const std::string upperName = ApplyTextFieldRule({"", true, 0, false}, name);
    if (ApplyTextFieldRule({nameRule.allowed, true, 0}, name) != upperName) {
      refuse(kCsvNameChars);
      continue;
    }
    if (StripFixedText(upperName).size() > kNameLength) {
      refuse(kCsvNameTooLong);
      continue;
    }
    // Only accepted lines take a slot. Once the book is full, each further valid line is refused.
    if (entries >= kCommBookSize) {
      refuse(kCsvTooManyEntries);
      continue;
    }
    CommBookEntry& e = result.book[static_cast<std::size_t>(entries)];
    e.callId = StoredText<kCallIdLength>(id);
    e.name = StoredText<kNameLength>(upperName);
    ++entries;
  }
  if (result.errors.empty() && entries == 0)
    result.errors.push_back({0, Pick(kCsvNoEntries, language)});
  // Any refusal discards every accepted entry: the book is reset and ok stays false.
  if (!result.errors.empty()) {
    result.book = CommBook{};
    return result;
  }
  // Every entry gets its index as position. Entries past the imported ones get the NUL-only empty
  // ID and name.
  for (int i = 0; i < kCommBookSize; ++i) {
    CommBookEntry& e = result.book[static_cast<std::size_t>(i)];
    e.position = static_cast<std::int16_t>(i);
    if (i >= entries) {
      e.callId = FixedText<kCallIdLength>::NulEmpty();
      e.name = FixedText<kNameLength>::NulEmpty();
    }
  }
  result.ok = true;
  return result;
}

std::string CommBookRules::CsvText() const {
  // UTF-8, as every CSV of the program: names through the interface's code page.
  const RecordCodePage& page = InterfaceCodePage(state_.LanguageIndex);
  // Starts with a heading line whose first field holds no digit, so ParseCsv skips it on
  // re-import. Every line ends in CRLF.
  std::string csv = std::string(kCallIdHeading) + ",Name\r\n";
  for (const CommBookEntry& e : work_) {
    const std::string id = e.callId.Stripped();
    const std::string name = page.ToUtf8(e.name.Stripped());
    // Entries with neither ID nor name are left out, so the export lists the filled entries in
    // book order, not in call-ID order.
    if (id.empty() && name.empty()) continue;
    csv += CsvQuoted(id) + "," + CsvQuoted(name) + "\r\n";
  }
  return csv;
}

// Any column other than the call ID and the name gets the number heading.
std::string CommBookRules::ColumnHeading(int column) const {
  if (column == comm_book_column::callId) return kCallIdHeading;
  if (column == comm_book_column::name) return LanguageText(state_, kNameHeading);
  return LanguageText(state_, kNumberHeading);  // the number column
}

// One row per entry, empty ones included, labelled with the entry number and holding the call ID
// and name cells as stored bytes.
PrintedRows CommBookRules::Rows() const {
  PrintedRows rows;
  for (int i = 0; i < kCommBookSize; ++i)
    rows.push_back(
        {NumberText(i),
         TableCells({CellBytes(i, comm_book_column::callId), CellBytes(i, comm_book_column::name)}),
         true});
  return rows;
}

}  // namespace krv
