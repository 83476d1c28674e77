/*
 * Checks the Ark card by opening it through its hook on an offline HUD, reading the visible rows
 * and tapping its buttons. The client is a test double that records colony commands, so the tests
 * compare what would be sent without a server. A scenario runs in a fixed order: Start signs in
 * and opens the frontier, then slots or client fields are changed, and only then is the card
 * opened, because it reads them while it draws. The outcome texts are tested apart from this,
 * without a HUD.
 */
#include "ui/screens/world/ark_dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "server/arena_credential_store.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scripted_web_transport.h"
#include "testing/server_colony_economy_seam.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;
using Engine::GameObject;

constexpr const char* Site = "settlement-c3";

TEST(ArkOutcome207Test, EachOutcomeHasItsTextAndAnyOtherIsAFailedFounding) {
  struct Case {
    // JSON source, not plain text: the inner quotes make "Founded" a string, while 12 and null
    // parse to values of other kinds.
    const char* outcome;
    const char* tr;
    const char* en;
  };
  const Case cases[] = {
      {R"("Founded")", "Sömürge kuruldu.", "Colony founded."},
      {R"("Recalled")", "Filo geri çağrıldı.", "Fleet recalled."},
      {R"("TerritoryLost")", "Hedefin Birlik bağlantısı kayboldu.", "The target lost its alliance connection."},
      {R"("TargetTaken")", "Hedef artık dolu.", "The target is already taken."},
      {R"("NoSite")", "Hedef artık uygun değil.", "The target is no longer available."},
      {R"("MapChanged")", "Hedef artık uygun değil.", "The target is no longer available."},
      {R"("Drifted")", "Kuruluş şartları karşılanamadı.", "The founding conditions were not met."},
      {"12", "Kuruluş şartları karşılanamadı.", "The founding conditions were not met."},
      {"null", "Kuruluş şartları karşılanamadı.", "The founding conditions were not met."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    const Json::Value outcome = Json::Parse(c.outcome).Value;
    EXPECT_EQ(ArkDispatch::Outcome207(&outcome, false), c.tr);
    EXPECT_EQ(ArkDispatch::Outcome207(&outcome, true), c.en);
  }
  // A null pointer is what a mission without an "Outcome" member yields, which differs from the
  // JSON null tested above.
  EXPECT_EQ(ArkDispatch::Outcome207(nullptr, false), "Kuruluş şartları karşılanamadı.");
}

// The world family signed in to a server that speaks the Ark protocol, on the frontier.
class ArkDispatchTest : public ::testing::Test {
 public:
  ArkDispatchTest() : hud(WorldScreens::Rows()) {
    Server::ArenaCredentialStore::Install();
    Engine::Log::SetEchoToStderr(false);
  }
  // Closing in the destructor body matters: the members still exist here, whereas transport,
  // declared last, would otherwise be destroyed before the HUD that points to it.
  ~ArkDispatchTest() override { Stop(); }

  // Tests that call this themselves close the HUD a second time through the destructor, so Close
  // has to accept a HUD that is already closed.
  void Stop() { hud.Close(frames); }
  void Start(bool english, const std::string& section = R"({"Protocol":1})") {
    ASSERT_TRUE(hud.StartHud(frames, english));
    hud.hud->SharedWorld().SetTransport(&transport);
    // Some tests call Start several times on one fixture. A new connection drops the pending
    // command of an earlier case, and the lines below do the same for recorded commands and the
    // last error.
    hud.client.connection = Server::ArenaConnection();
    hud.client.connection.Url = std::string(SharedWorldTest::PlayerBase);
    hud.client.connection.PlayerId = "p-1";
    hud.client.connection.SetBearer(SharedWorldTest::PlayerToken);
    hud.client.configured = true;
    hud.client.colonyCommands.clear();
    hud.client.error.reset();
    // A new generation marks the sign-in as different from the one before, so a card drawn earlier
    // no longer matches.
    ++hud.client.credentialGeneration;
    Testing::ServerColonyEconomySeam::SetSections207(*hud.session, Json::Value(), Json::Parse(section).Value);
    // Queued before the map opens, so that a request made while it opens finds its answer.
    transport.Script(SharedWorldTest::Echoed(200, R"({"State":{"SettledAt":1},"ColonyId":"p-1"})"));
    hud.hud->Context().HooksOf<ReopenHooks>().ShowWorldMap();
    frames.StepFrames(3, 0.02);
    // The card needs the fullscreen frontier: without it the drawing stops before the first row,
    // and the row checks would fail for the wrong reason.
    ASSERT_TRUE(Frontier().FrontierFullscreen());
  }
  // A reference into the session's own fleet data. Changes must come before Open, and an index out
  // of range throws.
  Core::FleetSlotSaveData& Slot(size_t index) { return hud.session->Fleet()->Slots.at(index); }
  // Going through the hook also covers its registration in the card's constructor.
  void Open() { hud.hud->Context().HooksOf<FrontierHooks>().ShowArkDispatch207(Site); }
  FrontierScreen& Frontier() { return hud.hud->Feature<FrontierScreen>(); }
  // Texts come in child order, which is the order the card added its rows. Inactive rows are left
  // out, so leftovers of an earlier drawing that are merely hidden do not count.
  std::vector<std::string> Rows() {
    std::vector<std::string> texts;
    GameObject* content = Frontier().FrontierCard()->Find("Viewport/Content");
    for (size_t i = 0; i < content->ChildCount(); ++i)
      if (GameObject* row = content->Child(i); row && row->ActiveSelf())
        for (const std::string& text : ui.TextsOf(*row)) texts.push_back(text);
    return texts;
  }
  // Returns null when the row was not drawn, so a test can tell a missing button from one that
  // does nothing.
  Engine::UI::Button* ButtonOf(const std::string& name) {
    GameObject* found = Frontier().FrontierCard()->Find("Viewport/Content/" + name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }

  Testing::OfflineHud hud;
  Testing::FrameDriver frames;
  Testing::UiDriver ui{frames};
  Testing::ScriptedWebTransport transport;
};

TEST_F(ArkDispatchTest, OnlyIdleFleetsWithAHealthyArkAreOfferedAndTheMissionsFollowInStoredOrder) {
  // The three missions cover the three phase texts. The trailing 7 is no object and must leave no
  // row, nor stop the rows before it.
  Start(false, R"({"Protocol":1,"Missions":[)"
               R"({"Id":"a-1","Phase":"outbound"},)"
               R"({"Id":"a-2","Phase":"returning","Outcome":"MapChanged"},)"
               R"({"Id":"a-3","Phase":"complete","Outcome":"Founded"},7]})");
  Slot(0).State = Core::FleetSlotState::Allocated;
  Slot(0).Entries = {{"Unit_Ark", 1, 0, 2, std::nullopt}};  // damaged only
  Slot(1).State = Core::FleetSlotState::Allocated;
  // The Ark is the second entry here, so the search has to go past the first one.
  Slot(1).Entries = {{"Unit_Raider", 1, 5, 0, std::nullopt}, {"Unit_Ark", 1, 1, 0, std::nullopt}};
  // This fleet has a healthy Ark but is away, which alone must keep it off the card.
  Slot(2).State = Core::FleetSlotState::Outbound;
  Slot(2).Entries = {{"Unit_Ark", 1, 1, 0, std::nullopt}};
  Open();
  const std::vector<std::string> expected = {
      "Kuruluş 50 Flux. Ark yalnız başarılı kuruluşta tüketilir; eskort ayrı dönüşle gelir.",
      "Durumu yenile",
      "Filo 2 · Gönder",
      "Ark hedefe gidiyor.",
      "Geri çağır · 50 Velix",
      "Hedef artık uygun değil. Filo dönüşte.",
      "Sömürge kuruldu. Görev tamamlandı.",
  };
  EXPECT_EQ(Rows(), expected);

  ASSERT_NE(ButtonOf("Ark207Slot1"), nullptr);
  // No frame is stepped between the tap and the check, so the command has to be recorded within
  // the tap itself.
  ButtonOf("Ark207Slot1")->OnClick().Raise();
  ASSERT_EQ(hud.client.colonyCommands.size(), 1u);
  EXPECT_EQ(hud.client.colonyCommands[0].action, "dispatch");
  EXPECT_EQ(hud.client.colonyCommands[0].operation, "ark");
  EXPECT_FALSE(hud.client.colonyCommands[0].intentCheck);
  // The whole JSON text is compared, so the order of the members and the zero-based slot are part
  // of the expectation: "Filo 2" sends slot 1.
  EXPECT_EQ(Json::WriteCompact(hud.client.colonyCommands[0].values),
            std::string(R"({"target":")") + Site + R"(","slot":1,"mapVersion":4})");
  // The card is not redrawn after the dispatch, so this taps a button of the same drawing.
  ButtonOf("Ark207Recalla-1")->OnClick().Raise();
  ASSERT_EQ(hud.client.colonyCommands.size(), 2u);
  EXPECT_EQ(hud.client.colonyCommands[1].action, "recall");
  EXPECT_EQ(Json::WriteCompact(hud.client.colonyCommands[1].values), R"({"mission":"a-1"})");
}

TEST_F(ArkDispatchTest, WithoutTheProtocolOrWhileACommandWaitsTheCardOffersNothing) {
  struct Case {
    const char* what;
    std::string section;
    std::function<void(ArkDispatchTest&)> change;
    std::vector<std::string> rows;
  };
  const std::string closed =
      "Bu kayıt için sunucu sömürge bağlantısı açık değil. Eski sömürgeler otomatik aktarılmadı; hesabını eşitle.";
  const std::string founding = "Kuruluş 50 Flux. Ark yalnız başarılı kuruluşta tüketilir; eskort ayrı dönüşle gelir.";
  // An empty object is enough for a waiting command, as the card tests its presence and not its
  // content. In the last case the text in "Missions" must add no row, and the markup in the error
  // must come through unchanged.
  const std::vector<Case> cases = {
      {"no section", "null", [](ArkDispatchTest&) {}, {closed}},
      {"another protocol", R"({"Protocol":2})", [](ArkDispatchTest&) {}, {closed}},
      {"an unconfigured client",
       R"({"Protocol":1})",
       [](ArkDispatchTest& t) { t.hud.client.configured = false; },
       {closed}},
      {"a command waits",
       R"({"Protocol":1})",
       [](ArkDispatchTest& t) { t.hud.client.connection.PendingColony = Json::Parse("{}").Value; },
       {founding, "Durumu yenile", "Bekleyen koloni işleminin sonucu eşitleniyor."}},
      {"the last command was refused",
       R"({"Protocol":1,"Missions":"none"})",
       [](ArkDispatchTest& t) { t.hud.client.error = "<b>Ark yok</b>"; },
       {founding, "<b>Ark yok</b>", "Durumu yenile", "Hazır, Ark taşıyan bir filo gerekli."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(false, c.section);
    // Applied after Start, which would reset these client fields, and before Open, which reads
    // them.
    c.change(*this);
    Open();
    EXPECT_EQ(Rows(), c.rows);
    Stop();
  }
}

TEST_F(ArkDispatchTest, ATapActsOnlyWhileItsCardIsOnScreenForTheSameAccount) {
  Start(true);
  Slot(0).State = Core::FleetSlotState::Allocated;
  Slot(0).Entries = {{"Unit_Ark", 1, 1, 0, std::nullopt}};
  Open();
  // Row 0 is the founding notice and row 1 the refresh button, so the first fleet offered is row
  // 2.
  ASSERT_EQ(Rows().at(2), "Fleet 1 · Send");
  Engine::UI::Button* send = ButtonOf("Ark207Slot0");
  ASSERT_NE(send, nullptr);
  // The button stays drawn, but the identity captured with it is now out of date, so the tap must
  // do nothing.
  ++hud.client.credentialGeneration;
  send->OnClick().Raise();
  EXPECT_TRUE(hud.client.colonyCommands.empty()) << "drawn for other credentials";

  // Drawing again captures the new generation, so the next refusal can come only from the card
  // having been cleared.
  Open();
  send = ButtonOf("Ark207Slot0");
  // Another card takes the frontier card before the tap lands.
  Frontier().ClearWorldDetails();
  send->OnClick().Raise();
  EXPECT_TRUE(hud.client.colonyCommands.empty());

  // The counterpart to both refusals: a fresh card does send, and a count of exactly one shows
  // that the earlier taps left nothing behind.
  Open();
  ButtonOf("Ark207Slot0")->OnClick().Raise();
  EXPECT_EQ(hud.client.colonyCommands.size(), 1u);
}

// No picture is compared. The test fails only when the card can't be set up or rendered, and the
// language in the file name keeps the second run from overwriting the first.
TEST_F(ArkDispatchTest, PicturesOfTheArkCard) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english);
    Start(english, R"({"Protocol":1,"Missions":[{"Id":"a-1","Phase":"outbound"},)"
                   R"({"Id":"a-2","Phase":"complete","Outcome":"TargetTaken"}]})");
    Slot(1).State = Core::FleetSlotState::Allocated;
    Slot(1).Entries = {{"Unit_Ark", 1, 1, 0, std::nullopt}};
    Open();
    frames.Step(0.05);
    ASSERT_TRUE(
        ui.RenderPng(Testing::ArtifactPath(std::string("ark_dispatch_") + (english ? "en" : "tr") + ".png").string())
            .ok);
    Stop();
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
