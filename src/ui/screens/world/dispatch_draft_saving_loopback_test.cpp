// A dispatch draft saved by server command over the real session and a real HTTPS exchange with a
// loopback server: the command is on disk before the server sees it, a game stopped before the
// reply offers "Complete pending fleet save" on its next start, and that sends the very same body
// under the same request id, which the colony applies once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/ui/button.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "server/arena_server_client.h"
#include "server/arena_world_transfer_140.h"
#include "session/game_session.h"
#include "testing/loopback_session_fixture.h"
#include "testing/phone_screen.h"
#include "testing/sheet_page.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/screens/world/dispatch_draft_saving.h"
#include "ui/screens/world/dispatch_preparation.h"
#include "ui/screens/world/dispatch_selection.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;

const std::string ColonyPath = Testing::LoopbackSessionFixture::ArenaPath("colony");

// The server's view at the revision; with a world, one the colony takes in.
std::string Answer(int64_t revision, bool world = true, std::optional<int64_t> appliedSource = std::nullopt) {
  Json::Object view;
  view.Set("PlayerId", "p1");
  view.Set("Quests", Json::Object());
  view.Set("Progress", Json::Object());
  view.Set("WorldRevision", revision);
  view.Set("ColonyEconomyProtocol", 1);
  view.Set("ColonyCommandProtocol", 140);
  if (appliedSource) view.Set("AppliedSourceRevision", *appliedSource);
  if (world) {
    const std::string json = R"({"Resources":{"Metal":5}})";
    view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(json));
    view.Set("WorldJson", json);
  }
  return Json::WriteCompact(Json::Value(std::move(view)));
}

class DispatchSaveLoopbackTest : public Testing::LoopbackSessionFixture {
 protected:
  DispatchSaveLoopbackTest() : LoopbackSessionFixture("dispatch") { Testing::UsePhoneScreen(); }
  ~DispatchSaveLoopbackTest() override { Stop(); }

  // A colony at revision 7 whose server owns its economy, signed in as "p1", with raiders and
  // guardians in reserve.
  void Prepare() {
    StartSession();
    Core::FleetSaveData& fleet = *session->Fleet();
    fleet.Inventory.clear();
    fleet.Inventory.push_back({"Unit_Raider", 1, 40, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Guardian", 1, 20, 0, std::nullopt});
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("ColonyEconomy", true);
    connection.Set("AppliedWorldRevision", 7);
    connection.Set("WorldCheckpoint", Json::Parse(R"({"Resources":{"Metal":1}})").Value);
    connection.Set("WorldCheckpointRevision", 7);
    connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{},"WorldRevision":7,)"
                                             R"("ColonyEconomyProtocol":1,"ColonyCommandProtocol":140})")
                                     .Value);
    WriteConnection(std::move(connection));
  }

  // The game from what is on disk with its HUD. The server's world, when newer, is applied once:
  // the fleet command it answers is carried out on the colony as the server did.
  void Boot() {
    StartSession();
    client->Hooks().TryApplyColonyEconomy = [this](const Core::ArenaRemoteView& view, bool acceptedWorldSave) {
      if (view.WorldRevision > client->Connection().AppliedWorldRevision) {
        if (acceptedWorldSave) client->Connection().PendingProgress.reset();
        const std::optional<Json::Value>& pending = client->Connection().PendingColony;
        if (pending && pending->Find("action") && pending->Find("action")->AsString() == "fleet-composition") {
          std::vector<Fleets::FleetUnitRequest> lines;
          for (const Json::Value& entry : pending->Find("entries")->AsArray())
            lines.push_back({entry.Find("unit")->AsString(), static_cast<int32_t>(entry.Find("tier")->AsInt64()),
                             static_cast<int32_t>(entry.Find("count")->AsInt64())});
          session->Fleets()->TrySetComposition(static_cast<int32_t>(pending->Find("slot")->AsInt64()), lines);
          ++applied;
        }
        client->Connection().AppliedWorldRevision = view.WorldRevision;
        client->Connection().WorldCheckpointRevision = view.WorldRevision;
        client->Connection().CachedView->WorldRevision = view.WorldRevision;
      }
      return Server::ColonyMergeOutcome{Server::ColonyMergeOutcome::Kind::Applied, std::nullopt};
    };
    hud = ColonyHud::Create(state, {});
    hud->SetRemote(client);
    frames.Step(0.05);
    ASSERT_TRUE(hud->Built());
  }
  void Stop() {
    if (hud) {
      Engine::Object::Destroy(&hud->GetGameObject());
      frames.Step(0.01);
      hud = nullptr;
    }
    End();
  }

  HudContext& C() { return hud->Context(); }
  std::shared_ptr<DispatchSelection> Draw() {
    hud->Sheets().OpenSheet("Dispatch");
    return DispatchPreparation::DrawDispatchPreparation184(
        C(), "Linked", false, [](const Core::FleetSlotSaveData&) { return true; },
        [](const Core::FleetSlotSaveData&) { return std::string(); }, nullptr);
  }
  Engine::UI::Button* Button(const std::string& name) {
    Engine::GameObject* found = Testing::SheetPage(hud->Sheets()).Find(name);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  std::vector<std::string> Bodies() const { return LoopbackSessionFixture::Bodies("colony"); }

  HudProcessState state;
  ColonyHud* hud = nullptr;
  int applied = 0;
};

TEST_F(DispatchSaveLoopbackTest, ASaveStoppedOnTheWayIsCompletedUnderItsRequestIdAndAppliedOnce) {
  Prepare();
  // The HUD's own refresh of the world finds nothing new; its upload of the colony is stored at 8.
  server.Answer(ArenaPath("world"), Reply(Answer(7, false)));
  server.Answer(ArenaPath("world-save"), Reply(Answer(8, true, 7)));
  server.Answer(ColonyPath, Reply(Answer(9), true));
  Boot();
  std::shared_ptr<DispatchSelection> choice = Draw();
  ASSERT_EQ(choice->Slot, 0);
  choice->Draft->Clear();
  choice->Draft->SetCount("Unit_Raider", 1, 12);
  choice->OnChanged();
  ASSERT_TRUE(Button("LinkedSave") && Button("LinkedSave")->IsInteractable());
  Button("LinkedSave")->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return !Bodies().empty(); })) << client->Error().value_or("no error");
  const std::string sent = Bodies().front();
  const Json::Value body = Json::Parse(sent).Value;
  EXPECT_EQ(body.Find("action")->AsString(), "fleet-composition");
  const std::string requestId = body.Find("requestId")->AsString();
  const Json::Value onDisk = SavedConnection();
  ASSERT_NE(onDisk.Find("PendingColony"), nullptr) << "stored before it left";
  EXPECT_EQ(Json::WriteCompact(*onDisk.Find("PendingColony")), sent);

  // The reply never came; the game starts again from disk.
  Stop();
  server.Answer(ColonyPath, Reply(Answer(9), false));
  Boot();
  choice = Draw();
  EXPECT_EQ(choice->Slot, 0) << "the slot with the pending save comes first";
  EXPECT_EQ(choice->PendingSaveId, std::optional<std::string>(requestId));
  Engine::UI::Button* retry = Button("LinkedCompletePending");
  ASSERT_NE(retry, nullptr);
  ASSERT_TRUE(retry->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(FramesUntil([&] { return retry->IsInteractable(); }));
  retry->OnClick().Raise();
  ASSERT_TRUE(FramesUntil([&] { return Bodies().size() == 2 && !C().Busy().dispatchPreparing; }))
      << client->Error().value_or("no error");
  EXPECT_EQ(Bodies()[1], sent) << "the same body under the same request id";
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(client->LastColonyRequestId(), std::optional<std::string>(requestId));
  EXPECT_EQ(C().SharedWorld().HomeError(),
            std::optional<std::string>(C().English() ? "Pending save completed. Reload the current fleet."
                                                     : "Bekleyen kayıt tamamlandı. Güncel filoyu yükle."));
  EXPECT_EQ(DispatchDraftSaving::DispatchComposition184(session->Fleets()->Slot(0)), "Unit_Raider:1:12");
  EXPECT_EQ(SavedConnection().Find("PendingColony"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
