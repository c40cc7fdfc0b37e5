// The 2-Tone editor's rules: tone boxes, the sequence's tones and dividers,
// the entry cells and the list fallbacks.

#include <gtest/gtest.h>

#include "app/language_text.h"
#include "editors/two_tone_rules.h"
#include "files/new_configuration.h"
#include "test_support.h"

namespace krv {
namespace {

class TwoToneRulesTest : public ::testing::Test {
 protected:
  // NewConfiguration gives the state a new configuration before any test changes it.
  TwoToneRulesTest() { NewConfiguration(state, dialogs); }
  TwoToneSettings& TwoTone() { return state.Config().twoTone; }

  // dir is declared before state because state's initializer builds its folders inside dir, and
  // members are initialized in declaration order.
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

TEST_F(TwoToneRulesTest, SequencesUseTheirTones) {
  using Tones = std::array<bool, 4>;
  // Each array says which of the tones A to D a sequence uses; sequence 15 uses none.
  EXPECT_EQ(TwoToneRules::TonesOfSequence(0), (Tones{true, true, false, false}));    // A-B
  EXPECT_EQ(TwoToneRules::TonesOfSequence(9), (Tones{true, false, false, true}));    // D-A
  EXPECT_EQ(TwoToneRules::TonesOfSequence(13), (Tones{false, true, false, false}));  // Long B
  EXPECT_EQ(TwoToneRules::TonesOfSequence(15), (Tones{}));
}

// Leaving a box and saving hold the same range; no number counts as empty.
TEST_F(TwoToneRulesTest, ToneBoxesAreHeldToTheRadiosRange) {
  // A value below 288, or text that is not a number, gives 288, and a value above 3116 gives 3116.
  // A number in range keeps its decimals but loses a bare trailing .0.
  const std::pair<const char*, const char*> rows[] = {
      {"250", "288"}, {"4000", "3116"}, {"", "288"},          {"1.2.3", "288"},
      {".", "288"},   {"300", "300"},   {"321.75", "321.75"}, {"3116.0", "3116"},
  };
  for (const auto& [typed, shown] : rows)
    EXPECT_EQ(TwoToneRules::NormalizeToneBox(typed), shown) << typed;
}

TEST_F(TwoToneRulesTest, SavingComputesTheSequencesTonesAndDividers) {
  struct Row {
    const char* trace;
    int sequence;
    std::array<std::string, 4> tones;
    std::uint16_t firstTone, firstDivider, secondTone, secondDivider;
  };
  // In every row the divider is 4800000 divided by the tone in Hz with the fraction dropped, so
  // 4800000 / 321.75 = 14918.4 gives 14918. The tone itself is kept in tenths, rounding 321.75 to
  // 3218. An empty box saves as 288 Hz.
  const Row rows[] = {
      {"D-A", 9, {"321.7", "928.1", "626.5", "2043.8"}, 20438, 2348, 3217, 14920},
      {"Long B", 13, {"321.7", "928.1", "626.5", "2043.8"}, 9281, 5171, 0, 0},
      {"dividers from the unrounded number",
       0,
       {"321.75", "928.1", "", ""},
       3218,
       14918,
       9281,
       5171},
      {"a box without a number", 1, {"300", "", "x", ""}, 3000, 16000, 2880, 16666},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trace);
    TwoToneRules rules(state);
    TwoToneForm form = rules.Form();
    form.sequence = row.sequence;
    form.tones = row.tones;
    // Save writes into the rules' working settings, which Settings reads back.
    rules.Save(form);
    const TwoToneSettings& t = rules.Settings();
    EXPECT_EQ(t.sequence, row.sequence);
    EXPECT_EQ(t.firstTone, row.firstTone);
    EXPECT_EQ(t.firstDivider, row.firstDivider);
    EXPECT_EQ(t.secondTone, row.secondTone);
    EXPECT_EQ(t.secondDivider, row.secondDivider);
  }
}

TEST_F(TwoToneRulesTest, EntryCells) {
  struct Row {
    const char* typed;
    const char* shown;
    std::uint16_t tone, divider;
  };
  // Entry tones are clamped to 288 to 3116 and shown with one decimal. In these rows the divider
  // is 600000 divided by the tone in Hz, truncated: 600000 / 288 = 2083.3 gives 2083.
  const Row rows[] = {
      {"100", "288.0", 2880, 2083}, {"5000", "3116.0", 31160, 192}, {"1000", "1000.0", 10000, 600}};
  for (const Row& row : rows) {
    TwoToneRules rules(state);
    // Entries are indexed from 0 here, so entry 5 is codes[5]; committing a tone puts the entry in
    // use.
    const CellUpdates shown = rules.CommitToneCell(5, two_tone_column::tone1, row.typed);
    EXPECT_EQ(shown, (CellUpdates{{two_tone_column::tone1, row.shown}})) << row.typed;
    const TwoToneCode& code = rules.Settings().codes[5];
    EXPECT_EQ(code.empty, 0);
    EXPECT_EQ(code.tone1, row.tone);
    EXPECT_EQ(code.tone1Divider, row.divider);
  }

  // Emptying tone 1 of an entry in use empties the whole entry.
  TwoTone().codes[2] = {0, 1865, 1000, 3217, 6000, FixedText<7>("AB")};
  TwoToneRules rules(state);
  EXPECT_EQ(rules.CellText(2, two_tone_column::tone2), "600.0");
  EXPECT_EQ(rules.CellText(2, two_tone_column::name), "AB");
  // Clearing tone 2 updates one cell and leaves the entry in use.
  EXPECT_EQ(rules.CommitToneCell(2, two_tone_column::tone2, "").size(), 1u);
  EXPECT_EQ(rules.Settings().codes[2].tone2, 0);
  EXPECT_EQ(rules.Settings().codes[2].empty, 0);
  // Clearing tone 1 updates three cells and resets the entry to empty, with zeros and no name.
  EXPECT_EQ(rules.CommitToneCell(2, two_tone_column::tone1, "").size(), 3u);
  EXPECT_EQ(rules.Settings().codes[2], (TwoToneCode{1, 0, 0, 0, 0, FixedText<7>()}));
  EXPECT_EQ(rules.CellText(2, two_tone_column::name), "");
}

// A name goes to an entry in use only: one without a first tone keeps none.
TEST_F(TwoToneRulesTest, OnlyAnEntryInUseTakesAName) {
  TwoTone().codes[2] = {0, 1865, 1000, 3217, 6000, FixedText<7>("AB")};
  TwoTone().codes[5].empty = 1;
  const struct {
    int entry;
    const char* shown;
  } rows[] = {{2, "CD"}, {5, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entry);
    TwoToneRules rules(state);
    // Entry 2 has a first tone and is in use. Entry 5 is empty, so its name update comes back
    // blank and nothing is stored.
    EXPECT_EQ(rules.EntryInUse(row.entry), *row.shown != '\0');
    EXPECT_EQ(rules.CommitNameCell(row.entry, "CD"),
              (CellUpdates{{two_tone_column::name, row.shown}}));
    EXPECT_EQ(rules.Settings().codes[static_cast<std::size_t>(row.entry)].name.Stripped(),
              row.shown);
  }
}

TEST_F(TwoToneRulesTest, ListFallbacksAndToneDefaults) {
  TwoTone().setting60048 = 25;
  TwoTone().setting60047 = 2;
  TwoTone().setting60045 = 2;
  TwoTone().sequence = 15;
  // Both tones lie outside 288 to 3116 Hz (6529.6 and 1.6), so the form shows the defaults 928.1
  // and 626.5.
  TwoTone().toneB = 0xFF10;
  TwoTone().toneC = 0x0010;
  TwoToneRules rules(state);
  const TwoToneForm form = rules.Form();
  // Values missing from the lists show the lists' fallback items, and sequence 15 falls back to 0.
  EXPECT_EQ(rules.Lists().setting60048.TextOfValue(form.setting60048), "1000");
  EXPECT_EQ(rules.Lists().setting60047.TextOfValue(form.setting60047), "1.0");
  EXPECT_EQ(rules.Lists().setting60045.TextOfValue(form.setting60045), "0.5");
  EXPECT_EQ(form.sequence, 0);
  EXPECT_EQ(form.tones[1], "928.1");
  EXPECT_EQ(form.tones[2], "626.5");
  EXPECT_EQ(TwoTone().toneB, 0xFF10);  // repaired in the working copy only
}

// The printed report: the second tab's rows, the first tab's, then only the
// entries in use, their cells separated by tabs.
TEST_F(TwoToneRulesTest, PrintedRows) {
  TwoTone().codes[3] = {0, 600, 0, 10000, 0, FixedText<7>("CAR")};
  const PrintedRows rows = TwoToneRules(state).Rows();
  ASSERT_EQ(rows.size(), 14u + 2u);  // entries 0 (the default) and 3
  EXPECT_EQ(rows[0].label, SectionText(state, "OPTION", "60044"));
  EXPECT_EQ(rows[0].value, "");
  EXPECT_EQ(rows[1].value, "A-B");
  EXPECT_EQ(rows[6].value, "2043.8");
  EXPECT_EQ(rows[13].value, "OFF");
  // An entry's label is its 0-based index. Its cells are tone 1, tone 2 and name, so the empty
  // tone 2 leaves two tabs in a row.
  EXPECT_EQ(rows[15].label, "3");
  EXPECT_EQ(rows[15].value, "1000.0\t\tCAR");
  EXPECT_TRUE(rows[15].recordBytes);
}

// The report prints what is stored, not what the editor would make of it.
TEST_F(TwoToneRulesTest, PrintedRowsShowTheStoredValues) {
  struct Row {
    const char* what;
    // A captureless lambda converts to this plain function pointer, so each row can carry its own
    // change.
    void (*store)(TwoToneSettings&);
    std::size_t row;
    const char* printed;
  } rows[] = {
      {"a time the list lacks (the editor takes 0.5)",
       [](TwoToneSettings& t) { t.setting60045 = 200; }, 8, "200"},
      {"a sequence the list lacks (the editor takes A-B)",
       [](TwoToneSettings& t) { t.sequence = 20; }, 1, "20"},
      {"side tone neither off nor on (the editor takes off)",
       [](TwoToneSettings& t) { t.sideTone = 3; }, 13, "3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const TwoToneSettings before = TwoTone();
    r.store(TwoTone());
    EXPECT_EQ(TwoToneRules(state).Rows()[r.row].value, r.printed);
    // Restoring the settings keeps each row's change from leaking into the next.
    TwoTone() = before;
  }
}

}  // namespace
}  // namespace krv
