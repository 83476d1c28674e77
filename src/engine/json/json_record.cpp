#include "engine/json/json_record.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/json/json_internal.h"

namespace Engine::Json {

void ReadContext::Report(std::string message) {
  std::string where;
  for (const Step& step : path) {
    if (step.indexPlusOne != 0) {
      where += '[';
      where += std::to_string(step.indexPlusOne - 1);
      where += ']';
    } else {
      if (!where.empty()) where += '.';
      where += step.name;
    }
  }
  issues.push_back(ReadIssue{std::move(where), std::move(message)});
}

namespace Detail {
namespace {

// Compares two names with ASCII letters folded to lower case (<0, 0, >0).
int CompareFolded(std::string_view left, std::string_view right) {
  const std::size_t common = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(AsciiLower(left[i]));
    const auto b = static_cast<unsigned char>(AsciiLower(right[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

// "a string", "null", or the number itself ("2.5") for messages.
std::string Describe(const Value& value) {
  if (value.IsNumber()) {
    std::string text = value.NumberText();
    if (text.empty()) return "a non-finite number";
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }
  switch (value.Kind()) {
    case ValueKind::Null: return "null";
    case ValueKind::Bool: return "a boolean";
    case ValueKind::String: return "a string";
    case ValueKind::Array: return "an array";
    case ValueKind::Object: return "an object";
    default: return ValueKindName(value.Kind());
  }
}

// A float from a number's text, rounded once; nullopt when beyond the float range.
std::optional<float> FloatFromText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc()) return value;
  if (result.ec != std::errc::result_out_of_range) return std::nullopt;
  const bool negative = text[0] == '-';
  if (text.compare(negative ? 1 : 0, 2, "0.") == 0) return negative ? -0.0f : 0.0f;  // too small
  return std::nullopt;
}

}  // namespace

void EnumNameTable::Add(std::int64_t value, std::string_view name) {
  for (const auto& [existingValue, existingName] : entries) {
    if (existingValue == value || EqualsIgnoreAsciiCase(existingName, name)) {
      throw std::logic_error("Enum name table repeats '" + std::string(name) + "'");
    }
  }
  entries.emplace_back(value, std::string(name));
}

const std::string* EnumNameTable::NameOf(std::int64_t value) const {
  for (const auto& [entryValue, entryName] : entries) {
    if (entryValue == value) return &entryName;
  }
  return nullptr;
}

std::optional<std::int64_t> EnumNameTable::ValueOf(std::string_view name) const {
  for (const auto& [entryValue, entryName] : entries) {
    if (entryName == name) return entryValue;
  }
  for (const auto& [entryValue, entryName] : entries) {
    if (EqualsIgnoreAsciiCase(entryName, name)) return entryValue;
  }
  return std::nullopt;
}

void FieldNameIndex::Add(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = AsciiLower(c);
  const auto at = std::lower_bound(lowered.begin(), lowered.end(), folded,
                                   [](const auto& entry, const std::string& key) { return entry.first < key; });
  if (at != lowered.end() && at->first == folded) {
    throw std::logic_error("Record field table repeats the name '" + std::string(name) + "'");
  }
  lowered.insert(at, {std::move(folded), static_cast<int>(names.size())});
  names.emplace_back(name);
}

int FieldNameIndex::Find(std::string_view name, std::size_t hint) const {
  // Members usually arrive in declaration order.
  if (hint < names.size() && EqualsIgnoreAsciiCase(names[hint], name)) return static_cast<int>(hint);
  const auto at = std::lower_bound(lowered.begin(), lowered.end(), name,
                                   [](const auto& entry, std::string_view key) { return CompareFolded(entry.first, key) < 0; });
  if (at != lowered.end() && CompareFolded(at->first, name) == 0) return at->second;
  return -1;
}

void ReportExpected(ReadContext& context, const char* expected, const Value& found) {
  context.Report(std::string("expected ") + expected + ", found " + Describe(found));
}

bool ReadSigned(const Value& json, std::int64_t minimum, std::int64_t maximum, const char* typeName,
                std::int64_t& out, ReadContext& context) {
  if (const auto value = json.TryGetInt64()) {
    if (*value < minimum || *value > maximum) {
      context.Report(Describe(json) + " is out of range for " + typeName);
      return false;
    }
    out = *value;
    return true;
  }
  if (json.IsBigInteger()) {
    context.Report(Describe(json) + " is out of range for " + typeName);
  } else if (json.IsNumber()) {
    context.Report(Describe(json) + " is not an integer in the range of " + typeName);
  } else {
    ReportExpected(context, "an integer", json);
  }
  return false;
}

bool ReadUnsigned(const Value& json, std::uint64_t maximum, const char* typeName, std::uint64_t& out,
                  ReadContext& context) {
  std::optional<std::uint64_t> value;
  if (const auto signedValue = json.TryGetInt64()) {
    if (*signedValue >= 0) value = static_cast<std::uint64_t>(*signedValue);
  } else if (json.IsBigInteger()) {
    const std::string text = json.NumberText();
    std::uint64_t parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) value = parsed;
  } else if (!json.IsNumber()) {
    ReportExpected(context, "an integer", json);
    return false;
  }
  if (!value || *value > maximum) {
    context.Report(Describe(json) + " is out of range for " + typeName);
    return false;
  }
  out = *value;
  return true;
}

bool ReadDouble(const Value& json, double& out, ReadContext& context) {
  if (const auto value = json.TryGetDouble()) {
    out = *value;
    return true;
  }
  if (json.IsNumber()) {
    context.Report(Describe(json) + " is beyond the range of double");
  } else {
    ReportExpected(context, "a number", json);
  }
  return false;
}

bool ReadFloat(const Value& json, float& out, ReadContext& context) {
  if (!json.IsNumber()) {
    ReportExpected(context, "a number", json);
    return false;
  }
  // From the digits, so a decimal is rounded to float once, not through double.
  if (const auto value = FloatFromText(json.NumberText())) {
    out = *value;
    return true;
  }
  context.Report(Describe(json) + " is beyond the range of float");
  return false;
}

bool ReadCellComponent(const Object& object, std::string_view name, std::int32_t& out, ReadContext& context) {
  const Value* component = object.FindIgnoreCase(name);
  if (component == nullptr || component->IsNull()) {
    out = 0;
    return true;
  }
  context.Enter(name);
  std::int64_t value = 0;
  const bool ok = ReadSigned(*component, INT32_MIN, INT32_MAX, "int32", value, context);
  context.Leave();
  if (ok) out = static_cast<std::int32_t>(value);
  return ok;
}

bool ParseSignedKey(std::string_view text, std::int64_t& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

bool ParseUnsignedKey(std::string_view text, std::uint64_t& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

std::string IntegerKeyText(std::int64_t key) { return std::to_string(key); }
std::string IntegerKeyText(std::uint64_t key) { return std::to_string(key); }

const char* IntegerTypeName(bool isSigned, std::size_t size) {
  switch (size) {
    case 1: return isSigned ? "int8" : "uint8";
    case 2: return isSigned ? "int16" : "uint16";
    case 4: return isSigned ? "int32" : "uint32";
    default: return isSigned ? "int64" : "uint64";
  }
}

}  // namespace Detail
}  // namespace Engine::Json
