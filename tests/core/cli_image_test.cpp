/*
 * Tests the krv620-cli encode and decode verbs by running the program as a child process and
 * checking its exit status, messages and output files. Encode output is compared byte for byte
 * with what OpenConfiguration and EncodeDocument give in-process, and an encoder failure must
 * leave no image behind. Refusals follow one scheme: 0 for --help, 2 for usage errors and 1 for
 * inputs that cannot be read or used. A round trip through encode, decode and show must keep every
 * line the image carries. The last test writes a band into an image and checks how each verb that
 * reads images treats --band against it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "files/data_file.h"
#include "files/new_configuration.h"
#include "image/document_image.h"
#include "image/image_codecs.h"
#include "model/configuration_ops.h"
#include "test_support.h"

namespace krv {
namespace {
namespace fs = std::filesystem;

using test::ProgramRun;

// The whole argument string goes to test::RunProgram as one piece; the ProgramRun it returns holds
// the exit status and the combined output that the tests search.
ProgramRun Cli(const std::string& args) {
  return test::RunProgram("krv620-cli", args);
}

// The lines of `show` that the radio image carries.
std::string ImageCarriedLines(const std::string& show) {
  // The text is read again from the start for each prefix, so kept lines come grouped in prefix
  // order, not in show's order; two shows with the same carried lines therefore compare equal.
  std::istringstream in(show);
  std::string line, kept;
  for (const char* prefix : {"band.", "channelCount", "ChannelTable", "ScanSettings",
                             "AlertSettings", "OptionSettings", "optionExtra"}) {
    // getline at the end sets failbit, and seekg does nothing while failbit is set, so the flags
    // must be cleared before rewinding.
    in.clear();
    in.seekg(0);
    // rfind(prefix, 0) == 0 is a starts-with test: it can only match at position 0.
    while (std::getline(in, line))
      if (line.rfind(prefix, 0) == 0) kept += line + "\n";
  }
  return kept;
}

TEST(CliImage, EncodeWritesWhatPrepareAndEncodeAllGive) {
  test::TempDir dir;
  ASSERT_EQ(Cli("new -o " + (dir / "a.dat").string()).status, 0);
  const ProgramRun run =
      Cli("encode " + (dir / "a.dat").string() + " -o " + (dir / "a.img").string());
  ASSERT_EQ(run.status, 0) << run.out;

  // The expected image is built in-process from the same data file that the CLI encoded.
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
  ASSERT_TRUE(OpenConfiguration(state, dialogs, dir / "a.dat"));
  // The buffer is zeroed first so that bytes EncodeDocument leaves untouched are zero, as the
  // final check on the first 16 bytes expects.
  state.radioImage.fill(0x00);
  ASSERT_TRUE(EncodeDocument(state, state));
  const auto written = test::ReadBytes(dir / "a.img");
  // Exactly kRadioImageSize bytes, so a short or padded file fails here before the contents are
  // compared.
  ASSERT_EQ(written.size(), kRadioImageSize);
  EXPECT_TRUE(std::equal(written.begin(), written.end(), state.radioImage.begin()));
  EXPECT_EQ(test::ToHex({written.begin(), written.begin() + 16}),
            test::ToHex(std::vector<std::uint8_t>(16, 0x00)));
}

TEST(CliImage, EncoderFailureWritesNoImage) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  test::ScriptedDialogs dialogs;
  NewConfiguration(state, dialogs);
  state.Channels()[0].rxFrequency = "04X500000";  // a damaged file
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "bad.dat"));

  // The bad digit survives the save, so only encode can catch it.
  const ProgramRun run =
      Cli("encode " + (dir / "bad.dat").string() + " -o " + (dir / "bad.img").string());
  EXPECT_EQ(run.status, 1) << run.out;
  // The message must name the encoder error, the channel and the offending character, and end by
  // saying no image was written.
  EXPECT_NE(run.out.find("SetCommDataByFrequencyError"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(SetCommDataByFrequency: channel "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(": not a hex digit: X); no image written"), std::string::npos) << run.out;
  // A failed encode must not leave even a partial output file.
  EXPECT_FALSE(fs::exists(dir / "bad.img"));
}

TEST(CliImage, RefusalsAndUsage) {
  test::TempDir dir;
  // One byte short of and one byte past kRadioImageSize; decode must refuse both with a message
  // that names 16384.
  test::WriteBytes(dir / "short.img", std::vector<std::uint8_t>(kRadioImageSize - 1, 0));
  test::WriteBytes(dir / "long.img", std::vector<std::uint8_t>(kRadioImageSize + 1, 0));
  // Begins with the text "KRV620 " followed by two bytes, too little to load, so encode fails with
  // "file error.".
  test::WriteBytes(dir / "bad.dat", {'K', 'R', 'V', '6', '2', '0', ' ', 1, 2});
  const std::string out = " -o " + (dir / "out").string();
  struct Case {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"encode --help", 0, "Usage: krv620-cli encode"},
      {"decode --help", 0, "Usage: krv620-cli decode"},
      {"encode " + (dir / "bad.dat").string(), 2, "usage"},
      {"encode" + out, 2, "usage"},
      {"decode " + (dir / "short.img").string(), 2, "usage"},
      {"decode " + (dir / "short.img").string() + " --band 256" + out, 2, "--band"},
      {"encode " + (dir / "bad.dat").string() + out, 1, "file error."},
      {"encode " + (dir / "none.dat").string() + out, 1, "file error."},
      {"decode " + (dir / "short.img").string() + out, 1, "16384"},
      {"decode " + (dir / "long.img").string() + out, 1, "16384"},
      {"decode " + (dir / "none.img").string() + out, 1, "cannot read"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
  }
  // No case, help, usage or failure alike, may create the output file.
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(CliImage, EncodeDecodeShowRoundTrip) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir, true);
  test::ScriptedDialogs dialogs;
  // The template's band is 49, which is why decode is given --band 49 below.
  NewConfiguration(state, dialogs);  // the band 49 template
  ChannelRecord& first = state.Channels()[0];
  // The edits below assume the first channel is a memory channel numbered at most 31.
  ASSERT_TRUE(IsMemoryChannel(first.number) && first.number <= 31);
  first.rxFrequency = "043500625";
  first.offset = "000500000";
  first.offsetDirection = 2;
  first.name = "ROUND";
  first.pttIdCode = "12A00";
  first.rxToneType = 2;
  first.rxDcsIndex = 83;
  // The channel number is narrowed to the uint8_t that the scan settings hold.
  state.Config().scan.priority1Channel = static_cast<std::uint8_t>(first.number);
  state.Config().alert.emergencyChannel = 1;
  state.Config().option.powerOnMessage = "KRV";
  state.Config().optionExtra = {1, 1, 7, 9};
  ASSERT_TRUE(SaveConfiguration(state, dialogs, dir / "src.dat"));

  const std::string src = (dir / "src.dat").string(), img = (dir / "src.img").string(),
                    back = (dir / "back.dat").string();
  ASSERT_EQ(Cli("encode " + src + " -o " + img).status, 0);
  const ProgramRun decoded = Cli("decode " + img + " --band 49 -o " + back);
  ASSERT_EQ(decoded.status, 0) << decoded.out;
  // Decode writes the companion .fre beside back.dat as well as the data file.
  ASSERT_TRUE(fs::exists(dir / "back.fre"));

  const ProgramRun before = Cli("show " + src), after = Cli("show " + back);
  ASSERT_EQ(after.status, 0) << after.out;
  EXPECT_NE(after.out.find("ChannelTable[0].rxFrequency = \"043500625\""), std::string::npos);
  EXPECT_NE(after.out.find("ChannelTable[0].name = \"ROUND\""), std::string::npos);
  // Only lines the image carries are compared; anything else in the data file need not survive a
  // decode.
  EXPECT_EQ(ImageCarriedLines(after.out), ImageCarriedLines(before.out));
}

TEST(CliImage, EveryVerbTakesTheBandTheImageNames) {
  test::TempDir dir;
  const std::string dat = (dir / "a.dat").string(), none = (dir / "none.img").string(),
                    named = (dir / "named.img").string();
  ASSERT_EQ(Cli("new --band 3 -o " + dat).status, 0);
  ASSERT_EQ(Cli("encode " + dat + " -o " + none).status, 0);
  std::vector<std::uint8_t> bytes = test::ReadBytes(none);
  // Encode leaves the band byte at 0, meaning the image names no band.
  ASSERT_EQ(bytes[0x0017], 0);  // as encode writes it
  // Writing 3 there makes the copy an image that names band 3.
  bytes[0x0017] = 3;
  test::WriteBytes(named, bytes);

  const std::string out = " -o " + (dir / "out.dat").string();
  // '%' marks where the image path goes.
  const char* verbs[] = {"show %", "export %", "diff %", "check %", "decode %"};
  struct Case {
    std::string image, band;
    int status;
    std::string says;
  } cases[] = {
      {none, "", 1, "the image names no band: give --band CODE"},
      {none, " --band 3", 0, ""},
      {named, "", 0, ""},
      {named, " --band 3", 0, ""},
      {named, " --band 49", 1, "the image names band 3, not 49"},
      {named, " --band x", 2, "--band takes a band code"},
  };
  // Every verb runs against every case: 5 verbs by 6 cases is 30 runs.
  for (std::string verb : verbs) {
    for (const Case& c : cases) {
      std::string args = verb;
      args.replace(args.find('%'), 1, c.image);
      // diff needs two images, so the same one is given twice.
      if (verb.rfind("diff", 0) == 0) args += " " + c.image;
      // export and decode write a data file, so they need -o.
      if (verb.rfind("export", 0) == 0 || verb.rfind("decode", 0) == 0) args += out;
      args += c.band;
      SCOPED_TRACE(args);
      const ProgramRun run = Cli(args);
      // diff's exit status 1 says "they differ": what it cannot read is a usage error.
      const bool diff = verb.rfind("diff", 0) == 0;
      EXPECT_EQ(run.status, diff && c.status == 1 ? 2 : c.status) << run.out;
      // For the cases that succeed, says is empty; find("") returns 0, so only the status is
      // really checked.
      EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
  }
  // The band is the image's, not the command line's default.
  EXPECT_NE(Cli("show " + named).out.find("band.BandCode = 3\n"), std::string::npos);
}

}  // namespace
}  // namespace krv
