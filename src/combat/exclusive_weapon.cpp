/*
 * Judges, prices and raises the two known captains' weapons and works out their bonuses. The bonus
 * methods call Valid first, so a damaged record gives neutral values. Raise finishes its checks
 * before it alters the maps, asks for credits as the last check, then updates seals, weapon and
 * receipt together. The field tables at the end describe both records for JSON.
 */
#include "combat/exclusive_weapon.h"

#include <algorithm>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {

namespace {
constexpr std::string_view kFortress = "CAP_O01";
constexpr std::string_view kVictory = "CAP_O02";
}  // namespace

// Doubles as the list of known captains: Valid and Raise both refuse an id without a name. An id
// added here would take the kVictory figures in Interval.
std::optional<std::string_view> ExclusiveWeaponRules::Name(std::string_view captainId) {
  if (captainId == kFortress) return "Hisar Yaran";
  if (captainId == kVictory) return "Zafer Hükmü";
  return std::nullopt;
}

bool ExclusiveWeaponRules::Valid(const ExclusiveWeapon* weapon) {
  return weapon && Name(weapon->CaptainId) && weapon->Level >= 1 && weapon->Level <= MaxLevel && weapon->Stars >= 0 &&
         weapon->Stars <= MaxStars && (weapon->Level == MaxLevel || weapon->Stars == 0);
}

// Rises in a straight line from 1% at level 1 to 5% at level 40; level 25 gives 1 + 24 * 4 / 39,
// about 3.46%. Stars 1 to 3 leave it at 5%.
double ExclusiveWeaponRules::Attack(const ExclusiveWeapon* weapon) {
  if (!Valid(weapon)) return 0.0;
  if (weapon->Stars >= 4) return 0.06;
  return (1.0 + (weapon->Level - 1) * 4.0 / 39.0) / 100.0;
}

double ExclusiveWeaponRules::Health(const ExclusiveWeapon* weapon) {
  return Valid(weapon) ? std::min(4, weapon->Stars) / 100.0 : 0.0;
}

double ExclusiveWeaponRules::Interval(const ExclusiveWeapon* weapon) {
  if (!Valid(weapon) || weapon->Stars < 3) return 1.0;
  if (weapon->CaptainId == kFortress) return weapon->Stars == 3 ? 0.98 : 0.97;
  return weapon->Stars == 3 ? 0.97 : 0.95;
}

double ExclusiveWeaponRules::Salvo(const ExclusiveWeapon* weapon) {
  if (!Valid(weapon) || weapon->CaptainId != kVictory) return 1.0;
  // Stars are tested before the level: a starred weapon is at MaxLevel too and would otherwise
  // stop at 1.06.
  if (weapon->Stars >= 2) return 1.08;
  if (weapon->Level == MaxLevel) return 1.06;
  return weapon->Level >= 10 ? 1.03 : 1.0;
}

// {0, 0} means that no raise is possible, not a free one, so Raise has to refuse those weapons
// itself. Going from level 1 to 40 takes 18 + 30 + 50 + 80 = 178 seals.
WeaponCost ExclusiveWeaponRules::NextCost(const ExclusiveWeapon* weapon) {
  if (!weapon) return {50, 0};
  if (!Valid(weapon)) return {0, 0};
  if (weapon->Level < 10) return {2, 5'000};
  if (weapon->Level < 20) return {3, 10'000};
  if (weapon->Level < 30) return {5, 20'000};
  if (weapon->Level < 40) return {8, 40'000};
  switch (weapon->Stars) {
    case 0:
      return {50, 100'000};
    case 1:
      return {100, 200'000};
    case 2:
      return {150, 400'000};
    case 3:
      return {200, 800'000};
    case 4:
      return {300, 1'600'000};
    default:
      return {0, 0};
  }
}

bool ExclusiveWeaponSave::Raise(const std::string& requestId, const std::string& captainId, bool captainOwned,
                                bool universal, const std::function<bool(int64_t)>& spendCredits) {
  if (requestId.empty() || !captainOwned) return false;
  if (!ExclusiveWeaponRules::Name(captainId)) return false;
  const std::string key = "raise:" + requestId;
  const std::string intent = captainId + ":" + (universal ? "True" : "False");
  // Looked up before any balance, so a retry succeeds even when the first run used up the seals.
  if (const auto receipt = Receipts.find(key); receipt != Receipts.end()) return receipt->second == intent;

  const auto owned = Owned.find(captainId);
  ExclusiveWeapon* weapon = owned == Owned.end() ? nullptr : &owned->second;
  // A weapon is first acquired with the captain's own seals. A damaged record (say level 12
  // with stars) would cost nothing and stay broken, so it is refused as well.
  if (!weapon && universal) return false;
  // Five stars is still Valid, but NextCost returns zero for it; the extra test stops a free sixth
  // star.
  if (weapon && (weapon->Stars > 4 || !ExclusiveWeaponRules::Valid(weapon))) return false;

  const WeaponCost cost = ExclusiveWeaponRules::NextCost(weapon);
  const auto balance = Seals.find(universal ? std::string(UniversalSeals) : captainId);
  if (balance == Seals.end() || balance->second < cost.Seals) return false;
  // Must stay the last check: a refusal after it would leave the credits spent. The first
  // acquisition costs no credits and so works without spendCredits.
  if (cost.Credits >= 1 && (!spendCredits || !spendCredits(cost.Credits))) return false;

  balance->second -= cost.Seals;
  if (weapon) {
    if (weapon->Level < ExclusiveWeaponRules::MaxLevel) {
      ++weapon->Level;
    } else {
      ++weapon->Stars;
    }
  } else {
    Owned.emplace(captainId, ExclusiveWeapon{captainId, 1, 0});
  }
  // Written on success only, so a refused request id can be tried again.
  Receipts.emplace(key, intent);
  return true;
}

const Engine::Json::RecordFields<ExclusiveWeapon>& JsonFields(Engine::Json::Tag<ExclusiveWeapon>) {
  // Built once, on the first call; later calls return the same table.
  static const auto fields = Engine::Json::RecordFields<ExclusiveWeapon>()
                                 .Field("CaptainId", &ExclusiveWeapon::CaptainId)
                                 .Field("Level", &ExclusiveWeapon::Level)
                                 .Field("Stars", &ExclusiveWeapon::Stars);
  return fields;
}

const Engine::Json::RecordFields<ExclusiveWeaponSave>& JsonFields(Engine::Json::Tag<ExclusiveWeaponSave>) {
  static const auto fields = Engine::Json::RecordFields<ExclusiveWeaponSave>()
                                 .Field("Owned", &ExclusiveWeaponSave::Owned)
                                 .Field("Seals", &ExclusiveWeaponSave::Seals)
                                 .Field("Receipts", &ExclusiveWeaponSave::Receipts);
  return fields;
}

}  // namespace QuarnHalvane::Combat
