// One refresh of MY FLEETS with five pending orders over a reply of 200 expeditions (goal: under
// 50 µs): the status key it compares, then per entry the march found in the reply, its time and
// cargo texts and the recall's state, and the boundary poll's due check.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_save.h"
#include "ui/screens/world/linked_missions.h"

namespace {

using namespace QuarnHalvane;

constexpr const char* Player = "p-1";
constexpr const char* Profile = "0123456789abcdef0123456789abcdef";

std::string OrderId(int i) { return "order-" + std::to_string(1000 + i) + "-0123456789abcdef"; }

void BM_LinkedMissionsRefresh(benchmark::State& state) {
  Core::ColonyLinkSave link = Core::ColonyLinkSave::New();
  link.Profile = Profile;
  Core::ColonyLinkReply reply;
  // The player's five orders sit at the end of a reply full of others' expeditions.
  for (int i = 0; i < 200; ++i) {
    Core::ColonyExpedition expedition;
    expedition.Owner = i >= 195 ? Player : "p-" + std::to_string(i);
    expedition.Profile = Profile;
    expedition.Order.Id = OrderId(i);
    expedition.Order.Operation = i % 2 ? "hunt" : "gather";
    expedition.Carrier.emplace();
    expedition.Carrier->March.emplace();
    expedition.Carrier->March->Phase = "outbound";
    expedition.Carrier->March->NextAt = 2'000'000'000;
    expedition.Carrier->March->Cargo = 1234 * i;
    expedition.Carrier->March->Rewards.insert_or_assign("Metal", 50 * i);
    expedition.Carrier->March->Rewards.insert_or_assign("Water", -5);
    reply.Expeditions.push_back(std::move(expedition));
    if (i >= 195) {
      Core::ColonyDispatch order;
      order.Id = OrderId(i);
      order.Slot = i - 195;
      order.Operation = i % 2 ? "hunt" : "gather";
      link.Pending->push_back(order);
    }
  }
  UI::LinkedRecallInputs inputs;
  inputs.current = true;
  inputs.player = Player;
  inputs.profile = Profile;
  const std::optional<std::string> error;
  constexpr int64_t Now = 1'999'999'000;
  size_t written = 0;
  for (auto _ : state) {
    written = UI::LinkedMissions::StatusKey(link, &reply, error).size();
    for (const Core::ColonyDispatch& order : *link.Pending) {
      if (const Core::TestMarch* march = UI::LinkedMissions::MarchOf(&reply, order.Id)) {
        written += UI::LinkedMissions::TimeValue(*march, Now, true).size();
        written += UI::LinkedMissions::LinkedMissionCargo208(*march, order.Operation, true).size();
      }
      written += UI::LinkedMissions::CanRecall(inputs, link, &reply, order.Id) ? 1 : 0;
    }
    written += UI::LinkedMissions::BoundaryDue(link, &reply, Now) ? 1 : 0;
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_LinkedMissionsRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
