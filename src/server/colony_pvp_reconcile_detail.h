#pragma once

// What the rule families of ColonyPvpReconcile share: reading members of outside documents
// without trusting their shape, and sums that refuse to wrap.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Server::PvpDetail {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;

inline const Value* MemberOf(const Object* object, std::string_view name) {
  return object ? object->Find(name) : nullptr;
}
inline const Object* ObjectOf(const Value* value) { return value ? value->TryGetObject() : nullptr; }
inline Object* ObjectOf(Value* value) { return value ? value->TryGetObject() : nullptr; }
inline const Array* ArrayOf(const Value* value) { return value ? value->TryGetArray() : nullptr; }
inline Array* ArrayOf(Value* value) { return value ? value->TryGetArray() : nullptr; }
inline const Object* ObjectMember(const Object* object, std::string_view name) {
  return ObjectOf(MemberOf(object, name));
}
inline bool AbsentOrNull(const Value* value) { return value == nullptr || value->IsNull(); }

// A 64-bit count or time: missing and null count as 0; false for anything but an integral number.
inline bool ReadInt64(const Value* value, int64_t& out) {
  if (AbsentOrNull(value)) {
    out = 0;
    return true;
  }
  const std::optional<int64_t> read = value->TryGetInt64();
  if (!read) return false;
  out = *read;
  return true;
}

inline bool CheckedAdd(int64_t a, int64_t b, int64_t& out) { return !__builtin_add_overflow(a, b, &out); }
inline bool CheckedSub(int64_t a, int64_t b, int64_t& out) { return !__builtin_sub_overflow(a, b, &out); }

// Member names of `first` followed by those of `second` that `first` lacks.
inline std::vector<std::string_view> UnionNames(const Object& first, const Object& second) {
  std::vector<std::string_view> names;
  names.reserve(first.Size() + second.Size());
  for (const Engine::Json::Member& member : first) names.push_back(member.Name);
  for (const Engine::Json::Member& member : second)
    if (!first.Contains(member.Name)) names.push_back(member.Name);
  return names;
}

}  // namespace QuarnHalvane::Server::PvpDetail
