#pragma once
// Walks every field of a configuration under its own name, for the command
// line's text and JSON listings.

#include <cstdint>
#include <string>

#include "state/program_state.h"

namespace krv {

class FieldSink {
 public:
  virtual ~FieldSink() = default;
  // name is empty for the elements of an array.
  virtual void BeginObject(const std::string& name) = 0;
  virtual void EndObject() = 0;
  virtual void BeginArray(const std::string& name) = 0;
  virtual void EndArray() = 0;
  virtual void Number(const std::string& name, std::int64_t value) = 0;
  virtual void Text(const std::string& name, const std::string& bytes) = 0;
};

// The band, then every member of ConfigRecord in stored order, then the
// channel table (the channelCount entries in use).
void VisitConfiguration(const ProgramState& state, FieldSink& sink);

// Text listing: one "path = value" line per field.
std::string ConfigurationAsText(const ProgramState& state);
// One JSON object.
std::string ConfigurationAsJson(const ProgramState& state);

}  // namespace krv
