/*
 * Runs ShipSummary against an offline HUD and inspects the objects it builds. The fixture starts
 * the HUD before each test and ends it afterwards, both through the same frame driver. One test
 * checks a card's contents under both number cultures; the other checks where the card lands and
 * what happens when it has nowhere to go.
 */
#include "ui/hud/widgets/ship_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

class ShipSummaryTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // The constructor body runs after the members are built, so the driver exists when the HUD
  // starts. EXPECT is used because gtest's ASSERT macros cannot return from a constructor.
  ShipSummaryTest() { EXPECT_TRUE(StartHud(frames, true)); }
  // Ends the HUD while the driver is still alive, since members are destroyed after this body.
  ~ShipSummaryTest() override { End(frames); }

  static std::string TextOf(const GameObject& card, const char* child) {
    const GameObject* found = card.FindChild(child);
    return found ? found->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }

  Testing::FrameDriver frames;
};

TEST_F(ShipSummaryTest, TheCardShowsTheClassArtTheTitleAsWrittenAndTheCountInTheHudCulture) {
  struct Case {
    bool english;
    int64_t count;
    const char* shown;
  };
  // The same 1234 is shown under both flags, so only the culture can change its separator; zero
  // must still print a digit.
  for (const Case& c : {Case{true, 1234, "1,234"}, Case{false, 1234, "1.234"}, Case{true, 0, "0"}}) {
    SCOPED_TRACE(c.shown);
    hud->Context().SetEnglishFlag(c.english);
    hud->Sheets().OpenSheet("Fleet");
    Engine::UI::Image* card = ShipSummary(hud->Context(), "Ship_Raider", "<b>Raider</b>", c.count, 2);
    ASSERT_NE(card, nullptr);
    GameObject& object = card->GetGameObject();
    EXPECT_EQ(object.Name(), "Ship_Raider");
    // Added to the open sheet's rows when no parent is given.
    EXPECT_EQ(object.Parent(), &hud->Sheets().Content()->GetGameObject());
    EXPECT_EQ(object.GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 68);
    EXPECT_EQ(TextOf(object, "Count"), c.shown);
    const Engine::UI::Text* title = object.FindChild("Title")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(title->GetText(), "<b>Raider</b>");
    EXPECT_FALSE(title->SupportRichText());
    const auto* art = object.FindChild("Art")->GetComponent<ShipyardShipArt>();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->ClassIndex(), 2);
    EXPECT_FALSE(art->RaycastTarget());
  }
}

TEST_F(ShipSummaryTest, AGivenParentTakesTheCardAndWithoutASheetNothingIsBuilt) {
  hud->Sheets().OpenSheet("Fleet");
  Engine::UI::RectTransform& group = UiBuilder::Create("Group", *hud->Sheets().Content());
  // A sheet is open here as well, so this shows that a given parent wins over the sheet's rows.
  Engine::UI::Image* placed = ShipSummary(hud->Context(), "Inner", "Hauler", 3, 3, &group);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetGameObject().Parent(), &group.GetGameObject());

  hud->Sheets().CloseSheet();
  // Capturing starts after the sheet is closed, so the count below covers just the call that
  // fails.
  Engine::LogCapture log;
  EXPECT_EQ(ShipSummary(hud->Context(), "Nowhere", "Hauler", 3, 3), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "ShipSummary Nowhere"), 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
