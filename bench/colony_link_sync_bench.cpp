// The colony-link sync's own costs over a year-old link (7,300 applied ids, 20 orders pending):
// the checkpoint it compares after every pass (goal: under 2 ms), and one reply of 200
// expeditions handled whole, the link's Apply in and the save's text out (goal: under 3 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colony_link/colony_link_reply_fixture.h"
#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "engine/json/json_record.h"

namespace {

using namespace QuarnHalvane;
namespace Link = ColonyLink::Testing;

constexpr int32_t Pending = 20;
constexpr int32_t Expeditions = 200;
constexpr int32_t YearOfReturns = 20 * 365;

std::string IdOf(const char* kind, int32_t index) {
  std::string id = std::to_string(index);
  return std::string(kind) + std::string(32 - id.size() - 1, '0') + id;
}

struct YearOldLink {
  YearOldLink() {
    saved = Core::ColonyLinkSave::New();
    saved.Profile = Link::Profile;
    saved.Account = Link::Account;
    for (int32_t i = 0; i < YearOfReturns; ++i) saved.Applied->Insert(IdOf("a", i));
    reply = Link::ReplyWith({});
    for (int32_t i = 0; i < Pending; ++i) {
      const bool hunt = i % 2 == 0;
      Core::ColonyDispatch order = hunt ? Link::HuntOrder(0, IdOf("h", i)) : Link::GatherOrder(IdOf("g", i));
      order.Slot = i;
      saved.Pending->push_back(order);
      Core::ColonyExpedition back =
          hunt ? Link::ReturnOf(order, 7, 3, {{"Metal", 120.0}}) : Link::ReturnOf(order, 10, 0, {{"Ionex", 800.0}});
      if (hunt) Link::FoughtCreature(back);
      reply.Expeditions.push_back(std::move(back));
    }
    for (int32_t i = Pending; i < Expeditions; ++i) {
      Core::ColonyExpedition other = Link::ReturnOf(Link::GatherOrder(IdOf(i % 2 == 0 ? "a" : "u", i)), 10, 0);
      other.Complete = i % 2 == 0;
      reply.Expeditions.push_back(std::move(other));
    }
  }

  void Fresh(std::unique_ptr<Link::FakeLinkSession>& session,
             std::unique_ptr<ColonyLink::ColonyWorldLink>& link) const {
    session = std::make_unique<Link::FakeLinkSession>();
    session->ready = false;
    session->slots.resize(Pending);
    for (int32_t i = 0; i < Pending; ++i) {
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

void BM_LinkCheckpoint(benchmark::State& state) {
  const YearOldLink year;
  std::unique_ptr<Link::FakeLinkSession> session;
  std::unique_ptr<ColonyLink::ColonyWorldLink> link;
  year.Fresh(session, link);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = ColonyLink::ColonyLinkSync::CheckpointOf(*link).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["checkpoint_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LinkCheckpoint)->Unit(benchmark::kMicrosecond);

void BM_SyncReplyHandled(benchmark::State& state) {
  const YearOldLink year;
  std::unique_ptr<Link::FakeLinkSession> session;
  std::unique_ptr<ColonyLink::ColonyWorldLink> link;
  for (auto _ : state) {
    state.PauseTiming();
    link.reset();
    year.Fresh(session, link);
    state.ResumeTiming();
    link->Apply(&year.reply, std::nullopt);
    benchmark::DoNotOptimize(Engine::Json::ToJsonText(link->State(), Engine::Json::Profile::Save).size());
  }
  if (!link->State().Pending->empty()) state.SkipWithError("not every return applied");
}
BENCHMARK(BM_SyncReplyHandled)->Unit(benchmark::kMicrosecond);

}  // namespace
