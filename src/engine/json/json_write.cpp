#include "engine/json/json_write.h"

#include <array>
#include <charconv>

#include "engine/json/json_internal.h"

namespace Engine::Json {
namespace {

// Bytes written as they are without a further look: printable ASCII other than '"' and '\'.
constexpr std::array<bool, 256> VerbatimByte = [] {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return table;
}();

void AppendUnicodeEscape(std::string& out, unsigned code) {
  static constexpr char Hex[] = "0123456789abcdef";
  const char escape[6] = {'\\', 'u', Hex[(code >> 12) & 0xF], Hex[(code >> 8) & 0xF], Hex[(code >> 4) & 0xF],
                          Hex[code & 0xF]};
  out.append(escape, 6);
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  const auto* run = p;
  auto flush = [&] { out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
  while (p < end) {
    if (VerbatimByte[*p]) {
      ++p;
      continue;
    }
    flush();
    const unsigned char c = *p;
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: AppendUnicodeEscape(out, c); break;
      }
      ++p;
    } else {
      char32_t cp = 0;
      const int length = Detail::DecodeUtf8(p, end, cp);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++p;
      } else {
        if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
          AppendUnicodeEscape(out, static_cast<unsigned>(cp));
        } else {
          out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        }
        p += length;
      }
    }
    run = p;
  }
  flush();
  out += '"';
}

void AppendScalar(std::string& out, const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null: out += "null"; break;
    case ValueKind::Bool: out += ValueAccess::Boolean(value) ? "true" : "false"; break;
    case ValueKind::Integer:
      if (value.IsBigInteger()) {
        out += ValueAccess::Text(value);
      } else {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, ValueAccess::Integer(value));
        out.append(buffer, result.ptr);
      }
      break;
    case ValueKind::Decimal: out += ValueAccess::Text(value); break;
    case ValueKind::Double:
      if (!Detail::AppendDouble(out, ValueAccess::Real(value))) out += "null";
      break;
    case ValueKind::String: AppendQuoted(out, ValueAccess::Text(value)); break;
    case ValueKind::Array:
    case ValueKind::Object: break;
  }
}

void AppendCompact(std::string& out, const Value& value) {
  if (const Array* items = value.TryGetArray()) {
    out += '[';
    bool first = true;
    for (const Value& item : *items) {
      if (!first) out += ',';
      first = false;
      AppendCompact(out, item);
    }
    out += ']';
  } else if (const Object* members = value.TryGetObject()) {
    out += '{';
    bool first = true;
    for (const Member& member : *members) {
      if (!first) out += ',';
      first = false;
      AppendQuoted(out, member.Name);
      out += ':';
      AppendCompact(out, member.Value);
    }
    out += '}';
  } else {
    AppendScalar(out, value);
  }
}

void AppendNewLine(std::string& out, int level) {
  out += '\n';
  out.append(static_cast<std::size_t>(level) * 2, ' ');
}

void AppendIndented(std::string& out, const Value& value, int level) {
  if (const Array* items = value.TryGetArray()) {
    if (items->empty()) {
      out += "[]";
      return;
    }
    out += '[';
    bool first = true;
    for (const Value& item : *items) {
      if (!first) out += ',';
      first = false;
      AppendNewLine(out, level + 1);
      AppendIndented(out, item, level + 1);
    }
    AppendNewLine(out, level);
    out += ']';
  } else if (const Object* members = value.TryGetObject()) {
    if (members->Empty()) {
      out += "{}";
      return;
    }
    out += '{';
    bool first = true;
    for (const Member& member : *members) {
      if (!first) out += ',';
      first = false;
      AppendNewLine(out, level + 1);
      AppendQuoted(out, member.Name);
      out += ": ";
      AppendIndented(out, member.Value, level + 1);
    }
    AppendNewLine(out, level);
    out += '}';
  } else {
    AppendScalar(out, value);
  }
}

}  // namespace

std::string WriteCompact(const Value& value) {
  std::string out;
  WriteCompact(value, out);
  return out;
}

void WriteCompact(const Value& value, std::string& out) { AppendCompact(out, value); }

std::string WriteIndented(const Value& value) {
  std::string out;
  WriteIndented(value, out);
  return out;
}

void WriteIndented(const Value& value, std::string& out) { AppendIndented(out, value, 0); }

}  // namespace Engine::Json
