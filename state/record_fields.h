/*
 * Describes each record's members as data, so generic code can walk them. F builds a Field that
 * holds a member's name, its pointer-to-member and its stored byte order. Each List specialisation
 * keeps a constexpr tuple of these, and ForEach calls a visitor once per Field. Nested groups and
 * arrays appear as single fields whose member type may itself be Listed, so a walker can descend
 * by calling ForEach on that type. The detail namespace counts each aggregate's members, and the
 * static_asserts at the end compare that count with the length of its list.
 */
#pragma once
// One field list per record: each member under its name, in stored order, with
// the byte order of its stored form where that is not the usual little-endian.
// The stored forms, the listings (show, JSON), the modified check and the
// editors' plain bindings all walk these lists, so a member added to a record
// and not to its list fails to compile (see the member count check below).

#include <cstddef>
#include <tuple>
#include <type_traits>

#include "state/channel_record.h"
#include "state/config_record.h"

namespace krv::fields {

// Stored byte order of a 16-bit member. Signed members and unmarked unsigned
// ones are little-endian; the 2-Tone group keeps some high byte first.
enum class Order { LowFirst, HighFirst };

// A literal type holding a pointer-to-member, so each list can be a constexpr tuple. record_type
// and member_type let a visitor recover both types from a field alone, for example to test
// Listed<member_type> before descending.
template <class Record, class Member>
struct Field {
  const char* name;
  Member Record::*member;
  // The order travels with the field because a member's C++ type does not tell it: firstTone and
  // toneA are both uint16 yet stored with different byte orders.
  Order order = Order::LowFirst;

  using record_type = Record;
  using member_type = Member;
  // r.*member reaches this member of the given record. The non-const overload lets a visitor
  // assign through the field; the const one serves read-only walks.
  constexpr Member& Of(Record& r) const { return r.*member; }
  constexpr const Member& Of(const Record& r) const { return r.*member; }
};

// Deduces Record and Member from the pointer-to-member, so no entry names types: F("digits",
// &T::digits) in DtmfCodeOf<24> yields Field<DtmfCodeOf<24>, FixedText<24>>.
template <class Record, class Member>
constexpr Field<Record, Member> F(const char* name, Member Record::*member,
                                  Order order = Order::LowFirst) {
  return {name, member, order};
}

// List<T>::fields: a tuple of Field, one per member of T, in stored order.
template <class T>
struct List;

// The primary List is declared but never defined, so for an unlisted type List<T>::fields is
// ill-formed and the concept is false. ForEach on such a type is then rejected at its constraint.
template <class T>
concept Listed = requires {
  List<T>::fields;
};

// Calls fn(field) for each field of T's list, in order.
template <Listed T, class Fn>
constexpr void ForEach(Fn&& fn) {
  // std::apply spreads the tuple into a pack, and the comma fold calls fn on each field left to
  // right, so visits follow stored order. fn must be callable with every Field type the list
  // holds, such as a generic lambda.
  std::apply([&fn](const auto&... field) { (fn(field), ...); }, List<T>::fields);
}

// One partial specialisation covers both DtmfCode (N = 24) and DtmfShortCode (N = 14); the
// static_assert below checks each instantiation.
template <std::size_t N>
struct List<DtmfCodeOf<N>> {
  using T = DtmfCodeOf<N>;
  static constexpr auto fields = std::make_tuple(F("digits", &T::digits), F("length", &T::length));
};

template <>
struct List<DtmfSettings> {
  using T = DtmfSettings;
  // Array members such as memoryCode are one entry each; their elements use DtmfCodeOf's own list.
  static constexpr auto fields = std::make_tuple(
      F("memoryCode", &T::memoryCode), F("pttIdBeginCode", &T::pttIdBeginCode),
      F("pttIdEndCode", &T::pttIdEndCode), F("killCode", &T::killCode), F("stunCode", &T::stunCode),
      F("aniMode", &T::aniMode), F("sendDurationIndex", &T::sendDurationIndex),
      F("pttIdMode", &T::pttIdMode), F("selfId", &T::selfId), F("separatorCode", &T::separatorCode),
      F("groupCode", &T::groupCode), F("decodeResponse", &T::decodeResponse),
      F("firstDigitDelay", &T::firstDigitDelay), F("preSendDelay", &T::preSendDelay),
      F("resetTime", &T::resetTime), F("postSendDelay", &T::postSendDelay),
      F("pauseTime", &T::pauseTime), F("sideTone", &T::sideTone));
};

template <>
struct List<TwoToneCode> {
  using T = TwoToneCode;
  static constexpr auto H = Order::HighFirst;
  static constexpr auto fields =
      std::make_tuple(F("empty", &T::empty), F("tone1Divider", &T::tone1Divider, H),
                      F("tone2Divider", &T::tone2Divider, H), F("tone1", &T::tone1, H),
                      F("tone2", &T::tone2, H), F("name", &T::name));
};

template <>
struct List<TwoToneSettings> {
  using T = TwoToneSettings;
  static constexpr auto H = Order::HighFirst;
  // firstTone, secondTone and both dividers are high byte first, while toneA to toneD keep the
  // default, as the group's comment in config_record.h describes.
  static constexpr auto fields =
      std::make_tuple(F("firstTone", &T::firstTone, H), F("secondTone", &T::secondTone, H),
                      F("sequence", &T::sequence), F("firstDivider", &T::firstDivider, H),
                      F("secondDivider", &T::secondDivider, H), F("setting60307", &T::setting60307),
                      F("decodeAnswer", &T::decodeAnswer), F("sideTone", &T::sideTone),
                      F("toneA", &T::toneA), F("toneB", &T::toneB), F("toneC", &T::toneC),
                      F("toneD", &T::toneD), F("setting60045", &T::setting60045),
                      F("setting60046", &T::setting60046), F("setting60047", &T::setting60047),
                      F("setting60048", &T::setting60048), F("codes", &T::codes));
};

template <>
struct List<FiveToneInfoCode> {
  using T = FiveToneInfoCode;
  static constexpr auto fields =
      std::make_tuple(F("function", &T::function), F("answer", &T::answer),
                      F("codeLength", &T::codeLength), F("code", &T::code), F("name", &T::name));
};

template <>
struct List<FiveToneCode> {
  using T = FiveToneCode;
  static constexpr auto fields =
      std::make_tuple(F("empty", &T::empty), F("spare", &T::spare), F("standard", &T::standard),
                      F("codeLength", &T::codeLength), F("toneLength", &T::toneLength),
                      F("code", &T::code), F("name", &T::name));
};

template <>
struct List<FiveToneSettings> {
  using T = FiveToneSettings;
  static constexpr auto fields = std::make_tuple(
      F("reservedByte", &T::reservedByte), F("decodeAnswer", &T::decodeAnswer),
      F("standard", &T::standard), F("ownIdLength", &T::ownIdLength),
      F("toneLength", &T::toneLength), F("ownId", &T::ownId), F("setting60307", &T::setting60307),
      F("setting60081", &T::setting60081), F("setting60308", &T::setting60308),
      F("setting60309", &T::setting60309), F("firstDigitDelay", &T::firstDigitDelay),
      F("pauseTime", &T::pauseTime), F("pauseCode", &T::pauseCode), F("sideTone", &T::sideTone),
      F("separatorDigit", &T::separatorDigit), F("infoCodes", &T::infoCodes),
      F("pttIdBegin", &T::pttIdBegin), F("pttIdEnd", &T::pttIdEnd),
      F("specialCalls", &T::specialCalls));
};

template <>
struct List<OptionSettings> {
  using T = OptionSettings;
  static constexpr auto fields =
      std::make_tuple(F("optionValues", &T::optionValues), F("powerOnMessage", &T::powerOnMessage),
                      F("powerOnPasswordEnabled", &T::powerOnPasswordEnabled),
                      F("powerOnPassword", &T::powerOnPassword));
};

template <>
struct List<ScanSettings> {
  using T = ScanSettings;
  static constexpr auto fields = std::make_tuple(
      F("scanEnable", &T::scanEnable), F("priorityMode", &T::priorityMode),
      F("revertChannel", &T::revertChannel), F("lookBackTimeA", &T::lookBackTimeA),
      F("lookBackTimeB", &T::lookBackTimeB), F("rxResumeDelay", &T::rxResumeDelay),
      F("txResumeDelay", &T::txResumeDelay), F("scanType", &T::scanType),
      F("scanEntryTone", &T::scanEntryTone), F("waitTime", &T::waitTime),
      F("priority1Group", &T::priority1Group), F("priority1Channel", &T::priority1Channel),
      F("priority2Group", &T::priority2Group), F("priority2Channel", &T::priority2Channel));
};

template <>
struct List<AlertSettings> {
  using T = AlertSettings;
  static constexpr auto fields = std::make_tuple(
      F("alarmMode", &T::alarmMode), F("idCodeType", &T::idCodeType),
      F("idCodeNumber", &T::idCodeNumber), F("alarmTime", &T::alarmTime),
      F("alarmTxTime", &T::alarmTxTime), F("alarmRxTime", &T::alarmRxTime),
      F("channelSelect", &T::channelSelect), F("emergencyChannel", &T::emergencyChannel),
      F("alarmCycle", &T::alarmCycle), F("autoDetect", &T::autoDetect),
      F("preAlertTime", &T::preAlertTime), F("loneWorkerTime", &T::loneWorkerTime));
};

template <>
struct List<CommBookEntry> {
  using T = CommBookEntry;
  static constexpr auto fields =
      std::make_tuple(F("position", &T::position), F("callId", &T::callId), F("name", &T::name));
};

// The group members carry the names the listings have always used.
template <>
struct List<ConfigRecord> {
  using T = ConfigRecord;
  // The channels are not in this record: Configuration holds them beside it, so only channelCount
  // appears here.
  static constexpr auto fields = std::make_tuple(
      F("modelName", &T::modelName), F("bandCode", &T::bandCode), F("DtmfSettings", &T::dtmf),
      F("TwoToneSettings", &T::twoTone), F("FiveToneSettings", &T::fiveTone),
      F("OptionSettings", &T::option), F("ScanSettings", &T::scan), F("AlertSettings", &T::alert),
      F("channelCount", &T::channelCount), F("CommBook", &T::commBook),
      F("fiveToneDecodeTime", &T::fiveToneDecodeTime), F("optionExtra", &T::optionExtra));
};

template <>
struct List<ChannelRecord> {
  using T = ChannelRecord;
  // Every member here is int16 or FixedText, so no entry passes an order. Keep the entries in the
  // order of the 108-byte stored form, because the count check below cannot see order.
  static constexpr auto fields = std::make_tuple(
      F("number", &T::number), F("inUse", &T::inUse), F("scanSkip", &T::scanSkip),
      F("rxFrequency", &T::rxFrequency), F("offset", &T::offset), F("name", &T::name),
      F("step", &T::step), F("txInhibit", &T::txInhibit), F("bandwidth", &T::bandwidth),
      F("txToneInvert", &T::txToneInvert), F("txDcsIndexHigh", &T::txDcsIndexHigh),
      F("reserved41", &T::reserved41), F("reserved43", &T::reserved43),
      F("reserved45", &T::reserved45), F("offsetDirection", &T::offsetDirection),
      F("txPower", &T::txPower), F("talkAround", &T::talkAround),
      F("rxToneInvert", &T::rxToneInvert), F("rxDcsIndexHigh", &T::rxDcsIndexHigh),
      F("compander", &T::compander), F("reserved59", &T::reserved59),
      F("txToneType", &T::txToneType), F("rxToneType", &T::rxToneType),
      F("txCtcssIndex", &T::txCtcssIndex), F("rxCtcssIndex", &T::rxCtcssIndex),
      F("txDcsIndex", &T::txDcsIndex), F("rxDcsIndex", &T::rxDcsIndex),
      F("signalling", &T::signalling), F("reserved75", &T::reserved75),
      F("twoToneCode", &T::twoToneCode), F("fiveToneCode", &T::fiveToneCode), F("pttId", &T::pttId),
      F("reverse", &T::reverse), F("scrambler", &T::scrambler), F("dtmfPttId", &T::dtmfPttId),
      F("fiveTonePttId", &T::fiveTonePttId), F("squelchMode", &T::squelchMode),
      F("dtmfCodeIndex", &T::dtmfCodeIndex), F("extraDisplay", &T::extraDisplay),
      F("busyLock", &T::busyLock), F("spare99", &T::spare99), F("pttIdDecode", &T::pttIdDecode),
      F("pttIdCode", &T::pttIdCode));
};

// ---- every member listed ----------------------------------------------------
// The number of members of an aggregate, counted by how many initialisers it
// accepts; a record whose list is shorter does not compile.
namespace detail {
// The conversion operator is declared but never defined. It appears only inside the unevaluated
// requires expression, so nothing calls or links it.
struct AnyMember {
  template <class U>
  operator U() const;  // NOLINT: converts to any member type, never called
};
// Adds one AnyMember per step while brace initialisation still compiles, and returns the count at
// the last success. For example, AlertSettings accepts 12 initialisers and rejects 13, giving 12.
// A nested group or array takes a single AnyMember whole, since AnyMember converts to it, so it
// counts once, matching its single list entry.
template <class T, class... Seen>
constexpr std::size_t MemberCount() {
  if constexpr (requires { T{Seen{}..., AnyMember{}}; })
    return MemberCount<T, Seen..., AnyMember>();
  else
    return sizeof...(Seen);
}
template <class T>
constexpr bool Complete() {
  // fields is constexpr, so decltype gives a const tuple; the const is stripped before tuple_size
  // reads how many F entries the list has.
  return MemberCount<T>() == std::tuple_size_v<std::remove_const_t<decltype(List<T>::fields)>>;
}
}  // namespace detail

// A struct member added without its F entry makes MemberCount exceed the list length and stops the
// build here. The check compares counts only, so a renamed or reordered entry still passes.
static_assert(detail::Complete<DtmfCode>() && detail::Complete<DtmfShortCode>());
static_assert(detail::Complete<DtmfSettings>());
static_assert(detail::Complete<TwoToneCode>() && detail::Complete<TwoToneSettings>());
static_assert(detail::Complete<FiveToneInfoCode>() && detail::Complete<FiveToneCode>());
static_assert(detail::Complete<FiveToneSettings>());
static_assert(detail::Complete<OptionSettings>());
static_assert(detail::Complete<ScanSettings>() && detail::Complete<AlertSettings>());
static_assert(detail::Complete<CommBookEntry>());
// ConfigRecord's check counts only its twelve direct members, each group as one, which is why
// every group above needs its own assert.
static_assert(detail::Complete<ConfigRecord>());
static_assert(detail::Complete<ChannelRecord>());

}  // namespace krv::fields
