#include "cli/config_fields.h"

#include "cli/text_escape.h"

#include <algorithm>
#include <vector>

namespace krv {
namespace {

template <std::size_t N>
void TextField(FieldSink& s, const std::string& name, const FixedText<N>& t) {
  s.Text(name, t.Stripped());
}

template <std::size_t N>
void DtmfCodeFields(FieldSink& s, const std::string& name, const DtmfCodeOf<N>& c) {
  s.BeginObject(name);
  TextField(s, "digits", c.digits);
  s.Number("length", c.length);
  s.EndObject();
}

void DtmfFields(FieldSink& s, const DtmfSettings& d) {
  s.BeginObject("DtmfSettings");
  s.BeginArray("memoryCode");
  for (const auto& c : d.memoryCode) DtmfCodeFields(s, "", c);
  s.EndArray();
  DtmfCodeFields(s, "pttIdBeginCode", d.pttIdBeginCode);
  DtmfCodeFields(s, "pttIdEndCode", d.pttIdEndCode);
  DtmfCodeFields(s, "killCode", d.killCode);
  DtmfCodeFields(s, "stunCode", d.stunCode);
  s.Number("aniMode", d.aniMode);
  s.Number("sendDurationIndex", d.sendDurationIndex);
  s.Number("pttIdMode", d.pttIdMode);
  TextField(s, "selfId", d.selfId);
  s.Number("separatorCode", d.separatorCode);
  s.Number("groupCode", d.groupCode);
  s.Number("decodeResponse", d.decodeResponse);
  s.Number("firstDigitDelay", d.firstDigitDelay);
  s.Number("preSendDelay", d.preSendDelay);
  s.Number("resetTime", d.resetTime);
  s.Number("postSendDelay", d.postSendDelay);
  s.Number("pauseTime", d.pauseTime);
  s.Number("sideTone", d.sideTone);
  s.EndObject();
}

void TwoToneFields(FieldSink& s, const TwoToneSettings& t) {
  s.BeginObject("TwoToneSettings");
  s.Number("firstTone", t.firstTone);
  s.Number("secondTone", t.secondTone);
  s.Number("sequence", t.sequence);
  s.Number("firstDivider", t.firstDivider);
  s.Number("secondDivider", t.secondDivider);
  s.Number("setting60307", t.setting60307);
  s.Number("decodeAnswer", t.decodeAnswer);
  s.Number("sideTone", t.sideTone);
  s.Number("toneA", t.toneA);
  s.Number("toneB", t.toneB);
  s.Number("toneC", t.toneC);
  s.Number("toneD", t.toneD);
  s.Number("setting60045", t.setting60045);
  s.Number("setting60046", t.setting60046);
  s.Number("setting60047", t.setting60047);
  s.Number("setting60048", t.setting60048);
  s.BeginArray("codes");
  for (const auto& c : t.codes) {
    s.BeginObject("");
    s.Number("empty", c.empty);
    s.Number("tone1Divider", c.tone1Divider);
    s.Number("tone2Divider", c.tone2Divider);
    s.Number("tone1", c.tone1);
    s.Number("tone2", c.tone2);
    TextField(s, "name", c.name);
    s.EndObject();
  }
  s.EndArray();
  s.EndObject();
}

void FiveToneCodeFields(FieldSink& s, const std::string& name, const FiveToneCode& c) {
  s.BeginObject(name);
  s.Number("empty", c.empty);
  s.Number("spare", c.spare);
  s.Number("standard", c.standard);
  s.Number("codeLength", c.codeLength);
  s.Number("toneLength", c.toneLength);
  TextField(s, "code", c.code);
  TextField(s, "name", c.name);
  s.EndObject();
}

void FiveToneFields(FieldSink& s, const FiveToneSettings& f) {
  s.BeginObject("FiveToneSettings");
  s.Number("reservedByte", f.reservedByte);
  s.Number("decodeAnswer", f.decodeAnswer);
  s.Number("standard", f.standard);
  s.Number("ownIdLength", f.ownIdLength);
  s.Number("toneLength", f.toneLength);
  TextField(s, "ownId", f.ownId);
  s.Number("setting60307", f.setting60307);
  s.Number("setting60081", f.setting60081);
  s.Number("setting60308", f.setting60308);
  s.Number("setting60309", f.setting60309);
  s.Number("firstDigitDelay", f.firstDigitDelay);
  s.Number("pauseTime", f.pauseTime);
  s.Number("pauseCode", f.pauseCode);
  s.Number("sideTone", f.sideTone);
  s.Number("separatorDigit", f.separatorDigit);
  s.BeginArray("infoCodes");
  for (const auto& i : f.infoCodes) {
    s.BeginObject("");
    s.Number("function", i.function);
    s.Number("answer", i.answer);
    s.Number("codeLength", i.codeLength);
    TextField(s, "code", i.code);
    TextField(s, "name", i.name);
    s.EndObject();
  }
  s.EndArray();
  FiveToneCodeFields(s, "pttIdBegin", f.pttIdBegin);
  FiveToneCodeFields(s, "pttIdEnd", f.pttIdEnd);
  s.BeginArray("specialCalls");
  for (const auto& c : f.specialCalls) FiveToneCodeFields(s, "", c);
  s.EndArray();
  s.EndObject();
}

void OptionFields(FieldSink& s, const OptionSettings& o) {
  s.BeginObject("OptionSettings");
  s.BeginArray("optionValues");
  for (auto v : o.optionValues) s.Number("", v);
  s.EndArray();
  TextField(s, "powerOnMessage", o.powerOnMessage);
  s.Number("powerOnPasswordEnabled", o.powerOnPasswordEnabled);
  TextField(s, "powerOnPassword", o.powerOnPassword);
  s.EndObject();
}

void ScanFields(FieldSink& s, const ScanSettings& c) {
  s.BeginObject("ScanSettings");
  s.Number("scanEnable", c.scanEnable);
  s.Number("priorityMode", c.priorityMode);
  s.Number("revertChannel", c.revertChannel);
  s.Number("lookBackTimeA", c.lookBackTimeA);
  s.Number("lookBackTimeB", c.lookBackTimeB);
  s.Number("rxResumeDelay", c.rxResumeDelay);
  s.Number("txResumeDelay", c.txResumeDelay);
  s.Number("scanType", c.scanType);
  s.Number("scanEntryTone", c.scanEntryTone);
  s.Number("waitTime", c.waitTime);
  s.Number("priority1Group", c.priority1Group);
  s.Number("priority1Channel", c.priority1Channel);
  s.Number("priority2Group", c.priority2Group);
  s.Number("priority2Channel", c.priority2Channel);
  s.EndObject();
}

void AlertFields(FieldSink& s, const AlertSettings& a) {
  s.BeginObject("AlertSettings");
  s.Number("alarmMode", a.alarmMode);
  s.Number("idCodeType", a.idCodeType);
  s.Number("idCodeNumber", a.idCodeNumber);
  s.Number("alarmTime", a.alarmTime);
  s.Number("alarmTxTime", a.alarmTxTime);
  s.Number("alarmRxTime", a.alarmRxTime);
  s.Number("channelSelect", a.channelSelect);
  s.Number("emergencyChannel", a.emergencyChannel);
  s.Number("alarmCycle", a.alarmCycle);
  s.Number("autoDetect", a.autoDetect);
  s.Number("preAlertTime", a.preAlertTime);
  s.Number("loneWorkerTime", a.loneWorkerTime);
  s.EndObject();
}

void ChannelFields(FieldSink& s, const ChannelRecord& c) {
  s.BeginObject("");
  s.Number("number", c.number);
  s.Number("inUse", c.inUse);
  s.Number("scanSkip", c.scanSkip);
  TextField(s, "rxFrequency", c.rxFrequency);
  TextField(s, "offset", c.offset);
  TextField(s, "name", c.name);
  s.Number("step", c.step);
  s.Number("txInhibit", c.txInhibit);
  s.Number("bandwidth", c.bandwidth);
  s.Number("txToneInvert", c.txToneInvert);
  s.Number("txDcsIndexHigh", c.txDcsIndexHigh);
  s.Number("reserved41", c.reserved41);
  s.Number("reserved43", c.reserved43);
  s.Number("reserved45", c.reserved45);
  s.Number("offsetDirection", c.offsetDirection);
  s.Number("txPower", c.txPower);
  s.Number("talkAround", c.talkAround);
  s.Number("rxToneInvert", c.rxToneInvert);
  s.Number("rxDcsIndexHigh", c.rxDcsIndexHigh);
  s.Number("compander", c.compander);
  s.Number("reserved59", c.reserved59);
  s.Number("txToneType", c.txToneType);
  s.Number("rxToneType", c.rxToneType);
  s.Number("txCtcssIndex", c.txCtcssIndex);
  s.Number("rxCtcssIndex", c.rxCtcssIndex);
  s.Number("txDcsIndex", c.txDcsIndex);
  s.Number("rxDcsIndex", c.rxDcsIndex);
  s.Number("signalling", c.signalling);
  s.Number("reserved75", c.reserved75);
  s.Number("twoToneCode", c.twoToneCode);
  s.Number("fiveToneCode", c.fiveToneCode);
  s.Number("pttId", c.pttId);
  s.Number("reverse", c.reverse);
  s.Number("scrambler", c.scrambler);
  s.Number("dtmfPttId", c.dtmfPttId);
  s.Number("fiveTonePttId", c.fiveTonePttId);
  s.Number("squelchMode", c.squelchMode);
  s.Number("dtmfCodeIndex", c.dtmfCodeIndex);
  s.Number("extraDisplay", c.extraDisplay);
  s.Number("busyLock", c.busyLock);
  s.Number("spare99", c.spare99);
  s.Number("pttIdDecode", c.pttIdDecode);
  TextField(s, "pttIdCode", c.pttIdCode);
  s.EndObject();
}

// ---- text listing ----

class TextListing : public FieldSink {
 public:
  void BeginObject(const std::string& name) override { frames_.push_back({Path(name), false, 0}); }
  void EndObject() override { frames_.pop_back(); }
  void BeginArray(const std::string& name) override { frames_.push_back({Path(name), true, 0}); }
  void EndArray() override { frames_.pop_back(); }
  void Number(const std::string& name, std::int64_t value) override {
    out += Path(name) + " = " + std::to_string(value) + "\n";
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
    if (top.isArray) return top.path + "[" + std::to_string(top.next++) + "]";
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
    if (!first_.empty()) {
      if (!first_.back()) out += ",";
      first_.back() = false;
    }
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
  TextField(s, "modelName", r.modelName);
  s.Number("bandCode", r.bandCode);
  DtmfFields(s, r.dtmf);
  TwoToneFields(s, r.twoTone);
  FiveToneFields(s, r.fiveTone);
  OptionFields(s, r.option);
  ScanFields(s, r.scan);
  AlertFields(s, r.alert);
  s.Number("channelCount", r.channelCount);
  s.BeginArray("CommBook");
  for (const auto& e : r.commBook) {
    s.BeginObject("");
    s.Number("position", e.position);
    TextField(s, "callId", e.callId);
    TextField(s, "name", e.name);
    s.EndObject();
  }
  s.EndArray();
  s.Number("fiveToneDecodeTime", r.fiveToneDecodeTime);
  s.BeginArray("optionExtra");
  for (auto b : r.optionExtra) s.Number("", b);
  s.EndArray();
  s.BeginArray("ChannelTable");
  const int count = std::clamp<int>(r.channelCount, 0, kChannelCapacity);
  for (int i = 0; i < count; ++i) ChannelFields(s, state.live.channels[static_cast<std::size_t>(i)]);
  s.EndArray();
}

std::string ConfigurationAsText(const ProgramState& state) {
  TextListing listing;
  VisitConfiguration(state, listing);
  return listing.out;
}

std::string ConfigurationAsJson(const ProgramState& state) {
  JsonListing listing;
  listing.BeginObject("");
  VisitConfiguration(state, listing);
  listing.EndObject();
  return listing.out + "\n";
}

}  // namespace krv
