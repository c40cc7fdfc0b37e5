#include "files/new_configuration.h"

#include <filesystem>

#include "files/data_file.h"
#include "model/configuration_ops.h"

namespace krv {

void NewConfiguration(ProgramState& state, UserDialogs& /*dialogs*/) {
  state.radioKilled = false;
  state.radioFainted = false;
  state.clipboardCopied = state.clipboardCut = state.clipboardPasted = 0;

  state.IsUntitled = true;
  state.testBlockValid = false;  // a new configuration has no radio's tuning values
  state.CurrentFileName = "new.dat";
  state.CommBookFileName = "new.cb";

  ConfigRecord& r = state.live.record;
  SetDtmfDefaults(r.dtmf);
  SetTwoToneDefaults(r.twoTone);
  SetFiveToneDefaults(r.fiveTone, r.twoTone, r.fiveToneDecodeTime);
  SetOptionDefaults(r.option, r.optionExtra);
  SetScanDefaults(r.scan);
  SetAlertDefaults(r.alert);
  SetCommBookDefaults(r.commBook);

  r.channelCount = 1;
  state.live.channels.fill(ChannelRecord{});
  state.live.channels[0] = MakeVfoDefault(state);

  const auto bandTemplate = state.paths.TemplateFile(state.BandCode);
  std::error_code error;
  if (std::filesystem::exists(bandTemplate, error)) {
    if (!LoadTemplate(state, bandTemplate)) TakeSnapshot(state);
    return;
  }
  // No template for this band: the settings of the band-49 template, the
  // channels of a new configuration.
  LoadTemplate(state, state.paths.TemplateFile(49));
  state.live.record.channelCount = 1;
  state.live.channels[0] = MakeVfoDefault(state);
  TakeSnapshot(state);
}

}  // namespace krv
