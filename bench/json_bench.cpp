// Parsing and writing a save-shaped document of about 1 MB (indented, as save files are), and
// reading and writing a late-game shared-world document through its records.
// Goals (release): the shared-world document of 1,000 colonies, 600 spawns and 200
// expeditions reads in under 20 ms and writes compact in under 10 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/save/test_world_state.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace {

using namespace Engine::Json;

// Buildings and mail with Turkish text, timestamps, decimals and nested sections: about a
// megabyte of indented text.
Value MakeSaveDocument() {
  // The names hold letters outside ASCII, so the writer and the parser meet multi-byte UTF-8 text
  // in the buildings as well as in the mail.
  static const char* const Names[] = {"Maden Ocağı", "Güneş Paneli", "Kışla", "Araştırma Üssü", "Depo", "Şifa Evi"};
  Object save;
  save.Set("ResourceModelVersion", 79);
  save.Set("SchemaVersion", 26);
  save.Set("LastSaveTimestamp", std::int64_t{1700000000});
  Array buildings;
  Array mail;
  std::uint32_t seed = 12345;
  // Steps a linear congruential generator that wraps at 32 bits. The shift drops the low bits,
  // which repeat in short cycles, and leaves values below 16,777,216. From seed 12345 the first
  // state is 87,628,868, so the first draw is 342,300 and the first x is 300. The fixed seed gives
  // each run the same document; a draw added or removed shifts every value after it.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < 2600; ++i) {
    Object cell;
    cell.Set("x", static_cast<std::int32_t>(next() % 1000));
    cell.Set("y", static_cast<std::int32_t>(next() % 1000));
    Object building;
    building.Set("BuildingId", "bina-" + std::to_string(i));
    building.Set("Kind", Names[next() % 6]);
    building.Set("Level", static_cast<std::int32_t>(next() % 30));
    building.Set("Cell", Value(std::move(cell)));
    building.Set("UpgradeEndsAt", std::int64_t{1700000000} + next());
    // Builds the number from its text, from "0.25" to "99.25". Digits without a leading zero
    // followed by ".25" are valid JSON, so there is a value to dereference.
    building.Set("Efficiency", *Value::FromNumberText(std::to_string(next() % 100) + ".25"));
    building.Set("Paused", next() % 2 == 0);
    building.Set("Workers", Value(Array{Value(1), Value(2), Value(3)}));
    buildings.push_back(Value(std::move(building)));
  }
  for (int i = 0; i < 600; ++i) {
    Object message;
    message.Set("Id", "mail-" + std::to_string(i));
    message.Set("Subject", "Şehir savunması güçlendirildi — ığdır bölgesi");
    // The quotes and the line break have to be escaped in JSON, so each message also exercises the
    // writer's escaping and the parser's unescaping.
    message.Set("Body",
                "Komutanım, kuzey sınırındaki üssümüz saldırıya uğradı. Birlikler geri çekildi; "
                "kayıplar: 12 zırhlı, 3 keşif gemisi. \"Öncelik\" listesi güncellendi.\n");
    message.Set("ReceivedAt", std::int64_t{1700000000} + i);
    message.Set("Read", i % 3 == 0);
    mail.push_back(Value(std::move(message)));
  }
  save.Set("Buildings", Value(std::move(buildings)));
  Object mailbox;
  mailbox.Set("Messages", Value(std::move(mail)));
  save.Set("Mail", Value(std::move(mailbox)));
  return Value(std::move(save));
}

// Built on the first call and then kept. The benchmarks call it ahead of their timed loops, so
// neither the building nor the indented writing is measured, even when the library enters a
// benchmark several times to settle its iteration count.
const std::string& SaveText() {
  static const std::string text = WriteIndented(MakeSaveDocument());
  return text;
}

void BM_ParseSave(benchmark::State& state) {
  const std::string& text = SaveText();
  for (auto _ : state) {
    // The result is destroyed at the end of each iteration, so the time covers freeing the
    // document as well as parsing it.
    ParseResult result = Parse(text);
    benchmark::DoNotOptimize(result.ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSave)->Unit(benchmark::kMillisecond);

using Writer = std::string (*)(const Value&);

// One body for both writers, with the document parsed once before the loop. The byte rate counts
// the output of the given writer, so compare indented with compact by time: their rates are over
// texts of different length.
void BM_WriteSave(benchmark::State& state, Writer write) {
  const Value document = Parse(SaveText()).Value;
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = write(document);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
// The capture name becomes part of the benchmark's name, as in BM_WriteSave/Indented, and the cast
// gives the argument the exact Writer type.
BENCHMARK_CAPTURE(BM_WriteSave, Indented, static_cast<Writer>(&WriteIndented))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteSave, Compact, static_cast<Writer>(&WriteCompact))->Unit(benchmark::kMillisecond);

namespace Core = QuarnHalvane::Core;

// A late-game shared world: 1,000 colonies (a third of them marching), 600 spawns with their
// variants, 200 linked expeditions with their orders and carriers, and an appearance per player.
Core::TestWorldState LateGameWorld() {
  static const char* const Units[] = {"Unit_Raider@3", "Unit_Guardian@2", "Unit_Warship@4", "Unit_Hauler@2",
                                      "Unit_Robot@1"};
  static const char* const Buildings[] = {"CommandCenter", "Shipyard",    "MetalMine", "IonexRefinery", "WaterPump",
                                          "CrystalLab",    "ResearchLab", "Warehouse", "Barracks",      "Reactor"};
  // The seed is fixed because the world is built separately for reading and for writing, and both
  // must measure the same contents.
  std::uint32_t seed = 2027;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  Core::TestWorldState world;
  world.SettledAt = 1800000000;
  world.Revision = 48211;
  world.LayoutVersion = 1;
  world.ColonyLinkProtocol = 1;
  for (int i = 0; i < 1000; ++i) {
    // The reference is used only within this pass, as a later emplace_back may move the colonies.
    Core::TestColony& colony = world.Colonies.emplace_back();
    // The prefix follows the same test as IsBot below: 250 bots and 750 players, starting with
    // "bot-0" and "player-1".
    colony.Id = (i % 4 == 0 ? "bot-" : "player-") + std::to_string(i);
    colony.Name = "Koloni Şafak " + std::to_string(i);
    if (i % 3 != 0) colony.Alliance = "alliance-" + std::to_string(i % 40);
    colony.IsBot = i % 4 == 0;
    colony.PvpReady = i % 2 == 0;
    colony.X = static_cast<int32_t>(next() % 1000);
    colony.Y = static_cast<int32_t>(next() % 1000);
    for (const char* building : Buildings)
      colony.Buildings.insert_or_assign(building, static_cast<int32_t>(next() % 30));
    // The added 0.25 keeps every amount fractional, up to 4999999.25, so that decimals are written
    // and read, not just whole numbers.
    for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      colony.Resources.insert_or_assign(resource, static_cast<double>(next() % 5000000) + 0.25);
    for (const char* unit : Units) colony.Ready.insert_or_assign(unit, static_cast<int32_t>(next() % 5000));
    colony.Damaged.insert_or_assign(Units[next() % 5], static_cast<int32_t>(next() % 300));
    colony.LastSeenAt = 1799990000 + next() % 10000;
    colony.Gathered = next();
    colony.Upgrades = static_cast<int32_t>(next() % 400);
    // Picks 1, 4, 7 up to 997, which makes 333 marches. Each one spans SettledAt: it starts 10,000
    // before it and has its NextAt 3,600 after it.
    if (i % 3 == 1) {
      Core::TestMarch& march = colony.March.emplace();
      march.Kind = "frontier-gather";
      march.Target = "frontier-resource-" + std::to_string(i);
      march.Phase = "gathering";
      march.X = static_cast<int32_t>(next() % 1000);
      march.Y = static_cast<int32_t>(next() % 1000);
      march.StartsAt = 1799990000;
      march.NextAt = 1800003600;
      march.TravelSeconds = 540;
      march.Resource = "Ionex";
      march.Cargo = static_cast<int32_t>(next() % 20000);
      march.Units.insert_or_assign("Unit_Hauler@2", 40);
    }
    if (!colony.IsBot) {
      // Id was set at the top of this pass, so it can be dereferenced; indexing the map creates
      // the player's entry. The trail put in Equipped is also the key in Expires, so the two must
      // be built from the same number.
      Core::PublicAppearance& look = world.Appearances[*colony.Id];
      look.FreeAvatar = "fleet";
      look.Equipped.insert_or_assign("March", "trail-" + std::to_string(i % 7));
      look.Expires.insert_or_assign("trail-" + std::to_string(i % 7), 1800500000);
    }
  }
  Core::FrontierEcologyState& ecology = world.Frontier.emplace();
  ecology.SettledAt = world.SettledAt;
  for (int i = 0; i < 600; ++i) {
    Core::FrontierSpawn& spawn = ecology.Spawns.emplace_back();
    // Ten is tested before two because every multiple of ten is even, and the other order would
    // leave no colossal spawn. So 20 is colossal, 22 a creature and 23 a resource: 60, 240 and 300
    // in all.
    const char* kind = i % 10 == 0 ? "colossal" : i % 2 == 0 ? "creature" : "resource";
    spawn.Id = std::string("frontier-") + kind + "-" + std::to_string(i);
    spawn.Kind = kind;
    // Odd numbers are exactly the resource spawns chosen above. The others get a variant from 1 to
    // 3 under their own id, so the id must be set before this.
    if (i % 2 == 1) {
      spawn.Resource = "Metal";
      spawn.Capacity = 60000;
      spawn.Remaining = next() % 60000;
    } else {
      world.CreatureVariants208[spawn.Id] = static_cast<int32_t>(1 + next() % 3);
    }
    spawn.Sector = static_cast<int32_t>(next() % 64);
    spawn.Level = static_cast<int32_t>(1 + next() % 10);
    // Two decimals from 0.00 to 999.99. Values such as 123.45 have no exact binary form, which
    // makes the number writing and reading do real work.
    spawn.X = static_cast<double>(next() % 100000) / 100.0;
    spawn.Y = static_cast<double>(next() % 100000) / 100.0;
    spawn.BornAt = 1799900000;
    spawn.ExpiresAt = 1800086400;
  }
  for (int i = 0; i < 200; ++i) {
    Core::ColonyExpedition& expedition = world.Expeditions.emplace_back();
    expedition.Owner = "player-" + std::to_string(i * 3 + 1);
    // Counting from 1000 keeps the suffix at four digits, so each profile, like each order id
    // below, is 32 characters long.
    expedition.Profile = "9b2f6c1e0d8a4b7c8e5f3a2d1c0b" + std::to_string(1000 + i);
    expedition.NormalAuthority = true;
    expedition.Digest = "3f9a0c" + std::to_string(i);
    expedition.Order.Id = "0f8e3d2c1b0a49f8a7e6d5c4b3a2" + std::to_string(1000 + i);
    expedition.Order.Operation = i % 2 == 0 ? "gather" : "hunt";
    expedition.Order.Slot = i % 5;
    // The number is odd and at most 399, so it names a resource spawn made above: expedition 0
    // targets "frontier-resource-1" and expedition 199 "frontier-resource-399".
    expedition.Order.Target = "frontier-resource-" + std::to_string(i * 2 + 1);
    expedition.Order.Fleet.Entries = {{"Unit_Hauler", 2, 40}, {"Unit_Raider", 3, 120}};
    expedition.Order.Fleet.AssignedCaptainId = "CAP_B01";
    expedition.Order.Speed = 12.5;
    expedition.Order.GatherRate = 1800.0;
    expedition.Order.Capacity = 20000;
    Core::TestColony& carrier = expedition.Carrier.emplace();
    // Joins the owner and the order id, so both must be set first. The carrier is a whole colony
    // record nested in the expedition.
    carrier.Id = expedition.Owner + ":" + expedition.Order.Id;
    carrier.Name = "Filo";
    // The same 40 haulers as in the order's fleet, where the name and the 2 are separate fields
    // instead of one key.
    carrier.Ready.insert_or_assign("Unit_Hauler@2", 40);
    carrier.Resources.insert_or_assign("Metal", 12000.0);
    expedition.Complete = i % 4 == 0;
  }
  return world;
}

// Uses the same profile as the write benchmark, so the text read there is the text written here.
const std::string& LateGameWorldText() {
  static const std::string text = ToJsonText(LateGameWorld(), Profile::Server);
  return text;
}

void BM_ReadSharedWorld(benchmark::State& state) {
  const std::string& text = LateGameWorldText();
  for (auto _ : state) {
    // A new world for each iteration, so that no read fills records left by the one before; its
    // destruction is part of the measured time.
    Core::TestWorldState world;
    const auto result = FromJsonText(text, world);
    // Without this check a document refused early would pass for a very fast read.
    if (!result.ok) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(world.Colonies.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSharedWorld)->Unit(benchmark::kMillisecond);

void BM_WriteSharedWorldCompact(benchmark::State& state) {
  // Built directly, not read back from text, so this measurement does not depend on the reader. It
  // is done before the loop and stays out of the time.
  const Core::TestWorldState world = LateGameWorld();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = ToJsonText(world, Profile::Server);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_WriteSharedWorldCompact)->Unit(benchmark::kMillisecond);

}  // namespace
