// Stored form of ChannelRecord: 108 bytes, the companion (".fre") file's record.

#include "base/stored_bytes.h"
#include "model/stored_forms.h"

namespace krv {
namespace {

inline void Field(StoredWriter& w, const std::int16_t& v) { w.I16(v); }
inline void Field(StoredReader& r, std::int16_t& v) { v = r.I16(); }
template <std::size_t N>
void Field(StoredWriter& w, const FixedText<N>& t) { w.Text(t); }
template <std::size_t N>
void Field(StoredReader& r, FixedText<N>& t) { r.Text(t); }

template <class Io, class C>
void ChannelIo(Io& io, C& c) {
  Field(io, c.number);       // 0
  Field(io, c.inUse);        // 2
  Field(io, c.scanSkip);     // 4
  Field(io, c.rxFrequency);  // 6, text 9
  Field(io, c.offset);       // 15, text 9
  Field(io, c.name);         // 24, text 7
  Field(io, c.step);         // 31
  Field(io, c.txInhibit);
  Field(io, c.bandwidth);
  Field(io, c.txToneInvert);
  Field(io, c.txDcsIndexHigh);
  Field(io, c.reserved41);
  Field(io, c.reserved43);
  Field(io, c.reserved45);
  Field(io, c.offsetDirection);  // 47
  Field(io, c.txPower);
  Field(io, c.talkAround);
  Field(io, c.rxToneInvert);
  Field(io, c.rxDcsIndexHigh);
  Field(io, c.compander);
  Field(io, c.reserved59);
  Field(io, c.txToneType);  // 61
  Field(io, c.rxToneType);
  Field(io, c.txCtcssIndex);
  Field(io, c.rxCtcssIndex);
  Field(io, c.txDcsIndex);
  Field(io, c.rxDcsIndex);
  Field(io, c.signalling);  // 73
  Field(io, c.reserved75);
  Field(io, c.twoToneCode);
  Field(io, c.fiveToneCode);
  Field(io, c.pttId);  // 81
  Field(io, c.reverse);
  Field(io, c.scrambler);
  Field(io, c.dtmfPttId);
  Field(io, c.fiveTonePttId);
  Field(io, c.squelchMode);
  Field(io, c.dtmfCodeIndex);  // 93
  Field(io, c.extraDisplay);
  Field(io, c.busyLock);
  Field(io, c.spare99);
  Field(io, c.pttIdDecode);  // 101
  Field(io, c.pttIdCode);    // 103, text 5
}

}  // namespace

std::vector<std::uint8_t> StoreChannelRecord(const ChannelRecord& channel) {
  StoredWriter out;
  ChannelIo(out, channel);
  return out.Take();
}

std::optional<ChannelRecord> LoadChannelRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kChannelRecordStoredSize) return std::nullopt;
  StoredReader in(bytes.first(kChannelRecordStoredSize));
  ChannelRecord channel;
  ChannelIo(in, channel);
  if (in.Overran()) return std::nullopt;
  return channel;
}

}  // namespace krv
