#include "engine/json/json_value.h"

#include "engine/text/utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "engine/core/fresh_pages.h"
#include "engine/json/json_internal.h"

namespace Engine::Json {

const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null:
      return "null";
    case ValueKind::Bool:
      return "boolean";
    case ValueKind::Integer:
      return "integer";
    case ValueKind::Decimal:
      return "decimal";
    case ValueKind::Double:
      return "double";
    case ValueKind::String:
      return "string";
    case ValueKind::Array:
      return "array";
    case ValueKind::Object:
      return "object";
  }
  return "unknown";
}

// ---------------------------------------------------------------------------------------------
// Object

namespace {
// Objects up to this size are searched linearly; beyond it a hash index is kept.
constexpr std::size_t IndexThreshold = ValueAccess::IndexThreshold;

// Member names are short: their first and last eight (or four) bytes, overlapping when fewer,
// and their length, mixed with two multiplications.
inline std::uint64_t Load64(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline std::uint32_t Load32(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline std::size_t HashName(std::string_view name) {
  const char* p = name.data();
  const std::size_t size = name.size();
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (size >= 8) {
    a = Load64(p);
    b = Load64(p + size - 8);
    // The bytes between the first and last eight, eight at a time.
    for (std::size_t at = 8; at + 8 < size; at += 8) a = (a ^ Load64(p + at)) * 0x9E3779B97F4A7C15ull;
  } else if (size >= 4) {
    a = Load32(p);
    b = Load32(p + size - 4);
  } else if (size > 0) {
    a = static_cast<unsigned char>(p[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(p[size / 2])) << 8 |
        static_cast<std::uint64_t>(static_cast<unsigned char>(p[size - 1])) << 16;
  }
  std::uint64_t hash = (a ^ 0x9E3779B97F4A7C15ull) * (b ^ (size * 0xC2B2AE3D27D4EB4Full) ^ 0xBF58476D1CE4E5B9ull);
  hash ^= hash >> 32;
  hash *= 0x94D049BB133111EBull;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

void InsertSlot(std::uint32_t* slots, std::uint32_t mask, std::string_view name, std::size_t position) {
  std::size_t slot = HashName(name) & mask;
  while (slots[slot] != 0) slot = (slot + 1) & mask;
  slots[slot] = static_cast<std::uint32_t>(position + 1);
}
}  // namespace

Object::Object(const Object& other) {
  const std::size_t size = other.Size();
  if (size == 0) return;
  Grow(size);
  try {
    const Member* from = other.Members();
    Member* to = Members();
    for (std::size_t i = 0; i < size; ++i) {
      new (to + i) Member(from[i]);
      block->size = static_cast<std::uint32_t>(i + 1);
    }
    if (const std::uint32_t* slots = other.block->slots) {
      // Same members in the same places: the index carries over as it is.
      const std::size_t count = std::size_t{other.block->slotMask} + 1;
      block->slots = new std::uint32_t[count];
      std::copy(slots, slots + count, block->slots);
      block->slotMask = other.block->slotMask;
    }
  } catch (...) {
    Release();
    throw;
  }
}

Object& Object::operator=(const Object& other) {
  if (this != &other) {
    Object copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Object& Object::operator=(Object&& other) noexcept {
  if (this != &other) {
    Block* taken = other.block;
    other.block = nullptr;
    Release();
    block = taken;
  }
  return *this;
}

void Object::Release() noexcept {
  if (block == nullptr) return;
  // The carved string boxes of a parsed object mostly share its block's slab: their releases
  // are counted here and applied to the slab at once.
  Detail::Slab* pending = nullptr;
  std::int64_t pendingCount = 0;
  const auto release = [&](Detail::Slab* slab) {
    if (slab != pending) {
      if (pending != nullptr) Detail::ReleaseSlabBlocks(pending, pendingCount);
      pending = slab;
      pendingCount = 0;
    }
    ++pendingCount;
  };
  Member* members = Members();
  for (std::uint32_t i = 0; i < block->size; ++i) {
    if (Detail::Slab* slab = ValueAccess::DropCarvedString(members[i].Value)) release(slab);
    members[i].~Member();
  }
  delete[] block->slots;
  Detail::Slab* blockSlab = block->slab;
  if (blockSlab == nullptr) ::operator delete(block);
  block = nullptr;
  if (blockSlab != nullptr) release(blockSlab);
  if (pending != nullptr) Detail::ReleaseSlabBlocks(pending, pendingCount);
}

void Object::FreeBlock(Block* block) noexcept {
  if (block->slab != nullptr) {
    Detail::ReleaseSlabBlock(block->slab);
  } else {
    ::operator delete(block);
  }
}

// Moves the members into a block of `capacity` (at least the current size).
void Object::Grow(std::size_t capacity) {
  if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON object too large");
  void* memory = ::operator new(sizeof(Block) + capacity * sizeof(Member));
  Block* grown = new (memory) Block{0, static_cast<std::uint32_t>(capacity), nullptr, 0, nullptr};
  if (block != nullptr) {
    Member* from = Members();
    auto* to = reinterpret_cast<Member*>(grown + 1);
    for (std::uint32_t i = 0; i < block->size; ++i) {
      new (to + i) Member(std::move(from[i]));
      from[i].~Member();
    }
    grown->size = block->size;
    grown->slots = block->slots;
    grown->slotMask = block->slotMask;
    FreeBlock(block);
  }
  block = grown;
}

const Member& Object::MemberAt(std::size_t i) const {
  if (i >= Size()) throw std::out_of_range("JSON object member index out of range");
  return Members()[i];
}

Value& Object::ValueAt(std::size_t i) {
  if (i >= Size()) throw std::out_of_range("JSON object member index out of range");
  return Members()[i].Value;
}

std::ptrdiff_t Object::FindIndex(std::string_view name) const {
  if (block == nullptr) return -1;
  const Member* members = Members();
  if (block->slots != nullptr) {
    std::size_t slot = HashName(name) & block->slotMask;
    while (const std::uint32_t entry = block->slots[slot]) {
      if (members[entry - 1].Name == name) return static_cast<std::ptrdiff_t>(entry - 1);
      slot = (slot + 1) & block->slotMask;
    }
    return -1;
  }
  for (std::uint32_t i = 0; i < block->size; ++i) {
    if (members[i].Name == name) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

const Value* Object::Find(std::string_view name) const {
  const std::ptrdiff_t i = FindIndex(name);
  return i < 0 ? nullptr : &Members()[i].Value;
}

Value* Object::Find(std::string_view name) { return const_cast<Value*>(static_cast<const Object*>(this)->Find(name)); }

const Value* Object::FindIgnoreCase(std::string_view name) const {
  if (const Value* exact = Find(name)) return exact;
  for (const Member& member : *this) {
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
    Value& slot = Members()[i].Value;
    slot = std::move(value);
    return slot;
  }
  const std::size_t size = Size();
  if (block == nullptr || size == block->capacity) Grow(std::max<std::size_t>(4, size * 2));
  Member* added = new (Members() + size) Member{std::move(name), std::move(value)};
  block->size = static_cast<std::uint32_t>(size + 1);
  IndexAppended();
  return added->Value;
}

bool Object::Remove(std::string_view name) {
  const std::ptrdiff_t i = FindIndex(name);
  if (i < 0) return false;
  Member* members = Members();
  const std::size_t size = Size();
  std::move(members + i + 1, members + size, members + i);
  members[size - 1].~Member();
  block->size = static_cast<std::uint32_t>(size - 1);
  RebuildIndex();
  return true;
}

void Object::Clear() { Release(); }

void Object::Reserve(std::size_t count) {
  if (count > (block ? block->capacity : 0)) Grow(count);
}

void Object::IndexAppended() {
  const std::size_t size = Size();
  if (size <= IndexThreshold) return;
  if (block->slots == nullptr || size * 2 > std::size_t{block->slotMask} + 1) {
    RebuildIndex();
    return;
  }
  InsertSlot(block->slots, block->slotMask, Members()[size - 1].Name, size - 1);
}

// An empty index for the current members, or none for a small object; false when none.
bool Object::AllocateIndex() {
  if (block == nullptr) return false;
  delete[] block->slots;
  block->slots = nullptr;
  block->slotMask = 0;
  const std::size_t size = Size();
  if (size <= IndexThreshold) return false;
  std::size_t capacity = 32;
  while (capacity < size * 4) capacity *= 2;  // rebuilt at half load
  block->slots = new std::uint32_t[capacity]();
  block->slotMask = static_cast<std::uint32_t>(capacity - 1);
  return true;
}

void Object::RebuildIndex() {
  if (!AllocateIndex()) return;
  const Member* members = Members();
  for (std::size_t i = 0; i < Size(); ++i) InsertSlot(block->slots, block->slotMask, members[i].Name, i);
}

void Object::SortByName() {
  if (Size() < 2) return;
  std::stable_sort(Members(), Members() + Size(),
                   [](const Member& a, const Member& b) { return CompareUtf16Ordinal(a.Name, b.Name) < 0; });
  RebuildIndex();
}

bool Object::operator==(const Object& other) const {
  const std::size_t size = Size();
  if (size != other.Size()) return false;
  const Member* mine = Members();
  const Member* theirs = other.Members();
  for (std::size_t i = 0; i < size; ++i) {
    const Member& member = mine[i];
    // Same order is the common case; fall back to a lookup otherwise. Names are unique on
    // both sides, so equal sizes plus a match for every member means the same name set.
    const Value* match = theirs[i].Name == member.Name ? &theirs[i].Value : other.Find(member.Name);
    if (match == nullptr || !(member.Value == *match)) return false;
  }
  return true;
}

// The parser appends members without lookups and settles the object once it is complete.
void ValueAccess::SettleParsedObject(Object& object, bool mayRepeat, std::vector<std::string>& repeatedNames,
                                     std::size_t maxRepeated) {
  Object::Block* block = object.block;
  if (block == nullptr) return;
  const std::size_t size = block->size;
  Member* members = object.Members();
  bool repeated = false;
  if (size <= IndexThreshold) {
    for (std::size_t i = 1; i < size && mayRepeat && !repeated; ++i) {
      for (std::size_t j = 0; j < i && !repeated; ++j) repeated = members[j].Name == members[i].Name;
    }
  } else {
    // Each name is hashed once, into the index the object keeps; a repeat meets its earlier
    // spelling on the way to a free slot.
    object.AllocateIndex();
    std::uint32_t* slots = block->slots;
    const std::uint32_t mask = block->slotMask;
    for (std::size_t i = 0; i < size; ++i) {
      const std::string& name = members[i].Name;
      std::size_t slot = HashName(name) & mask;
      while (const std::uint32_t entry = slots[slot]) {
        repeated = repeated || members[entry - 1].Name == name;
        slot = (slot + 1) & mask;
      }
      slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }
  if (repeated) {
    // Rare: replay the members through Set, which keeps the first position and the last value.
    Object merged;
    for (std::size_t i = 0; i < size; ++i) {
      if (repeatedNames.size() < maxRepeated && merged.Contains(members[i].Name))
        repeatedNames.push_back(members[i].Name);
      merged.Set(std::move(members[i].Name), std::move(members[i].Value));
    }
    object = std::move(merged);
    block = object.block;
  }
  // Predicted capacities can overshoot; a parsed object keeps little slack.
  if (block->capacity - block->size > std::max<std::uint32_t>(2, block->size / 4)) object.Grow(block->size);
}

// ---------------------------------------------------------------------------------------------
// Value

namespace {
const std::string EmptyString;
const Array EmptyArray;
}  // namespace

Value ValueAccess::Decimal(std::string_view canonicalText) {
  Value value;
  if (canonicalText.size() <= Value::ShortTextCapacity) {
    value.storage = Value::Storage::ShortDecimal;
    SetShortText(value, canonicalText);
  } else {
    value.storage = Value::Storage::Decimal;
    value.text = new std::string(canonicalText);
  }
  return value;
}

Value ValueAccess::BigInteger(std::string_view digits) {
  Value value;
  value.storage = Value::Storage::BigInteger;
  value.text = new std::string(digits);
  return value;
}

void Value::InitBigUnsigned(std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  storage = Storage::BigInteger;
  shortSize = 0;
  text = new std::string(buffer, result.ptr);
}

Value::Value(float value) : storage(Storage::Double) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double nearest = static_cast<double>(value);
  if (std::isfinite(value)) std::from_chars(buffer, written.ptr, nearest);
  real = nearest;
}

Value::Value(std::string value) : storage(Storage::String) {
  text = value.empty() ? nullptr : new std::string(std::move(value));
}

Value::Value(std::string_view value) : storage(Storage::String) {
  text = value.empty() ? nullptr : new std::string(value);
}

Value::Value(Array value) : storage(Storage::Array) {
  array = value.capacity() == 0 ? nullptr : new Json::Array(std::move(value));
}

std::optional<Value> Value::FromNumberText(std::string_view literal) {
  const char* p = literal.data();
  const char* end = p + literal.size();
  Detail::NumberLiteral scanned;
  if (Detail::ScanNumber(p, end, scanned) != Detail::NumberScan::Ok || p != end) return std::nullopt;
  return Detail::MakeNumber(scanned);
}

Value::Value(const Value& other) { CopyFrom(other); }

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copy first: `other` may live inside this value.
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

namespace {
// Frees a box of a string or an array, carved (`carved`) or from the heap.
template <typename T>
void FreeBox(T* box, bool carved) noexcept {
  if (box == nullptr) return;
  if (!carved) {
    delete box;
    return;
  }
  box->~T();
  const auto* header = reinterpret_cast<const Detail::CarvedBoxHeader*>(reinterpret_cast<const char*>(box) -
                                                                        sizeof(Detail::CarvedBoxHeader));
  Detail::ReleaseSlabBlock(header->slab);
}
}  // namespace

Detail::Slab* ValueAccess::DropCarvedString(Value& value) noexcept {
  if (value.storage != Value::Storage::String || value.shortSize == 0) return nullptr;
  value.text->~basic_string();
  const auto* header = reinterpret_cast<const Detail::CarvedBoxHeader*>(reinterpret_cast<const char*>(value.text) -
                                                                        sizeof(Detail::CarvedBoxHeader));
  value.storage = Value::Storage::Null;
  return header->slab;
}

void Value::Destroy() noexcept {
  switch (storage) {
    case Storage::BigInteger:
    case Storage::Decimal:
    case Storage::String:
      FreeBox(text, shortSize != 0);
      break;
    case Storage::Array:
      FreeBox(array, shortSize != 0);
      break;
    case Storage::Object:
      object.~Object();
      break;
    default:
      break;
  }
  storage = Storage::Null;
}

void Value::CopyFrom(const Value& other) {
  switch (other.storage) {
    case Storage::BigInteger:
    case Storage::Decimal:
    case Storage::String:
      storage = other.storage;
      text = other.text ? new std::string(*other.text) : nullptr;
      break;
    case Storage::Array:
      storage = Storage::Array;
      array = other.array && !other.array->empty() ? new Json::Array(*other.array) : nullptr;
      break;
    case Storage::Object:
      storage = Storage::Object;
      new (&object) Json::Object(other.object);
      break;
    default:
      // Plain bytes: null, booleans, integers, doubles and short decimals.
      std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(Value));
      break;
  }
}

const std::string* Value::TryGetString() const {
  if (storage != Storage::String) return nullptr;
  return text ? text : &EmptyString;
}

const Array* Value::TryGetArray() const {
  if (storage != Storage::Array) return nullptr;
  return array ? array : &EmptyArray;
}

Array* Value::TryGetArray() {
  if (storage != Storage::Array) return nullptr;
  // An empty array owns no storage until it is changed.
  if (array == nullptr) {
    array = new Json::Array();
    shortSize = 0;
  }
  return array;
}

std::optional<bool> Value::TryGetBool() const {
  if (storage != Storage::Bool) return std::nullopt;
  return boolean;
}

std::optional<std::int64_t> Value::TryGetInt64() const {
  switch (storage) {
    case Storage::Integer:
      return integer;
    case Storage::ShortDecimal:
    case Storage::Decimal: {
      ValueAccess::DigitBuffer buffer;
      const std::string_view digits = ValueAccess::Digits(*this, buffer);
      // Canonical text is "[-]digits.digits": integral when every fraction digit is zero.
      const std::size_t point = digits.find('.');
      if (digits.find_first_not_of('0', point + 1) != std::string_view::npos) return std::nullopt;
      std::int64_t value = 0;
      const auto result = std::from_chars(digits.data(), digits.data() + point, value);
      if (result.ec != std::errc() || result.ptr != digits.data() + point) return std::nullopt;
      return value;
    }
    case Storage::Double: {
      // 2^63 is exactly representable; every double below it in magnitude fits.
      constexpr double limit = 9223372036854775808.0;
      if (!std::isfinite(real) || std::trunc(real) != real || real < -limit || real >= limit) return std::nullopt;
      return static_cast<std::int64_t>(real);
    }
    default:
      return std::nullopt;
  }
}

namespace {

// A number of at most 15 digits without an exponent: its digits and its power of ten are both
// exact doubles, so one division rounds it correctly, as from_chars would.
std::optional<double> ShortDigitsDouble(std::string_view digits) {
  static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = !digits.empty() && digits[0] == '-';
  std::uint64_t mantissa = 0;
  int count = 0;
  int fraction = -1;
  for (std::size_t at = negative ? 1 : 0; at < digits.size(); ++at) {
    const char c = digits[at];
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++count > 15) return std::nullopt;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    if (fraction >= 0) ++fraction;
  }
  if (count == 0) return std::nullopt;
  const double value = static_cast<double>(mantissa) / PowersOfTen[fraction < 0 ? 0 : fraction];
  return negative ? -value : value;
}

// A short decimal's canonical text, "[-]digits.digits" of at most 14 characters, holds at most
// 13 digits and 12 of them after the point: its digits and its power of ten are exact doubles
// whatever they are, so the one division needs no bound checked. Replay frames read thousands
// of these, and the checks of the longer way were most of what reading them cost.
double ShortDecimalDouble(std::string_view text) {
  static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  p += negative ? 1 : 0;
  std::uint64_t mantissa = 0;
  for (; p < end && *p != '.'; ++p) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  const char* const fraction = p < end ? p + 1 : end;
  for (p = fraction; p < end; ++p) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  const double value = static_cast<double>(mantissa) / PowersOfTen[end - fraction];
  return negative ? -value : value;
}

}  // namespace

std::optional<double> Value::TryGetDouble() const {
  switch (storage) {
    case Storage::Integer:
      return static_cast<double>(integer);
    case Storage::Double:
      return real;
    case Storage::ShortDecimal: {
      ValueAccess::DigitBuffer buffer;
      return ShortDecimalDouble(ValueAccess::Digits(*this, buffer));
    }
    case Storage::BigInteger:
    case Storage::Decimal: {
      ValueAccess::DigitBuffer buffer;
      const std::string_view digits = ValueAccess::Digits(*this, buffer);
      if (const std::optional<double> quick = ShortDigitsDouble(digits)) return quick;
      double value = 0;
      const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (result.ec == std::errc()) return value;
      if (result.ec != std::errc::result_out_of_range) return std::nullopt;
      // Out of range either way: a zero integral part means the value was too small.
      const bool negative = digits[0] == '-';
      const std::size_t digitsStart = negative ? 1 : 0;
      if (storage != Storage::BigInteger && digits.compare(digitsStart, 2, "0.") == 0) return negative ? -0.0 : 0.0;
      return std::nullopt;
    }
    default:
      return std::nullopt;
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
  return *TryGetString();
}

const Array& Value::AsArray() const {
  if (storage != Storage::Array) ThrowKind(Kind(), "an array");
  return *TryGetArray();
}

Array& Value::AsArray() {
  if (storage != Storage::Array) ThrowKind(Kind(), "an array");
  return *TryGetArray();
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
    case Storage::ShortDecimal:
    case Storage::Decimal: {
      ValueAccess::DigitBuffer buffer;
      out = ValueAccess::Digits(*this, buffer);
      break;
    }
    case Storage::Double:
      Detail::AppendDouble(out, real);
      break;
    default:
      break;
  }
  return out;
}

const Value* Value::Find(std::string_view name) const { return IsObject() ? object.Find(name) : nullptr; }
Value* Value::Find(std::string_view name) { return IsObject() ? object.Find(name) : nullptr; }

bool Value::operator==(const Value& other) const {
  if (storage == other.storage) {
    switch (storage) {
      case Storage::Null:
        return true;
      case Storage::Bool:
        return boolean == other.boolean;
      case Storage::Integer:
        return integer == other.integer;
      case Storage::BigInteger:
      case Storage::Decimal:
        return *text == *other.text;
      case Storage::ShortDecimal:
        return shortSize == other.shortSize && std::memcmp(shortHead, other.shortHead, sizeof shortHead) == 0 &&
               std::memcmp(shortTail, other.shortTail, sizeof shortTail) == 0;
      case Storage::String:
        return *TryGetString() == *other.TryGetString();
      case Storage::Double:
        if (std::isnan(real)) return std::isnan(other.real);
        return real == other.real && std::signbit(real) == std::signbit(other.real);
      case Storage::Array:
        return *TryGetArray() == *other.TryGetArray();
      case Storage::Object:
        return object == other.object;
    }
    return false;
  }
  // Decimals kept in place and apart are the same kind; so are a double and a decimal:
  // equal exactly when written the same.
  if ((IsDecimal() || IsDouble()) && (other.IsDecimal() || other.IsDouble())) {
    std::string mine = NumberText();
    return !mine.empty() && mine == other.NumberText();
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------
// Slabs

namespace Detail {
namespace {
// Counts a slab's live blocks from this bias while it is being carved, so that blocks freed
// before it is retired never bring the count to zero.
constexpr std::int64_t CarvingBias = std::int64_t{1} << 62;
constexpr std::size_t SmallestSlab = 1024;
constexpr std::size_t LargestSlab = 64 * 1024;  // below the heap's own mapping threshold

// A few emptied slabs of the largest size stay with their thread for its next parse, which
// then reuses memory already mapped instead of faulting fresh pages in.
constexpr std::size_t KeptSlabs = 16;
struct KeptSlabMemory {
  void* slabs[KeptSlabs];
  std::size_t count = 0;
  ~KeptSlabMemory();
};
thread_local KeptSlabMemory keptSlabs;
// Set once the thread's kept slabs are gone: values destroyed later (statics at exit) free
// their slabs directly.
thread_local bool keptSlabsClosed = false;

KeptSlabMemory::~KeptSlabMemory() {
  keptSlabsClosed = true;
  while (count > 0) ::operator delete(slabs[--count]);
}

void* TakeSlabMemory(std::size_t size) {
  if (size == LargestSlab && !keptSlabsClosed && keptSlabs.count > 0) return keptSlabs.slabs[--keptSlabs.count];
  // Carved whole before the next is taken, but for a parse's last.
  void* memory = ::operator new(size);
  PrefaultForWriting(memory, size);
  return memory;
}

void FreeSlab(Slab* slab) noexcept {
  const std::size_t size = slab->size;
  slab->~Slab();
  if (size == LargestSlab && !keptSlabsClosed && keptSlabs.count < KeptSlabs) {
    keptSlabs.slabs[keptSlabs.count++] = slab;
  } else {
    ::operator delete(slab);
  }
}
}  // namespace

void ReleaseSlabBlock(Slab* slab) noexcept { ReleaseSlabBlocks(slab, 1); }

void ReleaseSlabBlocks(Slab* slab, std::int64_t count) noexcept {
  if (slab->live.fetch_sub(count, std::memory_order_acq_rel) == count) FreeSlab(slab);
}

SlabCarver::SlabCarver(std::size_t textSize) : slabSize(std::clamp(textSize * 2, SmallestSlab, LargestSlab)) {}

SlabCarver::~SlabCarver() { Retire(); }

void SlabCarver::Retire() noexcept {
  if (current == nullptr) return;
  const std::int64_t change = carved - CarvingBias;
  if (current->live.fetch_add(change, std::memory_order_acq_rel) + change == 0) FreeSlab(current);
  current = nullptr;
  next = limit = nullptr;
  carved = 0;
}

bool SlabCarver::NewSlab(std::size_t bytes) {
  // Large blocks would waste the rest of a slab; the heap serves them.
  if (bytes > LargestSlab / 4) return false;
  while (slabSize - sizeof(Slab) < bytes) slabSize *= 2;
  Retire();
  void* memory = TakeSlabMemory(slabSize);
  current = new (memory) Slab{CarvingBias, slabSize};
  next = static_cast<char*>(memory) + sizeof(Slab);
  limit = static_cast<char*>(memory) + slabSize;
  slabSize = std::min(slabSize * 2, LargestSlab);
  return true;
}

}  // namespace Detail

std::size_t Detail::ParsedNumberTextSize(const Value& number) {
  if (!number.IsInteger() || number.IsBigInteger()) return ValueAccess::DigitsSize(number);
  const std::int64_t integer = ValueAccess::Integer(number);
  std::size_t size = integer < 0 ? 2 : 1;
  for (std::uint64_t rest = integer < 0 ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
       rest >= 10; rest /= 10)
    ++size;
  return size;
}

std::size_t ApproximateCompactSize(const Value& value, std::size_t limit) {
  switch (value.Kind()) {
    case ValueKind::Null:
      return 4;
    case ValueKind::Bool:
      return 5;
    case ValueKind::String:
      return value.AsString().size() + 2;
    case ValueKind::Array: {
      std::size_t size = 2;
      for (const Value& item : value.AsArray()) {
        size += ApproximateCompactSize(item, limit - std::min(limit, size)) + 1;
        if (size > limit) return size;
      }
      return size;
    }
    case ValueKind::Object: {
      std::size_t size = 2;
      for (const Member& member : value.AsObject()) {
        size += member.Name.size() + 4 + ApproximateCompactSize(member.Value, limit - std::min(limit, size));
        if (size > limit) return size;
      }
      return size;
    }
    case ValueKind::Double:
      return value.NumberText().size();
    default:
      return Detail::ParsedNumberTextSize(value);
  }
}

}  // namespace Engine::Json
