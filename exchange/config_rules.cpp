#include "exchange/config_rules.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "editors/channel_apply.h"
#include "exchange/field_changes.h"
#include "model/channel_table.h"

namespace krv {
namespace {

std::string LinePrefix(int line) {
  return line > 0 ? "line " + std::to_string(line) + ": " : std::string();
}

}  // namespace

void ApplySettingsRules(ProgramState& state, const ConfigRecord& before, RuleOutcome& outcome) {
  if (!(state.live.record.dtmf == before.dtmf)) {
    const DtmfChange change = ApplyDtmfChange(state, before.dtmf, state.live.record.dtmf);
    for (const FieldRefusal& r : change.refused)
      outcome.refused.push_back({0, "DtmfSettings", DescribeRefusal(r)});
    for (const FieldCorrection& c : change.corrections)
      outcome.corrections.push_back(DescribeCorrection(c, state.LanguageIndex));
    if (change.Accepted()) state.live.record.dtmf = change.settings;
  }
  const GroupChange change = ApplyGroupChanges(state, before);
  for (const FieldRefusal& r : change.refused)
    outcome.refused.push_back({0, "", DescribeRefusal(r)});
  for (const FieldCorrection& c : change.corrections)
    outcome.corrections.push_back(DescribeCorrection(c, state.LanguageIndex));
  if (change.Accepted()) {
    state.live.record.option = change.record.option;
    state.live.record.optionExtra = change.record.optionExtra;
    state.live.record.scan = change.record.scan;
    state.live.record.alert = change.record.alert;
    state.live.record.twoTone = change.record.twoTone;
    state.live.record.fiveTone = change.record.fiveTone;
  }
}

RuleOutcome ImportConfigurationText(const ProgramState& base, std::string_view text,
                                    TextReading how, Configuration& config) {
  RuleOutcome outcome;
  Configuration read = base.live;
  std::map<int, int> lines;
  outcome.refused = ReadConfigurationText(text, read, how, &lines);
  if (!outcome.refused.empty()) return outcome;

  // The channels, one after another as the applier sees them: those the text
  // changes from the base it is read over (the file given, or the new
  // configuration of the band a whole text names), each as a change of the
  // base's channel of its number, or as a new channel; PA, PB and the VFO too. A channel as the
  // base holds it is no change and keeps its bytes, so that the program's own new configuration and
  // every file built on it read back unchanged.
  ProgramState rules = base;
  rules.live.record.bandCode = read.record.bandCode;
  ChannelApplier applier(rules);
  const int count = std::clamp<int>(read.record.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) {
    ChannelRecord& channel = read.channels[static_cast<std::size_t>(i)];
    if (channel.number < 1 || channel.number > kChannelCapacity) continue;
    const int at = FindChannelIndex(base.live, channel.number);
    if (at >= 0 && base.live.channels[static_cast<std::size_t>(at)] == channel) continue;
    const auto line = lines.find(channel.number);
    const int lineNumber = line == lines.end() ? 0 : line->second;
    // A whole text names every field: its squelch mode is taken as given.
    ChannelApplier::Input input;
    input.squelchNamed = how == TextReading::Whole;
    const ChannelChange change = applier.Apply(channel, input);
    const std::string path = "channels." + std::to_string(channel.number);
    for (const FieldRefusal& r : change.refused)
      outcome.refused.push_back({lineNumber, path, DescribeRefusal(r)});
    for (const FieldCorrection& c : change.corrections)
      outcome.corrections.push_back(LinePrefix(lineNumber) +
                                    ChannelPrefix(channel.number, base.LanguageIndex) +
                                    DescribeCorrection(c, base.LanguageIndex));
    if (change.Accepted()) channel = change.record;
  }

  // The settings, as their editors' OK leaves them.
  ProgramState settings = base;
  settings.live = read;
  ApplySettingsRules(settings, base.live.record, outcome);
  if (outcome.refused.empty()) config = settings.live;
  return outcome;
}

std::vector<ValueProblem> ApplyFieldChanges(ProgramState& state,
                                            const std::vector<FieldChange>& changes,
                                            std::vector<std::string>* corrections) {
  // The channels as they were: each changed one passes the channel editor's OK.
  ChannelApplier channels(state);
  const ConfigRecord recordBefore = state.live.record;
  std::vector<ValueProblem> refused;
  std::set<int> channelsChanged, squelchNamed;
  for (const auto& [path, value] : changes) {
    const auto problems = SetConfigurationValue(state.live, path, value);
    refused.insert(refused.end(), problems.begin(), problems.end());
    if (problems.empty() && path.rfind("channels.", 0) == 0) {
      const int number = std::atoi(path.c_str() + 9);
      channelsChanged.insert(number);
      if (path.size() > 12 && path.compare(path.size() - 12, 12, ".squelchMode") == 0)
        squelchNamed.insert(number);
    }
  }
  auto note = [&](const std::string& line) {
    if (corrections) corrections->push_back(line);
  };
  // A channel named changes as the channel editor's OK would change it, the
  // special channels (PA, PB, VFO) too.
  for (const int number : channelsChanged) {
    const int at = FindChannelIndex(state.live, number);
    if (at < 0) continue;
    ChannelRecord& channel = state.live.channels[static_cast<std::size_t>(at)];
    ChannelApplier::Input input;
    input.squelchNamed = squelchNamed.count(number) > 0;
    input.evenUnchanged = true;
    const ChannelChange change = channels.Apply(channel, input);
    for (const FieldRefusal& r : change.refused)
      refused.push_back({0, "channels." + std::to_string(number), DescribeRefusal(r)});
    for (const FieldCorrection& c : change.corrections)
      note(ChannelPrefix(number, state.LanguageIndex) + DescribeCorrection(c, state.LanguageIndex));
    if (change.Accepted()) channel = change.record;
  }
  // Changed DTMF, option, scan, alert, 2-Tone and 5-Tone settings, as their
  // editors' OK leaves them.
  RuleOutcome settings;
  ApplySettingsRules(state, recordBefore, settings);
  refused.insert(refused.end(), settings.refused.begin(), settings.refused.end());
  for (const std::string& line : settings.corrections) note(line);
  return refused;
}

}  // namespace krv
