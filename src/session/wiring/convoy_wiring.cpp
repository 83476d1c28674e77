#include "session/wiring/convoy_wiring.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/resource_definition.h"
#include "core/save/convoy_save.h"
#include "core/save/game_save_data.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/repair_tally.h"
#include "frontier/convoy_rules.h"
#include "session/game_session.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/session_vocabulary.h"
#include "session/wiring/server_economy_wiring.h"

namespace QuarnHalvane::Session {

namespace {

const SessionSlot<ConvoySave> ConvoySlot;

// What the account may not hold as it was read: each mended value named once, in one warning.
void Mend(ConvoySave& convoy) {
  std::vector<std::string> mended;
  if (convoy.Active) {
    ConvoyOrder& order = *convoy.Active;
    const std::string source = order.Source.value_or("");
    if (order.Reserved < 0) {
      mended.push_back(fmt::format("Active.Reserved {} reads as 0", order.Reserved));
      order.Reserved = 0;
    } else if (order.Reserved > 0 && !Frontier::ConvoyRules::IsResource(source)) {
      mended.push_back(fmt::format("Active.Reserved {} of '{}', which the convoy does not carry, reads as 0",
                                   order.Reserved, source));
      order.Reserved = 0;
    }
  }
  for (auto& [resource, floor] : convoy.OverflowFloor) {
    if (std::isfinite(floor) && floor >= 0) continue;
    mended.push_back(fmt::format("OverflowFloor.{} {} reads as 0", resource, floor));
    floor = 0;
  }
  if (mended.empty()) return;
  std::string message = "[GameSession] Convoy: ";
  for (std::size_t at = 0; at < mended.size(); ++at) message += (at == 0 ? "" : "; ") + mended[at];
  Engine::ReportRepair(message + (convoy.Active ? ". The order is kept." : "."));
}

}  // namespace

ConvoySave* ConvoyOf(const SessionServices& s) { return ConvoySlot.Get(s.slots); }

ConvoySave* ConvoyOf(const GameSession& session) { return ConvoySlot.Get(session.Slots()); }

double ConvoyWiring::PreservedOverflowFloor(const SessionServices& s, const std::string& resourceId) {
  const ConvoySave* convoy = ConvoyOf(s);
  return std::max({convoy != nullptr ? convoy->Floor(resourceId) : 0.0,
                   ServerEconomyWiring::ShipmentOverflowFloor207(s, resourceId),
                   ServerEconomyWiring::ResourceRewardFloor208(s, resourceId)});
}

void ConvoyWiring::Build(SessionServices& s, const GameSaveData* save) {
  auto convoy = std::make_unique<ConvoySave>(save != nullptr && save->Convoy ? *save->Convoy : ConvoySave());
  Mend(*convoy);
  ConvoySlot.Fill(s.slots, std::move(convoy));
  Economy::ResourceInventory& inventory = *s.inventory;
  inventory.SetReservedAmount([&s](const std::string& id) {
    const ConvoySave* account = ConvoyOf(s);
    return account != nullptr ? static_cast<double>(account->Reserved(id)) : 0.0;
  });
  inventory.SetPreservedOverflowFloor([&s](const std::string& id) { return PreservedOverflowFloor(s, id); });
  // A floor keeps delivered stock only until it is spent: it follows the stock down, never up.
  inventory.ResourceChanged().Subscribe([&s](const ResourceDefinition* resource) {
    if (resource == nullptr) return;
    const double stock = s.inventory->Get(resource);
    ServerEconomyWiring::ReduceShipmentOverflow207(s, resource->id, stock);
    ServerEconomyWiring::ReduceResourceRewardFloor208(s, resource->id, stock);
    ConvoySave* account = ConvoyOf(s);
    if (account == nullptr) return;
    // A floor or two at most, one per resource: a walk costs less than hashing the id on every
    // payment.
    for (auto& [id, floor] : account->OverflowFloor) {
      if (id != resource->id) continue;
      floor = std::min(floor, stock);
      return;
    }
  });
}

void ConvoyWiring::Replace(SessionServices& s, ConvoySave convoy) {
  auto replaced = std::make_unique<ConvoySave>(std::move(convoy));
  Mend(*replaced);
  ConvoySlot.Fill(s.slots, std::move(replaced));
}

// An empty account reads back as the new one a save without the section starts, so it is left
// out: the saves of colonies that never used the convoy stay as every earlier build wrote them.
void ConvoyWiring::Save(SessionServices& s, GameSaveData& data) {
  const ConvoySave* convoy = ConvoyOf(s);
  if (convoy != nullptr && *convoy != ConvoySave())
    data.Convoy = *convoy;
  else
    data.Convoy.reset();
}

}  // namespace QuarnHalvane::Session
