#pragma once
// The memory channels (1-200) as CSV, in two column sets:
//   krv620  one column per field of a channel in the terms of the configuration
//           text (MHz, list texts); export then import gives the same bytes.
//   chirp   the columns CHIRP reads and writes (Location, Name, Frequency,
//           Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode, ...), so that
//           channel lists move between this program, CHIRP and other radios.
//           Location is the channel as the grid shows it (number - 1).
// Reading takes RFC 4180 quoting, UTF-8 with or without a byte-order mark,
// and "," or ";" between fields. Every row is checked with the channel
// editor's rules; each refused row is named by its line and reason.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/program_state.h"

namespace krv {

enum class CsvFormat { Krv620, Chirp };

std::string ChannelsCsv(const ProgramState& state, CsvFormat format);

struct CsvRefusal {
  int line = 0;  // line of the file where the row starts
  std::string reason;
};

struct CsvChannels {
  std::vector<ChannelRecord> accepted;  // in the order of the file
  std::vector<CsvRefusal> refused;
  // What the channel editor's rules corrected in accepted rows, one a correction.
  std::vector<CsvRefusal> corrected;
};

// The rows of text as channels for state's configuration; nothing changes.
// Each row changes its channel as the channel editor's OK would (a row equal
// to the stored channel changes nothing); what the rules correct is applied
// and listed, a value they cannot take refuses the row.
CsvChannels ReadChannelsCsv(const ProgramState& state, std::string_view text, CsvFormat format);

// Each channel over the entry of its number, or appended.
void ApplyChannels(Configuration& config, const std::vector<ChannelRecord>& channels);

}  // namespace krv
