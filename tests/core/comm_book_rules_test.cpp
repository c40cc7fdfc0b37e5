// The communication book: the ".cb" file, what a committed cell stores, the
// order on OK and the CSV exchange.

#include <gtest/gtest.h>

#include <filesystem>

#include "editors/comm_book_rules.h"
#include "files/comm_book_file.h"
#include "files/new_configuration.h"
#include "test_support.h"

namespace krv {
namespace {

// The fixture starts from a fresh NewConfiguration. Book() is the live book in the configuration,
// as opposed to the working copy a CommBookRules object holds.
class CommBookRulesTest : public ::testing::Test {
 protected:
  CommBookRulesTest() { NewConfiguration(state, dialogs); }
  CommBook& Book() { return state.Config().commBook; }

  test::TempDir dir;
  // The state is built from dir, so dir must be declared first and thus constructed before it.
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

TEST_F(CommBookRulesTest, BookFileBytes) {
  // An untouched book: 128 records, position, then ID and name each a NUL and blanks.
  const std::vector<std::uint8_t> bytes = CommBookFileBytes(Book());
  // 1792 bytes are 128 records of 14 bytes each: a 2-byte position with the low byte first, then a
  // 5-byte ID and a 7-byte name.
  ASSERT_EQ(bytes.size(), 1792u);
  EXPECT_EQ(test::ToHex({bytes.begin(), bytes.begin() + 28}),
            "00 00 00 20 20 20 20 00 20 20 20 20 20 20 "
            "01 00 00 20 20 20 20 00 20 20 20 20 20 20");
  EXPECT_EQ(test::ToHex({bytes.end() - 14, bytes.end()}),
            "7F 00 00 20 20 20 20 00 20 20 20 20 20 20");

  // Position 300 is above 255, so the round trip also checks the high byte of the position field.
  Book()[3] = {300, FixedText<5>("123"), FixedText<7>("AB")};
  const auto back = ParseCommBookFile(CommBookFileBytes(Book()));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Book());
  // A buffer one byte short of 1792 is refused.
  EXPECT_FALSE(ParseCommBookFile(std::vector<std::uint8_t>(1791, 0x20)));
}

TEST_F(CommBookRulesTest, BookFileIsWrittenWholeAndReadFromItsHead) {
  const auto file = dir / "fleet.cb";
  // The 4000-byte file is longer than a book, so the size check after writing shows the old file
  // is truncated, not overwritten in place.
  test::WriteBytes(file, std::vector<std::uint8_t>(4000, 0x41));  // an older, longer file
  Book()[0].callId = "12345";
  ASSERT_TRUE(WriteCommBookFile(file, Book()));
  EXPECT_EQ(std::filesystem::file_size(file), 1792u);
  EXPECT_EQ(ReadCommBookFile(file), Book());

  // Bytes after the book are no part of it; a short file is refused.
  std::vector<std::uint8_t> longer = CommBookFileBytes(Book());
  longer.resize(2000, 0x55);
  test::WriteBytes(file, longer);
  EXPECT_EQ(ReadCommBookFile(file), Book());
  // At 1000 bytes the file no longer holds a whole book.
  longer.resize(1000);
  test::WriteBytes(file, longer);
  EXPECT_FALSE(ReadCommBookFile(file));
  EXPECT_FALSE(ReadCommBookFile(dir / "missing.cb"));
  // Writing into a missing directory returns false.
  EXPECT_FALSE(WriteCommBookFile(dir / "no-such-folder" / "x.cb", Book()));
}

TEST_F(CommBookRulesTest, CellsStoreTheTextConvention) {
  // A letter typed into an ID is dropped. A name is upper-cased, and ~, backslash and - are
  // removed from it.
  EXPECT_EQ(ApplyTextFieldRule(CommBookRules::ColumnRule(comm_book_column::callId), "12a"), "12");
  EXPECT_EQ(ApplyTextFieldRule(CommBookRules::ColumnRule(comm_book_column::name), "ab1~\\-"),
            "AB1");

  CommBookRules rules(state);
  struct Row {
    int column;
    const char* typed;
    std::string stored;
  };
  // The stored form follows FixedText. A shorter value gets a NUL and then blanks up to the full
  // width, and a full-width value has no NUL. Blanks typed at the end of a name are dropped before
  // the NUL is added.
  const Row rows[] = {
      {comm_book_column::callId, "12", std::string("12\0  ", 5)},
      {comm_book_column::callId, "12345", "12345"},
      {comm_book_column::callId, "", std::string("\0    ", 5)},
      {comm_book_column::name, "AB  ", std::string("AB\0    ", 7)},
      {comm_book_column::name, "ABCDEFG", "ABCDEFG"},
  };
  for (const Row& row : rows) {
    // Every row commits to entry 7 in turn, each one replacing the value left by the previous row.
    rules.CommitCell(7, row.column, row.typed);
    const CommBookEntry& e = rules.Book()[7];
    EXPECT_EQ(std::string(row.column == comm_book_column::callId ? e.callId.View() : e.name.View()),
              row.stored)
        << row.typed;
  }
  EXPECT_EQ(Book()[7].callId, FixedText<5>::NulEmpty());  // the live book waits for OK
}

// The book is sorted only when it goes to the configuration.
TEST_F(CommBookRulesTest, SortedOnOkOnly) {
  // With 12 and 120 in entries 0 and 1, the commits below clear entry 0 and put 7 in entry 2. The
  // sort then gives 120 and 7 first, with the emptied ID behind them and positions renumbered to
  // the new indices.
  Book()[0].callId = "12";
  Book()[1].callId = "120";
  CommBookRules rules(state);
  rules.CommitCell(0, comm_book_column::callId, "");
  rules.CommitCell(2, comm_book_column::callId, "7");
  EXPECT_EQ(rules.Book()[0].callId.Stripped(), "");
  // SortedBook returns a sorted copy and leaves rules.Book() in the order the commits left it.
  const CommBook sorted = rules.SortedBook();
  EXPECT_EQ(sorted[0].callId.Stripped(), "120");
  EXPECT_EQ(sorted[1].callId.Stripped(), "7");
  EXPECT_EQ(sorted[2].position, 2);
  EXPECT_EQ(rules.Book()[2].callId.Stripped(), "7");  // the working copy keeps its order
}

TEST_F(CommBookRulesTest, CsvImportRefusesBadLinesAndAppliesNothing) {
  struct Row {
    const char* trace;
    std::string csv;
    std::vector<int> badLines;  // empty: imported
  };
  const Row rows[] = {
      {"heading and two entries", "Call ID,Name\r\n12345,BOB\r\n678,jim\r\n", {}},
      {"no heading, semicolons, blank lines", "\n12345;BOB\n\n678;JIM\n", {}},
      {"quoted name, UTF-8 mark",
       "\xEF\xBB\xBF"
       "12345,\"BOB\"\n678,\"JIM\"\n",
       {}},
      {"letters in an ID", "12345,BOB\n12a,JIM\n", {2}},
      {"six digits", "123456,BOB\n", {1}},
      {"name too long", "1,ABCDEFGH\n", {1}},
      {"name characters", "1,BOB-1\n2,B\xC3\xA9\n", {1, 2}},
      {"third field", "1,BOB,x\n", {1}},
      {"open quote", "1,\"BOB\n", {1}},
      {"nothing in it", "Call ID,Name\r\n", {0}},
  };
  CommBookRules rules(state);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trace);
    const CsvImport result = rules.ParseCsv(row.csv);
    std::vector<int> lines;
    // Every error carries a reason text.
    for (const CsvLineError& e : result.errors) {
      lines.push_back(e.line);
      EXPECT_FALSE(e.reason.empty());
    }
    EXPECT_EQ(lines, row.badLines);
    EXPECT_EQ(result.ok, row.badLines.empty());
    // All accepted rows describe the same two entries, so one set of checks serves them all. The
    // lowercase jim is upper-cased, the entries after the imported ones are empty, and positions
    // run up to 127.
    if (!result.ok) continue;
    EXPECT_EQ(result.book[0].callId.Stripped(), "12345");
    EXPECT_EQ(result.book[0].name.Stripped(), "BOB");
    EXPECT_EQ(result.book[1].name.Stripped(), "JIM");
    EXPECT_EQ(result.book[2].callId, FixedText<5>::NulEmpty());
    EXPECT_EQ(result.book[127].position, 127);
  }

  std::string tooMany;
  for (int i = 0; i < 129; ++i) tooMany += std::to_string(i) + ",X\n";
  const CsvImport result = rules.ParseCsv(tooMany);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].line, 129);
}

TEST_F(CommBookRulesTest, CsvExportReadsBack) {
  Book()[0] = {0, FixedText<5>("12345"), FixedText<7>(" LEAD")};
  Book()[5] = {5, FixedText<5>("7"), FixedText<7>::NulEmpty()};
  CommBookRules rules(state);
  // Export writes a heading and CRLF line ends, and lists only entries with content, so entries 0
  // and 5 give two lines. A name with a leading blank is quoted so the blank survives the read
  // back. The read back fills the book from index 0, so 7 lands at index 1.
  EXPECT_EQ(rules.CsvText(), "Call ID,Name\r\n12345,\" LEAD\"\r\n7,\r\n");
  const CsvImport back = rules.ParseCsv(rules.CsvText());
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.book[0].name.Stripped(), " LEAD");
  EXPECT_EQ(back.book[1].callId.Stripped(), "7");

  // A name of 8-bit bytes (read from a radio) is written as UTF-8.
  Book()[0].name =
      "M\xC4"
      "D\x81";
  // Each 8-bit byte is written as the UTF-8 form of the code point with the same value: C4 becomes
  // C3 84 and 81 becomes C2 81.
  EXPECT_EQ(CommBookRules(state).CsvText(),
            "Call ID,Name\r\n12345,M\xC3\x84"
            "D\xC2\x81\r\n7,\r\n");
}

}  // namespace
}  // namespace krv
