// From the running HUD: the chrome's Mini Games button opens the sheet of the two games, each
// practice run is steered, ended and its result's return opens the sheet again; meanwhile the
// poll's hooks tell a run in play from a player still on screen.
#include "ui/screens/minigames/mini_game_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math_types.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/minigames/mini_game_player.h"
#include "ui/screens/minigames/mini_game_view.h"

namespace QuarnHalvane::UI {
namespace {

class MiniGameScreensTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  MiniGameScreensTest() : OfflineHud(MiniGameScreens::Rows()) {}
  // A failed ASSERT leaves the test body early, perhaps with a player still on screen, so that
  // player is destroyed here before the HUD is ended. The hud check covers a start that failed.
  void TearDown() override {
    if (MiniGamePlayer* player = MiniGamePlayer::Active()) Engine::Object::Destroy(&player->GetGameObject());
    if (hud != nullptr) End(frames);
  }
  // Goes through the hook that MiniGameScreens installed rather than asking MiniGamePlayer
  // directly, so the wiring is tested along with the answer.
  bool Running() { return hud->Context().Call("MiniGameRunning", hud->Context().HooksOf<PollHooks>().MiniGameRunning); }
  bool Active() { return hud->Context().Call("MiniGameActive", hud->Context().HooksOf<PollHooks>().MiniGameActive); }

  Testing::FrameDriver frames;
};

TEST_F(MiniGameScreensTest, EachGameIsPractisedFromTheChromeToItsResultAndBack) {
  ASSERT_TRUE(StartHud(frames, true));
  Testing::UiDriver ui{frames};
  Engine::GameObject* button = ui.FindByName("MiniGames");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(ui.Click(*button));
  ASSERT_EQ(Title(), "Mini Games");
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("minigame_sheet_en.png").string()).ok);

  struct Case {
    const char* card;
    const char* title;
  };
  // The second case has no opening step of its own: it relies on the first one ending with the
  // sheet open again.
  for (const Case& c : {Case{"SealProtocol", "SEAL PROTOCOL"}, Case{"ShieldRicochet", "THE UNBROKEN"}}) {
    SCOPED_TRACE(c.card);
    Engine::GameObject* card = ui.FindByName(c.card);
    ASSERT_NE(card, nullptr);
    // Both cards carry a button with the same id, so the search starts from the card and not from
    // the whole screen.
    Engine::GameObject* practice = card->FindChild(MiniGameScreens::PracticeId);
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(ui.TextsOf(*practice), std::vector<std::string>{"Practice · No rewards"});
    ASSERT_TRUE(ui.Click(*practice));
    MiniGamePlayer* player = MiniGamePlayer::Active();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->Practice());
    EXPECT_EQ(Title(), "<no sheet>") << "the sheet closed for the run";
    EXPECT_TRUE(Running());
    EXPECT_TRUE(Active());
    Engine::GameObject* title = ui.FindByName("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(ui.TextsOf(*title), std::vector<std::string>{c.title});

    // The finger steers: dragged to the right of the field, the target follows at once.
    Engine::GameObject* field = ui.FindByName("Playfield");
    ASSERT_NE(field, nullptr);
    const Engine::Rect area = ui.ScreenRect(*field);
    const Engine::Vector2 middle = area.Center();
    // The drag starts at the field's centre and ends 30% of its width to the right, which stays
    // inside the view; Aim ignores points outside it.
    ui.FingerDrag(0, middle, middle + Engine::Vector2{area.width * 0.3f, 0});
    ASSERT_NE(player->View(), nullptr);
    // TargetX counts hundredths of a field unit from 0 to 10000, with 5000 in the middle, so 7000
    // stands for field x 70.
    EXPECT_GT(player->View()->TargetX(), 7000);
    // Eight steps of 0.25 make two seconds for the simulation to move towards the target. The
    // check then asks for more than 55, a little right of the centre at 50.
    frames.StepFrames(8, 0.25);
    EXPECT_GT(player->Simulation().X.ToDouble(), 55) << "the run went where the finger led";

    Engine::GameObject* exit = ui.FindByName("ExitRun");
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(ui.Click(*exit));
    // The player pointer taken at launch is still used here, because ending the run shows the
    // result on the same player.
    ASSERT_TRUE(player->ResultShown());
    EXPECT_FALSE(Running());
    // Here the two hooks part: the run is over, yet the player exists until its return button is
    // clicked.
    EXPECT_TRUE(Active()) << "the result still owns the screen";
    Engine::GameObject* reason = ui.FindByName("EndReason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(ui.TextsOf(*reason), std::vector<std::string>{"You ended the run."});

    Engine::GameObject* back = ui.FindByName("MiniReturn");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ui.Click(*back));
    // One more frame passes before the player is expected to be gone and the sheet to be back.
    frames.Step(0.05);
    EXPECT_EQ(MiniGamePlayer::Active(), nullptr);
    EXPECT_FALSE(Active());
    EXPECT_EQ(Title(), "Mini Games") << "the return opens the sheet again";
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
