#pragma once

// Record mapping: every persisted record is described once by a table of its fields, and one
// generic routine writes and reads any record from its table.
//
//   struct BuildingSaveData {
//     std::string BuildingId;
//     int32_t Level = 0;
//     std::optional<int64_t> Ends;
//     BuildingState State = BuildingState::Idle;
//   };
//   // In the record's header (namespace of the record):
//   const Engine::Json::RecordFields<BuildingSaveData>& JsonFields(Engine::Json::Tag<BuildingSaveData>);
//   // In its .cpp:
//   const Engine::Json::RecordFields<BuildingSaveData>& JsonFields(Engine::Json::Tag<BuildingSaveData>) {
//     static const auto fields = Engine::Json::RecordFields<BuildingSaveData>()
//         .Field("BuildingId", &BuildingSaveData::BuildingId)
//         .Field("Level", &BuildingSaveData::Level)
//         .Field("Ends", &BuildingSaveData::Ends)
//         .Field("State", &BuildingSaveData::State);
//     return fields;
//   }
//   // Enums get a name table the same way:
//   const Engine::Json::EnumNames<BuildingState>& JsonEnumNames(Engine::Json::Tag<BuildingState>);
//
// Member types: bool; integers (int32, int64 and the other widths); float; double;
// std::string; enums with a name table; std::optional<T> and std::unique_ptr<T> (null when
// empty); std::vector<T> and other sequences (JSON arrays; a sequence with an AfterRead()
// member has it run once its elements are read); std::map<std::string or integer, T> and other
// ordered maps (JSON objects); nested records; Json::Value (kept verbatim); cell
// vectors, i.e. classes with int32 members x and y and no field table ({"x":..,"y":..}; a null
// cell reads as (0, 0) where nulls are read, and a missing or null component as 0);
// Engine::Decimal (a plain number with every digit of its scale, "2.50", never an exponent;
// read from the number's literal digits, never through a double); classes that map themselves
// (Detail::SelfMapped: a record that also carries what another build wrote beside its fields).
//
// Writing: members in declaration order. Save profile: enums by name (a value without a name as
// its number), null members left out. Server profile: enums as numbers, null members written
// as null unless marked FieldFlags::OmitNull. Array elements and map values that are null are
// written as null in both profiles.
//
// Reading: member names match ignoring ASCII case; missing members keep their values;
// unknown members are ignored; a JSON null follows the record's NullRule. A member whose JSON
// does not fit its type (a string for a number, 3000000000 for an int32, an unknown enum name)
// keeps its value and is reported as a ReadIssue; an array element or map value that does not
// fit is left out and reported. An enum number that names no value is kept, unless its field
// says what it reads as (UnnamedReadsAs): then it reads so, with one warning in the log naming
// the record, the field and where it stood. Sequences and maps are replaced by what the JSON holds; nested
// records are filled in place, so their own defaults stand for missing members. Nothing throws
// on bad data. A number field may declare the values it holds (Range): one read outside them
// reads as the nearer end and is reported as a repair (Engine::ReportRepair).
//
// Memory: a parse bounds its document (ParseOptions::MaxBuiltBytes), not the records read from
// it, which may be several times larger: a record's size is its own, whatever few members its
// object gave. A ReadContext given a limit (ReadText gives the parse's bound) counts what the
// records take as the read builds them: every element of a list at the record's size, every map
// entry at its value's size and 64 for its node and key, every unique_ptr's value, and the
// buffer of every string or key beyond 15 bytes. Past the limit the read stops growing the
// records, reports it once and fails. Verbatim members copy part of the document (or take it,
// see ReadContext::TakeVerbatimMembers), which its own bound already covers, and are not counted.
//
// The generic routines live once in json_record.cpp and see a member only through its byte
// offset and a small constant descriptor of its type (Detail::Codec), so a table costs its
// translation unit one tiny function per field rather than a copy of the mapping.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/text/decimal.h"

namespace Engine::Json {

enum class Profile {
  Save,    // save files: indented text, enums by name, null members left out
  Server,  // server protocol: compact text, enums as numbers, null members written as null
};

enum class FieldFlags : std::uint8_t {
  None = 0,
  OmitNull = 1,  // never written while null, in either profile
};

// What an enum field reads when its JSON is a number that names none of the enum's values,
// for fields where keeping such a number would leave the record in a state no code expects.
template <typename E>
struct UnnamedReadsAs {
  static_assert(std::is_enum_v<E>, "UnnamedReadsAs is for enum fields");
  E value;
};

// What a Range bounds: plain values, or times, whose upper end the read may lower further to
// its time reach (ReadContext::LimitTimesTo).
enum class RangeOf : std::uint8_t { Values, Times };

// The values a number field may hold, both ends included. A value read outside them reads as
// the nearer end, and the read reports it as a repair naming where it stood. A field that holds
// its numbers in an optional, a list or a map holds each of them to the range. Declared once per
// field in its table, so that every reader of the record gets the same bounds.
template <typename N>
struct Range {
  static_assert(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>, "a Range is for numbers");
  N min;
  N max;
  RangeOf of = RangeOf::Values;
};

// What a JSON null does to a member of the record being read.
enum class NullRule {
  KeepDefault,  // the member keeps its value (the save file's rule)
  // The member becomes empty: optionals and pointers reset, strings, sequences and maps
  // emptied, records reset to a new one, cells to (0, 0), verbatim values to null. Numbers,
  // booleans and enums cannot be empty: they keep their value and an issue is reported.
  Clear,
};

struct ReadIssue {
  std::string Path;     // "Fleet.Slots[2].State"; empty for the value read itself
  std::string Message;  // "expected an integer, found a string"
};

// Collects the issues of one or more reads and tracks where the reader is.
class ReadContext {
 public:
  const std::vector<ReadIssue>& Issues() const { return issues; }
  bool HasIssues() const { return !issues.empty(); }

  // The most memory the records read with this context may take; unbounded until set.
  void LimitBuiltBytes(std::size_t bytes) { builtLimit = bytes; }
  std::size_t BuiltBytesLimit() const { return builtLimit; }
  // What the reads counted so far, a refused count included.
  std::size_t BuiltBytes() const { return built; }
  std::size_t BuiltBytesLeft() const { return built < builtLimit ? builtLimit - built : 0; }
  // The records would have outgrown the limit: the read stopped growing them and fails.
  bool TooLarge() const { return tooLarge; }
  // Counts `bytes` more, before they are allocated; false past the limit, which is reported once.
  // Used by the mapping, and by readers that build records of their own beside it.
  bool Build(std::size_t bytes);
  void Report(std::string message);
  // Where the reader is, as a ReadIssue's Path gives it.
  std::string Where() const;
  // For a reader that lets its document go after the read: verbatim members are moved out of
  // the document instead of copied, which for a save's raw sections is most of the read.
  void TakeVerbatimMembers() { takeVerbatim = true; }
  bool TakesVerbatimMembers() const { return takeVerbatim; }
  // The latest time a field of times (RangeOf::Times) may hold in this read, below its own
  // range's end: what the reader's clock can reach. Unlimited until set.
  void LimitTimesTo(std::int64_t latest) { timeReach = latest; }
  std::int64_t TimeReach() const { return timeReach; }
  // The class the read's repairs are logged under ("[SaveService] ..."); "JsonRecord" until set.
  void ReportRepairsAs(std::string owner) { repairOwner = std::move(owner); }
  // Logs a repair of the value where the reader is, under the read's owner.
  void ReportRepair(std::string_view message) const;

  // Used by the mapping while it descends; `name` must outlive the step.
  // Each step is filled where it lies: a step built aside and copied in was read back before
  // its stores had landed, a stall on every member read.
  void Enter(std::string_view name) { path.emplace_back().name = name; }
  void Enter(std::size_t index) { path.emplace_back().indexPlusOne = index + 1; }
  void Leave() { path.pop_back(); }

 private:
  struct Step {
    std::string_view name;
    std::size_t indexPlusOne;  // 0 for a member step
  };
  std::vector<Step> path;
  std::vector<ReadIssue> issues;
  std::size_t builtLimit = SIZE_MAX;
  std::size_t built = 0;
  std::int64_t timeReach = INT64_MAX;
  std::string repairOwner = "JsonRecord";
  bool tooLarge = false;
  bool takeVerbatim = false;
};

struct RecordReadResult {
  bool ok = false;                // the text parsed and its value fits
  std::string error;              // why not, when not ok
  std::vector<ReadIssue> Issues;  // members that kept their values or were left out
};

namespace Detail {

// Names of one enum's values, by their numbers.
class EnumNameTable {
 public:
  void Add(std::int64_t value, std::string_view name);  // a repeated name or value is a wiring error
  const std::string* NameOf(std::int64_t value) const;
  std::optional<std::int64_t> ValueOf(std::string_view name) const;  // ASCII case ignored

 private:
  std::vector<std::pair<std::int64_t, std::string>> entries;
};

// Field names of one record: exact declaration order plus a case-blind lookup.
class FieldNameIndex {
 public:
  void Add(std::string_view name);  // a name repeated ignoring case is a wiring error
  // Field number of `name` ignoring ASCII case, or -1. `hint` is the field expected next.
  int Find(std::string_view name, std::size_t hint) const;

 private:
  std::vector<std::string> names;
  std::vector<std::pair<std::string, int>> lowered;  // sorted
};

}  // namespace Detail

template <typename E>
class EnumNames {
  static_assert(std::is_enum_v<E>, "EnumNames is for enum types");

 public:
  EnumNames(std::initializer_list<std::pair<E, const char*>> names) {
    for (const auto& [value, name] : names) table.Add(static_cast<std::int64_t>(value), name);
  }
  // nullptr for a value without a name.
  const std::string* NameOf(E value) const { return table.NameOf(static_cast<std::int64_t>(value)); }
  std::optional<E> ValueOf(std::string_view name) const {
    const auto value = table.ValueOf(name);
    if (!value) return std::nullopt;
    return static_cast<E>(*value);
  }
  // Used by the mapping.
  const Detail::EnumNameTable& Table() const { return table; }

 private:
  Detail::EnumNameTable table;
};

namespace Detail {

template <typename T>
concept Record = requires {
  { JsonFields(Tag<T>{}) } -> std::same_as<const RecordFields<T>&>;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
  { JsonEnumNames(Tag<E>{}) } -> std::same_as<const EnumNames<E>&>;
};

template <typename T>
concept CellVector = std::is_class_v<T> && !Record<T> && std::default_initializable<T> && requires(T & cell) {
  requires std::same_as<std::remove_cv_t<decltype(T::x)>, std::int32_t>;
  requires std::same_as<std::remove_cv_t<decltype(T::y)>, std::int32_t>;
  cell.x = 0;
  cell.y = 0;
};

// A class that writes and reads its own JSON, for a record whose text is more than its fields.
// WriteJson's value is written where the class stands, unless IsNullJson (then it is null, as
// an empty optional); ReadJson reads a non-null value, false when it does not fit; ClearJson is
// what a JSON null does under NullRule::Clear.
template <typename T>
concept SelfMapped = std::is_class_v<T> && std::default_initializable<T> &&
    requires(const T& mapped, T& target, const Value& json, ReadContext& context, Profile profile) {
  { mapped.WriteJson(profile) } -> std::same_as<Value>;
  { mapped.IsNullJson() } -> std::same_as<bool>;
  { target.ReadJson(json, context) } -> std::same_as<bool>;
  target.ClearJson();
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

template <typename M>
concept MapLike = requires {
  typename M::key_type;
  typename M::mapped_type;
}
&&requires(M& map, const typename M::key_type& key, typename M::mapped_type&& value) {
  map.insert_or_assign(key, std::move(value));
  map.clear();
  map.begin();
  map.end();
};

template <typename S>
concept SequenceLike = !std::same_as<S, std::string> && requires {
  typename S::value_type;
}
&&requires(S& sequence, typename S::value_type&& item) {
  sequence.push_back(std::move(item));
  sequence.clear();
  sequence.begin();
  sequence.end();
};

template <typename>
inline constexpr bool Unsupported = false;

// A Range as the generic reader keeps it: integers as 64-bit numbers, floats as doubles.
struct NumberRange {
  std::int64_t signedMin = 0;
  std::int64_t signedMax = 0;
  std::uint64_t unsignedMin = 0;
  std::uint64_t unsignedMax = 0;
  double floatMin = 0;
  double floatMax = 0;
  RangeOf of = RangeOf::Values;
};

// The number type a field holds, through optionals, lists and maps; void when it holds none.
template <typename M>
consteval auto NumberOfField() {
  if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
    return std::type_identity<M>{};
  } else if constexpr (IsOptional<M>::value) {
    return NumberOfField<typename M::value_type>();
  } else if constexpr (IsUniquePtr<M>::value) {
    return NumberOfField<typename M::element_type>();
  } else if constexpr (MapLike<M>) {
    return NumberOfField<typename M::mapped_type>();
  } else if constexpr (SequenceLike<M>) {
    return NumberOfField<typename M::value_type>();
  } else {
    return std::type_identity<void>{};
  }
}
template <typename M>
using NumberOf = typename decltype(NumberOfField<M>())::type;

template <typename N, typename R>
NumberRange MakeNumberRange(const Range<R>& range) {
  static_assert(!std::is_void_v<N>, "a Range is for fields that hold numbers");
  static_assert(
      std::is_floating_point_v<N> == std::is_floating_point_v<R> && std::is_signed_v<N> == std::is_signed_v<R>,
      "the Range must be of the field's kind of number: signed, unsigned or floating");
  NumberRange kept;
  kept.of = range.of;
  if constexpr (std::is_floating_point_v<N>) {
    kept.floatMin = static_cast<double>(range.min);
    kept.floatMax = static_cast<double>(range.max);
  } else if constexpr (std::is_signed_v<N>) {
    kept.signedMin = static_cast<std::int64_t>(range.min);
    kept.signedMax = static_cast<std::int64_t>(range.max);
  } else {
    kept.unsignedMin = static_cast<std::uint64_t>(range.min);
    kept.unsignedMax = static_cast<std::uint64_t>(range.max);
  }
  return kept;
}

// ---------------------------------------------------------------------------------------------
// Type descriptors. Every supported type has one constant Codec; the generic routines switch on
// its kind and reach the type's few operations (emplace an optional, append to a list, ...)
// through the function pointers of its ops. Only those small functions are templates.

enum class CodecKind : std::uint8_t {
  Verbatim,  // Json::Value
  Bool,
  Signed,
  Unsigned,
  Float,
  Double,
  String,
  Enum,
  Nullable,  // std::optional, std::unique_ptr
  Record,
  Cell,
  Sequence,
  Map,
  Decimal,     // Engine::Decimal
  SelfMapped,  // a class with its own WriteJson and ReadJson
};

struct Codec {
  CodecKind kind;
  // Integers: their width in bytes; enums: the width of the underlying integer; maps: the width
  // of an integer key, 0 for string keys.
  std::uint8_t size = 0;
  bool isSigned = false;
  const Codec* item = nullptr;  // Nullable: the held type; Sequence: elements; Map: values
  const void* ops = nullptr;    // the kind's operations below, where it has any
  std::size_t bytes = 0;        // sizeof the type: what an element of a list of it takes
};

class RecordTable;

struct EnumOps {
  const EnumNameTable& (*names)();
};

struct NullableOps {
  std::size_t heapBytes;                   // what a value takes beside its holder: 0 for std::optional
  const void* (*get)(const void* holder);  // nullptr when empty
  void* (*emplace)(void* holder);          // a new value in place of any old one
  void (*reset)(void* holder);
};

struct RecordOps {
  const RecordTable& (*table)();
  void (*reset)(void* record);  // to a new record; nullptr when the type cannot be reset
};

struct CellOps {
  void (*get)(const void* cell, std::int32_t& x, std::int32_t& y);
  void (*set)(void* cell, std::int32_t x, std::int32_t y);
};

struct SelfMappedOps {
  Value (*write)(const void* value, Profile profile);
  bool (*isNull)(const void* value);
  bool (*read)(const Value& json, void* value, ReadContext& context);
  void (*clear)(void* value);
  // Writes the same text as `write` straight into a stream; null when the class has no StreamJson.
  void (*stream)(const void* value, Profile profile, IndentedStream& out);
};

using ItemVisitor = void (*)(void* state, const void* item);
struct SequenceOps {
  std::size_t (*size)(const void* sequence);
  void (*each)(const void* sequence, void* state, ItemVisitor visit);
  void (*clear)(void* sequence);
  void (*reserve)(void* sequence, std::size_t count);
  void* (*append)(void* sequence);  // a new value-initialised element
  void (*removeLast)(void* sequence);
  // Run once the elements have been read; nullptr for a sequence without its own rule.
  void (*afterRead)(void* sequence);
};

// A map key as read: the member name, and its number for integer keys (checked for range).
struct MapKey {
  std::string_view text;
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
};

using EntryVisitor = void (*)(void* state, const std::string& key, const void* value);
struct MapOps {
  void (*each)(const void* map, void* state, EntryVisitor visit);
  void (*clear)(void* map);
  // Reads `json` into a new value and stores it under `key`; false when it is left out.
  bool (*readEntry)(void* map, const MapKey& key, const Value& json, const Codec& item, ReadContext& context);
};

// The generic routines (json_record.cpp).
Value WriteAny(const Codec& codec, const void* value, Profile profile);
// Writes the indented text of WriteAny's value straight from the value.
void StreamAny(const Codec& codec, const void* value, Profile profile, IndentedStream& out);
bool IsNullAny(const Codec& codec, const void* value);
bool ReadAny(const Value& json, const Codec& codec, void* value, ReadContext& context);
// One element of an array or map: null empties a fresh element when the type allows.
bool ReadItem(const Value& json, const Codec& codec, void* item, ReadContext& context);
bool ReadTopLevel(const Value& json, const Codec& codec, void* value, ReadContext& context);
std::string TextOf(const Value& json, Profile profile);
RecordReadResult ReadText(std::string_view text, const Codec& codec, void* value, const ParseOptions& options);
std::string IntegerKeyText(std::int64_t key);
std::string IntegerKeyText(std::uint64_t key);

template <typename M>
consteval Codec MakeCodec();

template <typename M>
consteval Codec SizedCodec() {
  Codec codec = MakeCodec<M>();
  codec.bytes = sizeof(M);
  return codec;
}

template <typename M>
inline constexpr Codec CodecOf = SizedCodec<M>();

template <typename E>
const EnumNameTable& EnumTableOf() {
  return JsonEnumNames(Tag<E>{}).Table();
}

template <typename M>
const void* NullableGet(const void* holder) {
  const M& value = *static_cast<const M*>(holder);
  return value ? &*value : nullptr;
}

template <typename M>
void* NullableEmplace(void* holder) {
  M& value = *static_cast<M*>(holder);
  if constexpr (IsOptional<M>::value) {
    value.emplace();
  } else {
    value = std::make_unique<typename M::element_type>();
  }
  return &*value;
}

template <typename M>
void NullableReset(void* holder) {
  static_cast<M*>(holder)->reset();
}

template <typename R>
const RecordTable& TableOf() {
  return JsonFields(Tag<R>{});
}

template <typename R>
void ResetRecord(void* record) {
  *static_cast<R*>(record) = R{};
}

template <typename C>
void CellGet(const void* cell, std::int32_t& x, std::int32_t& y) {
  x = static_cast<const C*>(cell)->x;
  y = static_cast<const C*>(cell)->y;
}

template <typename C>
void CellSet(void* cell, std::int32_t x, std::int32_t y) {
  static_cast<C*>(cell)->x = x;
  static_cast<C*>(cell)->y = y;
}

template <typename S>
std::size_t SequenceSize(const void* sequence) {
  return static_cast<const S*>(sequence)->size();
}

template <typename S>
void SequenceEach(const void* sequence, void* state, ItemVisitor visit) {
  for (const auto& item : *static_cast<const S*>(sequence)) visit(state, &item);
}

template <typename S>
void SequenceClear(void* sequence) {
  static_cast<S*>(sequence)->clear();
}

template <typename S>
void SequenceReserve(void* sequence, std::size_t count) {
  if constexpr (requires(S & s) { s.reserve(count); }) static_cast<S*>(sequence)->reserve(count);
}

template <typename S>
void* SequenceAppend(void* sequence) {
  S& items = *static_cast<S*>(sequence);
  // Built in place: a large element moved in from a temporary is written twice.
  if constexpr (requires { items.emplace_back(); }) {
    items.emplace_back();
  } else {
    items.push_back(typename S::value_type{});
  }
  return &items.back();
}

template <typename S>
void SequenceRemoveLast(void* sequence) {
  static_cast<S*>(sequence)->pop_back();
}

// A sequence with a rule over its read elements (a set dropping repeats) names it AfterRead.
template <typename S>
consteval auto AfterReadOf() -> void (*)(void*) {
  if constexpr (requires(S & sequence) { sequence.AfterRead(); }) {
    return [](void* sequence) { static_cast<S*>(sequence)->AfterRead(); };
  } else {
    return nullptr;
  }
}

template <typename M>
void MapEach(const void* map, void* state, EntryVisitor visit) {
  using Key = typename M::key_type;
  for (const auto& [key, item] : *static_cast<const M*>(map)) {
    if constexpr (std::is_same_v<Key, std::string>) {
      visit(state, key, &item);
    } else {
      using Wide = std::conditional_t<std::is_signed_v<Key>, std::int64_t, std::uint64_t>;
      const std::string text = IntegerKeyText(static_cast<Wide>(key));
      visit(state, text, &item);
    }
  }
}

template <typename M>
void MapClear(void* map) {
  static_cast<M*>(map)->clear();
}

template <typename M>
bool MapReadEntry(void* map, const MapKey& key, const Value& json, const Codec& itemCodec, ReadContext& context) {
  using Key = typename M::key_type;
  typename M::mapped_type item{};
  if (!ReadItem(json, itemCodec, &item, context)) return false;
  M& entries = *static_cast<M*>(map);
  if constexpr (std::is_same_v<Key, std::string>) {
    entries.insert_or_assign(std::string(key.text), std::move(item));
  } else if constexpr (std::is_signed_v<Key>) {
    entries.insert_or_assign(static_cast<Key>(key.signedValue), std::move(item));
  } else {
    entries.insert_or_assign(static_cast<Key>(key.unsignedValue), std::move(item));
  }
  return true;
}

// A self-mapped class may also stream its text, so that a large one (members it holds as whole
// documents) is written where it stands instead of copied into a value first.
template <typename T>
constexpr auto StreamerOf() -> void (*)(const void*, Profile, IndentedStream&) {
  if constexpr (requires(const T& mapped, Profile profile, IndentedStream& out) { mapped.StreamJson(profile, out); }) {
    return [](const void* value, Profile profile, IndentedStream& out) {
      static_cast<const T*>(value)->StreamJson(profile, out);
    };
  } else {
    return nullptr;
  }
}

template <typename T>
inline constexpr SelfMappedOps SelfMappedOpsOf{
    [](const void* value, Profile profile) { return static_cast<const T*>(value)->WriteJson(profile); },
    [](const void* value) { return static_cast<const T*>(value)->IsNullJson(); },
    [](const Value& json, void* value, ReadContext& context) {
      return static_cast<T*>(value)->ReadJson(json, context);
    },
    [](void* value) { static_cast<T*>(value)->ClearJson(); }, StreamerOf<T>()};

template <typename E>
inline constexpr EnumOps EnumOpsOf{&EnumTableOf<E>};
template <typename M>
consteval std::size_t HeapBytesOf() {
  if constexpr (IsUniquePtr<M>::value) {
    return sizeof(typename M::element_type);
  } else {
    return 0;
  }
}
template <typename M>
inline constexpr NullableOps NullableOpsOf{HeapBytesOf<M>(), &NullableGet<M>, &NullableEmplace<M>, &NullableReset<M>};
template <typename R>
consteval auto ResetterOf() -> void (*)(void*) {
  if constexpr (std::is_default_constructible_v<R> && std::is_move_assignable_v<R>) {
    return &ResetRecord<R>;
  } else {
    return nullptr;
  }
}
template <typename R>
inline constexpr RecordOps RecordOpsOf{&TableOf<R>, ResetterOf<R>()};
template <typename C>
inline constexpr CellOps CellOpsOf{&CellGet<C>, &CellSet<C>};
template <typename S>
inline constexpr SequenceOps SequenceOpsOf{&SequenceSize<S>,    &SequenceEach<S>,   &SequenceClear<S>,
                                           &SequenceReserve<S>, &SequenceAppend<S>, &SequenceRemoveLast<S>,
                                           AfterReadOf<S>()};
template <typename M>
inline constexpr MapOps MapOpsOf{&MapEach<M>, &MapClear<M>, &MapReadEntry<M>};

template <typename M>
consteval Codec MakeCodec() {
  if constexpr (std::is_same_v<M, Value>) {
    return {CodecKind::Verbatim};
  } else if constexpr (std::is_same_v<M, bool>) {
    return {CodecKind::Bool};
  } else if constexpr (std::is_enum_v<M>) {
    static_assert(NamedEnum<M>, "declare JsonEnumNames(Engine::Json::Tag<E>) for this enum");
    using Underlying = std::underlying_type_t<M>;
    static_assert(!std::is_same_v<Underlying, bool>, "enums over bool are not supported");
    return {CodecKind::Enum, sizeof(Underlying), std::is_signed_v<Underlying>, nullptr, &EnumOpsOf<M>};
  } else if constexpr (std::is_integral_v<M>) {
    return {std::is_signed_v<M> ? CodecKind::Signed : CodecKind::Unsigned, sizeof(M), std::is_signed_v<M>};
  } else if constexpr (std::is_same_v<M, double>) {
    return {CodecKind::Double};
  } else if constexpr (std::is_same_v<M, float>) {
    return {CodecKind::Float};
  } else if constexpr (std::is_same_v<M, Engine::Decimal>) {
    return {CodecKind::Decimal};
  } else if constexpr (std::is_same_v<M, std::string>) {
    return {CodecKind::String};
  } else if constexpr (IsOptional<M>::value) {
    return {CodecKind::Nullable, 0, false, &CodecOf<typename M::value_type>, &NullableOpsOf<M>};
  } else if constexpr (IsUniquePtr<M>::value) {
    return {CodecKind::Nullable, 0, false, &CodecOf<typename M::element_type>, &NullableOpsOf<M>};
  } else if constexpr (SelfMapped<M>) {
    return {CodecKind::SelfMapped, 0, false, nullptr, &SelfMappedOpsOf<M>};
  } else if constexpr (Record<M>) {
    return {CodecKind::Record, 0, false, nullptr, &RecordOpsOf<M>};
  } else if constexpr (CellVector<M>) {
    return {CodecKind::Cell, 0, false, nullptr, &CellOpsOf<M>};
  } else if constexpr (MapLike<M>) {
    static_assert(
        !requires { typename M::hasher; }, "use an ordered map: hash maps would write members in no fixed order");
    using Key = typename M::key_type;
    if constexpr (std::is_same_v<Key, std::string>) {
      return {CodecKind::Map, 0, false, &CodecOf<typename M::mapped_type>, &MapOpsOf<M>};
    } else if constexpr (std::is_integral_v<Key> && !std::is_same_v<Key, bool>) {
      return {CodecKind::Map, sizeof(Key), std::is_signed_v<Key>, &CodecOf<typename M::mapped_type>, &MapOpsOf<M>};
    } else {
      static_assert(Unsupported<Key>, "map keys must be std::string or integers");
      return {CodecKind::Map};
    }
  } else if constexpr (SequenceLike<M>) {
    static_assert(std::is_same_v<decltype(*std::declval<const M&>().begin()), const typename M::value_type&>,
                  "sequences must hand out their elements by reference (not std::vector<bool>)");
    return {CodecKind::Sequence, 0, false, &CodecOf<typename M::value_type>, &SequenceOpsOf<M>};
  } else {
    static_assert(Unsupported<M>, "this member type is not supported by the JSON record mapping");
    return {CodecKind::Verbatim};
  }
}

// A field whose value is computed from the record.
class ComputedGetter {
 public:
  virtual ~ComputedGetter() = default;
  // The value's JSON; `isNull` tells whether the value is empty (the JSON is then null).
  virtual Value Write(const void* record, Profile profile, bool& isNull) const = 0;
};

template <typename T, typename Getter>
class ComputedField final : public ComputedGetter {
 public:
  explicit ComputedField(Getter getter) : getter(std::move(getter)) {}
  Value Write(const void* record, Profile profile, bool& isNull) const override {
    const T& typed = *static_cast<const T*>(record);
    decltype(auto) value = Get(typed);
    using V = std::remove_cvref_t<decltype(value)>;
    isNull = IsNullAny(CodecOf<V>, &value);
    return isNull ? Value() : WriteAny(CodecOf<V>, &value, profile);
  }

 private:
  decltype(auto) Get(const T& record) const {
    if constexpr (std::is_member_function_pointer_v<Getter>) {
      return (record.*getter)();
    } else {
      return getter(record);
    }
  }
  Getter getter;
};

// The untyped part of a field table: the entries and the routines that write and read them.
class RecordTable {
 public:
  // Whether `name` (ignoring ASCII case) is one of the table's fields, computed ones included.
  bool Has(std::string_view name) const { return names.Find(name, 0) >= 0; }

  void WriteRecord(const void* record, Profile profile, Object& out) const;
  void ReadRecord(const Object& object, void* record, ReadContext& context) const;
  // WriteRecord, with the record's own verbatim members moved into `out` instead of copied;
  // ReturnLent moves them back from it.
  void LendRecord(void* record, Profile profile, Object& out) const;
  void ReturnLent(Object& json, void* record) const;
  // The members WriteRecord writes, streamed into an object open in `out`; the names written
  // go to `written` when given.
  void StreamMembers(const void* record, Profile profile, IndentedStream& out,
                     std::vector<std::string_view>* written = nullptr) const;

 protected:
  RecordTable();
  RecordTable(const RecordTable& other);
  RecordTable& operator=(const RecordTable& other);
  ~RecordTable();

  // `offset` is the member's position in bytes from the start of the record; `unnamedAs` is
  // the number an enum member's unnamed number reads as, when its field gives one; `range` the
  // values a number member may hold.
  void AddMember(std::string_view name, FieldFlags flags, const Codec& codec, std::size_t offset,
                 std::optional<std::int64_t> unnamedAs = std::nullopt, std::optional<NumberRange> range = std::nullopt);
  void AddComputed(std::string_view name, FieldFlags flags, std::shared_ptr<const ComputedGetter> getter);
  void SetNullRule(NullRule rule) { nullRule = rule; }
  void SetRecordName(std::string_view name) { recordName = name; }

 private:
  struct Entry;
  void ReadUnnamedAs(const Entry& entry, void* member, ReadContext& context) const;
  // `lending` is the record itself when its verbatim members are to be moved out, else nullptr.
  void WriteEntries(const void* record, void* lending, Profile profile, Object& out) const;

  std::vector<Entry> entries;
  FieldNameIndex names;
  NullRule nullRule = NullRule::KeepDefault;
  std::string recordName;  // for warnings; set by tables that have a field needing it
};

}  // namespace Detail

// The field table of record T. Build it once (a function-local static) and return it from
// JsonFields(Tag<T>). Repeating a name (ignoring case) is a wiring error (std::logic_error).
template <typename T>
class RecordFields : public Detail::RecordTable {
 public:
  RecordFields() = default;
  // A table whose warnings name the record (needed by UnnamedReadsAs fields).
  explicit RecordFields(std::string_view recordName) { SetRecordName(recordName); }

  // A member read and written under `name`.
  template <typename M>
  requires(!std::is_function_v<M>) RecordFields& Field(std::string_view name, M T::*member,
                                                       FieldFlags flags = FieldFlags::None) {
    // A data member pointer is the member's byte offset in the Itanium C++ ABI, which every
    // compiler and target of the game follows; reading it so keeps this function tiny.
    static_assert(sizeof member == sizeof(std::ptrdiff_t), "data member pointers are expected to be offsets");
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &member, sizeof offset);
    AddMember(name, flags, Detail::CodecOf<M>, static_cast<std::size_t>(offset));
    return *this;
  }

  // A number member (or one holding numbers in an optional, a list or a map) that may hold only
  // the values of `range`. A new record's value must lie within it (std::logic_error).
  template <typename M, typename N>
  requires(!std::is_function_v<M>) RecordFields& Field(std::string_view name, M T::*member, Range<N> range,
                                                       FieldFlags flags = FieldFlags::None) {
    static_assert(sizeof member == sizeof(std::ptrdiff_t), "data member pointers are expected to be offsets");
    using Number = Detail::NumberOf<M>;
    if constexpr (std::is_arithmetic_v<M> && std::is_default_constructible_v<T>) {
      const M fresh = T{}.*member;
      if (fresh < range.min || fresh > range.max)
        throw std::logic_error("The field '" + std::string(name) + "' starts outside its own range");
    }
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &member, sizeof offset);
    AddMember(name, flags, Detail::CodecOf<M>, static_cast<std::size_t>(offset), std::nullopt,
              Detail::MakeNumberRange<Number>(range));
    return *this;
  }

  // An enum member whose JSON number names none of its values reads as `unnamed.value` (which
  // must have a name), with a warning naming the record and the field. The table must have been
  // given the record's name.
  template <typename E>
  requires std::is_enum_v<E> RecordFields& Field(std::string_view name, E T::*member, UnnamedReadsAs<E> unnamed,
                                                 FieldFlags flags = FieldFlags::None) {
    static_assert(sizeof member == sizeof(std::ptrdiff_t), "data member pointers are expected to be offsets");
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &member, sizeof offset);
    AddMember(name, flags, Detail::CodecOf<E>, static_cast<std::size_t>(offset),
              static_cast<std::int64_t>(unnamed.value));
    return *this;
  }

  // A value computed from the record: written like a member, ignored when reading. `getter` is
  // a const member function or a callable taking const T&.
  template <typename Getter>
  RecordFields& Computed(std::string_view name, Getter getter, FieldFlags flags = FieldFlags::None) {
    AddComputed(name, flags, std::make_shared<const Detail::ComputedField<T, Getter>>(std::move(getter)));
    return *this;
  }

  // How a JSON null reads into this record's members (default: KeepDefault).
  RecordFields& OnNull(NullRule rule) {
    SetNullRule(rule);
    return *this;
  }

  // Used by the mapping.
  void WriteTo(const T& record, Profile profile, Object& out) const { WriteRecord(&record, profile, out); }
  void ReadFrom(const Object& object, T& record, ReadContext& context) const { ReadRecord(object, &record, context); }
};

// ---------------------------------------------------------------------------------------------
// Entry points

// The JSON of any supported value: a record, a list of records, a map, a number...
template <typename T>
Value ToJson(const T& value, Profile profile) {
  return Detail::WriteAny(Detail::CodecOf<T>, &value, profile);
}

// As ToJson for a record, but its own verbatim members (Json::Value fields, the bulk of a large
// record) are moved into the result instead of copied and left null in the record, until
// ReturnLentJson moves them back from the unchanged result. For writing a large record out
// without copying its raw sections; nested records are copied as ToJson copies them.
template <Detail::Record T>
Value LendToJson(T& record, Profile profile) {
  Object object;
  JsonFields(Tag<T>{}).LendRecord(&record, profile, object);
  return Value(std::move(object));
}

template <Detail::Record T>
void ReturnLentJson(Value& json, T& record) {
  if (Object* object = json.TryGetObject()) JsonFields(Tag<T>{}).ReturnLent(*object, &record);
}

// The members of ToJson(record, profile), written into an object open in `out` without building
// the document; `written` receives their names. For records with members of their own beyond
// the table, which the caller writes after these.
template <Detail::Record T>
void WriteMembersIndented(const T& record, Profile profile, Detail::IndentedStream& out,
                          std::vector<std::string_view>* written = nullptr) {
  JsonFields(Tag<T>{}).StreamMembers(&record, profile, out, written);
}

// Save profile: indented text; Server profile: compact text.
template <typename T>
std::string ToJsonText(const T& value, Profile profile) {
  return Detail::TextOf(ToJson(value, profile), profile);
}

// Reads `json` into `value`. False when the JSON as a whole does not fit (null, or another kind
// than the value needs) and nothing was read; issues inside are reported to `context` and do
// not make the read fail.
template <typename T>
bool FromJson(const Value& json, T& value, ReadContext& context) {
  return Detail::ReadTopLevel(json, Detail::CodecOf<T>, &value, context);
}

template <typename T>
bool FromJson(const Value& json, T& value) {
  ReadContext context;
  return FromJson(json, value, context);
}

template <typename T>
RecordReadResult FromJsonText(std::string_view text, T& value, const ParseOptions& options = {}) {
  return Detail::ReadText(text, Detail::CodecOf<T>, &value, options);
}

}  // namespace Engine::Json
