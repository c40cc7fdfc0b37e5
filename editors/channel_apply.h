#pragma once
// One way in for a changed channel: "store these values in channel N" runs
// exactly what the channel editor's OK runs (the key filters of its fields,
// the reactions of its lists, the ordered save steps and the rules by channel
// number) and says, as values, what the rules corrected and what they cannot
// take. The command line's set, the channel CSV import and the check of a
// stored configuration use it, and so do the window's OK (ChannelEditorOk) and
// the edit of several channels (ApplyChannelEdit).

#include <memory>
#include <string>
#include <vector>

#include "editors/channel_editor_rules.h"
#include "state/program_state.h"

namespace krv {

// A value the rules changed: the record's field, its caption in the window,
// the value before and after in the window's terms, and why (UTF-8).
struct FieldCorrection {
  std::string field;  // "txPower"
  std::string label;  // "TX Power"
  std::string before, after;
  std::string reason;
};
// "TX Power set to Low: channels 0 to 7 transmit at low power", in the
// language of languageIndex (the label and reason are already in it).
std::string DescribeCorrection(const FieldCorrection& correction, int languageIndex = kEnglish);

// A value the rules cannot take, even after their key filters and
// corrections (a code that is not hex, a value outside its list).
struct FieldRefusal {
  std::string field;  // "pttIdCode"
  std::string value;  // as given
  std::string reason;
};
// "pttIdCode \"XYZ\": not a code of the hex digits 0-9 and A-F"
std::string DescribeRefusal(const FieldRefusal& refusal, int languageIndex = kEnglish);

// "channel 3: " before a channel's corrections and refusals: the number the
// grid shows (stored number 4 is the grid's "3"; "PA", "PB", "VFO").
std::string ChannelPrefix(int number, int languageIndex = kEnglish);

struct ChannelChange {
  ChannelRecord record;  // what is stored when nothing is refused
  std::vector<FieldCorrection> corrections;
  std::vector<FieldRefusal> refused;
  bool Accepted() const { return refused.empty(); }
};

// Applies changed channels to one configuration, one after another; each
// sees the channels applied before it.
class ChannelApplier {
 public:
  explicit ChannelApplier(const ProgramState& state);
  ~ChannelApplier();
  ChannelApplier(const ChannelApplier&) = delete;
  ChannelApplier& operator=(const ChannelApplier&) = delete;

  // wanted: the channel of number wanted.number as the caller would store it.
  // A channel that changes in any field is stored as the editor's OK stores
  // the whole resulting channel; each field it stores otherwise than wanted
  // is a correction. A channel identical to what is stored is no change and
  // keeps its bytes. Values a door gives (set, the CSV and configuration
  // imports) are taken as the editor takes a choice: a receive tone or an
  // option that comes or goes moves the squelch mode as the editor's lists
  // move it, unless the squelch mode changes too, and a changed name passes
  // the name field's key filter. fromEditor: the values come from the
  // editor's form (the window's OK, the edit of several channels), whose keys
  // and reactions already ran. A name that reads the same keeps its padding
  // bytes. A refused change leaves the configuration as it was.
  ChannelChange Apply(const ChannelRecord& wanted, bool fromEditor = false);
  struct Input {
    bool fromEditor = false;
    // The caller names the squelch mode (a whole configuration text, set's
    // path): it is taken as given.
    bool squelchNamed = false;
    // The caller names the fields it sets (set): the channel passes the
    // editor's OK even when the values are those stored.
    bool evenUnchanged = false;
  };
  ChannelChange Apply(const ChannelRecord& wanted, const Input& input);

  // What the editor's OK would change on channel number as it is stored
  // (nothing when the channel has no entry).
  std::vector<FieldCorrection> StoredCorrections(int number);

 private:
  ChannelChange Run(const ChannelRecord& base, const ChannelRecord& wanted, bool isNew, bool store,
                    const Input& input);

  const ProgramState& state_;
  std::unique_ptr<ProgramState> scratch_;
  ChannelLists lists_;
};

// The channel editor's OK on form: the save steps of rules (their messages,
// warning 2001 among them, go to the window's dialogs), then the channel they
// write through ChannelApplier, as every other way in. The channel to store
// is change.record when save.result is kWritten and change.Accepted().
struct ChannelEditorOkResult {
  ChannelSave save;
  ChannelChange change;
};
ChannelEditorOkResult ChannelEditorOk(const ProgramState& state, ChannelEditorRules& rules,
                                      const ChannelForm& form);

// ---- the DTMF settings ----

struct DtmfChange {
  DtmfSettings settings;  // what is stored when nothing is refused
  std::vector<FieldCorrection> corrections;
  std::vector<FieldRefusal> refused;
  bool Accepted() const { return refused.empty(); }
};

// The DTMF settings changed from before to wanted as the DTMF editor's OK
// changes them. A code is taken as the window shows it (0-9, A-D, * and #,
// letters in either case) or in its stored form, and stored in the stored
// form (E for *, F for #) with its length; the own ID is one to three decimal
// digits (completed with 0); a value no list of the editor holds is refused.
// Fields wanted leaves as before keep their bytes.
DtmfChange ApplyDtmfChange(const ProgramState& state, const DtmfSettings& before,
                           const DtmfSettings& wanted);

// The values of settings that no list of the DTMF editor holds (the ANI and
// PTT ID modes, the send duration, the decode response): what an import of a
// configuration refuses. Fields are named as in the configuration text.
std::vector<FieldRefusal> UnlistedDtmfValues(const DtmfSettings& settings);

// ---- the option, scan, alert, 2-Tone and 5-Tone settings ----

struct GroupChange {
  ConfigRecord record;  // what is stored when nothing is refused
  std::vector<FieldCorrection> corrections;
  std::vector<FieldRefusal> refused;
  bool Accepted() const { return refused.empty(); }
};

// The option, scan, alert, 2-Tone and 5-Tone settings of state's live record
// that differ from before, as their editor's OK leaves them: the option
// lists' reactions and the 2-Tone and 5-Tone normalisations are corrections,
// an option, scan or alert value the editor's lists do not hold, a password
// that is not digits and the 5-Tone editor's refusals are refused. A member
// left as before keeps its bytes; the other groups are not touched.
GroupChange ApplyGroupChanges(const ProgramState& state, const ConfigRecord& before);

// What the option, DTMF, scan, alert, 2-Tone and 5-Tone editors' OK would
// change in the settings as stored, member by member.
std::vector<FieldCorrection> StoredGroupCorrections(const ProgramState& state);

}  // namespace krv
