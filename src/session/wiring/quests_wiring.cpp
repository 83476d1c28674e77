#include "session/wiring/quests_wiring.h"

#include <memory>
#include <optional>
#include <utility>

#include "arena/arena_session.h"
#include "core/save/game_save_data.h"
#include "quests/quest_pack_crates.h"
#include "quests/quest_service.h"
#include "quests/quest_speedup_stocks.h"
#include "server/arena_remote_client.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arena_wiring.h"

namespace QuarnHalvane::Session {
namespace {

void Install(SessionServices& s, std::unique_ptr<Quests::QuestService> service) {
  s.quests = std::move(service);
  s.questPacks = std::make_unique<Quests::QuestPackCrates>(*s.quests);
  s.questCrates = s.questPacks.get();
  s.questSpeedups = std::make_unique<Quests::QuestSpeedupStocks>(*s.quests);
}

}  // namespace

void QuestsWiring::Restore(SessionServices& s, const GameSaveData& data) {
  const Arena::ArenaSession* arena = ArenaOf(s);
  const Server::ArenaRemoteClient* client = arena != nullptr ? arena->Remote() : nullptr;
  const ArenaRemoteView* view = client != nullptr ? client->View() : nullptr;
  std::optional<CrateCatalogState179> catalog;
  if (view != nullptr && view->CrateCatalog) catalog = *view->CrateCatalog;
  Install(s, std::make_unique<Quests::QuestService>(data.Quests, std::move(catalog)));
}

void QuestsWiring::StartNew(SessionServices& s) { Install(s, std::make_unique<Quests::QuestService>()); }

void QuestsWiring::Save(SessionServices& s, GameSaveData& data) {
  if (!s.quests) return;
  if (s.questSpeedups) s.questSpeedups->Flush();
  data.Quests = s.quests->Capture();
}

}  // namespace QuarnHalvane::Session
