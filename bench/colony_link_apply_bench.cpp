// A colony-link reply of a busy shared world: 200 expeditions of the player, 20 of them returns of
// pending orders (gathers with cargo and hunts with a battle each), the rest under way or applied
// before, over a link that already applied a year of returns (20 a day). Checked and applied
// without a save. Goal: under 2 ms per reply.
//
// A second benchmark writes a year of applied ids as the save does and reports its size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colony_link/colony_link_reply_fixture.h"
#include "colony_link/colony_world_link.h"
#include "engine/json/json_record.h"

namespace {

using namespace QuarnHalvane;
namespace Link = ColonyLink::Testing;

constexpr int32_t Returns = 20;
constexpr int32_t Expeditions = 200;
constexpr int32_t YearOfReturns = 20 * 365;

std::string IdOf(const char* kind, int32_t index) {
  std::string id = std::to_string(index);
  return std::string(kind) + std::string(32 - id.size() - 1, '0') + id;
}

struct BusyWorld {
  BusyWorld() {
    saved = Core::ColonyLinkSave::New();
    saved.Profile = Link::Profile;
    saved.Account = Link::Account;
    for (int32_t i = 0; i < YearOfReturns; ++i) saved.Applied->Insert(IdOf("a", i));
    reply = Link::ReplyWith({});
    for (int32_t i = 0; i < Returns; ++i) {
      const bool hunt = i % 2 == 0;
      Core::ColonyDispatch order = hunt ? Link::HuntOrder(0, IdOf("h", i)) : Link::GatherOrder(IdOf("g", i));
      order.Slot = i;
      saved.Pending->push_back(order);
      Core::ColonyExpedition back =
          hunt ? Link::ReturnOf(order, 7, 3, {{"Metal", 120.0}}) : Link::ReturnOf(order, 10, 0, {{"Ionex", 800.0}});
      if (hunt) Link::FoughtCreature(back);
      reply.Expeditions.push_back(std::move(back));
    }
    for (int32_t i = Returns; i < Expeditions; ++i) {
      Core::ColonyDispatch order = Link::GatherOrder(i % 2 == 0 ? IdOf("a", i) : IdOf("u", i));
      Core::ColonyExpedition other = Link::ReturnOf(order, 10, 0, {{"Metal", 500.0}});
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
    session->slots.resize(Returns);
    for (int32_t i = 0; i < Returns; ++i) {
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

void BM_ColonyLinkApply(benchmark::State& state) {
  const BusyWorld world;
  std::unique_ptr<Link::FakeLinkSession> session;
  std::unique_ptr<ColonyLink::ColonyWorldLink> link;
  for (auto _ : state) {
    state.PauseTiming();
    link.reset();
    world.Fresh(session, link);
    state.ResumeTiming();
    link->Apply(&world.reply, std::nullopt);
    benchmark::DoNotOptimize(link->State().Applied->size());
  }
  if (link->State().Applied->size() != static_cast<size_t>(YearOfReturns + Returns))
    state.SkipWithError("not every return applied");
}
BENCHMARK(BM_ColonyLinkApply)->Unit(benchmark::kMicrosecond);

void BM_YearOfAppliedIds(benchmark::State& state) {
  Core::ColonyLinkSave link = Core::ColonyLinkSave::New();
  // The game's ids are GUIDs of 32 hexadecimal digits.
  for (int32_t i = 0; i < YearOfReturns; ++i) link.Applied->Insert(IdOf("a", i));
  const size_t empty = Engine::Json::ToJsonText(Core::ColonyLinkSave::New(), Engine::Json::Profile::Save).size();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = Engine::Json::ToJsonText(link, Engine::Json::Profile::Save).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["save_bytes"] = static_cast<double>(bytes - empty);
}
BENCHMARK(BM_YearOfAppliedIds)->Unit(benchmark::kMillisecond);

}  // namespace
