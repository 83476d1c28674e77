#pragma once

// Shared by the JSON value, parser and writers; not part of the engine's public surface.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace Engine::Json {

// Builds the storages that only the parser can produce, and gives the writers the stored
// scalars without copies.
struct ValueAccess {
  // Digits of a decimal or big integer; short ones are copied out of the value into this.
  static constexpr std::size_t ShortTextCapacity = Value::ShortTextCapacity;
  struct DigitBuffer {
    char chars[ShortTextCapacity];
  };

  // `canonicalText` as a Decimal, kept in place when short.
  static Value Decimal(std::string_view canonicalText);
  static Value BigInteger(std::string_view digits);

  // The digits of a Decimal or BigInteger.
  static std::string_view Digits(const Value& value, DigitBuffer& buffer) {
    if (value.storage == Value::Storage::ShortDecimal) {
      std::memcpy(buffer.chars, value.shortHead, Value::ShortHeadSize);
      std::memcpy(buffer.chars + Value::ShortHeadSize, value.shortTail, sizeof value.shortTail);
      return std::string_view(buffer.chars, value.shortSize);
    }
    return *value.text;
  }
  // The content of a String.
  static std::string_view StringText(const Value& value) {
    return value.text ? std::string_view(*value.text) : std::string_view();
  }
  static std::int64_t Integer(const Value& value) { return value.integer; }
  static double Real(const Value& value) { return value.real; }
  static bool Boolean(const Value& value) { return value.boolean; }

  // Parser side: `value` must be null on entry to each Make...
  static void MakeShortDecimal(Value& value, std::string_view text) {
    value.storage = Value::Storage::ShortDecimal;
    SetShortText(value, text);
  }
  static void MakeInteger(Value& value, std::int64_t integer) {
    value.storage = Value::Storage::Integer;
    value.integer = integer;
  }
  // Takes ownership of `text` (nullptr for the empty string).
  static void MakeString(Value& value, std::string* text) {
    value.storage = Value::Storage::String;
    value.text = text;
  }
  static Object& MakeObject(Value& value) {
    value.storage = Value::Storage::Object;
    new (&value.object) Object();
    return value.object;
  }
  static Array& MakeArray(Value& value, std::size_t capacity) {
    value.storage = Value::Storage::Array;
    value.array = new Array();
    value.array->reserve(capacity);
    return *value.array;
  }
  static void MakeEmptyArray(Value& value) {
    value.storage = Value::Storage::Array;
    value.array = nullptr;
  }

  static std::size_t Capacity(const Object& object) { return object.block ? object.block->capacity : 0; }
  static void Reserve(Object& object, std::size_t capacity) {
    if (capacity > Capacity(object)) object.Grow(capacity);
  }
  // Appends a member with a null value without looking for its name; the parser fills the
  // value in and calls FinishParsedObject once the object is complete.
  static Member& AppendMember(Object& object, std::string_view name) {
    Object::Block* block = object.block;
    if (block == nullptr || block->size == block->capacity) {
      object.Grow(std::max<std::size_t>(4, object.Size() * 2));
      block = object.block;
    }
    Member* member = new (object.Members() + block->size) Member{std::string(name), Value()};
    ++block->size;
    return *member;
  }
  // Settles repeated names (first position, last value), builds the index of a large object
  // and drops predicted capacity that was not used.
  static void FinishParsedObject(Object& object);

 private:
  static void SetShortText(Value& value, std::string_view text) {
    char chars[Value::ShortTextCapacity] = {};
    std::memcpy(chars, text.data(), text.size());
    value.shortSize = static_cast<std::uint8_t>(text.size());
    std::memcpy(value.shortHead, chars, Value::ShortHeadSize);
    std::memcpy(value.shortTail, chars + Value::ShortHeadSize, sizeof value.shortTail);
  }
};

namespace Detail {

// Largest exponent part accepted in a number literal ("1e400"). Decimals keep their digits in
// plain notation, so an unbounded exponent would let a few bytes of input demand gigabytes.
constexpr int MaxExponentMagnitude = 400;

// Decodes one UTF-8 sequence starting at `p` (strict: no overlongs, surrogates or values above
// U+10FFFF). Returns its length (1 to 4) and sets `codePoint`, or 0 when invalid.
int DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& codePoint);
void AppendUtf8(std::string& out, char32_t codePoint);

// Appends the plain-notation shortest round-trip text of a finite double, with ".0" when it
// has no fraction digits ("100.0", "0.1", "-0.0"). Returns false (and appends nothing) for NaN
// and infinities.
bool AppendDouble(std::string& out, double value);
// The same text into `buffer`; returns its length, 0 for NaN and infinities.
constexpr std::size_t MaxDoubleText = 400;
std::size_t FormatDouble(double value, char (&buffer)[MaxDoubleText]);

// A number literal as ScanNumber found it.
struct NumberLiteral {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  bool hasExponent = false;
  int exponent = 0;  // bounded by MaxExponentMagnitude
  std::string_view text;  // the whole literal
};

enum class NumberScan { Ok, NoDigitAfterMinus, LeadingZero, NoFractionDigit, NoExponentDigit, ExponentRange };
const char* NumberScanMessage(NumberScan scan);

// Scans a number literal at `p` (RFC 8259 grammar). On Ok, `p` is past the literal.
NumberScan ScanNumber(const char*& p, const char* end, NumberLiteral& literal);
Value MakeNumber(const NumberLiteral& literal);

bool EqualsIgnoreAsciiCase(std::string_view left, std::string_view right);
char AsciiLower(char c);

}  // namespace Detail
}  // namespace Engine::Json
