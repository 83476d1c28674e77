/*
 * Drives the prologue coach through an offline HUD, with a real session and, where a case needs
 * it, a built ground view, and compares its cards, markers, remembered keys and hook calls with
 * exact expectations. A test calls Start, brings the route to a step, then either calls Refresh or
 * steps frames, and reads the result through the coach's accessors. Finish must close each started
 * case, because the next Start builds a HUD, session and view again. Hooks that the coach calls
 * but does not fill are replaced by recorders in the fixture. The two flags and the call list live
 * in the fixture and outlast a case, so looping tests reset what they use.
 */
#include "ui/hud/chrome/prologue_coach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_scene_test_support.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "engine/core/game_object.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/tutorial_target_graphic.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Step = Economy::PrologueGuide::Step;

std::string TextOf(const Engine::Handle<Engine::UI::Text>& text) { return text ? text->GetText() : "<none>"; }
std::string CaptionOf(Engine::UI::Button* button) {
  GameObject* caption = button ? button->GetGameObject().FindChild("Caption") : nullptr;
  return caption ? caption->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
}
// Asks the whole parent chain, so an object that is itself active under a hidden card counts as
// not shown. Null counts as not shown too.
bool Shown(GameObject* object) { return object && object->ActiveInHierarchy(); }

// The coach over a new colony of the shipped data, with the ground view of its scene when a test
// builds one, and the calls it makes into the slots it does not fill.
class PrologueCoachTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  PrologueCoachTest() : OfflineHud(PrologueCoach::Rows()) {}

  // The ground is built before the HUD so that the coach's first refresh can already find the
  // controller; with `ground` false the controller stays null. The hooks are set afterwards
  // because the HUD's context exists only once StartHud has succeeded. A test that wants a slot
  // empty has to clear it after this call, since Start fills it.
  void Start(bool english = true, bool ground = true) {
    if (ground) controller = ColonyScene::ColonyGroundView::Build(Testing::ShippedDatabase().get());
    ASSERT_TRUE(StartHud(runtime, english));
    HudHooks& hooks = hud->Context().Hooks();
    hooks.ResumeSelvinLessons = [this] { calls.push_back("ResumeSelvinLessons"); };
    // The record tells the two forms apart, so a test that expects the plain name also proves that
    // no way back was passed.
    hooks.OpenFirstFleetGuide208 = [this](std::function<void()> back) {
      calls.push_back(back ? "OpenFirstFleetGuide208 with back" : "OpenFirstFleetGuide208");
    };
    hooks.OpenBuildingType = [this](const std::string& id) { calls.push_back("OpenBuildingType " + id); };
    // Both flags are read at the moment of the call, so a test can flip them after Start and see
    // the effect on the next frame.
    hooks.MiniGameActive = [this] { return miniGame; };
    hooks.ChatOverlayOpen = [this] { return chat; };
  }
  // Fetched from the current HUD at each call; a kept reference would point into the HUD of an
  // earlier case.
  PrologueCoach& Coach() { return hud->Feature<PrologueCoach>(); }
  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  const Core::BuildingDefinition* Kind(const std::string& id) { return session->Database()->GetBuilding(id); }
  // Creates the building idle at its level, with no job to wait for. The kind must be in the data
  // and still have a free fixed slot, as the slot is dereferenced unchecked.
  Economy::BuildingInstance& Place(const std::string& id, int32_t level) {
    return Manager().Create(Kind(id), *Manager().NextFixedSlot(Kind(id)), level, Core::ConstructionState::Idle);
  }
  // Completes the route's first steps as the colony's own buildings.
  void CompleteSteps(int count) {
    // Works from the first step in route order and looks the building up in each pass, so a later
    // step can raise what an earlier one placed. After a count of 1 the current step is Metal Mine
    // level 1; after 3 it is Command Centre level 2.
    for (int i = 0; i < count; ++i) {
      const Step& step = Economy::PrologueGuide::Steps()[i];
      Economy::BuildingInstance* building = Coach().Tutorial()->Building(step);
      if (!building) {
        Place(step.BuildingId, step.Target);
        continue;
      }
      // An existing building gets its level by way of a snapshot: all rows are taken out, the one
      // with the same unique id is changed and everything is loaded back. Matching by id and not
      // by kind leaves other buildings of that kind as they were. The level is set, not raised, so
      // a building above the target would drop to it.
      std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
      for (Core::BuildingSaveData& row : rows)
        if (row.UniqueId == building->UniqueId()) row.Level = step.Target;
      Manager().LoadFromSnapshot(rows);
    }
  }
  // A building sheet that drew its action button for the kind.
  Engine::UI::Button* OpenSheetOf(const std::string& id, bool interactable = true) {
    // The sheet has to be open first, because its content is the button's parent. The button gets
    // its interactable state before it is registered, so the coach's first look at it already sees
    // the final state.
    hud->Sheets().OpenSheet("Sheet " + id);
    Engine::UI::Button& button = hud->Widgets().MakeButton(*hud->Sheets().Content(), "Construct", "BUILD", [] {});
    button.SetInteractable(interactable);
    hud->Context().Hooks().RegisterTutorialAction(id, &button);
    return &button;
  }
  void Refresh() { Coach().RefreshTutorialCard(); }
  // Ends the HUD, the session and the ground view, so that the next case starts afresh.
  void Finish() {
    // The HUD ends first, while the session and the view that the coach reads still exist. The
    // closing step runs one frame with all of them ended, before another case builds its own.
    End(runtime);
    Engine::Object::Destroy(&session->GetGameObject());
    DestroyGround();
    runtime.Step(0.05);
  }
  void DestroyGround() {
    // Makes the call harmless for cases started without a ground, so Finish can use it everywhere.
    if (!controller) return;
    // The controller may sit anywhere below the view's root, so the loop climbs to the topmost
    // object; destroying the controller's own object would leave the rest of the view standing.
    GameObject* root = &controller->GetGameObject();
    while (root->Parent()) root = root->Parent();
    Engine::Object::Destroy(root);
    // The caption stands on a canvas of its own.
    if (GameObject* caption = root->GetScene().FindRoot(ColonyScene::ColonyGroundView::CaptionName))
      Engine::Object::Destroy(caption);
    // Cleared so that a later Finish does not try to destroy the same view again.
    controller = nullptr;
  }
  // This and the next three read the home card. The copy inside a sheet has its own texts, reached
  // through TutorialInline.
  std::string Heading() { return TextOf(Coach().TutorialHome().Title); }
  std::string Message() { return TextOf(Coach().TutorialHome().Message); }
  std::string Status() { return TextOf(Coach().TutorialHome().Status); }
  std::string Locate() { return CaptionOf(Coach().TutorialHome().Locate.Get()); }
  bool HomeShown() { return Coach().TutorialHome().Root && Shown(&Coach().TutorialHome().Root->GetGameObject()); }
  bool CardShown() { return Shown(&Coach().TutorialCard()->GetGameObject()); }
  bool MarkerShown() { return Shown(&Coach().TutorialWorldMarker()->GetGameObject()); }
  // The building's local origin in world space, the point from which the marker's height is
  // measured.
  Engine::Vector3 PositionOf(ColonyScene::GroundPilotBuilding& building) {
    return Engine::SceneTransform::TransformPoint(&building.GetGameObject(), {0, 0, 0});
  }

  Testing::FrameDriver runtime;
  // Null in a case without a ground view and again after DestroyGround.
  ColonyScene::GroundPilotController* controller = nullptr;
  // In the order the hooks were called. Start does not clear it, so a test that starts several
  // cases clears it itself.
  std::vector<std::string> calls;
  bool miniGame = false;
  bool chat = false;
};

// Nothing is built yet, so the route stands at step 1 of 16. The camera part rests on the focused
// key: once it names the current step, further refreshes leave the camera where the player put it.
TEST_F(PrologueCoachTest, ANewColonyOpensOnTheReactorStepAndTheCameraMovesThereOnce) {
  const struct {
    bool english;
    const char* heading;
    const char* status;
    const char* message;
    const char* locate;
  } cases[] = {
      {true, "COLONY TRAINING  1/16", "Void Reactor · Lv. 1",
       "Commander, I'm Selvin. Power first: tap the highlighted Reactor site. Let's start construction together.",
       "Show target"},
      {false, "KOLONİ EĞİTİMİ  1/16", "Void Reaktörü · Sv. 1",
       "Komutan, ben Selvin. Önce enerji: ışıklı Reaktör alanına dokun. İnşaatı birlikte başlatacağız.",
       "Hedefi göster"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    // Each case gets its own data folder, so that what one case saves is not what the next one
    // loads. Being declared before Start, it outlives the session, which Finish ends within the
    // same pass.
    Testing::ScopedDataFolder caseFolder;
    Start(c.english);
    EXPECT_EQ(Heading(), c.heading);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(Locate(), c.locate);
    EXPECT_TRUE(HomeShown());
    EXPECT_FALSE(CardShown());
    // The bar fills by moving its right anchor: no step done gives 0, the finished route gives 1.
    EXPECT_EQ(Coach().TutorialHome().Progress->GetRectTransform()->AnchorMax().x, 0);

    ColonyScene::GroundPilotBuilding* reactor = Coach().TutorialWorldTarget();
    ASSERT_NE(reactor, nullptr);
    EXPECT_EQ(reactor->TechnicalId(), "VoidReactor");
    EXPECT_FLOAT_EQ(controller->TargetCells(), 2.6f);
    // The key is the building id, then "level", then the step's target level, so two steps on the
    // same building have different keys.
    EXPECT_EQ(Coach().TutorialFocusedKey(), "VoidReactor:level:1");
    // Once: the player pans away and the coach leaves the camera be.
    controller->FocusOn({0, 0.5f, 1});
    // The baseline is what the controller reports and not the point passed in, so the comparison
    // holds whatever FocusOn makes of its argument.
    const Engine::Vector3 panned = controller->Focus();
    runtime.StepFrames(3, 0.3);
    EXPECT_FLOAT_EQ(controller->Focus().x, panned.x);
    EXPECT_FLOAT_EQ(controller->Focus().z, panned.z);
    Finish();
  }
}

// The route can start before its view exists. The focus must then count as not done, or the camera
// would never go to the reactor after the view appears.
TEST_F(PrologueCoachTest, WithoutTheGroundViewNothingMovesAndTheNextRefreshTriesAgain) {
  Start(true, false);
  EXPECT_EQ(Coach().TutorialFocusedKey(), "");
  EXPECT_EQ(Coach().TutorialWorldTarget(), nullptr);
  runtime.StepFrames(2, 0.3);
  EXPECT_FALSE(MarkerShown());
  controller = ColonyScene::ColonyGroundView::Build(session->Database());
  // Refresh is not called here: the stepped frames alone must make the coach try again and find
  // the new view.
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Coach().TutorialFocusedKey(), "VoidReactor:level:1");
  EXPECT_FLOAT_EQ(controller->TargetCells(), 2.6f);
  EXPECT_TRUE(MarkerShown());

  // The ground view is built anew: the marker finds the new view's reactor, never the old one.
  DestroyGround();
  runtime.Step(0.05);
  runtime.Step(0.05);
  EXPECT_FALSE(MarkerShown());
  controller = ColonyScene::ColonyGroundView::Build(session->Database());
  runtime.StepFrames(2, 0.3);
  // The target is looked up again by the kind remembered with it, since the earlier handle went
  // with its view.
  ASSERT_NE(Coach().TutorialWorldTarget(), nullptr);
  EXPECT_TRUE(MarkerShown());
  Finish();
}

// Follows one step change from end to end: announcement, the next building's sheet, the framed
// button, the closed sheet and at last the camera's move. Each stage depends on the state left by
// the one before.
TEST_F(PrologueCoachTest, ACompletedStepIsAnnouncedThenTheRightSheetFramesItsButton) {
  Start();
  CompleteSteps(1);
  Refresh();
  // Both names come from different places: the completed one from the step the card showed last,
  // the next one from the route as it stands now. One step done makes the heading 2/16.
  EXPECT_EQ(Message(), "Void Reactor · Lv. 1 completed. Next: Metal Mine · Lv. 1.");
  EXPECT_EQ(Status(), "Completed · Next objective");
  EXPECT_EQ(Heading(), "COLONY TRAINING  2/16");
  EXPECT_TRUE(Coach().TutorialNext());
  // While the announcement shows the camera waits and the marker hides.
  EXPECT_EQ(Coach().TutorialFocusedKey(), "VoidReactor:level:1");
  runtime.Step(0.05);
  EXPECT_FALSE(MarkerShown());

  // Opening the next step's building answers the announcement, so the inline card goes straight to
  // that step's instructions.
  Engine::UI::Button* button = OpenSheetOf("MetalMine");
  ASSERT_NE(Coach().TutorialInline(), nullptr);
  EXPECT_FALSE(Coach().TutorialNext());
  const std::string rightPlace =
      "You're in the right place. Check the cost and time, then tap the highlighted CONSTRUCT button below.";
  EXPECT_EQ(TextOf(Coach().TutorialInline()->Message), rightPlace);
  EXPECT_EQ(TextOf(Coach().TutorialInline()->Status), "Startup support · No resource cost");
  EXPECT_EQ(CaptionOf(Coach().TutorialInline()->Locate.Get()), "Locate on map");
  ASSERT_NE(Coach().TutorialButtonMarker(), nullptr);
  // The frame is a child of the button itself, so it follows the button when the rows scroll and
  // goes when the sheet destroys it.
  EXPECT_EQ(Coach().TutorialButtonMarker()->GetGameObject().Parent(), &button->GetGameObject());
  EXPECT_TRUE(Shown(&Coach().TutorialButtonMarker()->GetGameObject()));
  // The inline card stands just above the scrolling rows.
  GameObject* sheet = hud->Sheets().Modal();
  EXPECT_EQ(sheet->FindChild("TutorialInline")->SiblingIndex() + 1, sheet->FindChild("Viewport")->SiblingIndex());
  EXPECT_FALSE(HomeShown());

  // The frame shows only while the button can be pressed.
  button->SetInteractable(false);
  // The coach does not hear of the button's change; it reads the interactable state when it
  // redraws, hence the refresh.
  Refresh();
  EXPECT_FALSE(Shown(&Coach().TutorialButtonMarker()->GetGameObject()));

  hud->Sheets().CloseSheet();
  // The inline card and the registered kind must go together. A kind left behind would make the
  // coach treat the closed sheet as still open.
  EXPECT_EQ(Coach().TutorialInline(), nullptr);
  EXPECT_EQ(Coach().TutorialBuildingId(), "");
  Refresh();
  EXPECT_EQ(Message(),
            "Metal is the foundation of new buildings. Mining starts once construction finishes. Tap the "
            "highlighted building.");
  // The camera moves only now: the announcement held it on the reactor, and here neither
  // announcement nor sheet stands in the way.
  EXPECT_EQ(Coach().TutorialFocusedKey(), "MetalMine:level:1");
  Finish();
}

TEST_F(PrologueCoachTest, ARouteMovedBackBySnapshotIsNeverAnnouncedAsCompleted) {
  Start();
  // Taken before any step is done, so loading it later undoes all three at once.
  const std::vector<Core::BuildingSaveData> before = Manager().ToSnapshot();
  CompleteSteps(3);
  Refresh();
  // Three steps at once: the one the card showed is the one named.
  EXPECT_EQ(Message(), "Void Reactor · Lv. 1 completed. Next: Command Centre · Lv. 2.");
  // A server snapshot without the reactor's and mine's levels: the route is back at its start.
  Manager().LoadFromSnapshot(before);
  // The observed key must follow the route backwards without a completion being announced. A mere
  // difference between the old and new key is therefore not enough; the step shown before must
  // really be done.
  Refresh();
  EXPECT_FALSE(Coach().TutorialNext());
  EXPECT_EQ(Coach().TutorialObservedKey(), "VoidReactor:level:1");
  EXPECT_EQ(Message().find("completed"), std::string::npos) << Message();
  EXPECT_EQ(Heading(), "COLONY TRAINING  1/16");
  // Moving forward again is announced again.
  CompleteSteps(1);
  Refresh();
  // The key was brought back to the reactor by the previous refresh, so the same completion can be
  // announced a second time.
  EXPECT_EQ(Message(), "Void Reactor · Lv. 1 completed. Next: Metal Mine · Lv. 1.");
  Finish();
}

// Each row brings the route to a step, changes one circumstance and names the texts that must
// follow. With 3 steps done the current step is Command Centre level 2, with 1 it is Metal Mine
// level 1.
TEST_F(PrologueCoachTest, TheCardSaysWhatTheCurrentStepNeeds) {
  // Seconds left on the job: 65 is one minute and five seconds, shown as "1m 05s".
  const int64_t runs = 65;
  const struct {
    const char* name;
    int completed;
    std::function<void(PrologueCoachTest&)> arrange;
    const char* message;
    const char* status;
    const char* locate;
  } cases[] = {
      {"a running job", 3,
       [](PrologueCoachTest& t) {
         const int64_t now = t.session->Clock()->Now();
         // The job began 10 seconds ago and ends 65 from now. It is the step's own building that
         // is being upgraded, so the card reports progress instead of a refusal.
         t.Manager().CommandCenterInstance()->RestoreState(Core::ConstructionState::Upgrading,
                                                           Core::Countdown(now - 10, now + runs));
       },
       "The crew is working. The building will be ready when the timer ends. You can explore while you wait.",
       "In progress · 1m 05s", "View colony"},
      {"an upgrade in its sheet", 3, [](PrologueCoachTest& t) { t.OpenSheetOf("CommandCenter"); },
       "You're in the right place. Check the cost and time, then tap the highlighted UPGRADE button below.",
       "Startup support · No resource cost", "Locate on map"},
      {"a step the route no longer pays for", 3,
       [](PrologueCoachTest& t) {
         // Uses up the route's support for this very level. The message stays the same, but the
         // status stops promising that the step costs nothing.
         ASSERT_TRUE(t.session->Prologue()->TryConsume("CommandCenter", Economy::PrologueWork::Building, 2));
         t.OpenSheetOf("CommandCenter");
       },
       "You're in the right place. Check the cost and time, then tap the highlighted UPGRADE button below.",
       "Cost and time below", "Locate on map"},
      {"another building's sheet", 3, [](PrologueCoachTest& t) { t.OpenSheetOf("MetalMine"); },
       "This is another building. Tap Show target to return to the tutorial objective.", "Command Centre · Lv. 2",
       "Show target"},
      {"a step the rules refuse", 1,
       [](PrologueCoachTest& t) {
         // Here the busy building is not the step's own: the Command Centre holds the builder for
         // an hour while the step asks for a Metal Mine, so the card gives the reason for the
         // wait.
         const int64_t now = t.session->Clock()->Now();
         t.Manager().CommandCenterInstance()->RestoreState(Core::ConstructionState::Upgrading,
                                                           Core::Countdown(now - 10, now + 3'600));
       },
       "The builder is busy. We will continue when the current job finishes.", "Metal Mine · Lv. 1", "Show target"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Start();
    CompleteSteps(c.completed);
    Refresh();
    // The player leaves the announcement with the locate button.
    Coach().FocusTutorialTarget();
    // Comes after the announcement is left, because an announcement still showing would cover the
    // text the case is about.
    c.arrange(*this);
    Refresh();
    // A case that registered a button is read from the sheet's card, all others from the home
    // card.
    const PrologueCoach::TutorialCoach* inlineCard = Coach().TutorialInline();
    const PrologueCoach::TutorialCoach& shown = inlineCard ? *inlineCard : Coach().TutorialHome();
    EXPECT_EQ(TextOf(shown.Message), c.message);
    EXPECT_EQ(TextOf(shown.Status), c.status);
    EXPECT_EQ(CaptionOf(shown.Locate.Get()), c.locate);
    Finish();
  }
}

// Every case begins with the marker showing and then changes one thing, so a hidden marker can be
// put down to that change alone.
TEST_F(PrologueCoachTest, TheWorldMarkerShowsOnlyOverAClearViewInsideTheSafeArea) {
  struct Case {
    const char* name;
    std::function<void(PrologueCoachTest&)> arrange;
    bool shown;
  };
  const Case cases[] = {
      {"a clear view", [](PrologueCoachTest&) {}, true},
      {"an open sheet", [](PrologueCoachTest& t) { t.hud->Sheets().OpenSheet("Sheet"); }, false},
      {"the open drawer",
       [](PrologueCoachTest& t) {
         // The drawer is no sheet, so it has to hide the marker by a condition of its own; an
         // empty object is enough to stand for it.
         t.hud->Context().SetDrawer(&UiBuilder::Create("Drawer", *t.hud->Safe()).GetGameObject());
       },
       false},
      {"the chat", [](PrologueCoachTest& t) { t.chat = true; }, false},
      {"a mini-game", [](PrologueCoachTest& t) { t.miniGame = true; }, false},
      {"the coach put away",
       [](PrologueCoachTest& t) {
         Testing::UiDriver ui{t.runtime};
         ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLater")));
       },
       false},
      {"the building behind the camera",
       [](PrologueCoachTest& t) {
         // Thirty units behind the eye, along the view's own direction. The projected point alone
         // could still land within the screen, so the depth has to be checked as well.
         Engine::Camera* camera = t.controller->View();
         Engine::SceneTransform::Ensure(t.Coach().TutorialWorldTarget()->GetGameObject())
             .SetPosition(camera->Position() - camera->Forward() * 30.0f);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    // Reset before Start, since the chat and mini-game cases leave their flag set.
    chat = miniGame = false;
    Start();
    runtime.Step(0.05);
    ASSERT_TRUE(MarkerShown());
    c.arrange(*this);
    // No refresh is asked for: the marker is placed or hidden on each frame, so a single step must
    // be enough.
    runtime.Step(0.05);
    EXPECT_EQ(MarkerShown(), c.shown);
    Finish();
  }
}

TEST_F(PrologueCoachTest, TheMarkerStandsAboveTheBuildingAndLeavesAtEachEdgeOfTheSafeArea) {
  Start();
  runtime.Step(0.05);
  ColonyScene::GroundPilotBuilding& target = *Coach().TutorialWorldTarget();
  Engine::Camera& camera = *controller->View();
  const Engine::Vector3 origin = PositionOf(target);
  // The marker aims at a point 2 world units above the building's origin, the coach's
  // MarkerHeightAbove.
  const Engine::Vector3 screen = camera.WorldToScreenPoint(origin + Engine::Vector3{0, 2, 0});
  Engine::UI::RectTransform& marker = *Coach().TutorialWorldMarker()->GetRectTransform();
  EXPECT_EQ(marker.SizeDelta(), (Engine::Vector2{94, 78}));
  const Engine::Vector2 centre = marker.LocalToScreenPoint({0, 0});
  EXPECT_NEAR(centre.x, screen.x, 0.01);
  EXPECT_NEAR(centre.y, screen.y, 0.01);

  // The screen moves linearly with the building on the ground: solve for a world offset that
  // puts the marker's point at a chosen screen point.
  const Engine::Vector3 dx = camera.WorldToScreenPoint(origin + Engine::Vector3{1, 2, 0}) - screen;
  // Together with `dx`, how far the marker's point moves on the screen for one world unit along x
  // and along z.
  const Engine::Vector3 dz = camera.WorldToScreenPoint(origin + Engine::Vector3{0, 2, 1}) - screen;
  auto placeAt = [&](Engine::Vector2 point) {
    // Solves a·dx + b·dz = e by determinants. With dx = (10, 5), dz = (-10, 5) and a wanted shift
    // of (20, 0), det is 100, a is 1 and b is -1, and (10, 5) - (-10, 5) is indeed (20, 0). The
    // two ground axes must not fall on one line on the screen, or det would be 0.
    const float det = dx.x * dz.y - dz.x * dx.y;
    const float ex = point.x - screen.x, ey = point.y - screen.y;
    const float a = (ex * dz.y - dz.x * ey) / det, b = (dx.x * ey - ex * dx.y) / det;
    // Counted from the original position and not from the present one, so that successive calls do
    // not add up. The height stays unchanged, as the solution covers the ground plane only.
    Engine::SceneTransform::Ensure(target.GetGameObject()).SetPosition(origin + Engine::Vector3{a, 0, b});
    runtime.Step(0.05);
  };
  // In screen pixels, the same space as the camera's projected point, so the two can be compared
  // directly.
  const Engine::Rect safe = Engine::UI::ScreenRectOf(*hud->Safe());
  const float left = safe.x, right = safe.x + safe.width, bottom = safe.y, top = safe.y + safe.height;
  const float midX = left + safe.width / 2, midY = bottom + safe.height / 2;
  const struct {
    const char* edge;
    Engine::Vector2 inside;
    Engine::Vector2 outside;
  } cases[] = {
      {"left", {left + 0.5f, midY}, {left - 0.5f, midY}},
      {"right", {right - 0.5f, midY}, {right + 0.5f, midY}},
      {"bottom", {midX, bottom + 0.5f}, {midX, bottom - 0.5f}},
      {"top", {midX, top - 0.5f}, {midX, top + 0.5f}},
  };
  // Each pair lies half a pixel either side of one edge and midway along the other axis, so no
  // other edge can decide the result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    placeAt(c.inside);
    EXPECT_TRUE(MarkerShown());
    placeAt(c.outside);
    EXPECT_FALSE(MarkerShown());
  }
  Finish();
}

TEST_F(PrologueCoachTest, TheSafeAreaTakesItsMinimumEdgesAndNotItsMaximumOnes) {
  // Covers x from -195 to 195 and y from -422 to 422. The point (-195, 0) is in and (195, 0) is
  // out, so areas side by side would never both claim a point on their common edge.
  const Engine::Rect area{-195, -422, 390, 844};
  const struct {
    Engine::Vector2 point;
    bool inside;
  } cases[] = {
      {{-195, 0}, true}, {{195, 0}, false}, {{0, -422}, true}, {{0, 422}, false}, {{194.99f, 421.99f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(PrologueCoach::InsideSafeArea(area, c.point), c.inside);
  }
}

TEST_F(PrologueCoachTest, AfterTheLastStepTheCompletionCardHandsOverOnce) {
  // Without the first-fleet guide the hand-over must still be acknowledged and saved; just the
  // call is missing.
  for (bool guideJoined : {true, false}) {
    SCOPED_TRACE(guideJoined);
    Testing::ScopedDataFolder caseFolder;
    calls.clear();
    Start(true, false);
    if (!guideJoined) hud->Context().Hooks().OpenFirstFleetGuide208 = nullptr;
    // The present time matters: a finish with time 0 brings no completion card.
    session->Prologue()->Finish(session->Clock()->Now());
    Refresh();
    EXPECT_TRUE(Coach().TutorialNotice());
    EXPECT_EQ(Heading(), "COLONY READY");
    EXPECT_EQ(Status(), "16 / 16");
    EXPECT_EQ(Locate(), "Prepare my first fleet");
    EXPECT_EQ(Message(),
              "Next, your first fleet: check the Water Facility mission reward and resource pack, then "
              "visit the shipyard. Collect ships before deploying.");
    EXPECT_EQ(Coach().TutorialHome().Progress->GetRectTransform()->AnchorMax().x, 1);

    const std::filesystem::path save =
        caseFolder.Path() / QuarnHalvane::Session::GameSession::SavesFolder / "debug.json";
    // Removed first, so that the file found after the click can only have been written by the
    // hand-over.
    std::filesystem::remove(save);
    Testing::UiDriver ui{runtime};
    ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLocate")));
    EXPECT_TRUE(session->Prologue()->CompletionAcknowledged());
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(calls, guideJoined ? std::vector<std::string>{"OpenFirstFleetGuide208"} : std::vector<std::string>{});
    EXPECT_EQ(Title(), "<no sheet>");
    EXPECT_FALSE(HomeShown());
    EXPECT_FALSE(CardShown());

    calls.clear();
    // Once acknowledged, the same hook leads to the contextual lessons and no longer to the coach.
    hud->Context().Hooks().OpenTutorial();
    EXPECT_EQ(calls, std::vector<std::string>{"ResumeSelvinLessons"});
    Finish();
  }
}

// A player who minimised the coach and resumes it once the route is done reads the completion
// card first; only its own button hands over.
TEST_F(PrologueCoachTest, ResumingAfterTheLastStepShowsTheCompletionCardAndHandsOverOnlyFromIt) {
  Start(true, false);
  Testing::UiDriver ui{runtime};
  // Put away before the route ends, so the completion finds the coach minimised and shows up as
  // the resume button, not as the card.
  ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLater")));
  session->Prologue()->Finish(session->Clock()->Now());
  Refresh();
  EXPECT_TRUE(CardShown());
  EXPECT_FALSE(HomeShown());
  hud->Sheets().OpenSheet("Menu");
  // Resuming closes the open menu and brings the completion card back, but neither acknowledges it
  // nor calls the fleet guide.
  hud->Context().Hooks().OpenTutorial();
  EXPECT_FALSE(session->Prologue()->CompletionAcknowledged());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Title(), "<no sheet>");
  EXPECT_TRUE(HomeShown());
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(Heading(), "COLONY READY");
  EXPECT_EQ(Status(), "16 / 16");
  ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLocate")));
  EXPECT_TRUE(session->Prologue()->CompletionAcknowledged());
  EXPECT_EQ(calls, std::vector<std::string>{"OpenFirstFleetGuide208"});
  Finish();
}

TEST_F(PrologueCoachTest, TheGuideIsResumableWhileTheCoachOrTheLessonsHaveSomethingToTakeUp) {
  struct Case {
    const char* name;
    bool finished;
    bool acknowledged;
    bool lessons;
    bool resumable;
  };
  // Until the hand-over the coach itself is enough to resume. Afterwards the answer depends on
  // whether the lessons' slot is filled.
  const Case cases[] = {
      {"the route runs", false, false, false, true},
      {"the completion card waits", true, false, false, true},
      {"handed over, no lessons", true, true, false, false},
      {"handed over, the lessons joined", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Start(true, false);
    // Start has filled this slot, so it is emptied here for the cases without lessons.
    if (!c.lessons) hud->Context().Hooks().ResumeSelvinLessons = nullptr;
    if (c.finished) session->Prologue()->Finish(session->Clock()->Now());
    if (c.acknowledged) session->Prologue()->AcknowledgeCompletion();
    EXPECT_EQ(hud->Context().Hooks().GuideResumable(), c.resumable);
    Finish();
  }
}

TEST_F(PrologueCoachTest, AnEndWithoutATimeShowsNoCompletionCard) {
  Start(true, false);
  // A route that ended with time 0 is finished without anything to celebrate: no notice, no card,
  // and the resume goes directly to the lessons.
  session->Prologue()->Finish(0);
  Refresh();
  EXPECT_FALSE(Coach().TutorialNotice());
  EXPECT_FALSE(HomeShown());
  hud->Context().Hooks().OpenTutorial();
  EXPECT_EQ(calls, std::vector<std::string>{"ResumeSelvinLessons"});
  Finish();
}

TEST_F(PrologueCoachTest, LaterLeavesTheResumeButtonWhichSurvivesTheLanguageSwitch) {
  Start(true);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLater")));
  EXPECT_TRUE(Coach().TutorialPaused());
  EXPECT_FALSE(HomeShown());
  EXPECT_TRUE(CardShown());
  // The second line is the current step's title, so the button tells what waits even while the
  // card is away.
  EXPECT_EQ(CaptionOf(Coach().TutorialCard()), "SELVIN · Resume guide\nVoid Reactor · Lv. 1");

  hud->SetEnglish(false);
  runtime.Step(0.05);
  EXPECT_TRUE(Coach().TutorialPaused());
  // The rebuild makes new cards but must keep this key; an empty one would send the camera to the
  // reactor again.
  EXPECT_EQ(Coach().TutorialFocusedKey(), "VoidReactor:level:1");
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(CaptionOf(Coach().TutorialCard()), "SELVIN · Rehbere dön\nVoid Reaktörü · Sv. 1");

  // The button is asked for anew, because the one shown before the language switch was replaced.
  ASSERT_TRUE(ui.Click(Coach().TutorialCard()->GetGameObject()));
  EXPECT_FALSE(Coach().TutorialPaused());
  EXPECT_TRUE(HomeShown());
  EXPECT_FALSE(CardShown());
  Finish();
}

// The level plates over the colony keep clear of these areas, in screen pixels (two a unit here):
// the home card's or the resume button's own rectangle while it shows, and nothing over a sheet or
// once the route is handed over.
TEST_F(PrologueCoachTest, TheCardAreasAreTheShownCardOrResumeButtonInPixels) {
  // Twice 390 by 844, which gives the two pixels a unit used in the expected rectangles.
  Engine::UI::Canvas::SetScreenSize({780, 1688});
  Start(true, false);
  // 8 in from each side, 128 to 284 above the bottom; the button 58 in, 72 from the right, 154 to 204.
  const Engine::Rect home(16, 256, 748, 312);
  // From the units: 58 and 154 double to 116 and 308, the width 390 - 58 - 72 = 260 to 520, and
  // the height 204 - 154 = 50 to 100. The card's 8 and 128 become 16 and 256 in the same way.
  const Engine::Rect resume(116, 308, 520, 100);
  Testing::UiDriver ui{runtime};
  struct Case {
    const char* name;
    std::function<void(PrologueCoachTest&)> arrange;
    std::vector<Engine::Rect> areas;
  };
  // The order is part of the test: each row starts from what the previous one left, so a row
  // cannot be moved or dropped alone.
  const Case cases[] = {
      {"the card", [](PrologueCoachTest&) {}, {home}},
      {"put away", [&ui](PrologueCoachTest&) { ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLater"))); }, {resume}},
      {"a sheet over the resume button", [](PrologueCoachTest& t) { t.hud->Sheets().OpenSheet("Sheet"); }, {}},
      {"resumed",
       [&ui](PrologueCoachTest& t) {
         t.hud->Sheets().CloseSheet();
         // The resume button is hidden while the sheet is open; this refresh shows it again, so
         // that the click can reach it.
         t.Refresh();
         ASSERT_TRUE(ui.Click(t.Coach().TutorialCard()->GetGameObject()));
       },
       {home}},
      {"a sheet over the card", [](PrologueCoachTest& t) { t.hud->Sheets().OpenSheet("Sheet"); }, {}},
      {"the route handed over",
       [&ui](PrologueCoachTest& t) {
         t.hud->Sheets().CloseSheet();
         t.session->Prologue()->Finish(t.session->Clock()->Now());
         t.Refresh();
         ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLocate")));
       },
       {}},
  };
  // One colony through the cases in turn, as a player meets them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    Refresh();
    runtime.Step(0.05);
    EXPECT_EQ(Coach().CardAreas(), c.areas);
  }
  Finish();
  // The screen size is shared by all canvases and not tied to the fixture, so it is set back for
  // the tests that follow.
  Engine::UI::Canvas::SetScreenSize({390, 844});
}

// The store needs both conditions lifted: an old account in the prologue still does not see it,
// nor does a new account without one.
TEST_F(PrologueCoachTest, TheStoreStaysHiddenForTheRouteAndANewAccount) {
  const struct {
    bool prologue;
    int64_t age;
    bool shown;
  } cases[] = {
      {true, 100'000, false},
      {false, 899, false},
      {false, 900, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prologue << " " << c.age);
    Testing::ScopedDataFolder caseFolder;
    Start(true, false);
    // Loading nothing leaves the session without a running route, so the account's age alone
    // decides.
    if (!c.prologue) session->Prologue()->LoadFrom(nullptr);
    // The age is made by moving the creation time back. NewAccountSeconds is still part of the
    // hidden period: 899 hides the store and 900 shows it.
    session->Progression()->AccountCreatedTimestamp = session->Clock()->Now() - c.age;
    Refresh();
    for (const char* name : {"Shop", "Offers"}) {
      SCOPED_TRACE(name);
      GameObject* button = hud->Safe()->GetGameObject().FindChild(name);
      ASSERT_NE(button, nullptr);
      // The button's own flag is read, so a hidden parent cannot pass for a hidden store.
      EXPECT_EQ(button->ActiveSelf(), c.shown);
    }
    Finish();
  }
}

TEST_F(PrologueCoachTest, TheInfoSheetReturnsToTheRegisteredBuilding) {
  Start(true, false);
  OpenSheetOf("VoidReactor");
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialInfo")));
  EXPECT_EQ(Title(), "Selvin · Colony training");
  EXPECT_NE(ui.FindByText("Void Reactor · Lv. 1"), nullptr);
  EXPECT_NE(ui.FindByText("The reactor powers the colony. A power shortage slows production."), nullptr);
  EXPECT_NE(ui.FindByText("Startup support covers this step. It costs no resources; the building completes on its "
                          "real timer."),
            nullptr);
  // The info sheet took the building sheet's place, yet going back must name the building that was
  // registered when it opened.
  hud->Sheets().BackSheet();
  EXPECT_EQ(calls, std::vector<std::string>{"OpenBuildingType VoidReactor"});

  // Opened from the home card nothing was registered: back closes.
  hud->Sheets().CloseSheet();
  Coach().OpenTutorialInfo();
  hud->Sheets().BackSheet();
  EXPECT_EQ(Title(), "<no sheet>");
  Coach().OpenTutorialInfo();
  // The sheet's own resume button closes it as well, without needing a registered building.
  ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialResume")));
  EXPECT_EQ(Title(), "<no sheet>");
  Finish();
}

// The paused guide's resume button and the ground's hint line share the bottom of the view: both
// must read whole, neither over the other.
TEST_F(PrologueCoachTest, TheResumeButtonAndTheGroundsHintLineDrawApartInBothLanguages) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Testing::ScopedDataFolder caseFolder;
    Start(english);
    // The ground view hears the HUD's language through the overlay the app binds to the HUD.
    controller->GetGameObject().AddComponent<ColonyScene::FakeOverlay>()->english = english;
    Testing::UiDriver ui{runtime};
    ASSERT_TRUE(ui.Click(*ui.FindByName("TutorialLater")));
    runtime.StepFrames(2, 0.3);
    ASSERT_TRUE(CardShown());
    GameObject* ground = ui.FindByName(ColonyScene::ColonyGroundView::CaptionName);
    ASSERT_NE(ground, nullptr);
    GameObject* hint = ground->FindChild("Caption");
    ASSERT_NE(hint, nullptr);
    const Engine::Rect card = ui.ScreenRect(Coach().TutorialCard()->GetGameObject());
    const Engine::Rect line = ui.ScreenRect(*hint);
    // One must lie wholly above the other; touching edges are allowed. Their horizontal positions
    // are not considered, so standing side by side at the same height would fail.
    EXPECT_TRUE(card.y >= line.y + line.height || line.y >= card.y + card.height)
        << "card " << card.y << "+" << card.height << ", hint line " << line.y << "+" << line.height;
    // Leaves a picture for each language among the test artifacts. The test asks only that it
    // could be rendered, not what it shows.
    ASSERT_TRUE(
        ui.RenderPng(Testing::ArtifactPath(std::string("guide_resume_") + (english ? "en" : "tr") + ".png").string())
            .ok);
    Finish();
  }
}

TEST_F(PrologueCoachTest, TextsForKindsAndRefusalsTheRouteDoesNotName) {
  Start(true, false);
  // An unknown kind must yield a title with its raw id instead of failing, as the data may lack
  // what a step names.
  EXPECT_EQ(Coach().TutorialTitle(Step{"NoSuchKind", 3, false}), "NoSuchKind · Lv. 3");
  EXPECT_EQ(Coach().TutorialExplanation(Step{"CommandCenter", 2, false}),
            "The Command Centre unlocks buildings and higher levels. Its requirements appear in the building screen.");
  using Economy::BuildingActionResult;
  // This refusal has a text of its own; the one after it has none and gets the general pointer to
  // the building screen.
  EXPECT_EQ(Coach().TutorialBlock(BuildingActionResult::CommandCenterLevelTooLow), "Upgrade the Command Centre first.");
  EXPECT_EQ(Coach().TutorialBlock(BuildingActionResult::MaxLevelReached),
            "Check the action requirements in the building screen.");
  Finish();
}

}  // namespace
}  // namespace QuarnHalvane::UI
