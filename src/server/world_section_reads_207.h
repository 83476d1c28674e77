#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Server {

// The few reads the salvage and settlement clients make of world documents from outside. Each
// answers what it found or nothing; none throws, whatever shape the document has.
class WorldSectionReads207 {
 public:
  // The value at a path of member names (exact names), or nullptr when a step is missing or
  // not an object.
  static const Engine::Json::Value* At(const Engine::Json::Value* root, std::initializer_list<std::string_view> path);
  // A JSON integer (never a fraction or exponent form such as 1.0) within 64 bits.
  static std::optional<int64_t> Integer(const Engine::Json::Value* value);
  // A text in the 32-digit or the hyphenated GUID form.
  static bool IsGuid(const Engine::Json::Value* value);
  static bool IsGuid(std::string_view text);
  // Whether a server world may carry a section after the colony's checkpoint: the after
  // protocol is 1, or it is absent while the checkpoint's was not 1. A section that is neither
  // an object nor null, or a protocol that is not an integer, does not pass.
  static bool ProtocolKept(const Engine::Json::Value* beforeSection, const Engine::Json::Value* afterSection);
  // The one object element of an array that `matches`; nullptr for none, for several (an id
  // the server keeps unique that shows up twice cannot be trusted) and for a non-array.
  static const Engine::Json::Value* OnlyMatch(const Engine::Json::Value* array,
                                              const std::function<bool(const Engine::Json::Value&)>& matches);
  // Two optional members equal as JSON: same kind and value, and a missing one equals only a
  // missing one.
  static bool SameMember(const Engine::Json::Value* a, const Engine::Json::Value* b);
};

}  // namespace QuarnHalvane::Server
