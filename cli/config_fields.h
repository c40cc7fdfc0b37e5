#pragma once
// Walks every field of a configuration under its own name, for the command
// line's text and JSON listings.

#include <cstdint>
#include <string>

#include "model/record_io.h"
#include "state/program_state.h"

namespace krv {

using fields::FieldSink;

// The band, then every member of ConfigRecord in stored order, then the
// channel table (the channelCount entries in use).
void VisitConfiguration(const ProgramState& state, FieldSink& sink);

// Text listing: one "path = value" line per field.
std::string ConfigurationAsText(const ProgramState& state);
// One JSON object.
std::string ConfigurationAsJson(const ProgramState& state);

}  // namespace krv
