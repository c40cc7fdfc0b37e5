/*
 * Reads the radio's identity reply into the transfer state, the setup's option flags and the
 * identity, then judges whether that reply allows the operation. FillRadioIdentity has to run on
 * the reply first, because CheckRadioIdentity reads only what it stored: the model and version
 * texts, the band code and the killed and fainted flags. CheckRadioIdentity shows a message for
 * each problem it finds and returns false when any check failed.
 */
#include "link/radio_identity.h"

#include "app/message_table.h"
#include "app/program_settings.h"
#include "base/user_dialogs.h"
#include "formats/band_table.h"

namespace krv {

void FillRadioIdentity(ProgramSetup& setup, TransferState& transfer, RadioIdentity& identity,
                       std::span<const std::uint8_t> reply) {
  using namespace identity_reply;
  // A reply shorter than 16 bytes (tail position plus one) returns at once, leaving every output
  // as it was, including the previous model and version text.
  if (reply.size() < static_cast<std::size_t>(tail + 1)) return;
  transfer.ModelName.clear();
  for (int i = model; i < model + modelLength; ++i) {
    // The model text stops at the first 0x00 or 0xFF, so bytes 'A','B',0x00,'X' give "AB".
    if (reply[i] == 0x00 || reply[i] == 0xFF) break;
    transfer.ModelName += static_cast<char>(reply[i]);
  }
  identity.radioBandCode = NormalizeBandCode(reply[band]);
  identity.radioBandText = BandTextForCode(identity.radioBandCode);
  transfer.VersionText.clear();
  for (int i = version; i < version + versionLength; ++i)
    if (reply[i] != 0x00 && reply[i] != 0xFF) transfer.VersionText += static_cast<char>(reply[i]);
  MergeRadioOptions(setup.optionPresence, reply[options]);
  // Bits 0 and 1 are read independently; a status of 0x03 sets both flags.
  transfer.radioKilled = reply[status] & 0x01;
  transfer.radioFainted = reply[status] & 0x02;
}

bool BandsCompatible(int radioBandCode, int configBandCode) {
  // Codes 3 and 7 count as one band: radio 7 with file 3 passes, while radio 3 with file 4 fails.
  auto pair = [](int c) { return c == 3 || c == 7; };
  return radioBandCode == configBandCode || (pair(radioBandCode) && pair(configBandCode));
}

bool CheckRadioIdentity(const ProgramSetup& setup, const Document& document,
                        TransferState& transfer, UserDialogs& dialogs,
                        const RadioIdentity& identity, LinkOperation operation) {
  const int language = setup.LanguageIndex;
  bool ok = true;
  if (transfer.ModelName != kModelName) {
    dialogs.ShowMessage(MessageText(Msg::ModelMismatch, language) + "\r\nPC is " + kModelName +
                        "\r\nRadio is " + transfer.ModelName);
    transfer.ModelName = kModelName;
    ok = false;
  } else if (transfer.VersionText != kRadioVersionText) {
    dialogs.ShowMessage(MessageText(Msg::VersionMismatch, language));
    ok = false;
  }
  // A read ends its checks here; band, killed and fainted are checked only for a write of an
  // image.
  if (operation != LinkOperation::WriteImage) return ok;
  if (!BandsCompatible(identity.radioBandCode, document.BandCode)) {
    dialogs.ShowMessage(MessageText(Msg::BandMismatch, language), MessageIcon::Warning);
    ok = false;
  }
  // Killed and fainted are reported only when every earlier check passed, and killed is reported
  // in place of fainted when both are set.
  if (ok && transfer.radioKilled) {
    dialogs.ShowMessage(MessageText(Msg::RadioKilled, language));
    ok = false;
  } else if (ok && transfer.radioFainted) {
    dialogs.ShowMessage(MessageText(Msg::RadioStunned, language));
    ok = false;
  }
  return ok;
}

}  // namespace krv
