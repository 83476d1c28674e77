/*
 * Reads optional parts of parsed JSON through nullable pointers, so a missing member travels as
 * nullptr from one read into the next. The pointers returned by At and OnlyMatch lead into the
 * caller's document and last only as long as it does. ProtocolKept builds on Integer to compare a
 * section before and after; nothing here keeps state between calls.
 */
#include "server/world_section_reads_207.h"

#include "engine/crypto/guid.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

const Engine::Json::Value* WorldSectionReads207::At(const Engine::Json::Value* root,
                                                    std::initializer_list<std::string_view> path) {
  const Engine::Json::Value* current = root;
  for (std::string_view name : path) {
    // Checked before each step, so a null root or a missing member ends the walk. An empty path
    // gives back the root itself.
    if (current == nullptr) return nullptr;
    current = current->Find(name);
  }
  return current;
}

std::optional<int64_t> WorldSectionReads207::Integer(const Engine::Json::Value* value) {
  if (value == nullptr || !value->IsInteger()) return std::nullopt;
  return value->TryGetInt64();
}

bool WorldSectionReads207::IsGuid(const Engine::Json::Value* value) {
  const std::string* text = value ? value->TryGetString() : nullptr;
  return text != nullptr && IsGuid(*text);
}

bool WorldSectionReads207::IsGuid(std::string_view text) { return Engine::Guid::Parse(text).has_value(); }

bool WorldSectionReads207::ProtocolKept(const Engine::Json::Value* beforeSection,
                                        const Engine::Json::Value* afterSection) {
  const auto protocolOf = [](const Engine::Json::Value* section, bool& shapeOk) -> const Engine::Json::Value* {
    shapeOk = section == nullptr || section->IsNull() || section->IsObject();
    const Engine::Json::Value* protocol = section ? section->Find("Protocol") : nullptr;
    return protocol == nullptr || protocol->IsNull() ? nullptr : protocol;
  };
  bool beforeShape = true;
  bool afterShape = true;
  const Engine::Json::Value* before = protocolOf(beforeSection, beforeShape);
  const Engine::Json::Value* after = protocolOf(afterSection, afterShape);
  // Only the later section's shape can refuse; a misshapen earlier one just counts as having had
  // no protocol 1.
  if (!afterShape) return false;
  // An empty optional never equals 1, so a protocol of "1" or 1.0 fails here.
  if (after != nullptr) return Integer(after) == 1;
  // With the later protocol absent, 1 before gives false, while 0, "1" or nothing before gives
  // true.
  return Integer(before) != 1;
}

const Engine::Json::Value* WorldSectionReads207::OnlyMatch(
    const Engine::Json::Value* array, const std::function<bool(const Engine::Json::Value&)>& matches) {
  const Engine::Json::Array* elements = array ? array->TryGetArray() : nullptr;
  if (elements == nullptr) return nullptr;
  const Engine::Json::Value* found = nullptr;
  for (const Engine::Json::Value& element : *elements) {
    if (!element.IsObject() || !matches(element)) continue;
    // A second match makes the answer ambiguous, so the first is dropped too.
    if (found != nullptr) return nullptr;
    found = &element;
  }
  return found;
}

bool WorldSectionReads207::SameMember(const Engine::Json::Value* a, const Engine::Json::Value* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

}  // namespace QuarnHalvane::Server
