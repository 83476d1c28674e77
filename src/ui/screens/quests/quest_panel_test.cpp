// The arena task panel over the HUD: opened through its hook, on the server's day when a server
// view exists and on the game clock's otherwise, opened twice with one root, closed; its
// pictures in both language settings.
#include "ui/screens/quests/quest_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/arena_rules.h"
#include "core/game_clock.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "quests/quest_service.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/review_pictures.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/quest_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/quests/quest_screens.h"

namespace QuarnHalvane::UI {
namespace {

// Each test starts its own offline HUD with the quest rows as its features, so the hook under test
// is filled as the feature table fills it.
class QuestPanelTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  QuestPanelTest() : OfflineHud(QuestScreens::Rows()) {}
  void TearDown() override {
    // The picture test ends its HUDs itself and clears the pointer, so nothing is ended twice.
    if (hud != nullptr) End(frames);
  }

  // Opens the panel through the hook rather than QuestPanel::Show, then steps a frame so the new
  // objects are in place before a test looks at them.
  void Show() {
    hud->Context().Call("ShowQuestPanel", hud->Context().HooksOf<QuestHooks>().ShowQuestPanel);
    frames.Step(0.05);
  }
  std::string Participation(Testing::UiDriver& ui) {
    Engine::GameObject* label = ui.FindByName("ArenaParticipation");
    if (label == nullptr) return "<none>";
    const std::vector<std::string> texts = ui.TextsOf(*label);
    return texts.empty() ? "" : texts.front();
  }
  // The day is part of the event's name, so events for different days have different names.
  void Participated(int64_t day) {
    session->Quests()->RecordServerEvent("arena:test-" + std::to_string(day),
                                         Core::QuestEvent{day, "ArenaRankedCompleted"});
  }

  Testing::FrameDriver frames;
};

TEST_F(QuestPanelTest, TheDayFollowsTheServerViewWhenThereIsOneAndTheGameClockOtherwise) {
  ASSERT_TRUE(StartHud(frames, false));
  Testing::UiDriver ui{frames};
  // Computed with the same day rule and clock that the panel uses without a server view.
  const int64_t today = Arena::ArenaRules::Day(session->Clock()->Now());
  Participated(today);

  Show();
  // rfind from position 0 compares the start only, since the label goes on with further lines.
  EXPECT_EQ(Participation(ui).rfind("Arena katılımı · Tamamlandı", 0), 0u) << Participation(ui);

  // A server view three days on: its day has no participation yet.
  client.EditView().ServerTime = session->Clock()->Now() + 3 * 86'400;
  // The game clock has not moved, so a change from done to "0 / 1" can come only from the view's
  // day, 259,200 seconds later.
  session->SetRemote(&client);
  Show();
  EXPECT_EQ(Participation(ui).rfind("Arena katılımı · 0 / 1", 0), 0u) << Participation(ui);
  // Detaches the client again before the teardown.
  session->SetRemote(nullptr);
}

TEST_F(QuestPanelTest, OpenedTwiceItHoldsOneRootAndItsCloseRemovesIt) {
  ASSERT_TRUE(StartHud(frames, true));
  Testing::UiDriver ui{frames};
  Show();
  // The second opening must replace the first root, not add another.
  Show();
  const std::vector<QuestPanel*> panels = Engine::Runtime::Current().Scenes().FindObjectsByType<QuestPanel>();
  ASSERT_EQ(panels.size(), 1u);
  int roots = 0;
  const Engine::GameObject& object = panels[0]->GetGameObject();
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    const Engine::GameObject* child = object.Child(i);
    // A root already closed may still hang under the panel while its destruction is pending, so
    // inactive children are not counted.
    if (child->Name() == QuestPanel::RootName && child->ActiveSelf()) ++roots;
  }
  EXPECT_EQ(roots, 1);
  // Turkish under the English setting too.
  ASSERT_NE(ui.FindByText("Görevler"), nullptr);

  Engine::GameObject* close = ui.FindByName(QuestPanel::CloseId);
  ASSERT_NE(close, nullptr);
  // Goes through the real button, which covers the guarded callback as well as Close.
  ASSERT_TRUE(ui.Click(*close));
  frames.Step(0.05);
  EXPECT_EQ(ui.FindByName(QuestPanel::RootName), nullptr);
  EXPECT_EQ(ui.FindByName("ArenaParticipation"), nullptr);
}

TEST_F(QuestPanelTest, PicturesInBothLanguageSettingsShowTheSameTurkishTexts) {
  // One list of texts per language, compared after the loop.
  std::vector<std::vector<std::string>> shown;
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    ASSERT_TRUE(StartHud(frames, english));
    {
      Testing::UiDriver ui{frames};
      Show();
      Engine::GameObject* root = ui.FindByName(QuestPanel::RootName);
      ASSERT_NE(root, nullptr);
      shown.push_back(ui.TextsOf(*root));
      // Nothing leaves the phone's screen.
      for (const char* name : {"Header", "ArenaParticipation", "ArenaPreparation"}) {
        Engine::GameObject* part = ui.FindByName(name);
        ASSERT_NE(part, nullptr) << name;
        const Engine::Rect rect = ui.ScreenRect(*part);
        EXPECT_GE(rect.x, 0) << name;
        EXPECT_LE(rect.x + rect.width, 390) << name;
        EXPECT_GE(rect.y, 0) << name;
        EXPECT_LE(rect.y + rect.height, 844) << name;
      }
      // The panel's own texts are Turkish by design; everything else the picture shows is still
      // held to the language setting.
      const std::vector<std::string>& own = shown.back();
      // Setting null hands back the check in force, which the wrapper below calls with the panel's
      // own texts taken out.
      Testing::ReviewPictures::TextCheck check = Testing::ReviewPictures::SetTextCheck(nullptr);
      Testing::ReviewPictures::SetTextCheck(
          [&own, check](const std::string& picture, const std::vector<std::string>& texts) {
            std::vector<std::string> others;
            for (const std::string& text : texts)
              if (std::find(own.begin(), own.end(), text) == own.end()) others.push_back(text);
            if (check) check(picture, others);
          });
      // The result is kept rather than asserted here: a failing ASSERT returns from the test, and
      // the wrapper, which refers to a local list, would stay installed.
      const bool written =
          ui.RenderPng(Testing::ArtifactPath(english ? "quest_panel_en.png" : "quest_panel_tr.png").string()).ok;
      // Restored before the list it refers to can grow or go away.
      Testing::ReviewPictures::SetTextCheck(check);
      ASSERT_TRUE(written);
      if (QuestPanel* panel = Engine::FindFirstObjectByType<QuestPanel>()) panel->Close();
    }
    End(frames);
    // Tells TearDown that this HUD is already ended; the next round starts a new one.
    hud = nullptr;
    // The session goes too, so the second language starts from a fresh one.
    Engine::Object::Destroy(&session->GetGameObject());
    frames.Step(0.05);
  }
  // Checked first, because the next line indexes both entries.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], shown[1]);
}

}  // namespace
}  // namespace QuarnHalvane::UI
