#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;
class HudWidgets;
class LegacyWorldMap;
class SheetWidgets;
class UnitTexts;

// How many hulls the local map's prepare asks for.
struct WorldFleetCount {
  // min(ready, the march capacity over the hull's tonnage); a tonnage of 0 or less leaves the
  // ready count as the bound. With a node's remaining amount, also at most enough haulers of
  // `haulerCapacity` to carry it. Never below 1; none for a tonnage that is not finite.
  static std::optional<int32_t> Of(int32_t ready, double marchCapacity, double tonnage,
                                   std::optional<int32_t> nodeRemaining, double haulerCapacity);
};

// The mission block of the local world map's target card for a resource node or a creature:
// the march slot to use, filling it with the best ready ships, sending it to gather or hunt,
// recalling it and the way to the shipyard. Offline it drives the local fleet services and
// saves after every action; with a configured server client the prepare goes through the
// colony action road and sending stays off, since shared-world missions leave from the linked
// dispatch. Results land in the map's message, which the card shows at its top.
class WorldMissions final : public HudFeature {
 public:
  static constexpr int32_t RecallCost = 50;

  WorldMissions(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, ColonyActionRoad& actions,
                const HudEditGates& gates, UnitTexts& units, LegacyWorldMap& map);
  WorldMissions(const WorldMissions&) = delete;
  WorldMissions& operator=(const WorldMissions&) = delete;

  // Adds the block to the open card for the marker, and makes its update the sheet's refresh.
  void DrawWorldMission(const WorldAtlasGraphic::MarkerRef& marker);
  // Fills the selected slot with the best ready ships; the result goes into the map's message.
  void PrepareWorldFleet(bool gather);
  // Repaints the block's live values; nothing once its card has gone.
  void UpdateWorldMission();

 private:
  struct Block {
    int32_t id = 0;
    bool gather = false;
    std::string resourceId;
    int32_t amount = 0;
    Engine::Handle<Engine::UI::Text> info;
    Engine::Handle<Engine::UI::Text> status;
    Engine::Handle<Engine::UI::Button> dispatch;
    Engine::Handle<Engine::UI::Button> recall;
  };

  bool ServerConfigured() const;
  void Dispatch();
  void Recall();
  void Release();
  // Saves and draws the card again.
  void Done();
  std::string InfoText(int64_t now) const;
  std::optional<std::string> SendRefusal() const;
  bool CanRecall() const;
  int64_t RemainingSeconds(int64_t now) const;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ColonyActionRoad& actions;
  const HudEditGates& gates;
  UnitTexts& units;
  LegacyWorldMap& map;
  Block block;
};

}  // namespace QuarnHalvane::UI
