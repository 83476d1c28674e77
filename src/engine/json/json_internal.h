#pragma once

// Shared by the JSON value, parser and writers; not part of the engine's public surface.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Json {

namespace Detail {

// The boxes and member blocks that one parse creates are carved in runs from slabs instead of
// taken from the heap one by one. A slab goes back to the heap when the last block carved
// from it is freed, wherever the document's parts have gone by then (so `live` is atomic);
// space freed early in a slab is not reused. The blocks follow this header in the slab.
struct alignas(16) Slab {
  std::atomic<std::int64_t> live;
  std::size_t size;  // bytes, this header included
};

void ReleaseSlabBlock(Slab* slab) noexcept;
void ReleaseSlabBlocks(Slab* slab, std::int64_t count) noexcept;

class SlabCarver {
 public:
  // `textSize` sizes the first slab, so that small documents take little.
  explicit SlabCarver(std::size_t textSize);
  ~SlabCarver();
  SlabCarver(const SlabCarver&) = delete;
  SlabCarver& operator=(const SlabCarver&) = delete;

  // `bytes` aligned for a member and the slab they come from; nullptr for a block too large
  // for a slab, which the heap gives instead.
  void* Carve(std::size_t bytes, Slab*& slab) {
    bytes = (bytes + 15) & ~std::size_t{15};
    if (bytes > static_cast<std::size_t>(limit - next) && !NewSlab(bytes)) return nullptr;
    void* block = next;
    next += bytes;
    ++carved;
    slab = current;
    return block;
  }

 private:
  bool NewSlab(std::size_t bytes);
  void Retire() noexcept;

  Slab* current = nullptr;
  char* next = nullptr;
  char* limit = nullptr;
  std::int64_t carved = 0;  // blocks carved from `current`, added to its count when retired
  std::size_t slabSize;
};

// A box carved for a string or an array: the slab's address, then the box itself.
struct alignas(16) CarvedBoxHeader {
  Slab* slab;
};

}  // namespace Detail

// Builds the storages that only the parser can produce, and gives the writers the stored
// scalars without copies.
struct ValueAccess {
  static constexpr std::size_t ShortTextCapacity = Value::ShortTextCapacity;
  // Where the digits of a short decimal are copied out of the value.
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
  static std::size_t DigitsSize(const Value& value) {
    return value.storage == Value::Storage::ShortDecimal ? value.shortSize : value.text->size();
  }
  // Copies the digits of a Decimal or BigInteger to `out`, which has room for at least
  // max(ShortTextCapacity, DigitsSize) bytes; returns their size.
  static std::size_t CopyDigits(const Value& value, char* out) {
    if (value.storage == Value::Storage::ShortDecimal) {
      std::memcpy(out, value.shortHead, Value::ShortHeadSize);
      std::memcpy(out + Value::ShortHeadSize, value.shortTail, sizeof value.shortTail);
      return value.shortSize;
    }
    std::memcpy(out, value.text->data(), value.text->size());
    return value.text->size();
  }
  // The elements of an Array; nullptr when it is empty.
  static const Array* Items(const Value& value) {
    return value.array != nullptr && !value.array->empty() ? value.array : nullptr;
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
  static void MakeString(Value& value, std::string_view text, Detail::SlabCarver& carver) {
    value.storage = Value::Storage::String;
    value.text = text.empty() ? nullptr : new (CarveBox(value, sizeof(std::string), carver)) std::string(text);
  }
  static Object& MakeObject(Value& value) {
    value.storage = Value::Storage::Object;
    new (&value.object) Object();
    return value.object;
  }
  static Array& MakeArray(Value& value, std::size_t capacity, Detail::SlabCarver& carver) {
    value.storage = Value::Storage::Array;
    value.array = new (CarveBox(value, sizeof(Array), carver)) Array();
    value.array->reserve(capacity);
    return *value.array;
  }
  static void MakeEmptyArray(Value& value) {
    value.storage = Value::Storage::Array;
    value.array = nullptr;
  }

  static std::size_t Capacity(const Object& object) { return object.block ? object.block->capacity : 0; }
  // The first block of a parsed object, carved when it fits a slab.
  static void ReserveCarved(Object& object, std::size_t capacity, Detail::SlabCarver& carver) {
    Detail::Slab* slab = nullptr;
    void* memory = object.block ? nullptr : carver.Carve(sizeof(Object::Block) + capacity * sizeof(Member), slab);
    if (memory == nullptr) {
      Reserve(object, capacity);
      return;
    }
    object.block = new (memory) Object::Block{0, static_cast<std::uint32_t>(capacity), nullptr, 0, slab};
  }
  static void Reserve(Object& object, std::size_t capacity) {
    if (capacity > Capacity(object)) object.Grow(capacity);
  }
  // Appends a member with a null value without looking for its name; the parser fills the
  // value in and calls FinishParsedObject once the object is complete.
  [[gnu::always_inline]] static Member& AppendMember(Object& object, std::string_view name) {
    Object::Block* block = object.block;
    if (block == nullptr || block->size == block->capacity) [[unlikely]] {
      object.Grow(std::max<std::size_t>(4, object.Size() * 2));
      block = object.block;
    }
    Member* member = new (object.Members() + block->size) Member{std::string(name), Value()};
    ++block->size;
    return *member;
  }
  // Settles repeated names (first position, last value), builds the index of a large object
  // and drops predicted capacity that was not used. A small object's names are compared only
  // when `mayRepeat` (a NameFilter saw two alike). Each name met again is added to
  // `repeated`, while it holds fewer than `maxRepeated`, so a reader can say what it dropped.
  [[gnu::always_inline]] static void FinishParsedObject(Object& object, bool mayRepeat,
                                                        std::vector<std::string>& repeated, std::size_t maxRepeated) {
    // Most objects are small, fresh of repeats and filled to their predicted size: nothing to do.
    const Object::Block* block = object.block;
    if (block == nullptr) return;
    if (!mayRepeat && block->size <= IndexThreshold &&
        block->capacity - block->size <= std::max<std::uint32_t>(2, block->size / 4))
      return;
    SettleParsedObject(object, mayRepeat, repeated, maxRepeated);
  }
  // Objects with this many members or fewer are searched without an index.
  static constexpr std::size_t IndexThreshold = 8;
  // Destroys the text of a String whose box was carved and leaves the value null, returning
  // the slab whose block the caller must release; nullptr (and nothing done) otherwise.
  static Detail::Slab* DropCarvedString(Value& value) noexcept;

 private:
  static void SettleParsedObject(Object& object, bool mayRepeat, std::vector<std::string>& repeated,
                                 std::size_t maxRepeated);
  static void* CarveBox(Value& value, std::size_t size, Detail::SlabCarver& carver) {
    Detail::Slab* slab = nullptr;
    void* memory = carver.Carve(sizeof(Detail::CarvedBoxHeader) + size, slab);
    if (memory == nullptr) {
      value.shortSize = 0;
      return ::operator new(size);
    }
    new (memory) Detail::CarvedBoxHeader{slab};
    value.shortSize = 1;
    return static_cast<char*>(memory) + sizeof(Detail::CarvedBoxHeader);
  }
  static void SetShortText(Value& value, std::string_view text) {
    char chars[Value::ShortTextCapacity] = {};
    std::memcpy(chars, text.data(), text.size());
    value.shortSize = static_cast<std::uint8_t>(text.size());
    std::memcpy(value.shortHead, chars, Value::ShortHeadSize);
    std::memcpy(value.shortTail, chars + Value::ShortHeadSize, sizeof value.shortTail);
  }
};

namespace Detail {

// The first byte at or after `p` that a JSON string cannot hold as it is: a quote, a
// backslash, a control character or the start of a multi-byte character; `end` when none.
[[gnu::always_inline]] inline const char* SkipPlainText(const char* p, const char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // As signed bytes, everything from 0x80 up is negative, so one comparison finds both
    // control characters and non-ASCII bytes.
    const __m128i special = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
        _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20)));
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(special));
    if (found != 0) return p + __builtin_ctz(found);
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
  }
  return p;
}

// A 256-bit filter over a name's length and end characters: names it has not seen before are
// certainly new, so most objects are cleared of repeated names without comparing any.
class NameFilter {
 public:
  // True when `name` may repeat an earlier one.
  bool Add(std::string_view name) {
    const std::size_t mark = name.empty() ? 0
                                          : (name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
                                             static_cast<unsigned char>(name.back())) &
                                                255;
    const std::uint64_t bit = std::uint64_t{1} << (mark & 63);
    const bool seen = (words[mark >> 6] & bit) != 0;
    words[mark >> 6] |= bit;
    return seen;
  }

 private:
  std::uint64_t words[4] = {};
};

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
  int exponent = 0;       // bounded by MaxExponentMagnitude
  std::string_view text;  // the whole literal
};

enum class NumberScan { Ok, NoDigitAfterMinus, LeadingZero, NoFractionDigit, NoExponentDigit, ExponentRange };
const char* NumberScanMessage(NumberScan scan);

// Scans a number literal at `p` (RFC 8259 grammar). On Ok, `p` is past the literal.
NumberScan ScanNumber(const char*& p, const char* end, NumberLiteral& literal);
Value MakeNumber(const NumberLiteral& literal);

// The length of the text the writers give a parsed number (an Integer, BigInteger or Decimal).
std::size_t ParsedNumberTextSize(const Value& number);

bool EqualsIgnoreAsciiCase(std::string_view left, std::string_view right);
// Inline: the readers fold every member name they compare, a byte at a time.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace Detail
}  // namespace Engine::Json
