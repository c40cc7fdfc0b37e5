#pragma once
// The members of the settings groups as their editors show them, for the
// corrections every way in reports (set, the configuration text, CSV, the
// fleet's values, the check of a stored file): the member named by the
// group's window title and the label beside its field, its values as the
// field or the list item reads, in the interface's language. The record's
// path stays the correction's field.

#include <memory>
#include <string>
#include <type_traits>

#include "editors/channel_apply.h"
#include "editors/option_rules.h"
#include "state/program_state.h"

namespace krv {

class AlertRules;
class DtmfRules;
class FiveToneRules;
class ScanRules;
class TwoToneRules;

// A stored member's value as a number or text, for members no field shows.
template <class T>
std::string StoredValueText(const T& value) {
  if constexpr (std::is_integral_v<T>)
    return std::to_string(value);
  else if constexpr (requires { value.Stripped(); })
    return value.Stripped();
  else
    return "(changed)";
}

class SettingsShown {
 public:
  // The editors' lists of state (its channels, its DTMF and 5-Tone codes) and
  // its language; state must outlive this.
  explicit SettingsShown(const ProgramState& state);
  ~SettingsShown();
  SettingsShown(const SettingsShown&) = delete;
  SettingsShown& operator=(const SettingsShown&) = delete;

  // member: as the field list names it, an array entry by its index
  // ("waitTime", "codes.3", "memoryCode.0.digits"). field: the group's path
  // ("ScanSettings.waitTime"); label: "Scan Information: Wait Time (ms)", or
  // the path where the editor shows no field for the member (its values are
  // then the stored numbers).
  FieldCorrection Correction(const std::string& member, const ScanSettings& before,
                             const ScanSettings& after, const std::string& reason) const;
  FieldCorrection Correction(const std::string& member, const AlertSettings& before,
                             const AlertSettings& after, const std::string& reason) const;
  FieldCorrection Correction(const std::string& member, const DtmfSettings& before,
                             const DtmfSettings& after, const std::string& reason) const;
  FieldCorrection Correction(const std::string& member, const TwoToneSettings& before,
                             const TwoToneSettings& after, const std::string& reason) const;
  FieldCorrection Correction(const std::string& member, const FiveToneSettings& before,
                             const FiveToneSettings& after, const std::string& reason) const;
  // The option settings and the option extras ("optionExtra.1", whose path
  // has no group).
  FieldCorrection Correction(const std::string& member, const OptionWork& before,
                             const OptionWork& after, const std::string& reason) const;

 private:
  const ProgramState& state_;
  std::unique_ptr<ScanRules> scan_;
  std::unique_ptr<AlertRules> alert_;
  std::unique_ptr<DtmfRules> dtmf_;
  std::unique_ptr<TwoToneRules> twoTone_;
  std::unique_ptr<FiveToneRules> fiveTone_;
  std::unique_ptr<OptionRules> option_;
};

}  // namespace krv
