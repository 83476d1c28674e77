/*
 * Turns a colony's captains, equipment and modifiers into arena teams of robot squads. BuildTeam
 * does the work for both uses: Build asks it for a whole formation with notes and fingerprint, and
 * StrongestLegalPower for many single squads without them, to measure what each piece of equipment
 * gives each captain. A squad's bonuses gather in two pools, one for colony, equipment and weapon
 * and one for the captain's own passives; their factors are multiplied, and the captain's part is
 * capped. A formation that breaks a rule throws an ArgumentError and yields no team.
 */
#include "arena/arena_profile_adapter.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "arena/arena_colony_session.h"
#include "arena/arena_combat.h"
#include "arena/arena_stat_rules.h"
#include "captains/captain_growth.h"
#include "combat/squad_skill.h"
#include "core/captain_definition.h"
#include "core/equipment_kinds.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "core/unit_definition.h"
#include "economy/production/modifier_service.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "fleets/captain_bonuses.h"
#include "fleets/fleet_composition.h"

namespace QuarnHalvane::Arena {

using Combat::Squads::SquadSnapshot;
using Core::ModifierTarget;
using Core::ProductionModifier;

namespace {

// Upper limit for the tier a team is built at, whatever the caller passes in.
constexpr int32_t MaxTier = 10;
// Handed to ValueAt with each passive's level; the modifiers, the windows and the notes must use
// the same value, or a note would state another bonus than the one applied.
constexpr int32_t AbilityCeiling = 5;
// Limit of the captain's own factor on attack, defence and health: fleet share and passives
// together give at most 25 per cent. The group's bonuses are multiplied in afterwards and lie
// outside it.
constexpr double GrowthCap = 1.25;

// The notes travel into the fingerprint: one culture for every player and language.
template <typename T>
std::string Percent(T value) {
  return Engine::FormatNumber(value, "P2", Engine::Culture::TrTR);
}

// The skill kind as its enumerator is spelled.
std::string SkillKindName(Combat::Squads::SquadSkillKind kind) {
  // Indexed by the enumerator's value, so the order must follow the enumeration. A kind beyond the
  // table is written as its number. These names go into the notes, so renaming one changes the
  // fingerprint of teams that use the skill.
  static constexpr const char* Names[] = {"AtesEmri",      "HurdaKalkani", "AcilTahliye", "EnerjiYuku",
                                          "AvKomutu",      "VurKac",       "KorumaEmri",  "SonVurus",
                                          "TehditIsareti", "CelikKubbe",   "KesinDarbe"};
  const auto index = static_cast<size_t>(kind);
  return index < std::size(Names) ? Names[index] : std::to_string(static_cast<int32_t>(kind));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The colony-wide bonuses every squad shares: research, alliance research and VIP.
bool IsCommonSource(const ProductionModifier& entry) {
  // A boost that runs out is left out, so that a team does not depend on what happened to be
  // active when it was built.
  if (!entry.IsPermanent()) return false;
  const std::string_view source = entry.SourceId();
  return StartsWith(source, "research:") || StartsWith(source, "alliance-research:") || StartsWith(source, "vip:");
}

// The one stat each slot raises in the arena. Boots and unknown slots give none; BuildTeam handles
// boots before it asks.
std::optional<ModifierTarget> SlotTarget(Core::EquipmentSlot slot) {
  switch (slot) {
    case Core::EquipmentSlot::Gloves:
      return ModifierTarget::UnitAttack;
    case Core::EquipmentSlot::Chest:
      return ModifierTarget::UnitHealth;
    case Core::EquipmentSlot::Helmet:
      return ModifierTarget::UnitDefense;
    default:
      return std::nullopt;
  }
}

bool KnownRarity(Core::EquipmentRarity rarity) {
  return rarity == Core::EquipmentRarity::Blue || rarity == Core::EquipmentRarity::Purple ||
         rarity == Core::EquipmentRarity::Orange;
}

// Wraps a share as the factor a modifier takes: 0.10 becomes 1.10. The operation is additive, so
// several shares on one stat are summed within their pool and not multiplied.
ProductionModifier Bonus(std::string source, ModifierTarget target, double share,
                         Core::ModifierScope scope = Core::ModifierScope::None()) {
  return ProductionModifier::Permanent(std::move(source), static_cast<float>(1.0 + share), target, "",
                                       Core::ModifierOperation::Additive, std::move(scope));
}

// The unique passive's arena value and whether its condition holds for an empty fleet; none
// when it cannot reach a robot squad.
std::optional<std::pair<bool, double>> UniqueValue(const Core::CaptainPassiveData& passive,
                                                   const Core::ModifierQuery& query) {
  // Windows are turned away here because they depend on the course of a fight, while this value is
  // fixed when the team is built.
  if (passive.window.isWindow || !passive.scope.Matches(query) || !ArenaProfileAdapter::IsCombatStat(passive.target))
    return std::nullopt;
  const Core::ModifierContext context = passive.condition.context;
  if (context != Core::ModifierContext::Any && context != Core::ModifierContext::Combat) return std::nullopt;
  bool met = false;
  // The arena has no fleet, so the condition is judged against an empty one. If it cannot be
  // judged at all, there is no value; if it is judged unmet, ConditionalValue gives the value for
  // that case.
  if (!Fleets::CaptainBonuses::TryEvaluate(passive.condition, Fleets::FleetComposition(), met)) return std::nullopt;
  return std::pair{met, passive.ConditionalValue(met)};
}

// The one kind of window a squad can carry over: damage taken changes with its own health, with no
// ship class condition and no limit on uses (a maxUses of 0 or less).
bool IsHealthThresholdWindow(const Core::CaptainWindowData& window) {
  return (window.when == Combat::WindowTrigger::OwnHealthBelow ||
          window.when == Combat::WindowTrigger::OwnHealthAtLeast) &&
         window.effect == Combat::WindowEffect::DamageTakenFactor && window.conditionClass == Core::ShipClass::Any &&
         window.maxUses <= 0;
}

// The robot tier whose figures the game data has, nearest to the one asked for.
double StatScale(const Core::UnitDefinition* robot, int32_t tier) {
  if (robot == nullptr || robot->TierCount() < 1) return 1;
  const Core::UnitTierData* first = robot->GetTier(1);
  if (first == nullptr || !(first->attack > 0)) return 1;
  const Core::UnitTierData* at = robot->GetTier(std::clamp(tier, 1, robot->TierCount()));
  return at->attack / first->attack;
}

const Core::CaptainSaveData* FindOwned(std::span<const Core::CaptainSaveData> owned, const std::string& id) {
  // Entries without an id are passed over and the first match wins. The pointer leads into the
  // session's roster and is good only as long as that storage is.
  for (const Core::CaptainSaveData& captain : owned) {
    if (captain.CaptainId && *captain.CaptainId == id) return &captain;
  }
  return nullptr;
}

// The team of a formation. Without notes it leaves out the notes and the fingerprint: the
// strongest-team search builds many single squads and reads only their stats.
Core::ArenaTeam BuildTeam(const IArenaColonySession& session, std::span<const std::optional<std::string>> slots,
                          int32_t unlockedTier, std::optional<std::span<const Core::EquipmentItem>> equipmentOverride,
                          bool withNotes) {
  // UnlockedRobotTier gives 0 when nothing is unlocked; the team is then built at tier 1.
  const int32_t tier = std::clamp(unlockedTier, 1, MaxTier);
  const double scale = StatScale(session.RobotUnit(), tier);
  const Core::ModifierQuery query = Core::ModifierQuery::Robot(tier);
  const int64_t now = session.Now();
  // Points into the team that is returned, or stays null, which turns each note call below into a
  // no-op.
  std::vector<std::string>* notes = nullptr;
  Core::ArenaTeam team;
  team.RobotTier = tier;
  if (withNotes) notes = &team.ScopeNotes;
  const auto note = [&notes](std::string text) {
    if (notes != nullptr) notes->push_back(std::move(text));
  };

  // Slots past the team size may exist but must be empty. A captain there is refused and not
  // dropped in silence, so the player never gets a team smaller than the one asked for.
  for (size_t slot = ArenaStatRules::TeamSize; slot < slots.size(); ++slot) {
    if (slots[slot] && !slots[slot]->empty()) throw Engine::ArgumentError("", ArenaProfileAdapter::CaptainRefusal);
  }

  // Sorted out once for the whole team, since each squad gets the same common bonuses.
  std::vector<ProductionModifier> common;
  for (const ProductionModifier& entry : session.Modifiers()) {
    if (IsCommonSource(entry)) common.push_back(entry);
  }
  // An override that is present but empty means no equipment at all; only a missing one falls back
  // to the arsenal.
  const std::span<const Core::EquipmentItem> equipment =
      equipmentOverride ? *equipmentOverride : session.ArsenalItems();
  const std::span<const Core::CaptainSaveData> roster = session.OwnedCaptains();

  std::vector<std::string> leaders;
  const size_t filled = std::min(slots.size(), static_cast<size_t>(ArenaStatRules::TeamSize));
  // Empty places are skipped but not closed up: with captains in slots 0 and 2, the second squad
  // keeps slot 2.
  for (size_t slot = 0; slot < filled; ++slot) {
    if (!slots[slot] || slots[slot]->empty()) continue;
    const std::string& id = *slots[slot];
    const Core::CaptainSaveData* owned = FindOwned(roster, id);
    const Core::CaptainDefinition* definition = session.Captain(id);
    // Refuses a captain who is not owned, has no definition or already leads a squad of this team.
    if (owned == nullptr || definition == nullptr || std::find(leaders.begin(), leaders.end(), id) != leaders.end())
      throw Engine::ArgumentError("", ArenaProfileAdapter::CaptainRefusal);
    leaders.push_back(id);

    // New for each captain, so that one captain's equipment and weapon cannot reach the next
    // squad.
    Economy::ModifierService group;
    for (const ProductionModifier& entry : common) {
      group.Add(entry);
      // Each common modifier is added, but only one that can reach a robot of this tier gets a
      // note.
      if (ArenaProfileAdapter::IsCombatStat(entry.Target()) && entry.Scope().Matches(query)) {
        note(id + " / " + entry.SourceId() + ": " + std::string(ArenaProfileAdapter::StatLabel(entry.Target())) +
             ", +" + Percent(entry.AdditiveValue()) + "; kalıcı ortak havuz/tavan");
      }
    }

    // Equipment belongs to the captain it names as its wearer; pieces worn by captains outside the
    // formation are left alone.
    std::vector<const Core::EquipmentItem*> worn;
    for (const Core::EquipmentItem& piece : equipment) {
      if (piece.EquippedBy && *piece.EquippedBy == id) worn.push_back(&piece);
    }
    // One piece per slot. Two pairs of gloves on one captain would both add to attack, so the
    // formation is refused.
    for (size_t i = 0; i < worn.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (worn[i]->Slot == worn[j]->Slot) throw Engine::ArgumentError("", ArenaProfileAdapter::SlotRefusal);
      }
    }
    for (const Core::EquipmentItem* piece : worn) {
      const std::string pieceId = piece->Id.value_or("");
      // EquipmentIds gathers over all squads, so this catches a piece id that appears twice
      // anywhere in the team, not just on one captain.
      if (std::find(team.EquipmentIds.begin(), team.EquipmentIds.end(), pieceId) != team.EquipmentIds.end())
        throw Engine::ArgumentError("", ArenaProfileAdapter::CopyRefusal);
      team.EquipmentIds.push_back(pieceId);
      // Boots come after the id check: they are listed among the team's equipment and cannot be
      // used twice, but add no stat.
      if (piece->Slot == Core::EquipmentSlot::Boots) {
        note(pieceId + ": yürüyüş hızı Arena dışında");
        continue;
      }
      const std::optional<ModifierTarget> target = SlotTarget(piece->Slot);
      if (!target || !KnownRarity(piece->Rarity)) {
        // A piece of a kind this build does not know stays on the captain and changes nothing.
        note(pieceId + ": tanınmayan yuva veya nadirlik; uygulanmıyor");
        continue;
      }
      const double share = ArenaProfileAdapter::EquipmentShare(*piece);
      // The piece's id in the source keeps two pieces on the same stat apart as separate sources.
      group.Add(Bonus("arena-equipment:" + pieceId, *target, share));
      const std::string label(ArenaProfileAdapter::StatLabel(*target));
      note(id + " / " + pieceId + ": temel gemi " + label + " → kendi Arena robot " + label + ", +" + Percent(share) +
           "; ekipman havuzu/tavanı");
    }

    const Combat::ExclusiveWeapon* weapon = session.Weapon(id);
    // A valid weapon adds flat attack and health shares to the same pool as equipment and common
    // bonuses. Its special effect is set on the finished squad further down.
    if (Combat::ExclusiveWeaponRules::Valid(weapon)) {
      group.Add(
          Bonus("weapon:" + id + ":atk", ModifierTarget::UnitAttack, Combat::ExclusiveWeaponRules::Attack(weapon)));
      group.Add(
          Bonus("weapon:" + id + ":hp", ModifierTarget::UnitHealth, Combat::ExclusiveWeaponRules::Health(weapon)));
      note(std::string(Combat::ExclusiveWeaponRules::Name(id).value_or(id)) +
           ": kendi grubuna düz ATK/HP ve PvP salvo/aralık; gemi DEF/infazı ve bariyer etkileri Arena dışında.");
    }

    // The captain's own pool, kept apart from the group's so that the growth cap can be laid on it
    // alone.
    Economy::ModifierService personal;
    std::set<std::string> adopted;
    std::vector<Combat::CombatWindow> windows;
    for (size_t i = 0; i < definition->passives.size(); ++i) {
      const std::vector<int32_t>& levels = owned->PassiveAbilityLevels;
      // The lower of the captain's rank and the stored ability level: rank 3 with a stored 5 gives
      // 3. A passive without a stored level counts as 0, not unlocked. This keeps an older save
      // with a shorter list readable.
      const int32_t level = i < levels.size() ? std::min(owned->Rank, levels[i]) : 0;
      if (!definition->passives[i]) continue;
      const Core::CaptainPassiveData& passive = *definition->passives[i];
      if (level < 1 || !passive.IsAuthored()) {
        note(passive.id + ": açılmamış veya yazılmamış pasif");
        continue;
      }
      // Must come before TryAdaptCaptainPassive, which rejects any window. Such a passive becomes
      // a CombatWindow that goes along with the squad, and adds nothing to the pools.
      if (passive.window.isWindow && !passive.IsConditional() && passive.scope.Matches(query) &&
          IsHealthThresholdWindow(passive.window)) {
        Combat::CombatWindow window;
        window.When = passive.window.when;
        window.Threshold = passive.window.threshold;
        window.Kind = passive.window.effect;
        window.Value = passive.window.FactorFor(passive.ValueAt(level, AbilityCeiling));
        windows.push_back(window);
        note(passive.id + ": kendi grubunun sağlık eşiği, mevcut pencere katsayısı; aktif");
        continue;
      }
      std::optional<ProductionModifier> modifier;
      bool converted = false;
      if (!ArenaProfileAdapter::TryAdaptCaptainPassive(&passive, level, tier, modifier, converted)) {
        note(passive.id + ": bağlam/koşul Arena kapsamında değil");
        continue;
      }
      // Takes each source and target pair once. A passive listed twice in the definition would
      // otherwise double its share.
      if (!adopted.insert(modifier->SourceId() + ":" + Core::ModifierTargetName(modifier->Target())).second) continue;
      personal.Add(*modifier);
      note(id + " / " + passive.id + ": " + (converted ? "temel gemi → Arena robot" : "doğrudan robot/tüm birlik") +
           " " + std::string(ArenaProfileAdapter::StatLabel(passive.target)) + ", +" +
           Percent(passive.ValueAt(level, AbilityCeiling)) + "; yalnız kendi grubu, kaptan havuzu/tavanı");
    }

    // The unique passive needs no ability level, only to be authored. Its value goes into the
    // personal pool under its own scope, and so falls under the growth cap where it raises attack,
    // defence or health.
    if (definition->uniquePassive && definition->uniquePassive->IsAuthored()) {
      const Core::CaptainPassiveData& unique = *definition->uniquePassive;
      if (const std::optional<std::pair<bool, double>> value = UniqueValue(unique, query)) {
        personal.Add(Bonus("captain:" + unique.id, unique.target, value->second, unique.scope));
        note(unique.id + ": gemi sınıfı payı 0; mevcut " + (value->first ? "koşullu" : "taban") + " değer " +
             Percent(value->second) + ", yalnız kendi grubu");
      } else {
        note(unique.id + ": gemi/özel hedef koşulu Arena robotuna çevrilmez; uygulanmıyor");
      }
    }

    // Gives a note and no stat in either case, so the captain's enlightenment does not change the
    // squad.
    if (definition->enlightenment && definition->enlightenment->IsAuthored()) {
      note(definition->enlightenment->id + (owned->Enlightened
                                                ? ": gemi sınıfı/RPS koşulu Arena kapsamında değil; uygulanmıyor"
                                                : ": Aydınlanma açılmamış"));
    }

    const std::vector<int32_t>& actives = owned->ActiveAbilityLevels;
    // Level 0 means no active skill. Otherwise the rank, counted as at least 1, limits the stored
    // level: rank 0 with level 1 gives 1, rank 2 with level 4 gives 2.
    const int32_t skillLevel = actives.empty() ? 0 : std::min(std::max(1, owned->Rank), actives[0]);
    // Damage reduction is the sum of both pools' shares, not a product of factors, and does not
    // pass through the growth cap.
    const float reduction = group.GetAdditive(ModifierTarget::DamageReduction, now, "", query) +
                            personal.GetAdditive(ModifierTarget::DamageReduction, now, "", query);
    const double fleetShare = Captains::CaptainGrowth::FleetShare(id, owned->Level, owned->Rank);
    // With a fleet share of 0.10 and passives of 1.20, the captain's part is 1.32 and is cut to
    // 1.25; a group factor of 1.30 then gives 1.625. Other stats, such as attack speed, multiply
    // the two pools without the cap. The function refers to this captain's pools, so it may not
    // outlive this pass of the loop.
    const ArenaStatRules::Multiplier stat = [&](ModifierTarget target) -> double {
      const double fromGroup = group.GetMultiplier(target, now, "", query);
      const double fromCaptain = personal.GetMultiplier(target, now, "", query);
      if (target == ModifierTarget::UnitAttack || target == ModifierTarget::UnitDefense ||
          target == ModifierTarget::UnitHealth)
        return fromGroup * std::min(GrowthCap, (1 + fleetShare) * fromCaptain);
      return fromGroup * fromCaptain;
    };
    SquadSnapshot squad = ArenaStatRules::Create(id, static_cast<Combat::Squads::SquadSlot>(slot), owned->Level, scale,
                                                 stat, reduction, skillLevel, windows);
    // These two work on the finished squad, so they must follow Create and come before the squad
    // is moved into the team.
    ArenaStatRules::ApplyWeaponSpecial(squad, weapon);
    ArenaStatRules::StampGrowth(squad, id, owned->Level, owned->Rank);
    team.Groups.push_back(std::move(squad));

    if (const Combat::Squads::SquadSkill* skill = Combat::Squads::SquadSkill::ForCaptain(id)) {
      note(skillLevel < 1 ? id + ": yetenek açılmamış"
                          : id + ": " + SkillKindName(skill->Kind()) + " kendi mevcut hedef/stacking kuralıyla aktif");
    } else {
      note(id + ": kayıtlı Squad yeteneği yok; özel yetenek eklenmedi");
    }
  }

  note(ArenaProfileAdapter::ClosingNote);
  // Comes before the fingerprint, which is taken over the team as it then stands.
  team.Power = ArenaCombat::Power(team);
  if (withNotes) {
    // The hash covers the team's server JSON while Fingerprint is still unset, so it does not
    // depend on itself. Anything written to the team after this point would no longer match it.
    const std::string text = Engine::Json::WriteCompact(Engine::Json::ToJson(team, Engine::Json::Profile::Server));
    team.Fingerprint = Engine::Sha256::Base64(text);
  }
  return team;
}

}  // namespace

// The highest tier whose Command Centre and foundry levels are both reached. The loop runs through
// all tiers and does not stop at a failed one, so the last that passes decides. Gives 0 without
// robot data or with no tier unlocked.
int32_t ArenaProfileAdapter::UnlockedRobotTier(const IArenaColonySession& session) {
  const Core::UnitDefinition* robot = session.RobotUnit();
  if (robot == nullptr) return 0;
  const int32_t commandCentre = session.CommandCenterLevel();
  const int32_t foundry = session.RobotFoundryLevel();
  int32_t unlocked = 0;
  for (int32_t tier = 1; tier <= robot->TierCount(); ++tier) {
    const Core::UnitTierData* data = robot->GetTier(tier);
    if (commandCentre >= data->requiredCommandCenterLevel && foundry >= data->RequiredProducerLevel()) unlocked = tier;
  }
  return unlocked;
}

Core::ArenaTeam ArenaProfileAdapter::Build(const IArenaColonySession& session,
                                           std::span<const std::optional<std::string>> slots, int32_t unlockedTier,
                                           std::optional<std::span<const Core::EquipmentItem>> equipmentOverride) {
  return BuildTeam(session, slots, unlockedTier, equipmentOverride, true);
}

// Builds each known captain's squad bare, then measures by how much each of the best pieces raises
// it, and leaves the choice of captains and pieces to BestGearPower. Gives 0 when there are not
// enough captains for a full team.
double ArenaProfileAdapter::StrongestLegalPower(const IArenaColonySession& session, int32_t tier) {
  std::vector<SquadSnapshot> bare;
  std::vector<std::string> captains;
  std::string skipped;
  for (const Core::CaptainSaveData& owned : session.OwnedCaptains()) {
    if (!owned.CaptainId || owned.CaptainId->empty() || session.Captain(*owned.CaptainId) == nullptr) continue;
    const std::string& id = *owned.CaptainId;
    // A captain saved twice is taken once; otherwise the search could put the same captain into
    // two squads.
    if (std::find(captains.begin(), captains.end(), id) != captains.end()) continue;
    // A legacy captain would make the whole search throw and leave the profile without teams.
    if (!Captains::CaptainGrowth::IsKnown(id)) {
      skipped += (skipped.empty() ? "" : ", ") + id;
      continue;
    }
    // A formation of one captain. The empty equipment span is given on purpose: without it
    // BuildTeam would take the arsenal, and the bare squad would already wear what is to be
    // measured.
    const std::optional<std::string> alone[] = {id};
    bare.push_back(BuildTeam(session, alone, tier, std::span<const Core::EquipmentItem>(), false).Groups.at(0));
    // Pushed together with the bare squad, so that bare[i] is the squad of captains[i]; the gains
    // below rely on it.
    captains.push_back(id);
  }
  if (!skipped.empty())
    Engine::Log::Warning("[ArenaProfileAdapter] Left out of the strongest team, unknown to the captain catalogue: " +
                         skipped);
  if (bare.size() < static_cast<size_t>(ArenaStatRules::TeamSize)) return 0;

  std::vector<const Core::EquipmentItem*> candidates;
  // Keeps the first piece of each id, so that a repeated entry cannot be worn by two squads at
  // once.
  for (const Core::EquipmentItem& piece : session.ArsenalItems()) {
    const std::string id = piece.Id.value_or("");
    if (std::none_of(candidates.begin(), candidates.end(),
                     [&id](const Core::EquipmentItem* other) { return other->Id.value_or("") == id; }))
      candidates.push_back(&piece);
  }

  std::vector<ArenaStatRules::GearChannel> channels;
  // One channel for each slot that gives an arena stat. Boots have none, as they would raise
  // nothing.
  for (const Core::EquipmentSlot slot :
       {Core::EquipmentSlot::Gloves, Core::EquipmentSlot::Helmet, Core::EquipmentSlot::Chest}) {
    std::vector<const Core::EquipmentItem*> pieces;
    for (const Core::EquipmentItem* piece : candidates) {
      if (piece->Slot == slot) pieces.push_back(piece);
    }
    // Best share first; equal ones keep their arsenal order, so the same save gives the same
    // selection.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Core::EquipmentItem* a, const Core::EquipmentItem* b) {
      return EquipmentShare(*a) > EquipmentShare(*b);
    });
    // A squad wears one piece per slot, so a team of five can use at most five gloves. Cutting the
    // list here also limits the rebuilds below, one for each piece and captain.
    if (pieces.size() > static_cast<size_t>(ArenaStatRules::TeamSize)) pieces.resize(ArenaStatRules::TeamSize);
    ArenaStatRules::GearChannel channel;
    for (const Core::EquipmentItem* piece : pieces) {
      ArenaStatRules::PieceGains gains;
      for (size_t i = 0; i < captains.size(); ++i) {
        // Works on a copy so that the piece can be given to each captain in turn, whoever wears it
        // in the colony, without touching the arsenal.
        Core::EquipmentItem copy = *piece;
        copy.EquippedBy = captains[i];
        const std::optional<std::string> alone[] = {captains[i]};
        const SquadSnapshot with =
            BuildTeam(session, alone, tier, std::span<const Core::EquipmentItem>(&copy, 1), false).Groups.at(0);
        // Only the stat the slot raises is compared. Each gain is in units of power, in which
        // health counts a tenth: 1000 health rising to 1100 is a gain of 10.
        if (slot == Core::EquipmentSlot::Gloves) {
          gains.push_back(with.Attack - bare[i].Attack);
        } else if (slot == Core::EquipmentSlot::Helmet) {
          gains.push_back(with.Defense - bare[i].Defense);
        } else {
          gains.push_back((with.Health - bare[i].Health) / 10);
        }
      }
      channel.push_back(std::move(gains));
    }
    channels.push_back(std::move(channel));
  }
  return ArenaStatRules::BestGearPower(bare, channels);
}

bool ArenaProfileAdapter::TryAdaptCaptainPassive(const Core::CaptainPassiveData* passive, int32_t rank, int32_t tier,
                                                 std::optional<ProductionModifier>& modifier, bool& converted) {
  // Both results are cleared first, so a refused passive leaves no modifier from an earlier call.
  modifier.reset();
  converted = false;
  if (passive == nullptr || rank < 1 || !passive->IsAuthored() || passive->IsConditional() ||
      passive->window.isWindow || !IsCombatStat(passive->target))
    return false;
  const Core::ModifierScope& scope = passive->scope;
  // Only these four stats can pass from ships to robots. Damage reduction and robot health count
  // only if their own scope already covers a robot.
  const bool shipStat = passive->target == ModifierTarget::UnitAttack ||
                        passive->target == ModifierTarget::UnitDefense ||
                        passive->target == ModifierTarget::UnitHealth || passive->target == ModifierTarget::AttackSpeed;
  // A bonus for one ship class, or one that excludes some, is not converted, since a robot has no
  // ship class to compare. A tier limit of 0 or less means no limit: from 3 to 6, tier 4 converts
  // and tier 7 does not.
  const bool convertible = shipStat && scope.unitFamily == Core::UnitFamily::Ship &&
                           scope.shipClass == Core::ShipClass::Any && scope.excludeShipClasses.empty() &&
                           (scope.minTier <= 0 || scope.minTier <= tier);
  const bool convert = convertible && (scope.maxTier <= 0 || scope.maxTier >= tier);
  if (!convert && !scope.Matches(Core::ModifierQuery::Robot(tier))) return false;
  converted = convert;
  // A converted bonus drops its scope, because a ship scope would not match the robot query that
  // reads the pools. One that already matches keeps its own.
  modifier.emplace("captain:" + passive->id, static_cast<float>(1.0 + passive->ValueAt(rank, AbilityCeiling)),
                   ProductionModifier::Never, passive->target, "", Core::ModifierOperation::Additive,
                   convert ? Core::ModifierScope::None() : scope, 0);
  return true;
}

// Value is 0 whenever this returns false. It uses the same UniqueValue as BuildTeam, so that both
// agree on which unique passives count, and then passes the share through SingleShare.
bool ArenaProfileAdapter::TryUniqueBase(const Core::CaptainDefinition* definition, int32_t tier, double& value) {
  value = 0;
  if (definition == nullptr || !definition->uniquePassive || !definition->uniquePassive->IsAuthored()) return false;
  const std::optional<std::pair<bool, double>> unique =
      UniqueValue(*definition->uniquePassive, Core::ModifierQuery::Robot(tier));
  if (!unique) return false;
  value = ArenaStatRules::SingleShare(unique->second);
  return true;
}

// The stats that may enter a squad from passives. A stat missing here is turned down by both
// UniqueValue and TryAdaptCaptainPassive.
bool ArenaProfileAdapter::IsCombatStat(ModifierTarget target) {
  switch (target) {
    case ModifierTarget::UnitAttack:
    case ModifierTarget::UnitDefense:
    case ModifierTarget::UnitHealth:
    case ModifierTarget::DamageReduction:
    case ModifierTarget::AttackSpeed:
    case ModifierTarget::RobotHealth:
      return true;
    default:
      return false;
  }
}

// The default is the label for damage reduction. It would also answer for stats that are not
// fought with, so the callers here pass only targets already checked. The labels are part of the
// notes, and a new wording changes the fingerprints.
std::string_view ArenaProfileAdapter::StatLabel(ModifierTarget target) {
  switch (target) {
    case ModifierTarget::UnitAttack:
      return "Saldırı";
    case ModifierTarget::UnitDefense:
      return "Savunma";
    case ModifierTarget::UnitHealth:
    case ModifierTarget::RobotHealth:
      return "Can";
    case ModifierTarget::AttackSpeed:
      return "Saldırı Hızı";
    default:
      return "Hasar Azaltma";
  }
}

// The rarity goes in as its enumerator's number, so renumbering the rarities would change what
// each piece is worth. The search sorts by this same share that BuildTeam applies.
double ArenaProfileAdapter::EquipmentShare(const Core::EquipmentItem& item) {
  return ArenaStatRules::EquipmentShare(item.Level, static_cast<int32_t>(item.Rarity));
}

}  // namespace QuarnHalvane::Arena
