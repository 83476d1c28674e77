/*
 * Reads the overflow floors of a world's reward section in two ways. Floor answers for one
 * resource and falls back to 0 for what it cannot use, while Error walks the whole table and
 * refuses the world at the first entry that does not hold. Neither accepts a floor table under a
 * protocol other than the integer 1.
 */
#include "server/resource_reward_projection_208.h"

#include <cmath>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {
namespace {

bool IsProtocolOne(const Engine::Json::Value& section) {
  const Engine::Json::Value* protocol = section.Find("Protocol");
  // A protocol written as 1.0 is not an integer token, so it is refused like any other version.
  return protocol && protocol->IsInteger() && protocol->TryGetInt64() == 1;
}

// A number too large for a double reads as infinite, so that it fails as one.
double NumberOf(const Engine::Json::Value& value) {
  const std::optional<double> number = value.TryGetDouble();
  return number ? *number : HUGE_VAL;
}

}  // namespace

bool ResourceRewardProjection208::Supports(std::string_view resourceId) {
  return resourceId == "Metal" || resourceId == "Ionex" || resourceId == "Water" || resourceId == "EnergyCrystal";
}

double ResourceRewardProjection208::Floor(const Engine::Json::Value* section, std::string_view resourceId) {
  if (!section || !IsProtocolOne(*section)) return 0;
  const Engine::Json::Value* floors = section->Find("OverflowFloor");
  if (!floors) return 0;
  const Engine::Json::Value* value = floors->Find(resourceId);
  if (!value || !value->IsNumber()) return 0;
  const std::optional<double> floor = value->TryGetDouble();
  return floor && std::isfinite(*floor) && *floor > 0 ? *floor : 0;
}

std::optional<std::string> ResourceRewardProjection208::Error(const Engine::Json::Value* world) {
  if (!world) return std::nullopt;
  const Engine::Json::Value* section = world->Find(Section);
  if (!section || section->IsNull()) return std::nullopt;
  const std::optional<std::string> refused = std::string(RefusalText);
  if (!section->IsObject() || !IsProtocolOne(*section)) return refused;
  const Engine::Json::Value* floors = section->Find("OverflowFloor");
  if (!floors || !floors->IsObject()) return refused;
  const Engine::Json::Value* resources = world->Find("Resources");
  const Engine::Json::Value* amounts = resources ? resources->Find("Amounts") : nullptr;
  for (const Engine::Json::Member& member : floors->AsObject()) {
    const std::string& name = member.Name;
    const Engine::Json::Value& value = member.Value;
    if (!Supports(name) || !value.IsNumber()) return refused;
    const double floor = NumberOf(value);
    const Engine::Json::Value* held = amounts ? amounts->Find(name) : nullptr;
    // A resource with no held amount counts as 0, so a floor of 0 passes and a floor of 1 is
    // refused.
    double amount = 0;
    if (held) {
      if (!held->IsNumber()) return refused;
      amount = NumberOf(*held);
    }
    if (std::isnan(floor) || floor < 0 || std::isinf(floor)) return refused;
    // A floor may equal the amount: 1500 of 1500 passes, 2000 of 1500 does not. NaN and infinity
    // need tests of their own, because a floor of 1 is not greater than either and the comparison
    // alone would let such an amount through.
    if (std::isnan(amount) || floor > amount || std::isinf(amount)) return refused;
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
