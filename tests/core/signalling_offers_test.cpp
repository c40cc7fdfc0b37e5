// Which signalling editors are offered: the option flags of Setting.ini, or
// what the configuration uses.

#include <gtest/gtest.h>

#include <functional>

#include "editors/signalling_offers.h"
#include "files/new_configuration.h"
#include "test_support.h"

namespace krv {
namespace {

// Fixture with a program state built in a temporary directory and scripted dialogs. The
// constructor runs NewConfiguration, so every test starts from a fresh configuration.
class SignallingOffersTest : public ::testing::Test {
 protected:
  SignallingOffersTest() { NewConfiguration(state, dialogs); }
  ChannelRecord& AddChannel() {
    // Uses the slot at index channelCount, the first one past the counted channels, so
    // channelCount must stay below the size of the channel array. The slot is reset to a default
    // record before use.
    ChannelRecord& c = state.Channels()[static_cast<std::size_t>(state.Config().channelCount)];
    c = ChannelRecord{};
    c.number = 5;
    // Raising the count is what makes the channel count. OnlyChannelsInUseCount shows that a slot
    // past channelCount is ignored.
    ++state.Config().channelCount;
    return c;
  }

  test::TempDir dir;
  ProgramState state = test::MakeState(dir, true);
  test::ScriptedDialogs dialogs;
};

// A fresh installation has all flags 0: a configuration that uses a signalling
// still offers its editor.
TEST_F(SignallingOffersTest, OfferedByFlagOrUse) {
  struct Row {
    const char* trace;
    std::function<void(ProgramState&, ChannelRecord&)> change;
    SignallingOffers expected;
  };
  // Each row changes one thing and names the single editor, if any, that it should offer. The
  // expected triples are in the order DTMF, 2-Tone, 5-Tone, as the single-flag rows show.
  const Row rows[] = {
      {"new configuration", [](ProgramState&, ChannelRecord&) {}, {false, false, false}},
      {"DTMF flag",
       [](ProgramState& s, ChannelRecord&) { s.optionPresence.HasDTMF = 1; },
       {true, false, false}},
      {"2-Tone flag",
       [](ProgramState& s, ChannelRecord&) { s.optionPresence.Has2Tone = 1; },
       {false, true, false}},
      {"5-Tone flag",
       [](ProgramState& s, ChannelRecord&) { s.optionPresence.Has5Tone = 1; },
       {false, false, true}},
      {"channel with DTMF",
       [](ProgramState&, ChannelRecord& c) { c.signalling = 1; },
       {true, false, false}},
      {"channel with 2-Tone",
       [](ProgramState&, ChannelRecord& c) { c.signalling = 2; },
       {false, true, false}},
      {"channel with 5-Tone",
       [](ProgramState&, ChannelRecord& c) { c.signalling = 3; },
       {false, false, true}},
      {"DTMF PTT ID",
       [](ProgramState&, ChannelRecord& c) { c.dtmfPttId = 2; },
       {true, false, false}},
      {"5-Tone PTT ID",
       [](ProgramState&, ChannelRecord& c) { c.fiveTonePttId = 1; },
       {false, false, true}},
      {"alert sends a DTMF code",
       [](ProgramState& s, ChannelRecord&) { s.Config().alert.idCodeType = 1; },
       {true, false, false}},
      {"alert sends a 5-Tone code",
       [](ProgramState& s, ChannelRecord&) { s.Config().alert.idCodeType = 2; },
       {false, false, true}},
      {"a DTMF memory code",
       [](ProgramState& s, ChannelRecord&) {
         // Slot 3 gets the digits "123" with a length of 3, so all three digits lie within the
         // length.
         s.Config().dtmf.memoryCode[3] = {FixedText<24>("123"), 3};
       },
       {true, false, false}},
      {"a 2-Tone entry",
       [](ProgramState& s, ChannelRecord&) { s.Config().twoTone.codes[4].empty = 0; },
       {false, true, false}},
      {"a 5-Tone own ID",
       [](ProgramState& s, ChannelRecord&) { s.Config().fiveTone.ownId = "12345"; },
       {false, false, true}},
      {"the 5-Tone decode time",
       [](ProgramState& s, ChannelRecord&) { s.Config().fiveToneDecodeTime = 9; },
       {false, false, true}},
      // Texts compare as readers see them: a radio's NUL-empty texts and the
      // digits beyond a code's length are no use.
      {"NUL-empty texts and digits past the length",
       [](ProgramState& s, ChannelRecord&) {
         s.Config().dtmf.memoryCode[0].digits = FixedText<24>::NulEmpty();
         s.Config().dtmf.killCode.digits = "99";  // length 0
         s.Config().fiveTone.specialCalls[7].name = FixedText<7>::NulEmpty();
         s.Config().twoTone.codes[9].name = FixedText<7>::NulEmpty();
       },
       {false, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trace);
    // Each row starts over with a new configuration, cleared option flags and one fresh channel,
    // so no change from an earlier row carries into the next.
    NewConfiguration(state, dialogs);
    state.optionPresence = {};
    // The new channel is a default record numbered 5. The first row shows that such a channel
    // offers nothing, so any offer comes from the row's change.
    row.change(state, AddChannel());
    EXPECT_EQ(OfferedSignalling(state), row.expected);
  }
}

// A channel beyond channelCount is no channel.
TEST_F(SignallingOffersTest, OnlyChannelsInUseCount) {
  // Sets 5-Tone signalling on the slot just past channelCount without raising the count. The fresh
  // configuration must then still offer no 5-Tone editor.
  state.Channels()[static_cast<std::size_t>(state.Config().channelCount)].signalling = 3;
  EXPECT_FALSE(OfferedSignalling(state).fiveTone);
}

}  // namespace
}  // namespace krv
