#pragma once
// The whole configuration as readable text (YAML): every member of the
// configuration record under its field name, then the channels by channel
// number. Values are in user terms where a list or a unit names them (MHz,
// tone lists, list texts) and stored numbers or texts otherwise, so that the
// text gives back every byte of the configuration. A text that is not plain
// printable ASCII is written as its bytes in hex (!bytes "4142..."), a stored
// text that no user term reads as !raw "...".

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/config_record.h"
#include "state/program_state.h"

namespace krv {

// One refused value: its line in the text (0 when there is no text), its
// path ("channels.12.rxFrequency", "DtmfSettings.memoryCode.3.digits") and why.
struct ValueProblem {
  int line = 0;
  std::string path;
  std::string message;
};
// "line 12: channels.3.rxFrequency: ..." (no line part when line is 0).
std::string DescribeProblem(const ValueProblem& problem);

std::string ConfigurationText(const Configuration& config);

// How a text is read over a configuration.
enum class TextReading {
  Over,   // fields the text leaves out keep config's values; "channels" replaces the table
  Whole,  // a whole configuration: every field is in the text, else refused by name
  Onto,   // only the fields the text names change; a channel listed changes (or adds)
          // the entry of its number, the other channels stay
};

// Reads a text over config. The text is one YAML document holding a mapping
// (an empty or comment-only text, or a second document, is refused). config
// changes only when no value is refused; every refused value is listed.
// A key given twice in one mapping is refused with its line. channelLines,
// when given, gets the line of each channel entry the text holds, by number.
std::vector<ValueProblem> ReadConfigurationText(std::string_view text, Configuration& config,
                                                TextReading how = TextReading::Over,
                                                std::map<int, int>* channelLines = nullptr);

// Sets one field by path, the value in the same terms as the text. config
// changes only when the value is accepted. The groups may also be named
// dtmf, twoTone, fiveTone, option, scan, alert, commBook, and a channel's
// rxFrequency rx ("channels.12.rx", "dtmf.selfId").
std::vector<ValueProblem> SetConfigurationValue(Configuration& config, std::string_view path,
                                                std::string_view value);

// One line per field that differs, "path: A -> B"; a channel only one side
// holds is one line ("channels.12: only in A").
std::vector<std::string> ConfigurationDifferences(const Configuration& a, const Configuration& b);

// The fields of a channel one at a time, in the same terms (a name as it
// reads, !raw and !bytes values written "!raw 300", "!bytes 00202020202020").
std::vector<std::string> ChannelFieldNames();  // in record order, "number" first
std::string ChannelFieldText(const ChannelRecord& channel, std::string_view field, int bandCode);
// The reason when the text is refused; the channel changes only when accepted.
// language: of the reason (kEnglish, kChinese).
std::optional<std::string> SetChannelField(ChannelRecord& channel, std::string_view field,
                                           std::string_view text, int bandCode,
                                           int language = kEnglish);

}  // namespace krv
