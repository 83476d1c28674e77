#include "session/wiring/colony_link_wiring.h"

#include <memory>
#include <optional>

#include "colony_link/colony_world_link.h"
#include "colony_link/i_colony_link_session.h"
#include "core/save/colony_link_save.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_record.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"

namespace QuarnHalvane::Session {

namespace {

// The session as the link reads it.
class SessionColonyLinkPort final : public ColonyLink::IColonyLinkSession {
 public:
  explicit SessionColonyLinkPort(SessionServices& services) : services(services) {}

 private:
  [[maybe_unused]] SessionServices& services;
};

// The port first, so that it outlives the link the slots destroy before it.
struct HeldLink {
  explicit HeldLink(SessionServices& s, std::optional<Core::ColonyLinkSave> saved)
      : port(s), link(port, std::move(saved)) {}
  SessionColonyLinkPort port;
  ColonyLink::ColonyWorldLink link;
};

const SessionSlot<HeldLink> LinkSlot;

std::optional<Core::ColonyLinkSave> SavedLink(const GameSaveData* save) {
  if (save == nullptr || !save->ColonyLink.IsObject()) return std::nullopt;
  Core::ColonyLinkSave read;
  if (!Engine::Json::FromJson(save->ColonyLink, read)) return std::nullopt;
  return read;
}

}  // namespace

ColonyLink::ColonyWorldLink* ColonyLinkOf(const SessionServices& s) {
  HeldLink* held = LinkSlot.Get(s.slots);
  return held != nullptr ? &held->link : nullptr;
}

ColonyLink::ColonyWorldLink* ColonyLinkOf(const GameSession& session) {
  HeldLink* held = LinkSlot.Get(session.Slots());
  return held != nullptr ? &held->link : nullptr;
}

void ColonyLinkWiring::Build(SessionServices& s, const GameSaveData* save) {
  LinkSlot.Fill(s.slots, std::make_unique<HeldLink>(s, SavedLink(save)));
}

void ColonyLinkWiring::Save(SessionServices& s, GameSaveData& data) {
  if (const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(s))
    data.ColonyLink = Engine::Json::ToJson(link->State(), Engine::Json::Profile::Save);
}

}  // namespace QuarnHalvane::Session
