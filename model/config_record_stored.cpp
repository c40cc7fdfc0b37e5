// Stored form of ConfigRecord: 8597 bytes, members back to back, 16-bit values
// little-endian except where a group keeps its own byte order (2-Tone).

#include <cassert>
#include <type_traits>

#include "base/stored_bytes.h"
#include "model/stored_forms.h"

namespace krv {
namespace {

// Small helpers so one field list serves writing and reading.
inline void Field(StoredWriter& w, const std::int16_t& v) { w.I16(v); }
inline void Field(StoredReader& r, std::int16_t& v) { v = r.I16(); }
inline void Field(StoredWriter& w, const std::uint8_t& v) { w.U8(v); }
inline void Field(StoredReader& r, std::uint8_t& v) { v = r.U8(); }
template <std::size_t N>
void Field(StoredWriter& w, const FixedText<N>& t) { w.Text(t); }
template <std::size_t N>
void Field(StoredReader& r, FixedText<N>& t) { r.Text(t); }
inline void HighFirst(StoredWriter& w, const std::uint16_t& v) { w.U16HighFirst(v); }
inline void HighFirst(StoredReader& r, std::uint16_t& v) { v = r.U16HighFirst(); }
inline void LowFirst(StoredWriter& w, const std::uint16_t& v) { w.U16LowFirst(v); }
inline void LowFirst(StoredReader& r, std::uint16_t& v) { v = r.U16LowFirst(); }

template <class Io, class D>
void DtmfIo(Io& io, D& d) {
  for (auto& code : d.memoryCode) {  // 16 x 26 bytes at 0
    Field(io, code.digits);
    Field(io, code.length);
  }
  Field(io, d.pttIdBeginCode.digits);  // 416
  Field(io, d.pttIdBeginCode.length);
  Field(io, d.pttIdEndCode.digits);  // 442
  Field(io, d.pttIdEndCode.length);
  Field(io, d.killCode.digits);  // 468
  Field(io, d.killCode.length);
  Field(io, d.stunCode.digits);  // 484
  Field(io, d.stunCode.length);
  Field(io, d.aniMode);  // 500
  Field(io, d.sendDurationIndex);
  Field(io, d.pttIdMode);
  Field(io, d.selfId);         // 506
  Field(io, d.separatorCode);  // 509
  Field(io, d.groupCode);
  Field(io, d.decodeResponse);
  Field(io, d.firstDigitDelay);
  Field(io, d.preSendDelay);
  Field(io, d.resetTime);
  Field(io, d.postSendDelay);
  Field(io, d.pauseTime);
  Field(io, d.sideTone);  // 525
}

template <class Io, class T>
void TwoToneIo(Io& io, T& t) {
  HighFirst(io, t.firstTone);  // bytes 0-1
  HighFirst(io, t.secondTone);
  Field(io, t.sequence);  // 4
  HighFirst(io, t.firstDivider);
  HighFirst(io, t.secondDivider);
  Field(io, t.setting60307);  // 9
  Field(io, t.decodeAnswer);
  Field(io, t.sideTone);
  LowFirst(io, t.toneA);  // 12-19, low byte first
  LowFirst(io, t.toneB);
  LowFirst(io, t.toneC);
  LowFirst(io, t.toneD);
  Field(io, t.setting60045);  // 20
  Field(io, t.setting60046);
  Field(io, t.setting60047);
  Field(io, t.setting60048);
  for (auto& c : t.codes) {  // 32 x 17 bytes from 24
    Field(io, c.empty);
    HighFirst(io, c.tone1Divider);
    HighFirst(io, c.tone2Divider);
    HighFirst(io, c.tone1);
    HighFirst(io, c.tone2);
    Field(io, c.name);
  }
}

template <class Io, class C>
void FiveToneCodeIo(Io& io, C& c) {  // 53 bytes
  Field(io, c.empty);
  Field(io, c.spare);
  Field(io, c.standard);
  Field(io, c.codeLength);
  Field(io, c.toneLength);
  Field(io, c.code);
  Field(io, c.name);
}

template <class Io, class F>
void FiveToneIo(Io& io, F& f) {
  Field(io, f.reservedByte);  // 0
  Field(io, f.decodeAnswer);
  Field(io, f.standard);
  Field(io, f.ownIdLength);
  Field(io, f.toneLength);
  Field(io, f.ownId);         // 5
  Field(io, f.setting60307);  // 11
  Field(io, f.setting60081);
  Field(io, f.setting60308);
  Field(io, f.setting60309);
  Field(io, f.firstDigitDelay);  // 15
  Field(io, f.pauseTime);
  Field(io, f.pauseCode);
  Field(io, f.sideTone);
  Field(io, f.separatorDigit);
  for (auto& info : f.infoCodes) {  // 8 x 22 bytes from 25
    Field(io, info.function);
    Field(io, info.answer);
    Field(io, info.codeLength);
    Field(io, info.code);
    Field(io, info.name);
  }
  FiveToneCodeIo(io, f.pttIdBegin);  // 201
  FiveToneCodeIo(io, f.pttIdEnd);    // 254
  for (auto& call : f.specialCalls) FiveToneCodeIo(io, call);  // 100 x 53 from 307
}

template <class Io, class O>
void OptionIo(Io& io, O& o) {
  for (auto& v : o.optionValues) Field(io, v);  // 0..45
  Field(io, o.powerOnMessage);                  // 46
  Field(io, o.powerOnPasswordEnabled);          // 53
  Field(io, o.powerOnPassword);                 // 55
}

template <class Io, class S>
void ScanIo(Io& io, S& s) {
  for (auto* b : {&s.scanEnable, &s.priorityMode, &s.revertChannel, &s.lookBackTimeA,
                  &s.lookBackTimeB, &s.rxResumeDelay, &s.txResumeDelay, &s.scanType,
                  &s.scanEntryTone, &s.waitTime, &s.priority1Group, &s.priority1Channel,
                  &s.priority2Group, &s.priority2Channel})
    Field(io, *b);
}

template <class Io, class A>
void AlertIo(Io& io, A& a) {
  for (auto* b : {&a.alarmMode, &a.idCodeType, &a.idCodeNumber, &a.alarmTime, &a.alarmTxTime,
                  &a.alarmRxTime, &a.channelSelect, &a.emergencyChannel, &a.alarmCycle,
                  &a.autoDetect, &a.preAlertTime, &a.loneWorkerTime})
    Field(io, *b);
}

template <class Io, class E>
void CommBookEntryIo(Io& io, E& e) {
  Field(io, e.position);
  Field(io, e.callId);
  Field(io, e.name);
}

template <class Io, class R>
void RecordIo(Io& io, R& r) {
  Field(io, r.modelName);
  Field(io, r.bandCode);
  DtmfIo(io, r.dtmf);
  TwoToneIo(io, r.twoTone);
  FiveToneIo(io, r.fiveTone);
  OptionIo(io, r.option);
  ScanIo(io, r.scan);
  AlertIo(io, r.alert);
  Field(io, r.channelCount);
  for (auto& e : r.commBook) CommBookEntryIo(io, e);
  Field(io, r.fiveToneDecodeTime);
  for (auto& b : r.optionExtra) Field(io, b);
}

}  // namespace

std::vector<std::uint8_t> StoreConfigRecord(const ConfigRecord& record) {
  StoredWriter out;
  RecordIo(out, record);
  assert(out.Size() == kConfigRecordStoredSize);
  return out.Take();
}

std::optional<ConfigRecord> LoadConfigRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kConfigRecordStoredSize) return std::nullopt;
  StoredReader in(bytes.first(kConfigRecordStoredSize));
  ConfigRecord record;
  RecordIo(in, record);
  if (in.Overran()) return std::nullopt;
  return record;
}

void StoreCommBookEntry(StoredWriter& out, const CommBookEntry& entry) {
  CommBookEntryIo(out, entry);
}
void LoadCommBookEntry(StoredReader& in, CommBookEntry& entry) { CommBookEntryIo(in, entry); }

}  // namespace krv
