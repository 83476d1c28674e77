#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screens/world/world_atlas_graphic.h"
#include "ui/screens/world/world_marker_identity_177.h"

namespace QuarnHalvane::Core {
struct FrontierSpawn;
struct TestColony;
struct TestMarch;
struct TestWorldState;
struct WorldChatReply;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Frontier {
class FrontierLayout;
}

namespace QuarnHalvane::UI {

class HudContext;

// Where a tap on a frontier marker leads: the card or screen that handles it and the key it
// opens with (a salvage key, a harvest field id, a spawn tag, a site id).
struct FrontierTargetRoute {
  enum class Slot : int32_t {
    None = 0,
    SalvageDispatch,
    HarvestMarker,
    PvpMissions,
    LinkedMissions,
    WorldTarget,
    FrontierSpawn,
    StrategicSite,
    SettlementSite,
  };

  Slot slot = Slot::None;
  std::string key;

  bool operator==(const FrontierTargetRoute&) const = default;
};

// What the frontier's live markers are built from: the HUD's shared-world document and the
// viewer. The document is read, never kept.
struct FrontierMarkerSource {
  const Core::TestWorldState* state = nullptr;
  std::string homeColonyId;
  bool english = false;
  // The shared-world clock in seconds; marches glide on it.
  std::function<double()> clock;
  // The HUD's resource title; none names a resource by its id.
  std::function<std::string(std::string_view)> resourceTitle;
  const WorldMarkerIdentity177::AllianceNames* allianceNames = nullptr;
  const Core::WorldChatReply* membership = nullptr;
  const Core::WorldChatReply* directory = nullptr;
};

// The frontier map's markers and the rules behind them: which spawns a player may see, every
// marker family built from the layout and the shared-world document, and where a tapped marker
// leads. Each family removes its own markers before adding them again, so families refresh
// independently. Entries placed outside the map or at a non-finite point are skipped (one log
// line per rebuild); nothing here throws on a bad document.
class FrontierTargets {
 public:
  using Marker = WorldAtlasGraphic::Marker;
  using MarkerRef = WorldAtlasGraphic::MarkerRef;

  static constexpr Engine::Color Gold{0.88f, 0.72f, 0.4f, 1};
  static constexpr Engine::Color CreatureColour{1, 0.73f, 0.48f, 1};
  static constexpr Engine::Color HarvestColour{0.5f, 1, 0.85f, 1};
  static constexpr Engine::Color PausedColour{0.5f, 0.5f, 0.5f, 1};
  static constexpr Engine::Color DebrisColour{0.72f, 0.81f, 0.86f, 1};

  // A spawn the player may see at `now`: not spent, and in combat or before its expiry; past
  // it only a searched creature while a hunting march to it is outbound, fighting or defending.
  static bool FrontierTargetVisible208(const Core::TestWorldState& state, const Core::FrontierSpawn* spawn,
                                       int64_t now);

  // One marker per site of the layout but the root reserves.
  static std::vector<MarkerRef> SiteMarkers(const Frontier::FrontierLayout& layout, bool english);
  // Colonies, their marches and the linked expeditions, replacing the earlier ones.
  static void AddHomeMarkers(std::vector<MarkerRef>& markers, const FrontierMarkerSource& source);
  // Spawns and alliance harvest fields, replacing the earlier ones.
  static void RefreshFrontierSpawns(std::vector<MarkerRef>& markers, const FrontierMarkerSource& source);
  // Debris fields the document still offers at `now`, replacing the earlier ones.
  static void AddSalvageMarkers207(std::vector<MarkerRef>& markers, const Core::TestWorldState* state, int64_t now,
                                   bool english);

  // First match wins: debris, harvest fields, PvP, the player's own linked expedition, colonies
  // and fleets, spawns, then the layout's site; an unknown site leads nowhere.
  static FrontierTargetRoute Route(const Marker& marker, const Core::TestWorldState* state,
                                   std::string_view homeColonyId, const Frontier::FrontierLayout& layout);

  // The FrontierHooks slot a route calls; empty for none and for the settlement-site card,
  // which the screen draws itself.
  static std::string_view SlotName(FrontierTargetRoute::Slot slot);
  // Runs the route's slot with its key (an empty slot does nothing); a colony site goes to
  // `settlementCard`, a route to nowhere does nothing.
  static void Open(const FrontierTargetRoute& route, HudContext& context,
                   const std::function<void(const std::string& siteId)>& settlementCard);

  // Looks at (x, y) at the zoom. On the stage, with the target card's top offset given, the view
  // is moved on by half the card's reach above 100 units so that the target sits above the card.
  static void AimFrontierTarget(WorldAtlasGraphic& view, float x, float y, float zoom, std::optional<float> cardTop);

  // The colony's "CommandCenter" level; 1 without a colony or an entry.
  static int32_t CommandCenterLevel(const Core::TestColony* colony);
  // The caption of a shared-world march; "Ready" / "Hazır" without one.
  static std::string HomeMission(const Core::TestMarch* march, bool english);
  // The colony of the document whose id is the player's; null without one.
  static const Core::TestColony* FrontierPlayer(const Core::TestWorldState* state, std::string_view homeColonyId);
};

}  // namespace QuarnHalvane::UI
