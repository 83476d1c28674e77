/*
 * Keeps one process-wide loader and passes each picture request to it.
 */
#include "ui/kit/kit_resources.h"

#include <utility>

#include "engine/ui/image.h"
#include "ui/kit/arena_captain_stage_art.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/robot_production_art.h"
#include "ui/kit/shipyard_ship_art.h"

namespace QuarnHalvane::UI {

namespace {
KitResources::Loader& TheLoader() {
  // Built on first use, so it is ready even when called during static initialisation.
  static KitResources::Loader loader;
  return loader;
}
}  // namespace

void KitResources::SetLoader(Loader loader) {
  // Swapped before the caches are cleared, so whatever refills them afterwards comes from the new
  // loader.
  TheLoader() = std::move(loader);
  QuarnHudArt::ClearCache();
  HudReferenceArt::ClearCache();
  ShipyardShipArt::ClearCache();
  RobotProductionArt::ClearCache();
  ArenaCaptainStageArt::ClearCache();
}

std::shared_ptr<const Engine::Sprite> KitResources::Load(std::string_view path) {
  const Loader& loader = TheLoader();
  return loader ? loader(path) : nullptr;
}

}  // namespace QuarnHalvane::UI
