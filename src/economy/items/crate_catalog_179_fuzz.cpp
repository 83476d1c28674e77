// Any input as a catalogue from the server: reading and validating it never throws anything but
// the catalogue's refusal, and a catalogue that passes evaluates every crate type either to
// contents of whole amounts of 0 or more or to a refusal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/save/crate_catalog_state_179.h"
#include "economy/items/crate_catalog_179.h"
#include "economy/items/item_economy_refusal.h"
#include "engine/json/json_record.h"

namespace {

using namespace QuarnHalvane;

void Evaluate(const Core::CrateCatalogState179& state, int64_t budget, double reference) {
  for (int32_t number = 1; number <= 9; ++number) {
    const std::string type = "SND-00" + std::to_string(number);
    for (const int32_t level : {-3, 1, 2, 17, 45}) {
      try {
        const Core::CrateSnapshot179 snapshot = Economy::CrateCatalog179::Evaluate(
            &state, type, level, [budget](int32_t) { return budget; },
            [reference](int32_t, const std::string&) { return reference; });
        if (snapshot.CommandLevel < 1 || snapshot.CommandLevel > 30) std::abort();
        for (const auto& [id, amount] : snapshot.Resources) {
          if (amount < 0) std::abort();
        }
      } catch (const Economy::ItemEconomyRefusal&) {
      }
    }
  }
}

}  // namespace

// The default catalogue as the server writes it, when QUARN_FUZZ_SEED_DIR names a folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("QUARN_FUZZ_SEED_DIR");
  if (folder == nullptr || *folder == '\0') return 0;
  const std::string text =
      Engine::Json::ToJsonText(Economy::CrateCatalog179::CreateDefault(), Engine::Json::Profile::Server);
  std::ofstream(std::filesystem::path(folder) / "default-catalogue", std::ios::binary) << text;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Core::CrateCatalogState179 state;
  if (!Engine::Json::FromJsonText(text, state).ok) return 0;
  try {
    Economy::CrateCatalog179::Validate(&state);
  } catch (const Economy::ItemEconomyRefusal&) {
    return 0;
  }
  // The budget and the reference come from the text too, so that large and odd values are tried.
  uint64_t mixed = static_cast<uint64_t>(size) * 1'000;
  for (const char c : text.substr(0, 8)) mixed = mixed * 31 + static_cast<unsigned char>(c);
  const auto budget = static_cast<int64_t>(mixed);
  Evaluate(state, budget, static_cast<double>(mixed % 100'000) / 7.0);
  return 0;
}
