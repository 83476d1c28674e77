// The Markets tab on a stand-in store sheet through the UI driver on the phone's 390 × 844
// screen, in both languages, for the eye: build/<profile>/artifacts/market_directory_*.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/save/arena_remote_view.h"
#include "core/save/mini_account.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/item_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/items/inventory_screens.h"
#include "ui/screens/items/market_screens.h"

namespace QuarnHalvane::UI {
namespace {

// The span only points at its rows, so they live in a function-local static that is built on the
// first call and outlasts each fixture. The inventory rows are joined in because the walk opens
// the real inventory screen.
std::span<const HudFeatureRow> ItemRows() {
  static const std::vector<HudFeatureRow> rows = [] {
    std::vector<HudFeatureRow> all(InventoryScreens::Rows().begin(), InventoryScreens::Rows().end());
    all.insert(all.end(), MarketScreens::Rows().begin(), MarketScreens::Rows().end());
    return all;
  }();
  return rows;
}

class MarketPicturesTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  MarketPicturesTest() : OfflineHud(ItemRows()) {}
  // A test that fails before its HUD exists leaves nothing to end, hence the null check.
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }
  MarketScreens& Markets() { return hud->Feature<MarketScreens>(); }
  // Opens the sheet before drawing, because both draw methods return at once without a sheet
  // scope. The delivery comes first so that its rows stand above the directory's.
  void OpenStore() {
    hud->Sheets().OpenSheet(hud->Context().L("Mağaza", "Store"));
    Markets().DrawMarketDelivery("", {});
    Markets().DrawMarketDirectory("", {});
  }

  // Two ready mails, a pending command and a mini-game balance; the inventory and back.
  void Walk(bool english) {
    ASSERT_TRUE(StartHud(runtime, english, true));
    client.AddRewardMail("a");
    client.AddRewardMail("b");
    // The grouping follows the language: the Cosmetics tile reads "48,250 Mini Tokens" in English
    // and "48.250 Mini Jeton" in Turkish.
    client.EditView().MiniGames.emplace().Tokens = 48'250;
    // An empty object is enough, because the delivery row only asks whether a pending command is
    // present.
    client.connection.PendingColony = Engine::Json::Value(Engine::Json::Object{});
    // The return action calls this hook, so without it going back from the inventory could not
    // draw the store again.
    hud->Context().HooksOf<DrawerHooks>().OpenShopPage = [this](const std::string&, std::function<void()>) {
      OpenStore();
    };
    // A lambda that does nothing still fills the slot, and a filled slot is what makes the
    // Committee tile tappable.
    hud->Context().HooksOf<ItemHooks>().OpenEventShop = [] {};
    // The tab has to be set before the store is drawn: it picks the layout of the delivery row and
    // is the tab the return action remembers.
    Markets().shopTab = MarketScreens::MarketsTab;
    Markets().shopNotice = hud->Context().L("İşlem doğrulandı.", "Transaction confirmed.");
    OpenStore();
    driver.Frame();
    EXPECT_NE(driver.FindByName("MarketCommittee"), nullptr);
    driver.Frame();
    driver.Frame();
    ASSERT_TRUE(
        driver
            .RenderPng(
                Testing::ArtifactPath(std::string("market_directory") + (english ? "_en" : "_tr") + ".png").string())
            .ok);
    Engine::GameObject* inventory = driver.FindByName("MarketInventory");
    ASSERT_NE(inventory, nullptr);
    ASSERT_TRUE(driver.Click(*inventory));
    EXPECT_EQ(Title(), english ? "Inventory" : "Envanter");
    // Going back runs the return action made when the store was drawn, which ends in OpenStore.
    // The token row found below shows that the directory was drawn anew.
    hud->Sheets().BackSheet();
    driver.Frame();
    EXPECT_NE(driver.FindByName("MarketDirectory:Tokens"), nullptr);
  }

  Testing::FrameDriver runtime;
  // Declared after the frame driver it is built from, because members are initialized in
  // declaration order.
  Testing::UiDriver driver{runtime};
};

TEST_F(MarketPicturesTest, TheDirectoryInTurkish) { Walk(false); }
TEST_F(MarketPicturesTest, TheDirectoryInEnglish) { Walk(true); }

}  // namespace
}  // namespace QuarnHalvane::UI
