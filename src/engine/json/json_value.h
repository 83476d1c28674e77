#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/json_fwd.h"

namespace Engine::Json {

namespace Detail {
struct Slab;
}

// The JSON kinds a value can have. Numbers come in three kinds because world hashes and the
// merges tell them apart: an Integer is a number written without fraction or exponent (64-bit,
// or kept exactly as its digits when larger); a Decimal is a parsed number with a fraction or
// exponent that keeps its literal digits ("2.50" stays "2.50"); a Double comes from C++ code.
enum class ValueKind : std::uint8_t { Null, Bool, Integer, Decimal, Double, String, Array, Object };

const char* ValueKindName(ValueKind kind);

// Thrown by the As... accessors on a value of another kind: a wiring error, never a data
// error. Code that reads outside data uses the TryGet... forms.
class TypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Member;
using Array = std::vector<Value>;

// A JSON object: members in the order they were added or read. Names are unique: Set replaces
// an existing member in its position and appends a new one at the end. Lookups by name are
// linear for small objects and use a hash index (kept up to date on every change) once an
// object grows, so building and searching large objects stays linear overall. Const methods
// change nothing, so a finished document can be read from several threads.
//
// The members live in one block after a small header, so an empty object allocates nothing
// and a parsed one costs a single allocation.
class Object {
 public:
  Object() noexcept = default;
  Object(const Object& other);
  Object(Object&& other) noexcept : block(other.block) { other.block = nullptr; }
  Object& operator=(const Object& other);
  Object& operator=(Object&& other) noexcept;
  ~Object() { Release(); }

  std::size_t Size() const { return block ? block->size : 0; }
  bool Empty() const { return Size() == 0; }
  const Member* begin() const;
  const Member* end() const;
  const Member& MemberAt(std::size_t index) const;
  Value& ValueAt(std::size_t index);

  // Exact (ordinal) name match; nullptr when absent.
  const Value* Find(std::string_view name) const;
  Value* Find(std::string_view name);
  // The exact match if there is one, else the first member whose name equals `name` with ASCII
  // letters compared without case.
  const Value* FindIgnoreCase(std::string_view name) const;
  Value* FindIgnoreCase(std::string_view name);
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }

  // Replaces the member of that name in its position, or appends it. Returns the stored value.
  Value& Set(std::string name, Value value);
  // Removes the member of that name; false when there was none.
  bool Remove(std::string_view name);
  void Clear();
  void Reserve(std::size_t count);

  // Sorts the members by name in ordinal UTF-16 code unit order (the world hash order).
  void SortByName();

  // Same names with deep-equal values; member order does not matter.
  bool operator==(const Object& other) const;

 private:
  friend struct ValueAccess;
  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
    // Open addressing over member positions (0 is an empty slot, otherwise position + 1);
    // nullptr while the object is small enough to be searched linearly.
    std::uint32_t* slots;
    std::uint32_t slotMask;
    Detail::Slab* slab;  // where a parsed object's first block was carved; nullptr for the heap
  };

  Member* Members() const;
  static void FreeBlock(Block* block) noexcept;
  void Release() noexcept;
  void Grow(std::size_t capacity);
  void IndexAppended();
  bool AllocateIndex();
  void RebuildIndex();
  std::ptrdiff_t FindIndex(std::string_view name) const;

  Block* block = nullptr;
};

// One JSON value with value semantics: copies are deep, moves are cheap. A value takes 16
// bytes: numbers, booleans and short decimals are held in place; strings, arrays and long
// digit texts in one allocation of their own (none when empty); objects in their member block.
//
// Equality (operator==) is deep and kind-aware:
// - an Integer never equals a Decimal or Double, even 2 and 2.0;
// - Decimals and Doubles are equal exactly when the writers give them the same text, so
//   1.50 != 1.5 (as their hashes differ) while 1e2 == 100.0 and Double(2.5) == Decimal 2.5;
//   -0.0 differs from 0.0; two NaN doubles are equal (both are written as null);
// - strings compare ordinally (byte for byte);
// - arrays element by element in order; objects by name, ignoring member order (the merges
//   compare sections whose members may come in another order; the world hash still sees order).
class Value {
 public:
  Value() noexcept : storage(Storage::Null) {}
  Value(std::nullptr_t) noexcept : storage(Storage::Null) {}
  Value(bool value) noexcept : storage(Storage::Bool), boolean(value) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>) Value(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        InitBigUnsigned(value);
        return;
      }
    }
    storage = Storage::Integer;
    integer = static_cast<std::int64_t>(value);
  }
  Value(double value) noexcept : storage(Storage::Double), real(value) {}
  // Stores the double nearest to the float's shortest text, so 0.1f is written "0.1".
  Value(float value);
  Value(std::string value);
  Value(std::string_view value);
  Value(const char* value) : Value(std::string_view(value)) {}
  Value(Array value);
  Value(Object value) noexcept : storage(Storage::Object), object(std::move(value)) {}

  // A number from its JSON literal ("12", "-3.50", "1e2", "123456789012345678901"), kept as the
  // parser would keep it; nullopt when the text is not one JSON number.
  static std::optional<Value> FromNumberText(std::string_view literal);

  Value(const Value& other);
  // Every representation is a pointer or plain bytes, so moving is copying the bytes and
  // leaving null behind.
  Value(Value&& other) noexcept {
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(Value));
    other.storage = Storage::Null;
  }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      // Take `other` out first: it may be a child of this value.
      Value taken(std::move(other));
      Destroy();
      std::memcpy(static_cast<void*>(this), static_cast<const void*>(&taken), sizeof(Value));
      taken.storage = Storage::Null;
    }
    return *this;
  }
  ~Value() {
    if (storage >= Storage::BigInteger) Destroy();
  }

  ValueKind Kind() const {
    constexpr ValueKind kinds[] = {ValueKind::Null,   ValueKind::Bool,    ValueKind::Integer, ValueKind::Decimal,
                                   ValueKind::Double, ValueKind::Integer, ValueKind::Decimal, ValueKind::String,
                                   ValueKind::Array,  ValueKind::Object};
    return kinds[static_cast<std::size_t>(storage)];
  }
  bool IsNull() const { return storage == Storage::Null; }
  bool IsBool() const { return storage == Storage::Bool; }
  bool IsInteger() const { return storage == Storage::Integer || storage == Storage::BigInteger; }
  // An integer outside the int64 range, kept as its digits.
  bool IsBigInteger() const { return storage == Storage::BigInteger; }
  bool IsDecimal() const { return storage == Storage::ShortDecimal || storage == Storage::Decimal; }
  bool IsDouble() const { return storage == Storage::Double; }
  bool IsNumber() const { return IsInteger() || IsDecimal() || IsDouble(); }
  bool IsString() const { return storage == Storage::String; }
  bool IsArray() const { return storage == Storage::Array; }
  bool IsObject() const { return storage == Storage::Object; }

  // Typed reads that never throw. TryGetInt64 takes an integer in range, or a Decimal/Double
  // whose value is exactly integral and in range ("3.0" gives 3, "2.5" nothing).
  // TryGetDouble converts any number, Decimals by correct rounding of their digits; nothing when
  // the magnitude is beyond double (values too small for a double become zero).
  std::optional<bool> TryGetBool() const;
  std::optional<std::int64_t> TryGetInt64() const;
  std::optional<double> TryGetDouble() const;
  const std::string* TryGetString() const;
  const Array* TryGetArray() const;
  Array* TryGetArray();
  const Object* TryGetObject() const { return IsObject() ? &object : nullptr; }
  Object* TryGetObject() { return IsObject() ? &object : nullptr; }

  // The same reads for values whose kind the caller has established; TypeError otherwise.
  bool AsBool() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  Array& AsArray();
  const Object& AsObject() const;
  Object& AsObject();

  // The text the writers produce for a number ("2.50", "100.0", "-7"); empty for other kinds
  // and for non-finite doubles.
  std::string NumberText() const;

  // The member of an object value; nullptr when this is not an object or has no such member.
  const Value* Find(std::string_view name) const;
  Value* Find(std::string_view name);

  bool operator==(const Value& other) const;

 private:
  friend struct ValueAccess;
  // The kinds that own memory come last, so the destructor tests one comparison.
  enum class Storage : std::uint8_t {
    Null,
    Bool,
    Integer,
    ShortDecimal,
    Double,
    BigInteger,
    Decimal,
    String,
    Array,
    Object
  };
  // Decimal text of up to this many characters is kept in the value itself.
  static constexpr std::size_t ShortTextCapacity = 14;
  static constexpr std::size_t ShortHeadSize = 6;

  void InitBigUnsigned(std::uint64_t value);
  void Destroy() noexcept;
  void CopyFrom(const Value& other);

  Storage storage;
  // A short decimal's length; for the kinds held in a box, whether the box was carved from a
  // parse's slab rather than taken from the heap.
  std::uint8_t shortSize = 0;
  char shortHead[ShortHeadSize];  // a short decimal's first characters; the rest in shortTail
  union {
    bool boolean;
    std::int64_t integer;
    double real;
    std::string* text;   // String (nullptr when empty), Decimal (canonical digits), BigInteger (digits)
    Json::Array* array;  // nullptr when empty
    Json::Object object;
    char shortTail[sizeof(std::int64_t)];
  };
};

static_assert(sizeof(Value) == 16, "a value is a tag and one word");

struct Member {
  std::string Name;
  Json::Value Value;
};

// About the length of the value's compact text, counted no further than just past `limit`:
// strings by their decoded bytes and quotes, numbers by the text the writers give them, a
// boolean as 5, null as 4, and a comma after every element and member. Readers that carry
// outside values up to a size measure them with this, and so does the parser's limit on the
// members it keeps (ParseOptions::KeptMembersBytes).
std::size_t ApproximateCompactSize(const Value& value, std::size_t limit);

inline const Member* Object::begin() const { return Members(); }
inline const Member* Object::end() const { return Members() + Size(); }
inline Member* Object::Members() const {
  // The members follow the header in the same allocation.
  return block ? reinterpret_cast<Member*>(block + 1) : nullptr;
}

}  // namespace Engine::Json
