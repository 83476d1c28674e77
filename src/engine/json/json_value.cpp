#include "engine/json/json_value.h"

#include "engine/text/utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <new>

#include "engine/json/json_internal.h"

namespace Engine::Json {

const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Bool: return "boolean";
    case ValueKind::Integer: return "integer";
    case ValueKind::Decimal: return "decimal";
    case ValueKind::Double: return "double";
    case ValueKind::String: return "string";
    case ValueKind::Array: return "array";
    case ValueKind::Object: return "object";
  }
  return "unknown";
}

// ---------------------------------------------------------------------------------------------
// Object

namespace {
// Objects up to this size are searched linearly; beyond it a hash index is kept.
constexpr std::size_t IndexThreshold = 8;

std::size_t HashName(std::string_view name) { return std::hash<std::string_view>{}(name); }
}  // namespace

// Open addressing over member positions: 0 is an empty slot, otherwise position + 1.
struct Object::NameIndex {
  std::vector<std::uint32_t> slots;
  std::size_t mask = 0;

  void Insert(std::string_view name, std::size_t position) {
    std::size_t slot = HashName(name) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<std::uint32_t>(position + 1);
  }
};

Object::Object() noexcept = default;
Object::Object(const Object& other)
    : members(other.members), index(other.index ? std::make_unique<NameIndex>(*other.index) : nullptr) {}
Object::Object(Object&& other) noexcept = default;
Object& Object::operator=(const Object& other) {
  if (this != &other) {
    Object copy(other);
    *this = std::move(copy);
  }
  return *this;
}
Object& Object::operator=(Object&& other) noexcept = default;
Object::~Object() = default;

const Member* Object::begin() const { return members.data(); }
const Member* Object::end() const { return members.data() + members.size(); }
const Member& Object::MemberAt(std::size_t i) const { return members.at(i); }
Value& Object::ValueAt(std::size_t i) { return members.at(i).Value; }

std::ptrdiff_t Object::FindIndex(std::string_view name) const {
  if (index) {
    std::size_t slot = HashName(name) & index->mask;
    while (const std::uint32_t entry = index->slots[slot]) {
      if (members[entry - 1].Name == name) return static_cast<std::ptrdiff_t>(entry - 1);
      slot = (slot + 1) & index->mask;
    }
    return -1;
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].Name == name) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

const Value* Object::Find(std::string_view name) const {
  const std::ptrdiff_t i = FindIndex(name);
  return i < 0 ? nullptr : &members[static_cast<std::size_t>(i)].Value;
}

Value* Object::Find(std::string_view name) {
  return const_cast<Value*>(static_cast<const Object*>(this)->Find(name));
}

const Value* Object::FindIgnoreCase(std::string_view name) const {
  if (const Value* exact = Find(name)) return exact;
  for (const Member& member : members) {
    if (Detail::EqualsIgnoreAsciiCase(member.Name, name)) return &member.Value;
  }
  return nullptr;
}

Value* Object::FindIgnoreCase(std::string_view name) {
  return const_cast<Value*>(static_cast<const Object*>(this)->FindIgnoreCase(name));
}

Value& Object::Set(std::string name, Value value) {
  const std::ptrdiff_t i = FindIndex(name);
  if (i >= 0) {
    Value& slot = members[static_cast<std::size_t>(i)].Value;
    slot = std::move(value);
    return slot;
  }
  members.push_back(Member{std::move(name), std::move(value)});
  IndexAppended();
  return members.back().Value;
}

bool Object::Remove(std::string_view name) {
  const std::ptrdiff_t i = FindIndex(name);
  if (i < 0) return false;
  members.erase(members.begin() + i);
  RebuildIndex();
  return true;
}

void Object::Clear() {
  members.clear();
  index.reset();
}

void Object::Reserve(std::size_t count) { members.reserve(count); }

void Object::IndexAppended() {
  const std::size_t size = members.size();
  if (size <= IndexThreshold) return;
  if (!index || size * 2 > index->slots.size()) {
    RebuildIndex();
    return;
  }
  index->Insert(members.back().Name, size - 1);
}

void Object::RebuildIndex() {
  if (members.size() <= IndexThreshold) {
    index.reset();
    return;
  }
  std::size_t capacity = 32;
  while (capacity < members.size() * 4) capacity *= 2;  // rebuilt at half load
  if (!index) index = std::make_unique<NameIndex>();
  index->slots.assign(capacity, 0);
  index->mask = capacity - 1;
  for (std::size_t i = 0; i < members.size(); ++i) index->Insert(members[i].Name, i);
}

void Object::SortByName() {
  std::stable_sort(members.begin(), members.end(),
                   [](const Member& a, const Member& b) { return CompareUtf16Ordinal(a.Name, b.Name) < 0; });
  RebuildIndex();
}

bool Object::operator==(const Object& other) const {
  if (members.size() != other.members.size()) return false;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& member = members[i];
    // Same order is the common case; fall back to a lookup otherwise. Names are unique on
    // both sides, so equal sizes plus a match for every member means the same name set.
    const Value* match = other.members[i].Name == member.Name ? &other.members[i].Value : other.Find(member.Name);
    if (match == nullptr || !(member.Value == *match)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Value

Value ValueAccess::Decimal(std::string canonicalText) {
  Value value;
  value.storage = Value::Storage::Decimal;
  new (&value.text) std::string(std::move(canonicalText));
  return value;
}

Value ValueAccess::BigInteger(std::string digits) {
  Value value;
  value.storage = Value::Storage::BigInteger;
  new (&value.text) std::string(std::move(digits));
  return value;
}

void Value::InitBigUnsigned(std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  storage = Storage::BigInteger;
  new (&text) std::string(buffer, result.ptr);
}

Value::Value(float value) : storage(Storage::Double) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double nearest = static_cast<double>(value);
  if (std::isfinite(value)) std::from_chars(buffer, written.ptr, nearest);
  real = nearest;
}

std::optional<Value> Value::FromNumberText(std::string_view literal) {
  const char* p = literal.data();
  const char* end = p + literal.size();
  Detail::NumberLiteral scanned;
  if (Detail::ScanNumber(p, end, scanned) != Detail::NumberScan::Ok || p != end) return std::nullopt;
  return Detail::MakeNumber(scanned);
}

Value::Value(const Value& other) { CopyFrom(other); }
Value::Value(Value&& other) noexcept { MoveFrom(std::move(other)); }

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copy first: `other` may live inside this value.
    Value copy(other);
    Destroy();
    MoveFrom(std::move(copy));
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // Take `other` out first: it may be a child of this value.
    Value taken(std::move(other));
    Destroy();
    MoveFrom(std::move(taken));
  }
  return *this;
}

void Value::Destroy() noexcept {
  switch (storage) {
    case Storage::BigInteger:
    case Storage::Decimal:
    case Storage::String: text.~basic_string(); break;
    case Storage::Array: array.~vector(); break;
    case Storage::Object: object.~Object(); break;
    default: break;
  }
  storage = Storage::Null;
}

void Value::CopyFrom(const Value& other) {
  storage = other.storage;
  switch (storage) {
    case Storage::Null: break;
    case Storage::Bool: boolean = other.boolean; break;
    case Storage::Integer: integer = other.integer; break;
    case Storage::Double: real = other.real; break;
    case Storage::BigInteger:
    case Storage::Decimal:
    case Storage::String: new (&text) std::string(other.text); break;
    case Storage::Array: new (&array) Json::Array(other.array); break;
    case Storage::Object: new (&object) Json::Object(other.object); break;
  }
}

void Value::MoveFrom(Value&& other) noexcept {
  storage = other.storage;
  switch (storage) {
    case Storage::Null: break;
    case Storage::Bool: boolean = other.boolean; break;
    case Storage::Integer: integer = other.integer; break;
    case Storage::Double: real = other.real; break;
    case Storage::BigInteger:
    case Storage::Decimal:
    case Storage::String: new (&text) std::string(std::move(other.text)); break;
    case Storage::Array: new (&array) Json::Array(std::move(other.array)); break;
    case Storage::Object: new (&object) Json::Object(std::move(other.object)); break;
  }
  other.Destroy();
}

ValueKind Value::Kind() const {
  switch (storage) {
    case Storage::Null: return ValueKind::Null;
    case Storage::Bool: return ValueKind::Bool;
    case Storage::Integer:
    case Storage::BigInteger: return ValueKind::Integer;
    case Storage::Decimal: return ValueKind::Decimal;
    case Storage::Double: return ValueKind::Double;
    case Storage::String: return ValueKind::String;
    case Storage::Array: return ValueKind::Array;
    case Storage::Object: return ValueKind::Object;
  }
  return ValueKind::Null;
}

std::optional<bool> Value::TryGetBool() const {
  if (storage != Storage::Bool) return std::nullopt;
  return boolean;
}

std::optional<std::int64_t> Value::TryGetInt64() const {
  switch (storage) {
    case Storage::Integer: return integer;
    case Storage::Decimal: {
      // Canonical text is "[-]digits.digits": integral when every fraction digit is zero.
      const std::size_t point = text.find('.');
      if (text.find_first_not_of('0', point + 1) != std::string::npos) return std::nullopt;
      std::int64_t value = 0;
      const auto result = std::from_chars(text.data(), text.data() + point, value);
      if (result.ec != std::errc() || result.ptr != text.data() + point) return std::nullopt;
      return value;
    }
    case Storage::Double: {
      // 2^63 is exactly representable; every double below it in magnitude fits.
      constexpr double limit = 9223372036854775808.0;
      if (!std::isfinite(real) || std::trunc(real) != real || real < -limit || real >= limit) return std::nullopt;
      return static_cast<std::int64_t>(real);
    }
    default: return std::nullopt;
  }
}

std::optional<double> Value::TryGetDouble() const {
  switch (storage) {
    case Storage::Integer: return static_cast<double>(integer);
    case Storage::Double: return real;
    case Storage::BigInteger:
    case Storage::Decimal: {
      double value = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      if (result.ec == std::errc()) return value;
      if (result.ec != std::errc::result_out_of_range) return std::nullopt;
      // Out of range either way: a zero integral part means the value was too small.
      const bool negative = text[0] == '-';
      const std::size_t digitsStart = negative ? 1 : 0;
      if (storage == Storage::Decimal && text.compare(digitsStart, 2, "0.") == 0) return negative ? -0.0 : 0.0;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

namespace {
[[noreturn]] void ThrowKind(ValueKind actual, const char* wanted) {
  throw TypeError(std::string("JSON value is ") + ValueKindName(actual) + ", not " + wanted);
}
}  // namespace

bool Value::AsBool() const {
  if (storage != Storage::Bool) ThrowKind(Kind(), "a boolean");
  return boolean;
}

std::int64_t Value::AsInt64() const {
  const auto value = TryGetInt64();
  if (!value) ThrowKind(Kind(), "an integer in the 64-bit range");
  return *value;
}

double Value::AsDouble() const {
  const auto value = TryGetDouble();
  if (!value) ThrowKind(Kind(), "a number in the double range");
  return *value;
}

const std::string& Value::AsString() const {
  if (storage != Storage::String) ThrowKind(Kind(), "a string");
  return text;
}

const Array& Value::AsArray() const {
  if (storage != Storage::Array) ThrowKind(Kind(), "an array");
  return array;
}

Array& Value::AsArray() {
  if (storage != Storage::Array) ThrowKind(Kind(), "an array");
  return array;
}

const Object& Value::AsObject() const {
  if (storage != Storage::Object) ThrowKind(Kind(), "an object");
  return object;
}

Object& Value::AsObject() {
  if (storage != Storage::Object) ThrowKind(Kind(), "an object");
  return object;
}

std::string Value::NumberText() const {
  std::string out;
  switch (storage) {
    case Storage::Integer: {
      char buffer[24];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, integer);
      out.assign(buffer, result.ptr);
      break;
    }
    case Storage::BigInteger:
    case Storage::Decimal: out = text; break;
    case Storage::Double: Detail::AppendDouble(out, real); break;
    default: break;
  }
  return out;
}

const Value* Value::Find(std::string_view name) const { return IsObject() ? object.Find(name) : nullptr; }
Value* Value::Find(std::string_view name) { return IsObject() ? object.Find(name) : nullptr; }

bool Value::operator==(const Value& other) const {
  if (storage == other.storage) {
    switch (storage) {
      case Storage::Null: return true;
      case Storage::Bool: return boolean == other.boolean;
      case Storage::Integer: return integer == other.integer;
      case Storage::BigInteger:
      case Storage::Decimal:
      case Storage::String: return text == other.text;
      case Storage::Double:
        if (std::isnan(real)) return std::isnan(other.real);
        return real == other.real && std::signbit(real) == std::signbit(other.real);
      case Storage::Array: return array == other.array;
      case Storage::Object: return object == other.object;
    }
    return false;
  }
  // A double and a decimal are both floats: equal exactly when written the same.
  if ((storage == Storage::Double && other.storage == Storage::Decimal) ||
      (storage == Storage::Decimal && other.storage == Storage::Double)) {
    const Value& dbl = storage == Storage::Double ? *this : other;
    const Value& dec = storage == Storage::Double ? other : *this;
    std::string written;
    return Detail::AppendDouble(written, dbl.real) && written == dec.text;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------


}  // namespace Engine::Json
