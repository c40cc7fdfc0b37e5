/*
 * Turns record types into bytes, listings and comparisons by compile-time dispatch on the member
 * type: 8- and 16-bit integers, FixedText, std::array, and listed records whose fields ForEach
 * visits in list order. Store, Load and StoredSize recurse through the same branches in the same
 * field order, so the size sum matches the bytes written and read. Walk reports nested object and
 * array events to a FieldSink. SameAsSaved compares the way the modified check needs, and a member
 * type that none of the functions handles stops the build at the static_assert.
 */
#pragma once
// What the field lists of state/record_fields.h give: the stored form of any
// listed record (write, read, size), the listing walk behind show and JSON, and
// the comparison of the modified check (texts as readers see them, DTMF codes
// only as far as their length reaches).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/fixed_text.h"
#include "base/stored_bytes.h"
#include "state/record_fields.h"

namespace krv::fields {

template <class T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};

template <class T>
struct IsDtmfCode : std::false_type {};
template <std::size_t N>
struct IsDtmfCode<DtmfCodeOf<N>> : std::true_type {};

// The value is false for every T but depends on T, so the static_assert fails only when its branch
// is actually instantiated.
template <class T>
inline constexpr bool kUnsupported = false;

// ---- stored form ----------------------------------------------------------

template <class T>
void Store(StoredWriter& out, const T& value, Order order = Order::LowFirst) {
  if constexpr (std::is_same_v<T, std::int16_t>) {
    out.I16(value);
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    out.U8(value);
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    // Byte order matters only for uint16. An int16 is always written by I16, whatever order is
    // passed.
    if (order == Order::HighFirst)
      out.U16HighFirst(value);
    else
      out.U16LowFirst(value);
  } else if constexpr (IsFixedText<T>::value) {
    out.Text(value);
  } else if constexpr (IsArray<T>::value) {
    // An array hands its own order to every element, so a HighFirst array of uint16 stores each
    // element high byte first.
    for (const auto& element : value) Store(out, element, order);
  } else if constexpr (Listed<T>) {
    // A listed record uses each field's own order and ignores the order passed in.
    ForEach<T>([&](const auto& field) { Store(out, field.Of(value), field.order); });
  } else {
    static_assert(kUnsupported<T>, "no stored form for this member type");
  }
}

template <class T>
void Load(StoredReader& in, T& value, Order order = Order::LowFirst) {
  if constexpr (std::is_same_v<T, std::int16_t>) {
    value = in.I16();
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    value = in.U8();
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    // Load must take the same branches in the same order as Store, or the bytes read no longer
    // line up with the bytes written.
    value = order == Order::HighFirst ? in.U16HighFirst() : in.U16LowFirst();
  } else if constexpr (IsFixedText<T>::value) {
    in.Text(value);
  } else if constexpr (IsArray<T>::value) {
    for (auto& element : value) Load(in, element, order);
  } else if constexpr (Listed<T>) {
    ForEach<T>([&](const auto& field) { Load(in, field.Of(value), field.order); });
  } else {
    static_assert(kUnsupported<T>, "no stored form for this member type");
  }
}

template <class T>
constexpr std::size_t StoredSize() {
  if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t>) {
    return 2;
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    return 1;
  } else if constexpr (IsFixedText<T>::value) {
    // A FixedText counts its full fixed length, whatever text it holds.
    return T::kLength;
  } else if constexpr (IsArray<T>::value) {
    // For example, std::array<std::uint16_t, 4> takes 4 × 2 = 8 bytes.
    return std::tuple_size_v<T> * StoredSize<typename T::value_type>();
  } else if constexpr (Listed<T>) {
    std::size_t size = 0;
    ForEach<T>([&](const auto& field) {
      // This has to be usable in constant evaluation, because StoredSize feeds the static_asserts
      // on the stored sizes.
      size += StoredSize<typename std::remove_cvref_t<decltype(field)>::member_type>();
    });
    return size;
  } else {
    static_assert(kUnsupported<T>, "no stored form for this member type");
    return 0;
  }
}

// ---- listings -------------------------------------------------------------

// Receives every field of a walk. name is empty for the elements of an array.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void BeginObject(const std::string& name) = 0;
  virtual void EndObject() = 0;
  virtual void BeginArray(const std::string& name) = 0;
  virtual void EndArray() = 0;
  virtual void Number(const std::string& name, std::int64_t value) = 0;
  // The text as readers see it (StripFixedText), bytes unchanged.
  virtual void Text(const std::string& name, const std::string& bytes) = 0;
};

template <class T>
void Walk(FieldSink& sink, const std::string& name, const T& value) {
  // Every integral member, of any width, is reported widened to std::int64_t.
  if constexpr (std::is_integral_v<T>) {
    sink.Number(name, value);
  } else if constexpr (IsFixedText<T>::value) {
    sink.Text(name, value.Stripped());
  } else if constexpr (IsArray<T>::value) {
    sink.BeginArray(name);
    // Array elements are reported with an empty name; only record fields carry names.
    for (const auto& element : value) Walk(sink, std::string(), element);
    sink.EndArray();
  } else if constexpr (Listed<T>) {
    sink.BeginObject(name);
    // A nested record opens an object named after its field, and its fields nest inside it.
    ForEach<T>([&](const auto& field) { Walk(sink, field.name, field.Of(value)); });
    sink.EndObject();
  } else {
    static_assert(kUnsupported<T>, "no listing for this member type");
  }
}

// ---- the modified check's comparison --------------------------------------

template <class T>
bool SameAsSaved(const T& a, const T& b) {
  if constexpr (IsFixedText<T>::value) {
    // Two texts that differ only in what Stripped removes count as the same.
    return a.Stripped() == b.Stripped();
  } else if constexpr (IsDtmfCode<T>::value) {
    // Digits beyond the code's length are no change.
    if (a.length != b.length) return false;
    // The lengths are equal at this point, so checking a's length covers b as well. A length below
    // 1 or above the digit capacity counts as no change, even when the digits differ.
    if (a.length < 1 || a.length > static_cast<int>(decltype(a.digits)::kLength)) return true;
    const auto n = static_cast<std::size_t>(a.length);
    // For example, with length 3, digits beginning "123" on both sides are the same, whatever
    // follows.
    return a.digits.View().substr(0, n) == b.digits.View().substr(0, n);
  } else if constexpr (IsArray<T>::value) {
    // Both arrays have the same size, fixed by their type.
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!SameAsSaved(a[i], b[i])) return false;
    return true;
  } else if constexpr (Listed<T>) {
    bool same = true;
    // The && stops further comparison after the first difference, although ForEach still visits
    // the remaining fields.
    ForEach<T>([&](const auto& field) { same = same && SameAsSaved(field.Of(a), field.Of(b)); });
    return same;
  } else {
    // Every other member type needs an operator== of its own.
    return a == b;
  }
}

}  // namespace krv::fields
