// One way in: a change to a channel made through set, the CSV columns of this
// program and of CHIRP, and the edit of several channels ends as the channel
// editor's OK would leave it; what the rules correct is said, what they
// cannot take is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

#include "app/language_text.h"
#include "editors/channel_apply.h"
#include "editors/channel_editor_rules.h"
#include "exchange/channel_csv.h"
#include "exchange/config_check.h"
#include "exchange/config_rules.h"
#include "exchange/config_text.h"
#include "exchange/csv_text.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/tone_tables.h"
#include "model/channel_table.h"
#include "test_support.h"

namespace krv {
namespace {

// Fixture whose channels are already in the form the editor's OK stores: the band template is
// loaded, channel 12 is added, and then every memory channel is saved through ChannelEditorRules.
// A later change therefore shows only the corrections that the change itself causes, not ones left
// over from the template.
class ChannelApplyTest : public ::testing::Test {
 protected:
  // The order matters. NewConfiguration must fill state.live before Put adds channel 12. Channel
  // 12 must exist before the loop so that it is normalised like every other memory channel.
  ChannelApplyTest() {
    NewConfiguration(state, dialogs);
    // Every channel as the editor's OK leaves it, and channel 12 (fixed transmit list).
    Put(12, "046255000");
    // Walks the stored entries rather than a range of numbers, so a gap in numbering is never
    // visited. Special channels that IsMemoryChannel rejects keep their template bytes until a
    // test sends them through the rules itself.
    for (int i = 0; i < state.live.record.channelCount; ++i) {
      const int number = state.live.channels[static_cast<std::size_t>(i)].number;
      if (!IsMemoryChannel(number)) continue;
      // A fresh rules object is built for each channel, because it reads that channel from state
      // as it stands at this point in the loop.
      ChannelEditorRules rules(state, number, dialogs);
      // Saves the form exactly as it was filled from the stored channel, which is the editor
      // opened and closed with OK. The result is only committed to state.live on the next line.
      rules.Save(rules.Form());
      rules.CommitTo(state.live);
    }
  }

  // Stores an in-use channel with the given nine-digit receive frequency and a zero offset. No
  // rules are applied, so the channel holds exactly these bytes. An entry with the same number is
  // replaced; otherwise a new entry is added.
  void Put(int number, const char* rx) {
    ChannelRecord c = MakeEmptyChannel(number);
    c.inUse = 1;
    c.rxFrequency = rx;
    c.offset = "000000000";
    Configuration& live = state.live;
    int i = FindChannelIndex(live, number);
    // A missing number is appended: the post-increment gives i the old count, and the count then
    // grows by one. For example, 30 channels means the new one goes to index 30 and the count
    // becomes 31.
    if (i < 0) i = live.record.channelCount++;
    live.channels[static_cast<std::size_t>(i)] = c;
  }
  // Looks a channel up in the live configuration by number. Callers pass only numbers that are
  // present, since FindChannelIndex returns a negative index for an absent one.
  const ChannelRecord& Stored(int number) const {
    return state.live.channels[static_cast<std::size_t>(FindChannelIndex(state.live, number))];
  }

  // The channel editor on the wanted values: the window filled from them
  // (its name field takes only its keys; a receive tone type or an option
  // other than stored chosen in its list, the code then picked), then OK.
  ChannelRecord EditorResult(const ChannelRecord& wanted) {
    // Works on a copy, so the fixture's state stays the same baseline for every case and every
    // door. The wanted record is placed into the copy so that Form() is filled from it.
    ProgramState copy = state;
    // Kept only so the next steps can tell which lists a user would have had to change to reach
    // the wanted values.
    const ChannelRecord stored = Stored(wanted.number);
    copy.live.channels[static_cast<std::size_t>(FindChannelIndex(copy.live, wanted.number))] =
        wanted;
    ChannelEditorRules rules(copy, wanted.number, dialogs);
    ChannelForm form = rules.Form();
    // A snapshot of the form as filled. RxToneTypeChosen and SignallingChosen can rewrite the
    // codes in form, so the codes are put back from this snapshot afterwards, as a user picks the
    // code after choosing the type.
    const ChannelForm filled = form;
    // The list reaction runs only when the type differs from the stored channel, as it would in
    // the window. Choosing the already-selected entry would not fire it.
    if (wanted.rxToneType != stored.rxToneType) {
      rules.RxToneTypeChosen(form, filled.rxToneType);
      form.rxCtcss = filled.rxCtcss;
      form.rxDcs = filled.rxDcs;
    }
    if (wanted.signalling != stored.signalling) {
      rules.SignallingChosen(form, filled.signalling);
      form.dtmfCode = filled.dtmfCode;
    }
    // The name is stripped of padding and passed through the name field's rule, like text typed
    // into the field. Example: "a!b c" keeps only the keys that NameRule allows.
    form.name = ApplyTextFieldRule(ChannelEditorRules::NameRule(), wanted.name.Stripped());
    // The wanted values must be storable by the editor. A refusal here means the case itself is
    // not something OK could produce, so its comparison would be meaningless.
    EXPECT_EQ(rules.Save(form).result, ChannelSave::kWritten);
    // The channel as OK would store it. It lives only in the copy; the fixture's state is left
    // untouched.
    return rules.Record();
  }

  test::TempDir dir;
  // Members are initialised in declaration order, so dir exists before MakeState uses it. Both are
  // ready before the constructor body calls NewConfiguration.
  ProgramState state = test::MakeState(dir, true);  // with the band templates' channels
  // Records any dialog the rules would show, so tests can check that none appeared.
  test::ScriptedDialogs dialogs;
};

// What a door gives: the channel stored, or the refused fields.
struct Outcome {
  // Stays default-constructed when a door stores nothing, for example when it refuses a new
  // channel.
  ChannelRecord record;
  // Each door fills this in its own way: set gives field names, CSV gives row reasons, and YAML
  // gives messages. The check therefore matches the expected field as a substring of each entry.
  std::vector<std::string> refused;  // fields
  // Each door fills this from its own report: set with field names, the program's CSV door with
  // row reasons, and YAML with the reader's corrections. The CHIRP round trip leaves it empty.
  std::vector<std::string> corrected;
};

// A value as a configuration text writes it.
std::string YamlValue(const std::string& value) {
  // Only a non-empty value made of letters, digits and dots is left bare. Example: "445.003" stays
  // bare, while "a!b c" and "" are quoted. In the default C locale the bytes of "信道" are not
  // alphanumeric, so it is quoted too.
  const bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.';
  });
  return plain ? value : "\"" + value + "\"";
}

// Sends each case through every door that can express it (set, the program's CSV, CHIRP's CSV,
// YAML). Each door must either refuse the expected fields or end where the editor's OK ends.
TEST_F(ChannelApplyTest, EveryDoorEndsAsTheEditorsOk) {
  // Channel 6 as read from a radio: High on a channel the editor holds at Low.
  Configuration& live = state.live;
  // Written after the fixture's normalisation, so this one power value is held exactly as a radio
  // would hand it over. txPower 0 is High: later, 2 is shown as Low.
  live.channels[static_cast<std::size_t>(FindChannelIndex(live, 6))].txPower = 0;
  // Channel 7: a receive CTCSS and DTMF, squelch CTCSS/DCS; channel 3: a
  // receive CTCSS with carrier squelch (a choice the editor lets stand).
  ChannelRecord& seven = live.channels[static_cast<std::size_t>(FindChannelIndex(live, 7))];
  seven.rxToneType = kToneCtcss;
  seven.rxCtcssIndex = 5;
  seven.signalling = 1;
  seven.dtmfCodeIndex = 2;
  // Squelch mode 1 is the CTCSS/DCS squelch, as the assertion on channel 7 below expects.
  seven.squelchMode = 1;
  ChannelRecord& four = live.channels[static_cast<std::size_t>(FindChannelIndex(live, 4))];
  // Clears channel 4's tones, signalling and squelch. This gives the "receive CTCSS added" case a
  // plain channel to start from.
  four.rxToneType = four.txToneType = four.signalling = four.squelchMode = 0;
  ChannelRecord& three = live.channels[static_cast<std::size_t>(FindChannelIndex(live, 3))];
  three.rxToneType = kToneCtcss;
  three.rxCtcssIndex = 8;
  three.squelchMode = 0;
  // The name is stored with trailing space padding. The round-trip case on channel 3 checks that
  // each door gives these bytes back unchanged.
  three.name = "AB     ";
  // PA and PB are created here at 445.00000 MHz because the cases below edit them. The next loop
  // normalises them together with the edited memory channels.
  for (int number : {kChannelPA, kChannelPB}) Put(number, "044500000");
  // Runs after the edits above, so the baseline holds what OK makes of them, including PA, PB and
  // VFO. Channel 6 is left out and so keeps its High power.
  for (int number : {3, 4, 7, kChannelPA, kChannelPB, kChannelVFO}) {
    ChannelEditorRules rules(state, number, dialogs);
    rules.Save(rules.Form());
    rules.CommitTo(state.live);
  }
  // These pin down the starting squelch that the cases rely on. The editor let carrier squelch
  // stand on 3 and 4, and kept CTCSS/DCS on 7.
  ASSERT_EQ(Stored(3).squelchMode, 0);
  ASSERT_EQ(Stored(4).squelchMode, 0);
  ASSERT_EQ(Stored(7).squelchMode, 1);

  struct Case {
    const char* what;
    int number;
    std::map<std::string, std::string> fields;  // in the terms of the configuration text
    std::vector<std::string> refused;           // empty: accepted as the editor's OK leaves it
    std::map<std::string, std::string> chirp;   // CHIRP's columns say it too (not empty)
    std::map<std::string, std::string> expect;  // fields of the result, as the text writes them
    bool roundTrip = false;  // the stored channel as each door writes it, given back
  } cases[] = {
      {"off the channel step, reverse with talk-around, short PTT ID code",
       5,
       {{"rxFrequency", "445.003"}, {"reverse", "1"}, {"talkAround", "1"}, {"pttIdCode", "123"}},
       {},
       {{"Frequency", "445.003000"}},
       {{"rxFrequency", "445.00000"}, {"reverse", "0"}}},
      {"a name with keys the name field has not", 5, {{"name", "a!b c"}}, {}, {}, {}},
      {"a name in Chinese", 5, {{"name", "信道"}}, {}, {}, {{"name", ""}}},
      {"an extra display the radio never uses",
       5,
       {{"extraDisplay", "3"}},
       {},
       {},
       {{"extraDisplay", "0"}}},
      {"a PTT ID code that is not hex", 5, {{"pttIdCode", "XYZ"}}, {"pttIdCode"}, {}, {}},
      {"a scrambler outside its list", 6, {{"scrambler", "5"}}, {"scrambler"}, {}, {}},
      {"a rename of a channel held High: the whole channel as OK stores it",
       6,
       {{"name", "X5"}},
       {},
       {{"Name", "X5"}},
       {{"name", "X5"}, {"txPower", ChannelFieldText(Stored(5), "txPower", state.BandCode)}}},
      {"channel 12 transmitting off its fixed list",
       12,
       {{"rxFrequency", "446.00625"}},
       {"txFrequency"},
       {{"Frequency", "446.006250"}},
       {}},
      {"channel 12 simplex on 446", 12, {{"rxFrequency", "446"}}, {"txFrequency"}, {}, {}},
      {"channel 12 on its fixed list",
       12,
       {{"rxFrequency", "462.675"}},
       {},
       {{"Frequency", "462.675000"}},
       {}},
      {"a receive CTCSS added: the squelch follows",
       4,
       {{"rxToneType", "CTCSS"}, {"rxCtcssIndex", "100.0"}},
       {},
       {{"Tone", "TSQL"}, {"cToneFreq", "100.0"}},
       {{"squelchMode", "tone"}}},
      {"the receive CTCSS of a DTMF channel removed: signalling squelch",
       7,
       {{"rxToneType", "none"}},
       {},
       {{"Tone", ""}},
       {{"squelchMode", "signalling"}}},
      {"a new channel without a receive frequency", 150, {}, {"rxFrequency"}, {}, {}},
      {"PA: reverse with talk-around, extra display 3",
       kChannelPA,
       {{"reverse", "1"}, {"talkAround", "1"}, {"extraDisplay", "3"}},
       {},
       {},
       {{"reverse", "0"}, {"extraDisplay", "0"}}},
      {"PB: a power outside its list", kChannelPB, {{"txPower", "7"}}, {"txPower"}, {}, {}},
      {"VFO: off the step and a raw name",
       kChannelVFO,
       {{"rxFrequency", "445.003"}, {"name", "v f"}},
       {},
       {},
       {{"rxFrequency", "445.00000"}}},
      {"round trip: a channel as stored comes back byte for byte", 3, {}, {}, {}, {}, true},
      {"round trip: a channel held High as read from a radio", 6, {}, {}, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Channel 150 does not exist, so it starts as an empty in-use record with both CTCSS indexes
    // at 20. An existing channel starts from its stored, already normalised form.
    const bool exists = FindChannelIndex(state.live, c.number) >= 0;
    ChannelRecord wanted = MakeEmptyChannel(c.number);
    wanted.inUse = 1;
    wanted.txCtcssIndex = wanted.rxCtcssIndex = 20;
    if (exists) wanted = Stored(c.number);
    // SetChannelField returns an empty result on success. Every case value must therefore parse,
    // even a value the rules later refuse, such as "XYZ" for the PTT ID code.
    for (const auto& [field, value] : c.fields)
      ASSERT_FALSE(SetChannelField(wanted, field, value, state.BandCode)) << field;
    // A door given the whole stored channel: every field, as written.
    std::map<std::string, std::string> fields = c.fields;
    // For a round trip, every field except number is written out, so each door receives the whole
    // channel. The number travels in the CSV's number column or as the YAML key.
    if (c.roundTrip)
      for (const std::string& field : ChannelFieldNames())
        if (field != "number") fields[field] = ChannelFieldText(wanted, field, state.BandCode);

    // The doors.
    std::map<std::string, Outcome> doors;
    // set treats every field as named, so named fields pass OK. Channel 6 holds High, which OK
    // turns to Low, so a byte-for-byte round trip cannot hold for this door. Channel 3 is already
    // as OK leaves it.
    if (!c.roundTrip || c.number != 6) {  // set names its fields: they pass OK as named
      ChannelApplier applier(state);
      ChannelApplier::Input named;
      // Fields equal to the stored ones still count as named, as they do for set on the command
      // line.
      named.evenUnchanged = true;
      // The squelch counts as named only when the case gives it. Otherwise a tone change lets the
      // squelch follow, as in the "receive CTCSS added" case.
      named.squelchNamed = c.fields.count("squelchMode") > 0;
      const ChannelChange change = applier.Apply(wanted, named);
      Outcome& o = doors["set"];
      o.record = change.record;
      for (const auto& r : change.refused) o.refused.push_back(r.field);
      for (const auto& r : change.corrections) o.corrected.push_back(r.field);
    }
    // Reads one CSV text and files the first accepted row and every reason under the door's name.
    // With no accepted row, the record stays default-constructed.
    const auto csv = [&](const std::string& name, const std::string& text, CsvFormat format) {
      const CsvChannels rows = ReadChannelsCsv(state, text, format);
      Outcome& o = doors[name];
      if (!rows.accepted.empty()) o.record = rows.accepted.front();
      for (const auto& r : rows.refused) o.refused.push_back(r.reason);
      for (const auto& r : rows.corrected) o.corrected.push_back(r.reason);
    };
    // The program's own CSV door is used here only for memory channels.
    if (IsMemoryChannel(c.number)) {
      // Columns follow the map's sorted key order. Cells go through CsvCell with a comma
      // separator, so a value such as "a!b c" is written as a valid cell.
      std::string header = "number", row = std::to_string(c.number);
      for (const auto& [field, value] : fields) {
        header += "," + field;
        row += "," + CsvCell(value, ',');
      }
      csv("CSV krv620", header + "\n" + row + "\n", CsvFormat::Krv620);
    }
    if (!c.chirp.empty()) {
      // CHIRP's Location is the grid number, one less than the stored number. For example, channel
      // 5 becomes Location 4, matching the "channel 4" used in messages.
      std::string header = "Location", row = std::to_string(c.number - 1);
      for (const auto& [column, value] : c.chirp) {
        header += "," + column;
        // Values are joined raw, without CsvCell. The CHIRP values in the cases contain no commas.
        row += "," + value;
      }
      csv("CSV CHIRP", header + "\n" + row + "\n", CsvFormat::Chirp);
    }
    // For a round trip, CHIRP's own export of a one-channel configuration is read back. The row is
    // read against the full baseline state, not against the one-channel copy.
    if (c.roundTrip) {
      ProgramState one = state;
      one.live.record.channelCount = 1;
      one.live.channels[0] = wanted;
      const CsvChannels rows =
          ReadChannelsCsv(state, ChannelsCsv(one, CsvFormat::Chirp), CsvFormat::Chirp);
      // Round-trip cases have an empty chirp map, so this entry is fresh. Corrections are not
      // collected here, so the empty-corrections check passes trivially for this door.
      Outcome& o = doors["CSV CHIRP"];
      if (!rows.accepted.empty()) o.record = rows.accepted.front();
      for (const auto& r : rows.refused) o.refused.push_back(r.reason);
    }
    {
      // Example: channel 5 with name "a!b c" gives the text "channels:\n  5:\n    name: \"a!b
      // c\"\n". With no fields, "{}" still names the channel as an empty mapping.
      std::string text = "channels:\n  " + std::to_string(c.number) + ":";
      if (fields.empty()) text += " {}";
      for (const auto& [field, value] : fields) text += "\n    " + field + ": " + YamlValue(value);
      // Onto applies the text over a copy of the live configuration, so fields the text leaves out
      // keep their stored values.
      Configuration config = state.live;
      const RuleOutcome read =
          ImportConfigurationText(state, text + "\n", TextReading::Onto, config);
      Outcome& o = doors["YAML"];
      // A refused new channel is absent from config, so its record stays default.
      const int at = FindChannelIndex(config, c.number);
      if (at >= 0) o.record = config.channels[static_cast<std::size_t>(at)];
      for (const auto& r : read.refused) o.refused.push_back(r.message);
      o.corrected = read.corrections;
    }

    for (const auto& [door, outcome] : doors) {
      SCOPED_TRACE(door);
      // An expected refusal needs the same count, with each expected field found in the entry at
      // the same position. Nothing else about that door is checked.
      if (!c.refused.empty()) {
        ASSERT_EQ(outcome.refused.size(), c.refused.size())
            << (outcome.refused.empty() ? "" : outcome.refused.front());
        for (std::size_t i = 0; i < c.refused.size(); ++i)
          EXPECT_NE(outcome.refused[i].find(c.refused[i]), std::string::npos) << outcome.refused[i];
        continue;
      }
      ASSERT_TRUE(outcome.refused.empty()) << outcome.refused.front();
      // A channel given back as stored must come back with identical bytes and with no corrections
      // at all.
      if (c.roundTrip) {
        EXPECT_EQ(outcome.record, Stored(c.number));
        EXPECT_TRUE(outcome.corrected.empty()) << outcome.corrected.front();
        continue;
      }
      for (const auto& [field, value] : c.expect)
        EXPECT_EQ(ChannelFieldText(outcome.record, field, state.BandCode), value) << field;
      // Only the fields CHIRP can express are compared for CHIRP. Its other fields would not match
      // an editor result built from the full wanted record.
      if (door == "CSV CHIRP") continue;  // CHIRP's columns say less: what they say ends the same
      // Every other door must match the editor run on the same wanted values. This is what makes
      // the doors equivalent.
      EXPECT_EQ(outcome.record, EditorResult(wanted)) << "as the editor's OK";
    }
  }
  // Channel 5 of the first case, field by field: what was corrected and why.
  ChannelRecord wanted = Stored(5);
  for (const char* field : {"rxFrequency=445.003", "reverse=1", "talkAround=1", "pttIdCode=123"}) {
    const std::string f(field);
    ASSERT_FALSE(SetChannelField(wanted, f.substr(0, f.find('=')), f.substr(f.find('=') + 1),
                                 state.BandCode));
  }
  ChannelApplier applier(state);
  // Uses the default Input, not the named one used above, and still gets the corrections listed
  // below.
  const ChannelChange change = applier.Apply(wanted);
  // 445.003 MHz lands on 445.00000, stored as "044500000". This matches the CLI diff below, where
  // the channel moves from 444.97500.
  EXPECT_EQ(change.record.rxFrequency.Str(), "044500000");
  EXPECT_EQ(change.record.reverse, 0);
  // Talk-around stays on while reverse is cleared. The rule gives way on reverse, not on
  // talk-around.
  EXPECT_EQ(change.record.talkAround, 1);
  // The three-digit code is padded with zeros to "12300".
  EXPECT_EQ(change.record.pttIdCode.Str(), "12300");
  std::vector<std::string> corrected;
  for (const auto& c : change.corrections) corrected.push_back(c.field);
  // The corrections come in this order. The offset is corrected too, although no field of this
  // case named it.
  EXPECT_EQ(corrected, (std::vector<std::string>{"rxFrequency", "offset", "reverse", "pttIdCode"}));
  // Index 2 is the reverse correction, as the order above shows.
  EXPECT_EQ(DescribeCorrection(change.corrections[2]),
            "Reverse set to OFF: reverse and talk-around exclude each other");

  // An offset no direction uses reads as the editor's values, not stored digits.
  ChannelRecord offset = Stored(5);
  // Gives channel 5 an offset of 17.55 MHz while leaving its offset direction as stored.
  ASSERT_FALSE(SetChannelField(offset, "offset", "17.55", state.BandCode));
  const ChannelChange simplex = ChannelApplier(state).Apply(offset);
  ASSERT_EQ(simplex.corrections.size(), 1u);
  // The value before the correction is shown in the editor's units with five decimals, not as the
  // nine stored digits.
  EXPECT_EQ(simplex.corrections[0].before, "17.55000 MHz");
  EXPECT_EQ(DescribeCorrection(simplex.corrections[0]),
            "offset set to 0.00000 MHz: as the channel editor stores it");
}

// A channel given back as stored keeps its bytes, even where the editor's OK
// would store it otherwise; a change to any field stores the whole channel as
// OK does; check warns of what OK would change, PA, PB and VFO included.
TEST_F(ChannelApplyTest, AChangeStoresTheWholeChannelAndCheckWarnsOfStoredValues) {
  // Channel 4 as read from a radio: High on a channel the editor holds at Low.
  Configuration& live = state.live;
  // Set after the fixture's normalisation, so channel 4 holds High exactly as a radio would.
  live.channels[static_cast<std::size_t>(FindChannelIndex(live, 4))].txPower = 0;
  Put(kChannelPB, "044500000");
  ChannelRecord& pb = live.channels[static_cast<std::size_t>(FindChannelIndex(live, kChannelPB))];
  // Both switches are stored directly, without rules. The warning check below must find this
  // combination on a special channel.
  pb.reverse = pb.talkAround = 1;
  ChannelApplier applier(state);
  // The unchanged channel is accepted with its High power intact. A record equal to the stored one
  // triggers no corrections.
  const ChannelChange same = applier.Apply(Stored(4));
  EXPECT_TRUE(same.Accepted());
  EXPECT_TRUE(same.corrections.empty());
  EXPECT_EQ(same.record, Stored(4));

  ChannelRecord wanted = Stored(4);
  wanted.scanSkip = 1;
  // A change to one field passes the whole record through OK's rules, so the power drops to Low
  // (2) as well.
  const ChannelChange change = applier.Apply(wanted);
  ASSERT_TRUE(change.Accepted());
  EXPECT_EQ(change.record.txPower, 2);
  EXPECT_EQ(change.record.scanSkip, 1);
  ASSERT_EQ(change.corrections.size(), 1u);
  // ChannelPrefix uses grid numbering, so stored channel 4 reads "channel 3: ".
  EXPECT_EQ(ChannelPrefix(4) + DescribeCorrection(change.corrections[0]),
            "channel 3: TX Power set to Low: channels 0 to 7 transmit at low power");

  std::vector<std::string> channels;
  // rfind at position 0 tests for the prefix. Only channel warnings are kept, in the order
  // ConfigurationWarnings gives them.
  for (const std::string& w : ConfigurationWarnings(state))
    if (w.rfind("warning: channel ", 0) == 0) channels.push_back(w);
  EXPECT_EQ(channels,
            (std::vector<std::string>{
                "warning: channel 3: TX Power set to Low: channels 0 to 7 transmit at low power",
                "warning: channel PB: Reverse set to OFF: reverse and talk-around exclude each "
                "other"}));
}

TEST_F(ChannelApplyTest, SeveralChannelsKeepWhatIsLeftAtKeep) {
  // Finds a CTCSS index by its text, or -1 if the text is absent.
  const auto index = [](const char* hz) {
    for (int i = 0; i < kCtcssCount; ++i)
      if (CtcssText(i) == hz) return i;
    return -1;
  };
  Configuration& live = state.live;
  ChannelRecord& a = live.channels[static_cast<std::size_t>(FindChannelIndex(live, 5))];
  a.rxToneType = kToneCtcss;
  a.rxCtcssIndex = static_cast<std::int16_t>(index("103.5"));
  a.signalling = 1;
  a.dtmfCodeIndex = 3;  // M4
  a.txPower = 0;        // High, as a radio may hold it
  ChannelRecord& b = live.channels[static_cast<std::size_t>(FindChannelIndex(live, 6))];
  b.dtmfCodeIndex = 5;  // no signalling: the code is not its choice
  // Only the tone type and signalling are chosen. The tone code, DTMF code, squelch and power are
  // left unset, which means keep.
  ChannelEdit edit;
  edit.rxToneType = kToneCtcss;
  edit.signalling = 1;
  Configuration target = state.live;
  // Applied to a copy of the live configuration. Refusals and changes appear only in target and
  // report.
  const ChannelEditReport report = ApplyChannelEdit(state, target, {5, 6}, edit);
  ASSERT_TRUE(report.refused.empty()) << report.refused.front().reason;
  const auto& A = target.channels[static_cast<std::size_t>(FindChannelIndex(target, 5))];
  const auto& B = target.channels[static_cast<std::size_t>(FindChannelIndex(target, 6))];
  // A already had a CTCSS receive tone and DTMF, so its code and its M4 entry stay.
  EXPECT_EQ(CtcssText(A.rxCtcssIndex), "103.5");
  EXPECT_EQ(A.dtmfCodeIndex, 3);
  // The power was not chosen, so A keeps the High it held.
  EXPECT_EQ(A.txPower, 0);  // left at "(keep)"
  // B had no CTCSS receive tone, so choosing the type gives it 67.0. A code it did not hold is not
  // invented from A.
  EXPECT_EQ(CtcssText(B.rxCtcssIndex), "67.0");
  EXPECT_EQ(B.signalling, 1);
  // B's stale code 5 belonged to no signalling, so it is not kept when signalling is switched on.
  EXPECT_EQ(B.dtmfCodeIndex, 0);  // the list's first entry, M1
}

// The edit of several channels stores each channel as `set` stores the same
// change: through the one apply path.
TEST_F(ChannelApplyTest, SeveralChannelsEndAsSetWould) {
  // Captureless lambdas convert to these function pointers. One changes the multi-channel edit,
  // the other gives the same change to set.
  struct Case {
    const char* what;
    void (*choose)(ChannelEdit&);
    void (*set)(ChannelRecord&);
  } cases[] = {
      {"bandwidth", [](ChannelEdit& e) { e.bandwidth = 2; },
       [](ChannelRecord& c) { c.bandwidth = 2; }},
      {"reverse", [](ChannelEdit& e) { e.reverse = true; },
       [](ChannelRecord& c) { c.reverse = 1; }},
      {"receive tone, carrier squelch",
       [](ChannelEdit& e) {
         e.rxToneType = kToneCtcss;
         e.rxToneCode = 5;
         e.squelchMode = 0;
       },
       [](ChannelRecord& c) {
         c.rxToneType = kToneCtcss;
         c.rxCtcssIndex = 5;
         c.squelchMode = 0;
       }},
      {"signalling with its code, carrier squelch",
       [](ChannelEdit& e) {
         e.signalling = 1;
         e.signallingCode = 2;
         e.squelchMode = 0;
       },
       [](ChannelRecord& c) {
         c.signalling = 1;
         c.dtmfCodeIndex = 2;
         c.squelchMode = 0;
       }},
      {"switches", [](ChannelEdit& e) { e.compander = e.scanSkip = e.txInhibit = true; },
       [](ChannelRecord& c) { c.compander = c.scanSkip = c.txInhibit = 1; }},
  };
  // Set once, before the loop, so ApplyChannelEdit and each applier built inside the loop see the
  // same option presence.
  state.optionPresence.HasDTMF = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelEdit edit;
    c.choose(edit);
    Configuration target = state.live;
    // Channel 12 is among the targets, with its fixed transmit list.
    const ChannelEditReport report = ApplyChannelEdit(state, target, {5, 9, 12}, edit);
    ASSERT_TRUE(report.refused.empty()) << report.refused.front().reason;
    ChannelApplier applier(state);
    ChannelApplier::Input named;  // set names each field it sets
    named.evenUnchanged = true;
    // Mirrors whether the edit chose a squelch mode, since set names squelchMode only then.
    named.squelchNamed = edit.squelchMode.has_value();
    for (int number : {5, 9, 12}) {
      SCOPED_TRACE(number);
      // Each set result starts from the stored channel, never from target, so the three channels
      // are compared independently.
      ChannelRecord wanted = Stored(number);
      c.set(wanted);
      const ChannelChange set = applier.Apply(wanted, named);
      ASSERT_TRUE(set.Accepted());
      EXPECT_EQ(target.channels[static_cast<std::size_t>(FindChannelIndex(target, number))],
                set.record);
    }
  }
}

TEST_F(ChannelApplyTest, DtmfFieldsAsTheDtmfEditorTakesThem) {
  // The baseline that each case's changed settings are compared against. No case changes state
  // itself.
  const DtmfSettings before = state.Config().dtmf;
  struct Case {
    const char* path;
    const char* value;
    const char* refusedField;  // nullptr: accepted
  } cases[] = {
      {"DtmfSettings.memoryCode.3.digits", "12*4#", nullptr},
      {"DtmfSettings.selfId", "XYZ", "DtmfSettings.selfId"},
      {"DtmfSettings.selfId", "7", nullptr},
      {"DtmfSettings.aniMode", "-1", "DtmfSettings.aniMode"},
      {"DtmfSettings.memoryCode.3.digits", "12G", "DtmfSettings.memoryCode.3.digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + std::string("=") + c.value);
    Configuration config = state.live;
    // SetConfigurationValue returns an empty string on success. Only the value's form is parsed
    // here; ApplyDtmfChange decides whether to accept it.
    ASSERT_TRUE(SetConfigurationValue(config, c.path, c.value).empty());
    const DtmfChange change = ApplyDtmfChange(state, before, config.record.dtmf);
    if (c.refusedField) {
      ASSERT_EQ(change.refused.size(), 1u);
      EXPECT_EQ(change.refused[0].field, c.refusedField);
    } else {
      EXPECT_TRUE(change.Accepted()) << DescribeRefusal(change.refused.front());
    }
  }
  Configuration config = state.live;
  // The path can also begin with the record member name dtmf, as the CLI test below uses.
  ASSERT_TRUE(SetConfigurationValue(config, "dtmf.memoryCode.3.digits", "12*4#").empty());
  ASSERT_TRUE(SetConfigurationValue(config, "dtmf.selfId", "7").empty());
  const DtmfChange change = ApplyDtmfChange(state, before, config.record.dtmf);
  // "*" is stored as E and "#" as F, and the length follows the digit count: "12*4#" becomes
  // "12E4F" with length 5.
  EXPECT_EQ(change.settings.memoryCode[3].digits.Stripped(), "12E4F");
  EXPECT_EQ(change.settings.memoryCode[3].length, 5);
  // A one-digit ID is padded with zeros to three digits: "7" becomes "700".
  EXPECT_EQ(change.settings.selfId.Stripped(), "700");
  // Settings not touched by the change keep their values from before.
  EXPECT_EQ(change.settings.killCode, before.killCode);
}

// A correction of a settings group names the field by its window's title and
// the label beside it, with the value as the field or list item shows it, in
// the interface's language; the field keeps the record's path.
TEST_F(ChannelApplyTest, SettingsCorrectionsSayWhatTheEditorShows) {
  // kSet compares a changed record with the one before it. kCheck reads the corrections that
  // already stored values would get.
  enum Door { kSet, kCheck };  // set (and every import), the check of a stored file
  struct Case {
    const char* what;
    int language;
    Door door;
    void (*change)(ConfigRecord&);
    const char* field;
    const char* line;
  } cases[] = {
      {"scan wait time off its list", kEnglish, kCheck,
       [](ConfigRecord& r) { r.scan.waitTime = 1; }, "ScanSettings.waitTime",
       "Scan Information: Wait Time (ms) set to 50: as its editor stores it"},
      {"scan wait time off its list", kChinese, kCheck,
       [](ConfigRecord& r) { r.scan.waitTime = 1; }, "ScanSettings.waitTime",
       "扫描信息：等待时间(毫秒) 设为 50：按其编辑器的方式保存"},
      {"alert auto detect 2", kEnglish, kCheck, [](ConfigRecord& r) { r.alert.autoDetect = 2; },
       "AlertSettings.autoDetect",
       "Emergency Alarm: Auto Detect set to OFF: as its editor stores it"},
      {"alert auto detect 2", kChinese, kCheck, [](ConfigRecord& r) { r.alert.autoDetect = 2; },
       "AlertSettings.autoDetect", "紧急报警信息：自动检测模式 设为 关：按其编辑器的方式保存"},
      {"power-on message in small letters", kEnglish, kSet,
       [](ConfigRecord& r) { r.option.powerOnMessage = FixedText<7>("ab1"); },
       "OptionSettings.powerOnMessage",
       "Optional Features: Power-on Message set to AB1: as its editor stores it"},
      {"power-on message in small letters", kChinese, kSet,
       [](ConfigRecord& r) { r.option.powerOnMessage = FixedText<7>("ab1"); },
       "OptionSettings.powerOnMessage", "功能设定：开机信息 设为 AB1：按其编辑器的方式保存"},
      {"2-Tone side tone 3", kEnglish, kSet, [](ConfigRecord& r) { r.twoTone.sideTone = 3; },
       "TwoToneSettings.sideTone", "2Tone Settings: Side Tone set to OFF: as its editor stores it"},
      {"2-Tone side tone 3", kChinese, kSet, [](ConfigRecord& r) { r.twoTone.sideTone = 3; },
       "TwoToneSettings.sideTone", "2Tone 设置：侧音 设为 关：按其编辑器的方式保存"},
      {"5-Tone repeat time 3", kEnglish, kCheck,
       [](ConfigRecord& r) {
         r.fiveTone.ownId = FixedText<6>("12345");
         r.fiveTone.setting60309 = 3;
       },
       "FiveToneSettings.setting60309",
       "5Tone Settings: Auto Repeat Time set to Off: as its editor stores it"},
      {"5-Tone repeat time 3", kChinese, kCheck,
       [](ConfigRecord& r) {
         r.fiveTone.ownId = FixedText<6>("12345");
         r.fiveTone.setting60309 = 3;
       },
       "FiveToneSettings.setting60309", "5Tone 设置：自动重发时间 设为 关：按其编辑器的方式保存"},
      {"2-Tone tone A that is no frequency", kEnglish, kCheck,
       [](ConfigRecord& r) { r.twoTone.toneA = 0; }, "TwoToneSettings.toneA",
       "2Tone Settings: A-Tone Frequency (Hz) set to 321.7: as its editor stores it"},
      {"5-Tone special call with a tone length off the list", kEnglish, kCheck,
       [](ConfigRecord& r) {
         r.fiveTone.ownId = FixedText<6>("12345");
         r.fiveTone.specialCalls[3] = {0, 0, 0, 3, 99, FixedText<40>("123"), FixedText<7>("AB")};
       },
       "FiveToneSettings.specialCalls.3",
       "5Tone Settings: No. 3 set to 123, ZVEI1, 70, AB: as its editor stores it"},
      {"DTMF M1 with * and #", kEnglish, kSet,
       [](ConfigRecord& r) {
         // The digits and length are given together. With five digits and a length of 5, only the
         // * and # spelling is corrected.
         r.dtmf.memoryCode[0] = {FixedText<24>("12*4#"), 5};
       },
       "DtmfSettings.memoryCode.0.digits",
       "DTMF: M1 set to 12*4#: a code is stored with E for *, F for # and capitals"},
      {"DTMF M1 with * and #", kChinese, kSet,
       [](ConfigRecord& r) {
         r.dtmf.memoryCode[0] = {FixedText<24>("12*4#"), 5};
       },
       "DtmfSettings.memoryCode.0.digits",
       "DTMF：M1 设为 12*4#：码以 E 代替 *、F 代替 #、字母大写保存"},
      {"DTMF M16 its length following", kEnglish, kSet,
       [](ConfigRecord& r) {
         // Three digits with a stored length of 1: the length is corrected to 3. The line shows E
         // and F as * and #.
         r.dtmf.memoryCode[15] = {FixedText<24>("9ef"), 1};
       },
       "DtmfSettings.memoryCode.15.length",
       "DTMF: M16 set to 9*#: a code's length is its number of digits"},
      {"DTMF PTT ID begin code in small letters", kEnglish, kSet,
       [](ConfigRecord& r) {
         r.dtmf.pttIdBeginCode = {FixedText<24>("1a"), 2};
       },
       "DtmfSettings.pttIdBeginCode.digits",
       "DTMF: PTT ID Begin set to 1A: a code is stored with E for *, F for # and capitals"},
      {"DTMF own ID of one digit", kChinese, kSet,
       [](ConfigRecord& r) { r.dtmf.selfId = FixedText<3>("7"); }, "DtmfSettings.selfId",
       "DTMF：DTMF ID 设为 700：本机 ID 为 3 位，不足以 0 补齐"},
      // The display list's reactions: channel display forces channel mode.
      {"display set to channels, work mode left", kEnglish, kSet,
       [](ConfigRecord& r) { r.option.optionValues[0] = 1; }, "OptionSettings.optionValues.1",
       "Optional Features: Work Mode set to Channel Mode: as its editor stores it"},
      {"display set to channels, work mode asked otherwise", kEnglish, kSet,
       [](ConfigRecord& r) {
         // Only the display is changed. The work mode at optionValues[1] is forced to channel
         // mode, which is the correction the case expects.
         r.option.optionValues[0] = 1;
         r.option.optionValues[1] = 0;
       },
       "OptionSettings.optionValues.1",
       "Optional Features: Work Mode set to Channel Mode: as its editor stores it"},
      // A member no field shows keeps its path and its stored number.
      {"2-Tone first tone, which the sequence sets", kEnglish, kSet,
       [](ConfigRecord& r) { r.twoTone.firstTone = 1; }, "TwoToneSettings.firstTone",
       "TwoToneSettings.firstTone set to 3217: as its editor stores it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.language == kChinese ? " (Chinese)" : ""));
    ProgramState copy = state;
    SetLanguage(copy, c.language);
    // Taken after SetLanguage and before the change, so the set door sees only the case's own
    // change.
    const ConfigRecord before = copy.live.record;
    c.change(copy.live.record);
    std::vector<FieldCorrection> found;
    if (c.door == kSet) {
      const DtmfChange dtmf = ApplyDtmfChange(copy, before.dtmf, copy.live.record.dtmf);
      // Compares copy.live.record with before across the settings groups.
      const GroupChange groups = ApplyGroupChanges(copy, before);
      ASSERT_TRUE(dtmf.Accepted() && groups.Accepted());
      found = dtmf.corrections;
      found.insert(found.end(), groups.corrections.begin(), groups.corrections.end());
    } else {
      found = StoredGroupCorrections(copy);
    }
    std::vector<std::string> lines;
    for (const FieldCorrection& f : found)
      lines.push_back(f.field + " | " + DescribeCorrection(f, c.language));
    // Other corrections may also appear; only the presence of this one is required.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.field) + " | " + c.line),
              lines.end())
        << ::testing::PrintToString(lines);
  }
}

}  // namespace
}  // namespace krv

namespace krv {
namespace {

// Runs the command-line program with the given arguments and returns its status and output.
test::ProgramRun Cli(const std::string& args) {
  return test::RunProgram("krv620-cli", args);
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  test::WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Looks for a substring in the run's output.
bool Has(const test::ProgramRun& run, const std::string& part) {
  return run.out.find(part) != std::string::npos;
}

TEST_F(ChannelApplyTest, TheChineseInterfaceSaysItsCorrectionsInChinese) {
  SetLanguage(state, kChinese);
  const CsvChannels rows = ReadChannelsCsv(state,
                                           "number,rxFrequency,reverse,talkAround,pttIdCode\n"
                                           "5,445.003,1,1,123\n",
                                           CsvFormat::Krv620);
  // The same four corrections as the first case: frequency, offset, reverse and PTT ID code.
  ASSERT_EQ(rows.corrected.size(), 4u);
  for (const CsvRefusal& c : rows.corrected) {
    SCOPED_TRACE(c.reason);
    // Stored channel 5 is named by its grid number 4, in the Chinese prefix.
    EXPECT_EQ(c.reason.rfind("信道 4：", 0), 0u);
    EXPECT_NE(c.reason.find(" 设为 "), std::string::npos);
    // Names of the radio (PTT ID) and numbers stay; no English word is left.
    std::string words = c.reason;
    // Removes every occurrence of the six characters "PTT ID", so that only other ASCII letters
    // remain to be counted.
    for (auto at = words.find("PTT ID"); at != std::string::npos; at = words.find("PTT ID"))
      words.erase(at, 6);
    // Counts ASCII letters only. Chinese text encoded in UTF-8 is made of bytes above 127, which
    // isalpha does not count in the C locale.
    EXPECT_EQ(std::count_if(words.begin(), words.end(),
                            [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }),
              0);
  }
}

TEST(ApplyCli, SetSaysWhatTheRulesCorrectedAndRefusesWhatTheyCannotTake) {
  test::TempDir dir;
  const std::string t = (dir / "t.dat").string(), u = (dir / "u.dat").string();
  // Writes a default configuration to t. Every later command reads t, so the cases do not affect
  // each other.
  ASSERT_EQ(Cli("new -o " + t).status, 0);
  test::ProgramRun run = Cli("set " + t +
                             " channels.5.rxFrequency=445.003 channels.5.reverse=1"
                             " channels.5.talkAround=1 channels.5.pttIdCode=123 -o " +
                             u);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Has(run, "set: channel 4: RX Frequency set to 445.00000: on the band's channel step"))
      << run.out;
  // This correction names the field by its record name, not by an editor label.
  EXPECT_TRUE(Has(run, "set: channel 4: pttIdCode set to 12300: "));
  run = Cli("diff " + t + " " + u);
  // The new configuration holds 444.97500 on this channel. Reverse does not appear in the diff
  // because the rules cleared it back to its stored 0.
  EXPECT_TRUE(Has(run, "channels.5.rxFrequency: 444.97500 -> 445.00000\n")) << run.out;
  EXPECT_FALSE(Has(run, "channels.5.reverse"));

  // Refused: nothing written, whatever else was fine.
  for (const char* args :
       {" channels.5.pttIdCode=XYZ 'channels.5.name=a!b c'", " DtmfSettings.selfId=XYZ",
        " DtmfSettings.aniMode=-1", " ScanSettings.priorityMode=9",
        " OptionSettings.optionValues.0=99", " OptionSettings.powerOnPassword=12ab"}) {
    // Removes any earlier output, so the existence check below sees only this run's result.
    std::filesystem::remove(dir / "v.dat");
    run = Cli("set " + t + args + " -o " + (dir / "v.dat").string());
    // A single refused value stops the whole command. In the first argument set, the name would
    // only have been corrected, but the refused code still means nothing is written.
    EXPECT_EQ(run.status, 1) << args << "\n" << run.out;
    EXPECT_TRUE(Has(run, "nothing written")) << args;
    EXPECT_FALSE(std::filesystem::exists(dir / "v.dat")) << args;
  }
  run = Cli("set " + t + " dtmf.memoryCode.0.digits=12*4# -o " + u);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Has(run, "set: DTMF: M1 set to 12*4#: ")) << run.out;
  run = Cli("show " + u);
  // show prints the stored spelling: 12E4F with length 5.
  EXPECT_TRUE(Has(run, "DtmfSettings.memoryCode[0].digits = \"12E4F\"\n")) << run.out;
  EXPECT_TRUE(Has(run, "DtmfSettings.memoryCode[0].length = 5\n"));
}

// The special channels pass the rules as memory channels do; channels are
// named by the grid's number; an import refuses a transmit outside the band
// and says so; a squelch mode set with a tone is taken as given.
TEST(ApplyCli, EveryChannelPassesTheRulesAndIsNamedAsTheGridNamesIt) {
  test::TempDir dir;
  const std::string t = (dir / "t.dat").string(), u = (dir / "u.dat").string();
  ASSERT_EQ(Cli("new -o " + t).status, 0);
  // Channel 4 receives on 489 MHz with a +20 MHz offset, so it would transmit on 509.00000 MHz.
  // That is past the 489.995 MHz limit.
  WriteText(dir / "band.csv", "number,rxFrequency,offset,offsetDirection\n4,489,20,plus\n");
  struct Case {
    std::string args;
    int status;
    const char* says;
    const char* never;  // nullptr: nothing
  } cases[] = {
      {"set " + t + " channels.202.txPower=7", 1,
       "set: channels.202: txPower \"7\": not in the list (0 to 2)", nullptr},
      {"set " + t + " channels.201.reverse=1 channels.201.talkAround=1", 0,
       "set: channel PA: Reverse set to OFF: reverse and talk-around exclude each other", nullptr},
      {"set " + t + " channels.6.name=X5", 0,
       "set: channel 5: TX Power set to Low: channels 0 to 7 transmit at low power", nullptr},
      {"set " + t + " channels.3.rxToneType=CTCSS", 0,
       "set: channel 2: Squelch Mode set to CTCSS/DCS: ", nullptr},
      {"set " + t + " channels.3.rxToneType=CTCSS channels.3.squelchMode=carrier", 0,
       "2 field(s) set", "Squelch Mode"},
      {"csv-import " + (dir / "band.csv").string() + " " + t, 1,
       "line 2: channel 3: txFrequency \"509.00000\": outside the band (400.000 - 489.995 MHz): "
       "refused",
       "nearest band limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Every case reads the unchanged t and writes u, so the cases are independent.
    const test::ProgramRun run = Cli(c.args + " -o " + u);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_TRUE(Has(run, c.says)) << run.out;
    // Checks that a text is absent. For the CSV case, the transmit frequency must be refused, not
    // moved to a limit.
    if (c.never) {
      EXPECT_FALSE(Has(run, c.never)) << run.out;
    }
  }
}

TEST(ApplyCli, CheckListsEveryBadEntryAndWarnsOfStoredValues) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir, true);
  test::ScriptedDialogs dialogs;
  NewConfiguration(state, dialogs);
  // Writes values into two 2-Tone entries directly. They are reported by entry number, which is
  // the index plus one (3 and 5).
  state.Config().twoTone.codes[2].empty = 5;
  state.Config().twoTone.codes[4].empty = 7;
  // WriteDataFile stores the record without applying the rules, so the file holds the bad values
  // for check to find.
  ASSERT_TRUE(WriteDataFile(dir / "bad.dat", state.live).ok);
  test::ProgramRun run = Cli("check " + (dir / "bad.dat").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run, "SetCommDataBy2Tone: 2-Tone entry 3: flag 5\n")) << run.out;
  EXPECT_TRUE(Has(run, "SetCommDataBy2Tone: 2-Tone entry 5: flag 7\n")) << run.out;

  // A new configuration holds High on channels the editor holds at Low: a
  // warning, which counts only with --strict.
  const std::string good = (dir / "good.dat").string();
  ASSERT_EQ(Cli("new -o " + good).status, 0);
  // Warnings alone leave the status at 0.
  run = Cli("check " + good);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Has(run, "warning: channel 1: TX Power set to Low: ")) << run.out;
  EXPECT_TRUE(Has(run, "warning: Scan Information: Wait Time (ms) set to 50: ")) << run.out;
  // With --strict, the same warnings make the check fail.
  EXPECT_EQ(Cli("check --strict " + good).status, 1);
}

TEST(ApplyCli, ImportTakesOneWholeConfigurationOrChangesABase) {
  test::TempDir dir;
  const std::string base = (dir / "base.dat").string(), out = (dir / "out.dat").string();
  ASSERT_EQ(Cli("new -o " + base).status, 0);
  const std::string yaml = (dir / "a.yaml").string();
  // Exports the new configuration, so whole is the full text of a configuration identical to base.
  ASSERT_EQ(Cli("export " + base + " -o " + yaml).status, 0);
  std::string whole;
  for (std::uint8_t b : test::ReadBytes(yaml)) whole += static_cast<char>(b);

  struct Case {
    const char* what;
    std::string text;
    std::string onto;  // --onto BASE
    const char* says;  // empty: written
  } cases[] = {
      {"empty", "", "", "holds no configuration"},
      {"comments only", "# nothing\n# here\n", "", "holds no configuration"},
      {"two documents", whole + "---\nbandCode: 49\n", "", "more than one document"},
      // The YAML parser announces documents without end here (found by fuzzing).
      {"a stray comma and @", ",\n@", "", "document"},
      {"some fields only", "DtmfSettings:\n  selfId: \"123\"\n", "", "missing"},
      {"some fields onto a base", "DtmfSettings:\n  selfId: \"123\"\n", base, ""},
      {"an ANI mode no list holds", "DtmfSettings:\n  aniMode: -1\n", base,
       "line 2: DtmfSettings.aniMode: -1"},
      {"the whole text", whole, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(dir / "in.yaml", c.text);
    std::filesystem::remove(out);
    const test::ProgramRun run = Cli("import " + (dir / "in.yaml").string() + " -o " + out +
                                     (c.onto.empty() ? "" : " --onto " + c.onto));
    // A non-empty expected text means the import must fail and write nothing. An empty text means
    // the output must exist.
    if (*c.says) {
      EXPECT_EQ(run.status, 1) << run.out;
      EXPECT_TRUE(Has(run, c.says)) << run.out;
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.out;
    const test::ProgramRun diff = Cli("diff " + base + " " + out);
    // The whole text must import back identical to base. A partial text applied onto base must
    // change only the self ID.
    EXPECT_EQ(diff.out, c.onto.empty() ? "" : "DtmfSettings.selfId: \"000\" -> \"123\"\n");
  }
}

// A configuration text passes the editors' rules as set and CSV import do:
// what they correct is listed by line, what they cannot take refused by line
// (and nothing written), a key given twice refused.
TEST(ApplyCli, ImportPassesTheEditorsRules) {
  test::TempDir dir;
  const std::string base = (dir / "base.dat").string(), out = (dir / "out.dat").string();
  ASSERT_EQ(Cli("new -o " + base).status, 0);
  struct Case {
    const char* what;
    std::string text;
    int status;
    const char* says;
  } cases[] = {
      {"off the step", "channels:\n  5:\n    rxFrequency: 445.003\n", 0,
       "import: line 3: channel 4: RX Frequency set to 445.00000: on the band's channel step"},
      {"reverse with talk-around", "channels:\n  5:\n    reverse: 1\n    talkAround: 1\n", 0,
       "channel 4: Reverse set to OFF: reverse and talk-around exclude each other"},
      {"PTT ID code not hex", "channels:\n  5:\n    pttIdCode: \"XYZ\"\n", 1,
       "line 3: channels.5: pttIdCode \"XYZ\": not a code of the hex digits 0-9 and A-F"},
      {"a key twice", "DtmfSettings:\n  selfId: \"123\"\n  selfId: \"124\"\n", 1,
       "line 3: DtmfSettings.selfId: given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(dir / "in.yaml", c.text);
    std::filesystem::remove(out);
    const test::ProgramRun run =
        Cli("import " + (dir / "in.yaml").string() + " -o " + out + " --onto " + base);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_TRUE(Has(run, c.says)) << run.out;
    // An output file exists exactly when the import succeeded.
    EXPECT_EQ(std::filesystem::exists(out), c.status == 0);
  }
}

// DIR/more.csv: FILE's channel 2 again as channel 40, in the channel CSV.
void WriteChannel40Csv(const test::TempDir& dir, const std::string& file) {
  // Exports FILE's channels, then rewrites the first data row with 40 as its number. The ASSERTs
  // return only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  const std::string csv = (dir / "a.csv").string();
  ASSERT_EQ(Cli("csv-export " + file + " -o " + csv).status, 0);
  std::string text;
  for (std::uint8_t b : test::ReadBytes(csv)) text += static_cast<char>(b);
  // header is the index just after the first newline, where the first data row begins.
  const std::size_t header = text.find('\n') + 1;
  const std::string row = text.substr(header, text.find('\n', header) + 1 - header);
  ASSERT_EQ(row.rfind("2,", 0), 0u) << row;
  // Drops the row's leading "2" and puts "40" in its place. For example, "2,..." becomes "40,...",
  // and the rest of the row is kept.
  WriteText(dir / "more.csv", text.substr(0, header) + "40" + row.substr(1));
}

// A channel stored past the radio's range (number 31, the grid's "30") never
// reaches the radio: check warns, and write names it before it starts.
TEST(ApplyCli, AChannelPastTheRadiosRangeIsNamed) {
  test::TempDir dir;
  const std::string file = (dir / "a.dat").string();
  ASSERT_EQ(Cli("new -o " + file).status, 0);
  ASSERT_NO_FATAL_FAILURE(WriteChannel40Csv(dir, file));
  // Stored number 40 is the grid's "39".
  const std::string says = "channel 39 is kept in the file but is not in the radio's range";
  const test::ProgramRun import =
      Cli("csv-import " + (dir / "more.csv").string() + " " + file + " -o " + file);
  ASSERT_EQ(import.status, 0) << import.out;
  EXPECT_TRUE(Has(import, "krv620-cli csv-import: warning: " + says)) << import.out;
  const test::ProgramRun check = Cli("check " + file);
  EXPECT_TRUE(Has(check, "warning: " + says)) << check.out;
  const test::ProgramRun write =
      Cli("write --yes --port " + (dir / "no-port").string() + " " + file);
  EXPECT_NE(write.status, 0);
  EXPECT_TRUE(Has(write, "krv620-cli write: warning: " + says)) << write.out;
  // Channel 2 itself is within the radio's range and must not be warned about.
  EXPECT_EQ(check.out.find("channel 2 is kept"), std::string::npos);
}

// `set` and the fleet's values that change a channel stored past the radio's
// range warn as import does; a change elsewhere says nothing of it.
TEST(ApplyCli, SetAndFleetValuesNameAChannelPastTheRadiosRange) {
  test::TempDir dir;
  const std::string file = (dir / "a.dat").string();
  ASSERT_EQ(Cli("new -o " + file).status, 0);
  ASSERT_NO_FATAL_FAILURE(WriteChannel40Csv(dir, file));
  ASSERT_EQ(Cli("csv-import " + (dir / "more.csv").string() + " " + file + " -o " + file).status,
            0);
  WriteText(dir / "v.csv", "channels.40.name,channels.5.name\nX1,A\nX2,B\n");
  // Stored number 40 is the grid's "39".
  const std::string says = "channel 39 is kept in the file but is not in the radio's range";
  const struct {
    std::string args;
    std::vector<std::string> warnings;  // empty: none
  } rows[] = {
      {"set " + file + " channels.40.name=X1 -o " + (dir / "b.dat").string(),
       {"krv620-cli set: warning: " + says}},
      {"set " + file + " channels.5.name=X1 -o " + (dir / "b.dat").string(), {}},
      {"fleet write " + file + " --port " + (dir / "no-port").string() + " --values " +
           (dir / "v.csv").string(),
       {"krv620-cli fleet write: warning: " + (dir / "v.csv").string() + " line 2: " + says,
        "krv620-cli fleet write: warning: " + (dir / "v.csv").string() + " line 3: " + says}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args);
    const test::ProgramRun run = Cli(row.args);
    for (const std::string& warning : row.warnings) EXPECT_TRUE(Has(run, warning)) << run.out;
    // A change that does not touch channel 40 must not mention it anywhere in the output.
    if (row.warnings.empty()) {
      EXPECT_EQ(run.out.find(says), std::string::npos) << run.out;
    }
  }
}

TEST(ApplyCli, DecodeAsksForTheBandOfAnImageThatNamesNone) {
  test::TempDir dir;
  const std::string dat = (dir / "a.dat").string(), img = (dir / "a.img").string(),
                    back = (dir / "b.dat").string();
  ASSERT_EQ(Cli("new -o " + dat).status, 0);
  ASSERT_EQ(Cli("encode " + dat + " -o " + img).status, 0);
  // A precondition of this case, asserted so that a change in encode's output fails here rather
  // than in the decode checks below.
  ASSERT_EQ(test::ReadBytes(img)[0x0017], 0);  // as encode writes it
  test::ProgramRun run = Cli("decode " + img + " -o " + back);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run, "the image names no band: give --band CODE")) << run.out;
  // The refused decode writes no output file.
  EXPECT_FALSE(std::filesystem::exists(back));
  // Once the band is given, the same image decodes.
  EXPECT_EQ(Cli("decode " + img + " --band 49 -o " + back).status, 0);
}

}  // namespace
}  // namespace krv
