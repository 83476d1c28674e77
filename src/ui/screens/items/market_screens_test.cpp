// The store's delivery row and Markets directory over an offline colony, on a test sheet that
// stands in for the store page: the ready mail count, the pending-transaction check, the tiles
// and the way back to the same tab and filter.
#include "ui/screens/items/market_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_remote_view.h"
#include "core/save/mini_account.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/item_hooks.h"
#include "ui/hud/hooks/mail_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/items/inventory_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// The inventory rows are needed by the last test, which opens the real inventory from the
// directory and goes back.
std::span<const HudFeatureRow> ItemRows() {
  static const std::vector<HudFeatureRow> rows = [] {
    std::vector<HudFeatureRow> all(InventoryScreens::Rows().begin(), InventoryScreens::Rows().end());
    all.insert(all.end(), MarketScreens::Rows().begin(), MarketScreens::Rows().end());
    return all;
  }();
  return rows;
}

// Tests set the client and the tab first, then call DrawStore and look at the result, because the
// buttons and captions are fixed at drawing time. Press stands for a tap, and shopOpens records
// each reopening through the hook.
class MarketScreensTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  MarketScreensTest() : OfflineHud(ItemRows()) {}
  void TearDown() override {
    // The table tests end the HUD of each row themselves and null the pointer, which keeps this
    // from ending the same HUD twice.
    if (hud != nullptr) End(frames);
  }
  void Start(bool english = true) {
    // The client outlives each HUD of a table's rows: each row starts from a clean one.
    client.view.reset();
    client.connection.PendingColony.reset();
    client.colonyCommands.clear();
    client.busy = false;
    shopOpens.clear();
    ASSERT_TRUE(StartHud(frames, english, true));
    // The HUD's own first requests are answered before the store's check begins.
    for (int frame = 0; frame < 10 && client.InFlight() > 0; ++frame) {
      // An answer can lead to another request, so this goes on for up to ten rounds. The limit
      // turns a client that never falls idle into a failed check below instead of an endless loop.
      client.AnswerNext();
      frames.Step(0.05);
    }
    ASSERT_EQ(client.InFlight(), 0);
    // The store page stands in: it draws the delivery row and, on the Markets tab, the directory.
    context().HooksOf<DrawerHooks>().OpenShopPage = [this](const std::string& jobId, std::function<void()> back) {
      // DrawStore bypasses this hook, so the list holds only the reopenings caused by the code
      // under test, each with the job id it passed on.
      shopOpens.push_back(jobId);
      Draw(jobId, std::move(back));
    };
  }
  HudContext& context() { return hud->Context(); }
  MarketScreens& Markets() { return hud->Feature<MarketScreens>(); }
  // Follows the order the real draw methods need: the sheet first, so that a scope exists, then
  // the delivery row, then the directory on its own tab only.
  void Draw(const std::string& jobId, const std::function<void()>& back) {
    hud->Sheets().OpenSheet("Store", back);
    Markets().DrawMarketDelivery(jobId, back);
    if (Markets().shopTab == MarketScreens::MarketsTab) Markets().DrawMarketDirectory(jobId, back);
  }
  void DrawStore(const std::string& jobId = "") {
    Draw(jobId, {});
    frames.Step(0.05);
  }
  GameObject* Find(const std::string& name) { return Page().Find(name); }
  Engine::UI::Button* ButtonOf(const std::string& name) {
    GameObject* found = Find(name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // Returns false for a missing or disabled button, so a passing Press also proves that the button
  // could be tapped. The frame step afterwards lets the effects of the tap take place.
  bool Press(const std::string& name) {
    Engine::UI::Button* button = ButtonOf(name);
    if (!button || !button->IsInteractable()) return false;
    button->OnClick().Raise();
    frames.Step(0.05);
    return true;
  }
  Engine::UI::Text* CaptionText(const std::string& button) {
    GameObject* found = Find(button);
    GameObject* caption = found ? found->FindChild("Caption") : nullptr;
    return caption ? caption->GetComponent<Engine::UI::Text>() : nullptr;
  }
  // The marker text keeps a label that is missing apart from one that is there but empty.
  std::string TextUnder(const std::string& parent, const char* child) {
    GameObject* found = Find(parent);
    GameObject* text = found ? found->FindChild(child) : nullptr;
    auto* label = text ? text->GetComponent<Engine::UI::Text>() : nullptr;
    return label ? label->GetText() : "<none>";
  }
  // Call it before DrawStore, because the check button is added only while the store is drawn.
  void Pending() { client.connection.PendingColony = Engine::Json::Value(Engine::Json::Object{}); }

  Testing::FrameDriver frames;
  std::vector<std::string> shopOpens;
};

TEST_F(MarketScreensTest, TheRewardMailCaptionCountsReadyMailsOnEveryTab) {
  // Each row sets language, tab and mails and expects one exact caption. Together they cover the
  // short form of the Items tab, the long form of the other tabs and the plain label without
  // mails.
  struct Case {
    const char* name;
    bool english;
    int tab;
    bool mails;  // two unclaimed, one claimed and one archived
    const char* caption;
    bool gold;
  };
  const Case cases[] = {
      {"no view", true, MarketScreens::ItemsTab, false, "Reward mail", false},
      {"items tab", false, MarketScreens::ItemsTab, true, "Ödül postası · 2", true},
      {"markets tab", true, MarketScreens::MarketsTab, true, "Reward mail · 2 ready to claim", true},
      {"arena tab", false, MarketScreens::ArenaTab, true, "Ödül postası · 2 teslim bekliyor", true},
      {"markets, no view", false, MarketScreens::MarketsTab, false, "Ödül postası", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.english);
    if (c.mails) {
      client.AddRewardMail("a");
      client.AddRewardMail("b");
      // The claim time rules this mail out and the archive mark rules out the next, so four mails
      // in the inbox count as 2.
      client.AddRewardMail("c", 1'700'000'000);
      client.AddRewardMail("d").Archived = true;
    }
    Markets().shopTab = c.tab;
    DrawStore();
    EXPECT_EQ(Markets().ReadyRewardMails(), c.mails ? 2 : 0);
    Engine::UI::Text* caption = CaptionText("ShopRewardMail");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), c.caption);
    // Comparing the two truth values also catches a gold caption when nothing is ready.
    EXPECT_EQ(caption->GetColor() == ColonyHudTables::Gold, c.gold);
    // The Items tab's pair sits on the sheet itself, outside the scrolling rows; the others'
    // button is a row of its own.
    GameObject* row = hud->Sheets().Modal()->FindChild("ShopUtilities");
    GameObject* rows = &hud->Sheets().Content()->GetGameObject();
    if (c.tab == MarketScreens::ItemsTab) {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 52);
      // The utility row must come directly before the viewport; a row at index 1, for example,
      // needs the viewport at index 2.
      EXPECT_EQ(row->SiblingIndex() + 1, hud->Sheets().Modal()->FindChild("Viewport")->SiblingIndex());
      EXPECT_NE(row->FindChild("ShopRewardMail"), nullptr);
      EXPECT_NE(row->FindChild("ShopItems"), nullptr);
      EXPECT_EQ(rows->FindChild("ShopRewardMail"), nullptr);
    } else {
      EXPECT_EQ(row, nullptr);
      // Looked up among the scrolling rows and not on the whole page, so a button placed on the
      // sheet itself would fail here.
      GameObject* button = rows->FindChild("ShopRewardMail");
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 42);
    }
    // The next row starts its own HUD, and the null pointer tells TearDown that this one has
    // already ended.
    End(frames);
    hud = nullptr;
  }
}

// The rows separate two questions: whether the button exists, which depends on the tab and the
// pending command, and whether it can be tapped, which depends on the two busy flags. Each flag is
// raised alone once, so that dropping either one from the condition fails a row.
TEST_F(MarketScreensTest, ThePendingCheckShowsExceptOnTheArenaTabAndWaitsForAnIdleClient) {
  struct Case {
    int tab;
    bool pending;
    bool busy;
    bool allianceBusy;
    bool shown;
    bool enabled;
  };
  const Case cases[] = {
      {MarketScreens::ItemsTab, true, false, false, true, true},
      {MarketScreens::MarketsTab, true, false, false, true, true},
      {MarketScreens::ArenaTab, true, false, false, false, false},
      {MarketScreens::ItemsTab, false, false, false, false, false},
      {MarketScreens::ItemsTab, true, true, false, true, false},
      {MarketScreens::MarketsTab, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " pending " << c.pending << " busy " << c.busy << " alliance "
                                    << c.allianceBusy);
    Start();
    if (c.pending) Pending();
    // Set after Start, which resets it and answers the HUD's first requests, and before drawing,
    // which reads it.
    client.busy = c.busy;
    context().Busy().allianceEconomyBusy = c.allianceBusy;
    Markets().shopTab = c.tab;
    DrawStore();
    Engine::UI::Button* retry = ButtonOf("ShopRetryPurchase");
    EXPECT_EQ(retry != nullptr, c.shown);
    // The enabled column has no meaning in rows without a button, so it is compared only here.
    if (retry) {
      EXPECT_EQ(CaptionText("ShopRetryPurchase")->GetText(), "Check pending transaction");
      EXPECT_EQ(retry->IsInteractable(), c.enabled);
    }
    context().Busy().allianceEconomyBusy = false;
    End(frames);
    hud = nullptr;
  }
}

// Follows the whole path of the check, from the tap through the unanswered request to the reopened
// store. Success and failure are each run in both languages, and both must reopen the page.
TEST_F(MarketScreensTest, ThePendingCheckResendsTheStoredCommandAndLeavesItsOutcomeInTheNotice) {
  struct Case {
    std::optional<std::string> failure;
    bool english;
    const char* notice;
  };
  const Case cases[] = {
      {std::nullopt, true, "Transaction confirmed."},
      {std::nullopt, false, "İşlem doğrulandı."},
      {"timeout", true, "Could not connect. You can try again."},
      {"timeout", false, "Bağlantı kurulamadı. Tekrar deneyebilirsin."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    Start(c.english);
    Pending();
    Markets().shopTab = MarketScreens::MarketsTab;
    // Set before drawing, because the return action copies the filter at that point.
    Markets().storeFilter = "speedups";
    DrawStore("job-7");
    shopOpens.clear();
    ASSERT_TRUE(Press("ShopRetryPurchase"));
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    // The empty action and the null values mean that nothing new is asked for; the client is to
    // use the command it has stored.
    EXPECT_EQ(client.colonyCommands[0].action, "");
    EXPECT_TRUE(client.colonyCommands[0].values.IsNull());
    EXPECT_EQ(client.colonyCommands[0].operation, "colony");
    EXPECT_TRUE(shopOpens.empty()) << "nothing before the answer";
    // Moves the store to another tab while the answer is outstanding. The checks below then pass
    // only if the return action really restores the tab, and not because it never changed.
    Markets().shopTab = MarketScreens::ItemsTab;
    // Without a failure text the client answers with success, while "timeout" leaves an error that
    // selects the other notice.
    client.AnswerNext(c.failure);
    frames.Step(0.05);
    frames.Step(0.05);
    EXPECT_EQ(Markets().shopNotice, c.notice);
    // Comparing the whole list proves that the page was reopened exactly once and with its own job
    // id.
    ASSERT_EQ(shopOpens, std::vector<std::string>{"job-7"});
    EXPECT_EQ(Markets().shopTab, MarketScreens::MarketsTab) << "the tab it was drawn on";
    EXPECT_EQ(Markets().storeFilter, "speedups");
    // The Markets tab shows the outcome at its top, before its own notice.
    EXPECT_EQ(TextUnder("Notice", "Message"), c.notice);
    Markets().shopNotice.clear();
    End(frames);
    hud = nullptr;
  }
}

TEST_F(MarketScreensTest, APendingCommandConfirmedMeanwhileSendsNothingAndRedraws) {
  Start();
  Pending();
  DrawStore("job-1");
  shopOpens.clear();
  // The command disappears after the button was drawn, so the tap meets a state that the drawn
  // page does not show yet.
  client.connection.PendingColony.reset();
  ASSERT_TRUE(Press("ShopRetryPurchase"));
  EXPECT_TRUE(client.colonyCommands.empty());
  EXPECT_EQ(shopOpens, std::vector<std::string>{"job-1"});
  // The redraw found no pending command and therefore left the button out.
  EXPECT_EQ(ButtonOf("ShopRetryPurchase"), nullptr);
  // No request was sent, so there is no outcome to report either.
  EXPECT_TRUE(Markets().shopNotice.empty());
}

// The request is already under way when the sheet closes. The routine still resumes on the answer,
// finds that its screen is no longer current and stops before it touches the notice or the store.
TEST_F(MarketScreensTest, AnAnswerAfterTheSheetClosedChangesNothing) {
  Start();
  Pending();
  DrawStore();
  shopOpens.clear();
  ASSERT_TRUE(Press("ShopRetryPurchase"));
  hud->Sheets().CloseSheet();
  client.AnswerNext();
  // The frames give the routine time to resume; without them the checks below could pass merely
  // because nothing had run yet.
  frames.Step(0.05);
  frames.Step(0.05);
  EXPECT_TRUE(Markets().shopNotice.empty());
  EXPECT_TRUE(shopOpens.empty());
}

// Covers a missing mini-game account, shown as a dash, and the same balance of 12345 with the
// separator of each language. One slot is filled and one left empty, to tell a joined market from
// one that has not joined.
TEST_F(MarketScreensTest, TheDirectoryTilesShowTheirBalancesAndOpenOnlyJoinedMarkets) {
  struct Case {
    bool english;
    std::optional<int64_t> miniTokens;
    const char* cosmetics;
    const char* committee;
  };
  const Case cases[] = {
      {true, std::nullopt, "\u2014 Mini Tokens", "CC5 + tutorial"},
      {false, 12'345, "12.345 Mini Jeton", "CC5 + eğitim"},
      {true, 12'345, "12,345 Mini Tokens", "CC5 + tutorial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cosmetics);
    Start(c.english);
    // Without this the view has no mini-game account at all, which is a different case from an
    // account with 0 tokens.
    if (c.miniTokens) client.EditView().MiniGames.emplace().Tokens = *c.miniTokens;
    int eventShops = 0;
    context().HooksOf<ItemHooks>().OpenEventShop = [&] { ++eventShops; };
    // An empty slot must leave the tile on the page with its balance and only disable it.
    context().HooksOf<ItemHooks>().OpenMiniShop = nullptr;
    Markets().shopTab = MarketScreens::MarketsTab;
    DrawStore();
    EXPECT_EQ(TextUnder("Product:MarketCosmetics", "ProductDetail"), c.cosmetics);
    EXPECT_EQ(TextUnder("Product:MarketCommittee", "ProductDetail"), c.committee) << "locked on a new colony";
    // A new colony has no VIP level yet, so the tile shows the level 0.
    EXPECT_EQ(TextUnder("Product:MarketVip", "ProductDetail"), "VIP 0");
    ASSERT_NE(Find("MarketDirectory:Premium"), nullptr);
    EXPECT_EQ(Find("MarketDirectory:Premium")->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 184);
    EXPECT_EQ(Find("MarketDirectory:Account")->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 46);
    ASSERT_NE(ButtonOf("MarketCosmetics"), nullptr);
    EXPECT_FALSE(ButtonOf("MarketCosmetics")->IsInteractable()) << "its screen has not joined";
    EXPECT_TRUE(Press("MarketCommittee"));
    // Exactly one call shows that the tap reached the hook through the navigation and did not run
    // it twice.
    EXPECT_EQ(eventShops, 1);
    End(frames);
    hud = nullptr;
  }
}

// Tries both kinds of way out: the inbox, which receives the return action as an argument, and the
// inventory, which gets it through the sheet navigation. In each case the tab is changed while the
// player is away, so that only a real restore can pass.
TEST_F(MarketScreensTest, EveryWayOutReturnsToTheSameTabAndFilter) {
  Start();
  std::function<void()> inboxBack;
  // This inbox opens nothing and only keeps the action it is given, so the test can choose when
  // the player goes back.
  context().HooksOf<MailHooks>().OpenRewardInbox = [&](std::function<void()> back) { inboxBack = std::move(back); };
  Markets().shopTab = MarketScreens::MarketsTab;
  Markets().storeFilter = "packs";
  DrawStore("job-3");
  ASSERT_TRUE(Press("ShopRewardMail"));
  ASSERT_TRUE(inboxBack);
  // Elsewhere the store moved on; the inbox's back restores where it was opened from.
  Markets().shopTab = MarketScreens::ItemsTab;
  // Filter and tab both differ now from what was drawn, so each has to be restored in its own
  // right.
  Markets().storeFilter.clear();
  shopOpens.clear();
  // Restores the fields and then calls the store hook, which draws the directory again with a
  // fresh return action for the next step.
  inboxBack();
  frames.Step(0.05);
  EXPECT_EQ(shopOpens, std::vector<std::string>{"job-3"});
  EXPECT_EQ(Markets().shopTab, MarketScreens::MarketsTab);
  EXPECT_EQ(Markets().storeFilter, "packs");
  ASSERT_NE(Find("MarketDirectory:Tokens"), nullptr);

  // The inventory opened from the directory goes back the same way.
  ASSERT_TRUE(Press("MarketInventory"));
  // These tabs belong to the real inventory, so finding them shows that the navigation arrived
  // there.
  EXPECT_NE(Find("InventoryTabs"), nullptr);
  Markets().shopTab = MarketScreens::ArenaTab;
  shopOpens.clear();
  // The back step runs the return action that Leave gave to the navigation, so the expected job,
  // tab and filter come from the last drawing and not from the Arena tab set above.
  hud->Sheets().BackSheet();
  frames.Step(0.05);
  EXPECT_EQ(shopOpens, std::vector<std::string>{"job-3"});
  EXPECT_EQ(Markets().shopTab, MarketScreens::MarketsTab);
}

}  // namespace
}  // namespace QuarnHalvane::UI
