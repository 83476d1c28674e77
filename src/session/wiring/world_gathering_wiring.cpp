/*
 * Assembles the world gathering object from the session's services, the atlas and the saved
 * missions, and keeps it in a session slot. Build fills that slot; JoinSettling, Settle and Save
 * fetch it through WorldGatheringOf and do nothing when it is empty. The facts that change during
 * play are passed as lambdas over the session services, so those services must outlive the object.
 */
#include "session/wiring/world_gathering_wiring.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "core/signal_catalog.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "engine/log/log.h"
#include "fleets/world_gathering.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "world_map/world_atlas.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {

namespace {

const SessionSlot<Fleets::WorldGathering> GatheringSlot;

// Only a format error becomes an empty result, which leaves the session running without nodes; any
// other exception passes through to the caller.
std::optional<World::WorldAtlas> LoadAtlas() {
  try {
    return World::WorldAtlas::Load();
  } catch (const World::WorldAtlasFormatError& error) {
    Engine::Log::Warning(fmt::format(
        "[GameSession] The world atlas could not be read, so there are no nodes to gather: {}", error.what()));
    return std::nullopt;
  }
}

}  // namespace

Fleets::WorldGathering* WorldGatheringOf(const SessionServices& s) { return GatheringSlot.Get(s.slots); }

Fleets::WorldGathering* WorldGatheringOf(const GameSession& session) { return GatheringSlot.Get(session.Slots()); }

void WorldGatheringWiring::Build(SessionServices& s, const GameSaveData* save) {
  // Static because the colony keeps its address: a local catalogue would be gone once Build
  // returned.
  static const SignalCatalog NoCatalogue;
  Fleets::WorldGathering::Colony colony;
  colony.Clock = s.clock;
  colony.Database = s.database;
  colony.Slots = s.fleetAllocation.get();
  colony.Travel = s.fleetTravel.get();
  colony.Modifiers = &s.productionSystem->ModifierService();
  // The database keeps the catalogue it built, for as long as the session lives.
  colony.Catalog = s.database != nullptr ? &s.database->SignalReferences() : &NoCatalogue;
  colony.VipLevel = [&s] { return s.progression ? s.progression->VipLevel : 0; };
  colony.CommandCentreLevel = [&s] { return s.buildings->CommandCenterLevel(); };
  // Saving counts as blocked only when the latch exists and holds a reason. Both are checked at
  // each call, so a reason set after Build still takes effect.
  colony.SaveBlocked = [&s] { return s.saveBlockedReason != nullptr && s.saveBlockedReason->has_value(); };
  colony.ClientConfigured = [&s] { return s.serverClientConfigured && s.serverClientConfigured(); };
  // The world load has usually read the atlas already; it is read again only when it did not.
  std::optional<World::WorldAtlas> ownAtlas;
  // The atlas pointer refers either to the session's loaded atlas or to the local ownAtlas. Both
  // are gone when Build ends, so the constructor may use the pointer but nothing may rely on it
  // afterwards.
  const World::WorldAtlas* atlas = s.loadedAtlas.get();
  if (atlas == nullptr && (ownAtlas = LoadAtlas())) atlas = &*ownAtlas;
  // A copy, since the save is const; the move below empties this copy and leaves the save as it
  // was.
  std::optional<WorldGatherSave> saved = save != nullptr ? save->WorldGathering : std::nullopt;
  GatheringSlot.Fill(
      s.slots, std::make_unique<Fleets::WorldGathering>(std::move(colony), atlas, s.world.get(), std::move(saved)));
  s.loadedAtlas.reset();
}

void WorldGatheringWiring::JoinSettling(SessionServices& s, const GameSaveData*) {
  if (Fleets::WorldGathering* gathering = WorldGatheringOf(s)) s.buildings->AddSettleParticipant(gathering);
}

void WorldGatheringWiring::Settle(SessionServices& s, Run& run) {
  if (Fleets::WorldGathering* gathering = WorldGatheringOf(s)) gathering->SettleUpTo(run.now);
}

void WorldGatheringWiring::Save(SessionServices& s, GameSaveData& data) {
  if (const Fleets::WorldGathering* gathering = WorldGatheringOf(s)) data.WorldGathering = gathering->State();
}

}  // namespace QuarnHalvane::Session
