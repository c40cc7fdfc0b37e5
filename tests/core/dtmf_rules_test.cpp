// The DTMF editor's rules: key filters, what opening shows, the own-ID and
// separator rewriting of composed codes, and the save steps.

#include <gtest/gtest.h>

#include "app/language_text.h"
#include "editors/dtmf_rules.h"
#include "files/new_configuration.h"
#include "test_support.h"

namespace krv {
namespace {

using Codes = std::array<std::string, dtmf_field::count>;

class DtmfRulesTest : public ::testing::Test {
 protected:
  DtmfRulesTest() { NewConfiguration(state, dialogs); }
  // Returns a reference into the live configuration, so whatever a test writes here is what a
  // DtmfRules built afterwards reads.
  DtmfSettings& Dtmf() { return state.Config().dtmf; }

  // Declared before state, because members are initialised in declaration order and MakeState
  // builds the program state inside this directory.
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

// Each row passes typed text through one code field's filter. Letters come out in upper case, a
// keypad key list of 12*#ABCD passes whole, and "E%" leaves nothing. The PTT ID begin field stops
// after 24 keys and the kill field after 14.
TEST_F(DtmfRulesTest, CodeFieldsTakeKeypadKeysOnly) {
  struct Row {
    int field;
    const char* typed;
    const char* entered;
  };
  const Row rows[] = {
      {0, "b", "B"},
      {0, "E%", ""},
      {5, "12*#abcd", "12*#ABCD"},
      {dtmf_field::pttIdBegin, "1234567890123456789012345", "123456789012345678901234"},
      {dtmf_field::kill, "123456789012345", "12345678901234"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ApplyTextFieldRule(DtmfRules::CodeRule(row.field), row.typed), row.entered)
        << row.typed;
  // The own-ID filter keeps digits only and at most three: "1a2b34" keeps 1, 2 and 3, and the 4 is
  // cut.
  EXPECT_EQ(ApplyTextFieldRule(DtmfRules::OwnIdRule(), "1a2b34"), "123");
  // Only some fields may take a composed code: PTT ID end may, kill may not.
  EXPECT_TRUE(DtmfRules::MayCompose(dtmf_field::pttIdEnd));
  EXPECT_FALSE(DtmfRules::MayCompose(dtmf_field::kill));
}

// Out-of-range values show as the window's fallbacks, in the working copy only.
TEST_F(DtmfRulesTest, OpeningNormalisesTheWorkingCopy) {
  DtmfSettings& d = Dtmf();
  d.aniMode = 5;
  d.sendDurationIndex = 6;
  d.pttIdMode = -1;
  d.selfId = "7";
  d.separatorCode = 0xFF;
  d.groupCode = 9;
  d.decodeResponse = 3;
  d.firstDigitDelay = 251;
  d.preSendDelay = 0;
  d.resetTime = 300;
  d.pauseTime = 3;
  d.sideTone = 2;
  // Length 4 of "12EF45" shows just the first four keys, with stored E and F shown as * and #,
  // giving "12*#".
  d.memoryCode[2] = {FixedText<24>("12EF45"), 4};
  // A length past the stored text adds nothing: "1" with length 15 still shows "1".
  d.killCode = {FixedText<14>("1"), 15};
  // Kept to show, at the end, that Form normalises a copy and leaves the live settings as they
  // were.
  const DtmfSettings before = d;

  DtmfRules rules(state);
  const DtmfForm form = rules.Form();
  EXPECT_EQ(form.aniMode, 0);
  EXPECT_EQ(form.sendDurationIndex, 0);
  EXPECT_EQ(form.pttIdMode, 0);
  // A one-digit own ID is filled out to three digits with trailing zeros: "7" shows "700".
  EXPECT_EQ(form.ownId, "700");
  // The stored 0xFF shows as separator item 14, which the separator list shows as "*".
  EXPECT_EQ(form.separatorCode, 14);
  EXPECT_EQ(form.groupCode, DtmfRules::kGroupOff);
  EXPECT_EQ(form.decodeResponse, 0);
  EXPECT_EQ(form.firstDigitDelay, 0);
  EXPECT_EQ(form.preSendDelay, 1);  // no item for 0: the first
  EXPECT_EQ(form.resetTime, 0);
  EXPECT_EQ(form.pauseTime, 0);  // 3 shows off
  EXPECT_FALSE(form.sideTone);
  EXPECT_EQ(form.codes[2], "12*#");
  EXPECT_EQ(form.codes[dtmf_field::kill], "1");
  EXPECT_EQ(Dtmf(), before);  // the live settings are untouched

  // A non-digit in the stored own ID makes it show as "000", the same as an empty one.
  d.selfId = "x1";
  EXPECT_EQ(DtmfRules(state).Form().ownId, "000");
}

// Each row puts one code into memory code 3, PTT ID end and kill. The first two follow the new ID
// only when the code ends in the separator and then exactly the old ID. "123*4567" holds "*456"
// but ends in "4567", so it stays.
TEST_F(DtmfRulesTest, LeavingTheOwnIdRetargetsOnlyCodesOfTheOldId) {
  struct Row {
    const char* trace;
    const char* code;
    const char* expected;
  };
  // Separator *, own ID 456 becomes 700.
  const Row rows[] = {
      {"ANI code of the old ID", "123*456", "123*700"},
      {"PTT ID code of the old ID", "*456", "*700"},
      {"typed code ending in another ID", "123*999", "123*999"},
      {"typed code of another ID", "*999", "*999"},
      {"other separator", "123#456", "123#456"},
      {"plain digits", "1234567", "1234567"},
      {"eight keys", "123*4567", "123*4567"},
  };
  for (const Row& row : rows) {
    Codes codes;
    codes[3] = row.code;
    codes[dtmf_field::pttIdEnd] = row.code;
    codes[dtmf_field::kill] = row.code;  // kill and stun are never rewritten
    // Separator '*', old own ID "456", new own ID "700".
    DtmfRules::RetargetOwnId(codes, '*', "456", "700");
    EXPECT_EQ(codes[3], row.expected) << row.trace;
    EXPECT_EQ(codes[dtmf_field::pttIdEnd], row.expected) << row.trace;
    EXPECT_EQ(codes[dtmf_field::kill], row.code) << row.trace;
  }
  // CompleteOwnId pads to three digits with '0', so an empty ID becomes "000".
  EXPECT_EQ(DtmfRules::CompleteOwnId("7"), "700");
  EXPECT_EQ(DtmfRules::CompleteOwnId(""), "000");
}

// Only codes ending in the separator plus own ID "700" take the new '#'. Plain digits, and a code
// ending in another ID, keep their own separator.
TEST_F(DtmfRulesTest, ANewSeparatorFollowsCodesOfTheOwnId) {
  const std::pair<const char*, const char*> rows[] = {
      {"123*700", "123#700"}, {"*700", "#700"}, {"1234567", "1234567"}, {"123*456", "123*456"}};
  for (const auto& [code, expected] : rows) {
    Codes codes;
    codes[0] = code;
    DtmfRules::ChangeSeparator(codes, "700", '#');
    EXPECT_EQ(codes[0], expected) << code;
  }
}

TEST_F(DtmfRulesTest, SpecialCodes) {
  // For ANI, "12" becomes "120" and is followed by the separator and the own ID. For PTT ID the
  // typed digits are dropped, leaving only the separator and the own ID.
  EXPECT_EQ(DtmfRules::ComposeSpecialCode(DtmfSpecialKind::Ani, "12", '*', "700"), "120*700");
  EXPECT_EQ(DtmfRules::ComposeSpecialCode(DtmfSpecialKind::PttId, "12", '#', "700"), "#700");
  EXPECT_EQ(DtmfRules::SeparatorKey(15), '#');
}

// Non-empty kill and stun codes that are equal refuse the save. The message is the language text
// and the focus goes to the kill field.
TEST_F(DtmfRulesTest, SaveStepsAndTheKillStunCheck) {
  DtmfRules rules(state);
  DtmfForm form = rules.Form();
  form.codes[dtmf_field::kill] = "12";
  form.codes[dtmf_field::stun] = "12";
  const auto refusal = rules.Save(form);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, LanguageText(state, DtmfRules::kKillStunSameText));
  EXPECT_EQ(refusal->focus, dtmf_field::kill);

  // Empty kill and stun codes may be equal.
  form.codes[dtmf_field::kill] = form.codes[dtmf_field::stun] = "";
  // Keys are saved with * as E and # as F, so "*#1" is stored as "EF1" with length 3, the count of
  // keys.
  form.codes[0] = "*#1";
  form.codes[dtmf_field::pttIdBegin] = "A";
  // A short own ID is completed on save, so "5" is stored as "500".
  form.ownId = "5";
  form.groupCode = DtmfRules::kGroupOff;
  form.pauseTime = 0;
  form.sideTone = true;
  EXPECT_FALSE(rules.Save(form));
  const DtmfSettings& saved = rules.Settings();
  EXPECT_EQ(saved.memoryCode[0].digits.Stripped(), "EF1");
  EXPECT_EQ(saved.memoryCode[0].length, 3);
  EXPECT_EQ(saved.pttIdBeginCode.length, 1);
  EXPECT_EQ(saved.killCode.length, 0);
  EXPECT_EQ(saved.selfId.Stripped(), "500");
  EXPECT_EQ(saved.groupCode, 255);
  EXPECT_EQ(saved.sideTone, 1);

  // Off comes back as off.
  state.Config().dtmf = saved;
  EXPECT_EQ(DtmfRules(state).Form().groupCode, DtmfRules::kGroupOff);
}

// Each list item pairs a shown text with a stored value. First-digit delay has 251 items, pre-send
// delay begins at value 1 shown as "10", reset-time item 250 shows "25.0", and pause time has 72
// items.
TEST_F(DtmfRulesTest, ListsStandForTheStoredValues) {
  DtmfRules rules(state);
  const DtmfLists& l = rules.Lists();
  EXPECT_EQ(l.firstDigitDelay.Size(), 251);
  EXPECT_EQ(l.preSendDelay.At(0)->text, "10");
  EXPECT_EQ(l.preSendDelay.At(0)->value, 1);
  EXPECT_EQ(l.resetTime.At(250)->text, "25.0");
  EXPECT_EQ(l.pauseTime.Size(), 72);
  EXPECT_EQ(l.separator.TextOfValue(14), "*");
  // Send-duration texts are the number followed by language text 1780.
  EXPECT_EQ(l.sendDuration.At(5)->text, "500" + LanguageText(state, 1780));

  // The report has 12 settings rows plus one per code field. Row 2 is the own ID, "000" in a new
  // configuration, and row 3 is the separator, "*".
  const PrintedRows rows = rules.Rows();
  ASSERT_EQ(rows.size(), 12u + dtmf_field::count);
  EXPECT_EQ(rows[2].label, LanguageText(state, 3002));
  EXPECT_EQ(rows[2].value, "000");
  EXPECT_EQ(rows[3].value, "*");
  EXPECT_EQ(rows.back().label, SectionText(state, "OPTION", "60093"));
}

}  // namespace
}  // namespace krv
