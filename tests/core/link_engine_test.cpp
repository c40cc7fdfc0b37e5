// The link engine against an in-process radio: whole conversations, replies the
// link must drop, refusals, time-outs and retries, the identity checks, the
// password prompt and the factory test-data conversation.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/language_text.h"
#include "app/message_table.h"
#include "image/document_image.h"
#include "link/link_commands.h"
#include "link/password_check.h"
#include "link/radio_identity.h"
#include "link_fakes.h"
#include "model/configuration_ops.h"
#include "test_support.h"

namespace krv::test {
namespace {

constexpr const char* kProgram = "50 52 4F 47 52 41 4D";
constexpr const char* kBench = "42 45 4E 43 48 57 52";
constexpr const char* kIdentify = "02";
constexpr const char* kPasswordRead = "52 00 40 10";
constexpr const char* kEnd = "45 4E 44";

std::vector<std::string> Prefix(const std::vector<std::string>& v, std::size_t n) {
  return {v.begin(), v.begin() + static_cast<long>(std::min(n, v.size()))};
}

long CountOf(const std::vector<std::string>& v, const std::string& s) {
  return std::count(v.begin(), v.end(), s);
}

// Rewrites a block reply's checksum after a test changed its bytes.
void FixChecksum(Bytes& reply) {
  unsigned sum = 0;
  for (std::size_t i = 1; i + 2 < reply.size(); ++i) sum += reply[i];
  reply[reply.size() - 2] = static_cast<std::uint8_t>(sum & 0xFF);
}

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() {
    TakeSnapshot(state);  // nothing unsaved: no save question before a read
    rig.dialogs.defaultAnswer = MessageAnswer::Ok;  // confirm; Retry only on request
    // Most tests look at the write itself; the read-back has tests of its own.
    rig.engine.SetReadBack(ReadBack::WhenIrregular);
  }

  std::string Text(int id) { return LanguageText(state, id); }

  bool Read() {
    ReadRadioCommand(rig.engine, {});
    return !rig.view.finished.empty() && rig.view.finished.back();
  }
  // The write conversation on an image that counts as encoded (the encoders
  // have tests of their own).
  bool Write(bool tuning = false) {
    if (!rig.engine.OpenLink(LinkOperation::WriteImage)) return false;
    state.EncodeOk = true;
    rig.engine.SetImageEncoded(true);
    rig.engine.SetSendTuning(tuning);
    rig.view.RunProgressWindow(LinkOperation::WriteImage);
    return !rig.view.finished.empty() && rig.view.finished.back();
  }
  bool ReadInfo() {
    if (!ReadRMGDataFromRadio(rig.engine)) return false;
    rig.Pump();
    return !rig.view.finished.empty() && rig.view.finished.back();
  }
  // Every request for a block gets no answer for the first `times` sends.
  void DropReplies(const std::string& frame, int times) {
    auto count = std::make_shared<int>(0);
    rig.port.tamper = [=](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
      if (ToHex(Bytes(f.begin(), f.end())).rfind(frame, 0) == 0 && (*count)++ < times)
        reply.clear();
    };
  }
  void ExpectIdle() {
    EXPECT_FALSE(rig.engine.Busy());
    EXPECT_FALSE(rig.port.open);
    EXPECT_FALSE(rig.timer.armed);
  }

  TempDir dir;
  ProgramState state = MakeState(dir);
  LinkRig rig{state};
};

TEST_F(LinkTest, ReadTransfersTheRangeAndAdoptsTheConfiguration) {
  std::fill_n(state.radioImage.begin(), 16, 0x55);
  std::vector<int> progressAt;  // the progress shown when the block was requested
  RadioImage received{};        // the image as the transfer left it, before decoding
  rig.port.tamper = [&](std::size_t, std::span<const std::uint8_t> f, Bytes&) {
    const std::string hex = ToHex(Bytes(f.begin(), f.end()));
    if (hex == "52 00 10 10" || hex == "52 12 00 10" || hex == "52 23 E0 10")
      progressAt.push_back(rig.view.progress.back());
    if (hex == kEnd) received = state.radioImage;
  };

  ASSERT_TRUE(Read());

  const auto frames = rig.FrameTexts();
  ASSERT_EQ(frames.size(), 3u + 574u + 1u);
  EXPECT_EQ(Prefix(frames, 5), (std::vector<std::string>{kProgram, kIdentify, kPasswordRead,
                                                         "52 00 10 10", "52 00 20 10"}));
  EXPECT_EQ(frames[576], "52 23 E0 10");
  EXPECT_EQ(frames.back(), kEnd);
  EXPECT_TRUE(std::equal(received.begin() + 0x10, received.begin() + 0x23F0,
                         rig.radio.memory.begin() + 0x10));
  EXPECT_TRUE(std::all_of(received.begin(), received.begin() + 16,
                          [](std::uint8_t b) { return b == 0x55; }));

  EXPECT_EQ(progressAt, (std::vector<int>{0, 50, 100}));
  EXPECT_TRUE(std::is_sorted(rig.view.progress.begin(), rig.view.progress.end()));
  EXPECT_EQ(rig.dialogs.Texts().back(), Text(2004));
  EXPECT_EQ(state.CurrentFileName, "new.dat");
  EXPECT_TRUE(state.IsUntitled);
  EXPECT_FALSE(IsConfigurationModified(state));
  EXPECT_EQ(rig.view.configurationReads, 1);
  EXPECT_EQ(rig.view.progressClosed, 1);
  EXPECT_EQ(rig.timeouts, 0);
  ExpectIdle();
}

TEST_F(LinkTest, WriteSendsEveryBlockFromTheImageAndLeavesTheInformationAreaAlone) {
  for (int i = 0; i < 16; ++i) state.radioImage[0x100 + i] = static_cast<std::uint8_t>(i * 0x11);
  const auto radioBefore = rig.radio.memory;

  ASSERT_TRUE(Write());

  const auto frames = rig.FrameTexts();
  ASSERT_EQ(frames.size(), 3u + 559u + 1u);
  EXPECT_EQ(frames[3], "57 01 00 10 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 09 06");
  EXPECT_EQ(frames[561].substr(0, 11), "57 23 E0 10");
  EXPECT_EQ(frames.back(), kEnd);
  EXPECT_TRUE(std::equal(state.radioImage.begin() + 0x100, state.radioImage.begin() + 0x23F0,
                         rig.radio.memory.begin() + 0x100));
  EXPECT_TRUE(
      std::equal(radioBefore.begin(), radioBefore.begin() + 0x100, rig.radio.memory.begin()));
  EXPECT_EQ(rig.view.progress.back(), 100);
  EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{Text(2005)});
  ExpectIdle();
}

bool IsWriteFrameAt(std::span<const std::uint8_t> f, int address) {
  return f.size() == 22 && f[0] == 0x57 && ((f[1] << 8) | f[2]) == address;
}

TEST_F(LinkTest, AWriteReadsItsRangeBackInAConversationOfItsOwn) {
  rig.engine.SetReadBack(ReadBack::Always);
  ASSERT_TRUE(Write());
  const auto frames = rig.FrameTexts();
  ASSERT_EQ(frames.size(), 3u + 559u + 1u + 3u + 559u + 1u);
  EXPECT_EQ(std::vector<std::string>(frames.begin() + 562, frames.begin() + 568),
            (std::vector<std::string>{kEnd, kProgram, kIdentify, kPasswordRead, "52 01 00 10",
                                      "52 01 10 10"}));
  EXPECT_EQ(frames[frames.size() - 2], "52 23 E0 10");
  EXPECT_EQ(frames.back(), kEnd);
  EXPECT_TRUE(rig.engine.ReadBackMatched());
  EXPECT_EQ(rig.engine.RepairedBlocks(), 0);
  // "completed" once, after the read-back; the bar climbs again for it.
  EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{Text(2005)});
  EXPECT_EQ(std::count(rig.view.progress.begin(), rig.view.progress.end(), 100), 2);
  ExpectIdle();
}

// The acknowledgement byte names no block: a 06 right behind the exact echo of
// a frame the radio never heard (noise, or the late answer to another frame)
// looks like a clean exchange. The read-back finds the block missing; it is
// written again and read back once more, and the write succeeds only with
// every byte in the radio, or fails naming the block.
TEST_F(LinkTest, AnAcknowledgementThatIsNotTheRadiosAnswerNeverCompletesABlock) {
  struct Case {
    const char* name;
    ReadBack mode;
    int strays;  // sends of the block at 0x0150 that the radio never hears, each with a stray 06
    bool whole;
    int repaired;
  } cases[] = {
      {"once", ReadBack::Always, 1, true, 1},
      {"every time", ReadBack::Always, 99, false, 1},
      // A resend makes the write irregular: read back even without verify.
      {"once after a time-out, no verify", ReadBack::WhenIrregular, -1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    ProgramState s = MakeState(caseDir);
    TakeSnapshot(s);
    LinkRig r(s);
    r.dialogs.defaultAnswer = MessageAnswer::Ok;
    r.engine.SetReadBack(c.mode);
    // Every byte other than the radio's, so a block missing shows whole.
    for (std::size_t i = 0; i < 0x4000; ++i)
      s.radioImage[i] = static_cast<std::uint8_t>(~r.radio.memory[i]);
    auto strays = std::make_shared<int>(c.strays < 0 ? 1 : c.strays);
    r.port.line = [&, strays](std::size_t, std::span<const std::uint8_t> f, Bytes& echo,
                              bool& heard) {
      if (!IsWriteFrameAt(f, 0x0150) || *strays <= 0) return;
      --*strays;
      heard = false;
      if (c.strays > 0) echo.push_back(0x06);  // else silence: the timer resends it
    };
    if (c.strays < 0) {
      // The second copy is heard, and its answer passes; a stray 06 then
      // follows the exact echo of the next block, which the radio never hears.
      auto next = std::make_shared<int>(1);
      r.port.line = [&, strays, next](std::size_t, std::span<const std::uint8_t> f, Bytes& echo,
                                      bool& heard) {
        if (IsWriteFrameAt(f, 0x0150) && *strays > 0) {
          --*strays;
          heard = false;
        } else if (IsWriteFrameAt(f, 0x0160) && *next > 0) {
          --*next;
          heard = false;
          echo.push_back(0x06);
        }
      };
    }
    ASSERT_TRUE(r.engine.OpenLink(LinkOperation::WriteImage));
    s.EncodeOk = true;
    r.engine.SetImageEncoded(true);
    r.view.RunProgressWindow(LinkOperation::WriteImage);
    ASSERT_EQ(r.view.finished.size(), 1u);
    const bool radioWhole = std::equal(s.radioImage.begin() + 0x100, s.radioImage.begin() + 0x23F0,
                                       r.radio.memory.begin() + 0x100);
    EXPECT_EQ(r.view.finished.back(), c.whole);
    EXPECT_EQ(radioWhole, c.whole);  // never success with a block missing
    EXPECT_EQ(r.engine.RepairedBlocks(), c.repaired);
    const std::string last = r.dialogs.Texts().back();
    if (c.whole) {
      EXPECT_EQ(last, LanguageText(s, 2005));
    } else {
      EXPECT_EQ(last, LanguageText(s, 2007) + "\r\n" + LanguageText(s, 2009) +
                          "\r\nverify failed: the radio holds 16 bytes other than written, the "
                          "first at 0x0150");
    }
    EXPECT_FALSE(r.engine.Busy());
  }
}

// After a block that had to be sent again is acknowledged, the line stays
// quiet for a while before the next block: the answer to the other copy
// arrives then and is dropped, instead of passing for the next block's.
TEST_F(LinkTest, TheLateAnswerToAResentBlockIsDroppedBeforeTheNextBlock) {
  DropReplies("57 01 40 10", 1);
  ASSERT_TRUE(rig.engine.OpenLink(LinkOperation::WriteImage));
  state.EncodeOk = true;
  rig.engine.SetImageEncoded(true);
  rig.view.runProgress = [this](LinkOperation) {
    rig.engine.OnProgressWindowLoaded();
    // Up to the acknowledgement of the second copy of the block at 0x0140.
    for (int step = 0; step < 20000; ++step) {
      const auto& frames = rig.port.frames;
      if (frames.size() >= 2 && IsWriteFrameAt(frames.back(), 0x0140) &&
          IsWriteFrameAt(frames[frames.size() - 2], 0x0140) &&
          rig.port.pending.size() >= static_cast<std::size_t>(rig.port.threshold))
        break;
      rig.Pump(1);
    }
    const std::size_t sent = rig.port.frames.size();
    const Bytes answer = std::move(rig.port.pending);
    rig.port.pending.clear();
    rig.engine.OnLinkReceive(answer);         // echo and 06
    EXPECT_EQ(rig.port.frames.size(), sent);  // quiet: nothing sent yet
    EXPECT_TRUE(rig.timer.armed);
    rig.engine.OnLinkReceive(Bytes{0x06});  // the first copy's answer, late
    EXPECT_EQ(rig.port.frames.size(), sent);
    rig.timer.armed = false;
    rig.engine.OnReplyTimeout();  // quiet long enough
    ASSERT_EQ(rig.port.frames.size(), sent + 1);
    EXPECT_TRUE(IsWriteFrameAt(rig.port.frames.back(), 0x0150));
    rig.Pump();
  };
  rig.view.RunProgressWindow(LinkOperation::WriteImage);
  ASSERT_EQ(rig.view.finished, std::vector<bool>{true});
  EXPECT_TRUE(rig.engine.WriteIrregular());
  EXPECT_TRUE(rig.engine.ReadBackMatched());  // a write with a time-out is read back
}

// First start: the port in use was never picked. Each command asks for it
// before the port is opened; Cancel there ends the command.
TEST_F(LinkTest, NoPortChosenYetAsksForThePortFirst) {
  state.settings.portChosen = false;
  {
    LinkRig local(state);
    local.dialogs.defaultAnswer = MessageAnswer::Ok;
    EXPECT_FALSE(ReadRadioCommand(local.engine, {}));
    EXPECT_FALSE(WriteRadioCommand(local.engine));
    EXPECT_FALSE(ReadRMGDataFromRadio(local.engine));
    EXPECT_EQ(local.view.portPrompts, 3);
    EXPECT_EQ(local.port.opens, 0);
    EXPECT_TRUE(local.dialogs.shown.empty());
  }
  {
    LinkRig local(state);
    local.dialogs.defaultAnswer = MessageAnswer::Ok;
    local.view.choosePort = [this] {
      state.settings.portChosen = true;  // OK with a port picked
      return true;
    };
    EXPECT_TRUE(ReadRadioCommand(local.engine, {}));
    EXPECT_EQ(local.view.finished, std::vector<bool>{true});
    EXPECT_TRUE(ReadRadioCommand(local.engine, {}));
    EXPECT_EQ(local.view.portPrompts, 1);
  }
}

TEST_F(LinkTest, AGarbledEchoIsNeverTakenForTheEcho) {
  rig.radio.echo = false;
  rig.port.tamper = [](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
    reply.insert(reply.begin(), f.size(), 0xEE);  // the line garbles the echo
  };
  EXPECT_FALSE(Read());
  EXPECT_EQ(rig.FrameTexts(), (std::vector<std::string>(3, kProgram)));
}

// Noise on the one-wire line: stray bytes before or inside the echo of a frame,
// whether or not the radio heard the frame. The noise is never taken for the
// radio's answer (the echo of a write frame ends in 06, the ACK's value): the
// frame goes out again after the reply time, and an operation that succeeds has
// had every frame it needed answered by the radio.
TEST_F(LinkTest, NoiseAroundTheEchoIsNeverTakenForTheRadiosAnswer) {
  enum class Op { Read, Write, ReadTuning, WriteTuning };
  enum class Ends {
    Resent,    // the frame goes out again and the operation succeeds
    Finished,  // the closing END: the last block is in, an unanswered END does not undo it
    Failed,    // the tuning block has no second chance: the operation fails, never succeeds
  };
  struct Row {
    const char* name;
    Op op;
    const char* frame;  // the first frame starting so is disturbed
    Ends ends;
  };
  const Row rows[] = {
      {"handshake", Op::Read, kProgram, Ends::Resent},
      {"factory handshake", Op::WriteTuning, kBench, Ends::Resent},
      {"identity request", Op::Write, kIdentify, Ends::Resent},
      {"password read", Op::Write, kPasswordRead, Ends::Resent},
      {"first read request", Op::Read, "52 00 10 10", Ends::Resent},
      {"middle read request", Op::Read, "52 12 00 10", Ends::Resent},
      {"last read request", Op::Read, "52 23 E0 10", Ends::Resent},
      {"first write frame", Op::Write, "57 01 00 10", Ends::Resent},
      {"middle write frame", Op::Write, "57 12 00 10", Ends::Resent},
      {"last write frame", Op::Write, "57 23 E0 10", Ends::Resent},
      {"test-data read", Op::ReadTuning, "52 00 00 10", Ends::Failed},
      {"test-data write", Op::WriteTuning, "57 00 00 10", Ends::Failed},
      {"closing END", Op::Write, kEnd, Ends::Finished},
  };
  struct Noise {
    const char* name;
    bool inside;  // after the echo's first byte, else before the echo
    Bytes bytes;
  };
  // 06 and 57 are the bytes that end and start the radio's answers.
  const Noise noises[] = {
      {"one byte before the echo", false, {0x06}},
      {"two bytes before the echo", false, {0x57, 0x06}},
      {"one byte inside the echo", true, {0x06}},
      {"two bytes inside the echo", true, {0x57, 0x06}},
  };

  for (const Row& row : rows) {
    for (const Noise& noise : noises) {
      for (bool heard : {true, false}) {
        SCOPED_TRACE(std::string(row.name) + ", " + noise.name +
                     (heard ? ", frame heard" : ", frame lost"));
        TempDir localDir;
        ProgramState s = MakeState(localDir);
        TakeSnapshot(s);
        LinkRig r(s);
        r.dialogs.defaultAnswer = MessageAnswer::Ok;    // never Retry
        r.engine.SetReadBack(ReadBack::WhenIrregular);  // the read-back's frames counted apart
        for (std::size_t i = 0; i < s.radioImage.size(); ++i)
          s.radioImage[i] = static_cast<std::uint8_t>(0x5A ^ (i * 3));
        const std::string wanted = row.frame;
        bool disturbed = false;
        r.port.line = [&](std::size_t, std::span<const std::uint8_t> f, Bytes& echo, bool& h) {
          if (disturbed || ToHex(Bytes(f.begin(), f.end())).rfind(wanted, 0) != 0) return;
          disturbed = true;
          const auto at = noise.inside && echo.size() > 1 ? echo.begin() + 1 : echo.begin();
          echo.insert(at, noise.bytes.begin(), noise.bytes.end());
          h = heard;
        };
        RadioImage received{};
        r.port.tamper = [&](std::size_t, std::span<const std::uint8_t> f, Bytes&) {
          if (ToHex(Bytes(f.begin(), f.end())) == kEnd) received = s.radioImage;
        };

        switch (row.op) {
          case Op::Read:
            ReadRadioCommand(r.engine, {});
            break;
          case Op::Write:
            ASSERT_TRUE(r.engine.OpenLink(LinkOperation::WriteImage));
            s.EncodeOk = true;
            r.engine.SetImageEncoded(true);
            r.view.RunProgressWindow(LinkOperation::WriteImage);
            break;
          case Op::ReadTuning:
            s.FactoryMode = true;
            ASSERT_TRUE(ReadTuningCommand(r.engine));
            break;
          case Op::WriteTuning:
            s.FactoryMode = true;
            s.testBlockValid = true;
            for (int i = 0; i < 16; ++i)
              s.testBlock[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x30 + i);
            r.dialogs.answers = {MessageAnswer::Yes};
            ASSERT_TRUE(WriteTuningCommand(r.engine));
            break;
        }

        ASSERT_TRUE(disturbed);
        const auto frames = r.FrameTexts();
        const auto sends = std::count_if(frames.begin(), frames.end(), [&](const std::string& f) {
          return f.rfind(wanted, 0) == 0;
        });
        if (row.ends == Ends::Failed) {
          EXPECT_EQ(r.view.finished, std::vector<bool>{false});
          EXPECT_EQ(sends, 1);
          if (row.op == Op::WriteTuning && !heard) {
            EXPECT_EQ(r.radio.tuning, FakeRadio().tuning);
          }
          continue;
        }
        ASSERT_EQ(r.view.finished, std::vector<bool>{true});
        EXPECT_EQ(sends, row.ends == Ends::Resent ? 2 : 1);
        switch (row.op) {
          case Op::Read:
            EXPECT_TRUE(std::equal(received.begin() + 0x10, received.begin() + 0x23F0,
                                   r.radio.memory.begin() + 0x10));
            break;
          case Op::Write:
            EXPECT_TRUE(std::equal(s.radioImage.begin() + 0x100, s.radioImage.begin() + 0x23F0,
                                   r.radio.memory.begin() + 0x100));
            break;
          case Op::ReadTuning:
            EXPECT_EQ(s.testBlock, r.radio.tuning);
            break;
          case Op::WriteTuning:
            EXPECT_EQ(ToHex(Bytes(r.radio.tuning.begin(), r.radio.tuning.end())),
                      "A0 A1 32 33 34 35 36 37 38 39 3A 3B 3C 3D AE AF");
            break;
        }
      }
    }
  }
}

TEST_F(LinkTest, AReplyWithoutEchoIsNeverRecognised) {
  for (bool handOverEverything : {false, true}) {
    SCOPED_TRACE(handOverEverything ? "delivered below the threshold" : "threshold kept");
    LinkRig local(state);
    local.radio.echo = false;
    local.ignoreThreshold = handOverEverything;
    bool portOpenDuringQuestion = true;
    local.dialogs.onQuestion = [&] { portOpenDuringQuestion = local.port.open; };
    ReadRadioCommand(local.engine, {});  // the confirmation is answered Cancel: nothing runs
    EXPECT_TRUE(local.port.frames.empty());
    local.dialogs.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    ReadRadioCommand(local.engine, {});
    EXPECT_EQ(local.FrameTexts(), (std::vector<std::string>(3, kProgram)));
    EXPECT_FALSE(portOpenDuringQuestion);
    ASSERT_EQ(local.dialogs.shown.size(), 4u);
    EXPECT_EQ(local.dialogs.shown[2].text, Text(2003));
    EXPECT_EQ(local.dialogs.shown[3].text,
              Text(2006) + "\r\nno reply from the radio to the handshake");
    EXPECT_EQ(local.view.finished, std::vector<bool>{false});
  }
}

TEST_F(LinkTest, BadBlockRepliesAreDroppedAndTheBlockRequestedAgain) {
  struct Row {
    const char* name;
    std::function<void(Bytes&)> spoil;
  };
  const Row rows[] = {
      {"other address",
       [](Bytes& r) {
         r[2] = 0x10;
         FixChecksum(r);
       }},
      {"length 15",
       [](Bytes& r) {
         r[3] = 0x0F;
         r.erase(r.begin() + 4);
         FixChecksum(r);
       }},
      {"bad checksum", [](Bytes& r) { r[20] ^= 0x01; }},
      {"no trailing 06", [](Bytes& r) { r[21] = 0x07; }},
      {"one byte too many", [](Bytes& r) { r.push_back(0x06); }},
      {"identity reply instead", [](Bytes& r) { r = FakeRadio().IdentityReply(); }},
      {"ACK instead", [](Bytes& r) { r = {0x06}; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LinkRig local(state);
    local.dialogs.defaultAnswer = MessageAnswer::Ok;
    local.ignoreThreshold = true;  // judge the bytes, whatever the port would have waited for
    bool spoiled = false;
    local.port.tamper = [&](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
      if (!spoiled && ToHex(Bytes(f.begin(), f.end())) == "52 01 00 10") {
        spoiled = true;
        row.spoil(reply);
      }
    };
    ReadRadioCommand(local.engine, {});
    const auto frames = local.FrameTexts();
    EXPECT_EQ(CountOf(frames, "52 01 00 10"), 2);
    EXPECT_EQ(local.timeouts, 1);
    EXPECT_EQ(local.view.finished, std::vector<bool>{true});
    EXPECT_TRUE(std::equal(state.radioImage.begin() + 0x100, state.radioImage.begin() + 0x110,
                           local.radio.memory.begin() + 0x100));
  }
}

TEST_F(LinkTest, ARefusedWriteFrameIsSentAgainAtOnce) {
  int refusals = 1;
  rig.port.tamper = [&](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
    if (f.size() == 22 && f[1] == 0x02 && f[2] == 0x00 && refusals-- > 0) reply = {0x0A};
  };
  ASSERT_TRUE(Write());
  const auto frames = rig.FrameTexts();
  EXPECT_EQ(CountOf(frames, frames[3 + 16]), 2);  // the block at 0x0200
  EXPECT_EQ(frames[3 + 16], frames[3 + 17]);
  EXPECT_EQ(rig.timeouts, 0);
}

TEST_F(LinkTest, ARadioThatKeepsRefusingEndsInTheRetryQuestion) {
  rig.port.tamper = [](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
    if (f.size() == 22 && f[1] == 0x02 && f[2] == 0x00) reply = {0x0A};
  };
  EXPECT_FALSE(Write());
  const auto frames = rig.FrameTexts();
  EXPECT_EQ(CountOf(frames, frames.back()), 3);
  EXPECT_EQ(frames.back().substr(0, 11), "57 02 00 10");
  // Blocks went out before the refusals: the radio may hold a mix of settings.
  EXPECT_EQ(rig.dialogs.Texts(), (std::vector<std::string>{
                                     Text(2003), Text(2007) + "\r\n" + Text(2009) +
                                                     "\r\nthe radio refused the block at 0x0200"}));
  ExpectIdle();
}

TEST_F(LinkTest, ARefusalDuringAReadNeverLeadsToAWriteFrame) {
  rig.ignoreThreshold = true;
  int refusals = 2;
  rig.port.tamper = [&](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
    if (f[0] != 0x57 && refusals-- > 0) reply = {0x0A};  // the handshake and the identity request
  };
  EXPECT_TRUE(Read());
  for (const auto& f : rig.port.frames) EXPECT_NE(f[0], 0x57);
  EXPECT_EQ(rig.timeouts, 2);
}

TEST_F(LinkTest, ThreeUnansweredRequestsThenRetryTransfersTheFailedBlockAgain) {
  DropReplies("52 10 00 10", 3);
  rig.dialogs.answers = {MessageAnswer::Ok, MessageAnswer::Retry};
  ASSERT_TRUE(Read());
  const auto frames = rig.FrameTexts();
  const auto first = std::find(frames.begin(), frames.end(), "52 10 00 10") - frames.begin();
  EXPECT_EQ(std::vector<std::string>(frames.begin() + first, frames.begin() + first + 9),
            (std::vector<std::string>{"52 10 00 10", "52 10 00 10", "52 10 00 10", kEnd, kProgram,
                                      kIdentify, kPasswordRead, "52 10 00 10", "52 10 10 10"}));
  EXPECT_EQ(rig.dialogs.Texts(), (std::vector<std::string>{MessageText(Msg::ReadQuestion, kEnglish),
                                                           Text(2003), Text(2004)}));
  EXPECT_TRUE(std::equal(state.radioImage.begin() + 0x1000, state.radioImage.begin() + 0x1010,
                         rig.radio.memory.begin() + 0x1000));
  // The bar falls to 0 with the new handshake and climbs again from the block in hand.
  const auto& p = rig.view.progress;
  const auto drop = std::adjacent_find(p.begin(), p.end(), [](int a, int b) { return b < a; });
  ASSERT_NE(drop, p.end());
  EXPECT_EQ(*(drop + 1), 0);
  EXPECT_EQ(*(drop + 2), 44);  // (0x1000 - 0x10) x 100 / 9184, rounded
}

// While the window asks a question of its own ("Stop writing?"), a time-out
// or a block refused for good waits for its answer: "Retry?" never opens on
// top of it. Answered No, the failure runs, and its question comes alone.
TEST_F(LinkTest, AFailingBlockWaitsWhileTheWindowAsks) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "unanswered");
    rig.dialogs.shown.clear();
    rig.port.tamper = [refused](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
      if (!f.empty() && f[0] == 0x57)  // every write frame
        reply = refused ? Bytes{link_frame::kNak} : Bytes{};
    };
    std::vector<std::string> whileHeld;
    bool busyWhileHeld = false;
    rig.view.runProgress = [&](LinkOperation) {
      rig.engine.OnProgressWindowLoaded();
      rig.engine.HoldQuestions(true);
      rig.Pump();
      whileHeld = rig.dialogs.Texts();
      busyWhileHeld = rig.engine.Busy();
      rig.engine.HoldQuestions(false);
      rig.Pump();
    };
    EXPECT_FALSE(Write());
    EXPECT_TRUE(busyWhileHeld);
    EXPECT_EQ(std::count(whileHeld.begin(), whileHeld.end(), Text(2003)), 0);
    const auto texts = rig.dialogs.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), Text(2003)), 1);
    ExpectIdle();
  }
}

// Stopped in the middle of a write (Cancel, Ctrl+C), the link tells the radio
// that the conversation ends before it lets the port go.
TEST_F(LinkTest, AStoppedWriteEndsTheConversation) {
  DropReplies("57", 1000);  // the radio stops answering in the middle
  rig.view.runProgress = [&](LinkOperation) {
    rig.engine.OnProgressWindowLoaded();
    rig.engine.HoldQuestions(true);  // "Stop writing?" is open
    rig.Pump();
    rig.engine.StopLink();  // ... and answered Yes
  };
  EXPECT_FALSE(Write());
  ASSERT_FALSE(rig.FrameTexts().empty());
  EXPECT_EQ(rig.FrameTexts().back(), kEnd);
  EXPECT_EQ(rig.engine.FailureReason(), "stopped by the user");
  ExpectIdle();
}

TEST_F(LinkTest, EmbeddedInformationReadsItsFifteenBlocksWithoutQuestions) {
  ASSERT_TRUE(ReadInfo());
  const auto frames = rig.FrameTexts();
  ASSERT_EQ(frames.size(), 3u + 15u + 1u);
  EXPECT_EQ(frames[3], "52 00 10 10");
  EXPECT_EQ(frames[17], "52 00 F0 10");
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_TRUE(rig.view.progress.empty());
  EXPECT_EQ(rig.view.embeddedInfoShown, 1);
  EXPECT_TRUE(std::equal(state.radioImage.begin() + 0x10, state.radioImage.begin() + 0x100,
                         rig.radio.memory.begin() + 0x10));
}

TEST_F(LinkTest, EmbeddedInformationTimeouts) {
  {
    SCOPED_TRACE("silent radio: failure without a question");
    rig.port.tamper = [](std::size_t, std::span<const std::uint8_t>, Bytes& reply) {
      reply.clear();
    };
    EXPECT_FALSE(ReadInfo());
    EXPECT_EQ(rig.FrameTexts(), (std::vector<std::string>(3, kProgram)));
    EXPECT_EQ(
        rig.dialogs.Texts(),
        std::vector<std::string>{Text(2008) + "\r\nno reply from the radio to the handshake"});
  }
  {
    SCOPED_TRACE("a block goes unanswered: three sends, then the question");
    LinkRig local(state);
    local.port.tamper = [](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
      if (ToHex(Bytes(f.begin(), f.end())) == "52 00 50 10") reply.clear();
    };
    ASSERT_TRUE(ReadRMGDataFromRadio(local.engine));
    local.Pump();
    EXPECT_EQ(CountOf(local.FrameTexts(), "52 00 50 10"), 3);
    EXPECT_EQ(local.dialogs.Texts(),
              (std::vector<std::string>{
                  Text(2003), Text(2008) + "\r\nno reply from the radio to the block at 0x0050"}));
    EXPECT_EQ(local.view.embeddedInfoShown, 0);
  }
}

TEST_F(LinkTest, HandshakeFailureClosesThePortAndRetryReopensIt) {
  DropReplies(kProgram, 3);
  rig.dialogs.answers = {MessageAnswer::Ok, MessageAnswer::Retry};
  ASSERT_TRUE(Read());
  EXPECT_EQ(Prefix(rig.FrameTexts(), 7),
            (std::vector<std::string>{kProgram, kProgram, kProgram, kEnd, kProgram, kIdentify,
                                      kPasswordRead}));
  EXPECT_EQ(rig.port.opens, 2);
}

TEST_F(LinkTest, EndFrames) {
  {
    SCOPED_TRACE("unanswered END after the last block still succeeds");
    rig.port.tamper = [](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
      if (f.size() == 3) reply.clear();
    };
    EXPECT_TRUE(ReadInfo());
    EXPECT_EQ(rig.timeouts, 1);
  }
  {
    SCOPED_TRACE("unanswered END before a restart asks again");
    LinkRig local(state);
    local.dialogs.answers = {MessageAnswer::Retry, MessageAnswer::Retry, MessageAnswer::Cancel};
    local.port.tamper = [](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
      if (f.size() == 3 || f.size() == 7) reply.clear();
    };
    ASSERT_TRUE(local.engine.OpenLink(LinkOperation::ReadImage));
    local.view.RunProgressWindow(LinkOperation::ReadImage);
    EXPECT_EQ(local.FrameTexts(),
              (std::vector<std::string>{kProgram, kProgram, kProgram, kEnd, kEnd}));
    EXPECT_EQ(local.dialogs.Texts(),
              (std::vector<std::string>{Text(2003), Text(2003), Text(2003),
                                        Text(2006) + "\r\nno reply from the radio to END"}));
  }
}

TEST_F(LinkTest, IdentityChecks) {
  struct Row {
    const char* name;
    bool write;
    std::function<void(FakeRadio&)> radio;
    std::int16_t configBand;
    std::vector<std::string> messages;  // before the operation's own message
    MessageIcon firstIcon = MessageIcon::None;
  };
  const std::string model = "Model type is wrong. Overwrite?\r\nPC is KRV620\r\nRadio is ";
  const std::string band = "Frequencys is wrong!";
  const Row rows[] = {
      {"other model", false, [](FakeRadio& r) { r.model = "KRV999"; }, 49, {model + "KRV999"}},
      {"model 0xFF",
       false,
       [](FakeRadio& r) {
         r.model =
             "\xFF"
             "ABC";
       },
       49,
       {model}},
      {"other version",
       false,
       [](FakeRadio& r) { r.version = "V101"; },
       49,
       {"Version is wrong. Overwrite?"}},
      {"other band, read", false, [](FakeRadio& r) { r.band = 0x30; }, 49, {}},
      {"other band, write",
       true,
       [](FakeRadio& r) { r.band = 0x30; },
       49,
       {band},
       MessageIcon::Warning},
      {"band 3 on band 7", true, [](FakeRadio& r) { r.band = 3; }, 7, {}},
      {"band 3 on band 0x31",
       true,
       [](FakeRadio& r) { r.band = 3; },
       0x31,
       {band},
       MessageIcon::Warning},
      {"model and band, write",
       true,
       [](FakeRadio& r) {
         r.model = "X";
         r.band = 2;
       },
       49,
       {model + "X", band}},
      {"killed, read", false, [](FakeRadio& r) { r.status = 1; }, 49, {}},
      {"killed, write",
       true,
       [](FakeRadio& r) { r.status = 1; },
       49,
       {"Radio is killed,can't be written!"}},
      {"fainted, read", false, [](FakeRadio& r) { r.status = 2; }, 49, {}},
      {"fainted, write",
       true,
       [](FakeRadio& r) { r.status = 2; },
       49,
       {"Radio is fainted,can't be written!"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state.BandCode = row.configBand;
    state.ModelName = kModelName;
    state.VersionText = "V100";
    LinkRig local(state);
    row.radio(local.radio);
    bool ok = false;
    if (row.write) {
      ASSERT_TRUE(local.engine.OpenLink(LinkOperation::WriteImage));
      state.EncodeOk = true;
      local.engine.SetImageEncoded(true);
      local.view.RunProgressWindow(LinkOperation::WriteImage);
    } else {
      ASSERT_TRUE(local.engine.OpenLink(LinkOperation::ReadImage));
      local.view.RunProgressWindow(LinkOperation::ReadImage);
    }
    ok = local.view.finished == std::vector<bool>{true};
    EXPECT_EQ(ok, row.messages.empty());
    EXPECT_EQ(state.ModelName, kModelName);
    if (ok) continue;
    auto expected = row.messages;
    expected.push_back(Text(row.write ? 2007 : 2006) +
                       "\r\nthe radio did not pass the identity check");
    EXPECT_EQ(local.dialogs.Texts(), expected);
    EXPECT_EQ(local.dialogs.shown[0].icon, row.firstIcon);
    EXPECT_EQ(local.FrameTexts(), (std::vector<std::string>{kProgram, kIdentify}));
  }
}

TEST(RadioIdentityTest, FillsTheProgramWideValues) {
  ProgramState state;
  state.optionPresence.HasOption4 = 1;
  RadioIdentity identity;
  FillRadioIdentity(state, state, identity, Hex("49 4B 52 56 36 32 30 00 31 56 FF 31 00 A0 03 06"));
  EXPECT_EQ(state.ModelName, "KRV620");
  EXPECT_EQ(identity.radioBandCode, 0x31);
  EXPECT_EQ(state.VersionText, "V1");
  EXPECT_EQ(state.optionPresence, (OptionPresence{1, 0, 1, 1}));  // turned on, never off
  EXPECT_TRUE(state.radioKilled);
  EXPECT_TRUE(state.radioFainted);

  for (int band = 0; band < 256; ++band) {
    SCOPED_TRACE(band);
    Bytes reply = Hex("49 4B 52 56 36 32 30 00 00 56 31 30 30 00 00 06");
    reply[8] = static_cast<std::uint8_t>(band);
    FillRadioIdentity(state, state, identity, reply);
    const bool used = (band & 0x0F) <= 7 && band <= 0x37;
    EXPECT_EQ(identity.radioBandCode, used ? band : 0x30);
  }
}

TEST_F(LinkTest, PasswordPrompt) {
  struct Row {
    const char* name;
    std::string radio, entered;
    std::deque<std::string> typed;  // empty: Cancel
    bool ok;
    int prompts;
    std::string enteredAfter;
  };
  const Row rows[] = {
      {"no password, fresh run", "", "", {}, true, 0, ""},
      {"entered through the menu before", "12", "12", {}, true, 0, "12"},
      {"right password typed", "12", "", {"12"}, true, 1, "12"},
      {"wrong password typed", "12", "", {"1200"}, false, 1, "1200"},
      {"cancelled", "12", "9", {}, false, 1, "9"},
      {"case counts", "Ab", "ab", {"AB"}, false, 1, "AB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state.EnteredPassword = row.entered;
    LinkRig local(state);
    local.dialogs.defaultAnswer = MessageAnswer::Ok;
    local.radio.SetPassword(row.radio);
    local.view.passwords = row.typed;
    ReadRadioCommand(local.engine, {});
    EXPECT_EQ(local.view.finished, std::vector<bool>{row.ok});
    EXPECT_EQ(local.view.passwordPrompts, row.prompts);
    EXPECT_EQ(state.EnteredPassword, row.enteredAfter);
    const auto frames = local.FrameTexts();
    if (row.prompts == 1 && row.ok) {
      EXPECT_EQ(Prefix(frames, 8),
                (std::vector<std::string>{kProgram, kIdentify, kPasswordRead, kEnd, kProgram,
                                          kIdentify, kPasswordRead, "52 00 10 10"}));
    } else if (!row.ok) {
      EXPECT_EQ(frames, (std::vector<std::string>{kProgram, kIdentify, kPasswordRead}));
    }
  }
}

TEST(PasswordCheckTest, RadioPasswordEndsAtFFOrNul) {
  struct Row {
    const char* block12to15;
    const char* password;
  };
  const Row rows[] = {
      {"FF FF FF FF", ""},   {"00 FF FF FF", ""},     {"31 32 FF FF", "12"},
      {"31 32 00 33", "12"}, {"41 62 63 64", "Abcd"}, {"31 FF 32 33", "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.block12to15);
    Bytes block(12, 0x55);
    const Bytes tail = Hex(row.block12to15);
    block.insert(block.end(), tail.begin(), tail.end());
    EXPECT_EQ(RadioPassword(block), row.password);
    EXPECT_TRUE(PasswordMatches(block, row.password));
    EXPECT_FALSE(PasswordMatches(block, std::string(row.password) + "x"));
  }
}

// A password from the command line is sent as the password window sends it:
// a character a byte (its Latin-1 code), so "äb" matches a radio whose
// password the window set to "äb".
TEST(PasswordCheckTest, ACommandLinePasswordTakesTheWindowsSingleByteForm) {
  struct Row {
    const char* utf8;
    std::optional<std::string> bytes;
  } rows[] = {
      {"1234", "1234"},
      {"\xC3\xA4"
       "b",
       std::string("\xE4"
                   "b")},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", std::string("\xE4\xF6\xFC\xDF")},
      {"\xE2\x82\xAC", std::nullopt},  // the euro sign: no Latin-1 byte
      {"\xE4"
       "b",
       std::nullopt},  // not UTF-8
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.utf8);
    EXPECT_EQ(PasswordBytes(row.utf8), row.bytes);
  }
  Bytes block(12, 0x55);
  for (std::uint8_t b : {0xE4, 0x62, 0xFF, 0xFF}) block.push_back(b);
  EXPECT_TRUE(PasswordMatches(block, *PasswordBytes("\xC3\xA4"
                                                    "b")));
}

TEST_F(LinkTest, FactoryWriteSendsTheTestDataInAConversationOfItsOwn) {
  state.FactoryMode = true;
  state.testBlockValid = true;
  for (int i = 0; i < 16; ++i)
    state.testBlock[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

  ASSERT_TRUE(Write(true));

  const auto frames = rig.FrameTexts();
  EXPECT_EQ(
      Prefix(frames, 8),
      (std::vector<std::string>{kBench, kIdentify, kPasswordRead, "52 00 00 10",
                                "57 00 00 10 A0 A1 02 03 04 05 06 07 08 09 0A 0B 0C 0D AE AF 08 06",
                                kProgram, kIdentify, kPasswordRead}));
  EXPECT_EQ(frames[8].substr(0, 11), "57 01 00 10");
  EXPECT_EQ(frames.size(), 8u + 559u + 1u);
  EXPECT_EQ(ToHex(Bytes(rig.radio.tuning.begin(), rig.radio.tuning.end())),
            "A0 A1 02 03 04 05 06 07 08 09 0A 0B 0C 0D AE AF");
}

TEST_F(LinkTest, FactoryWriteRefusedEndsTheWrite) {
  state.FactoryMode = true;
  state.testBlockValid = true;
  rig.port.tamper = [](std::size_t, std::span<const std::uint8_t> f, Bytes& reply) {
    if (f.size() == 22) reply = {0x0A};
  };
  EXPECT_FALSE(Write(true));
  const auto frames = rig.FrameTexts();
  ASSERT_EQ(frames.size(), 5u);  // nothing after the refused test write
  EXPECT_EQ(frames[4].substr(0, 11), "57 00 00 10");
  EXPECT_EQ(rig.dialogs.Texts(),
            std::vector<std::string>{Text(2007) + "\r\nthe radio refused the test data"});
}

TEST_F(LinkTest, FactoryHandshakeUnansweredFallsBackToAnOrdinaryWrite) {
  state.FactoryMode = true;
  state.testBlockValid = true;
  DropReplies(kBench, 1);
  ASSERT_TRUE(Write(true));
  const auto frames = rig.FrameTexts();
  EXPECT_EQ(Prefix(frames, 4),
            (std::vector<std::string>{kBench, kProgram, kIdentify, kPasswordRead}));
  EXPECT_FALSE(rig.engine.TuningWritten());
  EXPECT_EQ(frames[4].substr(0, 11), "57 01 00 10");
}

// Tuning values go out only when they are a radio's real ones and the user
// (or --tuning) wants them sent; otherwise the radio keeps its own.
TEST_F(LinkTest, FactoryWriteSendsTuningOnlyWhenValidAndWanted) {
  struct Row {
    const char* what;
    bool valid;
    TuningWrite mode;
    MessageAnswer answer;  // to the tuning question
    bool asked;
    bool sent;
  };
  const Row rows[] = {
      {"valid, asked, Yes", true, TuningWrite::Ask, MessageAnswer::Yes, true, true},
      {"valid, asked, No", true, TuningWrite::Ask, MessageAnswer::No, true, false},
      {"not valid: no question", false, TuningWrite::Ask, MessageAnswer::Yes, false, false},
      {"valid, --tuning", true, TuningWrite::Send, MessageAnswer::Yes, false, true},
      {"not valid, --tuning", false, TuningWrite::Send, MessageAnswer::Yes, false, false},
      {"valid, no --tuning", true, TuningWrite::Skip, MessageAnswer::Yes, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir localDir;
    ProgramState local = MakeState(localDir);
    local.FactoryMode = true;
    local.testBlockValid = row.valid;
    local.testBlock.fill(0x77);
    LinkRig localRig{local};
    const auto tuningBefore = localRig.radio.tuning;
    localRig.dialogs.answers = {MessageAnswer::Ok, row.answer};
    localRig.dialogs.defaultAnswer = MessageAnswer::Ok;
    ASSERT_TRUE(WriteRadioCommand(localRig.engine, row.mode));
    ASSERT_TRUE(localRig.view.finished.back());
    const auto texts = localRig.dialogs.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), WriteTuningQuestion(local.LanguageIndex)),
              row.asked ? 1 : 0);
    EXPECT_EQ(localRig.FrameTexts().front(), row.sent ? kBench : kProgram);
    EXPECT_EQ(localRig.engine.TuningWritten(), row.sent);
    if (row.sent)
      EXPECT_NE(localRig.radio.tuning, tuningBefore);
    else
      EXPECT_EQ(localRig.radio.tuning, tuningBefore);
  }
}

// The tuning values alone: one conversation with the test read (and write),
// then END; no image block travels.
TEST_F(LinkTest, TuningReadAndWriteMoveOnlyTheTuningBlock) {
  state.FactoryMode = true;
  ASSERT_TRUE(ReadTuningCommand(rig.engine));
  ASSERT_TRUE(rig.view.finished.back());
  EXPECT_EQ(rig.FrameTexts(),
            (std::vector<std::string>{kProgram, kIdentify, kPasswordRead, "52 00 00 10", kEnd}));
  EXPECT_EQ(state.testBlock, rig.radio.tuning);
  EXPECT_TRUE(state.testBlockValid);

  rig.port.frames.clear();
  for (int i = 0; i < 16; ++i) state.testBlock[static_cast<std::size_t>(i)] = std::uint8_t(i);
  rig.dialogs.answers = {MessageAnswer::Yes};
  ASSERT_TRUE(WriteTuningCommand(rig.engine));
  ASSERT_TRUE(rig.view.finished.back());
  EXPECT_EQ(rig.FrameTexts(),
            (std::vector<std::string>{
                kBench, kIdentify, kPasswordRead, "52 00 00 10",
                "57 00 00 10 A0 A1 02 03 04 05 06 07 08 09 0A 0B 0C 0D AE AF 08 06", kEnd}));
  EXPECT_EQ(ToHex(Bytes(rig.radio.tuning.begin(), rig.radio.tuning.end())),
            "A0 A1 02 03 04 05 06 07 08 09 0A 0B 0C 0D AE AF");
}

// A test-data write the radio never answers names the block it was sending.
TEST_F(LinkTest, AnUnansweredTestDataWriteNamesItsBlock) {
  state.FactoryMode = true;
  state.testBlockValid = true;
  DropReplies("57 00 00 10", 1000);
  rig.dialogs.answers = {MessageAnswer::Yes};
  ASSERT_TRUE(WriteTuningCommand(rig.engine));
  ASSERT_EQ(rig.view.finished, std::vector<bool>{false});
  EXPECT_EQ(rig.dialogs.Texts().back(),
            Text(2007) +
                "\r\nno reply from the radio to the tuning values (block at 0x0000); the radio "
                "may hold the new values: read them back (krv620-cli tuning read) to see");
}

// A tuning write never falls back to an ordinary conversation, and needs
// valid values and a Yes.
TEST_F(LinkTest, TuningWriteRefusals) {
  state.FactoryMode = true;
  state.testBlockValid = false;
  EXPECT_FALSE(WriteTuningCommand(rig.engine));
  state.testBlockValid = true;
  rig.dialogs.answers = {MessageAnswer::No};
  EXPECT_FALSE(WriteTuningCommand(rig.engine));
  EXPECT_TRUE(rig.port.frames.empty());

  DropReplies(kBench, 1000);
  rig.dialogs.answers = {MessageAnswer::Yes, MessageAnswer::Cancel};
  ASSERT_TRUE(WriteTuningCommand(rig.engine));
  EXPECT_FALSE(rig.view.finished.back());
  for (const std::string& frame : rig.FrameTexts()) EXPECT_EQ(frame, kBench);
  ExpectIdle();

  state.FactoryMode = false;
  EXPECT_FALSE(ReadTuningCommand(rig.engine));
}

TEST_F(LinkTest, FactoryReadStoresTheWholeTestBlock) {
  state.FactoryMode = true;
  ASSERT_TRUE(Read());
  EXPECT_TRUE(state.testBlockValid);
  const auto frames = rig.FrameTexts();
  EXPECT_EQ(Prefix(frames, 5), (std::vector<std::string>{kProgram, kIdentify, kPasswordRead,
                                                         "52 00 00 10", "52 00 10 10"}));
  EXPECT_EQ(state.testBlock, rig.radio.tuning);
  EXPECT_EQ(state.savedTestBlock, rig.radio.tuning);
}

TEST_F(LinkTest, PortThatCannotBeOpened) {
  rig.port.failOpen = true;
  EXPECT_FALSE(ReadRadioCommand(rig.engine, {}));
  EXPECT_TRUE(rig.port.frames.empty());
  EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{Text(2002) + "\r\nno such port"});
  EXPECT_FALSE(rig.engine.Busy());
}

TEST_F(LinkTest, AWriteNeedsAnImageEncodedForIt) {
  ASSERT_TRUE(rig.engine.OpenLink(LinkOperation::WriteImage));
  state.EncodeOk = true;  // left over from an earlier write: not enough
  rig.view.RunProgressWindow(LinkOperation::WriteImage);
  EXPECT_TRUE(rig.port.frames.empty());
  EXPECT_EQ(
      rig.dialogs.Texts(),
      std::vector<std::string>{Text(2007) + "\r\nthe configuration was not encoded for the radio"});
  ExpectIdle();
}

TEST_F(LinkTest, ThePortGoingAwayEndsTheOperation) {
  ASSERT_TRUE(rig.engine.OpenLink(LinkOperation::ReadImage));
  rig.engine.OnProgressWindowLoaded();
  rig.Pump(40);
  ASSERT_TRUE(rig.engine.Busy());
  rig.engine.OnPortFailure("cable pulled");
  EXPECT_EQ(rig.engine.FailureReason(), "cable pulled");
  EXPECT_EQ(rig.dialogs.Texts(), std::vector<std::string>{Text(2006) + "\r\ncable pulled"});
  ExpectIdle();
}

TEST_F(LinkTest, ReadCommandQuestions) {
  struct Row {
    const char* name;
    bool modified;
    std::deque<MessageAnswer> answers;
    int saves;
    bool sent;
  };
  const Row rows[] = {
      {"unsaved, Yes saves first", true, {MessageAnswer::Yes, MessageAnswer::Ok}, 1, true},
      {"unsaved, No reads without saving", true, {MessageAnswer::No, MessageAnswer::Ok}, 0, true},
      {"unsaved, Cancel ends the command", true, {MessageAnswer::Cancel}, 0, false},
      {"saved: no save question", false, {MessageAnswer::Ok}, 0, true},
      {"confirmation cancelled", false, {MessageAnswer::Cancel}, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TakeSnapshot(state);
    if (row.modified) state.Config().channelCount = state.SavedConfig.record.channelCount ? 0 : 1;
    LinkRig local(state);
    local.dialogs.answers = row.answers;
    int saves = 0;
    std::size_t framesAtSave = 99;
    ReadRadioCommand(local.engine, [&] {
      ++saves;
      framesAtSave = local.port.frames.size();
    });
    EXPECT_EQ(saves, row.saves);
    if (saves) {
      EXPECT_EQ(framesAtSave, 0u);
    }
    EXPECT_EQ(!local.port.frames.empty(), row.sent);
    EXPECT_TRUE(local.dialogs.answers.empty());
    EXPECT_FALSE(local.engine.Busy());
    EXPECT_FALSE(local.port.open);
  }
}

}  // namespace
}  // namespace krv::test

namespace krv::test {
namespace {

// One radio of several programmed from one document: its own transfer,
// cable and radio; the owner hands over its events one at a time.
struct SideLink {
  explicit SideLink(ProgramState& shared)
      : engine(shared, shared, transfer, dialogs, port, timer, view) {
    port.radio = &radio;
    dialogs.defaultAnswer = MessageAnswer::Ok;
    view.runProgress = [this](LinkOperation) { engine.OnProgressWindowLoaded(); };
  }
  // One reply or one time-out; false when the link waits for nothing.
  bool Step() {
    if (!engine.Busy()) return false;
    if (port.open && static_cast<int>(port.pending.size()) >= port.threshold) {
      const Bytes bytes = std::move(port.pending);
      port.pending.clear();
      engine.OnLinkReceive(bytes);
      return true;
    }
    if (!timer.armed) return false;
    timer.armed = false;
    engine.OnReplyTimeout();
    return true;
  }

  TransferState transfer;
  FakeRadio radio;
  FakeDialogs dialogs;
  FakePort port;
  FakeTimer timer;
  FakeView view;
  LinkEngine engine;
};

// Two radios written at once from one document, each link on a transfer of
// its own, their events taken in turn: each radio gets the document's image
// whole, a reply lost on one cable costs only that link a resend, and neither
// the document nor the window's own transfer is touched.
TEST_F(LinkTest, TwoTransfersBesideOneDocumentWriteTheSameImage) {
  state.Channels()[0].rxFrequency = "044612500";
  TransferState scratch;
  ASSERT_TRUE(EncodeDocument(state, scratch));  // the encoders' own normalising, once
  const Configuration before = state.live;
  state.radioImage.fill(0x33);
  const RadioImage windowImage = state.radioImage;

  std::vector<std::unique_ptr<SideLink>> links;
  for (int i = 0; i < 2; ++i) links.push_back(std::make_unique<SideLink>(state));
  links[1]->radio.memory.fill(0x00);
  auto dropped = std::make_shared<bool>(false);
  links[1]->port.tamper = [dropped](std::size_t index, std::span<const std::uint8_t>,
                                    Bytes& reply) {
    if (index == 40 && !*dropped) *dropped = true, reply.clear();
  };

  for (auto& link : links) ASSERT_TRUE(WriteRadioCommand(link->engine));
  for (bool moved = true; moved;) {
    moved = false;
    for (auto& link : links) moved = link->Step() || moved;
  }

  for (auto& link : links) {
    EXPECT_EQ(link->view.finished, std::vector<bool>{true});
    EXPECT_TRUE(std::equal(link->transfer.radioImage.begin() + 0x100,
                           link->transfer.radioImage.begin() + 0x23F0,
                           link->radio.memory.begin() + 0x100));
  }
  EXPECT_EQ(links[0]->transfer.radioImage, links[1]->transfer.radioImage);
  EXPECT_EQ(links[1]->port.frames.size(), links[0]->port.frames.size() + 1);  // the resend
  EXPECT_TRUE(state.live.record == before.record);
  EXPECT_TRUE(state.live.channels == before.channels);
  EXPECT_EQ(state.radioImage, windowImage);
}

}  // namespace
}  // namespace krv::test
