/*
 * Sets up the command line's ProgramState and loads the file a command works on. LoadConfiguration
 * tells a radio image from a data file by size and extension. A data file goes through
 * OpenDataFile, whose notices become warnings on stderr. An image is read whole, given a band by
 * ImageBandOption from its band byte, and decoded onto a new configuration.
 */
#include "cli/cli_program.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/band_state.h"
#include "base/atomic_file.h"
#include "base/path_text.h"
#include "cli/cli_dialogs.h"
#include "cli/commands.h"
#include "files/data_file.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "image/document_image.h"
#include "model/configuration_ops.h"

namespace krv {

ProgramState MakeCliProgramState() {
  ProgramState state;
  state.paths.programFolder = ProgramDataFolder();
  // The command line keeps no settings; were it to, they would be the user's,
  // never the installation's.
  state.paths.settingsFolder = XdgUserFolder("XDG_CONFIG_HOME", ".config");
  // The same default band that BandOption returns when --band is absent.
  SetBand(state, 49);
  return state;
}

bool OpenDataFile(ProgramState& state, const char* verb, const std::string& file,
                  std::string& reason, bool wholeSetOnly) {
  std::string notice;
  const bool ok = ReadConfigurationFile(state, PathFromText(file), wholeSetOnly, reason, notice);
  if (!notice.empty()) std::cerr << "krv620-cli " << verb << ": warning: " << notice << "\n";
  return ok;
}

int LoadConfiguration(const char* verb, const std::string& file, const CliArgs& args,
                      ProgramState& state) {
  std::error_code error;
  const auto size = std::filesystem::file_size(PathFromText(file), error);
  // Only a file of exactly kRadioImageSize bytes without the .dat extension is taken as an image.
  // A file whose size cannot be read also goes to OpenDataFile, which gives the reason.
  if (error || size != kRadioImageSize || PathFromText(file).extension() == ".dat") {
    std::string reason;
    if (OpenDataFile(state, verb, file, reason)) return kExitOk;
    std::cerr << "file error.\n" << reason << "\n";
    return kExitFailed;
  }
  const auto bytes = ReadWholeFile(PathFromText(file), kRadioImageSize);
  if (!bytes || bytes->size() != kRadioImageSize) {
    std::cerr << "file error.\ncannot read " << file << "\n";
    return kExitFailed;
  }
  // A band byte of 0 means the image names no band, so --band is then required.
  const ImageBand band = ImageBandOption(args, (*bytes)[kImageBandByte]);
  if (!band.band) {
    std::cerr << "krv620-cli " << verb << ": " << file << ": " << band.error << "\n";
    return band.usage ? kExitUsage : kExitFailed;
  }
  CliDialogs dialogs;
  dialogs.quiet = true;
  NewConfiguration(state, dialogs);
  // The new configuration comes first so that the image bytes overwrite its radioImage, and the
  // band is set before the image is decoded.
  std::copy(bytes->begin(), bytes->end(), state.radioImage.begin());
  SetBand(state, NormalizeBandCode(*band.band));
  DecodeIntoDocument(state.radioImage, state);
  TakeSnapshot(state);  // as after a read from the radio: the record names the band
  return kExitOk;
}

}  // namespace krv
