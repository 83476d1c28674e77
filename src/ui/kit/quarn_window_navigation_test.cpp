/*
 * Tests the window header, the help overlay and the popup row by building real object trees and
 * pressing their buttons. The header tests go through HeaderOf or Header, then fetch the
 * QuarnWindowHelp that the header attached to the window and drive it with notes and details. The
 * popup tests make a panel with a close button and step the frames once, as the conversion happens
 * in Start. Sizes are checked at a reference width of 390, where the scale is 1, and at 1080,
 * where it is about 2.77.
 */
#include "ui/kit/quarn_window_navigation.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_tree.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::UI::Button;
using Engine::UI::RectTransform;

// The header of a window titled "Shop".
RectTransform& HeaderOf(RectTransform& window, std::function<void()> back, std::function<void()> close,
                        const std::string& closeButtonId) {
  // Header returns the title, so the header row is reached as the title's parent.
  Engine::UI::Text& title =
      QuarnWindowNavigation::Header(window, "Shop", std::move(back), std::move(close), closeButtonId);
  return *title.GetRectTransform()->ParentRect();
}

// Counts how often the back and close actions run, which tells apart buttons that merely dismiss
// the overlay from those that close the window.
class WindowChromeTest : public ::testing::Test {
 protected:
  // The reference width sets the window scale through the scaler: 390 gives 1. Each call adds
  // another scaler to the shared canvas, so a test calls it once.
  RectTransform& WindowOnCanvas(float referenceWidth) {
    tree.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>()->SetReferenceResolution(
        {referenceWidth, referenceWidth * 2});
    RectTransform& window = tree.AddSized("ColonySheet", {390, 600});
    UiBuilder::VerticalGroup(window.GetGameObject(), 0, {});
    return window;
  }

  Testing::UiTree tree{{1080, 1920}};
  int backs = 0;
  int closes = 0;
};

TEST_F(WindowChromeTest, HeaderMetricsScaleWithTheCanvas) {
  struct Case {
    float referenceWidth;
    float height, icon, infoInset;
  };
  // The second row is the first times 1080 / 390: 82 becomes 227.08, 44 becomes 121.85 and 48
  // becomes 132.92.
  for (const Case& c : {Case{390, 82, 44, 48}, Case{1080, 227.0769f, 121.8462f, 132.9231f}}) {
    SCOPED_TRACE(c.referenceWidth);
    // A tree for each case, so that the scaler of the previous one cannot affect the scale.
    Testing::UiTree local{{1080, 1920}};
    local.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>()->SetReferenceResolution(
        {c.referenceWidth, 1920});
    RectTransform& window = local.AddSized("Window", {300, 300});
    RectTransform& header = HeaderOf(window, nullptr, nullptr, "CloseButton");
    EXPECT_NEAR(header.GetGameObject().GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), c.height, 1e-3);
    RectTransform* back = header.GetGameObject().FindChild("Back")->GetComponent<RectTransform>();
    RectTransform* close = header.GetGameObject().FindChild("CloseButton")->GetComponent<RectTransform>();
    RectTransform* info = header.GetGameObject().FindChild("Info")->GetComponent<RectTransform>();
    EXPECT_NEAR(back->SizeDelta().x, c.icon, 1e-3);
    EXPECT_EQ(back->AnchorMin(), Engine::Vector2(0, 1));
    EXPECT_EQ(close->Pivot(), Engine::Vector2(1, 1));
    EXPECT_EQ(close->AnchoredPosition(), Engine::Vector2(0, 0));
    // Negative, since the button is anchored on the right and moves inward from there.
    EXPECT_NEAR(info->AnchoredPosition().x, -c.infoInset, 1e-3);
    EXPECT_NEAR(info->SizeDelta().y, c.icon, 1e-3);
  }
}

TEST_F(WindowChromeTest, HeaderTitleAndBrandScaleButTheBrandKeepsItsSmallSize) {
  struct Case {
    float referenceWidth;
    int titleSize, minSize, brandSize;
    float titleBand, brandLeft;
  };
  // Font sizes are rounded after scaling, while the band and offsets are not: 23 × 2.769 = 63.7
  // gives 64, 15 gives 41.5 and so 42, 8 gives 22.2 and so 22, but 35 stays 96.923.
  for (const Case& c : {Case{390, 23, 15, 8, 35, 52}, Case{1080, 64, 42, 22, 96.923f, 144}}) {
    SCOPED_TRACE(c.referenceWidth);
    Testing::UiTree local{{1080, 1920}};
    local.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>()->SetReferenceResolution(
        {c.referenceWidth, 1920});
    RectTransform& window = local.AddSized("Window", {300, 300});
    Engine::UI::Text& title = QuarnWindowNavigation::Header(window, "Kolonİ", nullptr, nullptr, "Close");
    EXPECT_EQ(title.GetText(), "Kolonİ");
    EXPECT_EQ(title.FontSize(), c.titleSize);
    EXPECT_TRUE(title.ResizeTextForBestFit());
    EXPECT_EQ(title.ResizeTextMinSize(), c.minSize);
    EXPECT_EQ(title.ResizeTextMaxSize(), c.titleSize);
    EXPECT_FALSE(title.SupportRichText());
    EXPECT_EQ(title.VerticalOverflow(), Engine::VerticalWrapMode::Truncate);
    EXPECT_NEAR(title.GetRectTransform()->OffsetMax().y, c.titleBand, 1e-3);
    auto* brand = title.GetGameObject().Parent()->FindChild("Brand")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(brand->GetText(), "Q U A R N  H A L V A N E");
    // On the wide canvas the 22 holds because Header sets the brand's font size a second time
    // after creating the label.
    EXPECT_EQ(brand->FontSize(), c.brandSize);
    EXPECT_NEAR(brand->GetRectTransform()->OffsetMin().x, c.brandLeft, 1e-2);
  }
}

TEST_F(WindowChromeTest, OverlayListsTheNotesUnderATitleWithTheLanguageSuffix) {
  Testing::ScopedDataFolder data;
  struct Case {
    int english;
    const char* title;
    const char* details;
  };
  for (const Case& c :
       {Case{0, "Shop · Bilgi", "Ayrıntılar / Tüm seviyeler"}, Case{1, "Shop · Info", "Details / All levels"}}) {
    // Written before Show, which reads the language as it builds the sheet; the title and the
    // details caption both depend on it.
    Engine::Settings::Shared().SetInt("quarn.ui.english", c.english);
    Testing::UiTree local{{390, 844}};
    RectTransform& window = local.AddSized("ColonySheet", {390, 600});
    HeaderOf(window, nullptr, nullptr, "Close");
    auto* help = window.GetGameObject().GetComponent<QuarnWindowHelp>();
    help->Add("First.");
    help->Add("Second.");
    int details = 0;
    help->SetDetails([&] { ++details; });
    // With notes present this opens the sheet and leaves the details alone, so the count of 1
    // below comes from the button press.
    help->Show();
    GameObject* overlay = help->Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Find("Header/Title")->GetComponent<Engine::UI::Text>()->GetText(), c.title);
    GameObject* content = overlay->Find("InfoViewport/InfoContent");
    ASSERT_NE(content, nullptr);
    // Two notes in the order they were added, followed by the details button.
    ASSERT_EQ(content->ChildCount(), 3u);
    EXPECT_EQ(content->Child(0)->GetComponent<Engine::UI::Text>()->GetText(), "First.");
    EXPECT_EQ(content->Child(1)->GetComponent<Engine::UI::Text>()->FontSize(), 15);
    GameObject* more = content->FindChild("InfoDetails");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Find("Caption")->GetComponent<Engine::UI::Text>()->GetText(), c.details);
    more->GetComponent<Button>()->Press();
    EXPECT_EQ(details, 1);
    // Pressing the details button closes the sheet as well as running the action.
    EXPECT_FALSE(help->IsOpen());
  }
}

TEST_F(WindowChromeTest, HeaderControlsRunTheirActionsAndShowNavigationArt) {
  RectTransform& window = WindowOnCanvas(390);
  RectTransform& header = HeaderOf(
      window, [this] { ++backs; }, [this] { ++closes; }, "ShopClose");
  // Both are pressed before anything is checked, so crossed actions could not be told apart by the
  // counts alone; the symbol check below ties Back to its kind.
  header.GetGameObject().FindChild("Back")->GetComponent<Button>()->Press();
  header.GetGameObject().FindChild("ShopClose")->GetComponent<Button>()->Press();
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(closes, 1);
  GameObject* back = header.GetGameObject().FindChild("Back");
  auto* art = back->Find("NavigationArt")->GetComponent<QuarnNavigationArt>();
  EXPECT_EQ(art->Symbol(), QuarnNavigationArt::Kind::Back);
  // The button tints the picture, not its own image, which is clear.
  EXPECT_EQ(back->GetComponent<Button>()->TargetGraphic(), &art->Picture());
  // Picture and image split the work: the visible one ignores pointers and the invisible one
  // catches them.
  EXPECT_FALSE(art->Picture().RaycastTarget());
  EXPECT_EQ(back->GetComponent<Engine::UI::Image>()->GetColor().a, 0);
  EXPECT_TRUE(back->GetComponent<Engine::UI::Image>()->RaycastTarget());
  const auto& colors = back->GetComponent<Button>()->Colors();
  EXPECT_EQ(colors.pressedColor, (Engine::Color{0.65f, 0.75f, 0.83f, 1}));
  EXPECT_EQ(colors.fadeDuration, 0.08f);
}

TEST_F(WindowChromeTest, InfoButtonShowsOnlyWithNotesOrDetails) {
  RectTransform& window = WindowOnCanvas(390);
  RectTransform& header = HeaderOf(window, nullptr, nullptr, "Close");
  auto* help = window.GetGameObject().GetComponent<QuarnWindowHelp>();
  ASSERT_NE(help, nullptr);
  GameObject* info = header.GetGameObject().FindChild("Info");
  // Hidden straight after the header is built, as the help has nothing to show yet.
  EXPECT_FALSE(info->ActiveSelf());

  // Neither an empty text nor one of spaces may become a note or bring the button up.
  help->Add("");
  help->Add("   ");
  EXPECT_EQ(help->NoteCount(), 0u);
  EXPECT_FALSE(info->ActiveSelf());
  help->Add("Energy feeds every facility.");
  // The same text again is dropped, so the count stays at 1.
  help->Add("Energy feeds every facility.");
  EXPECT_EQ(help->NoteCount(), 1u);
  EXPECT_TRUE(info->ActiveSelf());

  help->Show();
  EXPECT_TRUE(help->IsOpen());
  GameObject* overlay = help->Overlay();
  // A second Show while the sheet is open must leave the same object in place.
  help->Show();
  EXPECT_EQ(help->Overlay(), overlay);

  // Clear has to do three things at once: drop the notes, hide the button and close the sheet.
  help->Clear();
  EXPECT_FALSE(info->ActiveSelf());
  EXPECT_FALSE(help->IsOpen());

  help->SetDetails([] {});
  EXPECT_TRUE(info->ActiveSelf());
  // A null action counts as no details, so the button disappears again.
  help->SetDetails(nullptr);
  EXPECT_FALSE(info->ActiveSelf());
}

TEST_F(WindowChromeTest, ShowWithoutNotesRunsTheDetails) {
  RectTransform& window = WindowOnCanvas(390);
  HeaderOf(window, nullptr, nullptr, "Close");
  auto* help = window.GetGameObject().GetComponent<QuarnWindowHelp>();
  // With neither notes nor details there is nothing to open or run, and the call has no effect.
  help->Show();
  EXPECT_FALSE(help->IsOpen());
  int details = 0;
  help->SetDetails([&] { ++details; });
  // The details run directly from Show here, without a sheet in between.
  help->Show();
  EXPECT_EQ(details, 1);
  EXPECT_FALSE(help->IsOpen());
}

TEST_F(WindowChromeTest, OverlaySortsAboveAndItsCloseClosesTheWindowToo) {
  // Set before Show, because the sheet takes its order from the parent canvas at the moment it is
  // opened: 135 + 10 = 145.
  tree.Canvas().SetSortingOrder(135);
  RectTransform& window = WindowOnCanvas(390);
  HeaderOf(
      window, nullptr, [this] { ++closes; }, "Close");
  auto* help = window.GetGameObject().GetComponent<QuarnWindowHelp>();
  help->Add("A note.");
  help->Show();
  GameObject* overlay = help->Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->Name(), "WindowInfoOverlay");
  EXPECT_NE(overlay->FindChild("Frame"), nullptr);
  EXPECT_EQ(overlay->GetComponent<Engine::UI::Canvas>()->SortingOrder(), 145);
  // The window has a vertical group, which would otherwise line the sheet up with the header.
  EXPECT_TRUE(overlay->GetComponent<Engine::UI::LayoutElement>()->IgnoreLayout());

  // The arrow in the sheet leads back to the window, so the window's close action must not run.
  overlay->Find("Header/Back")->GetComponent<Button>()->Press();
  EXPECT_FALSE(help->IsOpen());
  EXPECT_EQ(closes, 0);

  // The previous sheet was dismissed just before, in the same frame, and Show must still be able
  // to open a new one.
  help->Show();
  // The cross closes the sheet and the window behind it.
  help->Overlay()->Find("Header/InfoClose")->GetComponent<Button>()->Press();
  EXPECT_FALSE(help->IsOpen());
  EXPECT_EQ(closes, 1);
}

TEST_F(WindowChromeTest, EnabledHelpsCountAsActiveWindows) {
  RectTransform& window = WindowOnCanvas(390);
  HeaderOf(window, nullptr, nullptr, "Close");
  // Building the header is enough, even though no note has been added.
  EXPECT_TRUE(QuarnWindowHelp::HasActiveWindow());
  auto* help = window.GetGameObject().GetComponent<QuarnWindowHelp>();
  help->Add("A note.");
  help->Show();
  // Disabling the window must take out its own help and the one in the open sheet's header; a
  // leftover of either would keep HasActiveWindow true.
  window.GetGameObject().SetActive(false);
  EXPECT_FALSE(QuarnWindowHelp::HasActiveWindow());
  EXPECT_FALSE(help->IsOpen());

  RectTransform& other = tree.AddSized("MailDetail", {390, 600});
  HeaderOf(other, nullptr, nullptr, "Close");
  EXPECT_TRUE(QuarnWindowHelp::HasActiveWindow());
  Engine::Object::Destroy(&other.GetGameObject());
  // The set is read after a frame step, which gives the destruction time to reach OnDisable.
  tree.Frames().Step(0.05);
  EXPECT_FALSE(QuarnWindowHelp::HasActiveWindow());
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

// Holds one popup at a time and counts clicks on its close button, so a test can tell whether the
// back arrow triggers the same action.
class PopupNavigationTest : public ::testing::Test {
 protected:
  // A popup panel with a vertical group and its skin frame, and a text close button in it.
  Button& PopupWithClose(const char* closeName) {
    popup = &UiBuilder::Panel("RewardPopup", tree.AddSized("Root", {390, 844}), {0.1f, 0.2f, 0.3f, 1}).GetGameObject();
    UiBuilder::VerticalGroup(*popup, 4, {});
    UiBuilder::Create("Body", RectTransform::Require(*popup));
    Engine::UI::Text* caption = nullptr;
    // No PopupNavigation is added here: the text button brings it along when its name fits, as the
    // test of names below shows.
    Button& button = UiBuilder::TextButton(closeName, RectTransform::Require(*popup), {0.2f, 0.3f, 0.4f, 1},
                                           Engine::Color::White(), 14, &caption);
    caption->SetText("Close");
    button.AddListener([this] { ++closes; });
    return button;
  }

  Testing::UiTree tree{{390, 844}};
  // Points to the popup made last; a further call to PopupWithClose replaces it.
  GameObject* popup = nullptr;
  int closes = 0;
};

TEST_F(PopupNavigationTest, VerticalPopupGetsATopRowWithBackSpaceAndClose) {
  Button& close = PopupWithClose("reward_close");
  // Lets Start run, which is when the row is built.
  tree.Frames().Step(0.05);
  GameObject* row = popup->FindChild("PopupNavigation");
  ASSERT_NE(row, nullptr);
  // The skin's frame stays first and pushes the row to index 1, ahead of the body.
  EXPECT_EQ(popup->Child(0)->Name(), "Frame");
  EXPECT_EQ(row->SiblingIndex(), 1);
  ASSERT_EQ(row->ChildCount(), 3u);
  EXPECT_EQ(row->Child(0)->Name(), "Back");
  EXPECT_EQ(row->Child(1)->Name(), "Space");
  // The original button is moved into the row, not copied, so its listener still works.
  EXPECT_EQ(row->Child(2), &close.GetGameObject());
  EXPECT_EQ(row->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 44);
  auto* closeSize = close.GetComponent<Engine::UI::LayoutElement>();
  EXPECT_EQ(closeSize->PreferredWidth(), 44);
  EXPECT_EQ(closeSize->FlexibleWidth(), 0);
  EXPECT_NE(close.GetGameObject().Find("NavigationArt"), nullptr);
  // The old face of the button is still there but switched off beneath the new icon.
  EXPECT_FALSE(close.GetGameObject().FindChild("Frame")->ActiveSelf());

  // Back closes the popup as close does.
  row->Child(0)->GetComponent<Button>()->Press();
  EXPECT_EQ(closes, 1);
}

TEST_F(PopupNavigationTest, WindowsWithAHeaderBackKeepTheirCloseButton) {
  Button& close = PopupWithClose("arena_close");
  // The header has to be there before the first frame step, as Start looks for a back arrow once
  // and then decides.
  RectTransform& header = UiBuilder::Create("Header", RectTransform::Require(*popup));
  UiBuilder::Create("Back", header);
  tree.Frames().Step(0.05);
  EXPECT_EQ(popup->FindChild("PopupNavigation"), nullptr);
  EXPECT_EQ(close.GetGameObject().Find("NavigationArt"), nullptr);
}

TEST_F(PopupNavigationTest, OnlyButtonsNamedCloseInAnyCaseGetIt) {
  for (const char* name : {"arena_close", "RewardClose", "CLOSE"}) {
    // No frame is stepped: the component is present as soon as the button has been created.
    Button& button = PopupWithClose(name);
    EXPECT_NE(button.GetComponent<PopupNavigation>(), nullptr) << name;
  }
  EXPECT_EQ(PopupWithClose("Confirm").GetComponent<PopupNavigation>(), nullptr);
}

TEST_F(PopupNavigationTest, CloseButtonsWithoutTextAreLeftAlone) {
  popup = &UiBuilder::Panel("RewardPopup", tree.AddSized("Root", {390, 844}), {0.1f, 0.2f, 0.3f, 1}).GetGameObject();
  UiBuilder::VerticalGroup(*popup, 4, {});
  Engine::UI::Image& face = UiBuilder::Panel("IconClose", RectTransform::Require(*popup), {0.2f, 0.3f, 0.4f, 1});
  face.GetGameObject().AddComponent<Button>();
  // Added by hand, so the component is certain to run and it is the lack of any text that stops
  // it.
  face.GetGameObject().AddComponent<PopupNavigation>();
  tree.Frames().Step(0.05);
  EXPECT_EQ(popup->FindChild("PopupNavigation"), nullptr);
}

TEST_F(PopupNavigationTest, PopupsWithoutALayoutGroupAreLeftAlone) {
  // A plain rectangle without a group, so Start returns before it looks for a text. The check is
  // for a Back child, which a horizontal parent would receive directly.
  RectTransform& loose = tree.AddSized("Loose", {200, 200});
  RectTransform& closeRect = UiBuilder::Create("CloseButton", loose);
  closeRect.GetGameObject().AddComponent<Engine::UI::Image>();
  closeRect.GetGameObject().AddComponent<Button>();
  closeRect.GetGameObject().AddComponent<PopupNavigation>();
  tree.Frames().Step(0.05);
  EXPECT_EQ(loose.GetGameObject().FindChild("Back"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
