#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Core {
struct FrontierSpawn;
struct TestColony;
struct TestWorldState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class MissionDispatchSheets;
class SheetWidgets;

// The frontier card of one resource spawn: what is left, whether someone gathers it, why a
// fleet may or may not go, and one pinned action (the gather sheet, the active fleet, or the
// search).
// Creature and colossal spawns go to the attack card. Opening takes any spawn the map still
// shows; the live refresh keeps the card while the map shows the spawn, with gathering only on
// a current one, and turns it to the unavailable form once the map no longer does.
class ResourceSiteCard final : public HudFeature {
 public:
  static constexpr float Height = 350;
  static constexpr float UnavailableHeight = 220;

  ResourceSiteCard(HudContext& context, SheetWidgets& sheet, FrontierScreen& screen, MissionDispatchSheets& sheets);
  ResourceSiteCard(const ResourceSiteCard&) = delete;
  ResourceSiteCard& operator=(const ResourceSiteCard&) = delete;

  void ShowFrontierSpawn(const std::string& id, bool focus);

  // A spawn the card may gather from at `now`: this id, not spent, before its expiry, at a
  // finite place. Null otherwise.
  static const Core::FrontierSpawn* CurrentSpawn(const Core::TestWorldState* state, std::string_view id, int64_t now);
  // A spawn the map still shows at `now` (finite place); null otherwise.
  static const Core::FrontierSpawn* VisibleSpawn(const Core::TestWorldState* state, std::string_view id, int64_t now);

  enum class Footer { Gather, ActiveFleet, FindTarget };

  // What the live refresh reads.
  struct Facts {
    const Core::FrontierSpawn* spawn = nullptr;
    // The spawn is current; a spawn only visible keeps its card but cannot be gathered.
    bool current = false;
    const Core::TestColony* player = nullptr;
    bool linked = false;
    // Linked: a pending order of the colony link targets the spawn.
    bool pendingOrder = false;
    bool homeBusy = false;
    std::optional<std::string> homeError;
  };
  struct Presentation {
    std::string remaining;
    std::string status;
    std::string statusLine;
    double fill = 0;
    Footer footer = Footer::Gather;
    std::string caption;
    bool interactable = false;
  };
  // The card's live values; `facts.spawn` must be set.
  static Presentation Present(const Facts& facts, bool english);
  // The meter's fill: remaining over capacity (at least 1), clamped to 0..1.
  static double Fill(int64_t remaining, int64_t capacity);

 private:
  void LiveRefresh(const std::string& id, int32_t revision);
  void Gather(const std::string& id, int32_t revision);
  void Unavailable();
  Facts Read(const std::string& id) const;

  HudContext& context;
  SheetWidgets& sheet;
  FrontierScreen& screen;
  MissionDispatchSheets& sheets;
};

}  // namespace QuarnHalvane::UI
