#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"

namespace QuarnHalvane::Core {
struct FleetSlotSaveData;
struct FrontierSpawn;
struct TestColony;
struct TestWorldState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

// What the frontier poll looks at, read from the HUD when it asks.
struct FrontierPollInputs {
  bool homeBusy = false;
  bool dispatchPreparing = false;
  bool pvpSyncBusy = false;
  bool entryGateHolds = false;
  bool operatorMode = false;
  bool playerReady = false;
  // Unscaled real seconds.
  double now = 0;
  double boundaryPollAt = 0;
  double homePollAt = 0;
  bool expiryDue = false;
  bool hasDocument = false;
  bool linkProtocol1 = false;
  bool canStartBackground = true;
  bool hasError = false;
};

// A poll to start: its operation and the earliest next expiry-driven poll.
struct FrontierPoll {
  std::string operation;
  double boundaryPollAt = 0;

  bool operator==(const FrontierPoll&) const = default;
};

// The frontier chrome's texts and the timing of its polls, apart from the widgets that show them.
struct FrontierChromeRules {
  static constexpr float MiniMapZoom = 14;
  static constexpr float FocusZoom = 22;
  // The layers card: colony sites show from zoom 7, so choosing them below it looks at zoom 12.
  static constexpr float SitesZoom = 7;
  static constexpr float SitesFocusZoom = 12;
  static constexpr float SectorZoom = 6;
  static constexpr float LocalZoom = 17;
  static constexpr double ExpiryPollSpacing = 5;
  static constexpr double ErrorPollSpacing = 30;
  static constexpr int64_t EmptiedResourceIdle = 120;
  static constexpr int64_t SettleGrace = 5;
  static constexpr int32_t MarchSlots = 5;

  // The MAP button shows only below this zoom.
  static bool MiniMapShown(float zoom) { return zoom < MiniMapZoom; }
  // "Ring / Sector  ·  X:x Y:y" of the view centre, read at the edge sector when outside the map.
  static std::string Coordinates(Engine::Vector2 centre, bool english);
  // None when no poll is due or one may not start now.
  static std::optional<FrontierPoll> Poll(const FrontierPollInputs& inputs);
  // A spawn's search protection, or an emptied resource's idle time, has lapsed at `now` and the
  // world is not yet settled past it.
  static bool ExpiryRefreshDue(std::span<const Core::FrontierSpawn> spawns, int64_t settledAt, int64_t now);

  static std::string CommanderName(const Core::TestColony* player, bool english);
  // The player's balance of the resource in compact form; "—" without a player or an entry.
  static std::string Balance(const Core::TestColony* player, std::string_view resource);
  // The failure badge while an error shows, else the world's name and war state with a document.
  static std::string ConnectionLine(const std::optional<std::string>& badge, bool hasDocument,
                                    std::string_view worldName, bool warEnabled, bool english);
  // The shared world's colony of the player speaks for this colony save: its linked profile is
  // the local link's. An empty profile links nothing.
  static bool ColonyLinked(const Core::TestColony* player, std::string_view linkProfile);
  // March slots out on a mission: past Allocated (outbound, at the target, returning, unloading,
  // in the shared world).
  static int32_t BusyMarchSlots(std::span<const Core::FleetSlotSaveData> slots);
  // "Fleet · n / 5" while linked, else the player's march caption, else "Fleet · Ready".
  static std::string FleetCaption(std::optional<int32_t> linkedBusySlots, const Core::TestColony* player, bool english);
};

}  // namespace QuarnHalvane::UI
