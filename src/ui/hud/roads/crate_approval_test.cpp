#include "ui/hud/roads/crate_approval.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/resource_crates.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "quests/quest_pack_crates.h"
#include "quests/quest_service.h"
#include "session/game_session.h"
#include "session/save_service.h"
#include "testing/artifacts.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/quarn_window_navigation.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Pack = Testing::FakeCrateOwner::Pack;

Engine::Json::Value Payload(const char* name, Engine::Json::Value value) {
  Engine::Json::Object object;
  object.Set(name, std::move(value));
  return Engine::Json::Value(std::move(object));
}

// The HUD over the shipped colony with its Command Centre at level 5, so that a Crystal Mine
// (40 Metal, 10 Ionex) can be built, and with crates the test hands it.
class CrateApprovalTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  void Start(Testing::FrameDriver& runtime, bool english = false, bool withClient = false) {
    ASSERT_TRUE(StartHud(runtime, english, withClient));
    while (client.InFlight() > 0) client.AnswerNext();
    runtime.Step(0.02);
    std::vector<Core::BuildingSaveData> rows = session->Buildings()->ToSnapshot();
    rows[0].Level = 5;
    session->Buildings()->LoadFromSnapshot(rows);
    Testing::CrateOwnersSeam::Set(*session, &quest, &event, &choice);
  }

  CrateApproval& Approval() { return hud->CrateApprovals(); }
  HudContext& C() { return hud->Context(); }
  const Core::ResourceDefinition* Resource(const char* id) { return session->Database()->GetResource(id); }
  double Stock(const char* id) { return session->Inventory()->Get(Resource(id)); }
  void SetStock(const char* id, double amount) {
    Economy::ResourceInventory& inventory = *session->Inventory();
    const std::vector<Core::ResourceAmount> all{{Resource(id), inventory.Get(Resource(id))}};
    ASSERT_TRUE(inventory.TrySpend(all));
    inventory.Add(Resource(id), amount);
  }
  size_t Mines() { return session->Buildings()->CountOf(session->Database()->GetBuilding("CrystalMine")); }
  static Engine::Json::Value Mine() { return Payload("definition", "CrystalMine"); }

  // The calling screen: its redraw reopens it, and the test hears back and after-success in order.
  std::function<void()> Screen() {
    return [this] {
      calls.push_back("back");
      hud->Sheets().OpenSheet("Screen");
    };
  }
  std::function<void()> After() {
    return [this] { calls.push_back("after"); };
  }
  bool OnApproval() {
    GameObject* sheet = hud->Sheets().Modal();
    return sheet && sheet->FindChild("ItemActionDock");
  }
  Engine::UI::Button* Confirm() {
    GameObject* sheet = hud->Sheets().Modal();
    GameObject* dock = sheet ? sheet->FindChild("ItemActionDock") : nullptr;
    GameObject* button = dock ? dock->FindChild("ConfirmResourceCrates") : nullptr;
    return button ? button->GetComponent<Engine::UI::Button>() : nullptr;
  }
  std::vector<std::string> Notices() {
    std::vector<std::string> texts;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    if (!rows) return texts;
    for (size_t i = 0; i < rows->GetGameObject().ChildCount(); ++i)
      if (GameObject* row = rows->GetGameObject().Child(i); row && row->Name() == "Notice")
        texts.push_back(row->FindChild("Message")->GetComponent<Engine::UI::Text>()->GetText());
    return texts;
  }
  static std::vector<std::string> TextsOf(GameObject& object) {
    std::vector<std::string> texts;
    for (Engine::UI::Text* text : object.GetComponentsInChildren<Engine::UI::Text>(true))
      texts.push_back(text->GetText());
    return texts;
  }

  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner event;
  Testing::FakeCrateOwner choice;
  std::vector<std::string> calls;
};

TEST_F(CrateApprovalTest, AnOfflineActionGoesToTheScreensRuleUnlessOnlyCratesCanPayIt) {
  struct Case {
    const char* what;
    double metal;
    bool crates;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"the colony pays: the screen's rule", 2'000, true, false},
      {"crates cover the gap: the approval", 10, true, true},
      {"crates fall short: the screen's rule, which refuses", 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    quest = Testing::FakeCrateOwner(true);
    if (c.crates) quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
    Start(runtime);
    SetStock("Metal", c.metal);
    const bool taken = hud->Actions().ColonyAction("build", Mine(), Screen());
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(OnApproval(), c.taken);
    if (!taken) {
      // What the screen does then: its rule, and a save only when it started.
      const bool started = session->Buildings()->TryStartConstruction(session->Database()->GetBuilding("CrystalMine"));
      if (started) session->SaveNow();
      EXPECT_EQ(started, c.metal >= 40);
    }
    EXPECT_EQ(quest.Packs().size(), c.crates ? 1u : 0u) << "nothing opened yet";
    End(runtime);
  }
}

TEST_F(CrateApprovalTest, TheSheetShowsTheShortfallTheCratesAndWhatTheyAdd) {
  Testing::FrameDriver runtime;
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  Start(runtime);
  SetStock("Metal", 29.8);  // 10.2 short of 40; Ionex is covered
  ASSERT_TRUE(hud->Actions().ColonyAction("build", Mine(), Screen()));
  GameObject& sheet = *hud->Sheets().Modal();
  Testing::UiDriver ui{runtime};
  EXPECT_NE(ui.FindByText("Kaynakları tamamla"), nullptr);
  const QuarnWindowHelp* help = sheet.GetComponent<QuarnWindowHelp>();
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(help->Notes().size(), 1u);
  EXPECT_EQ(help->Notes()[0].rfind("Yalnız aşağıda belirtilen kasalar açılır.", 0), 0u);

  // Rows in the Part's order: sections, the shortfall row, the card, the added row, cancel.
  Engine::UI::RectTransform& rows = *hud->Sheets().Content();
  std::vector<std::string> names;
  for (size_t i = 0; i < rows.GetGameObject().ChildCount(); ++i) names.push_back(rows.GetGameObject().Child(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Section", "ItemResourceRow", "Section", "CrateApproval:quest||Metal:1000",
                                             "Section", "ItemResourceRow", "CancelResourceCrates"}));
  GameObject& missing = *rows.GetGameObject().Child(1);
  ASSERT_EQ(missing.ChildCount(), 1u) << "a covered resource shows no tile";
  EXPECT_EQ(TextsOf(missing), (std::vector<std::string>{"Metal", "11"}));
  EXPECT_EQ(TextsOf(*rows.GetGameObject().Child(3)),
            (std::vector<std::string>{"Kaynak kasası ×1", "Her kasa: Metal 1.000"}));
  EXPECT_EQ(TextsOf(*rows.GetGameObject().Child(5)), (std::vector<std::string>{"Metal", "1.000"}));

  Economy::ResourceCratePlan plan =
      Approval().Crates()->Quote(std::vector<Core::ResourceAmount>{{Resource("Metal"), 40}, {Resource("Ionex"), 10}});
  EXPECT_EQ(Approval().Shortfall(plan), (std::vector<std::pair<std::string, int64_t>>{{"Metal", 11}, {"Ionex", 0}}));

  GameObject* dock = sheet.FindChild("ItemActionDock");
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(TextsOf(*dock), (std::vector<std::string>{"Bu işlem için onayını bekliyor.", "Kasaları aç ve devam et"}));
  ASSERT_NE(Confirm(), nullptr);
  EXPECT_TRUE(Confirm()->Interactable());
  // Cancelling returns to the screen that asked with nothing spent.
  ASSERT_TRUE(ui.Click(*rows.GetGameObject().FindChild("CancelResourceCrates")));
  EXPECT_EQ(calls, std::vector<std::string>{"back"});
  EXPECT_EQ(quest.Packs().size(), 1u);
  EXPECT_DOUBLE_EQ(Stock("Metal"), 29.8);
  End(runtime);
}

TEST_F(CrateApprovalTest, UsesOfOneKindFormOneCardTitledByItsKindInBothLanguages) {
  const std::vector<Economy::ResourceCrateUse> uses = {
      {"quest", "q1", std::nullopt, 1, {{"Metal", 1'000}}},
      {"choice", "c1", "EnergyCrystal", 2, {{"EnergyCrystal", 500}}},
      {"quest", "q2", std::nullopt, 1, {{"Metal", 1'000}}},
      {"event", "e1", std::nullopt, 3, {{"Water", 50}, {"Metal", 12'500}}},
      {"quest", "q3", std::nullopt, 1, {{"Metal", 500}}},
      {"choice", "c2", "Metal", 1, {{"Metal", 500}}},
  };
  const std::vector<CrateApproval::CrateGroup> groups = CrateApproval::Groups(uses);
  std::vector<std::pair<std::string, int64_t>> keys;
  for (const CrateApproval::CrateGroup& group : groups) keys.emplace_back(group.Key, group.Count);
  EXPECT_EQ(keys, (std::vector<std::pair<std::string, int64_t>>{{"quest||Metal:1000", 2},
                                                                {"choice|EnergyCrystal|EnergyCrystal:500", 2},
                                                                {"event||Metal:12500,Water:50", 3},
                                                                {"quest||Metal:500", 1},
                                                                {"choice|Metal|Metal:500", 1}}));
  struct Case {
    bool english;
    std::vector<std::string> titles;
    std::string eventDetail;
  };
  const std::vector<Case> cases = {
      {false,
       {"Kaynak kasası ×2", "Seçmeli kasa → Kristal ×2", "Tedarik kasası ×3", "Kaynak kasası ×1",
        "Seçmeli kasa → Metal ×1"},
       "Her kasa: Metal 12.500 · Su 50"},
      {true,
       {"Resource crate ×2", "Choice crate → Crystal ×2", "Supply crate ×3", "Resource crate ×1",
        "Choice crate → Metal ×1"},
       "Per crate: Metal 12,500 · Water 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english ? "en" : "tr");
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, c.english);
    std::vector<std::string> titles;
    for (const CrateApproval::CrateGroup& group : groups) titles.push_back(Approval().CardTitle(group));
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(Approval().CardSubtitle(groups[2]), c.eventDetail);
    End(runtime);
  }
}

TEST_F(CrateApprovalTest, TheConfirmButtonIsLiveOnlyWhileTheActionMayGo) {
  struct Case {
    const char* what;
    const char* action;
    std::function<void(CrateApprovalTest&)> set;
    bool live;
  };
  const auto refreshOnly = [](CrateApprovalTest& t) {
    Testing::ServerColonyEconomySeam::Set(*t.session, true);
    t.client.busy = t.client.backgroundRefresh = true;
  };
  const std::vector<Case> cases = {
      {"nothing in the way", "build", [](CrateApprovalTest&) {}, true},
      {"saving blocked", "build", [](CrateApprovalTest& t) { t.session->SetSaveBlockedReason("x"); }, false},
      {"the HUD's economy call running", "build", [](CrateApprovalTest& t) { t.C().Busy().allianceEconomyBusy = true; },
       false},
      {"a background refresh, ordinary action", "build", refreshOnly, true},
      {"a background refresh, alliance action", "alliance:donate", refreshOnly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    client = Testing::FakeArenaRemoteClient();
    quest = Testing::FakeCrateOwner(true);
    quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
    Start(runtime, false, true);
    Economy::ResourceCratePlan plan =
        Approval().Crates()->Quote(std::vector<Core::ResourceAmount>{{Resource("Metal"), 2'500}});
    ASSERT_TRUE(plan.Ready());
    Approval().ShowCrateApproval(plan, c.action, Mine(), Screen(), {});
    ASSERT_TRUE(Confirm()->Interactable());
    c.set(*this);
    hud->RefreshNow();
    EXPECT_EQ(Confirm()->Interactable(), c.live);
    // A tap the gate refuses sends nothing; the sheet stays.
    Testing::UiDriver ui{runtime};
    Confirm()->OnClick().Raise();
    EXPECT_EQ(client.colonyCommands.empty(), !c.live || std::string(c.action) != "build");
    EXPECT_TRUE(OnApproval()) << "it waits for the reply or for the player";
    End(runtime);
  }
}

TEST_F(CrateApprovalTest, ConfirmingOfflineOpensTheCratesOnlyAroundAnActionThatRuns) {
  struct Case {
    const char* what;
    std::function<void(CrateApprovalTest&)> meanwhile;
    bool started;
    // The quest crate still held afterwards, and the Metal in storage.
    bool crateKept;
    double metal;
    std::vector<std::string> notices;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](CrateApprovalTest&) {}, true, false, 10 + 1'000 - 40, {}, {"back", "after"}},
      {"the Command Centre is back at level 1",
       [](CrateApprovalTest& t) {
         // The mine's cost stays as it was; only its rule refuses now.
         std::vector<Core::BuildingSaveData> rows = t.session->Buildings()->ToSnapshot();
         rows[0].Level = 1;
         t.session->Buildings()->LoadFromSnapshot(rows);
       },
       false,
       true,
       10,
       {"İşlem koşulları değişti. Kasalar korunuyor."},
       {"back"}},
      {"the crate holds something else now",
       [](CrateApprovalTest& t) {
         t.quest.Put("q1", Pack{1, {{"Metal", 900}}});
       },
       false,
       true,
       10,
       {Economy::ResourceCrates::ContentsChangedText},
       {"back"}},
      {"the colony can pay by now",
       [](CrateApprovalTest& t) { t.SetStock("Metal", 500); },
       true,
       true,
       500 - 40,
       {},
       {"back", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    quest = Testing::FakeCrateOwner(true);
    quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
    calls.clear();
    Start(runtime);
    SetStock("Metal", 10);
    ASSERT_TRUE(hud->Actions().OfferResourceCrates("build", Mine(), Screen(), After()));
    c.meanwhile(*this);
    Testing::UiDriver ui{runtime};
    ASSERT_TRUE(ui.Click(Confirm()->GetGameObject()));
    EXPECT_EQ(Mines(), c.started ? 1u : 0u);
    EXPECT_EQ(quest.Packs().count("q1"), c.crateKept ? 1u : 0u);
    EXPECT_DOUBLE_EQ(Stock("Metal"), c.metal);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Notices(), c.notices);
    if (c.started) {
      std::optional<Core::GameSaveData> saved;
      ASSERT_TRUE(session->Saves()->TryLoad(saved));
      bool mineSaved = false;
      for (const Core::BuildingSaveData& row : saved->Buildings)
        mineSaved = mineSaved || row.DefinitionId == "CrystalMine";
      EXPECT_TRUE(mineSaved);
    }
    End(runtime);
  }
}

// The quest journal's own pack pays a short build; a build refused after the approval puts the
// same pack back into the journal.
TEST_F(CrateApprovalTest, AQuestJournalPackPaysAShortBuildAndComesBackWhenItIsRefused) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "built");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    Quests::QuestService& quests = *session->Quests();
    Quests::QuestPackCrates journalPacks(quests);
    Testing::CrateOwnersSeam::Set(*session, &journalPacks, &event, &choice);
    Core::QuestResourcePack pack;
    pack.Metal = 1'000;
    pack.Crate = Core::CrateSnapshot179{"SND-001", 1, 5, "Günlük", "Daily", "Chest", {{"Metal", 1'000}}};
    quests.Journal().Packs["daily:20454:20"] = pack;
    SetStock("Metal", 10);
    ASSERT_TRUE(hud->Actions().OfferResourceCrates("build", Mine(), Screen(), After()));
    if (refused) {
      std::vector<Core::BuildingSaveData> rows = session->Buildings()->ToSnapshot();
      rows[0].Level = 1;
      session->Buildings()->LoadFromSnapshot(rows);
    }
    Testing::UiDriver ui{runtime};
    ASSERT_TRUE(ui.Click(Confirm()->GetGameObject()));
    EXPECT_EQ(Mines(), refused ? 0u : 1u);
    const auto& packs = quests.Journal().Packs;
    if (refused) {
      ASSERT_EQ(packs.count("daily:20454:20"), 1u);
      EXPECT_EQ(packs.at("daily:20454:20"), pack);
      EXPECT_DOUBLE_EQ(Stock("Metal"), 10);
    } else {
      EXPECT_TRUE(packs.empty());
      EXPECT_DOUBLE_EQ(Stock("Metal"), 10 + 1'000 - 40);
    }
    End(runtime);
  }
}

TEST_F(CrateApprovalTest, ConfirmingOnlineSendsTheActionOnceWithItsPlanAndKeepsTheInput) {
  Testing::FrameDriver runtime;
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  Start(runtime, false, true);
  SetStock("Metal", 10);
  const Engine::Json::Value input = Mine();
  ASSERT_TRUE(hud->Actions().OfferResourceCrates("build", input, Screen(), After()));
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(Confirm()->GetGameObject()));
  EXPECT_FALSE(Confirm()->Interactable()) << "off once submitted";
  hud->RefreshNow();
  EXPECT_FALSE(Confirm()->Interactable());
  ui.Click(Confirm()->GetGameObject());
  Confirm()->OnClick().Raise();
  ASSERT_EQ(client.colonyCommands.size(), 1u) << "one command for every tap";
  EXPECT_EQ(client.colonyCommands[0].action, "build");
  EXPECT_EQ(client.colonyCommands[0].operation, "colony");
  EXPECT_EQ(Engine::Json::WriteCompact(client.colonyCommands[0].values),
            R"({"definition":"CrystalMine","crates":{"Cost":{"Metal":40.0,"Ionex":10.0},"Uses":[{"Source":"quest",)"
            R"("Id":"q1","Choice":null,"Count":1,"Contents":{"Metal":1000}}],"Added":{"Metal":1000},"Error":null,)"
            R"("Ready":true}})");
  EXPECT_EQ(input, Mine()) << "the screen's payload is left as it was";
  EXPECT_EQ(quest.Packs().size(), 1u) << "the server opens them";
  EXPECT_DOUBLE_EQ(Stock("Metal"), 10);
  client.AnswerNext();
  runtime.Step(0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"back", "after"}));
  EXPECT_TRUE(Notices().empty());
  End(runtime);
}

TEST_F(CrateApprovalTest, AFailedServerCommandRedrawsWithTheRoadsTextAndRunsNothingMore) {
  Testing::FrameDriver runtime;
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  Start(runtime, false, true);
  SetStock("Metal", 10);
  ASSERT_TRUE(hud->Actions().OfferResourceCrates("build", Mine(), Screen(), After()));
  Confirm()->OnClick().Raise();
  client.AnswerNext("Bina durumu değişti.");
  runtime.Step(0.02);
  EXPECT_EQ(calls, std::vector<std::string>{"back"});
  EXPECT_EQ(Notices(), std::vector<std::string>{"İşlem tamamlanamadı. Tekrar dene."});
  End(runtime);
}

TEST_F(CrateApprovalTest, ASheetClosedWhileTheCommandRunsGetsNoRedrawAndNoNotice) {
  Testing::FrameDriver runtime;
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  Start(runtime, false, true);
  SetStock("Metal", 10);
  ASSERT_TRUE(hud->Actions().OfferResourceCrates("build", Mine(), Screen(), After()));
  Confirm()->OnClick().Raise();
  hud->Sheets().CloseSheet();
  client.AnswerNext("timeout");
  runtime.Step(0.02);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  EXPECT_FALSE(C().Busy().allianceEconomyBusy);
  End(runtime);
}

TEST_F(CrateApprovalTest, AnApprovedAllianceActionGoesToTheAllianceRoadWithoutItsPrefix) {
  Testing::FrameDriver runtime;
  event.Put("e1", Pack{2, {{"Water", 800}}});
  Start(runtime, false, true);
  SetStock("Water", 300);
  std::vector<std::string> sent;
  Engine::Json::Value payload;
  C().HooksOf<AllianceEconomyHooks>().AllianceOperation = [&](std::string action, Engine::Json::Value values,
                                                              std::function<void()> redraw) -> Engine::Routine {
    sent.push_back(action);
    payload = values;
    if (redraw) redraw();
    co_return;
  };
  ASSERT_TRUE(hud->Actions().OfferResourceCrates("alliance:donate", Payload("resource", "Water"), Screen(), After()));
  Confirm()->OnClick().Raise();
  EXPECT_EQ(sent, std::vector<std::string>{"donate"});
  EXPECT_EQ(payload.Find("resource")->AsString(), "Water");
  ASSERT_NE(payload.Find("crates"), nullptr);
  EXPECT_EQ(payload.Find("crates")->Find("Uses")->AsArray().size(), 1u);
  EXPECT_EQ(calls, std::vector<std::string>{"back"}) << "its redraw is the screen's";
  EXPECT_TRUE(client.colonyCommands.empty());
  End(runtime);
}

TEST_F(CrateApprovalTest, CratesAreOfferedOnlyUnderTheGateAndForACostTheyAloneCanCover) {
  struct Case {
    const char* what;
    const char* action;
    Engine::Json::Value data;
    std::function<void(CrateApprovalTest&)> set;
    bool offered;
  };
  const auto refreshOnly = [](CrateApprovalTest& t) {
    Testing::ServerColonyEconomySeam::Set(*t.session, true);
    t.client.busy = t.client.backgroundRefresh = true;
  };
  const auto nothing = [](CrateApprovalTest&) {};
  const std::vector<Case> cases = {
      {"an ordinary action", "build", Mine(), nothing, true},
      {"an ordinary action during a background refresh", "build", Mine(), refreshOnly, true},
      {"an alliance action during a background refresh", "alliance:donate", Payload("resource", "Water"), refreshOnly,
       false},
      {"an alliance action otherwise", "alliance:donate", Payload("resource", "Water"), nothing, true},
      {"the HUD's economy call running", "build", Mine(),
       [](CrateApprovalTest& t) { t.C().Busy().allianceEconomyBusy = true; }, false},
      {"an action without a cost", "energy", Engine::Json::Value(), nothing, false},
      {"an unknown definition", "build", Payload("definition", "Nowhere"), nothing, false},
      {"a cost the colony pays", "build", Mine(), [](CrateApprovalTest& t) { t.SetStock("Metal", 40); }, false},
      {"a shortfall the crates do not cover", "build", Mine(),
       [](CrateApprovalTest& t) { t.quest.SetCrateCount("q1", 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    client = Testing::FakeArenaRemoteClient();
    quest = Testing::FakeCrateOwner(true);
    quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
    event = Testing::FakeCrateOwner();
    event.Put("e1", Pack{2, {{"Water", 800}}});
    Start(runtime, false, true);
    SetStock("Metal", 10);
    SetStock("Water", 300);
    c.set(*this);
    EXPECT_EQ(hud->Actions().OfferResourceCrates(c.action, c.data, Screen(), {}), c.offered);
    EXPECT_EQ(OnApproval(), c.offered);
    End(runtime);
  }
}

TEST_F(CrateApprovalTest, CratesCanCoverWhatTheColonyLacksAndTheDocksHintSaysSo) {
  Testing::FrameDriver runtime;
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  Start(runtime);
  SetStock("Metal", 10);
  const std::vector<Core::ResourceAmount> small{{Resource("Metal"), 900}};
  const std::vector<Core::ResourceAmount> large{{Resource("Metal"), 1'500}};
  const std::vector<Core::ResourceAmount> paid{{Resource("Metal"), 10}};
  EXPECT_TRUE(Approval().CratesCanCover(small));
  EXPECT_FALSE(Approval().CratesCanCover(large));
  EXPECT_FALSE(Approval().CratesCanCover(paid)) << "nothing to cover";
  EXPECT_TRUE(Approval().CanPayOrOpenCrates(paid));
  EXPECT_TRUE(Approval().CanPayOrOpenCrates(small));
  EXPECT_FALSE(Approval().CanPayOrOpenCrates(large));
  EXPECT_EQ(Approval().CratesHint(), "Eksik kaynaklar envanterdeki kasalardan tamamlanabilir.");
  End(runtime);
}

TEST_F(CrateApprovalTest, TheApprovalSheetDrawsLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    // A folder of its own, so that no case loads the save of the one before.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    quest = Testing::FakeCrateOwner(true);
    quest.Put("q1", Pack{1, {{"Metal", 4'000}, {"Ionex", 0}}});
    quest.Put("q2", Pack{1, {{"Metal", 4'000}, {"Ionex", 0}}});
    choice = Testing::FakeCrateOwner();
    choice.Put("c1", Pack{2, {{"EnergyCrystal", 1'500}, {"Metal", 1'500}}});
    Start(runtime, english);
    for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) SetStock(id, 0);
    // Large amounts, a pooled pair of quest crates and a choice crate, as a grown colony sees them.
    Economy::ResourceCratePlan plan = Approval().Crates()->Quote(
        std::vector<Core::ResourceAmount>{{Resource("Metal"), 7'800.4}, {Resource("EnergyCrystal"), 2'200}});
    ASSERT_TRUE(plan.Ready()) << plan.Error.value_or("");
    Approval().ShowCrateApproval(plan, "build", Mine(), Screen(), {});
    runtime.StepFrames(2, 0.3);

    Testing::UiDriver ui{runtime};
    const std::string path = Testing::ArtifactPath(std::string("crate_approval_") + (english ? "en" : "tr") + ".png");
    ASSERT_TRUE(ui.RenderPng(path).ok);
    const Engine::Image picture = ui.RenderPixels();
    EXPECT_EQ(picture.width, 390);
    EXPECT_EQ(picture.height, 844);
    // Every row inside the screen, each below the one before, and the pinned dock below them all.
    Engine::UI::RectTransform& rows = *hud->Sheets().Content();
    std::optional<Engine::Rect> previous;
    for (size_t i = 0; i < rows.GetGameObject().ChildCount(); ++i) {
      GameObject& row = *rows.GetGameObject().Child(i);
      const Engine::Rect rect = ui.ScreenRect(row);
      SCOPED_TRACE(row.Name());
      EXPECT_GT(rect.height, 0);
      EXPECT_GE(rect.y, 0);
      if (previous) {
        EXPECT_TRUE(rect.y >= previous->y + previous->height - 0.5f || rect.y + rect.height <= previous->y + 0.5f);
      }
      previous = rect;
    }
    // Nothing hidden behind the pinned dock or the screen's edge: every row lies in the viewport.
    const Engine::Rect viewport = ui.ScreenRect(*hud->Sheets().Modal()->FindChild("Viewport"));
    for (size_t i = 0; i < rows.GetGameObject().ChildCount(); ++i) {
      const Engine::Rect rect = ui.ScreenRect(*rows.GetGameObject().Child(i));
      EXPECT_GE(rect.y, viewport.y - 0.5f) << rows.GetGameObject().Child(i)->Name();
      EXPECT_LE(rect.y + rect.height, viewport.y + viewport.height + 0.5f) << rows.GetGameObject().Child(i)->Name();
    }
    const Engine::Rect dock = ui.ScreenRect(*hud->Sheets().Modal()->FindChild("ItemActionDock"));
    EXPECT_LE(dock.y + dock.height, 844);
    EXPECT_EQ(ui.FindByText(english ? "Open crates & continue" : "Kasaları aç ve devam et") != nullptr, true);
    End(runtime);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
