// The simulated radio's side of the protocol, byte for byte.

#include <gtest/gtest.h>

#include <malloc.h>

#include "app/band_state.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "model/channel_table.h"
#include "test_support.h"
#include "tools/radio_sim/new_radio.h"
#include "tools/radio_sim/radio_memory.h"
#include "tools/radio_sim/simulated_radio.h"

namespace krv::sim {
namespace {

using test::Hex;
using test::ToHex;

// Frames are written as hex text, which Hex turns into bytes. In each frame checked here, the
// checksum byte before the closing 06 is the low byte of the sum of the address, length and data
// bytes.
constexpr const char* kProgram = "50 52 4F 47 52 41 4D";
constexpr const char* kBenchwr = "42 45 4E 43 48 57 52";
constexpr const char* kEnd = "45 4E 44";
constexpr const char* kHandshakeReply = "4A 57 06";
// The factory test block that FixtureMemory stores and that a new radio gets. The tests expect it
// read back at address 0x0000.
constexpr const char* kTestBlockHex = "4B 52 80 D2 B4 8C 5A 64 50 3C 80 30 2A 1E 36 32";
// Write frame of 00 01 .. 0F to 0x0100 with its checksum, and the same with a bad one.
constexpr const char* kWrite0100 =
    "57 01 00 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 89 06";
// For kWrite0100 the sum is 0x01 + 0x00 + 0x10 + (0 + 1 + … + 15 = 0x78) = 0x89. The bad frame
// carries 0x8A instead, so it must be refused.
constexpr const char* kWrite0100BadSum =
    "57 01 00 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 8A 06";

// A blank radio with the factory test block and the password "12".
RadioMemory FixtureMemory() {
  RadioMemory memory;
  memory.testBlock = kNewRadioTestBlock;
  // The password is kept in the block at 0x0040. That is why a read of 0x0040 returns 31 32 FF FF
  // as its last four data bytes.
  SetProgrammingPassword(memory, "12");
  return memory;
}

// Each call builds an independent radio from a fresh copy of the fixture memory. It has no faults
// and the default identity unless these are given.
SimulatedRadio MakeRadio(RadioFaults faults = {}, RadioIdentityOptions identity = {}) {
  return SimulatedRadio(identity, faults, FixtureMemory());
}

// Sends one frame and returns everything the PC sees, echo included.
std::string Exchange(SimulatedRadio& radio, const std::string& frameHex) {
  radio.Receive(Hex(frameHex));
  return ToHex(radio.TakeOutput());
}

// With an empty reply only the echo is expected. This covers a frame the radio ignores and a reply
// that a fault drops.
std::string Echoed(const std::string& frameHex, const std::string& replyHex) {
  return replyHex.empty() ? frameHex : frameHex + " " + replyHex;
}

// One whole session runs on a single radio, so the rows depend on their order. The write comes
// before the read-back, END leaves programming mode, and the factory handshake enters it again.
TEST(SimulatedRadio, AnswersEveryFrameExactly) {
  struct Row {
    const char* what;
    std::string frame;
    std::string reply;
  };
  // Short read: 0x01 + 0x04 + 0x04 + 0x04 + 0x05 + 0x06 + 0x07 = 0x1F. A read at 0x3FF8 of 16
  // bytes ends at 0x4008, past the 0x4000-byte image, and gets no reply; the write there is
  // refused with 0A. The write without trailing 06 ends in 00 and is refused too.
  const std::vector<Row> rows = {
      {"handshake", kProgram, kHandshakeReply},
      {"identity", "02", "49 4B 52 56 36 32 30 00 31 56 31 30 30 E0 00 06"},
      {"password block", "52 00 40 10",
       "57 00 40 10 00 00 00 00 00 00 00 00 00 00 00 00 31 32 FF FF B1 06"},
      {"test block", "52 00 00 10", std::string("57 00 00 10 ") + kTestBlockHex + " E9 06"},
      {"write", kWrite0100, "06"},
      {"write, bad checksum", kWrite0100BadSum, "0A"},
      {"read back", "52 01 00 10",
       "57 01 00 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 89 06"},
      {"short read", "52 01 04 04", "57 01 04 04 04 05 06 07 1F 06"},
      {"write without trailing 06", "57 01 00 02 AA BB 66 00", "0A"},
      {"read past the memory", "52 3F F8 10", ""},
      {"write past the memory", "57 3F F8 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 47 06",
       "0A"},
      {"end", kEnd, "06"},
      {"identity out of programming mode", "02", ""},
      {"read out of programming mode", "52 00 40 10", ""},
      {"end out of programming mode", kEnd, "06"},
      {"factory handshake", kBenchwr, kHandshakeReply},
      {"identity again", "02", "49 4B 52 56 36 32 30 00 31 56 31 30 30 E0 00 06"},
  };
  SimulatedRadio radio = MakeRadio();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Exchange(radio, row.frame), ToHex(Hex(Echoed(row.frame, row.reply))));
  }
  // Only the END sent in programming mode counts as a completed conversation. The one sent outside
  // it is answered with 06 but not counted.
  EXPECT_EQ(radio.CompletedConversations(), 1);
  // The factory handshake at the end left the radio in programming mode.
  EXPECT_TRUE(radio.InProgrammingMode());
}

TEST(SimulatedRadio, IdentityReplyCarriesTheRadiosSettings) {
  struct Row {
    const char* what;
    RadioIdentityOptions identity;
    const char* reply;
  };
  // Builds an identity from the defaults with one change applied.
  auto with = [](auto change) {
    RadioIdentityOptions o;
    change(o);
    return o;
  };
  // Each reply is 16 bytes: a leading byte, seven model bytes, a band byte, four version bytes, an
  // option byte, a status byte and 06. Killed sets bit 0 and stunned sets bit 1 of the status
  // byte, so both together give 03.
  const std::vector<Row> rows = {
      {"killed", with([](auto& o) { o.killed = true; }),
       "49 4B 52 56 36 32 30 00 31 56 31 30 30 E0 01 06"},
      {"stunned", with([](auto& o) { o.stunned = true; }),
       "49 4B 52 56 36 32 30 00 31 56 31 30 30 E0 02 06"},
      {"killed and stunned", with([](auto& o) { o.killed = o.stunned = true; }),
       "49 4B 52 56 36 32 30 00 31 56 31 30 30 E0 03 06"},
      {"fourth option only, VHF band", with([](auto& o) {
         o.optionBits = 0x10;
         o.bandCode = 0x03;
       }),
       "49 4B 52 56 36 32 30 00 03 56 31 30 30 10 00 06"},
      {"short texts padded with FF", with([](auto& o) {
         o.model = "KRV6";
         o.version = "V1";
         o.padByte = 0xFF;
       }),
       "49 4B 52 56 36 FF FF FF 31 56 31 FF FF E0 00 06"},
      {"seven-character model, empty version", with([](auto& o) {
         o.model = "XYZ1234";
         // A text shorter than its field is filled with padByte. With the default padding, the
         // empty version shows as 00 00 00 00.
         o.version = "";
       }),
       "49 58 59 5A 31 32 33 34 31 00 00 00 00 E0 00 06"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SimulatedRadio radio = MakeRadio({}, row.identity);
    // The handshake comes first, since identity is only answered in programming mode.
    Exchange(radio, kProgram);
    EXPECT_EQ(Exchange(radio, "02"), ToHex(Hex(Echoed("02", row.reply))));
  }
}

TEST(SimulatedRadio, AnswersJoinedAndSplitFramesAlike) {
  // One conversation of five frames: handshake, identity, a read of 0x0040, the write to 0x0100
  // and END.
  const std::string conversation =
      std::string(kProgram) + " 02 52 00 40 10 " + kWrite0100 + " " + kEnd;
  const auto bytes = Hex(conversation);

  // Fed in one go, this radio's output and memory are the reference for the chunked runs.
  SimulatedRadio whole = MakeRadio();
  whole.Receive(bytes);
  const auto expected = whole.TakeOutput();
  // Several frames in one chunk: each reply right behind the echo of its frame.
  const std::string replies =
      Echoed(kProgram, kHandshakeReply) + " " +
      Echoed("02", "49 4B 52 56 36 32 30 00 31 56 31 30 30 E0 00 06") + " " +
      Echoed("52 00 40 10", "57 00 40 10 00 00 00 00 00 00 00 00 00 00 00 00 31 32 FF FF B1 06") +
      " " + Echoed(kWrite0100, "06") + " " + Echoed(kEnd, "06");
  EXPECT_EQ(ToHex(expected), ToHex(Hex(replies)));

  // Chunk sizes run from single bytes up to 22, the length of the whole write frame (a 4-byte
  // header, 16 data bytes, the checksum and 06). Frames therefore split at many different points.
  for (std::size_t chunk : {1u, 2u, 3u, 5u, 7u, 22u}) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk));
    SimulatedRadio radio = MakeRadio();
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < bytes.size(); i += chunk) {
      const std::size_t n = std::min(chunk, bytes.size() - i);
      radio.Receive(std::span<const std::uint8_t>(bytes.data() + i, n));
      const auto part = radio.TakeOutput();
      out.insert(out.end(), part.begin(), part.end());
    }
    EXPECT_EQ(ToHex(out), ToHex(expected));
    // Memory must match too, so a write frame that arrives in pieces still lands in full.
    EXPECT_EQ(radio.Memory(), whole.Memory());
  }
}

TEST(SimulatedRadio, SkipsBytesThatStartNoFrame) {
  struct Row {
    const char* what;
    std::string sent;
    int handshakeReplies;
  };
  // The radio echoes every byte it gets, skipped ones included. A broken prefix must not block the
  // full handshake that follows it. In the third row the prefix repeats the handshake's first four
  // bytes, so matching has to restart on the byte that breaks it instead of discarding that byte.
  const std::vector<Row> rows = {
      {"line noise first", std::string("00 13 11 0A 0D FF ") + kProgram, 1},
      {"broken-off word", std::string("50 52 4F 58 ") + kProgram, 1},
      {"word restarted inside a word", std::string("50 52 4F 47 ") + kProgram, 1},
      {"END broken off", std::string("45 4E 58 ") + kProgram, 1},
      {"two handshakes in one chunk", std::string(kProgram) + " " + kProgram, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SimulatedRadio radio = MakeRadio();
    const std::string out = Exchange(radio, row.sent);
    std::string expected = row.sent;
    // Replies follow the echo of the frame they answer.
    if (row.handshakeReplies == 2)
      expected =
          std::string(kProgram) + " " + kHandshakeReply + " " + kProgram + " " + kHandshakeReply;
    else
      expected += std::string(" ") + kHandshakeReply;
    EXPECT_EQ(out, ToHex(Hex(expected)));
    EXPECT_TRUE(radio.InProgrammingMode());
  }
}

TEST(SimulatedRadio, PauseDropsAFrameThatNeverFinished) {
  SimulatedRadio radio = MakeRadio();
  Exchange(radio, kProgram);
  // Half a write frame, then the line goes quiet: the PC will send it again.
  EXPECT_EQ(Exchange(radio, "57 01 00 10 00 01 02"), "57 01 00 10 00 01 02");
  EXPECT_TRUE(radio.HasPartialFrame());
  // Clears the events gathered so far, so the one logged after LineIdle can be checked alone.
  radio.TakeEvents();
  // Stands for a pause on the line. The partial frame is discarded and logged as an event.
  radio.LineIdle();
  EXPECT_FALSE(radio.HasPartialFrame());
  const auto events = radio.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(DescribeFrame(events[0]), "W 0x0100 16 -> cut short, dropped");
  // The resent frame is taken whole, and it is the only write stored.
  EXPECT_EQ(Exchange(radio, kWrite0100), ToHex(Hex(Echoed(kWrite0100, "06"))));
  EXPECT_EQ(radio.StoredWrites(), std::vector<int>{0x0100});
}

TEST(SimulatedRadio, FaultsOnDemand) {
  struct Row {
    const char* what;
    RadioFaults faults;
    std::vector<std::pair<std::string, std::string>> exchanges;  // frame, reply
  };
  // block0100 is the read reply for 0x0100 of the blank fixture memory, without its checksum and
  // 06. The right checksum is 0x01 + 0x00 + 0x10 = 0x11.
  const std::string identity = "49 4B 52 56 36 32 30 00 31 56 31 30 30 E0 00 06";
  const std::string block0100 = "57 01 00 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";
  // Fault counts are one-based. With dropReply = 2 the second frame's reply is dropped, the first
  // frame being the handshake. With corruptChecksum = 2 the second block reply carries 12 in place
  // of 11, and the read after it is right again. With nakWrites = 2 each write is refused twice
  // before it is taken, and after a write to another address the 0x0100 write is refused once
  // more.
  const std::vector<Row> rows = {
      {"reply to frame 2 dropped",
       {.dropReply = 2},
       {{kProgram, kHandshakeReply}, {"02", ""}, {"02", identity}}},
      {"block reply 2 with a bad checksum",
       {.corruptChecksum = 2},
       {{kProgram, kHandshakeReply},
        {"52 00 40 10", "57 00 40 10 00 00 00 00 00 00 00 00 00 00 00 00 31 32 FF FF B1 06"},
        {"52 01 00 10", block0100 + "12 06"},
        {"52 01 00 10", block0100 + "11 06"}}},
      {"every write refused twice",
       {.nakWrites = 2},
       {{kProgram, kHandshakeReply},
        {kWrite0100, "0A"},
        {kWrite0100, "0A"},
        {kWrite0100, "06"},
        {"57 01 10 01 55 67 06", "0A"},
        {"57 01 10 01 55 67 06", "0A"},
        {"57 01 10 01 55 67 06", "06"},
        {kWrite0100, "0A"}}},
      {"stalls after two frames",
       {.stallAfter = 2},
       {{kProgram, kHandshakeReply}, {"02", identity}, {"02", ""}, {kEnd, ""}, {kProgram, ""}}},
      {"dead from the start", {.stallAfter = 0}, {{kProgram, ""}, {kEnd, ""}}},
  };
  // Each row uses a fresh radio, so fault counts start from its first frame. With stallAfter = 2
  // the radio answers two frames and then only echoes, END and a new handshake included. With
  // stallAfter = 0 it never answers.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SimulatedRadio radio = MakeRadio(row.faults);
    for (const auto& [frame, reply] : row.exchanges) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(Exchange(radio, frame), ToHex(Hex(Echoed(frame, reply))));
    }
  }
}

TEST(SimulatedRadio, WithoutEchoOnlyTheReplyComesBack) {
  // noEcho drops the echo and leaves replies unchanged, for frames with and without data.
  SimulatedRadio radio = MakeRadio({.noEcho = true});
  EXPECT_EQ(Exchange(radio, kProgram), kHandshakeReply);
  EXPECT_EQ(Exchange(radio, kWrite0100), "06");
  EXPECT_EQ(Exchange(radio, "52 01 04 04"), "57 01 04 04 04 05 06 07 1F 06");
}

TEST(SimulatedRadio, DroppedReplyStillActsOnTheFrame) {
  SimulatedRadio radio = MakeRadio({.dropReply = 2});
  Exchange(radio, kProgram);
  // The write is the second frame, so only its echo comes back. It is still stored and logged as
  // the second event.
  EXPECT_EQ(Exchange(radio, kWrite0100), ToHex(Hex(kWrite0100)));
  EXPECT_TRUE(radio.WasWritten(0x0100));
  const auto events = radio.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(DescribeFrame(events[1]), "W 0x0100 16 -> reply dropped (fault)");
}

TEST(SimulatedRadio, NoiseComesBeforeTheEchoOfAFrameTheRadioNeverHears) {
  // With noiseBefore = 2, a 00 byte comes before the second frame's echo and the radio does not
  // act on that frame. The resent copy, the third frame, is taken.
  SimulatedRadio radio = MakeRadio({.noiseBefore = 2});
  Exchange(radio, kProgram);
  EXPECT_EQ(Exchange(radio, kWrite0100), "00 " + ToHex(Hex(kWrite0100)));
  EXPECT_FALSE(radio.WasWritten(0x0100));
  EXPECT_EQ(Exchange(radio, kWrite0100), ToHex(Hex(Echoed(kWrite0100, "06"))));
  EXPECT_TRUE(radio.WasWritten(0x0100));
  const auto events = radio.TakeEvents();
  // Three events: the handshake, the unheard write and the accepted one.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(DescribeFrame(events[1]), "W 0x0100 16 -> never heard, noise on the line (fault)");
}

TEST(SimulatedRadio, TestBlockLivesAtAddressZero) {
  SimulatedRadio radio = MakeRadio();
  Exchange(radio, kBenchwr);
  // Address 0x0000, 16 bytes 01 to 10. The checksum is 0x10 + (1 + … + 16 = 0x88) = 0x98.
  const std::string write = "57 00 00 10 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 98 06";
  EXPECT_EQ(Exchange(radio, write), ToHex(Hex(Echoed(write, "06"))));
  EXPECT_EQ(ToHex({radio.Memory().testBlock.begin(), radio.Memory().testBlock.end()}),
            "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10");
  // The image's own first bytes are not the test block.
  EXPECT_EQ(radio.Memory().image[0], 0x00);
  // Reading 0x0000 returns the test block as written. For the 4-byte read at 0x000E the checksum
  // is 0x0E + 0x04 + 0x0F + 0x10 + 0x00 + 0x00 = 0x31.
  EXPECT_EQ(Exchange(radio, "52 00 00 10"),
            "52 00 00 10 57 00 00 10 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 98 06");
  // A read across the end of the test block goes on into the image.
  EXPECT_EQ(Exchange(radio, "52 00 0E 04"), "52 00 0E 04 57 00 0E 04 0F 10 00 00 31 06");
}

TEST(SimulatedRadio, TellsWhatWasWritten) {
  SimulatedRadio radio = MakeRadio();
  EXPECT_FALSE(radio.HasUnsavedChanges());
  Exchange(radio, kProgram);
  // A write with a bad checksum is neither stored nor counted as a change.
  Exchange(radio, kWrite0100BadSum);
  EXPECT_FALSE(radio.WasWritten(0x0100));
  EXPECT_FALSE(radio.HasUnsavedChanges());
  Exchange(radio, kWrite0100);
  // Two bytes to 0x23E0. The checksum is 0x23 + 0xE0 + 0x02 + 0xAA + 0xBB = 0x26A, low byte 0x6A.
  Exchange(radio, "57 23 E0 02 AA BB 6A 06");
  // StoredWrites lists start addresses in order. WasWritten covers each byte of a stored frame:
  // 0x0100 to 0x010F and 0x23E0 to 0x23E1.
  EXPECT_EQ(radio.StoredWrites(), (std::vector<int>{0x0100, 0x23E0}));
  EXPECT_TRUE(radio.WasWritten(0x010F));
  EXPECT_FALSE(radio.WasWritten(0x0110));
  EXPECT_TRUE(radio.WasWritten(0x23E1));
  EXPECT_FALSE(radio.WasWritten(0x23E2));
  EXPECT_EQ(radio.Memory().image[0x23E1], 0xBB);
  EXPECT_TRUE(radio.HasUnsavedChanges());

  // A second handshake without END abandons the first conversation.
  Exchange(radio, kProgram);
  EXPECT_EQ(radio.CompletedConversations(), 0);
  Exchange(radio, kEnd);
  EXPECT_EQ(radio.CompletedConversations(), 1);
  // Six frames: two handshakes, three writes (the refused one included) and END.
  EXPECT_EQ(radio.FramesReceived(), 6);

  radio.MarkSaved();
  radio.ClearWriteMarks();
  EXPECT_FALSE(radio.HasUnsavedChanges());
  EXPECT_FALSE(radio.WasWritten(0x0100));
  EXPECT_TRUE(radio.StoredWrites().empty());
}

TEST(SimulatedRadio, PasswordSitsInTheBlockAt0x0040) {
  struct Row {
    std::string password;
    const char* bytes;
    std::string readBack;
  };
  // The password takes the four bytes 0x4C to 0x4F, filled with FF past its end and cut to four
  // characters. It reads back up to the first FF, and a lone '7' in nulEnded reads back as "7".
  const std::vector<Row> rows = {
      {"", "FF FF FF FF", ""},          {"1", "31 FF FF FF", "1"},
      {"12", "31 32 FF FF", "12"},      {"abCD", "61 62 43 44", "abCD"},
      {"12345", "31 32 33 34", "1234"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.password);
    RadioMemory memory;
    SetProgrammingPassword(memory, row.password);
    EXPECT_EQ(ToHex({memory.image.begin() + 0x4C, memory.image.begin() + 0x50}), row.bytes);
    EXPECT_EQ(ProgrammingPassword(memory), row.readBack);
  }
  RadioMemory nulEnded;
  nulEnded.image[0x4C] = '7';
  EXPECT_EQ(ProgrammingPassword(nulEnded), "7");
}

TEST(SimulatedRadio, NewRadioLooksLikeOneFromTheFactory) {
  for (int band : {49, 3}) {
    SCOPED_TRACE(band);
    const RadioMemory memory = MakeNewRadioMemory(band, "V100", test::RuntimeDir());
    const auto text = [&](int from, int length) {
      return std::string(memory.image.begin() + from, memory.image.begin() + from + length);
    };
    EXPECT_EQ(memory.image[0x17], band);
    EXPECT_EQ(text(0x20, 4), "V100");
    EXPECT_EQ(text(0x2C, 4), "0001");    // serial number: date and "0001"
    EXPECT_EQ(text(0x42, 6), "-1-E-1");  // batch code after the month
    EXPECT_EQ(text(0x48, 4), "001A");
    EXPECT_EQ(ProgrammingPassword(memory), "");
    EXPECT_EQ(ToHex({memory.image.begin() + 0x4C, memory.image.begin() + 0x50}), "FF FF FF FF");
    EXPECT_EQ(text(0x60, 12), "DEALER-0001" + std::string(1, '\0'));
    EXPECT_EQ(ToHex({memory.testBlock.begin(), memory.testBlock.end()}), kTestBlockHex);
  }
}

// Its demo channels sit on rows the grid shows: channel numbers 2 and up (the
// rows "1" and up), never the hidden number 1.
TEST(SimulatedRadio, NewRadioDemoChannelsAreOnRowsTheGridShows) {
  // Bands 49 and 50, each paired with the nine-digit receive frequency its demo channel should
  // carry.
  for (const auto& [band, frequency] : {std::pair{49, "040010000"}, std::pair{50, "043010000"}}) {
    SCOPED_TRACE(band);
    ProgramState state;
    SetBand(state, band);
    state.radioImage = MakeNewRadioMemory(band, "V100", test::RuntimeDir()).image;
    DecodeIntoDocument(state.radioImage, state);
    // A negative index means channel number 1 is absent.
    EXPECT_LT(FindChannelIndex(state.live, 1), 0);
    const int slot = FindChannelIndex(state.live, 2);
    ASSERT_GE(slot, 0);
    const ChannelRecord& demo = state.live.channels[static_cast<std::size_t>(slot)];
    EXPECT_EQ(demo.name.Stripped(), "CH1");
    EXPECT_EQ(demo.rxFrequency.Str(), frequency);  // 100 kHz above the band's foot
  }
}

// A radio that runs for days: thousands of write conversations, memory flat.
TEST(SimulatedRadio, MemoryStaysFlatOverThousandsOfWriteConversations) {
  // One conversation: the handshake, a 16-byte write for each address from 0x0100 to 0x23E0 in
  // steps of 16, then END. That is (0x23E0 - 0x0100) / 16 + 1 = 559 writes.
  std::vector<std::uint8_t> conversation = Hex(kProgram);
  for (int address = 0x0100; address <= 0x23E0; address += 16) {
    // Data bytes vary with the address, so successive blocks differ.
    const std::vector<std::uint8_t> data(16, static_cast<std::uint8_t>(address >> 4));
    conversation.insert(conversation.end(), {0x57, static_cast<std::uint8_t>(address >> 8),
                                             static_cast<std::uint8_t>(address & 0xFF), 16});
    conversation.insert(conversation.end(), data.begin(), data.end());
    conversation.insert(conversation.end(), {BlockChecksum(address, data), 0x06});
  }
  const auto end = Hex(kEnd);
  conversation.insert(conversation.end(), end.begin(), end.end());
  SimulatedRadio radio = MakeRadio();
  // Output and events are taken after each conversation, so the radio's buffers do not grow across
  // the loop.
  auto talk = [&](int conversations) {
    for (int i = 0; i < conversations; ++i) {
      radio.Receive(conversation);
      radio.TakeOutput();
      radio.TakeEvents();
    }
  };
  // Heap in use: small blocks and the large ones the allocator maps.
  auto inUse = [] {
    const auto info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
  };
  // Twenty warm-up conversations let one-time allocations happen before the baseline is measured.
  talk(20);
  const auto before = inUse();
  talk(1000);
  const auto after = inUse();
  // 1020 = 20 + 1000 conversations, each with 559 stored writes.
  EXPECT_EQ(radio.CompletedConversations(), 1020);
  EXPECT_EQ(radio.StoredWriteCount(), 1020u * 559u);
  // Growth under 64 KiB over 1000 further conversations counts as flat.
  EXPECT_LT(after - before, 64 * 1024);
}

TEST(SimulatedRadio, StateFileKeepsImageAndTestBlock) {
  test::TempDir dir;
  RadioMemory memory = FixtureMemory();
  // Byte i holds i * 7 mod 256, so any misplaced byte shows.
  for (std::size_t i = 0; i < memory.image.size(); ++i)
    memory.image[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(SaveRadioMemory(dir / "radio.bin", memory).ok);

  const auto bytes = test::ReadBytes(dir / "radio.bin");
  // 16400 = 16384 image bytes followed by the 16 test-block bytes, as the end slice and byte
  // 0x1234 show.
  ASSERT_EQ(bytes.size(), 16400u);
  EXPECT_EQ(ToHex({bytes.end() - 16, bytes.end()}), kTestBlockHex);
  EXPECT_EQ(bytes[0x1234], memory.image[0x1234]);

  RadioMemory loaded;
  ASSERT_TRUE(LoadRadioMemory(dir / "radio.bin", loaded).ok);
  EXPECT_EQ(loaded, memory);

  // Anything else is refused and leaves the memory alone.
  test::WriteBytes(dir / "short.bin", std::vector<std::uint8_t>(16384, 0x55));
  RadioMemory untouched = FixtureMemory();
  const auto refused = LoadRadioMemory(dir / "short.bin", untouched);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("16384 bytes, expected 16400"), std::string::npos) << refused.error;
  // The refused load left the fixture memory as it was.
  EXPECT_EQ(untouched, FixtureMemory());
  EXPECT_FALSE(LoadRadioMemory(dir / "missing.bin", untouched).ok);
}

}  // namespace
}  // namespace krv::sim
