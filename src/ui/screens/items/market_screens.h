#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/core/routine.h"
#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

class ColonyHud;
class HudContext;
class HudWidgets;
class SheetWidgets;
struct ScreenIdentity;

// What the store draws around its products: the delivery row at the top of every store tab (the
// way to the reward mail and the inventory, and the check of a colony command still pending on
// the server) and the Markets tab's directory of the game's other markets. Every way out of the
// store goes back through MarketReturn, so that the player lands on the same tab and filter.
class MarketScreens final : public HudFeature {
 public:
  static std::span<const HudFeatureRow> Rows();

  static constexpr int ItemsTab = 1;
  static constexpr int ArenaTab = 2;
  static constexpr int MarketsTab = 3;

  explicit MarketScreens(ColonyHud& hud);

  // The action that restores the tab and filter of now and opens the store page again.
  std::function<void()> MarketReturn(const std::string& jobId, std::function<void()> back);
  // The reward mails of the server view waiting to be claimed; 0 without a view or inbox.
  int64_t ReadyRewardMails() const;
  void DrawMarketDelivery(const std::string& jobId, std::function<void()> back);
  void DrawMarketDirectory(const std::string& jobId, std::function<void()> back);

  // The store page's tab, product filter and notice; the store owns them, markets read and
  // restore them.
  int shopTab = ItemsTab;
  std::string storeFilter;
  std::string shopNotice;

 private:
  void CheckPendingTransaction(std::function<void()> reopen);
  Engine::Routine ConfirmPending(ScreenIdentity identity, std::function<void()> reopen);
  // Runs `open` so that the sheet it opens goes back to `back`; nothing while the slot is empty.
  void Leave(const std::function<void()>& open, const char* name, std::function<void()> back);

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ColonyHud& hud;
};

}  // namespace QuarnHalvane::UI
