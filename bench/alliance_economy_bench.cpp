// The alliance economy of a late-game view: what it adds to the decode of a reply (64 sectors,
// 200 help requests, rankings of 100), and both publishers into a late-game modifier service.
//
// Goals (release): under 5 ms added to the view's decode; the publishers under 50 µs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/alliance_economy_rules.h"
#include "core/modifiers/production_modifier.h"
#include "economy/production/modifier_service.h"
#include "engine/log/log.h"
#include "frontier/alliance_modifier_publisher.h"
#include "frontier/frontier_effects.h"
#include "server/arena_response_decoder_141.h"

namespace {

using namespace QuarnHalvane;

// Builds a JSON array of 100 ranked entries by plain concatenation. Nothing is escaped, so the
// prefix must hold no quote or backslash. Values fall by 37 a place: i = 0 gives 100000 at rank 1,
// i = 99 gives 96337 at rank 100.
std::string Standings(const char* prefix) {
  std::string list = "[";
  for (int i = 0; i < 100; ++i) {
    if (i > 0) list += ",";
    list += R"({"Id":")" + std::string(prefix) + std::to_string(i) + R"(","Name":"Birlik )" + std::to_string(i) +
            R"(","Value":)" + std::to_string(100'000 - i * 37) + R"(,"Rank":)" + std::to_string(i + 1) + "}";
  }
  return list + "]";
}

// Assembles the economy object from separately built pieces, each of which must be complete JSON
// before the final return joins them. Owners repeat every nine sectors, so sectors 0, 9 and 63 all
// belong to A0.
std::string LateGameAllianceEconomy() {
  std::string sectors = "[";
  for (int i = 0; i < 64; ++i) {
    if (i > 0) sectors += ",";
    sectors += R"({"Sector":)" + std::to_string(i) + R"(,"Owner":"A)" + std::to_string(i % 9) +
               R"(","Connected":true,"DisconnectedUntil":0,"ProtectedUntil":1800000000,"Garrison":["p1","p2","p3"]})";
  }
  sectors += "]";
  std::string help = "[";
  for (int i = 0; i < 200; ++i) {
    if (i > 0) help += ",";
    // The quote opened before "building:" is closed by the literal after the index. The 200
    // requests spread over 40 owners, five each, and every one is still running at the reply's
    // Now: 10,000 s elapsed, 90,000 s left.
    help += R"({"Id":"h)" + std::to_string(i) + R"(","Owner":"p)" + std::to_string(i % 40) + R"(","Job":"building:)" +
            std::to_string(i) +
            R"(","Label":"Metal madeni 12","StartedAt":1799990000,"EndsAt":1800090000,"Reduction":60,)"
            R"("Limit":10,"Helpers":["p1","p2","p3","p4"],"Closed":false})";
  }
  help += "]";
  std::string levels = "{";
  // A range loop has no index, so the length decides the comma: the text is just "{" (size 1)
  // until the first technology is added.
  for (const Core::AllianceTechnology& technology : Core::AllianceEconomyRules::Technologies)
    levels += std::string(levels.size() > 1 ? "," : "") + "\"" + std::string(technology.Id) + "\":5";
  levels += "}";
  return R"({"Protocol":2,"ConnectedSignals":7,"MemberSince":1700000000,"Now":1800000000,"Tokens":5000,)"
         R"("Alliance":"A1","Levels":)" +
         levels + R"(,"Network":{"Version":1,"SettledAt":1800000000,"Sectors":)" + sectors + R"(},"Help":)" + help +
         R"(,"Power":)" + Standings("a") + R"(,"War":)" + Standings("b") + R"(,"Contribution":)" + Standings("p") + "}";
}

// The object stays open until the return, so the optional section can be appended with its leading
// comma. Both variants are otherwise identical, which makes their difference in time the cost of
// the section.
std::string Reply(bool withAllianceEconomy) {
  std::string reply = R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":40)";
  if (withAllianceEconomy) reply += R"(,"AllianceEconomy":)" + LateGameAllianceEconomy();
  return reply + "}";
}

// 0: a reply without the alliance economy; 1: the same reply with a late-game one.
void BM_DecodeViewWithAllianceEconomy(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  // Built once ahead of the loop, so assembling the text is not timed.
  const std::string reply = Reply(state.range(0) == 1);
  for (auto _ : state) {
    Server::ArenaResponseDecoder141::Decoded decoded =
        Server::ArenaResponseDecoder141::Decode(reply, std::string("p1"), std::nullopt, std::nullopt);
    // The second condition keeps a reply whose economy was dropped from passing as a fast decode
    // in the run with argument 1.
    if (!decoded.Result.View || (state.range(0) == 1 && !decoded.Result.View->AllianceEconomy))
      state.SkipWithError("the view did not decode");
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
// Subtract the time for 0 from the time for 1 to compare with the goal; 5 ms reads as 5000 µs
// here.
BENCHMARK(BM_DecodeViewWithAllianceEconomy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both publishers after a reply, into a service holding a late game's 200 other entries.
void BM_PublishAllianceModifiers(benchmark::State& state) {
  // One service lasts the whole run, so from the second iteration on the publishers meet what the
  // previous iteration published.
  Economy::ModifierService modifiers;
  for (int i = 0; i < 200; ++i)
    modifiers.Add(Core::ProductionModifier::Permanent("captain:" + std::to_string(i), 1.01f,
                                                      Core::ModifierTarget::ResourceProduction, "Metal",
                                                      Core::ModifierOperation::Additive));
  Frontier::AllianceModifierPublisher::Levels levels;
  for (const Core::AllianceTechnology& technology : Core::AllianceEconomyRules::Technologies)
    levels.insert_or_assign(std::string(technology.Id), 5);
  // Sources run from alliance:frontier:1800000000 to alliance:frontier:1800000019, so no two of
  // the twenty share one.
  std::vector<Core::ProductionModifier> frontier;
  for (int i = 0; i < 20; ++i)
    frontier.push_back(Core::ProductionModifier::Permanent("alliance:frontier:" + std::to_string(1'800'000'000 + i),
                                                           1.05f, Core::ModifierTarget::ConstructionSpeed,
                                                           std::to_string(i), Core::ModifierOperation::Additive));
  // Both publishers are timed as one sum, with the same inputs every time.
  for (auto _ : state) {
    Frontier::AllianceModifierPublisher::Publish(modifiers, &levels);
    Frontier::FrontierEffects::Publish(modifiers, frontier);
    benchmark::DoNotOptimize(modifiers.Revision());
  }
}
BENCHMARK(BM_PublishAllianceModifiers)->Unit(benchmark::kMicrosecond);

}  // namespace
