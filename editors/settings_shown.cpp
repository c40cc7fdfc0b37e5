/*
 * Turns a changed member of a settings group into a correction row as its editor would show it.
 * Each Correction overload asks that editor's rules object, built once in the constructor from the
 * shared state, for the member's label and value text before and after. If both exist and the
 * label is non-empty, the label becomes the window title plus the field label. Otherwise the
 * record path serves as the label and the stored numbers serve as the values.
 */
#include "editors/settings_shown.h"

#include <string>
#include <type_traits>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "editors/alert_rules.h"
#include "editors/dtmf_rules.h"
#include "editors/five_tone_rules.h"
#include "editors/scan_rules.h"
#include "editors/two_tone_rules.h"
#include "model/record_io.h"

namespace krv {
namespace {

// The stored number of a member no field shows ("priority1Group", "optionValues.6").
template <class G>
std::string StoredText(const G& group, const std::string& member) {
  // Walks every field of G. A scalar matches by its name, and an array entry matches by
  // name.index, such as "optionValues.6". No match leaves the text empty.
  std::string text;
  fields::ForEach<G>([&](const auto& field) {
    const auto& value = field.Of(group);
    if constexpr (fields::IsArray<std::remove_cvref_t<decltype(value)>>::value) {
      for (std::size_t i = 0; i < value.size(); ++i)
        if (member == std::string(field.name) + "." + std::to_string(i))
          text = StoredValueText(value[i]);
    } else if (member == field.name) {
      text = StoredValueText(value);
    }
  });
  return text;
}

// A member the editor shows: its label under the window's title.
FieldCorrection Shown(const ProgramState& state, const std::string& title, const std::string& path,
                      const PrintedRow& before, const PrintedRow& after,
                      const std::string& reason) {
  // Joins the title and the field label, e.g. "Scan Information: Wait Time (ms)"; the Chinese form
  // uses a full-width colon.
  constexpr BilingualText kUnder = {"%1: %2", "%1：%2"};
  // The path stays the field; only the label and the values take the window's texts.
  return {path, FillIn(Pick(kUnder, state.LanguageIndex), {title, before.label}), before.value,
          after.value, reason};
}

template <class Rules, class G>
FieldCorrection Make(const ProgramState& state, const std::string& title, const Rules& rules,
                     const std::string& path, const std::string& member, const G& before,
                     const G& after, const std::string& reason) {
  // Both sides must be shown for the label form. A nullopt from either, as for a member no field
  // shows, falls back to the stored numbers.
  const auto b = rules.Shown(member, before), a = rules.Shown(member, after);
  if (b && a && !b->label.empty()) return Shown(state, title, path, *b, *a, reason);
  return {path, path, StoredText(before, member), StoredText(after, member), reason};
}

}  // namespace

SettingsShown::SettingsShown(const ProgramState& state)
    : state_(state),
      scan_(std::make_unique<ScanRules>(state)),
      alert_(std::make_unique<AlertRules>(state)),
      dtmf_(std::make_unique<DtmfRules>(state)),
      twoTone_(std::make_unique<TwoToneRules>(state)),
      fiveTone_(std::make_unique<FiveToneRules>(state)),
      option_(std::make_unique<OptionRules>(state)) {}

SettingsShown::~SettingsShown() = default;

FieldCorrection SettingsShown::Correction(const std::string& member, const ScanSettings& before,
                                          const ScanSettings& after,
                                          const std::string& reason) const {
  return Make(state_, LanguageText(state_, ScanRules::kCaption), *scan_, "ScanSettings." + member,
              member, before, after, reason);
}

FieldCorrection SettingsShown::Correction(const std::string& member, const AlertSettings& before,
                                          const AlertSettings& after,
                                          const std::string& reason) const {
  return Make(state_, LanguageText(state_, AlertRules::kCaption), *alert_,
              "AlertSettings." + member, member, before, after, reason);
}

FieldCorrection SettingsShown::Correction(const std::string& member, const DtmfSettings& before,
                                          const DtmfSettings& after,
                                          const std::string& reason) const {
  // The DTMF caption is passed as it stands, while the tone editors' captions go through their own
  // Text rather than LanguageText.
  return Make(state_, DtmfRules::kCaption, *dtmf_, "DtmfSettings." + member, member, before, after,
              reason);
}

FieldCorrection SettingsShown::Correction(const std::string& member, const TwoToneSettings& before,
                                          const TwoToneSettings& after,
                                          const std::string& reason) const {
  return Make(state_, twoTone_->Text(TwoToneRules::kCaption), *twoTone_,
              "TwoToneSettings." + member, member, before, after, reason);
}

FieldCorrection SettingsShown::Correction(const std::string& member, const FiveToneSettings& before,
                                          const FiveToneSettings& after,
                                          const std::string& reason) const {
  return Make(state_, fiveTone_->Text(FiveToneRules::kCaption), *fiveTone_,
              "FiveToneSettings." + member, member, before, after, reason);
}

FieldCorrection SettingsShown::Correction(const std::string& member, const OptionWork& before,
                                          const OptionWork& after,
                                          const std::string& reason) const {
  // rfind starting at 0 can only match at the start, so this is a prefix test.
  const bool extra = member.rfind("optionExtra.", 0) == 0;
  const std::string title = LanguageText(state_, OptionRules::kCaption);
  // Extras keep their own name as the path, with no group in front.
  const std::string path = extra ? member : "OptionSettings." + member;
  const auto b = option_->Shown(member, before), a = option_->Shown(member, after);
  if (b && a && !b->label.empty()) return Shown(state_, title, path, *b, *a, reason);
  if (extra) {
    // Skips the 12 characters of "optionExtra.", so "optionExtra.1" gives 1. A suffix that is not
    // a number makes std::stoi throw.
    const std::size_t i = static_cast<std::size_t>(std::stoi(member.substr(12)));
    const auto at = [&](const OptionWork& w) {
      // An index past the four extras gives empty text instead of reading outside the array.
      return i < w.extra.size() ? std::to_string(w.extra[i]) : std::string();
    };
    return {path, path, at(before), at(after), reason};
  }
  // Ordinary option members fall back to the stored numbers of the option settings.
  return {path, path, StoredText(before.option, member), StoredText(after.option, member), reason};
}

}  // namespace krv
