#pragma once
// The memory channels (1-200) as CSV, in two column sets:
//   krv620  one column per field of a channel in the terms of the configuration
//           text (MHz, list texts); export then import gives the same bytes.
//   chirp   the columns CHIRP reads and writes (Location, Name, Frequency,
//           Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode, ...), so that
//           channel lists move between this program, CHIRP and other radios.
//           Location is the channel as the grid shows it (number - 1), Power
//           is in watts (kChirpPowerLevels), Name is UTF-8 through the
//           interface's code page.
// Reading takes RFC 4180 quoting, UTF-8 with or without a byte-order mark,
// and "," or ";" between fields. Every row is checked with the channel
// editor's rules; each refused row is named by its line and reason.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/program_state.h"

namespace krv {

enum class CsvFormat { Krv620, Chirp };

// The radio's power levels in watts, as CHIRP's Power column carries them (a
// 4-5 W UHF portable): High 4.0 W, Middle 2.0 W, Low 0.5 W. Reading takes the
// nearest level; a stored level without a name is written as Low.
struct PowerWatts {
  int txPower;
  double watts;
};
inline constexpr std::array<PowerWatts, 3> kChirpPowerLevels = {{{0, 4.0}, {1, 2.0}, {2, 0.5}}};

std::string ChannelsCsv(const ProgramState& state, CsvFormat format);

struct CsvRefusal {
  int line = 0;  // line of the file where the row starts
  std::string reason;
};

struct CsvChannels {
  std::vector<ChannelRecord> accepted;  // in the order of the file
  std::vector<CsvRefusal> refused;
  // Rows taken with a change the file did not ask for: a power in watts
  // rounded to a level, a name upper-cased or cut to 7 characters.
  std::vector<CsvRefusal> notes;
  // What the channel editor's rules corrected in accepted rows, one a correction.
  std::vector<CsvRefusal> corrected;
  // For each accepted channel, the fields its row changes (record field
  // names; all that differ from a new channel's defaults for a new one), so
  // that a caller may apply just those.
  std::vector<std::vector<std::string>> fields;
};

// The rows of text as channels for state's configuration; nothing changes.
// Each row changes its channel as the channel editor's OK would (a row equal
// to the stored channel changes nothing); what the rules correct is applied
// and listed, a value they cannot take refuses the row. A CHIRP row changes
// only what CHIRP's columns express of a channel that exists (frequency,
// offset and direction, tones, bandwidth, step, power, name, skip) and keeps
// the rest. A CHIRP list stops at the grid's "30": a row that would add or
// change a channel past it, where no write reaches, is refused.
CsvChannels ReadChannelsCsv(const ProgramState& state, std::string_view text, CsvFormat format);

// Each channel over the entry of its number, or appended.
void ApplyChannels(Configuration& config, const std::vector<ChannelRecord>& channels);

}  // namespace krv
