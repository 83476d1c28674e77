/*
 * Gathers what the session offers into a battle for one stage, judges whether fighting or claiming
 * is open, and packs both actions as commands. The constructor hands the ids to the team builder
 * as given, then joins the two teams in a battle that the runtime owns. CanFight and CanClaim run
 * the progression on a copy of the session's record, so asking never changes it. Both answer no
 * for a null record, an unknown material version or a ladder that is still locked.
 */
#include "dssa/dssa_runtime.h"

#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/dssa_progress_state.h"
#include "dssa/dssa_combat.h"
#include "dssa/dssa_progression.h"
#include "dssa/i_dssa_session.h"
#include "economy/production/modifier_service.h"

namespace QuarnHalvane::Dssa {

namespace Squads = Combat::Squads;

DssaRuntime::DssaRuntime(const IDssaSession& session, int32_t targetStage,
                         std::span<const std::optional<std::string>> ids)
    : stage(targetStage) {
  for (const std::optional<std::string>& id : ids) {
    // Missing entries are dropped but present empty strings stay, so positions here are not slot
    // positions: {none, "A", ""} gives {"A", ""}. The team builder below still gets the full span.
    if (id) participants.push_back(*id);
  }
  // Without a roster or game data no captain is owned, and the team builder refuses them.
  static const Core::CaptainRosterSaveData NoRoster;
  static const Core::GameDatabase NoData;
  static const Economy::ModifierService NoModifiers;
  const Core::CaptainRosterSaveData* roster = session.Roster();
  const Core::GameDatabase* database = session.Database();
  const Economy::ModifierService* modifiers = session.Modifiers();
  auto player = std::make_shared<Squads::SquadTeam>(
      PlayerOwner, DssaCombat::Players(roster ? *roster : NoRoster, database ? *database : NoData,
                                       modifiers ? *modifiers : NoModifiers, ids, session.Now()));
  auto enemy = std::make_shared<Squads::SquadTeam>(EnemyOwner, DssaCombat::Enemies(targetStage));
  battle = std::make_unique<Squads::SquadBattle>(std::move(player), std::move(enemy), std::nullopt, true);
}

bool DssaRuntime::Unlocked(const IDssaSession& session) {
  return session.CommandCentreLevel() >= UnlockCommandCentreLevel && session.HasBuilt(BuildingId);
}

bool DssaRuntime::Compatible(const Core::DssaProgressState& state) {
  return state.MaterialRateVersion == 0 || state.MaterialRateVersion == 1;
}

bool DssaRuntime::CanFight(const IDssaSession& session) {
  const Core::DssaProgressState* state = session.Progress();
  if (state == nullptr || !Compatible(*state) || !Unlocked(session)) return false;
  Core::DssaProgressState copy = *state;
  return !DssaProgression(&copy).IsCompleted();
}

bool DssaRuntime::CanClaim(const IDssaSession& session) {
  const Core::DssaProgressState* state = session.Progress();
  if (state == nullptr || !Compatible(*state) || !Unlocked(session)) return false;
  // Settle writes to the record it is given, so it gets this copy and the session's amounts stay
  // as they were.
  Core::DssaProgressState copy = *state;
  DssaProgression preview(&copy);
  const int64_t now = session.Now();
  // Settling comes before the checks so that what has accrued up to now counts towards the whole
  // unit.
  preview.Settle(now);
  if (!preview.IsClaimUnlocked(now)) return false;
  const int32_t version = copy.MaterialRateVersion;
  return DssaProgression::Whole(copy.AccruedXpMaterial) >= 1 ||
         DssaProgression::WholeMaterial(copy.AccruedMetal, version) >= 1 ||
         DssaProgression::WholeMaterial(copy.AccruedCrystal, version) >= 1;
}

std::vector<Squads::SquadSnapshot> DssaRuntime::Enemies(int32_t stage) { return DssaCombat::Enemies(stage); }

std::unique_ptr<DssaRuntime> DssaRuntime::Start(const IDssaSession&, std::span<const std::optional<std::string>>) {
  return nullptr;
}

std::optional<Core::DssaGrantReport> DssaRuntime::Complete() { return std::nullopt; }

std::optional<Core::DssaGrantReport> DssaRuntime::Claim(const IDssaSession&) { return std::nullopt; }

DssaCommand DssaRuntime::FightCommand(int32_t stage, std::span<const std::optional<std::string>> slots) {
  Engine::Json::Array ids;
  // Counts slots, not entries: a shorter span is padded with empty strings and entries past the
  // slot count are left out, so an id keeps its slot index.
  for (std::size_t i = 0; i < static_cast<std::size_t>(Squads::SquadSlotCount); ++i) {
    ids.push_back(Engine::Json::Value(i < slots.size() && slots[i] ? *slots[i] : std::string()));
  }
  Engine::Json::Object values;
  values.Set("stage", stage);
  values.Set("slots", Engine::Json::Value(std::move(ids)));
  return {FightAction, Engine::Json::Value(std::move(values))};
}

DssaCommand DssaRuntime::ClaimCommand() { return {ClaimAction, Engine::Json::Value(Engine::Json::Object())}; }

}  // namespace QuarnHalvane::Dssa
