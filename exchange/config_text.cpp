/*
 * Converts a Configuration to and from a YAML text, sets single values by path and lists the
 * differences between two configurations. Leaf and LeafOf reduce every integer or fixed-width text
 * of a record to one view. ScalarOf shows a leaf in user terms: step, tone and DTMF memory names,
 * value names, and MHz frequencies. When a stored value has no such form it falls back to !raw or
 * !bytes, and SetLeaf reverses all of this so that writing and reading back restore the same
 * bytes. Writer and Reader walk the fields::ForEach reflection, and Reader gathers ValueProblems
 * with their lines instead of stopping at the first. ReadConfigurationText, SetConfigurationValue
 * and SetChannelField each work on a copy and hand it over only when nothing is refused.
 */
#include "exchange/config_text.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/bilingual_text.h"
#include "editors/channel_apply.h"
#include "formats/band_table.h"
#include "formats/frequency.h"
#include "formats/tone_tables.h"
#include "formats/value_names.h"
#include "model/channel_table.h"
#include "model/record_io.h"

namespace krv {
namespace {

// Tag names without their '!'; SetLeaf compares the node's tag with '!' put in front.
constexpr const char* kRawTag = "raw";
constexpr const char* kBytesTag = "bytes";
// Configuration keys handled apart from the record's fields: the channel table, and its count,
// which is never written or read because it follows from the channels listed.
constexpr const char* kChannels = "channels";
constexpr const char* kChannelCount = "channelCount";

// ---- user terms -------------------------------------------------------------

// How a field's stored value reads in user terms.
// List: a position in a list of texts (steps, tones; another number takes
// !raw). Named: an enumerated field, by the name of its value or, for a value
// without a name and for texts of older versions, by its number.
enum class TermKind { None, List, Named, RxFrequency, Offset };

using NameList = const std::vector<std::string>& (*)(int bandCode);

// names serves only List terms and named only Named terms; a None term reads and writes plain
// numbers and texts.
struct Term {
  TermKind kind = TermKind::None;
  NameList names = nullptr;
  const ValueNames* named = nullptr;
};

// A field without value names gets a None term, so it reads and writes as a plain number.
Term NamedTerm(const ValueNames* names) {
  return names ? Term{TermKind::Named, nullptr, names} : Term{};
}

// The lists are function-local statics so that the returned references stay valid for every
// caller.
const std::vector<std::string>& StepNames(int bandCode) {
  // Two step lists: the VHF bands' and the others'.
  static const std::vector<std::string> vhf = StepList(2);
  static const std::vector<std::string> others = StepList(49);
  return IsVhfBand(bandCode) ? vhf : others;
}
// The band is ignored: the tone tables are the same in every band, and the list is copied once
// from the table.
const std::vector<std::string>& CtcssNames(int) {
  static const std::vector<std::string> names(CtcssTable.begin(), CtcssTable.end());
  return names;
}
const std::vector<std::string>& DcsNames(int) {
  static const std::vector<std::string> names(DcsTable.begin(), DcsTable.end());
  return names;
}
// The names are M1..M16, so a stored index of 0 reads "M1".
const std::vector<std::string>& DtmfMemoryNames(int) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (int i = 1; i <= 16; ++i) list.push_back("M" + std::to_string(i));
    return list;
  }();
  return names;
}

// Records without a specialisation below have no user terms: their numbers and texts read and
// write as stored.
template <class T>
Term TermOf(std::string_view) {
  return {};
}

template <>
Term TermOf<ChannelRecord>(std::string_view field) {
  // Channel fields with a list or frequency term; any other channel field takes its value names
  // when ChannelValueNames has some.
  static const std::map<std::string_view, Term> terms = {
      {"rxFrequency", {TermKind::RxFrequency, nullptr}},
      {"offset", {TermKind::Offset, nullptr}},
      {"step", {TermKind::List, StepNames}},
      {"txCtcssIndex", {TermKind::List, CtcssNames}},
      {"rxCtcssIndex", {TermKind::List, CtcssNames}},
      {"txDcsIndex", {TermKind::List, DcsNames}},
      {"rxDcsIndex", {TermKind::List, DcsNames}},
      {"dtmfCodeIndex", {TermKind::List, DtmfMemoryNames}},
  };
  const auto it = terms.find(field);
  return it == terms.end() ? NamedTerm(ChannelValueNames(field)) : it->second;
}

template <>
Term TermOf<DtmfSettings>(std::string_view field) {
  return NamedTerm(SettingsValueNames("DtmfSettings", field));
}
template <>
Term TermOf<ScanSettings>(std::string_view field) {
  return NamedTerm(SettingsValueNames("ScanSettings", field));
}
template <>
Term TermOf<AlertSettings>(std::string_view field) {
  return NamedTerm(SettingsValueNames("AlertSettings", field));
}

// ---- frequencies: 9-digit stored texts in 10 Hz units ------------------------

constexpr std::string_view kNone = "none";

// Example: 44500625 gives "445" + "." + "00625"; the fraction is padded with zeros to five digits.
std::string UnitsAsMHz(std::int64_t units) {
  std::string fraction = std::to_string(units % 100000);
  fraction.insert(0, 5 - fraction.size(), '0');
  return std::to_string(units / 100000) + "." + fraction;
}

// "445.00625" -> 44500625; nothing when not a plain decimal with at most five places.
std::optional<std::int64_t> MHzAsUnits(std::string_view text) {
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  // At most four whole digits plus five fraction digits keeps the result within the nine digits
  // stored. "445.5" pads to 44550000 and "445." gives 44500000, while ".5", signs and spaces are
  // refused.
  if (whole.empty() || whole.size() > 4 || fraction.size() > 5) return std::nullopt;
  std::int64_t units = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    units = units * 10 + (c - '0');
  }
  for (std::size_t i = 0; i < 5; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    units = units * 10 + (c - '0');
  }
  return units;
}

// The receive limits in 10 Hz units, and their text as refusals quote it.
struct RxBand {
  std::int64_t low = 0, high = 0;
  std::string text;
};

// Example: a limit of 400 MHz becomes llround(400 × 100000) = 40000000.
RxBand ComputeRxBand(int bandCode) {
  const BandLimits limits = ParseBandLimits(BandTextForCode(bandCode));
  RxBand band{std::llround(limits.rxLowMHz * 100000), std::llround(limits.rxHighMHz * 100000), ""};
  band.text = UnitsAsMHz(band.low) + " - " + UnitsAsMHz(band.high);
  return band;
}

// Codes 0..255 are computed once on first use. Any other code is computed on each call into a
// thread_local, so that reference holds only until the next such call on the same thread.
const RxBand& RxBandOf(int bandCode) {
  static const std::array<RxBand, 256> bands = [] {
    std::array<RxBand, 256> all;
    for (int code = 0; code < 256; ++code)
      all[static_cast<std::size_t>(code)] = ComputeRxBand(code);
    return all;
  }();
  if (bandCode < 0 || bandCode > 255) {
    static thread_local RxBand other;
    other = ComputeRxBand(bandCode);
    return other;
  }
  return bands[static_cast<std::size_t>(bandCode)];
}

// ---- leaves -------------------------------------------------------------------

enum class Kind { I16, U8, U16, Text };

// One number or text of a record, wherever it lies.
struct Leaf {
  Kind kind;
  // Points into a record that the Leaf does not own; a Leaf must not outlive the record it was
  // made from.
  void* at;
  std::size_t length = 0;  // texts

  // Widens the stored integer; a text leaf gives 0.
  std::int64_t Number() const {
    switch (kind) {
      case Kind::I16:
        return *static_cast<const std::int16_t*>(at);
      case Kind::U8:
        return *static_cast<const std::uint8_t*>(at);
      case Kind::U16:
        return *static_cast<const std::uint16_t*>(at);
      case Kind::Text:
        break;
    }
    return 0;
  }
  // The limits of the stored type, which SetLeaf checks before SetNumber narrows a value; a text
  // leaf gives {0, 0}.
  std::pair<std::int64_t, std::int64_t> Range() const {
    switch (kind) {
      case Kind::I16:
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
      case Kind::U8:
        return {0, 255};
      case Kind::U16:
        return {0, 65535};
      case Kind::Text:
        break;
    }
    return {0, 0};
  }
  // Narrows with static_cast and does no range check, so callers test Range first.
  void SetNumber(std::int64_t v) const {
    switch (kind) {
      case Kind::I16:
        *static_cast<std::int16_t*>(at) = static_cast<std::int16_t>(v);
        break;
      case Kind::U8:
        *static_cast<std::uint8_t*>(at) = static_cast<std::uint8_t>(v);
        break;
      case Kind::U16:
        *static_cast<std::uint16_t*>(at) = static_cast<std::uint16_t>(v);
        break;
      case Kind::Text:
        break;
    }
  }
  std::string_view Text() const { return {static_cast<const char*>(at), length}; }
  // Copies at most length bytes and fills the rest with spaces; SetLeaf refuses longer texts
  // before they get here.
  void SetText(std::string_view bytes) const {
    char* chars = static_cast<char*>(at);
    for (std::size_t i = 0; i < length; ++i) chars[i] = i < bytes.size() ? bytes[i] : ' ';
  }
};

template <class T>
Leaf LeafOf(T& value) {
  using U = std::remove_const_t<T>;
  // The const_cast lets one Leaf type serve both reading and writing; Writer and ListLeaves only
  // read through it.
  void* at = const_cast<U*>(&value);
  if constexpr (std::is_same_v<U, std::int16_t>) {
    return {Kind::I16, at};
  } else if constexpr (std::is_same_v<U, std::uint8_t>) {
    return {Kind::U8, at};
  } else if constexpr (std::is_same_v<U, std::uint16_t>) {
    return {Kind::U16, at};
  } else {
    // Any other member type fails to compile here.
    static_assert(fields::IsFixedText<U>::value);
    return {Kind::Text, &const_cast<U&>(value)[0], U::kLength};
  }
}

template <class T>
constexpr bool kIsLeaf = std::is_integral_v<std::remove_const_t<T>> ||
                         fields::IsFixedText<std::remove_const_t<T>>::value;

// Printable ASCII only, 0x20 to 0x7e; anything else is written as !bytes.
bool IsPlainText(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// Two upper-case hex digits per byte, high nibble first.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
  // Each byte takes exactly two digits, so an odd length is refused. from_chars with base 16
  // accepts either case but no sign or prefix.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

// How a leaf is written: a plain scalar, a quoted text, or tagged.
struct Scalar {
  // Raw is a number tagged !raw, RawQuoted a printable text tagged !raw, and Bytes a hex string
  // tagged !bytes.
  enum Form { Plain, Quoted, Raw, RawQuoted, Bytes } form = Plain;
  std::string text;
};

// A text as readers see it, when writing that back gives the same bytes.
std::optional<std::string> ReadableText(std::string_view bytes) {
  const std::string stripped = StripFixedText(bytes);
  if (!IsPlainText(stripped)) return std::nullopt;
  std::string padded = stripped;
  padded.resize(bytes.size(), ' ');
  if (padded != bytes) return std::nullopt;
  return stripped;
}

// For a List number, an index inside the list shows its name and any other index shows !raw. A
// receive frequency inside the band shows as MHz. One outside the band, or stored bytes that do
// not parse, shows as !raw text when printable and as !bytes otherwise. This is because SetLeaf
// refuses out-of-band receive MHz, so a plain MHz form would not read back. Offsets show as MHz
// whenever they parse.
Scalar ScalarOf(const Leaf& leaf, const Term& term, int bandCode) {
  if (leaf.kind != Kind::Text) {
    const std::int64_t v = leaf.Number();
    if (term.kind == TermKind::List) {
      const auto& names = term.names(bandCode);
      if (v >= 0 && v < static_cast<std::int64_t>(names.size()))
        return {Scalar::Plain, names[static_cast<std::size_t>(v)]};
      return {Scalar::Raw, std::to_string(v)};
    }
    if (term.kind == TermKind::Named)
      return {Scalar::Plain, NameOrNumber(*term.named, static_cast<int>(v))};
    return {Scalar::Plain, std::to_string(v)};
  }
  const std::string_view bytes = leaf.Text();
  if (term.kind == TermKind::RxFrequency || term.kind == TermKind::Offset) {
    // Only the receive frequency has the "none" form; it stands for the stored no-frequency text.
    if (term.kind == TermKind::RxFrequency && bytes == kNoFrequency)
      return {Scalar::Plain, std::string(kNone)};
    if (const auto units = StoredFrequencyUnits(bytes)) {
      const RxBand band = RxBandOf(bandCode);
      if (term.kind == TermKind::Offset || (*units >= band.low && *units <= band.high))
        return {Scalar::Plain, UnitsAsMHz(*units)};
    }
    if (IsPlainText(bytes)) return {Scalar::RawQuoted, std::string(bytes)};
    return {Scalar::Bytes, Hex(bytes)};
  }
  if (const auto text = ReadableText(bytes)) return {Scalar::Quoted, *text};
  return {Scalar::Bytes, Hex(bytes)};
}

// A printable text in double quotes.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// As the text shows a scalar, and as the differences list it.
std::string Shown(const Scalar& s) {
  switch (s.form) {
    case Scalar::Plain:
      return s.text;
    case Scalar::Quoted:
      return Quoted(s.text);
    case Scalar::Raw:
      return "!raw " + s.text;
    case Scalar::RawQuoted:
      return "!raw " + Quoted(s.text);
    case Scalar::Bytes:
      return "!bytes " + Quoted(s.text);
  }
  return s.text;
}

// The whole text must be a base-10 integer; from_chars takes a leading '-' but no '+', no spaces
// and no trailing characters.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

// Case-insensitive ASCII comparison, so "none", "None" and "NONE" are the same name.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// At most 12 names are shown, then an ellipsis, so refusals for long lists stay short.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  const std::size_t shown = std::min<std::size_t>(names.size(), 12);
  for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + names[i];
  if (shown < names.size()) out += ", …";
  return out;
}

// Why a value is refused, in the interface's language (CSV import in the
// window); the command line and the files' own terms are English.
namespace refusal {
constexpr BilingualText kLonger = {"longer than %1 characters", "长于 %1 个字符"};
constexpr BilingualText kNotMHz = {"not a frequency in MHz: \"%1\"",
                                   "不是以 MHz 为单位的频率：“%1”"};
constexpr BilingualText kOutsideBand = {"%1 MHz is outside the band (%2 MHz)",
                                        "%1 MHz 超出频段（%2 MHz）"};
constexpr BilingualText kNoneOfRaw = {"\"%1\" is none of %2 (a stored number takes !raw)",
                                      "“%1”不是 %2 之一（存储的数值请用 !raw）"};
constexpr BilingualText kNoneOf = {"\"%1\" is none of %2 (or a stored number)",
                                   "“%1”不是 %2 之一（或存储的数值）"};
constexpr BilingualText kNotWhole = {"not a whole number: \"%1\"", "不是整数：“%1”"};
constexpr BilingualText kOutside = {"%1 is outside %2..%3", "%1 超出 %2..%3"};
}  // namespace refusal

// Sets a leaf from its scalar; the reason when refused.
std::optional<std::string> SetLeaf(const Leaf& leaf, const Term& term, int bandCode,
                                   const std::string& tag, const std::string& text,
                                   int language = kEnglish) {
  // The empty tag, "!" and "?" are the untagged forms the parser reports; any other tag than !raw
  // or !bytes is refused.
  const bool raw = tag == std::string("!") + kRawTag;
  const bool bytes = tag == std::string("!") + kBytesTag;
  if (!tag.empty() && tag != "!" && tag != "?" && !raw && !bytes) return "unknown tag " + tag;
  if (leaf.kind == Kind::Text) {
    // !bytes needs exactly two hex digits per byte of the field, e.g. 18 digits for a 9-byte
    // field.
    if (bytes) {
      const auto decoded = FromHex(text);
      if (!decoded || decoded->size() != leaf.length)
        return "!bytes takes " + std::to_string(2 * leaf.length) + " hex digits";
      leaf.SetText(*decoded);
      return std::nullopt;
    }
    // !raw, or a text field without terms, stores the text as given, padded with spaces, as long
    // as it fits.
    if (raw || term.kind == TermKind::None) {
      if (text.size() > leaf.length)
        return FillIn(Pick(refusal::kLonger, language), {std::to_string(leaf.length)});
      leaf.SetText(text);
      return std::nullopt;
    }
    if (term.kind == TermKind::RxFrequency && SameName(text, kNone)) {
      leaf.SetText(kNoFrequency);
      return std::nullopt;
    }
    // Only a receive frequency is held to the band; an offset may be any value MHzAsUnits accepts.
    const auto units = MHzAsUnits(text);
    if (!units) return FillIn(Pick(refusal::kNotMHz, language), {text});
    if (term.kind == TermKind::RxFrequency) {
      const RxBand band = RxBandOf(bandCode);
      if (*units < band.low || *units > band.high)
        return FillIn(Pick(refusal::kOutsideBand, language), {text, band.text});
    }
    // MHzAsUnits gives at most nine digits, so the padding count never goes negative. Example: an
    // offset of "5" becomes 500000, stored as "000500000".
    std::string stored = std::to_string(*units);
    stored.insert(0, 9 - stored.size(), '0');
    leaf.SetText(stored);
    return std::nullopt;
  }
  if (bytes) return "!bytes is for texts";
  // A list value is matched by name, case-insensitively, and its index is stored; !raw goes on to
  // the number path below.
  if (term.kind == TermKind::List && !raw) {
    const auto& names = term.names(bandCode);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (SameName(names[i], text)) {
        leaf.SetNumber(static_cast<std::int64_t>(i));
        return std::nullopt;
      }
    }
    return FillIn(Pick(refusal::kNoneOfRaw, language), {text, JoinNames(names)});
  }
  // A whole number falls through to the range check, so texts that give an enumerated value by its
  // number still read.
  if (term.kind == TermKind::Named && !raw && !WholeNumber(text)) {
    if (const ValueName* named = FindName(*term.named, text)) {
      leaf.SetNumber(named->value);
      return std::nullopt;
    }
    std::vector<std::string> names;
    for (const ValueName& v : term.named->values) names.emplace_back(v.name);
    return FillIn(Pick(refusal::kNoneOf, language), {text, JoinNames(names)});
  }
  // The number is checked against the stored type before narrowing. Example: 300 for a U8 field is
  // refused as "300 is outside 0..255".
  const auto v = WholeNumber(text);
  const auto [low, high] = leaf.Range();
  if (!v) return FillIn(Pick(refusal::kNotWhole, language), {text});
  if (*v < low || *v > high)
    return FillIn(Pick(refusal::kOutside, language),
                  {std::to_string(*v), std::to_string(low), std::to_string(high)});
  leaf.SetNumber(*v);
  return std::nullopt;
}

// ---- writing the text -----------------------------------------------------------

// Writes the text by hand: every scalar's form is known here, and the
// library's emitter would take most of the time of an export.
struct Writer {
  std::string& out;
  int bandCode;

  // A leaf goes on the key's line, an array of leaves as an inline list, an array of records as "-
  // " items, and a record as its members two spaces deeper.
  template <class T>
  void Value(const T& value, const Term& term, int indent) {
    if constexpr (kIsLeaf<T>) {
      out += ' ';
      out += Shown(ScalarOf(LeafOf(value), term, bandCode));
      out += '\n';
    } else if constexpr (fields::IsArray<T>::value) {
      using E = typename T::value_type;
      if constexpr (kIsLeaf<E>) {
        out += " [";
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (i) out += ", ";
          out += Shown(ScalarOf(LeafOf(value[i]), term, bandCode));
        }
        out += "]\n";
      } else {
        out += '\n';
        for (const auto& element : value) Members(element, "", indent + 2, true);
      }
    } else {
      out += '\n';
      Members(value, "", indent + 2, false);
    }
  }

  // Every member but skip, at indent; listItem: the first behind "- ".
  template <class T>
  void Members(const T& value, std::string_view skip, int indent, bool listItem) {
    bool first = true;
    fields::ForEach<T>([&](const auto& field) {
      if (skip == field.name) return;
      if (listItem && first) {
        out.append(static_cast<std::size_t>(indent), ' ');
        out += "- ";
      } else {
        // The later members of a list item line up two spaces past the "- ".
        out.append(static_cast<std::size_t>(indent + (listItem ? 2 : 0)), ' ');
      }
      first = false;
      out += field.name;
      out += ':';
      // List items pass the deeper indent on, so nested groups sit under the item rather than
      // under the dash.
      Value(field.Of(value), TermOf<T>(field.name), indent + (listItem ? 2 : 0));
    });
  }
};

// Channels are keyed by number when every number is a channel number and none
// comes twice; otherwise they are a list, each with its number.
bool KeyedByNumber(const Configuration& config, int count) {
  std::set<int> seen;
  for (int i = 0; i < count; ++i) {
    const int number = config.channels[static_cast<std::size_t>(i)].number;
    if (number < 1 || number > kChannelCapacity || !seen.insert(number).second) return false;
  }
  return true;
}

// Clamped so that a damaged count never indexes past the table.
int ChannelCountOf(const Configuration& config) {
  return std::clamp<int>(config.record.channelCount, 0, kChannelCapacity);
}

// ---- reading the text -------------------------------------------------------------

int LineOf(const YAML::Node& node) {
  const YAML::Mark mark = node.Mark();
  return mark.is_null() ? 0 : mark.line + 1;
}

// Adds a problem for each bad value and goes on, so one read reports them all; channelLines, when
// given, receives the line of each channel number.
struct Reader {
  std::vector<ValueProblem>& problems;
  int bandCode;
  std::map<int, int>* channelLines = nullptr;

  void Problem(const YAML::Node& node, const std::string& path, const std::string& message) {
    problems.push_back({LineOf(node), path, message});
  }

  template <class T>
  void Value(const YAML::Node& node, T& value, const Term& term, const std::string& path) {
    if constexpr (kIsLeaf<T>) {
      // A null node counts as an empty text, so "key:" with nothing after it clears a text field,
      // and a number field refuses it as not a whole number.
      if (!node.IsScalar() && !node.IsNull()) return Problem(node, path, "expected a value");
      const std::string text = node.IsScalar() ? node.Scalar() : std::string();
      if (const auto error = SetLeaf(LeafOf(value), term, bandCode, node.Tag(), text))
        Problem(node, path, *error);
    } else if constexpr (fields::IsArray<T>::value) {
      if (!node.IsSequence()) return Problem(node, path, "expected a list");
      // A shorter list changes only its first entries and leaves the rest as they were; a longer
      // one is refused whole.
      if (node.size() > value.size())
        return Problem(node, path, "more than " + std::to_string(value.size()) + " entries");
      for (std::size_t i = 0; i < node.size(); ++i)
        Value(node[i], value[i], term, path + "." + std::to_string(i));
    } else {
      if (!node.IsMap()) return Problem(node, path, "expected the fields of " + path);
      for (const auto& item : node) Member(item.first, item.second, value, path, "");
    }
  }

  // One "key: value" of a record.
  template <class T>
  void Member(const YAML::Node& key, const YAML::Node& node, T& value, const std::string& path,
              std::string_view skip) {
    // A key that is not a scalar gets an empty name, which matches no field. skip hides a field
    // from the text: channelCount on the record, and number on channels keyed by number.
    const std::string name = key.IsScalar() ? key.Scalar() : std::string();
    const std::string at = path.empty() ? name : path + "." + name;
    bool found = false;
    fields::ForEach<T>([&](const auto& field) {
      if (found || name != field.name || skip == field.name) return;
      found = true;
      Value(node, field.Of(value), TermOf<T>(field.name), at);
    });
    if (!found) Problem(key, at, "no such field");
  }
};

// A channel over the entry of its number in work, or added after the others.
void MergeChannel(Reader& reader, const YAML::Node& entry, const std::string& path,
                  const ChannelRecord& channel, Configuration& work) {
  const int at = FindChannelIndex(work, channel.number);
  // The index found must lie within the count; otherwise the channel is added after the last one
  // and the count grows by one.
  if (at >= 0 && at < ChannelCountOf(work)) {
    work.channels[static_cast<std::size_t>(at)] = channel;
  } else if (ChannelCountOf(work) < kChannelCapacity) {
    work.channels[static_cast<std::size_t>(ChannelCountOf(work))] = channel;
    work.record.channelCount = static_cast<std::int16_t>(ChannelCountOf(work) + 1);
  } else {
    reader.Problem(entry, path, "the channel table is full");
  }
}

// The channels of the text replace the table of work, or (merge) change
// the entries of their numbers and add the others.
void ReadChannels(Reader& reader, const YAML::Node& node, const Configuration& base,
                  Configuration& work, bool merge = false) {
  // Entries that are refused are skipped, so they take no slot in the table.
  if (!node.IsMap() && !node.IsSequence())
    return reader.Problem(node, kChannels, "expected the channels by number");
  if (node.size() > static_cast<std::size_t>(kChannelCapacity))
    return reader.Problem(node, kChannels,
                          "more than " + std::to_string(kChannelCapacity) + " channels");
  std::set<int> numbers;
  int count = 0;
  std::size_t index = 0;
  for (const auto& item : node) {
    const YAML::Node entry = node.IsMap() ? item.second : YAML::Node(item);
    const YAML::Node key = node.IsMap() ? item.first : entry;
    std::string path = std::string(kChannels) + "." + std::to_string(index++);
    // A list entry starts from an empty channel that is marked in use. A keyed entry starts from
    // base's channel of that number, so a text that names a few fields changes only those.
    ChannelRecord channel = MakeEmptyChannel(0);
    channel.inUse = 1;
    if (node.IsMap()) {
      // A key that is not a whole number becomes 0 and is refused as not a channel number.
      const std::int64_t number = key.IsScalar() ? WholeNumber(key.Scalar()).value_or(0) : 0;
      path = std::string(kChannels) + "." + (key.IsScalar() ? key.Scalar() : "?");
      if (number < 1 || number > kChannelCapacity) {
        reader.Problem(key, path, "not a channel number 1.." + std::to_string(kChannelCapacity));
        continue;
      }
      const int at = FindChannelIndex(base, static_cast<int>(number));
      if (at >= 0) channel = base.channels[static_cast<std::size_t>(at)];
      channel.number = static_cast<std::int16_t>(number);
    }
    if (!entry.IsMap()) {
      reader.Problem(entry, path, "expected the fields of channel " + path);
      continue;
    }
    for (const auto& member : entry)
      reader.Member(member.first, member.second, channel, path, node.IsMap() ? "number" : "");
    // When a number comes twice, the later entry's line is the one kept.
    if (reader.channelLines) (*reader.channelLines)[channel.number] = LineOf(entry);
    // A list may hold a number twice, as a damaged file may.
    if (node.IsMap() && !numbers.insert(channel.number).second)
      reader.Problem(entry, path, "channel " + ChannelRowName(channel.number) + " twice");
    if (merge) {
      MergeChannel(reader, entry, path, channel, work);
      continue;
    }
    // Without merge the table is rebuilt in text order from slot 0, and the count is set from the
    // entries that were accepted.
    work.channels[static_cast<std::size_t>(count++)] = channel;
  }
  if (!merge) work.record.channelCount = static_cast<std::int16_t>(count);
}

// ---- a whole configuration ------------------------------------------------------------

// The fields of T that node leaves out, by path ("DtmfSettings.selfId"); a
// group left out whole is named once.
template <class T>
void MissingFields(const YAML::Node& node, const std::string& path, std::string_view skip,
                   std::vector<std::string>& out) {
  if constexpr (fields::IsArray<T>::value) {
    using E = typename T::value_type;
    // Entries beyond the array's size are left to the reader, which refuses a list that long.
    if (!node.IsSequence()) return;  // the reader names what it expected
    constexpr std::size_t size = std::tuple_size_v<T>;
    if (node.size() < size)
      out.push_back(path + " (" + std::to_string(node.size()) + " of " + std::to_string(size) +
                    " entries)");
    if constexpr (!kIsLeaf<E>)
      for (std::size_t i = 0; i < node.size() && i < size; ++i)
        MissingFields<E>(node[i], path + "." + std::to_string(i), "", out);
  } else if constexpr (!kIsLeaf<T>) {
    if (!node.IsMap()) return;
    // A field the node lacks is named by its path, and a field that is present is searched
    // further, so a group left out whole is named once rather than field by field.
    fields::ForEach<T>([&](const auto& field) {
      using F = std::remove_cvref_t<decltype(field.Of(std::declval<T&>()))>;
      if (skip == field.name) return;
      const std::string at = path.empty() ? field.name : path + "." + field.name;
      const YAML::Node child = node[field.name];
      if (!child)
        out.push_back(at);
      else
        MissingFields<F>(child, at, "", out);
    });
  }
}

// What a text of a whole configuration leaves out, as problems (a few named,
// then how many more).
void RefuseMissing(const YAML::Node& root, std::vector<ValueProblem>& problems) {
  std::vector<std::string> missing;
  MissingFields<ConfigRecord>(root, "", kChannelCount, missing);
  const YAML::Node channels = root[kChannels];
  if (!channels) {
    missing.push_back(kChannels);
  } else if (channels.IsMap()) {
    for (const auto& item : channels)
      MissingFields<ChannelRecord>(
          item.second,
          std::string(kChannels) + "." + (item.first.IsScalar() ? item.first.Scalar() : "?"),
          "number", missing);
  } else if (channels.IsSequence()) {
    for (std::size_t i = 0; i < channels.size(); ++i)
      MissingFields<ChannelRecord>(channels[i], std::string(kChannels) + "." + std::to_string(i),
                                   "", missing);
  }
  // Twelve missing paths are named, then how many more there are, then a hint that partial texts
  // need --onto.
  constexpr std::size_t kNamed = 12;
  for (std::size_t i = 0; i < missing.size() && i < kNamed; ++i)
    problems.push_back({0, missing[i], "missing"});
  if (missing.size() > kNamed)
    problems.push_back(
        {0, "", std::to_string(missing.size() - kNamed) + " more fields are missing"});
  if (!missing.empty())
    problems.push_back(
        {0, "", "a text of some groups or fields only changes a data file given with --onto"});
}

// Counts the documents of a YAML text and notes where the second starts.
class DocumentCounter : public YAML::EventHandler {
 public:
  int documents = 0;
  int secondLine = 0;
  void OnDocumentStart(const YAML::Mark& mark) override {
    // The second document's start line is kept one-based, as LineOf gives lines.
    if (++documents == 2) secondLine = mark.line + 1;
  }
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}
};

// The text as YAML: exactly one document that holds a mapping.
std::optional<YAML::Node> OneDocument(std::string_view text, std::vector<ValueProblem>& problems) {
  YAML::Node document;
  DocumentCounter counter;
  try {
    // At most two documents are looked at: the parser can announce empty
    // documents without end on some malformed texts (",\n@"), where loading
    // them all would never finish.
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    // The loop body is empty: HandleNextDocument does the work, and the counter only records where
    // documents start.
    for (int i = 0; i < 2 && parser.HandleNextDocument(counter); ++i) {
    }
    // The text is parsed a second time into a node; it is used only after the counter confirms
    // exactly one document.
    document = YAML::Load(std::string(text));
  } catch (const YAML::Exception& e) {
    problems.push_back({e.mark.is_null() ? 0 : e.mark.line + 1, "", e.msg});
    return std::nullopt;
  }
  // A single document that loads as null is empty, or holds only comments.
  if (counter.documents == 0 || (counter.documents == 1 && document.IsNull())) {
    problems.push_back({0, "", "the text holds no configuration (it is empty or only comments)"});
    return std::nullopt;
  }
  if (counter.documents > 1) {
    problems.push_back(
        {counter.secondLine, "", "the text holds more than one document; a configuration is one"});
    return std::nullopt;
  }
  if (!document.IsMap()) {
    problems.push_back({LineOf(document), "", "expected the fields of a configuration"});
    return std::nullopt;
  }
  return document;
}

// Values no stored form of the radio's lists holds (an ANI mode of -1), by
// the line of the value when the text names it.
void RefuseUnlisted(const YAML::Node& root, const Configuration& work,
                    std::vector<ValueProblem>& problems) {
  const YAML::Node dtmf = root["DtmfSettings"];
  for (const FieldRefusal& r : UnlistedDtmfValues(work.record.dtmf)) {
    // The part after the first dot; a field without a dot gives npos + 1, which is 0, so the whole
    // name is used.
    const std::string field = r.field.substr(r.field.find('.') + 1);
    const YAML::Node node = dtmf && dtmf.IsMap() ? dtmf[field] : YAML::Node();
    // Values kept from the base are not reported here, because the text did not name them.
    if (!node) continue;  // kept from the base, not read from the text
    problems.push_back({LineOf(node), r.field, r.value + ": " + r.reason});
  }
}

// ---- paths --------------------------------------------------------------------------

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto dot = path.find('.', start);
    const auto end = dot == std::string_view::npos ? path.size() : dot;
    parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Short names a path may use for the groups and the channel frequencies.
void ResolveAliases(std::vector<std::string>& parts) {
  static const std::map<std::string_view, std::string_view> groups = {
      {"dtmf", "DtmfSettings"},         {"twoTone", "TwoToneSettings"},
      {"fiveTone", "FiveToneSettings"}, {"option", "OptionSettings"},
      {"scan", "ScanSettings"},         {"alert", "AlertSettings"},
      {"commBook", "CommBook"}};
  static const std::map<std::string_view, std::string_view> channelFields = {{"rx", "rxFrequency"}};
  if (parts.empty()) return;
  if (const auto it = groups.find(parts[0]); it != groups.end()) parts[0] = it->second;
  if (parts.size() == 3 && parts[0] == kChannels)
    if (const auto it = channelFields.find(parts[2]); it != channelFields.end())
      parts[2] = it->second;
}

// found is set only when the path ends exactly at a leaf. A path that stops at a record or array,
// runs past a leaf, or names an unknown field or index leaves it false.
struct PathSetter {
  Reader& reader;
  const YAML::Node& scalar;
  std::string path;
  bool found = false;

  template <class T>
  void Set(T& value, std::span<const std::string> rest, const Term& term) {
    if constexpr (kIsLeaf<T>) {
      if (!rest.empty()) return;
      found = true;
      reader.Value(scalar, value, term, path);
    } else if constexpr (fields::IsArray<T>::value) {
      if (rest.empty()) return;
      const auto i = WholeNumber(rest.front());
      // An index that is not a whole number, or lies outside the array, matches nothing.
      if (!i || *i < 0 || *i >= static_cast<std::int64_t>(value.size())) return;
      Set(value[static_cast<std::size_t>(*i)], rest.subspan(1), term);
    } else {
      if (rest.empty()) return;
      fields::ForEach<T>([&](const auto& field) {
        if (rest.front() == field.name)
          Set(field.Of(value), rest.subspan(1), TermOf<T>(field.name));
      });
    }
  }
};

// ---- differences ------------------------------------------------------------------

using Lines = std::vector<std::pair<std::string, std::string>>;

// Lists every leaf in field order with its shown value; two values of the same type therefore give
// lists that line up index for index.
template <class T>
void ListLeaves(const T& value, const std::string& path, const Term& term, int bandCode,
                Lines& out) {
  if constexpr (kIsLeaf<T>) {
    out.emplace_back(path, Shown(ScalarOf(LeafOf(value), term, bandCode)));
  } else if constexpr (fields::IsArray<T>::value) {
    for (std::size_t i = 0; i < value.size(); ++i)
      ListLeaves(value[i], path + "." + std::to_string(i), term, bandCode, out);
  } else {
    fields::ForEach<T>([&](const auto& field) {
      ListLeaves(field.Of(value), path.empty() ? field.name : path + "." + field.name,
                 TermOf<T>(field.name), bandCode, out);
    });
  }
}

// Compares pairwise by index, which relies on both lists coming from the same type.
void Compare(const Lines& a, const Lines& b, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].second != b[i].second)
      out.push_back(a[i].first + ": " + a[i].second + " -> " + b[i].second);
}

}  // namespace

std::string DescribeProblem(const ValueProblem& problem) {
  std::string out;
  if (problem.line > 0) out = "line " + std::to_string(problem.line) + ": ";
  if (!problem.path.empty()) out += problem.path + ": ";
  return out + problem.message;
}

// The record's fields come first, without channelCount, and then the channels: keyed by number
// when KeyedByNumber allows it, else as a list of records that carry their numbers.
std::string ConfigurationText(const Configuration& config) {
  std::string out;
  out.reserve(256 * 1024);
  Writer writer{out, config.record.bandCode};
  writer.Members(config.record, kChannelCount, 0, false);
  const int count = ChannelCountOf(config);
  out += kChannels;
  out += count == 0 ? ": {}\n" : ":\n";  // none, not a missing value
  const bool byNumber = KeyedByNumber(config, count);
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& channel = config.channels[static_cast<std::size_t>(i)];
    if (byNumber) {
      // The number becomes the key, so it is skipped among the members, as ReadChannels skips it
      // when reading.
      out += "  " + std::to_string(channel.number) + ":\n";
      writer.Members(channel, "number", 4, false);
    } else {
      writer.Members(channel, "", 2, true);
    }
  }
  return out;
}

// A key given twice in one mapping: the parser keeps both, and which one a
// reader takes is chance. The configuration is a few mappings deep.
void RefuseRepeatedKeys(const YAML::Node& node, const std::string& path,
                        std::vector<ValueProblem>& problems, int depth = 0) {
  // The depth limit bounds the recursion; a configuration sits well within eight levels.
  if (depth > 8) return;
  if (node.IsSequence()) {
    for (std::size_t i = 0; i < node.size(); ++i)
      RefuseRepeatedKeys(node[i], path + "." + std::to_string(i), problems, depth + 1);
    return;
  }
  if (!node.IsMap()) return;
  std::set<std::string> seen;
  for (const auto& item : node) {
    const std::string name = item.first.IsScalar() ? item.first.Scalar() : std::string("?");
    const std::string at = path.empty() ? name : path + "." + name;
    // Only scalar keys are compared, since other keys have no name to repeat.
    if (item.first.IsScalar() && !seen.insert(name).second)
      problems.push_back({LineOf(item.first), at, "given twice"});
    RefuseRepeatedKeys(item.second, at, problems, depth + 1);
  }
}

// Checks run in order: one document, repeated keys, then missing fields for a whole text, the
// band, the other keys, and unlisted values. Reading continues after a problem so that all of them
// are reported, and config is replaced only when none was found.
std::vector<ValueProblem> ReadConfigurationText(std::string_view text, Configuration& config,
                                                TextReading how, std::map<int, int>* channelLines) {
  std::vector<ValueProblem> problems;
  const auto document = OneDocument(text, problems);
  if (!document) return problems;
  const YAML::Node& root = *document;
  RefuseRepeatedKeys(root, "", problems);
  if (how == TextReading::Whole) RefuseMissing(root, problems);
  Configuration work = config;
  Reader reader{problems, work.record.bandCode};
  reader.channelLines = channelLines;
  // The band first: the frequencies and steps are read in its terms.
  for (const auto& item : root)
    if (item.first.IsScalar() && item.first.Scalar() == "bandCode")
      reader.Member(item.first, item.second, work.record, "", "");
  reader.bandCode = work.record.bandCode;
  for (const auto& item : root) {
    const std::string name = item.first.IsScalar() ? item.first.Scalar() : std::string();
    if (name == "bandCode") continue;
    // config is passed as the base for keyed channels and stays unchanged, while work receives the
    // channels; an Onto text merges into the table instead of replacing it.
    if (name == kChannels)
      ReadChannels(reader, item.second, config, work, how == TextReading::Onto);
    else if (name == kChannelCount)
      reader.Problem(item.first, name, "follows from the channels listed");
    else
      reader.Member(item.first, item.second, work.record, "", kChannelCount);
  }
  RefuseUnlisted(root, work, problems);
  if (problems.empty()) config = work;
  return problems;
}

std::vector<ValueProblem> SetConfigurationValue(Configuration& config, std::string_view path,
                                                std::string_view value) {
  std::vector<ValueProblem> problems;
  // A plain value is taken as it is; quoted or tagged ones are read as in the text.
  YAML::Node scalar(std::string{value});
  if (!value.empty() && (value[0] == '!' || value[0] == '"' || value[0] == '\'')) {
    try {
      scalar = YAML::Load(std::string(value));
    } catch (const YAML::Exception& e) {
      problems.push_back({0, std::string(path), e.msg});
      return problems;
    }
  }
  Configuration work = config;
  Reader reader{problems, work.record.bandCode};
  PathSetter setter{reader, scalar, std::string(path)};
  auto parts = SplitPath(path);
  ResolveAliases(parts);
  const std::span<const std::string> all(parts);
  if (parts.size() >= 2 && parts[0] == kChannels) {
    const auto number = WholeNumber(parts[1]);
    // The channel must be within the count; FindChannelIndex alone could find an entry past it.
    const int at = number ? FindChannelIndex(work, static_cast<int>(*number)) : -1;
    if (at < 0 || at >= ChannelCountOf(work)) {
      problems.push_back({0, std::string(path), "no channel " + parts[1]});
      return problems;
    }
    if (parts.size() == 3 && parts[2] == "number") {
      // Refused because channel numbers decide where the entry lies, and the entry is found by its
      // number.
      problems.push_back({0, std::string(path), "a channel's number is its place in the list"});
      return problems;
    }
    // An empty Term at the start, since Set picks each field's term as it reaches the field.
    setter.Set(work.channels[static_cast<std::size_t>(at)], all.subspan(2), Term{});
  } else if (parts.size() == 1 && parts[0] == kChannelCount) {
    problems.push_back({0, std::string(path), "follows from the channels"});
    return problems;
  } else {
    setter.Set(work.record, all, Term{});
  }
  // No problem and no leaf reached means the path named nothing that can be set.
  if (!setter.found && problems.empty())
    problems.push_back({0, std::string(path), "no such field"});
  if (problems.empty()) config = work;
  return problems;
}

// The record's fields, without channelCount, are compared leaf by leaf, each side shown in its own
// band's terms. The channels are then compared by number; a number repeated in A is compared once.
// Numbers only B holds are reported once each, and finally the order of the shared numbers is
// compared.
std::vector<std::string> ConfigurationDifferences(const Configuration& a, const Configuration& b) {
  std::vector<std::string> out;
  Lines la, lb;
  fields::ForEach<ConfigRecord>([&](const auto& field) {
    if (std::string_view(field.name) == kChannelCount) return;
    ListLeaves(field.Of(a.record), field.name, Term{}, a.record.bandCode, la);
    ListLeaves(field.Of(b.record), field.name, Term{}, b.record.bandCode, lb);
  });
  Compare(la, lb, out);
  // Channels by number, in the order of A, then those only B holds.
  const int countA = ChannelCountOf(a), countB = ChannelCountOf(b);
  std::set<int> seen;
  for (int i = 0; i < countA; ++i) {
    const ChannelRecord& ca = a.channels[static_cast<std::size_t>(i)];
    const std::string path = std::string(kChannels) + "." + std::to_string(ca.number);
    if (!seen.insert(ca.number).second) continue;
    const int j = FindChannelIndex(b, ca.number);
    if (j < 0 || j >= countB) {
      out.push_back(path + ": only in A");
      continue;
    }
    Lines ca_lines, cb_lines;
    ListLeaves(ca, path, Term{}, a.record.bandCode, ca_lines);
    ListLeaves(b.channels[static_cast<std::size_t>(j)], path, Term{}, b.record.bandCode, cb_lines);
    Compare(ca_lines, cb_lines, out);
  }
  std::vector<int> orderA, orderB;
  for (int j = 0; j < countB; ++j) {
    const int number = b.channels[static_cast<std::size_t>(j)].number;
    if (FindChannelIndex(a, number) >= 0) orderB.push_back(number);
    if (seen.insert(number).second)
      out.push_back(std::string(kChannels) + "." + std::to_string(number) + ": only in B");
  }
  for (int i = 0; i < countA; ++i) {
    const int number = a.channels[static_cast<std::size_t>(i)].number;
    const int j = FindChannelIndex(b, number);
    if (j >= 0 && j < countB) orderA.push_back(number);
  }
  if (orderA != orderB) out.push_back(std::string(kChannels) + ": listed in another order");
  return out;
}

std::vector<std::string> ChannelFieldNames() {
  std::vector<std::string> names;
  fields::ForEach<ChannelRecord>([&](const auto& field) { names.emplace_back(field.name); });
  return names;
}

// Like Shown, but without quotes: a readable text comes back bare and bytes as "!bytes " plus hex.
// An unknown name gives an empty text.
std::string ChannelFieldText(const ChannelRecord& channel, std::string_view name, int bandCode) {
  std::string text;
  fields::ForEach<ChannelRecord>([&](const auto& field) {
    if (name != field.name) return;
    const Scalar s =
        ScalarOf(LeafOf(field.Of(channel)), TermOf<ChannelRecord>(field.name), bandCode);
    switch (s.form) {
      case Scalar::Plain:
      case Scalar::Quoted:
        text = s.text;
        break;
      case Scalar::Raw:
      case Scalar::RawQuoted:
        text = "!raw " + s.text;
        break;
      case Scalar::Bytes:
        text = "!bytes " + s.text;
        break;
    }
  });
  return text;
}

std::optional<std::string> SetChannelField(ChannelRecord& channel, std::string_view name,
                                           std::string_view text, int bandCode, int language) {
  std::string tag, value(text);
  // Takes off a leading "!raw " or "!bytes " with its space; any other text stays untagged, e.g.
  // "!raw 7" sets tag "!raw" and value "7".
  for (const char* t : {kRawTag, kBytesTag}) {
    const std::string prefix = std::string("!") + t + " ";
    if (value.rfind(prefix, 0) == 0) {
      tag = "!" + std::string(t);
      value = value.substr(prefix.size());
    }
  }
  // Stays "no such field" unless a field of that name is found.
  std::optional<std::string> error = "no such field";
  ChannelRecord work = channel;
  fields::ForEach<ChannelRecord>([&](const auto& field) {
    if (name != field.name) return;
    error = SetLeaf(LeafOf(field.Of(work)), TermOf<ChannelRecord>(field.name), bandCode, tag, value,
                    language);
  });
  // Works on a copy, so the channel changes only when the value is taken.
  if (!error) channel = work;
  return error;
}

}  // namespace krv
