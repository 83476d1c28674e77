#pragma once
// A link that has applied a year of returns (20 a day) with 20 orders pending, and a reply of a busy
// shared world: 200 expeditions of the player, the 20 pending ones returning (gathers with cargo,
// hunts with a battle each), the rest under way or applied before, each carrying `otherCargo`.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "colony_link/colony_link_reply_fixture.h"
#include "colony_link/colony_world_link.h"

namespace QuarnHalvane::Bench {

namespace Link = ColonyLink::Testing;

constexpr int32_t LinkReturns = 20;
constexpr int32_t LinkExpeditions = 200;
constexpr int32_t YearOfReturns = 20 * 365;

// The game's ids are GUIDs of 32 hexadecimal digits.
inline std::string LinkIdOf(const char* kind, int32_t index) {
  std::string id = std::to_string(index);
  return std::string(kind) + std::string(32 - id.size() - 1, '0') + id;
}

struct YearOldColonyLink {
  explicit YearOldColonyLink(Engine::Json::InsertionOrderedMap<double> otherCargo = {}) {
    saved = Core::ColonyLinkSave::New();
    saved.Profile = Link::Profile;
    saved.Account = Link::Account;
    for (int32_t i = 0; i < YearOfReturns; ++i) saved.Applied->Insert(LinkIdOf("a", i));
    reply = Link::ReplyWith({});
    for (int32_t i = 0; i < LinkReturns; ++i) {
      const bool hunt = i % 2 == 0;
      Core::ColonyDispatch order = hunt ? Link::HuntOrder(0, LinkIdOf("h", i)) : Link::GatherOrder(LinkIdOf("g", i));
      order.Slot = i;
      saved.Pending->push_back(order);
      Core::ColonyExpedition back =
          hunt ? Link::ReturnOf(order, 7, 3, {{"Metal", 120.0}}) : Link::ReturnOf(order, 10, 0, {{"Ionex", 800.0}});
      if (hunt) Link::FoughtCreature(back);
      reply.Expeditions.push_back(std::move(back));
    }
    for (int32_t i = LinkReturns; i < LinkExpeditions; ++i) {
      Core::ColonyDispatch order = Link::GatherOrder(LinkIdOf(i % 2 == 0 ? "a" : "u", i));
      Core::ColonyExpedition other = Link::ReturnOf(order, 10, 0, otherCargo);
      // Half were applied before, half are still under way.
      other.Complete = i % 2 == 0;
      reply.Expeditions.push_back(std::move(other));
    }
  }

  // A session whose slots hold the sent fleets, and its link.
  void Fresh(std::unique_ptr<Link::FakeLinkSession>& session,
             std::unique_ptr<ColonyLink::ColonyWorldLink>& link) const {
    session = std::make_unique<Link::FakeLinkSession>();
    session->ready = false;
    session->slots.resize(LinkReturns);
    for (int32_t i = 0; i < LinkReturns; ++i) {
      Core::FleetSlotSaveData& slot = session->slots[i];
      slot.SlotIndex = i;
      slot.State = Core::FleetSlotState::SharedWorld;
      Core::FleetUnitEntry entry;
      entry.UnitId = i % 2 == 0 ? "Unit_Raider" : "Unit_Hauler";
      entry.HealthyCount = 10;
      slot.Entries = {entry};
    }
    link = std::make_unique<ColonyLink::ColonyWorldLink>(*session, saved);
  }

  Core::ColonyLinkSave saved;
  Core::ColonyLinkReply reply;
};

}  // namespace QuarnHalvane::Bench
