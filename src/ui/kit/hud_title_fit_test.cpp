/*
 * Checks the heights and offsets that HudTitleFit writes in each of its modes. The fixture
 * supplies cards with a LayoutElement and titles anchored along the top; a test configures the
 * fitter, calls Fit or steps a frame, and reads the results back. Expected values are computed
 * from the measured text height with the same floors and margins as the code, so they don't depend
 * on the metrics of one font.
 */
#include "ui/kit/hud_title_fit.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_tree.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::UI::RectTransform;
using Engine::UI::Text;

// A 300-wide card with a layout element and a title anchored along its top.
class HudTitleFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heights come from measured text, so a font is required; a fatal failure in SetUp keeps
    // the test body from running.
    if (!Text::DefaultFont()) GTEST_FAIL() << "the default font is missing";
  }
  Text& TitleIn(RectTransform& card, const std::string& words, const char* name = "Title") {
    Text& text =
        UiBuilder::Label(name, card, 18, {1, 1, 1, 1}, Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
    RectTransform& rect = *text.GetRectTransform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    // With the offsets at both sides, a 300-wide card leaves the title 280. The bottom of -40 is
    // only a start value, which Fit replaces in the plain, item and market modes.
    rect.SetOffsetMin({10, -40});
    rect.SetOffsetMax({-10, -7});
    text.SetText(words);
    return text;
  }
  RectTransform& Card(RectTransform* parent = nullptr) {
    RectTransform& card = tree.AddSized("Card", {300, 100}, parent);
    card.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    return card;
  }
  float HeightOf(RectTransform& card) {
    // This is the height Fit asked for, not the size of the rect, so it can be read without a
    // layout pass.
    return card.GetGameObject().GetComponent<Engine::UI::LayoutElement>()->PreferredHeight();
  }

  Testing::UiTree tree{{390, 844}};
  // The spaces give the text places to wrap, so that it needs several lines at card width.
  const std::string longTitle = std::string(40, 'W') + " " + std::string(40, 'W') + " " + std::string(40, 'W');
};

TEST_F(HudTitleFitTest, PlainAndSectionCardsHaveAFloorAndGrowWithTheirTitle) {
  RectTransform& plain = Card();
  Text& plainTitle = TitleIn(plain, "Metal");
  auto* fit = plain.GetGameObject().AddComponent<HudTitleFit>();
  fit->Configure(&plainTitle);
  fit->Fit();
  const float h = plainTitle.PreferredHeight();
  ASSERT_GT(h, 0);
  EXPECT_FLOAT_EQ(HeightOf(plain), std::max(26.0f, h) + 64);
  EXPECT_FLOAT_EQ(plainTitle.GetRectTransform()->OffsetMin().y, -7 - std::max(26.0f, h));

  plainTitle.SetText(longTitle);
  // No new Configure is needed: the text differs from the remembered one, which is enough for a
  // full fit.
  fit->Fit();
  const float tall = plainTitle.PreferredHeight();
  EXPECT_GT(tall, 26);
  EXPECT_FLOAT_EQ(HeightOf(plain), tall + 64);
  EXPECT_FLOAT_EQ(plain.GetGameObject().GetComponent<Engine::UI::LayoutElement>()->MinHeight(), tall + 64);

  RectTransform& section = Card();
  Text& sectionTitle = TitleIn(section, "Defence");
  auto* sectionFit = section.GetGameObject().AddComponent<HudTitleFit>();
  sectionFit->ConfigureSection(&sectionTitle);
  sectionFit->Fit();
  // Section mode adds the margin of 4 before applying the floor, so the floor wins for titles up
  // to 23 tall.
  EXPECT_FLOAT_EQ(HeightOf(section), std::max(27.0f, sectionTitle.PreferredHeight() + 4));
}

TEST_F(HudTitleFitTest, ItemCardsPlaceTheDescriptionUnderTheTitle) {
  RectTransform& card = Card();
  Text& title = TitleIn(card, "Speed-up 5 min");
  // It starts with the same anchors and offsets as the title, on top of it; the fit is what moves
  // it below.
  Text& description = TitleIn(card, "Shortens a job.", "Description");
  auto* fit = card.GetGameObject().AddComponent<HudTitleFit>();
  fit->ConfigureItem(&title, &description);
  fit->Fit();
  // Short texts: the 132 floor.
  EXPECT_FLOAT_EQ(HeightOf(card), 132);
  const float titleHeight = std::max(53.0f, title.PreferredHeight());
  EXPECT_FLOAT_EQ(description.GetRectTransform()->OffsetMax().y, -14 - titleHeight);
  EXPECT_EQ(description.GetRectTransform()->OffsetMax().x, -10);

  description.SetText(longTitle + " " + longTitle);
  tree.Frames().Step(0.05);  // refits on its own after the text changed
  // Only the description changed, so titleHeight from the first fit still holds.
  const float detailHeight = std::max(26.0f, description.PreferredHeight());
  EXPECT_FLOAT_EQ(HeightOf(card), std::max(132.0f, titleHeight + detailHeight + 50));
  EXPECT_GT(HeightOf(card), 132);
}

TEST_F(HudTitleFitTest, MarketTilesSizeTheirParentFromTheTallestProductTitle) {
  RectTransform& tile = tree.AddSized("Tile", {300, 300});
  auto* tileElement = tile.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  // Must be set before ConfigureMarket, which takes it as the floor. The title passes it once it
  // is taller than 31, since 31 + 149 = 180.
  tileElement->SetPreferredHeight(180);
  RectTransform& card = Card(&tile);
  // The name matters: Fit finds the titles to measure by it, and under the default name the tile
  // would stay at 180.
  Text& title = TitleIn(card, "Crate", "ProductTitle");
  RectTransform& picture = UiBuilder::Create("Picture", card);
  auto* fit = card.GetGameObject().AddComponent<HudTitleFit>();
  fit->ConfigureMarket(&title, &picture);
  fit->Fit();
  const float expected = std::max(180.0f, title.PreferredHeight() + 149);
  EXPECT_FLOAT_EQ(tileElement->PreferredHeight(), expected);
  EXPECT_FLOAT_EQ(tileElement->MinHeight(), expected);
  // An element whose preferred height was never set reports -1.
  EXPECT_EQ(HeightOf(card), -1);  // the card's own element is left alone
  const float titleHeight = std::max(35.0f, title.PreferredHeight());
  EXPECT_FLOAT_EQ(picture.OffsetMin().y, -67 - titleHeight);
  EXPECT_FLOAT_EQ(picture.OffsetMax().y, -7 - titleHeight);
}

}  // namespace
}  // namespace QuarnHalvane::UI
