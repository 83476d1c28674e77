/*
 * Runs a real frontier view and its march queue through whole frames and checks the rows' order,
 * place, texts and taps. The fixture looks the queue up under the view; a test then adds markers
 * to the view, steps the driver so that the queue refreshes, and reads the rows back. Time and
 * language are fixture fields that the marches read through callbacks, so a test changes a field
 * and runs a frame to see the effect.
 */
#include "ui/screens/world/world_march_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;
using MarkerRef = WorldAtlasGraphic::MarkerRef;

// A frontier view filling a phone screen with its march queue.
class WorldMarchQueueTest : public ::testing::Test {
 protected:
  WorldMarchQueueTest() {
    rect = &ui.AddSized("WorldMap", {390, 844});
    view = rect->GetGameObject().AddComponent<WorldAtlasGraphic>();
    view->SetFrontierPresentation(true);
    driver.Frame();
    view->Focus(500, 500, 12);
    Engine::GameObject* layer = view->GetGameObject().FindChild("WorldMarchQueue");
    queue = layer ? layer->GetComponent<WorldMarchQueue>() : nullptr;
  }

  // Adds a march that sets out at 1000 and returns the marker the view itself holds, so a test can
  // change the march afterwards and see the change in the next frame. With the clock at 1400, an
  // endsAt of 1100 is already past.
  MarkerRef Add(std::string caption, double endsAt, bool own = true, std::string phase = "outbound") {
    auto march = std::make_shared<WorldMarchPresentation>();
    march->From = {400, 420};
    march->To = {480, 520};
    march->StartsAt = 1000;
    march->MovesAt = 1000;
    march->EndsAt = endsAt;
    march->Phase = std::move(phase);
    march->Caption = std::move(caption);
    march->Own = own;
    march->Clock = [this] { return now; };
    march->Localize = [this](std::string_view turkish, std::string_view english) {
      return std::optional<std::string>(english_ ? english : turkish);
    };
    auto marker = std::make_shared<WorldAtlasGraphic::Marker>();
    marker->Kind = "test-fleet";
    marker->Tag = "fleet:" + march->Caption;
    marker->Position = march->To;
    marker->March = march;
    view->Markers.push_back(marker);
    return marker;
  }
  // Refers into the queue's vector, so it holds only while that vector does not reallocate; at()
  // throws for a row not yet made.
  const WorldMarchQueue::Row& Row(size_t index) { return queue->Rows().at(index); }
  Engine::GameObject* RowObject(int index) {
    return queue->GetGameObject().FindChild("WorldJourney_" + std::to_string(index));
  }
  std::string CaptionOf(size_t index) { return Row(index).Caption->GetText(); }

  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform* rect = nullptr;
  WorldAtlasGraphic* view = nullptr;
  WorldMarchQueue* queue = nullptr;
  double now = 1400;
  bool english_ = false;
};

// At 1400 Eve dönüş and Eşit have 100 s left each and Uzak 7600 s. Toplama ended at 1100 and would
// lead by time alone, so its place at the end shows that travelling comes before the time left.
TEST_F(WorldMarchQueueTest, TwoRowsListTheOwnMarchesTravellingFirstThenTheSoonestDone) {
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->View(), view);
  Add("Toplama", 1100, true, "gathering");  // works: after the travelling ones
  Add("Yabancı", 1450, false);              // another's: never listed
  Add("Uzak", 9000);
  Add("Eve dönüş", 1500, true, "returning");
  Add("Eşit", 1500);  // the same time left: the list order keeps the earlier first
  driver.Frame();
  ASSERT_EQ(queue->Rows().size(), 2u);
  EXPECT_EQ(CaptionOf(0), "Eve dönüş");
  EXPECT_EQ(CaptionOf(1), "Eşit");
  EXPECT_EQ(RowObject(2), nullptr) << "only two rows are ever made";

  // Once the nearer ones are gone the far one and then the working one come up.
  view->Markers.erase(view->Markers.begin() + 3, view->Markers.end());
  driver.Frame();
  EXPECT_EQ(CaptionOf(0), "Uzak");
  EXPECT_EQ(CaptionOf(1), "Toplama");
  view->Markers.erase(view->Markers.begin() + 1, view->Markers.end());
  driver.Frame();
  EXPECT_EQ(CaptionOf(0), "Toplama");
  EXPECT_FALSE(RowObject(1)->ActiveSelf()) << "an empty row hides";
  EXPECT_EQ(Row(1).Marker, nullptr) << "and lets go of its march";
  view->Markers.clear();
  driver.Frame();
  EXPECT_FALSE(RowObject(0)->ActiveSelf());
}

TEST_F(WorldMarchQueueTest, RowsHangAtTheTopLeftOneUnderTheOther) {
  ASSERT_NE(queue, nullptr);
  Add("Bir", 2000);
  Add("İki", 3000);
  driver.Frame();
  const Engine::Rect map = driver.ScreenRect(view->GetGameObject());
  for (int index = 0; index < 2; ++index) {
    Engine::GameObject* row = RowObject(index);
    ASSERT_NE(row, nullptr);
    const Engine::Rect shown = driver.ScreenRect(*row);
    EXPECT_FLOAT_EQ(shown.x - map.x, 8) << index;
    // Measured down from the map's top edge, with y pointing up: 179 for the first row and 220 for
    // the second, which is the row's height of 37 and a gap of 4 further down.
    EXPECT_FLOAT_EQ(map.YMax() - shown.YMax(), 179 + 41 * index) << index;
    EXPECT_FLOAT_EQ(shown.width, 136) << index;
    EXPECT_FLOAT_EQ(shown.height, 37) << index;
    EXPECT_NE(row->GetComponent<Engine::UI::Button>(), nullptr);
    EXPECT_TRUE(row->GetComponent<Engine::UI::Image>()->RaycastTarget()) << "the background takes the tap";
    for (const char* part : {"Mission", "Remaining", "Progress", "Progress/Fill"}) {
      Engine::GameObject* found = row->Find(part);
      ASSERT_NE(found, nullptr) << part;
      const auto* graphic = found->GetComponent<Engine::UI::Graphic>();
      ASSERT_NE(graphic, nullptr) << part;
      EXPECT_FALSE(graphic->RaycastTarget()) << part << " lets the tap through";
    }
  }
}

TEST_F(WorldMarchQueueTest, ARowShowsTheTimeLeftOrTheStateAndTheWayBehind) {
  ASSERT_NE(queue, nullptr);
  // 3600 s are left of a journey of 4000, so the bar stands at (1400 - 1000) / 4000 = 0.1.
  const MarkerRef marker = Add("Avcılar", 5000);
  driver.Frame();
  const WorldMarchQueue::Row& row = Row(0);
  EXPECT_EQ(row.Marker, marker);
  EXPECT_EQ(row.Time->GetText(), "1h 00m");
  EXPECT_EQ(row.Time->FontSize(), 11);
  const Engine::UI::RectTransform& fill = *row.Fill->GetRectTransform();
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.1f);
  EXPECT_EQ(row.Fill->GetColor(), WorldMarchQueue::OnwardFill);

  // Half a second left is rounded up to 1s, so zero is not shown while the march is still under
  // way.
  now = 4999.5;
  driver.Frame();
  EXPECT_EQ(row.Time->GetText(), "1s");
  now = 5000;
  driver.Frame();
  EXPECT_EQ(row.Time->GetText(), "Varış doğrulanıyor");
  EXPECT_EQ(row.Time->FontSize(), 9);
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 1);

  // The same marker with new values: (1600 - 1000) / (1800 - 1000) = 0.75, now in the homeward
  // colour.
  marker->March->Phase = "returning";
  marker->March->EndsAt = 1800;
  now = 1600;
  driver.Frame();
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.75f);
  EXPECT_EQ(row.Fill->GetColor(), WorldMarchQueue::HomewardFill);
  // By time the bar would stay at 0.75; the phase alone fills it, while the 200 s left still show
  // as a time.
  marker->March->Phase = "gathering";
  driver.Frame();
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 1) << "a march at work shows a full bar";
  EXPECT_EQ(row.Time->GetText(), "3m 20s");
}

// The longest state text must fit its row at the size the row gives it, in both languages,
// and a caption from the shared world shows as written.
TEST_F(WorldMarchQueueTest, TheStateFitsUnclippedAndCaptionsShowTheirMarkupAsWritten) {
  ASSERT_NE(queue, nullptr);
  const MarkerRef marker = Add("<color=#ff0000>Korsan</color> <b>X</b>", 1000);
  for (bool english : {false, true}) {
    // The row keeps the marker, the time left and the state of its last write, but no language, so
    // a switch of language has to go with a change: 600 s left, then none.
    english_ = english;
    marker->March->EndsAt = 2000;  // a change of state rewrites the text
    driver.Frame();
    marker->March->EndsAt = 1000;
    driver.Frame();
    const Engine::UI::Text& time = *Row(0).Time;
    EXPECT_EQ(time.GetText(), english ? "Confirming arrival" : "Varış doğrulanıyor");
    const Engine::Rect box = time.GetRectTransform()->Rect();
    EXPECT_LE(time.PreferredWidth(), box.width) << time.GetText();
    EXPECT_LE(time.PreferredHeight(), box.height) << time.GetText();
  }
  const Engine::UI::Text& caption = *Row(0).Caption;
  EXPECT_EQ(caption.VisibleText(), "<color=#ff0000>Korsan</color> <b>X</b>");
  EXPECT_FALSE(caption.SupportRichText());
}

TEST_F(WorldMarchQueueTest, ATapLooksAtTheMarchCloseUpAndHighlightsIt) {
  ASSERT_NE(queue, nullptr);
  Add("Bir", 2000);
  const MarkerRef second = Add("İki", 3000);
  driver.Frame();
  // Moves the view away and out to 9, so that both the centre and the zoom found afterwards come
  // from the tap.
  view->Focus(200, 200, 9);
  ASSERT_TRUE(driver.Click(*RowObject(1)));
  EXPECT_EQ(view->Highlighted, second);
  // The tap looks at where the march is presented, not at the marker's Position, which Add sets to
  // the end of the route.
  const Vector2 at = second->PresentedPosition();
  EXPECT_NEAR(view->Centre().x, at.x, 1e-3f);
  EXPECT_NEAR(view->Centre().y, at.y, 1e-3f);
  EXPECT_FLOAT_EQ(view->Zoom(), 22);
  view->Focus(200, 200, 27);
  ASSERT_TRUE(driver.Click(*RowObject(1)));
  EXPECT_FLOAT_EQ(view->Zoom(), 27) << "closer already: the zoom stays";
}

TEST_F(WorldMarchQueueTest, ATapDoesNothingOnceTheViewIsGone) {
  ASSERT_NE(queue, nullptr);
  Add("Bir", 2000);
  driver.Frame();
  Engine::UI::Button* button = Row(0).Button.Get();
  ASSERT_NE(button, nullptr);
  // The raw queue pointer cannot tell that its object is gone; the handle can, and turns false.
  const Engine::Handle<WorldMarchQueue> going(queue);
  const Vector2 centre = view->Centre();
  Engine::Object::Destroy(&view->GetGameObject());
  // Destroy takes effect with the next frame, so the button and the view can still be used here,
  // though the tap must already do nothing.
  button->OnClick().Raise();  // a tap still on its way in the frame the view went
  EXPECT_EQ(view->Highlighted, nullptr);
  EXPECT_EQ(view->Centre(), centre);
  driver.Frame();
  EXPECT_FALSE(going) << "the queue went with its view";

  // A queue that outlives its view: its rows stay, and their taps reach nothing.
  auto& other = ui.AddSized("Other", {390, 844});
  auto* second = other.GetGameObject().AddComponent<WorldAtlasGraphic>();
  auto& lone = ui.AddSized("Queue", {390, 844});
  // The queue sits on an object of its own, so destroying the view leaves it alive.
  auto* alone = lone.GetGameObject().AddComponent<WorldMarchQueue>();
  alone->SetView(second);
  second->Markers.push_back(std::make_shared<WorldAtlasGraphic::Marker>());
  second->Markers.back()->March = std::make_shared<WorldMarchPresentation>();
  second->Markers.back()->March->Own = true;
  driver.Frame();
  ASSERT_EQ(alone->Rows().size(), 1u);
  Engine::UI::Button* kept = alone->Rows()[0].Button.Get();
  Engine::Object::Destroy(second);
  driver.Frame();
  EXPECT_EQ(alone->View(), nullptr);
  kept->OnClick().Raise();
  driver.Frame();
  // With no view a refresh leaves the rows as they were instead of hiding them.
  EXPECT_TRUE(alone->Rows()[0].Button->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace QuarnHalvane::UI
