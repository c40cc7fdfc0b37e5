/*
 * Builds the ten display texts of one channel grid row from a channel record, and the shared words
 * every row uses. LoadChannelGridWords is called once per refresh and its result is handed to each
 * ChannelCellTexts call. ChannelCellTexts converts the stored receive frequency and offset, shows
 * any conversion problem through the dialogs, derives the transmit column from those texts with
 * TxFrequencyText, and maps enumerated fields to their table texts.
 */
#include "ui/main/channel_cell_texts.h"

#include <utility>

#include "app/language_text.h"
#include "base/user_dialogs.h"
#include "editors/channel_editor_rules.h"
#include "editors/named_choices.h"
#include "formats/frequency.h"
#include "formats/tone_tables.h"
#include "formats/value_names.h"

namespace krv {

ChannelGridWords LoadChannelGridWords(const ProgramState& state) {
  return {LanguageText(state, 1202), LanguageText(state, 1203), LanguageText(state, 1206),
          NamedChoices(state, value_names::bandwidth), NamedChoices(state, value_names::txPower)};
}

std::string TxFrequencyText(const std::string& rxText, const std::string& offsetText,
                            int offsetDirection) {
  // A channel without a receive frequency has nothing to offset from.
  if (rxText.empty() || offsetText.empty() || (offsetDirection != 1 && offsetDirection != 2))
    return rxText;
  // In 10 Hz units, so that 435.025 - 5 is exactly 430.025.
  const std::int64_t rx = RoundHalfEven(ParseDecimal(rxText) * 100000.0);
  // Both values are scaled to integers before the sum, so rounding happens once, in FormatFixed.
  const std::int64_t offset = RoundHalfEven(ParseDecimal(offsetText) * 100000.0);
  // For example, rx 435.025 and offset 5 become 43502500 and 500000; direction 1 gives 43002500,
  // shown as 430.02500.
  const std::int64_t tx = offsetDirection == 1 ? rx - offset : rx + offset;
  return FormatFixed(static_cast<double>(tx) / 100000.0, 5);
}

ChannelRowTexts ChannelCellTexts(const ChannelRecord& c, const ProgramState& state,
                                 UserDialogs& dialogs, const ChannelGridWords& words,
                                 const std::vector<std::string>& stepList) {
  ChannelRowTexts t;
  std::string problem;
  t[0] = StoredToFreqText(c.rxFrequency.Str(), state.RxLowMHz, &problem);
  // std::exchange shows the message and leaves problem empty, so the check after the offset
  // conversion reacts only to what that conversion reports.
  if (!problem.empty()) dialogs.ShowMessage(std::exchange(problem, {}));
  const std::string offset = StoredToOffsetText(c.offset.Str(), &problem);
  if (!problem.empty()) dialogs.ShowMessage(problem);
  // Built from the shown receive text, so an empty receive cell gives an empty transmit cell too.
  t[1] = TxFrequencyText(t[0], offset, c.offsetDirection);
  t[2] = c.name.Stripped();
  t[3] = c.step >= 0 && static_cast<std::size_t>(c.step) < stepList.size()
             ? stepList[static_cast<std::size_t>(c.step)]
             : std::string();
  t[4] = StoredChoiceText(words.bandwidth, c.bandwidth);
  // Only the value 1 shows yes; every other value shows no.
  t[5] = c.reserved41 == 1 ? words.yes : words.no;
  t[6] = StoredChoiceText(words.txPower, c.txPower);
  t[7] = ToneDisplayText(c.rxToneType, c.rxCtcssIndex, c.rxDcsIndex, words.none);
  t[8] = ToneDisplayText(c.txToneType, c.txCtcssIndex, c.txDcsIndex, words.none);
  t[9] = ChannelSignallingText(c, words.none);
  return t;
}

}  // namespace krv
