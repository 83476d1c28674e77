// Parsing and writing a save-shaped document of about 1 MB (indented, as save files are).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"

namespace {

using namespace Engine::Json;

// Buildings and mail with Turkish text, timestamps, decimals and nested sections: about a
// megabyte of indented text.
Value MakeSaveDocument() {
  static const char* const Names[] = {"Maden Ocağı", "Güneş Paneli", "Kışla", "Araştırma Üssü", "Depo", "Şifa Evi"};
  Object save;
  save.Set("ResourceModelVersion", 79);
  save.Set("SchemaVersion", 26);
  save.Set("LastSaveTimestamp", std::int64_t{1700000000});
  Array buildings;
  Array mail;
  std::uint32_t seed = 12345;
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
    building.Set("Efficiency", *Value::FromNumberText(std::to_string(next() % 100) + ".25"));
    building.Set("Paused", next() % 2 == 0);
    building.Set("Workers", Value(Array{Value(1), Value(2), Value(3)}));
    buildings.push_back(Value(std::move(building)));
  }
  for (int i = 0; i < 600; ++i) {
    Object message;
    message.Set("Id", "mail-" + std::to_string(i));
    message.Set("Subject", "Şehir savunması güçlendirildi — ığdır bölgesi");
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

const std::string& SaveText() {
  static const std::string text = WriteIndented(MakeSaveDocument());
  return text;
}

void BM_ParseSave(benchmark::State& state) {
  const std::string& text = SaveText();
  for (auto _ : state) {
    ParseResult result = Parse(text);
    benchmark::DoNotOptimize(result.ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSave)->Unit(benchmark::kMillisecond);

using Writer = std::string (*)(const Value&);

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
BENCHMARK_CAPTURE(BM_WriteSave, Indented, static_cast<Writer>(&WriteIndented))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteSave, Compact, static_cast<Writer>(&WriteCompact))->Unit(benchmark::kMillisecond);

}  // namespace
