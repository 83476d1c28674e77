#include "engine/json/json_write.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <type_traits>

#include "engine/core/fresh_pages.h"
#include "engine/json/json_internal.h"

namespace Engine::Json {
namespace {

// A document is written twice over the same code: first into a counter for its exact length,
// then straight into text reserved at that length, so a large save costs one allocation.
struct Counter {
  std::size_t size = 0;
  void Put(char) { ++size; }
  void Put(const char*, std::size_t length) { size += length; }
  void Fill(char, std::size_t count) { size += count; }
  void PutInteger(std::int64_t value) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
      ++size;
      magnitude = ~magnitude + 1;
    }
    std::size_t digits = 1;
    while (magnitude >= 10) {
      magnitude /= 10;
      ++digits;
    }
    size += digits;
  }
  void PutDigits(const Value& value) { size += ValueAccess::DigitsSize(value); }
};

// Writes into text reserved with Slack bytes to spare, so that runs can be stored sixteen
// bytes at a time and numbers formatted in place.
constexpr std::size_t Slack = 32;

struct Writer {
  char* at;
  void Put(char c) { *at++ = c; }
  void Put(const char* text, std::size_t length) {
    std::memcpy(at, text, length);
    at += length;
  }
  void Fill(char c, std::size_t count) {
    std::memset(at, c, count);
    at += count;
  }
  // Room for each is there: a number's text is counted exactly and Slack covers the rest of
  // a short decimal's copy.
  void PutInteger(std::int64_t value) { at = std::to_chars(at, at + 20, value).ptr; }
  void PutDigits(const Value& value) { at += ValueAccess::CopyDigits(value, at); }
};

// Makes `text` `size` long (no shorter than it is) for the writers to fill, the pages of a
// larger buffer made present at once rather than a fault each as the text reaches them.
void Lengthen(std::string& text, std::size_t size) {
  if (size > text.capacity()) {
    std::string grown;
    grown.reserve(size);
    PrefaultForWriting(grown.data(), size);
    grown.append(text);
    text.swap(grown);
  }
  text.resize(size);
}

// Writes into a string grown as it goes: each piece first makes room for itself and Slack
// bytes more, so a buffer kept at a document's size is filled in one pass without counting.
struct GrowingWriter : Writer {
  std::string* text;
  char* limit;
  GrowingWriter(std::string* text, char* at, char* limit) : Writer{at}, text(text), limit(limit) {}
  explicit GrowingWriter(std::string& out) : Writer{nullptr}, text(&out) {
    const std::size_t size = out.size();
    out.resize(std::max(out.capacity(), size + 256));
    at = out.data() + size;
    limit = out.data() + out.size();
  }
  [[gnu::always_inline]] void Ensure(std::size_t bytes) {
    if (static_cast<std::size_t>(limit - at) >= bytes + Slack) [[likely]]
      return;
    Grow(bytes);
  }
  [[gnu::noinline]] void Grow(std::size_t bytes) {
    const std::size_t used = static_cast<std::size_t>(at - text->data());
    Lengthen(*text, std::max(text->size() * 2, used + bytes + Slack));
    at = text->data() + used;
    limit = text->data() + text->size();
  }
  void Finish() { text->resize(static_cast<std::size_t>(at - text->data())); }
};

template <typename Sink>
void EnsureRoom(Sink& out, std::size_t bytes) {
  if constexpr (std::is_same_v<Sink, GrowingWriter>) out.Ensure(bytes);
}

// The writers that store straight into their text.
template <typename Sink>
constexpr bool Stores = std::is_base_of_v<Writer, Sink>;

template <typename Sink>
void PutUnicodeEscape(Sink& out, unsigned code) {
  static constexpr char Hex[] = "0123456789abcdef";
  const char escape[6] = {'\\',           'u', Hex[(code >> 12) & 0xF], Hex[(code >> 8) & 0xF], Hex[(code >> 4) & 0xF],
                          Hex[code & 0xF]};
  out.Put(escape, 6);
}

template <typename Sink>
void PutQuotedText(Sink& out, std::string_view text) {
  out.Put('"');
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // Printable ASCII other than '"' and '\\' goes out as it is, in runs.
#if defined(__SSE2__)
    if constexpr (Stores<Sink>) {
      // Store sixteen bytes, then keep those before the first one that needs a look. A quote
      // or backslash is escaped here and the run goes on: a document held as text (a server's
      // world) has one every few bytes.
      while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.at), chunk);
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
            _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20)));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(special));
        if (found == 0) {
          p += 16;
          out.at += 16;
          continue;
        }
        const unsigned kept = static_cast<unsigned>(__builtin_ctz(found));
        p += kept;
        out.at += kept;
        if (*p != '"' && *p != '\\') break;
        out.at[0] = '\\';
        out.at[1] = *p;
        out.at += 2;
        ++p;
      }
    }
#endif
    const char* run = p;
    p = Detail::SkipPlainText(p, end);
    out.Put(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    const auto c = static_cast<unsigned char>(*p);
    // Two-byte characters (most accented letters) need no full decoding; of them only U+0085
    // is escaped.
    if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80 &&
        !(c == 0xC2 && static_cast<unsigned char>(p[1]) == 0x85)) {
      out.Put(p, 2);
      p += 2;
      continue;
    }
    if (c < 0x80) {
      switch (c) {
        case '"':
          out.Put("\\\"", 2);
          break;
        case '\\':
          out.Put("\\\\", 2);
          break;
        case '\b':
          out.Put("\\b", 2);
          break;
        case '\t':
          out.Put("\\t", 2);
          break;
        case '\n':
          out.Put("\\n", 2);
          break;
        case '\f':
          out.Put("\\f", 2);
          break;
        case '\r':
          out.Put("\\r", 2);
          break;
        default:
          PutUnicodeEscape(out, c);
          break;
      }
      ++p;
      continue;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    char32_t cp = 0;
    const int length = Detail::DecodeUtf8(bytes, reinterpret_cast<const unsigned char*>(end), cp);
    if (length == 0) {
      out.Put("\xEF\xBF\xBD", 3);
      ++p;
    } else {
      if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
        PutUnicodeEscape(out, static_cast<unsigned>(cp));
      } else {
        out.Put(p, static_cast<std::size_t>(length));
      }
      p += length;
    }
  }
  out.Put('"');
}

#if defined(__SSE2__)
__m128i SpecialBytes(__m128i chunk) {
  return _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
      _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20)));
}
#endif

template <typename Sink>
void PutQuotedView(Sink& out, std::string_view text) {
  EnsureRoom(out, text.size() * 6 + 2);
  PutQuotedText(out, text);
}

template <typename Sink>
void PutQuoted(Sink& out, const std::string& text) {
  // Every byte may become a six-byte escape.
  EnsureRoom(out, text.size() * 6 + 2);
#if defined(__SSE2__)
  // Most names and many values are short: a string's storage holds at least sixteen bytes
  // (its capacity and terminator), so one block read settles a text of up to fifteen bytes
  // that needs no escape.
  const std::size_t size = text.size();
  if (size < 16 && text.capacity() >= 15) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
    const unsigned special = static_cast<unsigned>(_mm_movemask_epi8(SpecialBytes(chunk))) | (1u << size);
    if (static_cast<std::size_t>(__builtin_ctz(special)) == size) {
      if constexpr (Stores<Sink>) {
        *out.at = '"';
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.at + 1), chunk);
        out.at[size + 1] = '"';
        out.at += size + 2;
      } else {
        out.size += size + 2;
      }
      return;
    }
  }
#endif
  PutQuotedText(out, text);
}

template <typename Sink>
void PutScalar(Sink& out, const Value& value) {
  if constexpr (std::is_same_v<Sink, GrowingWriter>) {
    const bool digits = value.IsBigInteger() || value.IsDecimal();
    if (!value.IsString())
      out.Ensure(digits ? std::max(ValueAccess::DigitsSize(value), ValueAccess::ShortTextCapacity)
                        : Detail::MaxDoubleText);
  }
  switch (value.Kind()) {
    case ValueKind::Null:
      out.Put("null", 4);
      break;
    case ValueKind::Bool:
      if (ValueAccess::Boolean(value)) {
        out.Put("true", 4);
      } else {
        out.Put("false", 5);
      }
      break;
    case ValueKind::Integer:
      if (value.IsBigInteger()) {
        out.PutDigits(value);
      } else {
        out.PutInteger(ValueAccess::Integer(value));
      }
      break;
    case ValueKind::Decimal:
      out.PutDigits(value);
      break;
    case ValueKind::Double: {
      char buffer[Detail::MaxDoubleText];
      const std::size_t length = Detail::FormatDouble(ValueAccess::Real(value), buffer);
      if (length == 0) {
        out.Put("null", 4);
      } else {
        out.Put(buffer, length);
      }
      break;
    }
    case ValueKind::String:
      if (const std::string* text = value.TryGetString(); !text->empty()) {
        PutQuoted(out, *text);
      } else {
        out.Put("\"\"", 2);
      }
      break;
    case ValueKind::Array:
    case ValueKind::Object:
      break;
  }
}

template <typename Sink>
void PutCompact(Sink& out, const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Array: {
      out.Put('[');
      if (const Array* items = ValueAccess::Items(value)) {
        bool first = true;
        for (const Value& item : *items) {
          if (!first) out.Put(',');
          first = false;
          PutCompact(out, item);
        }
      }
      out.Put(']');
      break;
    }
    case ValueKind::Object: {
      out.Put('{');
      bool first = true;
      for (const Member& member : *value.TryGetObject()) {
        if (!first) out.Put(',');
        first = false;
        PutQuoted(out, member.Name);
        out.Put(':');
        PutCompact(out, member.Value);
      }
      out.Put('}');
      break;
    }
    default:
      PutScalar(out, value);
      break;
  }
}

template <typename Sink>
void PutNewLine(Sink& out, int level) {
  const std::size_t indent = static_cast<std::size_t>(level) * 2;
  EnsureRoom(out, indent + 16);
#if defined(__SSE2__)
  if constexpr (Stores<Sink>) {
    if (indent < 32) {
      // A line end and up to thirty-one spaces in two stores (the room asked covers both).
      static constexpr char LineStart[16] = {'\n', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                             ' ',  ' ', ' ', ' ', ' ', ' ', ' ', ' '};
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out.at),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(LineStart)));
      if (indent >= 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(out.at + 16), _mm_set1_epi8(' '));
      out.at += indent + 1;
      return;
    }
  }
#endif
  out.Put('\n');
  out.Fill(' ', indent);
}

template <typename Sink>
void PutIndented(Sink& out, const Value& value, int level) {
  switch (value.Kind()) {
    case ValueKind::Array: {
      const Array* items = ValueAccess::Items(value);
      if (items == nullptr) {
        out.Put("[]", 2);
        break;
      }
      out.Put('[');
      bool first = true;
      for (const Value& item : *items) {
        if (!first) out.Put(',');
        first = false;
        PutNewLine(out, level + 1);
        PutIndented(out, item, level + 1);
      }
      PutNewLine(out, level);
      out.Put(']');
      break;
    }
    case ValueKind::Object: {
      const Object& members = *value.TryGetObject();
      if (members.Empty()) {
        out.Put("{}", 2);
        break;
      }
      out.Put('{');
      bool first = true;
      for (const Member& member : members) {
        if (!first) out.Put(',');
        first = false;
        PutNewLine(out, level + 1);
        PutQuoted(out, member.Name);
        out.Put(": ", 2);
        PutIndented(out, member.Value, level + 1);
      }
      PutNewLine(out, level);
      out.Put('}');
      break;
    }
    default:
      PutScalar(out, value);
      break;
  }
}

template <typename Put>
void WriteReserved(std::string& out, Put put) {
  Counter counter;
  put(counter);
  const std::size_t start = out.size();
  Lengthen(out, start + counter.size + Slack);
  Writer writer{out.data() + start};
  put(writer);
  out.resize(start + counter.size);
}

}  // namespace

std::string WriteCompact(const Value& value) {
  std::string out;
  WriteCompact(value, out);
  return out;
}

void WriteCompact(const Value& value, std::string& out) {
  WriteReserved(out, [&value](auto& sink) { PutCompact(sink, value); });
}

std::string WriteIndented(const Value& value) {
  std::string out;
  WriteReserved(out, [&value](auto& sink) { PutIndented(sink, value, 0); });
  return out;
}

void WriteIndented(const Value& value, std::string& out) {
  GrowingWriter writer(out);
  PutIndented(writer, value, 0);
  writer.Finish();
}

namespace Detail {

namespace {
constexpr char ArrayFrame = 1;
constexpr char WrittenFrame = 2;
}  // namespace

// The writer's state lives in the stream between calls; each call resumes it.
template <typename Write>
void IndentedStream::Resume(Write write) {
  GrowingWriter writer(text, at, limit);
  write(writer);
  at = writer.at;
  limit = writer.limit;
}

IndentedStream::IndentedStream(std::string& out) {
  GrowingWriter writer(out);
  text = writer.text;
  at = writer.at;
  limit = writer.limit;
}

void IndentedStream::Finish() {
  if (text == nullptr) return;
  text->resize(static_cast<std::size_t>(at - text->data()));
  text = nullptr;
}

// As PutIndented places an element: after a comma unless first, on a line of its own.
void IndentedStream::BeforeValue() {
  if (open.empty() || !(open.back() & ArrayFrame)) return;
  Resume([&](GrowingWriter& writer) {
    writer.Ensure(1);
    if (open.back() & WrittenFrame) writer.Put(',');
    open.back() = static_cast<char>(open.back() | WrittenFrame);
    PutNewLine(writer, level);
  });
}

// As PutIndented starts a member: after a comma unless first, its name on a line of its own.
template <typename PutName>
void IndentedStream::StartMember(PutName putName) {
  Resume([&](GrowingWriter& writer) {
    writer.Ensure(1);
    if (open.back() & WrittenFrame) writer.Put(',');
    open.back() = static_cast<char>(open.back() | WrittenFrame);
    PutNewLine(writer, level);
    putName(writer);
    writer.Put(": ", 2);
  });
}

// A member and its scalar value in one resumption of the writer.
template <typename PutName, typename PutValue>
void IndentedStream::WholeMember(PutName putName, PutValue putValue) {
  Resume([&](GrowingWriter& writer) {
    writer.Ensure(1);
    if (open.back() & WrittenFrame) writer.Put(',');
    open.back() = static_cast<char>(open.back() | WrittenFrame);
    PutNewLine(writer, level);
    putName(writer);
    writer.Put(": ", 2);
    putValue(writer);
  });
}

namespace {

// Names are short: copied as two overlapping blocks rather than through a call to memcpy. The
// blocks lie within the name, and the writer's slack takes the second block's store.
void PutQuotedName(GrowingWriter& writer, std::string_view quoted) {
  const std::size_t size = quoted.size();
  writer.Ensure(size);
  const char* from = quoted.data();
  char* to = writer.at;
  if (size >= 16 && size <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + size - 16, from + size - 16, 16);
  } else if (size >= 8 && size < 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else {
    std::memcpy(to, from, size);
  }
  writer.at += size;
}

void PutStringValue(GrowingWriter& writer, const std::string& value) {
  if (value.empty()) {
    writer.Ensure(2);
    writer.Put("\"\"", 2);
  } else {
    PutQuoted(writer, value);
  }
}

void PutIntegerValue(GrowingWriter& writer, std::int64_t value) {
  writer.Ensure(20);
  writer.PutInteger(value);
}

}  // namespace

void IndentedStream::QuotedName(std::string_view quoted) {
  StartMember([&](GrowingWriter& writer) { PutQuotedName(writer, quoted); });
}

void IndentedStream::QuotedMember(std::string_view quoted, std::int64_t value) {
  WholeMember([&](GrowingWriter& writer) { PutQuotedName(writer, quoted); },
              [&](GrowingWriter& writer) { PutIntegerValue(writer, value); });
}

void IndentedStream::QuotedMember(std::string_view quoted, const std::string& value) {
  WholeMember([&](GrowingWriter& writer) { PutQuotedName(writer, quoted); },
              [&](GrowingWriter& writer) { PutStringValue(writer, value); });
}

void IndentedStream::Member(const std::string& name, std::int64_t value) {
  WholeMember([&](GrowingWriter& writer) { PutQuoted(writer, name); },
              [&](GrowingWriter& writer) { PutIntegerValue(writer, value); });
}

void IndentedStream::Name(std::string_view name) {
  StartMember([&](GrowingWriter& writer) { PutQuotedView(writer, name); });
}

// A name held in a string takes the writers' short-text path.
void IndentedStream::Name(const std::string& name) {
  StartMember([&](GrowingWriter& writer) { PutQuoted(writer, name); });
}

void IndentedStream::BeginObject() {
  BeforeValue();
  Resume([&](GrowingWriter& writer) {
    writer.Ensure(1);
    writer.Put('{');
  });
  open.push_back(0);
  ++level;
}

void IndentedStream::BeginArray() {
  BeforeValue();
  Resume([&](GrowingWriter& writer) {
    writer.Ensure(1);
    writer.Put('[');
  });
  open.push_back(ArrayFrame);
  ++level;
}

void IndentedStream::EndObject() {
  const bool written = open.back() & WrittenFrame;
  open.pop_back();
  --level;
  Resume([&](GrowingWriter& writer) {
    if (written) PutNewLine(writer, level);
    writer.Ensure(1);
    writer.Put('}');
  });
}

void IndentedStream::EndArray() {
  const bool written = open.back() & WrittenFrame;
  open.pop_back();
  --level;
  Resume([&](GrowingWriter& writer) {
    if (written) PutNewLine(writer, level);
    writer.Ensure(1);
    writer.Put(']');
  });
}

void IndentedStream::Put(const Value& value) {
  BeforeValue();
  Resume([&](GrowingWriter& writer) { PutIndented(writer, value, level); });
}

void IndentedStream::PutString(const std::string& value) {
  BeforeValue();
  Resume([&](GrowingWriter& writer) { PutStringValue(writer, value); });
}

void IndentedStream::PutInteger(std::int64_t value) {
  BeforeValue();
  Resume([&](GrowingWriter& writer) { PutIntegerValue(writer, value); });
}

void IndentedStream::PutBool(bool value) {
  BeforeValue();
  Resume([&](GrowingWriter& writer) {
    writer.Ensure(5);
    if (value) {
      writer.Put("true", 4);
    } else {
      writer.Put("false", 5);
    }
  });
}

void IndentedStream::PutNull() {
  BeforeValue();
  Resume([&](GrowingWriter& writer) {
    writer.Ensure(4);
    writer.Put("null", 4);
  });
}

}  // namespace Detail

}  // namespace Engine::Json
