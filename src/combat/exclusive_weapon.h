#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Combat {

// A captain's own weapon: levels 1 to 40, then up to 5 stars at level 40.
struct ExclusiveWeapon {
  std::string CaptainId;
  int Level = 1;
  int Stars = 0;

  bool operator==(const ExclusiveWeapon&) const = default;
};

// Seals, credits: the price of the next raise.
struct WeaponCost {
  int64_t Seals = 0;
  int64_t Credits = 0;

  bool operator==(const WeaponCost&) const = default;
};

// The rules of the two exclusive weapons; bonuses feed the arena squads.
struct ExclusiveWeaponRules {
  static constexpr int MaxLevel = 40;
  static constexpr int MaxStars = 5;

  static std::optional<std::string_view> Name(std::string_view captainId);
  static bool Valid(const ExclusiveWeapon* weapon);
  static double Attack(const ExclusiveWeapon* weapon);
  static double Health(const ExclusiveWeapon* weapon);
  static double Interval(const ExclusiveWeapon* weapon);
  static double Salvo(const ExclusiveWeapon* weapon);
  // A missing weapon costs the first acquisition.
  static WeaponCost NextCost(const ExclusiveWeapon* weapon);
};

// The player's weapons, seal balances and applied requests.
struct ExclusiveWeaponSave {
  static constexpr const char* UniversalSeals = "universal";

  std::map<std::string, ExclusiveWeapon> Owned;
  std::map<std::string, int64_t> Seals;
  std::map<std::string, std::string> Receipts;

  // Acquires or raises the captain's weapon by one step. A repeated request id with the same
  // intent succeeds again without effect; every refusal returns false and changes nothing.
  // spendCredits is asked only once every other check has passed.
  bool Raise(const std::string& requestId, const std::string& captainId, bool captainOwned, bool universal,
             const std::function<bool(int64_t)>& spendCredits);
};

const Engine::Json::RecordFields<ExclusiveWeapon>& JsonFields(Engine::Json::Tag<ExclusiveWeapon>);
const Engine::Json::RecordFields<ExclusiveWeaponSave>& JsonFields(Engine::Json::Tag<ExclusiveWeaponSave>);

}  // namespace QuarnHalvane::Combat
