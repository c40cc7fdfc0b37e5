// encode and decode: a data file to the radio image and back, without a radio.

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/band_state.h"
#include "base/atomic_file.h"
#include "base/path_text.h"
#include "cli/cli_dialogs.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_program.h"
#include "cli/commands.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "image/document_image.h"
#include "model/configuration_ops.h"

namespace krv {
namespace {

// An output that is one of the inputs would destroy the input: refused.
std::optional<std::string> OutputIsInput(const std::vector<std::filesystem::path>& outputs,
                                         const std::vector<std::filesystem::path>& inputs) {
  // Each output is compared with each input twice: by the text of its save target and by file
  // identity, so another spelling of the same path or a second name for the same file is also
  // caught.
  for (const auto& output : outputs) {
    // The output's facts are fetched once, outside the inner loop; the input's facts are fetched
    // again for every output.
    const FileFacts out = ActiveFileSystem().Facts(SaveTarget(output), true);
    for (const auto& input : inputs) {
      const FileFacts in = ActiveFileSystem().Facts(SaveTarget(input), true);
      // The first match returns at once, so at most one clash is reported even when several
      // outputs overlap inputs.
      if (SaveTarget(output) == SaveTarget(input) || out.SameFile(in))
        return output.string() + " is the input " + input.string() + "; give another output file";
    }
  }
  // An empty result means no output names an input; callers treat any text as a refusal and pass
  // it on unchanged.
  return std::nullopt;
}

}  // namespace

// Checks the arguments, refuses to overwrite the data file, opens it, encodes it into a zeroed
// image and saves that image. The image file is touched only after a successful encode.
int RunEncode(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"-o", "--output"}, {"--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli encode FILE -o IMAGE\n"
                 "Opens the data file FILE (and its channel file) as File Open does, encodes it\n"
                 "as a write to the radio would and writes the 16384-byte radio image to IMAGE.\n"
                 "When an encoder fails its message is printed and no image is written.\n";
    return kExitOk;
  }
  // Exactly one positional, the data file, is allowed; an -o value is required and so is a clean
  // parse.
  const auto output = OutputOption(args);
  if (!args.error.empty() || !output || args.positionals.size() != 1)
    return UsageFailure("encode", args, "usage: encode FILE -o IMAGE");
  // The clash check runs before the data file is opened, so a refused command reads nothing. The
  // inputs are every path DataFilePaths gives for FILE, not just FILE itself.
  if (auto same = OutputIsInput({PathFromText(*output)},
                                DataFilePaths(PathFromText(args.positionals[0]), true))) {
    std::cerr << "krv620-cli encode: " << *same << "\n";
    return kExitFailed;
  }
  ProgramState state = MakeCliProgramState();
  CliDialogs dialogs;
  // Quiet dialogs keep the open silent, so a successful encode prints only the result line.
  dialogs.quiet = true;
  std::string reason;
  if (!OpenDataFile(state, "encode", args.positionals[0], reason)) {
    std::cerr << "file error.\n" << reason << "\n";
    return kExitFailed;
  }
  // Every byte the encoder leaves untouched is zero, so two encodes of one file give the same
  // image.
  state.radioImage.fill(0x00);
  // The same state is both the source and the target of the encode, and its radioImage receives
  // the bytes.
  if (std::string failure; !EncodeDocument(state, state, &failure)) {
    dialogs.quiet = false;  // the encoder's name, as the window says it
    dialogs.ShowMessage(failure, MessageIcon::None, "");
    std::cerr << "krv620-cli encode: the configuration cannot be encoded (" << state.EncodeFailure
              << "); no image written\n";
    return kExitFailed;
  }
  // The image is saved only after the encode has succeeded, so a failed encode leaves any existing
  // IMAGE as it was.
  if (const SaveResult saved = SaveFile(PathFromText(*output), state.radioImage); !saved.ok()) {
    std::cerr << "file error.\n" << saved.Describe() << "\n";
    return kExitFailed;
  }
  ResultStream(*output) << "radio image of " << args.positionals[0] << " (" << kRadioImageSize
                        << " bytes) written to " << *output << "\n";
  return kExitOk;
}

// Checks the arguments and the image's size, settles its band, decodes it over a new configuration
// and saves the result as a data file and its channel file.
int RunDecode(const std::vector<std::string>& argv) {
  const auto args = ParseCliArgs(argv, {"--band", "-o", "--output"}, {"--help", "-h"});
  if (args.Has("--help") || args.Has("-h")) {
    std::cout << "Usage: krv620-cli decode IMAGE [--band CODE] -o FILE\n"
                 "Decodes a 16384-byte radio image as a read from a radio of band CODE would\n"
                 "and saves the configuration to FILE and its channel file, as File Save does.\n"
                 "The band is the one the image names (byte 0x0017); --band gives it for an\n"
                 "image that names none (as encode writes it), and is refused when it names\n"
                 "another. Fields the image does not carry come from a new configuration.\n"
                 "A band code no radio reports (its low digit above 7, or above 0x37) is taken\n"
                 "as 48 (0x30), as a read from the radio takes it.\n";
    return kExitOk;
  }
  const auto output = OutputOption(args);
  if (!args.error.empty() || !output || args.positionals.size() != 1)
    return UsageFailure("decode", args, "usage: decode IMAGE [--band CODE] -o FILE");
  // A malformed --band is rejected as a usage error before the image is even opened.
  if (std::string bandError; !BandOption(args, bandError)) {
    std::cerr << "krv620-cli decode: " << bandError << "\n";
    return kExitUsage;
  }
  const std::string& imageFile = args.positionals[0];
  // This is the reverse of encode: the outputs are FILE's data-file paths and the single input is
  // the image.
  if (auto same =
          OutputIsInput(DataFilePaths(PathFromText(*output), false), {PathFromText(imageFile)})) {
    std::cerr << "krv620-cli decode: " << *same << "\n";
    return kExitFailed;
  }
  std::error_code error;
  // The size is read first so a wrong length gets its own message. For example, a 16383-byte file
  // is reported as 16383 bytes long.
  const auto size = std::filesystem::file_size(PathFromText(imageFile), error);
  // If the size query fails, this test is skipped and the read below reports the failure as
  // "cannot read".
  if (!error && size != kRadioImageSize) {
    std::cerr << "krv620-cli decode: " << imageFile << " is " << size
              << " bytes long; a radio image has exactly " << kRadioImageSize << " bytes\n";
    return kExitFailed;
  }
  const auto bytes = error ? std::nullopt : ReadWholeFile(PathFromText(imageFile), kRadioImageSize);
  // The length is checked again after the read, because the file may have changed since its size
  // was queried.
  if (!bytes || bytes->size() != kRadioImageSize) {
    std::cerr << "krv620-cli decode: cannot read " << imageFile << "\n";
    return kExitFailed;
  }

  // ImageBandOption decides between the image's band byte and --band. Its usage flag chooses
  // between the usage and failure exit codes.
  const ImageBand named = ImageBandOption(args, (*bytes)[kImageBandByte]);
  if (!named.band) {
    std::cerr << "krv620-cli decode: " << named.error << "\n";
    return named.usage ? kExitUsage : kExitFailed;
  }
  const int band = *named.band;

  ProgramState state = MakeCliProgramState();
  CliDialogs dialogs;
  // The new configuration comes first, so fields the image does not carry keep its values and only
  // the decoded fields are replaced.
  NewConfiguration(state, dialogs);
  // bytes holds exactly kRadioImageSize bytes, as checked above.
  std::copy(bytes->begin(), bytes->end(), state.radioImage.begin());
  // As a radio reports its band: a code no radio can report becomes 0x30.
  const int radioBand = NormalizeBandCode(band);
  // The band is set before the decode, as a read from a radio of that band would leave it.
  SetBand(state, radioBand);
  DecodeIntoDocument(state.radioImage, state);
  // As after a read from the radio: counts as saved, but untitled.
  TakeSnapshot(state);
  state.IsUntitled = true;
  // The file is written from SavedConfig, so it depends on the snapshot taken just above.
  const DataFileResult result = WriteDataFile(PathFromText(*output), state.SavedConfig);
  if (!result.ok) {
    std::cerr << "file error.\n" << result.reason << "\n";
    return kExitFailed;
  }
  // The printed band is the normalized one. For example, a named 0x38 is reported as 48.
  std::cout << "configuration of band " << radioBand << " with " << state.Config().channelCount
            << " channels decoded from " << imageFile << " and written to " << *output << "\n";
  return kExitOk;
}

}  // namespace krv
