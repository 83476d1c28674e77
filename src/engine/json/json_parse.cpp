#include "engine/json/json_parse.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include "engine/json/json_internal.h"

namespace Engine::Json {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How many of the eight bytes of `chunk` (in text order, on a little-endian machine) are ASCII
// digits before the first that is not. A byte's digit value, its bits against '0', is below 10
// exactly for a digit; adding 0x76 sets its top bit otherwise. A carry out of a byte that is not
// a digit only reaches the bytes after it, which do not count.
std::size_t LeadingDigits(std::uint64_t chunk) {
  const std::uint64_t values = chunk ^ 0x3030303030303030;
  const std::uint64_t others = ((values + 0x7676767676767676) | values) & 0x8080808080808080;
  return others == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(others)) / 8;
}

// The value of eight ASCII digits in text order, on a little-endian machine.
std::uint64_t EightDigits(std::uint64_t chunk) {
  chunk -= 0x3030303030303030;
  chunk = (chunk * 10) + (chunk >> 8);
  chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
           (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
          32;
  return chunk;
}

// The first byte at or after `p` that is not whitespace (save files are mostly indentation).
[[gnu::always_inline]] inline const char* SkipSpaces(const char* p, const char* end) {
#if defined(__SSE2__)
  // Spaces and line ends in blocks; a tab or carriage return ends a block early and is
  // stepped over below.
  while (end - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i space =
        _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')));
    const unsigned other = static_cast<unsigned>(_mm_movemask_epi8(space)) ^ 0xFFFFu;
    if (other != 0) {
      p += __builtin_ctz(other);
      if (*p != '\t' && *p != '\r') return p;
      ++p;
      continue;
    }
    p += 16;
  }
#endif
  while (p < end && IsSpace(*p)) ++p;
  return p;
}

// The next quote or backslash at or after `p`, or end.
const char* FindQuoteOrBackslash(const char* p, const char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i special =
        _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(special));
    if (found != 0) return p + __builtin_ctz(found);
    p += 16;
  }
#endif
  while (p < end && *p != '"' && *p != '\\') ++p;
  return p;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads four hexadecimal digits at p; -1 when they are not.
int Hex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexDigit(p[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// A container grown to this many elements has the rest of the text counted ahead (once per
// parse), so that it and every large container after it are allocated at their exact size:
// doubling a large array of numbers would hold up to three times its size while it grows.
constexpr std::size_t LargeContainer = 4096;
// Containers below this size are not worth a counted hint; their siblings' sizes predict them.
constexpr std::uint32_t MinCountedSize = 64;
// Depths beyond this share one prediction.
constexpr int PredictedDepths = 64;

// What the document's parts are reckoned to take against ParseOptions::MaxBuiltBytes: a little
// above what they take, so that the reckoning bounds the memory.
constexpr std::size_t SlotCost = sizeof(Value);
constexpr std::size_t ArrayCost = 48;                   // its box: the slab's address and the vector
constexpr std::size_t MemberCost = sizeof(Member) + 8;  // and its share of a large object's index
constexpr std::size_t ObjectCost = 32;                  // its block's header
// Every object, an empty one too, at least: a typed reader makes a record of each object of an
// array it knows, however few members the text gave it. Records above this size are counted at
// their own by the reader (ReadContext::LimitBuiltBytes).
constexpr std::size_t MinObjectCost = 256;
// Its box, the slab's address and the string; a string or name beyond 15 bytes also takes a
// buffer of its own, counted for every one at TextWeight per byte: text is held over again
// wherever a save goes (its file text, the written text, copies of the section), so a
// document of long strings takes more, for its bound, than one of records.
constexpr std::size_t StringCost = 48;
constexpr std::size_t TextWeight = 2;

class Parser {
 public:
  Parser(std::string_view text, int maxDepth, const ParseOptions& options)
      : begin(text.data()),
        p(text.data()),
        end(text.data() + text.size()),
        maxDepth(maxDepth),
        carver(text.size()),
        mayDrop(options.MayDrop ? &options.MayDrop : nullptr),
        keptMembersBytes(options.KeptMembersBytes),
        maxBuiltBytes(options.MaxBuiltBytes) {}

  bool ParseDocument(Value& out) {
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    SkipWhitespace();
    if (p == end) return Fail(p, "The text is empty; a JSON value was expected");
    if (mayDrop != nullptr && *p == '{') {
      if (!ParseObject<true>(out, 1)) return false;
    } else {
      std::size_t left = maxBuiltBytes - built;
      if (!ParseValue(out, 0, left)) return false;
    }
    SkipWhitespace();
    if (p != end) return Fail(p, "Unexpected " + Describe(p) + " after the JSON value");
    return true;
  }

  ParseError TakeError() {
    ParseError error;
    error.Offset = static_cast<std::size_t>(errorAt - begin);
    error.Line = 1;
    const char* lineStart = begin;
    for (const char* q = begin; q < errorAt; ++q) {
      if (*q == '\n') {
        ++error.Line;
        lineStart = q + 1;
      }
    }
    error.Column = 1;
    for (const char* q = lineStart; q < errorAt; ++q) {
      if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80) ++error.Column;
    }
    error.Message = fmt::format("{} at line {}, column {}", errorMessage, error.Line, error.Column);
    error.TooLarge = tooLarge;
    return error;
  }

 private:
  bool Fail(const char* at, std::string message) {
    errorAt = at;
    errorMessage = std::move(message);
    return false;
  }

  // Counts `bytes` more of the document against its bound, before they are allocated. The
  // loops over a container's elements count their scalars in a local `left` instead (what the
  // bound leaves, less what they counted since), which they settle into `built` before
  // anything else counts.
  [[gnu::always_inline]] bool Charge(std::size_t bytes) {
    built += bytes;
    return built <= maxBuiltBytes || FailTooLarge();
  }

  [[gnu::always_inline]] bool Take(std::size_t& left, std::size_t bytes) {
    if (__builtin_expect(bytes > left, 0)) return FailTooLarge();
    left -= bytes;
    return true;
  }

  [[gnu::noinline]] bool FailTooLarge() {
    tooLarge = true;
    return Fail(p, fmt::format("The document would take more than {} bytes of memory", maxBuiltBytes));
  }

  std::string Describe(const char* at) const {
    if (at >= end) return "end of text";
    const auto c = static_cast<unsigned char>(*at);
    if (c >= 0x20 && c < 0x7F) return fmt::format("'{}'", static_cast<char>(c));
    char32_t cp = 0;
    if (c >= 0x80 && Detail::DecodeUtf8(reinterpret_cast<const unsigned char*>(at),
                                        reinterpret_cast<const unsigned char*>(end), cp) > 0) {
      return fmt::format("character U+{:04X}", static_cast<std::uint32_t>(cp));
    }
    return fmt::format("byte 0x{:02X}", c);
  }

  void SkipWhitespace() {
    if (p == end || static_cast<unsigned char>(*p) > ' ') return;
    // The space after a member name's colon, then longer runs of indentation.
    if (*p == ' ' && end - p > 1 && static_cast<unsigned char>(p[1]) > ' ') {
      ++p;
      return;
    }
    p = SkipSpaces(p, end);
  }

  // Scalars are read in place; only containers recurse, through ParseObject and ParseArray.
  [[gnu::always_inline]] bool ParseValue(Value& out, int depth, std::size_t& left) {
    switch (*p) {
      case '{': {
        built = maxBuiltBytes - left;
        const bool ok = ParseObject(out, depth + 1);
        left = maxBuiltBytes - built;
        return ok;
      }
      case '[': {
        built = maxBuiltBytes - left;
        const bool ok = ParseArray(out, depth + 1);
        left = maxBuiltBytes - built;
        return ok;
      }
      case '"': {
        std::string_view text;
        if (!ParseString(text) || !Take(left, StringCost + text.size() * TextWeight)) return false;
        ValueAccess::MakeString(out, text, carver);
        return true;
      }
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        return ParseNumber(out, left);
      default:
        return ParseOtherValue(out);
    }
  }

  [[gnu::noinline]] bool ParseOtherValue(Value& out) {
    switch (*p) {
      case 't':
        return ParseLiteral("true", Value(true), out);
      case 'f':
        return ParseLiteral("false", Value(false), out);
      case 'n':
        return ParseLiteral("null", Value(), out);
      case '/':
        return Fail(p, "Comments are not allowed in JSON");
      case '\'':
        return Fail(p, "Strings must be in double quotes, not single quotes");
      case 'N':
      case 'I':
        return Fail(p, "NaN and Infinity are not JSON numbers");
      default:
        return Fail(p, "Unexpected " + Describe(p) + " where a value was expected");
    }
  }

  bool ParseLiteral(std::string_view word, Value value, Value& out) {
    if (static_cast<std::size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0) {
      return Fail(p, "Invalid literal; true, false or null was expected");
    }
    p += word.size();
    out = std::move(value);
    return true;
  }

  // `Built` when the number goes into the document, so that it counts against its bound.
  template <bool Built = true>
  [[gnu::always_inline]] bool ParseNumber(Value& out, std::size_t& left) {
    // The common forms directly: an integer of up to 18 digits, or a short decimal without
    // exponent, whose literal already is its canonical text.
    const char* q = p;
    if (*q == '-') ++q;
    if (q < end && IsDigit(*q)) {
      const char* digits = q;
      std::int64_t value = 0;
      if (*q == '0') {
        ++q;  // a digit after it is a leading zero, refused below
      } else {
        if (std::endian::native == std::endian::little && end - q >= 8) {
          // Up to eight digits at once, as timestamps, counters and levels have.
          std::uint64_t chunk;
          std::memcpy(&chunk, q, 8);
          const std::size_t digitCount = LeadingDigits(chunk);
          if (digitCount == 8) {
            value = static_cast<std::int64_t>(EightDigits(chunk));
            q += 8;
          } else {
            // The digits moved to the end of the word, behind as many '0's as they are short.
            const unsigned shift = static_cast<unsigned>(8 - digitCount) * 8;
            value =
                static_cast<std::int64_t>(EightDigits(((chunk ^ 0x3030303030303030) << shift) + 0x3030303030303030));
            q += digitCount;
            // What ends the digits lies within the word read.
            if (*q != '.' && *q != 'e' && *q != 'E') {
              ValueAccess::MakeInteger(out, *p == '-' ? -value : value);
              p = q;
              return true;
            }
          }
        }
        while (q < end && IsDigit(*q) && q - digits < 18) value = value * 10 + (*q++ - '0');
      }
      if (q == end || (!IsDigit(*q) && *q != '.' && *q != 'e' && *q != 'E')) {
        ValueAccess::MakeInteger(out, *p == '-' ? -value : value);
        p = q;
        return true;
      }
      if (*q == '.') {
        const char* fraction = ++q;
        while (q < end && IsDigit(*q)) ++q;
        if (q > fraction && (q == end || (*q != 'e' && *q != 'E')) &&
            static_cast<std::size_t>(q - p) <= ValueAccess::ShortTextCapacity) {
          ValueAccess::MakeShortDecimal(out, std::string_view(p, static_cast<std::size_t>(q - p)));
          p = q;
          return true;
        }
      }
    }
    if (!ParseAnyNumber(out, Built ? left : SIZE_MAX)) return false;
    if (Built) left -= numberCost;
    return true;
  }

  // Sets numberCost to what the number counts against the bound, of which `left` remains.
  [[gnu::noinline]] bool ParseAnyNumber(Value& out, std::size_t left) {
    const char* start = p;
    Detail::NumberLiteral literal;
    const Detail::NumberScan scan = Detail::ScanNumber(p, end, literal);
    if (scan != Detail::NumberScan::Ok) return Fail(start, Detail::NumberScanMessage(scan));
    // Digits that do not fit in place take a box and a buffer.
    numberCost = StringCost + literal.text.size() * TextWeight;
    if (numberCost > left) return FailTooLarge();
    out = Detail::MakeNumber(literal);
    return true;
  }

  bool CheckDepth(int depth) {
    if (depth <= maxDepth) return true;
    return Fail(p, fmt::format("Nesting deeper than {} levels", maxDepth));
  }

  static int DepthSlot(int depth) { return depth < PredictedDepths ? depth : PredictedDepths - 1; }

  // The size to allocate for the container numbered `ordinal`: its counted size when known,
  // else the size of the last container of its kind at that depth.
  std::size_t FirstCapacity(std::uint32_t ordinal, std::uint32_t predicted) {
    if (const std::uint32_t counted = CountedSize(ordinal)) return counted;
    return predicted == 0 ? 4 : std::min<std::size_t>(predicted, LargeContainer);
  }

  std::uint32_t CountedSize(std::uint32_t ordinal) {
    while (nextCounted < counts.size() && counts[nextCounted].first < ordinal) ++nextCounted;
    if (nextCounted < counts.size() && counts[nextCounted].first == ordinal) return counts[nextCounted].second;
    return 0;
  }

  // The element count of the container opening at `from` (numbered `ordinal`), counted ahead
  // when it has grown large; 0 when it is not known.
  std::uint32_t CountAhead(const char* from, std::uint32_t ordinal) {
    if (!counted) CountContainers(from, ordinal);
    return CountedSize(ordinal);
  }

  // Counts the elements of the container opening at `from` and of every container after it,
  // keeping the counts of the large ones by their ordinal. The text is not validated here:
  // the parse refuses bad text anyway, and a count is only a size to allocate, never more
  // than the values the text holds.
  void CountContainers(const char* from, std::uint32_t firstOrdinal) {
    counted = true;
    struct Open {
      std::uint32_t ordinal;
      std::uint32_t commas;
      bool valueSinceComma;
    };
    std::vector<Open> open;
    std::uint32_t ordinal = firstOrdinal;
    for (const char* q = from; q < end; ++q) {
      switch (*q) {
        case '"': {
          if (!open.empty()) open.back().valueSinceComma = true;
          const char* s = q + 1;
          for (;;) {
            s = FindQuoteOrBackslash(s, end);
            if (s == end || *s == '"') break;
            if (end - s <= 2) {  // a backslash and what it escapes end the text
              s = end;
              break;
            }
            s += 2;
          }
          q = s == end ? end - 1 : s;
          break;
        }
        case '[':
        case '{':
          if (!open.empty()) open.back().valueSinceComma = true;
          // The parse stops at this depth; nothing deeper needs counting.
          if (open.size() > static_cast<std::size_t>(maxDepth))
            q = end - 1;
          else
            open.push_back(Open{ordinal++, 0, false});
          break;
        case ']':
        case '}':
          if (!open.empty()) {
            const Open closed = open.back();
            open.pop_back();
            const std::uint32_t size = closed.commas + (closed.valueSinceComma ? 1 : 0);
            if (size >= MinCountedSize) counts.emplace_back(closed.ordinal, size);
          }
          break;
        case ',':
          if (!open.empty() && open.back().valueSinceComma) {
            ++open.back().commas;
            open.back().valueSinceComma = false;
          }
          break;
        case ' ':
        case '\n':
        case '\r':
        case '\t':
        case ':':
          break;
        default:
          if (!open.empty()) open.back().valueSinceComma = true;
          break;
      }
    }
    std::sort(counts.begin(), counts.end());
    nextCounted = 0;
  }

  [[gnu::noinline]] bool ParseArray(Value& out, int depth) {
    const std::uint32_t ordinal = nextOrdinal++;
    if (!CheckDepth(depth)) return false;
    const char* open = p;
    ++p;
    SkipWhitespace();
    if (p < end && *p == ']') {
      ++p;
      ValueAccess::MakeEmptyArray(out);
      return true;
    }
    std::uint32_t& predicted = arraySizes[DepthSlot(depth)];
    const std::size_t capacity = FirstCapacity(ordinal, predicted);
    if (!Charge(ArrayCost + capacity * SlotCost)) return false;
    Array& items = ValueAccess::MakeArray(out, capacity, carver);
    std::size_t left = maxBuiltBytes - built;
    for (;;) {
      if (p == end) return Fail(p, "Unexpected end of text in an array; a value was expected");
      if (items.size() == items.capacity() && !GrowArray(items, open, ordinal, left)) return false;
      items.emplace_back();
      if (!ParseValue(items.back(), depth, left)) return false;
      SkipWhitespace();
      if (p == end) return Fail(p, "Unexpected end of text in an array; ',' or ']' was expected");
      if (*p == ',') {
        ++p;
        SkipWhitespace();
        if (p < end && *p == ']') return Fail(p, "Trailing comma before ']'");
        continue;
      }
      if (*p == ']') {
        ++p;
        // Predicted capacities can overshoot; a parsed array keeps little slack.
        if (items.capacity() - items.size() > std::max<std::size_t>(4, items.size() / 4)) items.shrink_to_fit();
        predicted = static_cast<std::uint32_t>(std::min<std::size_t>(items.size(), LargeContainer));
        built = maxBuiltBytes - left;
        return true;
      }
      return Fail(p, "Expected ',' or ']' after an array element, found " + Describe(p));
    }
  }

  // Room for more elements of a full array: the size counted ahead once it is large, else
  // twice its size. Inlined, so that the loops keep their `left` in a register.
  [[gnu::always_inline]] bool GrowArray(Array& items, const char* open, std::uint32_t ordinal, std::size_t& left) {
    const std::size_t capacity = GrownCapacity(items.size(), open, ordinal, true);
    if (!Take(left, (capacity - items.capacity()) * SlotCost)) return false;
    items.reserve(capacity);
    return true;
  }

  // As GrowArray; the count of a top-level object that may drop members takes in the dropped
  // ones too, so it is not used there.
  [[gnu::always_inline]] bool GrowObject(Object& members, const char* open, std::uint32_t ordinal, bool counting,
                                         std::size_t& left) {
    const std::size_t capacity = GrownCapacity(members.Size(), open, ordinal, counting);
    if (!Take(left, (capacity - ValueAccess::Capacity(members)) * MemberCost)) return false;
    ValueAccess::Reserve(members, capacity);
    return true;
  }

  [[gnu::noinline]] std::size_t GrownCapacity(std::size_t size, const char* open, std::uint32_t ordinal,
                                              bool counting) {
    if (counting && size >= LargeContainer) {
      if (const std::uint32_t counted = CountAhead(open, ordinal); counted > size) return counted;
    }
    return std::max<std::size_t>(4, size * 2);
  }

  // `Dropping` only for a top-level object whose members may be dropped, so that the loop of
  // every other object is left as it is.
  template <bool Dropping = false>
  [[gnu::noinline]] bool ParseObject(Value& out, int depth) {
    const std::uint32_t ordinal = nextOrdinal++;
    if (!CheckDepth(depth)) return false;
    const char* open = p;
    ++p;
    Object& members = ValueAccess::MakeObject(out);
    SkipWhitespace();
    if (p < end && *p == '}') {
      ++p;
      return Charge(MinObjectCost);
    }
    std::uint32_t& predicted = objectSizes[DepthSlot(depth)];
    Detail::NameFilter names;
    bool mayRepeat = false;
    const std::size_t capacity = FirstCapacity(ordinal, predicted);
    if (!Charge(std::max(MinObjectCost, ObjectCost + capacity * MemberCost))) return false;
    ValueAccess::ReserveCarved(members, capacity, carver);
    std::size_t left = maxBuiltBytes - built;
    for (;;) {
      if (p == end) return Fail(p, "Unexpected end of text in an object; a member name was expected");
      if (*p != '"') return Fail(p, "Expected a member name in double quotes, found " + Describe(p));
      // Names are settled once the object is complete: a repeated name keeps its first
      // position and the later value wins.
      std::string_view name;
      if (!ParseString(name)) return false;
      if (Dropping && (*mayDrop)(name)) {
        if (!ParseMayDropMember(name, members, names, mayRepeat, open, ordinal, left)) return false;
      } else {
        if (members.Size() == ValueAccess::Capacity(members) && !GrowObject(members, open, ordinal, !Dropping, left))
          return false;
        if (!Take(left, name.size() * TextWeight)) return false;
        mayRepeat = names.Add(name) || mayRepeat;
        Member& member = ValueAccess::AppendMember(members, name);
        // The colon mostly follows the name straight away.
        if (p == end || *p != ':') {
          SkipWhitespace();
          if (p == end || *p != ':') return Fail(p, "Expected ':' after a member name, found " + Describe(p));
        }
        ++p;
        SkipWhitespace();
        if (p == end) return Fail(p, "Unexpected end of text; a member value was expected");
        if (!ParseValue(member.Value, depth, left)) return false;
      }
      SkipWhitespace();
      if (p == end) return Fail(p, "Unexpected end of text in an object; ',' or '}' was expected");
      if (*p == ',') {
        ++p;
        SkipWhitespace();
        if (p < end && *p == '}') return Fail(p, "Trailing comma before '}'");
        continue;
      }
      if (*p == '}') {
        ++p;
        ValueAccess::FinishParsedObject(members, mayRepeat, repeated, ParseResult::MaxRepeatedNames);
        predicted = static_cast<std::uint32_t>(std::min<std::size_t>(members.Size(), LargeContainer));
        built = maxBuiltBytes - left;
        return true;
      }
      return Fail(p, "Expected ',' or '}' after an object member, found " + Describe(p));
    }
  }

  // As ParseObject reads the colon after a name and the space around it.
  bool ParseColon() {
    SkipWhitespace();
    if (p == end || *p != ':') return Fail(p, "Expected ':' after a member name, found " + Describe(p));
    ++p;
    SkipWhitespace();
    if (p == end) return Fail(p, "Unexpected end of text; a member value was expected");
    return true;
  }

  // A top-level member the reader may drop: measured first, then parsed while the kept ones
  // fit their budget, else only checked.
  [[gnu::noinline]] bool ParseMayDropMember(std::string_view name, Object& members, Detail::NameFilter& names,
                                            bool& mayRepeat, const char* open, std::uint32_t objectOrdinal,
                                            std::size_t& left) {
    // The name is kept whether the member is or not.
    if (!Take(left, name.size() * TextWeight)) return false;
    std::string owned(name);  // measuring reuses the buffer an escaped name was decoded into
    if (!ParseColon()) return false;
    const char* valueAt = p;
    const std::uint32_t ordinal = nextOrdinal;
    std::size_t size = 0;
    if (!MeasureValue(1, size)) return false;
    if (size <= keptMembersBytes - std::min(keptMembersBytes, keptBytes)) {
      keptBytes += size;
      if (members.Size() == ValueAccess::Capacity(members) && !GrowObject(members, open, objectOrdinal, false, left))
        return false;
      // Parsed again from its start, its containers numbered as the first time.
      p = valueAt;
      nextOrdinal = ordinal;
      mayRepeat = names.Add(owned) || mayRepeat;
      return ParseValue(ValueAccess::AppendMember(members, owned).Value, 1, left);
    }
    if (dropped.size() < ParseResult::MaxDroppedNames) dropped.push_back(DroppedMember{std::move(owned), size});
    ++droppedCount;
    droppedBytes += size;
    return true;
  }

  // Checks the value at `p` as ParseValue reads it, with the same errors, building nothing;
  // adds to `size` what ApproximateCompactSize counts for the value ParseValue would build
  // (names repeated in an object are counted each time).
  bool MeasureValue(int depth, std::size_t& size) {
    switch (*p) {
      case '{':
        return MeasureObject(depth + 1, size);
      case '[':
        return MeasureArray(depth + 1, size);
      case '"': {
        std::string_view text;
        if (!ParseString(text)) return false;
        size += text.size() + 2;
        return true;
      }
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9': {
        Value number;
        std::size_t unbounded = SIZE_MAX;
        if (!ParseNumber<false>(number, unbounded)) return false;
        size += Detail::ParsedNumberTextSize(number);
        return true;
      }
      default: {
        Value other;
        if (!ParseOtherValue(other)) return false;
        size += other.IsNull() ? 4 : 5;
        return true;
      }
    }
  }

  bool MeasureArray(int depth, std::size_t& size) {
    ++nextOrdinal;
    if (!CheckDepth(depth)) return false;
    ++p;
    size += 2;
    SkipWhitespace();
    if (p < end && *p == ']') {
      ++p;
      return true;
    }
    for (;;) {
      if (p == end) return Fail(p, "Unexpected end of text in an array; a value was expected");
      if (!MeasureValue(depth, size)) return false;
      ++size;
      SkipWhitespace();
      if (p == end) return Fail(p, "Unexpected end of text in an array; ',' or ']' was expected");
      if (*p == ',') {
        ++p;
        SkipWhitespace();
        if (p < end && *p == ']') return Fail(p, "Trailing comma before ']'");
        continue;
      }
      if (*p == ']') {
        ++p;
        return true;
      }
      return Fail(p, "Expected ',' or ']' after an array element, found " + Describe(p));
    }
  }

  bool MeasureObject(int depth, std::size_t& size) {
    ++nextOrdinal;
    if (!CheckDepth(depth)) return false;
    ++p;
    size += 2;
    SkipWhitespace();
    if (p < end && *p == '}') {
      ++p;
      return true;
    }
    for (;;) {
      if (p == end) return Fail(p, "Unexpected end of text in an object; a member name was expected");
      if (*p != '"') return Fail(p, "Expected a member name in double quotes, found " + Describe(p));
      std::string_view name;
      if (!ParseString(name)) return false;
      size += name.size() + 4;
      if (!ParseColon()) return false;
      if (!MeasureValue(depth, size)) return false;
      SkipWhitespace();
      if (p == end) return Fail(p, "Unexpected end of text in an object; ',' or '}' was expected");
      if (*p == ',') {
        ++p;
        SkipWhitespace();
        if (p < end && *p == '}') return Fail(p, "Trailing comma before '}'");
        continue;
      }
      if (*p == '}') {
        ++p;
        return true;
      }
      return Fail(p, "Expected ',' or '}' after an object member, found " + Describe(p));
    }
  }

  // Reads the string at `p` into `text`: a slice of the input when it has no escapes, else
  // its decoded form in a buffer that the next string reuses.
  [[gnu::always_inline]] bool ParseString(std::string_view& text) {
    const char* open = p;
    ++p;
    const char* start = p;
    for (;;) {
      p = Detail::SkipPlainText(p, end);
      if (p == end) return Fail(open, "Unterminated string");
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"') {
        text = std::string_view(start, static_cast<std::size_t>(p - start));
        ++p;
        return true;
      }
      if (c == '\\') {
        decoded.clear();
        if (!DecodedFits(open, start)) return false;
        decoded.assign(start, p);
        if (!ParseEscapedRest(open)) return false;
        text = decoded;
        return true;
      }
      if (!SkipCharacter(c)) return false;
    }
  }

  // Without Keep, only checks the rest of the string: nothing is decoded or counted, and `p`
  // is left on the closing quote.
  template <bool Keep = true>
  bool ParseEscapedRest(const char* open) {
    const char* run = p;
    for (;;) {
      p = Detail::SkipPlainText(p, end);
      if (p == end) return Fail(open, "Unterminated string");
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"') {
        if constexpr (Keep) {
          if (!DecodedFits(open, run)) return false;
          decoded.append(run, p);
          ++p;
        }
        return true;
      }
      if (c == '\\') {
        if constexpr (Keep) {
          if (!DecodedFits(open, run)) return false;
          decoded.append(run, p);
        } else {
          decoded.clear();
        }
        if (!ParseEscape(open, decoded)) return false;
        run = p;
        continue;
      }
      if (!SkipCharacter(c)) return false;
    }
  }

  // An escaped string is decoded into a buffer of its own before it is counted: that buffer
  // counts too, so that one long string cannot take more than the bound while it is read,
  // in a member that is built or one that is only checked.
  // Whether the text from `run` to `p` may be added to it; refused where it crosses the bound.
  [[gnu::always_inline]] bool DecodedFits(const char* open, const char* run) {
    const std::size_t room = (maxBuiltBytes - std::min(built, maxBuiltBytes)) / TextWeight;
    const std::size_t adding = static_cast<std::size_t>(p - run);
    if (__builtin_expect(decoded.size() <= room && adding <= room - decoded.size(), 1)) return true;
    return StringTooLarge(open, run + (room - std::min(room, decoded.size())));
  }

  // The string opened at `open` crosses the bound at `stop`. A string the plain parse refuses
  // (one never closed, above all, which it reports at its opening quote) is refused as that
  // parse refuses it, so that the bound never hides a fault found before where it stops.
  [[gnu::noinline]] bool StringTooLarge(const char* open, const char* stop) {
    if (!ParseEscapedRest<false>(open)) return false;
    p = stop;
    return FailTooLarge();
  }

  // Steps over the control character or multi-byte character `c` at `p`, refusing the former
  // and invalid UTF-8.
  [[gnu::noinline]] bool SkipCharacter(unsigned char c) {
    if (c < 0x20) return Fail(p, fmt::format("Control character U+{:04X} must be escaped in a string", c));
    // Two-byte characters (most accented letters) without a call; the rest strictly decoded.
    if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80) {
      p += 2;
      return true;
    }
    char32_t cp = 0;
    const int length =
        Detail::DecodeUtf8(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end), cp);
    if (length == 0) return Fail(p, fmt::format("Invalid UTF-8 (byte 0x{:02X}) in a string", c));
    p += length;
    return true;
  }

  bool ParseEscape(const char* open, std::string& out) {
    const char* at = p;
    ++p;
    if (p == end) return Fail(open, "Unterminated string");
    const char kind = *p++;
    switch (kind) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        if (static_cast<unsigned char>(kind) >= 0x20 && static_cast<unsigned char>(kind) < 0x7F) {
          return Fail(at, fmt::format("Invalid escape sequence '\\{}'", kind));
        }
        return Fail(at, "Invalid escape sequence");
    }
    const int unit = Hex4(p, end);
    if (unit < 0) return Fail(at, "Invalid \\u escape; four hexadecimal digits must follow");
    p += 4;
    char32_t cp = static_cast<char32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int low = (end - p >= 6 && p[0] == '\\' && p[1] == 'u') ? Hex4(p + 2, end) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        p += 6;
      } else {
        cp = 0xFFFD;  // lone high surrogate
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      cp = 0xFFFD;  // lone low surrogate
    }
    Detail::AppendUtf8(out, cp);
    return true;
  }

 public:
  std::vector<std::string> repeated;

 private:
  const char* begin;
  const char* p;
  const char* end;
  int maxDepth;
  Detail::SlabCarver carver;
  const char* errorAt = nullptr;
  std::string errorMessage;
  std::string decoded;  // the text of a string with escapes
  // Every '[' and '{' gets the next ordinal, in text order, here and in CountContainers.
  std::uint32_t nextOrdinal = 0;
  std::array<std::uint32_t, PredictedDepths> arraySizes{};
  std::array<std::uint32_t, PredictedDepths> objectSizes{};
  bool counted = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> counts;  // (ordinal, elements), by ordinal
  std::size_t nextCounted = 0;
  const std::function<bool(std::string_view)>* mayDrop;
  std::size_t keptMembersBytes;
  std::size_t keptBytes = 0;  // measure of the droppable members kept so far
  std::size_t maxBuiltBytes;
  std::size_t built = 0;       // what the document is reckoned to take so far
  std::size_t numberCost = 0;  // set by ParseAnyNumber
  bool tooLarge = false;

 public:
  std::vector<DroppedMember> dropped;
  std::size_t droppedCount = 0;
  std::size_t droppedBytes = 0;
};

}  // namespace

ParseResult Parse(std::string_view text, const ParseOptions& options) {
  ParseResult result;
  Parser parser(text, std::clamp(options.MaxDepth, 0, ParseOptions::MaxDepthLimit), options);
  if (parser.ParseDocument(result.Value)) {
    result.ok = true;
    result.RepeatedNames = std::move(parser.repeated);
    result.DroppedMembers = std::move(parser.dropped);
    result.DroppedMemberCount = parser.droppedCount;
    result.DroppedMemberBytes = parser.droppedBytes;
  } else {
    result.Value = Value();
    result.error = parser.TakeError();
  }
  return result;
}

}  // namespace Engine::Json
