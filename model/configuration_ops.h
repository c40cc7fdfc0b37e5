#pragma once
// Whole-configuration routines: defaults of a new configuration, the saved
// copy (snapshot) and the modified check.

#include "state/program_state.h"

namespace krv {

class UserDialogs;

// Group defaults of a new configuration, in the order NewConfiguration applies them
// (files/new_configuration.h).
void SetDtmfDefaults(DtmfSettings& dtmf);
void SetTwoToneDefaults(TwoToneSettings& twoTone);
void SetFiveToneDefaults(FiveToneSettings& fiveTone, TwoToneSettings& twoTone,
                         std::uint8_t& fiveToneDecodeTime);
void SetOptionDefaults(OptionSettings& option, std::array<std::uint8_t, 4>& optionExtra);
void SetScanDefaults(ScanSettings& scan);
void SetAlertDefaults(AlertSettings& alert);
void SetCommBookDefaults(CommBook& book);

// The VFO entry of a new configuration: the middle of the receive band.
ChannelRecord MakeVfoDefault(const ProgramState& state);

// Start-up defaults of the embedded information (today's date and so on).
void SetEmbeddedInfoDefaults(EmbeddedInfo& info);

// SavedConfig = live configuration (model "KRV620", band BandCode); in
// factory mode also the tuning values' saved copy.
void TakeSnapshot(ProgramState& state);
void TakeSnapshot(const ProgramSetup& setup, Document& document, TransferState& transfer);
// Live configuration = SavedConfig; BandCode, BandText and the limits follow.
void ApplySnapshot(ProgramState& state);
// True when the live configuration differs from SavedConfig (in factory mode,
// also the tuning values from their saved copy).
bool IsConfigurationModified(const ProgramState& state);
bool IsConfigurationModified(const ProgramSetup& setup, const Document& document,
                             const TransferState& transfer);

}  // namespace krv
