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
// empty); std::vector<T> and other sequences (JSON arrays); std::map<std::string or integer, T>
// and other ordered maps (JSON objects); nested records; Json::Value (kept verbatim); cell
// vectors, i.e. classes with int32 members x and y and no field table ({"x":..,"y":..}; a null
// cell reads as (0, 0) where nulls are read, and a missing or null component as 0).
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
// fit is left out and reported. Sequences and maps are replaced by what the JSON holds; nested
// records are filled in place, so their own defaults stand for missing members. Nothing throws
// on bad data.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"

namespace Engine::Json {

enum class Profile {
  Save,    // save files: indented text, enums by name, null members left out
  Server,  // server protocol: compact text, enums as numbers, null members written as null
};

enum class FieldFlags : std::uint8_t {
  None = 0,
  OmitNull = 1,  // never written while null, in either profile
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
  void Report(std::string message);

  // Used by the mapping while it descends; `name` must outlive the step.
  void Enter(std::string_view name) { path.push_back(Step{name, 0}); }
  void Enter(std::size_t index) { path.push_back(Step{{}, index + 1}); }
  void Leave() { path.pop_back(); }

 private:
  struct Step {
    std::string_view name;
    std::size_t indexPlusOne;  // 0 for a member step
  };
  std::vector<Step> path;
  std::vector<ReadIssue> issues;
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

 private:
  Detail::EnumNameTable table;
};

namespace Detail {

template <typename T>
concept Record = requires { { JsonFields(Tag<T>{}) } -> std::same_as<const RecordFields<T>&>; };

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { { JsonEnumNames(Tag<E>{}) } -> std::same_as<const EnumNames<E>&>; };

template <typename T>
concept CellVector = std::is_class_v<T> && !Record<T> && std::default_initializable<T> &&
                     requires(T& cell) {
                       requires std::same_as<std::remove_cv_t<decltype(T::x)>, std::int32_t>;
                       requires std::same_as<std::remove_cv_t<decltype(T::y)>, std::int32_t>;
                       cell.x = 0;
                       cell.y = 0;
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
concept MapLike = requires { typename M::key_type; typename M::mapped_type; } &&
                  requires(M& map, const typename M::key_type& key, typename M::mapped_type&& value) {
                    map.insert_or_assign(key, std::move(value));
                    map.clear();
                    map.begin();
                    map.end();
                  };

template <typename S>
concept SequenceLike = !std::same_as<S, std::string> && requires { typename S::value_type; } &&
                       requires(S& sequence, typename S::value_type&& item) {
                         sequence.push_back(std::move(item));
                         sequence.clear();
                         sequence.begin();
                         sequence.end();
                       };

template <typename>
inline constexpr bool Unsupported = false;

// Shared, non-template parts of reading.
void ReportExpected(ReadContext& context, const char* expected, const Value& found);
bool ReadSigned(const Value& json, std::int64_t minimum, std::int64_t maximum, const char* typeName,
                std::int64_t& out, ReadContext& context);
bool ReadUnsigned(const Value& json, std::uint64_t maximum, const char* typeName, std::uint64_t& out,
                  ReadContext& context);
bool ReadDouble(const Value& json, double& out, ReadContext& context);
bool ReadFloat(const Value& json, float& out, ReadContext& context);
bool ReadCellComponent(const Object& object, std::string_view name, std::int32_t& out, ReadContext& context);
bool ParseSignedKey(std::string_view text, std::int64_t& out);
bool ParseUnsignedKey(std::string_view text, std::uint64_t& out);
std::string IntegerKeyText(std::int64_t key);
std::string IntegerKeyText(std::uint64_t key);
const char* IntegerTypeName(bool isSigned, std::size_t size);

template <typename M>
Value WriteValue(const M& member, Profile profile);
template <typename M>
bool IsNullValue(const M& member);
template <typename M>
bool ReadValue(const Value& json, M& member, ReadContext& context);
template <typename M>
bool ReadNullValue(M& member);

template <typename T>
class FieldBase {
 public:
  virtual ~FieldBase() = default;
  virtual bool IsNull(const T& record) const = 0;
  virtual Value Write(const T& record, Profile profile) const = 0;
  virtual void Read(const Value& json, T& record, ReadContext& context) const = 0;
  virtual bool ReadNull(T& record) const = 0;
  virtual bool IsComputed() const { return false; }
};

template <typename T, typename M>
class MemberField final : public FieldBase<T> {
 public:
  explicit MemberField(M T::*member) : member(member) {}
  bool IsNull(const T& record) const override { return IsNullValue(record.*member); }
  Value Write(const T& record, Profile profile) const override { return WriteValue(record.*member, profile); }
  void Read(const Value& json, T& record, ReadContext& context) const override {
    ReadValue(json, record.*member, context);
  }
  bool ReadNull(T& record) const override { return ReadNullValue(record.*member); }

 private:
  M T::*member;
};

template <typename T, typename Getter>
class ComputedField final : public FieldBase<T> {
 public:
  explicit ComputedField(Getter getter) : getter(std::move(getter)) {}
  bool IsNull(const T& record) const override { return IsNullValue(Get(record)); }
  Value Write(const T& record, Profile profile) const override { return WriteValue(Get(record), profile); }
  void Read(const Value&, T&, ReadContext&) const override {}
  bool ReadNull(T&) const override { return true; }
  bool IsComputed() const override { return true; }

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

}  // namespace Detail

// The field table of record T. Build it once (a function-local static) and return it from
// JsonFields(Tag<T>). Repeating a name (ignoring case) is a wiring error (std::logic_error).
template <typename T>
class RecordFields {
 public:
  RecordFields() = default;

  // A member read and written under `name`.
  template <typename M>
    requires(!std::is_function_v<M>)
  RecordFields& Field(std::string_view name, M T::*member, FieldFlags flags = FieldFlags::None) & {
    Add(name, flags, std::make_unique<Detail::MemberField<T, M>>(member));
    return *this;
  }
  template <typename M>
    requires(!std::is_function_v<M>)
  RecordFields&& Field(std::string_view name, M T::*member, FieldFlags flags = FieldFlags::None) && {
    return std::move(Field(name, member, flags));
  }

  // A value computed from the record: written like a member, ignored when reading. `getter` is
  // a const member function or a callable taking const T&.
  template <typename Getter>
  RecordFields& Computed(std::string_view name, Getter getter, FieldFlags flags = FieldFlags::None) & {
    Add(name, flags, std::make_unique<Detail::ComputedField<T, Getter>>(std::move(getter)));
    return *this;
  }
  template <typename Getter>
  RecordFields&& Computed(std::string_view name, Getter getter, FieldFlags flags = FieldFlags::None) && {
    return std::move(Computed(name, std::move(getter), flags));
  }

  // How a JSON null reads into this record's members (default: KeepDefault).
  RecordFields& OnNull(NullRule rule) & {
    nullRule = rule;
    return *this;
  }
  RecordFields&& OnNull(NullRule rule) && { return std::move(OnNull(rule)); }

  // Whether `name` (ignoring ASCII case) is one of the table's fields, computed ones included.
  bool Has(std::string_view name) const { return names.Find(name, 0) >= 0; }

  // Used by the mapping.
  void WriteTo(const T& record, Profile profile, Object& out) const {
    out.Reserve(out.Size() + entries.size());
    for (const Entry& entry : entries) {
      if (entry.field->IsNull(record)) {
        if (profile == Profile::Save || entry.flags == FieldFlags::OmitNull) continue;
        out.Set(entry.name, Value());
      } else {
        out.Set(entry.name, entry.field->Write(record, profile));
      }
    }
  }

  void ReadFrom(const Object& object, T& record, ReadContext& context) const {
    std::size_t hint = 0;
    for (const Member& member : object) {
      const int found = names.Find(member.Name, hint);
      if (found < 0) continue;
      hint = static_cast<std::size_t>(found) + 1;
      const Entry& entry = entries[static_cast<std::size_t>(found)];
      if (entry.field->IsComputed()) continue;
      context.Enter(member.Name);
      if (!member.Value.IsNull()) {
        entry.field->Read(member.Value, record, context);
      } else if (nullRule == NullRule::Clear && !entry.field->ReadNull(record)) {
        context.Report("null cannot empty this member; it keeps its value");
      }
      context.Leave();
    }
  }

 private:
  struct Entry {
    std::string name;
    FieldFlags flags;
    std::unique_ptr<Detail::FieldBase<T>> field;
  };

  void Add(std::string_view name, FieldFlags flags, std::unique_ptr<Detail::FieldBase<T>> field) {
    names.Add(name);
    entries.push_back(Entry{std::string(name), flags, std::move(field)});
  }

  std::vector<Entry> entries;
  Detail::FieldNameIndex names;
  NullRule nullRule = NullRule::KeepDefault;
};

// ---------------------------------------------------------------------------------------------
// Entry points

// The JSON of any supported value: a record, a list of records, a map, a number...
template <typename T>
Value ToJson(const T& value, Profile profile) {
  return Detail::WriteValue(value, profile);
}

// Save profile: indented text; Server profile: compact text.
template <typename T>
std::string ToJsonText(const T& value, Profile profile) {
  const Value json = ToJson(value, profile);
  return profile == Profile::Save ? WriteIndented(json) : WriteCompact(json);
}

// Reads `json` into `value`. False when the JSON as a whole does not fit (null, or another kind
// than the value needs) and nothing was read; issues inside are reported to `context` and do
// not make the read fail.
template <typename T>
bool FromJson(const Value& json, T& value, ReadContext& context) {
  if (json.IsNull()) {
    context.Report("the value is null");
    return false;
  }
  return Detail::ReadValue(json, value, context);
}

template <typename T>
bool FromJson(const Value& json, T& value) {
  ReadContext context;
  return FromJson(json, value, context);
}

struct ReadResult {
  bool Ok = false;               // the text parsed and its value fits
  std::string Error;             // why not, when not Ok
  std::vector<ReadIssue> Issues; // members that kept their values or were left out
};

template <typename T>
ReadResult FromJsonText(std::string_view text, T& value, const ParseOptions& options = {}) {
  ReadResult result;
  const ParseResult parsed = Parse(text, options);
  if (!parsed.Ok) {
    result.Error = parsed.Error.Message;
    return result;
  }
  ReadContext context;
  result.Ok = FromJson(parsed.Value, value, context);
  result.Issues = context.Issues();
  if (!result.Ok && !result.Issues.empty()) result.Error = result.Issues.front().Message;
  return result;
}

// ---------------------------------------------------------------------------------------------
// Per-type conversions

namespace Detail {

template <typename M>
bool IsNullValue(const M& member) {
  if constexpr (std::is_same_v<M, Value>) {
    return member.IsNull();
  } else if constexpr (IsOptional<M>::value || IsUniquePtr<M>::value) {
    return !member;
  } else {
    return false;
  }
}

template <typename M>
Value WriteValue(const M& member, Profile profile) {
  if constexpr (std::is_same_v<M, Value>) {
    return member;
  } else if constexpr (std::is_same_v<M, bool>) {
    return Value(member);
  } else if constexpr (std::is_enum_v<M>) {
    static_assert(NamedEnum<M>, "declare JsonEnumNames(Engine::Json::Tag<E>) for this enum");
    using Underlying = std::underlying_type_t<M>;
    using Wide = std::conditional_t<std::is_signed_v<Underlying>, std::int64_t, std::uint64_t>;
    if (profile == Profile::Save) {
      if (const std::string* name = JsonEnumNames(Tag<M>{}).NameOf(member)) return Value(*name);
    }
    return Value(static_cast<Wide>(static_cast<Underlying>(member)));
  } else if constexpr (std::is_integral_v<M>) {
    using Wide = std::conditional_t<std::is_signed_v<M>, std::int64_t, std::uint64_t>;
    return Value(static_cast<Wide>(member));
  } else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) {
    return Value(member);
  } else if constexpr (std::is_same_v<M, std::string>) {
    return Value(member);
  } else if constexpr (IsOptional<M>::value || IsUniquePtr<M>::value) {
    if (!member) return Value();
    return WriteValue(*member, profile);
  } else if constexpr (Record<M>) {
    Object object;
    JsonFields(Tag<M>{}).WriteTo(member, profile, object);
    return Value(std::move(object));
  } else if constexpr (CellVector<M>) {
    Object object;
    object.Set("x", member.x);
    object.Set("y", member.y);
    return Value(std::move(object));
  } else if constexpr (MapLike<M>) {
    static_assert(!requires { typename M::hasher; }, "use an ordered map: hash maps would write members in no fixed order");
    using Key = typename M::key_type;
    Object object;
    for (const auto& [key, item] : member) {
      if constexpr (std::is_same_v<Key, std::string>) {
        object.Set(key, WriteValue(item, profile));
      } else if constexpr (std::is_integral_v<Key> && !std::is_same_v<Key, bool>) {
        using Wide = std::conditional_t<std::is_signed_v<Key>, std::int64_t, std::uint64_t>;
        object.Set(IntegerKeyText(static_cast<Wide>(key)), WriteValue(item, profile));
      } else {
        static_assert(Unsupported<Key>, "map keys must be std::string or integers");
      }
    }
    return Value(std::move(object));
  } else if constexpr (SequenceLike<M>) {
    Array items;
    items.reserve(member.size());
    for (const auto& item : member) items.push_back(WriteValue(static_cast<const typename M::value_type&>(item), profile));
    return Value(std::move(items));
  } else {
    static_assert(Unsupported<M>, "this member type is not supported by the JSON record mapping");
    return Value();
  }
}

template <typename M>
bool ReadNullValue(M& member) {
  if constexpr (std::is_same_v<M, Value>) {
    member = Value();
    return true;
  } else if constexpr (IsOptional<M>::value || IsUniquePtr<M>::value) {
    member.reset();
    return true;
  } else if constexpr (std::is_same_v<M, std::string> || MapLike<M> || SequenceLike<M>) {
    member.clear();
    return true;
  } else if constexpr (Record<M>) {
    member = M{};
    return true;
  } else if constexpr (CellVector<M>) {
    member.x = 0;
    member.y = 0;
    return true;
  } else {
    return false;  // numbers, booleans and enums have no empty state
  }
}

// Reads one element of an array or map: null empties a fresh element when the type allows.
template <typename Item>
bool ReadItem(const Value& json, Item& item, ReadContext& context) {
  if (json.IsNull()) {
    if (ReadNullValue(item)) return true;
    context.Report("null is not allowed here; the element is left out");
    return false;
  }
  return ReadValue(json, item, context);
}

template <typename M>
bool ReadValue(const Value& json, M& member, ReadContext& context) {
  if constexpr (std::is_same_v<M, Value>) {
    member = json;
    return true;
  } else if constexpr (std::is_same_v<M, bool>) {
    if (const auto value = json.TryGetBool()) {
      member = *value;
      return true;
    }
    ReportExpected(context, "a boolean", json);
    return false;
  } else if constexpr (std::is_enum_v<M>) {
    static_assert(NamedEnum<M>, "declare JsonEnumNames(Engine::Json::Tag<E>) for this enum");
    using Underlying = std::underlying_type_t<M>;
    if (const std::string* text = json.TryGetString()) {
      if (const auto named = JsonEnumNames(Tag<M>{}).ValueOf(*text)) {
        member = *named;
        return true;
      }
      context.Report("'" + *text + "' is not a name of this enumeration");
      return false;
    }
    if (!json.IsNumber()) {
      ReportExpected(context, "an enumeration name or number", json);
      return false;
    }
    // Numbers without a name are kept, as long as the underlying type holds them.
    Underlying value{};
    if (!ReadValue(json, value, context)) return false;
    member = static_cast<M>(value);
    return true;
  } else if constexpr (std::is_integral_v<M>) {
    if constexpr (std::is_signed_v<M>) {
      std::int64_t value = 0;
      if (!ReadSigned(json, std::numeric_limits<M>::min(), std::numeric_limits<M>::max(),
                      IntegerTypeName(true, sizeof(M)), value, context)) {
        return false;
      }
      member = static_cast<M>(value);
    } else {
      std::uint64_t value = 0;
      if (!ReadUnsigned(json, std::numeric_limits<M>::max(), IntegerTypeName(false, sizeof(M)), value, context)) {
        return false;
      }
      member = static_cast<M>(value);
    }
    return true;
  } else if constexpr (std::is_same_v<M, double>) {
    return ReadDouble(json, member, context);
  } else if constexpr (std::is_same_v<M, float>) {
    return ReadFloat(json, member, context);
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (const std::string* text = json.TryGetString()) {
      member = *text;
      return true;
    }
    ReportExpected(context, "a string", json);
    return false;
  } else if constexpr (IsOptional<M>::value) {
    if (member) return ReadValue(json, *member, context);
    member.emplace();
    if (ReadValue(json, *member, context)) return true;
    member.reset();
    return false;
  } else if constexpr (IsUniquePtr<M>::value) {
    if (member) return ReadValue(json, *member, context);
    auto created = std::make_unique<typename M::element_type>();
    if (!ReadValue(json, *created, context)) return false;
    member = std::move(created);
    return true;
  } else if constexpr (Record<M>) {
    const Object* object = json.TryGetObject();
    if (object == nullptr) {
      ReportExpected(context, "an object", json);
      return false;
    }
    JsonFields(Tag<M>{}).ReadFrom(*object, member, context);
    return true;
  } else if constexpr (CellVector<M>) {
    const Object* object = json.TryGetObject();
    if (object == nullptr) {
      ReportExpected(context, "an object with x and y", json);
      return false;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!ReadCellComponent(*object, "x", x, context) || !ReadCellComponent(*object, "y", y, context)) return false;
    member.x = x;
    member.y = y;
    return true;
  } else if constexpr (MapLike<M>) {
    const Object* object = json.TryGetObject();
    if (object == nullptr) {
      ReportExpected(context, "an object", json);
      return false;
    }
    using Key = typename M::key_type;
    M result;
    for (const Member& entry : *object) {
      context.Enter(entry.Name);
      Key key{};
      bool keyOk = true;
      if constexpr (std::is_same_v<Key, std::string>) {
        key = entry.Name;
      } else if constexpr (std::is_integral_v<Key> && std::is_signed_v<Key>) {
        std::int64_t parsed = 0;
        keyOk = ParseSignedKey(entry.Name, parsed) && std::in_range<Key>(parsed);
        key = static_cast<Key>(parsed);
      } else if constexpr (std::is_integral_v<Key>) {
        std::uint64_t parsed = 0;
        keyOk = ParseUnsignedKey(entry.Name, parsed) && std::in_range<Key>(parsed);
        key = static_cast<Key>(parsed);
      } else {
        static_assert(Unsupported<Key>, "map keys must be std::string or integers");
      }
      if (!keyOk) {
        context.Report("the key is not an integer in the range of " +
                       std::string(IntegerTypeName(std::is_signed_v<Key>, sizeof(Key))) + "; the entry is left out");
      } else {
        typename M::mapped_type item{};
        if (ReadItem(entry.Value, item, context)) result.insert_or_assign(std::move(key), std::move(item));
      }
      context.Leave();
    }
    member = std::move(result);
    return true;
  } else if constexpr (SequenceLike<M>) {
    const Array* items = json.TryGetArray();
    if (items == nullptr) {
      ReportExpected(context, "an array", json);
      return false;
    }
    M result;
    if constexpr (requires { result.reserve(items->size()); }) result.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
      context.Enter(i);
      typename M::value_type item{};
      if (ReadItem((*items)[i], item, context)) result.push_back(std::move(item));
      context.Leave();
    }
    member = std::move(result);
    return true;
  } else {
    static_assert(Unsupported<M>, "this member type is not supported by the JSON record mapping");
    return false;
  }
}

}  // namespace Detail
}  // namespace Engine::Json
