/*
 * Walks a configuration field by field into a FieldSink and turns that walk into either a text
 * listing or one JSON object. VisitConfiguration produces the band, then each ConfigRecord member
 * in stored order, then the channels in use. TextListing keeps a stack of frames, one per open
 * object or array, and builds each field's dotted path from that stack. JsonListing keeps a stack
 * of "first member" flags so that commas go only between members. Every Begin call must be matched
 * by its End call, because both listings pop their stack on End without checking it.
 */
#include "cli/config_fields.h"

#include "cli/text_escape.h"
#include "formats/value_names.h"

#include <algorithm>
#include <vector>

namespace krv {
namespace {

// ---- text listing ----

class TextListing : public FieldSink {
 public:
  // The frame's path comes from the parent's Path, so a nested object inside an array takes the
  // next index ("ChannelTable[4]") and uses it up.
  void BeginObject(const std::string& name) override { frames_.push_back({Path(name), false, 0}); }
  void EndObject() override { frames_.pop_back(); }
  void BeginArray(const std::string& name) override { frames_.push_back({Path(name), true, 0}); }
  void EndArray() override { frames_.pop_back(); }
  // An enumerated field by the name of its value (a value without one by its number).
  void Number(const std::string& name, std::int64_t value) override {
    const ValueNames* names = nullptr;
    // Value names are looked up only for a field that sits directly in an object; an array element
    // has no field name to look up.
    if (!frames_.empty() && !frames_.back().isArray) {
      const std::string& group = frames_.back().path;
      // A group path beginning "ChannelTable[" is one channel, such as "ChannelTable[2]", and
      // takes the channel names; every other group takes the settings names of that group.
      names = group.rfind("ChannelTable[", 0) == 0 ? ChannelValueNames(name)
                                                   : SettingsValueNames(group, name);
    }
    // Path is called after the lookup and exactly once, because in an array it advances the
    // element index.
    const std::string path = Path(name);
    out += path + " = " +
           (names ? NameOrNumber(*names, static_cast<int>(value)) : std::to_string(value)) + "\n";
  }
  void Text(const std::string& name, const std::string& bytes) override {
    out += Path(name) + " = \"" + PrintableBytes(bytes) + "\"\n";
  }
  std::string out;

 private:
  struct Frame {
    std::string path;
    bool isArray;
    int next;
  };
  // "DtmfSettings.memoryCode[3].digits": array elements take their index.
  std::string Path(const std::string& name) {
    if (frames_.empty()) return name;
    Frame& top = frames_.back();
    // An element ignores its name and takes the next index instead, so each element must reach
    // Path exactly once.
    if (top.isArray) return top.path + "[" + std::to_string(top.next++) + "]";
    // An empty parent path (a root object opened with "") gives bare names with no leading dot.
    return top.path.empty() ? name : top.path + "." + name;
  }
  std::vector<Frame> frames_;
};

// ---- JSON ----

class JsonListing : public FieldSink {
 public:
  void BeginObject(const std::string& name) override { Open(name, '{'); }
  void EndObject() override { Close('}'); }
  void BeginArray(const std::string& name) override { Open(name, '['); }
  void EndArray() override { Close(']'); }
  void Number(const std::string& name, std::int64_t value) override {
    Key(name);
    out += std::to_string(value);
  }
  void Text(const std::string& name, const std::string& bytes) override {
    Key(name);
    out += JsonString(bytes);
  }
  std::string out;

 private:
  void Key(const std::string& name) {
    // The flag on top is true only before the first member of the innermost container, so a comma
    // precedes every member but the first. At the root, with no container open, no comma is
    // written at all.
    if (!first_.empty()) {
      if (!first_.back()) out += ",";
      first_.back() = false;
    }
    // An empty name (an array element or the root object) writes a value without a key.
    if (!name.empty()) out += JsonString(name) + ":";
  }
  void Open(const std::string& name, char bracket) {
    Key(name);
    out += bracket;
    first_.push_back(true);
  }
  void Close(char bracket) {
    out += bracket;
    first_.pop_back();
  }
  std::vector<bool> first_;
};

}  // namespace

void VisitConfiguration(const ProgramState& state, FieldSink& s) {
  const ConfigRecord& r = state.live.record;
  s.BeginObject("band");
  s.Number("BandCode", state.BandCode);
  s.Text("BandText", state.BandText);
  s.EndObject();
  fields::ForEach<ConfigRecord>(
      [&](const auto& field) { fields::Walk(s, field.name, field.Of(r)); });
  s.BeginArray("ChannelTable");
  // The stored count is clamped to 0..kChannelCapacity so a corrupt record can't index past the
  // channel array; a negative count lists no channels.
  const int count = std::clamp<int>(r.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i)
    fields::Walk(s, std::string(), state.live.channels[static_cast<std::size_t>(i)]);
  s.EndArray();
}

std::string ConfigurationAsText(const ProgramState& state) {
  TextListing listing;
  VisitConfiguration(state, listing);
  return listing.out;
}

std::string ConfigurationAsJson(const ProgramState& state) {
  JsonListing listing;
  // JSON needs one enclosing unnamed object; the text listing has no root frame, so its paths
  // start with bare names such as "band.BandCode".
  listing.BeginObject("");
  VisitConfiguration(state, listing);
  listing.EndObject();
  return listing.out + "\n";
}

}  // namespace krv
