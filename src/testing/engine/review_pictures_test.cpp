#include "testing/review_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/temp_dir.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::Testing {
namespace {

namespace UI = Engine::UI;

// Whatever a layer's helpers installed comes back after the test.
class ReviewPicturesTest : public ::testing::Test {
 protected:
  ReviewPicturesTest()
      : installed(
            ReviewPictures::SetTextCheck([this](const std::string& picture, const std::vector<std::string>& texts) {
              seen.emplace_back(picture, texts);
            })) {}
  ~ReviewPicturesTest() override { ReviewPictures::SetTextCheck(std::move(installed)); }

  UI::Text& AddText(const std::string& name, const std::string& text, UI::RectTransform* parent = nullptr) {
    auto* shown = ui.AddSized(name, {200, 40}, parent).GetGameObject().AddComponent<UI::Text>();
    shown->SetText(text);
    return *shown;
  }

  ReviewPictures::TextCheck installed;
  std::vector<std::pair<std::string, std::vector<std::string>>> seen;
  UiTree ui{{390, 844}};
};

// The check sees what a reviewer would read: texts under a hidden parent, disabled texts and
// empty ones are left out, and markup is not read.
TEST_F(ReviewPicturesTest, AWrittenPictureHandsTheCheckItsNameAndTheTextsItShows) {
  AddText("Title", "<b>Void Reactor</b>");
  UI::RectTransform& hidden = ui.AddSized("Hidden", {100, 100});
  AddText("Under", "Gizli", &hidden);
  hidden.GetGameObject().SetActive(false);
  AddText("Off", "Kapalı").SetEnabled(false);
  AddText("Empty", "");
  AddText("Hint", "Tap a building");

  UiDriver driver{ui.Frames()};
  TempDir folder;
  ASSERT_TRUE(driver.RenderPng((folder.Path() / "review_pictures_en.png").string()).ok);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "review_pictures_en.png");
  EXPECT_EQ(seen[0].second, (std::vector<std::string>{"Void Reactor", "Tap a building"}));

  // Drawing for a check of pixels writes no picture, so nothing is handed on.
  driver.RenderPixels();
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::Testing
