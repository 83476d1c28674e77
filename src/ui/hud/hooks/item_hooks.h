#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "economy/items/speedup_kind.h"

namespace QuarnHalvane::UI {

// The inventory's entries for other families and the sheets it leads to that are built
// elsewhere. An empty sheet slot draws its card or button disabled; an empty draw slot draws
// nothing (its card count 0).
struct ItemHooks {
  // Filled by the inventory.
  std::function<void()> OpenInventoryHome;
  std::function<void()> OpenRewardSpeedups;
  std::function<void()> OpenArenaRewardTube;
  // The last server view's speed-up cards while no client is configured; the number drawn.
  std::function<int(std::optional<Economy::SpeedupKind> kind, const std::string& jobId, std::function<void()> back)>
      DrawSharedSpeedupCards;
  // The item sheets: Flux tubes (arena or quest) and a skill book with its count.
  std::function<void(bool arena)> OpenFluxItem;
  std::function<void(const std::string& item, int64_t count)> OpenBookItem;
  // The selections drawn into the inventory's panel.
  std::function<void(Economy::SpeedupKind kind, int32_t minutes)> DrawSpeedupSelection;
  std::function<void(int64_t metal, int64_t ionex, const std::string& groupKey)> DrawQuestPackSelection;
  std::function<void(const std::string& packId)> DrawStorePackSelection;
  // The premium store's unopened packs as cards in rows of the open sheet; the number drawn.
  std::function<int()> DrawStorePacks;
  // Whether the event ledger holds a pack, and its screen.
  std::function<bool()> HasEventPacks;
  std::function<void(std::function<void()> back)> DrawEventPacks;
  std::function<void()> ShowCaptainXpBottle208;
  std::function<void(bool collection)> OpenMiniShop;
  std::function<void(std::function<void()> back)> OpenArenaItems;
  std::function<void()> OpenEventShop;
};

}  // namespace QuarnHalvane::UI
