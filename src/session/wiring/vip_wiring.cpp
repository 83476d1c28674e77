/*
 * Brings the player's progression up to date, then publishes its VIP bonuses to the production
 * modifiers and has unit production and the arsenal follow the level.
 */
#include "session/wiring/vip_wiring.h"

#include "core/game_clock.h"
#include "core/save/player_progression_data.h"
#include "economy/production/production_system.h"
#include "economy/store/velix_store.h"
#include "economy/wallet/vip_progression.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arsenal_wiring.h"
#include "session/wiring/unit_production_wiring.h"

namespace QuarnHalvane::Session {

void VipWiring::MigrateAndPublish(SessionServices& s, const GameSaveData* save) {
  // A session may have no progression; pruning and migration are then skipped, but Publish still
  // runs and is given null. Publish follows Migrate so that it works from migrated points.
  if (s.progression) {
    Economy::VelixStore::Prune(s.progression->VelixStore, s.clock->Now());
    Economy::VipProgression::Migrate(s.progression.get());
  }
  Economy::VipProgression::Publish(s.progression.get(), s.productionSystem->ModifierService());
  UnitProductionWiring::FollowVipLevel(s, save);
  ArsenalWiring::FollowVipLevel(s, save);
}

}  // namespace QuarnHalvane::Session
