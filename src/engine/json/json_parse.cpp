#include "engine/json/json_parse.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <fmt/format.h>

#include "engine/json/json_internal.h"

namespace Engine::Json {
namespace {

// Bytes a string can hold as they are: printable ASCII other than the quote and backslash.
constexpr std::array<bool, 256> PlainStringByte = [] {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return table;
}();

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

class Parser {
 public:
  Parser(std::string_view text, int maxDepth)
      : begin(text.data()), p(text.data()), end(text.data() + text.size()), maxDepth(maxDepth) {}

  bool ParseDocument(Value& out) {
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    SkipWhitespace();
    if (p == end) return Fail(p, "The text is empty; a JSON value was expected");
    if (!ParseValue(out, 0)) return false;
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
    return error;
  }

 private:
  bool Fail(const char* at, std::string message) {
    errorAt = at;
    errorMessage = std::move(message);
    return false;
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
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  }

  bool ParseValue(Value& out, int depth) {
    switch (*p) {
      case '{': return ParseObject(out, depth + 1);
      case '[': return ParseArray(out, depth + 1);
      case '"': {
        std::string text;
        if (!ParseString(text)) return false;
        out = Value(std::move(text));
        return true;
      }
      case 't': return ParseLiteral("true", Value(true), out);
      case 'f': return ParseLiteral("false", Value(false), out);
      case 'n': return ParseLiteral("null", Value(), out);
      case '-':
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9': return ParseNumber(out);
      case '/': return Fail(p, "Comments are not allowed in JSON");
      case '\'': return Fail(p, "Strings must be in double quotes, not single quotes");
      case 'N':
      case 'I': return Fail(p, "NaN and Infinity are not JSON numbers");
      default: return Fail(p, "Unexpected " + Describe(p) + " where a value was expected");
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

  bool ParseNumber(Value& out) {
    const char* start = p;
    Detail::NumberLiteral literal;
    const Detail::NumberScan scan = Detail::ScanNumber(p, end, literal);
    if (scan != Detail::NumberScan::Ok) return Fail(start, Detail::NumberScanMessage(scan));
    out = Detail::MakeNumber(literal);
    return true;
  }

  bool CheckDepth(int depth) {
    if (depth <= maxDepth) return true;
    return Fail(p, fmt::format("Nesting deeper than {} levels", maxDepth));
  }

  bool ParseArray(Value& out, int depth) {
    if (!CheckDepth(depth)) return false;
    ++p;
    out = Value(Array());
    Array& items = *out.TryGetArray();
    SkipWhitespace();
    if (p < end && *p == ']') {
      ++p;
      return true;
    }
    for (;;) {
      if (p == end) return Fail(p, "Unexpected end of text in an array; a value was expected");
      items.emplace_back();
      if (!ParseValue(items.back(), depth)) return false;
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

  bool ParseObject(Value& out, int depth) {
    if (!CheckDepth(depth)) return false;
    ++p;
    out = Value(Object());
    Object& members = *out.TryGetObject();
    SkipWhitespace();
    if (p < end && *p == '}') {
      ++p;
      return true;
    }
    for (;;) {
      if (p == end) return Fail(p, "Unexpected end of text in an object; a member name was expected");
      if (*p != '"') return Fail(p, "Expected a member name in double quotes, found " + Describe(p));
      std::string name;
      if (!ParseString(name)) return false;
      SkipWhitespace();
      if (p == end || *p != ':') return Fail(p, "Expected ':' after a member name, found " + Describe(p));
      ++p;
      SkipWhitespace();
      if (p == end) return Fail(p, "Unexpected end of text; a member value was expected");
      // A repeated name keeps its first position; the later value wins.
      const std::size_t count = members.Size();
      Value& slot = members.Set(std::move(name), Value());
      if (members.Size() == count) NoteRepeated(members, slot);
      if (!ParseValue(slot, depth)) return false;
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

  bool ParseString(std::string& out) {
    const char* open = p;
    ++p;
    const char* run = p;
    for (;;) {
      while (p < end && PlainStringByte[static_cast<unsigned char>(*p)]) ++p;
      if (p == end) return Fail(open, "Unterminated string");
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"') {
        out.append(run, p);
        ++p;
        return true;
      }
      if (c == '\\') {
        out.append(run, p);
        if (!ParseEscape(open, out)) return false;
        run = p;
        continue;
      }
      if (c < 0x20) return Fail(p, fmt::format("Control character U+{:04X} must be escaped in a string", c));
      char32_t cp = 0;
      const int length = Detail::DecodeUtf8(reinterpret_cast<const unsigned char*>(p),
                                            reinterpret_cast<const unsigned char*>(end), cp);
      if (length == 0) return Fail(p, fmt::format("Invalid UTF-8 (byte 0x{:02X}) in a string", c));
      p += length;
    }
  }

  bool ParseEscape(const char* open, std::string& out) {
    const char* at = p;
    ++p;
    if (p == end) return Fail(open, "Unterminated string");
    const char kind = *p++;
    switch (kind) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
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

  void NoteRepeated(const Object& members, const Value& slot) {
    if (repeated.size() >= ParseResult::MaxRepeatedNames) return;
    for (const Member& member : members)
      if (&member.Value == &slot) repeated.push_back(member.Name);
  }

 public:
  std::vector<std::string> repeated;

 private:
  const char* begin;
  const char* p;
  const char* end;
  int maxDepth;
  const char* errorAt = nullptr;
  std::string errorMessage;
};

}  // namespace

ParseResult Parse(std::string_view text, const ParseOptions& options) {
  ParseResult result;
  Parser parser(text, std::clamp(options.MaxDepth, 0, ParseOptions::MaxDepthLimit));
  if (parser.ParseDocument(result.Value)) {
    result.Ok = true;
    result.RepeatedNames = std::move(parser.repeated);
  } else {
    result.Value = Value();
    result.Error = parser.TakeError();
  }
  return result;
}

}  // namespace Engine::Json
