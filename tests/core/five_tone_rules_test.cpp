// The 5-Tone editor's rules and the special-call window's: the grid's kinds,
// the own ID and its re-targeting, the save steps, the information-code check
// and composed calls.

#include <gtest/gtest.h>

#include "app/language_text.h"
#include "editors/five_tone_rules.h"
#include "editors/special_call_rules.h"
#include "files/new_configuration.h"
#include "test_support.h"

namespace krv {
namespace {

// Starts from a new configuration like the DTMF tests. Here Call takes a zero-based entry, not the
// block tests' 1-based number.
class FiveToneRulesTest : public ::testing::Test {
 protected:
  FiveToneRulesTest() { NewConfiguration(state, dialogs); }
  FiveToneSettings& FiveTone() { return state.Config().fiveTone; }
  FiveToneCode& Call(int entry) { return FiveTone().specialCalls[static_cast<std::size_t>(entry)]; }
  void SetCall(int entry, const std::string& code, int length = -1) {
    Call(entry).empty = 0;
    Call(entry).code = code;
    // Length -1 means the code's own size; "12" with length 4 keeps 4, and the grid then shows
    // "12EE".
    Call(entry).codeLength = static_cast<std::uint8_t>(length < 0 ? code.size() : length);
  }
  // Reads an OPTION text by its numeric key, so expected texts follow whatever language is loaded.
  std::string Option(int key) { return SectionText(state, "OPTION", std::to_string(key)); }

  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
};

// Mid5ToneNoE takes a 1-based start and a count, and shows each E as the character before it in
// the whole text. "1EE" from 2 gives "EE": the first E shows as 1 and the second as the E before
// it. With no character before, the E stays; past the end the result just stops.
TEST_F(FiveToneRulesTest, Mid5ToneNoEShowsRepeatDigits) {
  struct Row {
    const char* text;
    int start, length;
    const char* shown;
  };
  const Row rows[] = {
      {"1EE", 2, 2, "1E"},  // the character before in the text, not in the result
      {"12E45SelfID", 1, 5, "12245"},
      {"E1E2345E", 3, 5, "12345"},
      {"E1234", 1, 3, "E12"},  // nothing before the first character
      {"123", 2, 5, "23"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Mid5ToneNoE(row.text, row.start, row.length), row.shown) << row.text;
}

// Values are checked through each list's text, so they are compared as the window shows them.
TEST_F(FiveToneRulesTest, DefaultSettingsAsShown) {
  FiveToneRules rules(state);
  const FiveToneForm f = rules.Form();
  const FiveToneLists& l = rules.Lists();
  EXPECT_EQ(f.ownId, "");
  EXPECT_EQ(l.standard.TextOfValue(f.standard), "ZVEI1");
  EXPECT_EQ(l.toneLength.TextOfValue(f.toneLength), "70");
  EXPECT_EQ(l.tenMsSteps.TextOfValue(f.setting60081), "200");
  EXPECT_EQ(l.setting60307.TextOfValue(f.setting60307), "0.0");
  EXPECT_EQ(l.tenMsSteps.TextOfValue(f.setting60308), "200");
  EXPECT_EQ(l.setting60309.TextOfValue(f.setting60309), "10");
  EXPECT_EQ(l.tenMsSteps.TextOfValue(f.firstDigitDelay), "200");
  EXPECT_EQ(l.pauseTime.TextOfValue(f.pauseTime), "200");
  EXPECT_EQ(f.pauseCode, 0);
  EXPECT_EQ(l.decodeTime.TextOfValue(f.decodeTime), "20");
  // Every one of the kSpecialCalls rows starts with no kind, no code and no name, with standard
  // ZVEI1 and "70".
  for (int i = 0; i < kSpecialCalls; ++i) {
    const SpecialCallRow& row = rules.Row(i);
    ASSERT_TRUE(row.kind == SpecialCallKind::None && row.code.empty() && row.standard == "ZVEI1" &&
                row.toneLength == "70" && row.name.empty())
        << i;
  }
}

// A tone length outside 3..10 shows 70 ms, in the main list as in the grid.
TEST_F(FiveToneRulesTest, ToneLengthsOutsideTheListShow70) {
  // 0, 2 and 11 all lie outside 3..10. The main tone length, PTT ID end (pttId[1]) and grid row 4
  // all show 7, or "70".
  for (int stored : {0, 2, 11}) {
    FiveTone().toneLength = static_cast<std::uint8_t>(stored);
    FiveTone().pttIdEnd.toneLength = static_cast<std::uint8_t>(stored);
    SetCall(4, "123");
    Call(4).toneLength = static_cast<std::uint8_t>(stored);
    FiveToneRules rules(state);
    EXPECT_EQ(rules.Form().toneLength, 7) << stored;
    EXPECT_EQ(rules.Form().pttId[1].toneLength, 7) << stored;
    EXPECT_EQ(rules.Row(4).toneLength, "70") << stored;
  }
}

// The kind is read from the stored code. E1 then an E-encoded target, an E and hex message bytes
// make a data call; E6 then SelfID makes a PTT ID call. A code ending in SelfID or the own ID
// "67890" makes an ANI call, and its cell drops that ending. "1E34567890" shows "11345", its E as
// the repeated 1.
TEST_F(FiveToneRulesTest, GridKindsAreDecidedForEveryRow) {
  FiveTone().ownId = "67890";
  struct Row {
    const char* trace;
    std::string code;
    int length;
    SpecialCallKind kind;
    std::string cell;
  };
  const Row rows[] = {
      {"data", "E112345E4142", -1, SpecialCallKind::Data, "12345        " + Option(60084) + "AB"},
      {"PTT ID with the placeholder", "E6SelfID", -1, SpecialCallKind::PttId, ""},
      {"ANI with the placeholder", "12345SelfID", -1, SpecialCallKind::Ani, "12345"},
      {"ANI with a separator", "1234AB67890", -1, SpecialCallKind::Ani, "1234AB"},
      {"ANI of the own ID", "1E34567890", -1, SpecialCallKind::Ani, "11345"},
      {"plain code", "1E2", -1, SpecialCallKind::None, "1E2"},
      {"shorter than its length", "12", 4, SpecialCallKind::None, "12EE"},
      {"one digit after a data row", "1", -1, SpecialCallKind::None, "1"},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i)
    SetCall(static_cast<int>(i), rows[i].code, rows[i].length);
  FiveToneRules rules(state);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const SpecialCallRow& row = rules.Row(static_cast<int>(i));
    EXPECT_EQ(row.kind, rows[i].kind) << rows[i].trace;
    EXPECT_EQ(row.code, rows[i].cell) << rows[i].trace;
  }
  EXPECT_EQ(rules.Row(0).kindText, Option(60073));
  // A data row's code cell cannot be edited, a plain one can, and a PTT ID row has editable
  // details. Row 10 was never set.
  EXPECT_FALSE(rules.CodeEditable(0));
  EXPECT_TRUE(rules.CodeEditable(5));
  EXPECT_TRUE(rules.DetailsEditable(1));  // a PTT ID call shows no code
  EXPECT_FALSE(rules.DetailsEditable(10));
}

TEST_F(FiveToneRulesTest, GridCellCommits) {
  FiveToneRules rules(state);
  // "112" is stored with the repeated digit as E and shown as "1E2".
  rules.CommitCode(3, "112");
  EXPECT_EQ(rules.Row(3).code, "1E2");
  EXPECT_EQ(rules.Settings().specialCalls[3].empty, 0);
  // Picking a standard sets its tone length (9 gives 4, shown as 40); a pasted standard leaves the
  // tone length as it was.
  rules.CommitStandard(3, 9, true);  // EEA picked: 40 ms
  EXPECT_EQ(rules.Row(3).toneLength, "40");
  EXPECT_EQ(rules.Settings().specialCalls[3].toneLength, 4);
  rules.CommitStandard(3, 6, false);  // pasted: the tone length stays
  EXPECT_EQ(rules.Settings().specialCalls[3].toneLength, 4);
  rules.CommitToneLength(3, 10);
  // Trailing spaces of a name are dropped.
  rules.CommitName(3, "CAR 1  ");
  EXPECT_EQ(rules.Settings().specialCalls[3].name.Stripped(), "CAR 1");

  // Reset by double-click: no code, and no longer in use.
  rules.SetComposedCall(4, "E6SelfID", 8, SpecialCallKind::PttId, "");
  rules.ResetSpecialCall(4);
  EXPECT_EQ(rules.Settings().specialCalls[4].empty, 1);
  EXPECT_EQ(rules.Settings().specialCalls[4].codeLength, 0);
  EXPECT_EQ(rules.Row(4).kindText, "");
}

TEST_F(FiveToneRulesTest, ConfirmingANewOwnIdRetargetsItsCodes) {
  FiveTone().ownId = "11111";
  FiveTone().ownIdLength = 5;
  // Own ID 11111 is stored as "1E1E1". ANI and PTT ID codes ending in it follow the new ID, a
  // SelfID code gets the new ID, and a code ending in another ID stays.
  SetCall(0, "987651E1E1");    // ANI of the old ID, as stored
  SetCall(1, "E61E1E1");       // PTT ID of the old ID
  SetCall(2, "1234ABSelfID");  // composed: takes the new ID
  SetCall(3, "1234567890");    // ends in another ID
  FiveTone().pttIdBegin.code = "E21E1E1";
  FiveTone().pttIdBegin.codeLength = 7;
  FiveToneRules rules(state);
  FiveToneForm form = rules.Form();
  // ConfirmOwnId returns false when the ID did not change.
  EXPECT_FALSE(rules.ConfirmOwnId(form));  // unchanged: the window is not shown anew

  form.ownId = "12345";
  EXPECT_TRUE(rules.ConfirmOwnId(form));
  const auto& calls = rules.Settings().specialCalls;
  EXPECT_EQ(calls[0].code.Stripped(), "9876512345");
  EXPECT_EQ(calls[1].code.Stripped(), "E612345");
  EXPECT_EQ(calls[2].code.Stripped(), "1234AB12345");
  EXPECT_EQ(calls[3].code.Stripped(), "1234567890");
  EXPECT_EQ(rules.Settings().pttIdBegin.code.Stripped(), "E212345");
  EXPECT_EQ(rules.Row(2).code, "1234AB");

  // A later save keeps the filled-in code and the own-ID length of 5.
  EXPECT_TRUE(rules.Save(rules.Form(), 1, rules.InfoCode(1)).empty());
  EXPECT_EQ(rules.Settings().specialCalls[2].code.Stripped(), "1234AB12345");
  EXPECT_EQ(rules.Settings().ownIdLength, 5);
}

TEST_F(FiveToneRulesTest, OwnIdChecks) {
  FiveToneRules rules(state);
  // Only a non-empty ID shorter than five digits needs the message.
  EXPECT_FALSE(rules.OwnIdNeedsMessage(""));  // the empty default never holds the user
  EXPECT_TRUE(rules.OwnIdNeedsMessage("1234"));
  EXPECT_FALSE(rules.OwnIdNeedsMessage("12345"));
  FiveToneForm form = rules.Form();
  for (const char* id : {"", "1234"}) {
    form.ownId = id;
    // Empty and four-digit IDs alike give one refusal, MSG 900C, focused on the own-ID field.
    const auto refusals = rules.Save(form, 1, rules.InfoCode(1));
    ASSERT_EQ(refusals.size(), 1u) << id;
    EXPECT_EQ(refusals[0].message, SectionText(state, "MSG", "900C"));
    EXPECT_EQ(refusals[0].focus, five_tone_field::ownId);
  }
}

TEST_F(FiveToneRulesTest, SavingReplacesThePlaceholderAndRepeatEncodes) {
  SetCall(0, "E6SelfID");
  SetCall(1, "12345SelfID");
  SetCall(2, "112");
  FiveToneRules rules(state);
  rules.CommitStandard(2, 6, true);
  FiveToneForm form = rules.Form();
  form.ownId = "67790";
  form.decodeTime = 150;
  form.pttId[0].code = "1223";
  ASSERT_TRUE(rules.Save(form, 1, rules.InfoCode(1)).empty());
  const FiveToneSettings& s = rules.Settings();
  // "E6" plus own ID "67790" is "E667790". Each repeated digit becomes E, giving "E6E7E90" with
  // length 7, and "12345" plus the ID gives "1234567E90".
  EXPECT_EQ(s.specialCalls[0].code.Stripped(), "E6E7E90");
  EXPECT_EQ(s.specialCalls[0].codeLength, 7);
  EXPECT_EQ(s.specialCalls[1].code.Stripped(), "1234567E90");
  EXPECT_EQ(s.specialCalls[2].code.Stripped(), "1E2");
  EXPECT_EQ(s.specialCalls[2].standard, 6);
  EXPECT_EQ(s.specialCalls[2].toneLength, 10);
  // Rows never set save the tone length 7 they show.
  EXPECT_EQ(s.specialCalls[9].toneLength, 7);  // empty rows save as shown
  // The PTT ID begin code "1223" saves as "12E3" with length 4.
  EXPECT_EQ(s.pttIdBegin.code.Stripped(), "12E3");
  EXPECT_EQ(s.pttIdBegin.codeLength, 4);
  EXPECT_EQ(rules.DecodeTime(), 150);
  // DecodeTime gives the form's 150, while the live record keeps 2.
  EXPECT_EQ(state.Config().fiveToneDecodeTime, 2);  // the live record waits for the commit
}

TEST_F(FiveToneRulesTest, InformationCodeChecks) {
  auto info = [](int function, const char* code) {
    return FiveToneInfoCode{static_cast<std::uint8_t>(function), 0,
                            static_cast<std::uint8_t>(std::string(code).size()),
                            FixedText<12>(code), FixedText<7>()};
  };
  struct Row {
    const char* trace;
    std::vector<FiveToneInfoCode> codes;
    std::vector<int> messages;
  };
  const Row rows[] = {
      {"kill without wake", {info(3, "123")}, {60300}},
      {"kill and stun share a code", {info(3, "123"), info(4, "123"), info(5, "456")}, {60301}},
      {"distinct codes", {info(3, "123"), info(4, "124"), info(5, "456")}, {}},
      {"individual call and wake share a code", {info(1, "456"), info(5, "456")}, {60301}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trace);
    // Each row starts afresh, and every information code gets a distinct code "900", "901" and so
    // on. Only the row's own codes can therefore clash.
    NewConfiguration(state, dialogs);
    for (std::size_t i = 0; i < FiveTone().infoCodes.size(); ++i)
      FiveTone().infoCodes[i] = info(0, std::to_string(900 + i).c_str());
    for (std::size_t i = 0; i < row.codes.size(); ++i) FiveTone().infoCodes[i] = row.codes[i];
    FiveToneRules rules(state);
    std::vector<std::string> expected;
    // Problems come back as OPTION texts, in order: function 3 without 5 gives 60300, and a shared
    // code between 3 and 4 or between 1 and 5 gives 60301.
    for (int key : row.messages) expected.push_back(Option(key));
    EXPECT_EQ(rules.InfoCodeProblems(), expected);
  }
}

TEST_F(FiveToneRulesTest, ChoosingADecodeFunction) {
  struct Row {
    int function;
    InfoFunctionState state;
  };
  const Row rows[] = {
      {0, {3, 1, true, false}}, {1, {2, 0, true, true}},  {2, {3, 0, false, true}},
      {3, {3, 2, false, true}}, {5, {3, 2, false, true}}, {6, {3, 0, false, false}},
  };
  for (const Row& row : rows) {
    // With current answer 1, the rows show the answer count, the answer chosen and which fields
    // are enabled. Function 0 keeps answer 1, function 1 has two answers and resets to 0, and
    // functions 3 and 5 move to 2.
    const InfoFunctionState s = FiveToneRules::FunctionChosen(row.function, 1);
    EXPECT_EQ(s.answerCount, row.state.answerCount) << row.function;
    EXPECT_EQ(s.answer, row.state.answer) << row.function;
    EXPECT_EQ(s.answerEnabled, row.state.answerEnabled) << row.function;
    EXPECT_EQ(s.nameEnabled, row.state.nameEnabled) << row.function;
  }
}

// The printed report lists the special calls with a code, a tone length
// outside the list as 70.
TEST_F(FiveToneRulesTest, PrintedRows) {
  SetCall(5, "1E2");
  Call(5).toneLength = 0;
  Call(5).name = "CAR";
  SetCall(6, "");  // in use without a code: not printed
  const PrintedRows rows = FiveToneRules(state).Rows();
  // The last row is labelled by the entry, "5"; entry 6 has no code and adds no row, leaving 25
  // rows.
  EXPECT_EQ(rows[0].label, Option(60072));
  EXPECT_EQ(rows[1].value, "ZVEI1");
  EXPECT_EQ(rows[11].label, Option(60095));
  EXPECT_EQ(rows[21].label, Option(60302));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows.back().label, "5");
  // The stored tone length, not the 70 ms the editor shows for it.
  EXPECT_EQ(rows.back().value, "1E2\tZVEI1\t0\tCAR");
}

// ---- the special-call window ----

TEST_F(FiveToneRulesTest, ComposedCallsForAGridRow) {
  FiveToneRules fiveTone(state);
  // Composing for a grid row writes straight into the rules' settings for the entry given.
  SpecialCallRules rules(fiveTone, SpecialCallTarget::Row, 2);
  EXPECT_EQ(rules.PresetRow(), 2);
  EXPECT_EQ(rules.PresetSeparator(), 13);  // D, the default

  EXPECT_FALSE(rules.Compose({2, SpecialCallKind::Data, "12345", "HI", 0}).refusal);
  const FiveToneCode& data = fiveTone.Settings().specialCalls[2];
  // E1, then target 12345 with the repeated 1 as E, then E and 48 49 for "HI": 12 digits in all.
  EXPECT_EQ(data.code.Stripped(), "E1E2345E4849");
  EXPECT_EQ(data.codeLength, 12);
  EXPECT_EQ(data.empty, 0);
  EXPECT_EQ(fiveTone.Row(2).kindText, Option(60073));
  EXPECT_EQ(fiveTone.Row(2).code, "12345 " + Option(60084) + "HI");
  EXPECT_EQ(fiveTone.Settings().separatorDigit, 0);  // the first separator item

  EXPECT_FALSE(rules.Compose({3, SpecialCallKind::Ani, "1234A", "", 11}).refusal);
  // Target "1234A" plus separator item 11, shown as B, then the SelfID placeholder.
  EXPECT_EQ(fiveTone.Settings().specialCalls[3].code.Stripped(), "1234ABSelfID");
  EXPECT_EQ(fiveTone.Row(3).code, "1234AB");
  EXPECT_EQ(fiveTone.Row(3).kindText, "ANI");
  EXPECT_EQ(fiveTone.Settings().separatorDigit, 11);

  EXPECT_FALSE(rules.Compose({4, SpecialCallKind::PttId, "", "", 0}).refusal);
  EXPECT_EQ(fiveTone.Settings().specialCalls[4].code.Stripped(), "E6SelfID");
  EXPECT_EQ(fiveTone.Row(4).code, "");
  EXPECT_EQ(fiveTone.Row(4).kindText, "PTTID");

  // A short target refuses; only the separator is kept.
  const ComposedCall refused = rules.Compose({5, SpecialCallKind::Ani, "1234", "", 12});
  ASSERT_TRUE(refused.refusal);
  EXPECT_EQ(refused.refusal->message, SectionText(state, "MSG", "900C"));
  EXPECT_EQ(fiveTone.Settings().specialCalls[5].empty, 1);
  // The refused ANI leaves entry 5 unused, but the separator choice of 12 is still stored.
  EXPECT_EQ(fiveTone.Settings().separatorDigit, 12);
}

TEST_F(FiveToneRulesTest, ComposedCallsForThePttIdCodes) {
  FiveToneRules fiveTone(state);
  fiveTone.SetOwnIdText("67890");
  SpecialCallRules end(fiveTone, SpecialCallTarget::PttIdEnd, -1);
  // For PTT ID targets the code is returned with the own ID filled in: "12345" plus "67890".
  EXPECT_EQ(end.Compose({0, SpecialCallKind::Ani, "12345", "", 0}).pttIdCode, "1234567890");
  SpecialCallRules begin(fiveTone, SpecialCallTarget::PttIdBegin, -1);
  // "E6" plus "67890" with the repeated 6 as E gives "E6E7890".
  EXPECT_EQ(begin.Compose({0, SpecialCallKind::PttId, "", "", 0}).pttIdCode, "E6E7890");
  EXPECT_TRUE(fiveTone.Row(0).kindText.empty());  // no grid row changes

  // A PTT-ID code holds 24 digits: 8 message characters at most.
  const ComposedCall fits = begin.Compose({0, SpecialCallKind::Data, "12345", "ABCDEFGH", 0});
  // E1E2345 (7 digits) plus E (1) plus eight characters at two digits each (16) is exactly 24; a
  // ninth character makes 26.
  EXPECT_FALSE(fits.refusal);
  EXPECT_EQ(fits.pttIdCode.size(), 24u);
  const ComposedCall tooLong = begin.Compose({0, SpecialCallKind::Data, "12345", "ABCDEFGHI", 0});
  ASSERT_TRUE(tooLong.refusal);
  EXPECT_EQ(tooLong.refusal->focus, special_call_field::message);
  EXPECT_TRUE(tooLong.pttIdCode.empty());
}

TEST_F(FiveToneRulesTest, SpecialCallKeyFilters) {
  // Each filter keeps only its allowed keys in upper case: "abc1" gives "A1" for a target ID,
  // "hi!" gives "HI" for a message, and "a1g" gives "A1" for a 40-key code.
  EXPECT_EQ(ApplyTextFieldRule(SpecialCallRules::TargetIdRule(), "abc1"), "A1");
  EXPECT_EQ(ApplyTextFieldRule(SpecialCallRules::MessageRule(), "hi!"), "HI");
  EXPECT_EQ(ApplyTextFieldRule(FiveToneRules::CodeRule(40), "a1g"), "A1");
  // A non-empty target ID of four characters needs the message; an empty one does not.
  EXPECT_TRUE(SpecialCallRules::TargetIdNeedsMessage("1234"));
  EXPECT_FALSE(SpecialCallRules::TargetIdNeedsMessage(""));
}

}  // namespace
}  // namespace krv
