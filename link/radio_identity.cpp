#include "link/radio_identity.h"

#include "app/message_table.h"
#include "app/program_settings.h"
#include "base/user_dialogs.h"
#include "formats/band_table.h"

namespace krv {

void FillRadioIdentity(ProgramState& state, RadioIdentity& identity,
                       std::span<const std::uint8_t> reply) {
  using namespace identity_reply;
  if (reply.size() < static_cast<std::size_t>(tail + 1)) return;
  state.ModelName.clear();
  for (int i = model; i < model + modelLength; ++i) {
    if (reply[i] == 0x00 || reply[i] == 0xFF) break;
    state.ModelName += static_cast<char>(reply[i]);
  }
  identity.radioBandCode = NormalizeBandCode(reply[band]);
  identity.radioBandText = BandTextForCode(identity.radioBandCode);
  state.VersionText.clear();
  for (int i = version; i < version + versionLength; ++i)
    if (reply[i] != 0x00 && reply[i] != 0xFF) state.VersionText += static_cast<char>(reply[i]);
  MergeRadioOptions(state.optionPresence, reply[options]);
  state.radioKilled = reply[status] & 0x01;
  state.radioFainted = reply[status] & 0x02;
}

bool BandsCompatible(int radioBandCode, int configBandCode) {
  auto pair = [](int c) { return c == 3 || c == 7; };
  return radioBandCode == configBandCode || (pair(radioBandCode) && pair(configBandCode));
}

bool CheckRadioIdentity(ProgramState& state, UserDialogs& dialogs, const RadioIdentity& identity,
                        LinkOperation operation) {
  const int language = state.LanguageIndex;
  bool ok = true;
  if (state.ModelName != kModelName) {
    dialogs.ShowMessage(MessageText(Msg::ModelMismatch, language) + "\r\nPC is " + kModelName +
                        "\r\nRadio is " + state.ModelName);
    state.ModelName = kModelName;
    ok = false;
  } else if (state.VersionText != kRadioVersionText) {
    dialogs.ShowMessage(MessageText(Msg::VersionMismatch, language));
    ok = false;
  }
  if (operation != LinkOperation::WriteImage) return ok;
  if (!BandsCompatible(identity.radioBandCode, state.BandCode)) {
    dialogs.ShowMessage(MessageText(Msg::BandMismatch, language), MessageIcon::Warning);
    ok = false;
  }
  if (ok && state.radioKilled) {
    dialogs.ShowMessage(MessageText(Msg::RadioKilled, language));
    ok = false;
  } else if (ok && state.radioFainted) {
    dialogs.ShowMessage(MessageText(Msg::RadioStunned, language));
    ok = false;
  }
  return ok;
}

}  // namespace krv
