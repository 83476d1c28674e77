// Every control the HUD draws enabled does something when tapped. The walk starts on the colony
// view of a new colony as the app composes it, taps each enabled button of the chrome and each
// building's plate, and walks on into every sheet and drawer tab those open, tapping each enabled
// button there in turn from a fresh approach. A tap that leaves the screens, the ground view, the
// colony's record and the settings exactly as they were is a control that promises what it does
// not do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app_scenes.h"
#include "app/colony_scene_touch_test_support.h"
#include "colony_scene/colony_presentation_bridge.h"
#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/save/game_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/system_browser.h"
#include "engine/json/json_record.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/web_request.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/sheet_page.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/kit/quarn_navigation_art.h"
#include "ui/screens/arena/arena_panel.h"
#include "ui/screens/exploration/exploration_panel.h"
#include "ui/screens/mail/mail_panel.h"
#include "ui/screens/menus/navigation_drawer.h"
#include "ui/screens/minigames/mini_game_player.h"
#include "ui/screens/quests/quest_panel.h"

namespace QuarnHalvane::App {
namespace {

using Engine::GameObject;

// One step from the colony view: a building's plate (the building type the plate stands over),
// or the n-th enabled button of that name on the panel on top.
struct Tap {
  std::string plate;
  std::string control;
  size_t occurrence = 0;

  std::string Label() const {
    if (!plate.empty()) return "plate " + plate;
    return occurrence == 0 ? control : control + " #" + std::to_string(occurrence + 1);
  }
};

// A panel the walk reached, and the taps that reach it from the colony view.
struct Place {
  std::string label;
  std::vector<Tap> path;
};

bool Shown(const GameObject& object) { return object.ActiveInHierarchy() && !object.IsDestroyPendingInHierarchy(); }

// The buttons a player can tap: shown and interactable. A button with no listener and no
// transition is a surface that only keeps taps from what lies below it, not a control.
void CollectControls(GameObject& object, std::vector<Engine::UI::Button*>& found) {
  if (!Shown(object)) return;
  if (auto* button = object.GetComponent<Engine::UI::Button>())
    if (button->IsInteractable() &&
        (button->OnClick().HasHandlers() || button->GetTransition() != Engine::UI::Transition::None))
      found.push_back(button);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectControls(*object.Child(i), found);
}

// A control drawn as the window's back arrow or close cross, or a backdrop that closes what lies
// over it: leaving its panel is all it promises.
bool Leaves(const Engine::UI::Button& button) {
  if (button.GetTransition() == Engine::UI::Transition::None) return true;
  const GameObject* art = button.GetGameObject().FindChild("NavigationArt");
  const auto* icon = art ? art->GetComponent<UI::QuarnNavigationArt>() : nullptr;
  return icon && icon->Symbol() != UI::QuarnNavigationArt::Kind::Info;
}

// A graphic as drawn: where it lies on the screen, its texture and its mesh (positions, colours
// and texture coordinates), to a hundredth.
std::string Drawn(Engine::UI::Graphic& graphic) {
  uint64_t hash = 1469598103934665603ull;
  const auto mix = [&hash](float value) {
    hash = (hash ^ static_cast<uint64_t>(static_cast<int64_t>(std::lround(value * 100)))) * 1099511628211ull;
  };
  if (const auto* rect = graphic.GetGameObject().GetComponent<Engine::UI::RectTransform>()) {
    const Engine::Rect screen = Engine::UI::ScreenRectOf(*rect);
    for (float value : {screen.x, screen.y, screen.width, screen.height}) mix(value);
  }
  mix(static_cast<float>(graphic.MainTexture()));
  for (const Engine::UI::UIVertex& vertex : graphic.Mesh().vertices)
    for (float value : {vertex.position.x, vertex.position.y, vertex.color.r, vertex.color.g, vertex.color.b,
                        vertex.color.a, vertex.uv.x, vertex.uv.y})
      mix(value);
  return " g" + std::to_string(hash);
}

// What the screens show, object by object: each shown object under its path of names and places
// among its siblings, with its text, its drawing, its fade and whether it answers.
using Drawing = std::map<std::string, std::string>;

void Describe(const GameObject& object, const std::string& path, Drawing& out) {
  if (!Shown(object)) return;
  std::string& line = out[path];
  if (const auto* text = object.GetComponent<Engine::UI::Text>()) line += "=" + text->GetText();
  if (auto* graphic = object.GetComponent<Engine::UI::Graphic>(); graphic && graphic->IsActiveAndEnabled())
    line += Drawn(*graphic);
  if (const auto* group = object.GetComponent<Engine::UI::CanvasGroup>()) line += " a" + std::to_string(group->Alpha());
  if (const auto* button = object.GetComponent<Engine::UI::Button>()) line += button->IsInteractable() ? " on" : " off";
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (const GameObject* child = object.Child(i))
      Describe(*child, path + "/" + child->Name() + "#" + std::to_string(i), out);
}

// Everything a tap may change: the screens, where the ground view looks, the colony's record
// and the settings.
struct State {
  Drawing screens;
  std::string ground;
  std::string record;
  // A mini-game run: its picture moves by itself, so the walk leaves it out of the screens and
  // reads the run's own state instead.
  std::string run;
};

// The walk goes in English, as the player who met these controls did; the Turkish screens hold
// the same controls.
// The shared world's requests, refused at once as by a machine that cannot be reached: a tap that
// sends one shows its refusal in the same frame, whatever the build's speed, and no test reaches a
// resolver or a network.
class UnreachableTransport final : public Server::IWebTransport {
 public:
  std::unique_ptr<Server::WebOperation> Send(Server::WebRequest request) override {
    return std::make_unique<Refused>(std::move(request));
  }

 private:
  class Refused final : public Server::WebOperation {
   public:
    explicit Refused(Server::WebRequest request) : request(std::move(request)) {
      response.Outcome = Server::WebOutcome::ConnectionFailed;
    }
    const Server::WebRequest& Request() const override { return request; }
    bool IsDone() const override { return true; }
    const Server::WebResponse& Response() const override { return response; }

   private:
    Server::WebRequest request;
    Server::WebResponse response;
  };
};

class ControlWalkScenarioTest : public ::testing::Test {
 public:
  // Deep enough for the menu's entries, a hub's rows and the sheets they lead to.
  static constexpr size_t MaxDepth = 4;

  void SetUp() override {
    // An address handed to the system's browser is what such a tap changes.
    Engine::SystemBrowser::ReplaceForTests([this](std::string_view url) {
      browsed += std::string(url) + "\n";
      return true;
    });
    ColonySceneTouch::PrepareProcess();
    Engine::Settings::Shared().SetInt(UI::ColonyHud::EnglishSetting, 1);
    // The colony scene as the app composes it (the ground view, its plates and the HUD), with its
    // session on the fake clock.
    Engine::SceneManager& scenes = runtime.GetRuntime().Scenes();
    RegisterScenesWithColony(scenes, [](Engine::Scene& scene) {
      QuarnHalvane::Session::GameSession::Create(QuarnHalvane::Session::GameScenes::Database(), true,
                                                 QuarnHalvane::Session::GameBootstrap::ProductionSaveKey());
      BuildColonyViews(scene);
    });
    ASSERT_TRUE(scenes.LoadSceneAsync(QuarnHalvane::Session::GameScenes::ColonyScene).ok);
    for (int i = 0; i < 40 && !(session && session->IsReady()); ++i) {
      runtime.Step(0.2);
      session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
    }
    ASSERT_TRUE(session && session->IsReady());
    Settle();
    hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
    controller = Engine::FindFirstObjectByType<ColonyScene::GroundPilotController>();
    ASSERT_TRUE(hud && hud->Built());
    hud->SharedWorld().SetTransport(&unreachable);
    ASSERT_NE(controller, nullptr);
    const Engine::Vector3 at = controller->Focus();
    const Engine::Vector2 x = controller->PanXLimits();
    const Engine::Vector2 z = controller->PanZLimits();
    farAway = {at.x - x.x > x.y - at.x ? x.x : x.y, at.y, at.z - z.x > z.y - at.z ? z.x : z.y};
  }
  void TearDown() override { Engine::Settings::Shared().SetInt(UI::ColonyHud::EnglishSetting, 0); }

  std::string Title() const { return Testing::SheetPage(hud->Sheets()).Title(); }
  UI::NavigationDrawer& Drawer() { return hud->Feature<UI::NavigationDrawer>(); }

  // The panel on top, whose controls the player taps: the drawer, else the open sheet, else the
  // whole colony view (null then).
  GameObject* Top() {
    if (Drawer().DrawerShowing()) return hud->Context().Drawer();
    return hud->Sheets().Modal();
  }
  std::vector<Engine::UI::Button*> Controls() {
    std::vector<Engine::UI::Button*> found;
    if (GameObject* top = Top()) {
      CollectControls(*top, found);
      return found;
    }
    for (Engine::UI::Canvas* canvas : Engine::UI::Canvas::LiveCanvases())
      if (canvas->IsRootCanvas()) CollectControls(canvas->GetGameObject(), found);
    return found;
  }
  // Names the panel on top: the drawer's tab, the sheet's title, or the colony view.
  std::string PlaceLabel() {
    if (Drawer().DrawerShowing()) return "drawer tab " + std::to_string(Drawer().DrawerTab());
    if (hud->Sheets().Modal()) return "sheet \"" + Title() + "\"";
    return "colony view";
  }
  // What tells two panels apart: their label and the names of their controls.
  std::string PlaceKey() {
    std::string key = PlaceLabel();
    for (Engine::UI::Button* button : Controls()) key += "|" + button->GetGameObject().Name();
    return key;
  }

  Drawing Screens() {
    Engine::UI::LayoutRebuilder::RebuildPending();
    Drawing out;
    for (Engine::UI::Canvas* canvas : Engine::UI::Canvas::LiveCanvases())
      if (canvas->IsRootCanvas()) Describe(canvas->GetGameObject(), canvas->GetGameObject().Name(), out);
    return out;
  }
  // Where the ground view looks and what it has selected.
  std::string Ground() {
    const Engine::Vector3 focus = controller->Focus();
    const std::string* selected = controller->SelectedId();
    return std::to_string(std::lround(focus.x * 100)) + " " + std::to_string(std::lround(focus.z * 100)) + " " +
           std::to_string(std::lround(controller->TargetCells() * 100)) + " " + (selected ? *selected : "-");
  }
  // The colony's record and the settings.
  std::string Record() {
    return session->BuildSaveData().ToJsonText(Engine::Json::Profile::Save) + "\n" +
           std::to_string(Engine::Settings::Shared().GetInt(UI::ColonyHud::EnglishSetting, -1)) + "\n" + browsed;
  }
  static std::string Run() {
    const UI::MiniGamePlayer* run = UI::MiniGamePlayer::Active();
    if (run == nullptr) return "-";
    return std::string(run->Finished() ? "finished" : "running") + (run->ResultShown() ? " result" : "");
  }
  State Now() { return {Screens(), Ground(), Record(), Run()}; }
  // The two drawings alike but for what moves by itself (a marker's pulse).
  bool Alike(const Drawing& a, const Drawing& b) const {
    auto one = a.begin();
    auto other = b.begin();
    while (one != a.end() || other != b.end()) {
      if (one != a.end() && moving.count(one->first)) {
        ++one;
      } else if (other != b.end() && moving.count(other->first)) {
        ++other;
      } else if (one == a.end() || other == b.end() || *one != *other) {
        return false;
      } else {
        ++one;
        ++other;
      }
    }
    return true;
  }
  bool Alike(const State& a, const State& b) const {
    return a.ground == b.ground && a.record == b.record && a.run == b.run && Alike(a.screens, b.screens);
  }
  // Notes what changes while nothing is tapped, so that it is left out of every comparison.
  void NoteWhatMoves() {
    const Drawing before = Screens();
    Settle();
    const Drawing after = Screens();
    for (const auto& [path, line] : before)
      if (const auto found = after.find(path); found == after.end() || found->second != line) moving.insert(path);
    for (const auto& [path, line] : after)
      if (!before.count(path)) moving.insert(path);
  }

  // One frame past the HUD's next refresh, so that what a tap changed has been drawn.
  void Settle() { runtime.Step(0.3); }

  // Back on the colony view in the walk's language, nothing open.
  void Reset() {
    if (hud->IsEnglish() != english) {
      hud->SetEnglish(english);
      Settle();
    }
    // A mini-game run, the arena task, mail, exploration and arena panels stand over the HUD on
    // canvases of their own.
    if (UI::MiniGamePlayer* run = UI::MiniGamePlayer::Active()) {
      Engine::Object::Destroy(&run->GetGameObject());
      Settle();
    }
    if (auto* tasks = Engine::FindFirstObjectByType<UI::QuestPanel>()) {
      tasks->Close();
      Settle();
    }
    if (auto* mail = Engine::FindFirstObjectByType<UI::MailPanel>(); mail && mail->ListVisible()) {
      mail->Close();
      Settle();
    }
    if (auto* exploration = Engine::FindFirstObjectByType<UI::ExplorationPanel>()) {
      exploration->Close();
      Settle();
    }
    if (auto* arena = Engine::FindFirstObjectByType<UI::ArenaPanel>(); arena && arena->Shown()) {
      arena->CloseWindow();
      Settle();
    }
    // A refusal the shared world left would make the next sign-in's refusal look like no change.
    hud->SharedWorld().SetHomeError(std::nullopt);
    if (!Top()) return;
    if (Drawer().DrawerShowing()) Drawer().ToggleDrawer();
    hud->Sheets().CloseSheet();
    Settle();
  }
  // The tap's control on the panel on top, else (a control of the chrome, under a panel another
  // tap opened) anywhere on the screens; null when there is none.
  Engine::UI::Button* Find(const Tap& tap, bool anywhere = false) {
    std::vector<Engine::UI::Button*> controls = Controls();
    if (anywhere && Top()) {
      controls.clear();
      for (Engine::UI::Canvas* canvas : Engine::UI::Canvas::LiveCanvases())
        if (canvas->IsRootCanvas()) CollectControls(canvas->GetGameObject(), controls);
    }
    size_t seen = 0;
    for (Engine::UI::Button* button : controls)
      if (button->GetGameObject().Name() == tap.control && seen++ == tap.occurrence) return button;
    return nullptr;
  }
  // Runs the tap; false when its control is not there or does not answer.
  bool Perform(const Tap& tap, bool anywhere = false) {
    if (!tap.plate.empty()) {
      // What the ground view does when the plate or the building under it is tapped.
      auto* bridge = Engine::FindFirstObjectByType<ColonyScene::ColonyPresentationBridge>();
      if (!bridge) return false;
      bridge->Select(tap.plate);
      // The ground view opens the building's sheet in the frame after the tap.
      runtime.Step(0.02);
      return true;
    }
    Engine::UI::Button* button = Find(tap, anywhere);
    return button && button->Press();
  }
  bool Reach(const std::vector<Tap>& path) { return Along(path)(); }

  // The taps the panel on top offers, named so that they can be found again.
  std::vector<Tap> Offered(bool plates) {
    std::vector<Tap> taps;
    std::vector<std::string> names;
    for (Engine::UI::Button* button : Controls()) {
      const std::string& name = button->GetGameObject().Name();
      size_t occurrence = 0;
      for (const std::string& before : names) occurrence += before == name;
      names.push_back(name);
      taps.push_back({"", name, occurrence});
    }
    if (plates) {
      std::set<std::string> types;
      for (auto* building : runtime.GetRuntime().Scenes().FindObjectsByType<ColonyScene::GroundPilotBuilding>())
        if (types.insert(building->TechnicalId()).second) taps.push_back({building->TechnicalId(), "", 0});
    }
    return taps;
  }

  // Closes the panel on top as the HUD itself would.
  void CloseTop() {
    if (Drawer().DrawerShowing())
      Drawer().ToggleDrawer();
    else
      hud->Sheets().CloseSheet();
  }

  enum class Outcome { Absent, Nothing, OnlyCloses, Something };
  // Comes by the approach, taps and tells what changed. A tap that leaves just what closing the
  // panel on top leaves is all a close control does, and nothing that promises more does.
  Outcome See(const std::function<bool()>& approach, const Tap& tap, bool anywhere = false) {
    if (!approach() || (tap.plate.empty() && !Find(tap, anywhere))) return Outcome::Absent;
    const Engine::UI::Button* control = tap.plate.empty() ? Find(tap, anywhere) : nullptr;
    const GameObject* top = Top();
    bool onTop = false;
    for (const GameObject* node = control ? &control->GetGameObject() : nullptr; node && top; node = node->Parent())
      onTop = onTop || node == top;
    const bool leaves = control && Leaves(*control);
    const State before = Now();
    if (!Perform(tap, anywhere)) return Outcome::Absent;
    Settle();
    const State after = Now();
    if (Alike(after, before)) return Outcome::Nothing;
    if (onTop && !leaves && !Top() && after.ground == before.ground && after.record == before.record &&
        after.run == before.run && approach()) {
      CloseTop();
      Settle();
      if (Alike(Now(), after)) return Outcome::OnlyCloses;
    }
    return Outcome::Something;
  }

  // From the colony view along the path, then the taps; false when a step is no longer there.
  std::function<bool()> Along(std::vector<Tap> path, std::function<bool()> first = {}) {
    return [this, path = std::move(path), first = std::move(first)] {
      Reset();
      if (first) {
        if (!first()) return false;
        Settle();
      }
      for (const Tap& tap : path) {
        if (!Perform(tap)) return false;
        Settle();
      }
      return true;
    };
  }

  // A control that does nothing where it was found may show what is already so (the tab
  // shown, the view already at home or on the guide's target): it is tried again once another
  // control of its panel has changed the screens, and with the ground view panned away before
  // its panel is reached. It works when it then does something.
  bool AnswersElsewhere(const Place& place, const std::vector<Tap>& offered, const Tap& idleTap) {
    for (const Tap& other : offered) {
      if (other.plate == idleTap.plate && other.control == idleTap.control && other.occurrence == idleTap.occurrence)
        continue;
      std::vector<Tap> path = place.path;
      path.push_back(other);
      if (See(Along(path), idleTap, true) == Outcome::Something) return true;
    }
    return !place.path.empty() && See(Along(place.path,
                                            [this] {
                                              controller->FocusOn(farAway);
                                              return true;
                                            }),
                                      idleTap) == Outcome::Something;
  }

  // Walks every panel reachable within MaxDepth taps, and keeps the controls that changed
  // nothing, each as "<panel> → <control>", and the labels of the panels walked.
  void Walk() {
    std::deque<Place> todo{{"colony view", {}}};
    std::set<std::string> walked;
    while (!todo.empty()) {
      const Place place = todo.front();
      todo.pop_front();
      if (!Reach(place.path)) continue;
      if (!walked.insert(PlaceKey()).second) continue;
      NoteWhatMoves();
      const std::string label = PlaceLabel();
      labels.insert(label);
      const std::vector<Tap> offered = Offered(place.path.empty());
      const std::function<bool()> reach = Along(place.path);
      const std::function<bool()> approach = [&] { return reach() && PlaceLabel() == label; };
      for (const Tap& tap : offered) {
        // A control this approach no longer offers (an earlier tap changed the colony) is left out.
        const Outcome outcome = See(approach, tap);
        if (outcome == Outcome::Absent) continue;
        // A plate is a way in, not a control: the ground under a site whose screen has not joined
        // stays quiet.
        if (!tap.plate.empty() && outcome == Outcome::Something) opened.insert(tap.plate);
        if (!tap.plate.empty() && outcome != Outcome::Something) continue;
        if (outcome != Outcome::Something) {
          if (!AnswersElsewhere(place, offered, tap))
            idle.push_back(label + " → " + tap.Label() +
                           (outcome == Outcome::OnlyCloses ? " (only closes its panel)" : ""));
          continue;
        }
        // The other language is walked by its own case.
        if (place.path.size() + 1 >= MaxDepth || hud->IsEnglish() != english) continue;
        std::vector<Tap> next = place.path;
        next.push_back(tap);
        todo.push_back({label, std::move(next)});
      }
    }
  }

  const bool english = true;
  Testing::ScopedDataFolder data;
  // Every address a tap handed to the system's browser, in order.
  std::string browsed;
  UnreachableTransport unreachable;
  Testing::FrameDriver runtime;
  QuarnHalvane::Session::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
  ColonyScene::GroundPilotController* controller = nullptr;
  std::set<std::string> moving;
  // The corner of the ground view farthest from where the colony opens.
  Engine::Vector3 farAway;
  std::set<std::string> labels;
  // The building types whose plates opened something.
  std::set<std::string> opened;
  std::vector<std::string> idle;
};

std::string Lines(const auto& items) {
  std::string text;
  for (const std::string& item : items) text += "\n  " + item;
  return text;
}

TEST_F(ControlWalkScenarioTest, NoEnabledControlOfANewColonyLeavesEverythingAsItWas) {
  Walk();
  EXPECT_TRUE(idle.empty()) << "enabled controls whose tap changes nothing:" << Lines(idle);
  // The walk reached the menu, every tab of the drawer, and the sheet behind the plate of the one
  // building a new colony stands on.
  for (const std::string reached : {"sheet \"Menu\"", "drawer tab 0", "drawer tab 1", "drawer tab 2"})
    EXPECT_TRUE(labels.count(reached)) << reached << " was not walked; walked:" << Lines(labels);
  EXPECT_TRUE(opened.count("CommandCenter")) << "plates that opened something:" << Lines(opened);
}

}  // namespace
}  // namespace QuarnHalvane::App
