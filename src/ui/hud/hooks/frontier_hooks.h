#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace QuarnHalvane::UI {

// HudHooks: the cards and screens the frontier map opens, filled by the features that draw
// them. While a slot is empty its button on the map is drawn disabled and a tap routed to it
// does nothing.
struct FrontierHooks {
  // The salvage dispatch card for the debris under the key; an unknown key opens it empty.
  std::function<void(const std::string& salvageKey)> ShowSalvageDispatch207;
  // The alliance harvest site handling of the field.
  std::function<void(const std::string& fieldId)> ShowHarvestMarker;
  std::function<void()> ShowPvpMissions;
  // The player's linked missions, opened on the expedition under the tag.
  std::function<void(const std::string& tag)> ShowLinkedMissions;
  // The world target card of a colony or fleet marker, found by its tag.
  std::function<void(const std::string& tag)> SelectWorldTarget;
  // The resource site card of a spawn; with focus the map aims at it.
  std::function<void(const std::string& spawnId, bool focus)> ShowFrontierSpawn;
  // The strategic site sheet of a layout site.
  std::function<void(const std::string& siteId)> DrawStrategicSite;
  // The ark dispatch card towards a colony site.
  std::function<void(const std::string& siteId)> ShowArkDispatch207;
  // The side cards the chrome opens.
  std::function<void()> ShowFrontierMenu;
  std::function<void()> ShowFrontierRules;
  std::function<void()> ShowFrontierCoordinates;
  std::function<void()> ShowFrontierStock;
  std::function<void()> ShowFrontierFleet;
  std::function<void()> ShowFrontierSearch;
  // The chat of the bottom bar: switching its channel, and opening it.
  std::function<void()> ToggleChat;
  std::function<void()> OpenChat;
  // The home panel of the shared world (sign-in, colony, commands).
  std::function<void()> ShowHomePanel;

  // The linked dispatch card of a linked colony: the target, the operation ("hunt", "gather",
  // ...) and the rally it joins, if any.
  std::function<void(const std::string& id, const std::string& operation, const std::optional<std::string>& rallyId)>
      ShowLinkedDispatch;
  // The list of live debris, and the player's salvage missions as the server reports them.
  std::function<void()> ShowSalvageTargets207;
  std::function<void()> ShowSalvageMissions207;
  // The local world's overview and target card. The home panel's part of the overview, and its
  // card of the shared-world colony at that index of the document.
  std::function<void()> DrawHomeOverview;
  std::function<void(int32_t colonyIndex)> DrawHomeColony;
  // The settlement management panel.
  std::function<void()> OpenSettlementPanel;
  // The map's navigation: the HUD's captains sheet.
  std::function<void()> OpenCaptains;
  // The rally card of a rally id, and the Rally Office card.
  std::function<void(const std::string& rallyId)> ShowWorldRally;
  std::function<void()> ShowAutoRally;
  // The attack card of a creature or colossal spawn; with focus the map aims at it.
  std::function<void(const std::string& spawnId, bool focus)> ShowAttackSpawn184;
};

}  // namespace QuarnHalvane::UI
