// The mini-game view over a stage of its own: the squad's formation, the steering aim, the
// camera's fit to the view, bursts and landing markers that leave with their bodies, the
// palette, the tones, a missing model, and the pictures of both games and a result.
#include "ui/screens/minigames/mini_game_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/render_texture.h"
#include "engine/settings/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "live/minigames/mini_simulation.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/temp_dir.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/kit/ui_builder.h"
#include "ui/screens/minigames/mini_game_player.h"

namespace QuarnHalvane::UI {
namespace {

using Core::MiniBodyKind;
using Core::MiniKind;
using Engine::Vector3;

// Checks the mini-game view by handing it states edited by the tests and reading back what it
// drew. Most tests call Make for a stage of its own, change a MiniState, call Render and then ask
// the view for positions, aim, flashes or bursts; frames moves the clock on for whatever fades or
// is removed over time. The last two tests go through MiniGamePlayer and a session instead, to
// cover launching, the result screen and the languages.
class MiniGameViewTest : public ::testing::Test {
 protected:
  // Set before a canvas exists, because the tests use fixed phone coordinates such as (195, 830)
  // and the limits 390 and 844.
  MiniGameViewTest() { Testing::UsePhoneScreen(); }

  // The view filling a phone canvas below a 150-unit header, as the player lays it out.
  MiniGameView& Make(MiniKind kind) {
    Engine::GameObject& root = *Engine::GameObject::Create("Canvas");
    Engine::UI::RectTransform& rect = Engine::UI::RectTransform::Require(root);
    root.AddComponent<Engine::UI::Canvas>();
    auto* scaler = root.AddComponent<Engine::UI::CanvasScaler>();
    scaler->SetReferenceResolution({390, 844});
    // Matching on width alone makes one canvas unit one pixel on a screen 390 wide, so the field
    // measures 390 × 694 once the 150-unit header is taken off.
    scaler->SetMatchWidthOrHeight(0);
    Engine::UI::RectTransform& field = UiBuilder::Create("Playfield", rect);
    UiBuilder::Stretch(field, 0);
    field.SetOffsetMax({0, -150});
    MiniGameView& view = *field.GetGameObject().AddComponent<MiniGameView>();
    frames.Step(0.05);
    view.Initialize(kind);
    return view;
  }
  // The screen point at which the view shows a stage point.
  Engine::Vector2 ScreenOf(const MiniGameView& view, Vector3 stagePoint) const {
    // Runs opposite to Aim: stage point to world by adding Origin, world to a pixel of the
    // camera's picture, pixel to a place in the view's rectangle, and from there to the screen.
    const Vector3 pixel = view.StageCamera()->WorldToScreenPoint(MiniGameView::Origin + stagePoint);
    const Engine::UI::RectTransform& rect = *view.GetRectTransform();
    const Engine::Rect area = rect.Rect();
    // Dividing by the picture's size turns the pixel into a fraction of the rectangle, so pixel
    // (360, 550) lands at its centre whatever the view's size. The area's own x and y are added
    // because local coordinates need not start at the rectangle's corner.
    const Engine::Vector2 local{area.x + pixel.x / MiniGameView::TargetWidth * area.width,
                                area.y + pixel.y / MiniGameView::TargetHeight * area.height};
    return rect.LocalToScreenPoint(local);
  }
  static Core::MiniState Seal() { return Live::MiniSimulation::Create(MiniKind::SealProtocol, 1, 1); }

  Testing::FrameDriver frames;
};

TEST_F(MiniGameViewTest, TheSquadStandsInRowsOfFiveBehindTheHeroAndNeverPastTwenty) {
  MiniGameView& view = Make(MiniKind::SealProtocol);
  struct Case {
    int robots;
    std::vector<int> rows;  // figures per row, front first
  };
  // One view draws all three counts in falling order, so the test also proves that figures shown
  // for 23 robots no longer count at 7 and at 0. 23 is cut to 20, which makes four full rows.
  for (const Case& c : {Case{23, {5, 5, 5, 5}}, Case{7, {5, 2}}, Case{0, {}}}) {
    SCOPED_TRACE(c.robots);
    Core::MiniState state = Seal();
    state.Robots = c.robots;
    view.Render(state);
    const std::vector<Vector3> at = view.SquadPositions();
    int total = 0;
    for (int n : c.rows) total += n;
    ASSERT_EQ(view.VisibleSquad(), total);
    ASSERT_EQ(static_cast<int>(at.size()), total);
    // The formation is measured from the ground point at the state's X and Y 16, so the checks
    // hold wherever the field's scale and offset place it.
    const Vector3 base = view.Point(state.X.ToDouble(), 16, 0);
    int i = 0;
    for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
      for (int column = 0; column < c.rows[row]; ++column, ++i) {
        // Each row is centred on its own number of figures: five stand at −1.16, −0.58, 0, 0.58
        // and 1.16, while the two left over from seven stand at ±0.29.
        EXPECT_NEAR(at[i].x - base.x, (column - (c.rows[row] - 1) / 2.0f) * 0.58f, 1e-4f) << i;
        // The first row stands 0.72 back and each further one 0.44 more, so the fourth is at
        // −2.04.
        EXPECT_NEAR(at[i].z - base.z, -0.72f - 0.44f * row, 1e-4f) << i;
      }
    }
  }
}

TEST_F(MiniGameViewTest, AimingFollowsTheFingerAcrossTheFieldAndIgnoresTouchesOutsideTheView) {
  MiniGameView& view = Make(MiniKind::ShieldRicochet);
  struct Case {
    const char* name;
    float x;
    int expected;
  };
  // Stage x from −5 to 5 maps to 0 to 10000, so 2.5 gives (2.5 + 5) × 1000 = 7500. At 6 and −6 the
  // finger is past the field but still inside the view, so the aim is clamped to the nearer end
  // instead of being ignored.
  for (const Case& c : {Case{"left edge", -5, 0}, Case{"centre", 0, 5000}, Case{"quarter", 2.5f, 7500},
                        Case{"beyond the right edge", 6, 10000}, Case{"beyond the left edge", -6, 0}}) {
    SCOPED_TRACE(c.name);
    // No case expects 1234, so an aim that was ignored would fail the check.
    view.SetTargetX(1234);
    view.Aim(ScreenOf(view, {c.x, 0, 8}));
    // The point goes to the screen and back in floats before it becomes an integer, hence the
    // tolerance of 1.
    EXPECT_NEAR(view.TargetX(), c.expected, 1);
  }
  view.SetTargetX(4321);
  // The header band above the view and a point off the screen.
  view.Aim({195, 830});
  // The height 400 is within the view's 694, so here it is x alone that rules the point out.
  view.Aim({-20, 400});
  EXPECT_EQ(view.TargetX(), 4321);
}

TEST_F(MiniGameViewTest, TheCameraKeepsItsSizeOnAWideViewAndWidensOnANarrowOne) {
  struct Case {
    float aspect;
    float size;
  };
  // The size is 5.5 / aspect but not below 9.6, and the aspect counts as at least 0.35. So 0.6
  // would give 9.17 and stays at 9.6, 0.5 gives 11, and 0.1 gives the same 15.714 as 0.35.
  for (const Case& c :
       {Case{1.2f, 9.6f}, Case{0.6f, 9.6f}, Case{0.5f, 11}, Case{0.35f, 15.714f}, Case{0.1f, 15.714f}}) {
    SCOPED_TRACE(c.aspect);
    EXPECT_NEAR(MiniGameView::OrthographicSizeFor(c.aspect), c.size, 1e-3f);
  }
  // The phone's field is 390 × 694: an aspect of 0.562, below 0.573.
  MiniGameView& view = Make(MiniKind::SealProtocol);
  view.Render(Seal());
  EXPECT_NEAR(view.StageCamera()->OrthographicSize(), 5.5f / (390.0f / 694.0f), 0.02f);
  // The seal field spans the visible ground: Y −15 at the bottom edge, 150 at the top.
  EXPECT_NEAR(view.Point(0, -15, 0).z, view.GroundZ(0), 1e-3f);
  // Both ends are needed: a wrong scale and a wrong offset could cancel out at one edge, but not
  // at both.
  EXPECT_NEAR(view.Point(0, 150, 0).z, view.GroundZ(1), 1e-3f);
}

TEST_F(MiniGameViewTest, ABodyShotJustBeforeItWentBurstsAndItsMarkerAndBarLeaveWithIt) {
  MiniGameView& view = Make(MiniKind::SealProtocol);
  Core::MiniState state = Seal();
  state.Tick = 100;
  Core::MiniBody& drone =
      Live::MiniSimulation::Add(state, MiniBodyKind::Drone, Engine::Decimal(40), Engine::Decimal(90));
  drone.MaxHp = 10;
  drone.Hp = 10;
  // From here on bodies are followed by id, since the loop erases them from the state and a
  // reference to an erased body would dangle.
  const int32_t droneId = drone.Id;
  const int32_t leaperId =
      Live::MiniSimulation::Add(state, MiniBodyKind::Leaper, Engine::Decimal(60), Engine::Decimal(80)).Id;
  const int32_t lateId =
      Live::MiniSimulation::Add(state, MiniBodyKind::Rusher, Engine::Decimal(50), Engine::Decimal(70)).Id;
  view.Render(state);
  ASSERT_NE(view.Actor(droneId), nullptr);
  ASSERT_NE(view.Actor(droneId)->FindChild("EnemyHealth"), nullptr);
  ASSERT_NE(view.LandingWarning(leaperId), nullptr);

  struct Case {
    const char* name;
    int32_t id;
    int ticksSinceShot;
    int bursts;
  };
  // A burst needs the vanished body to be the last shot target, hit at most 5 ticks ago. The last
  // case uses 0 ticks and a foreign id, 999, so only the id can be what prevents the burst.
  for (const Case& c : {Case{"shot 5 ticks ago", droneId, 5, 1}, Case{"shot 6 ticks ago", lateId, 6, 0},
                        Case{"never shot", leaperId, 0, 0}}) {
    SCOPED_TRACE(c.name);
    const int before = view.Bursts();
    std::erase_if(state.Bodies, [&](const Core::MiniBody& b) { return b.Id == c.id; });
    state.Tick += 1;
    state.LastShotTargetId = c.name == std::string("never shot") ? 999 : c.id;
    // With the tick at 101 and then 102, the first two cases both give 96 as the shot tick, one on
    // each side of the limit.
    state.LastShotTick = state.Tick - c.ticksSinceShot;
    view.Render(state);
    // Counted as a difference, because the first case's burst is still alive while the later ones
    // run: each step takes only 0.01 s.
    EXPECT_EQ(view.Bursts() - before, c.bursts);
    frames.Step(0.01);
    EXPECT_EQ(view.Actor(c.id), nullptr);
  }
  EXPECT_EQ(view.LandingWarning(leaperId), nullptr) << "the leaper's marker went with it";
  // The burst itself is gone after 0.12 s.
  frames.StepFrames(3, 0.05);
  // The three case steps and 3 × 0.05 s add up to 0.18 s. Render is not called in between, so
  // bursts must expire through the frame update alone.
  EXPECT_EQ(view.Bursts(), 0);
}

TEST_F(MiniGameViewTest, ThePaletteCutsMaterialNamesAndGivesUnknownColoursTheDefault) {
  struct Case {
    const char* material;
    const char* colour;
    Engine::Color base;
    bool glows;
  };
  // The cut at the blank comes first, so "Armor.002 left" becomes "Armor.002" and then "Armor",
  // which takes the default colour.
  for (const Case& c :
       {Case{"Gold Trim", "Gold", {1, 0.6f, 0.15f, 1}, true}, Case{"Blue.glow", "Blue", {0.06f, 0.74f, 1, 1}, true},
        Case{"Purple", "Purple", {0.42f, 0.17f, 0.49f, 1}, false},
        Case{"Armor", "Armor", {0.13f, 0.2f, 0.27f, 1}, false},
        Case{"Armor.002 left", "Armor", {0.13f, 0.2f, 0.27f, 1}, false}}) {
    SCOPED_TRACE(c.material);
    const std::string colour = MiniGameView::ColourName(c.material);
    EXPECT_EQ(colour, c.colour);
    const MiniGameView::Material material = MiniGameView::PaletteEntry(colour);
    EXPECT_FLOAT_EQ(material.base.r, c.base.r);
    EXPECT_FLOAT_EQ(material.base.g, c.base.g);
    EXPECT_FLOAT_EQ(material.base.b, c.base.b);
    // Glowing colours emit 0.7 of their base, so Gold's green of 0.6 gives 0.42; the others emit
    // nothing.
    EXPECT_FLOAT_EQ(material.emission.g, c.glows ? 0.7f * c.base.g : 0);
  }
}

TEST_F(MiniGameViewTest, TheTonesAreDecayingSinesAndAHitFlashesAndSounds) {
  struct Case {
    float frequency;
    float seconds;
    size_t samples;
  };
  // The sample count is seconds × 22050 with the fraction dropped: 0.065 s gives 1433.25, so 1433.
  for (const Case& c : {Case{170, 0.1f, 2205}, Case{760, 0.065f, 1433}}) {
    SCOPED_TRACE(c.frequency);
    const Engine::AudioClip tone = MiniGameView::Tone(c.frequency, c.seconds);
    ASSERT_EQ(tone.samples.size(), c.samples);
    EXPECT_EQ(tone.rate, 22050);
    EXPECT_EQ(tone.name, "Mini impact");
    EXPECT_FLOAT_EQ(tone.samples[0], 0);
    for (size_t i : {size_t{7}, c.samples / 2, c.samples - 1}) {
      // A double, so that i / n below is not an integer division, which would be 0 for every index
      // and hide the decay.
      const double n = static_cast<double>(c.samples);
      const double expected = (1 - i / n) * std::sin(2 * std::numbers::pi * c.frequency * i / 22050) * 0.5;
      EXPECT_NEAR(tone.samples[i], expected, 1e-6) << i;
    }
  }

  MiniGameView& view = Make(MiniKind::ShieldRicochet);
  EXPECT_EQ(view.HitSound().samples.size(), 2205u);
  Core::MiniState state = Live::MiniSimulation::Create(MiniKind::ShieldRicochet, 1, 1);
  // The first drawing sets the health and perfect count that later ones are compared with; the
  // loss of 5 afterwards is then a single hit.
  view.Render(state);
  // The play count is shared by the whole program, so only its growth is checked.
  const int before = Engine::AudioOutput::PlayCount();
  EXPECT_EQ(view.HitFlashAlpha(), 0);
  state.Hp = state.Hp - Engine::Decimal(5);
  view.Render(state);
  EXPECT_EQ(Engine::AudioOutput::PlayCount(), before + 1);
  EXPECT_FLOAT_EQ(view.HitFlashAlpha(), 0.25f);
  state.Perfects += 1;
  view.Render(state);
  // Health has not changed since the last drawing, so the one new sound comes from the added
  // perfect.
  EXPECT_EQ(Engine::AudioOutput::PlayCount(), before + 2);
  frames.StepFrames(5, 0.05);
  EXPECT_EQ(view.HitFlashAlpha(), 0) << "faded after 0.2 s";
}

TEST_F(MiniGameViewTest, AModelMissingFromTheInstallIsLoggedAndTheResultShowsInsteadOfACrash) {
  Testing::ScopedDataFolder dataFolder;
  Session::GameSession* session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
  frames.Step(0.05);
  Testing::TempDir empty;
  // The asset root moves to an empty folder only after the session is up, so the launch is what
  // meets the missing models.
  Engine::Assets::SetRoot(empty.Path());
  Engine::LogCapture log;
  MiniGamePlayer& player = MiniGamePlayer::Launch(*session, MiniKind::SealProtocol, nullptr, {});
  EXPECT_EQ(player.View(), nullptr);
  EXPECT_TRUE(player.ResultShown());
  // Exactly one error is expected, because the first missing model stops the building before
  // another can be reported.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Mini Games modeli eksik: Orrin"), 1);
  frames.Step(0.05);
  Engine::Object::Destroy(&player.GetGameObject());
  frames.Step(0.05);
}

// The pictures of both games in play and of a result, in each language, for review.
TEST_F(MiniGameViewTest, PicturesOfBothGamesAndAResultInBothLanguages) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Testing::ScopedDataFolder dataFolder;
    // Written before the session and the players are created, so that they are built with the
    // language already chosen.
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    Session::GameSession* session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    frames.Step(0.05);
    Testing::UiDriver ui{frames};
    const std::string suffix = english ? "_en.png" : "_tr.png";
    for (const MiniKind kind : {MiniKind::SealProtocol, MiniKind::ShieldRicochet}) {
      MiniGamePlayer& player = MiniGamePlayer::Launch(*session, kind, nullptr, {});
      ASSERT_NE(player.View(), nullptr);
      // Plays at most 24 × 0.25 = 6 s, and stops early if the game ends, so the picture shows a
      // run in progress where possible.
      for (int i = 0; i < 24 && !player.Finished(); ++i) frames.Step(0.25);
      for (const char* name :
           {"ExitRun", "Title", "Mode", "Time", "HealthTrack", "ScorePanel", "MiniSkill", "Rewards"}) {
        Engine::GameObject* part = ui.FindByName(name);
        ASSERT_NE(part, nullptr) << name;
        const Engine::Rect rect = ui.ScreenRect(*part);
        EXPECT_GE(rect.x, 0) << name;
        // The extra half unit here and below allows for rounding in the layout.
        EXPECT_LE(rect.x + rect.width, 390.5f) << name;
        EXPECT_LE(rect.y + rect.height, 844.5f) << name;
      }
      const std::string game = kind == MiniKind::SealProtocol ? "minigame_seal" : "minigame_shield";
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(game + suffix).string()).ok);
      // The result is pictured once per language, and only after the game's own picture, since the
      // click on ExitRun replaces the play with the result.
      if (kind == MiniKind::ShieldRicochet) {
        Engine::GameObject* exit = ui.FindByName("ExitRun");
        ASSERT_NE(exit, nullptr);
        ASSERT_TRUE(ui.Click(*exit));
        ASSERT_TRUE(player.ResultShown());
        ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("minigame_result" + suffix).string()).ok);
      }
      // The player is destroyed and a frame passes before the next launch, so FindByName cannot
      // return a part of the previous game.
      Engine::Object::Destroy(&player.GetGameObject());
      frames.Step(0.05);
    }
    // The session goes before the iteration ends, while its scoped data folder still exists.
    Engine::Object::Destroy(&session->GetGameObject());
    frames.Step(0.05);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
