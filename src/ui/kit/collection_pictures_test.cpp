// The collection look and the hall, chest and chat components on the phone's 390 × 844 canvas in
// both languages, for the eye: build/<profile>/artifacts/collection_parts_*.png and
// hall_components_*.png.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/artifacts.h"
#include "testing/phone_screen.h"
#include "testing/scoped_env.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/chat_feedback.h"
#include "ui/kit/collection_presentation_174.h"
#include "ui/kit/hall_components.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::UI::RectTransform;
using P = CollectionPresentation174;

// Returns a reference to one of its arguments. Called with literals, those are temporaries that
// die at the end of the full expression, so the result must be used or copied within it and never
// kept as a reference.
const std::string& L(bool english, const std::string& tr, const std::string& en) { return english ? en : tr; }

struct Phone {
  Testing::UiTree ui{{390, 844}};
  // Takes the tree's frames, so it has to be declared after the tree.
  Testing::UiDriver driver{ui.Frames()};
  RectTransform* body = nullptr;

  explicit Phone(const std::string& title) {
    Testing::UsePhoneScreen();
    auto* scaler = ui.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
    scaler->SetReferenceResolution({390, 844});
    scaler->SetMatchWidthOrHeight(0);
    Engine::UI::Image& window = UiBuilder::Panel("Window", ui.CanvasRect(), Color{0.028f, 0.065f, 0.115f, 1});
    UiBuilder::Stretch(*window.GetRectTransform(), 6);
    UiBuilder::VerticalGroup(window.GetGameObject(), 8, {10, 10, 10, 10});
    UiBuilder::WindowHeader(
        *window.GetRectTransform(), title, [] {}, [] {}, "close");
    // Content goes straight into the window, whose vertical group stacks it below the header.
    body = window.GetRectTransform();
  }
  // Children are laid side by side with gaps of 6; those given a flexible width share what is left
  // of the row.
  RectTransform& Row(const std::string& name, float height) const {
    RectTransform& row = UiBuilder::Create(name, *body);
    UiBuilder::HorizontalGroup(row.GetGameObject(), 6, {});
    UiBuilder::FixedHeight(row.GetGameObject(), height);
    return row;
  }
  // Adds the language to the file name, so "hall_components" in English is saved as
  // hall_components_en.png. Two frames run first to let pending changes reach the picture.
  void Save(const std::string& name, bool english) {
    driver.Frame();
    driver.Frame();
    ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath(name + (english ? "_en" : "_tr") + ".png").string()).ok);
  }
};

TEST(CollectionPictures, TabsTilesAndMailRows) {
  // Fixes the time zone while both languages are drawn, so the mail times do not depend on the
  // machine's own zone.
  Testing::ScopedEnv zone("TZ", "UTC0");
  for (const bool english : {false, true}) {
    Phone phone(L(english, "Koleksiyon", "Collection"));
    RectTransform& tabs = phone.Row("Tabs", 44);
    // The first tab sets only the first flag, the second only the last and the third neither, so
    // each flag's look can be told apart.
    P::Tab(tabs, "Tab1", L(english, "Tümü", "All"), true, nullptr, false);
    P::Tab(tabs, "Tab2", L(english, "Savaşlar", "Battles"), false, nullptr, true);
    P::Tab(tabs, "Tab3", L(english, "Ödüller", "Rewards"), false, nullptr, false);
    RectTransform& tiles = phone.Row("Tiles", 90);
    for (int i = 0; i < 3; ++i) {
      // The middle tile alone has its flag set and the last alone is gold, so the two effects are
      // seen separately.
      Engine::UI::Image& tile = P::Tile(tiles, "Tile" + std::to_string(i), i == 2 ? P::Gold : P::Cyan, i == 1);
      auto* element = tile.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
      // Equal flexible widths split the row evenly between the three tiles.
      element->SetFlexibleWidth(1);
      P::Copy(*tile.GetRectTransform(), "Caption", L(english, "Seçili", "Selected"), 12, P::Ink);
    }
    const struct {
      const char* tr;
      const char* en;
      // The two positive stamps are 86400 apart, one day in seconds. The third is negative, which
      // puts the display of a time before the epoch in the picture as well.
      int64_t at;
      bool unread;
    } mails[] = {
        {"Zafer · Sv. 7 yaratık", "Victory · Level 7 creature", 1767000000, true},
        {"Günlük görev ödülleri", "Daily quest rewards", 1767086400, false},
        {"Yenilgi · Kale", "Defeat · Castle", -5, true},
    };
    for (const auto& mail : mails) {
      P::MailRow row = P::Mail(*phone.body, "Row", nullptr);
      // The status label and the final argument both come from the same unread field, so they
      // cannot disagree.
      row.Set(L(english, mail.tr, mail.en), L(english, "Dönen yük yok · Kayıp 1", "No returning cargo · Losses 1"),
              mail.at, mail.unread ? L(english, "YENİ", "NEW") : L(english, "Okundu", "Read"), nullptr, mail.unread);
    }
    phone.Save("collection_parts", english);
  }
}

TEST(CollectionPictures, HallLightChestRevealAndChatFeedback) {
  for (const bool english : {false, true}) {
    Phone phone(L(english, "Salon", "Hall"));
    RectTransform& cards = phone.Row("Cards", 300);
    // One card per accent, side by side, to compare the light in both colours under the same
    // conditions.
    for (Color accent : {P::Cyan, P::Gold}) {
      Engine::UI::Image& card = UiBuilder::Panel("Card", cards, {0.06f, 0.12f, 0.2f, 1});
      card.GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetFlexibleWidth(1);
      RectTransform& lightRect = UiBuilder::Create("Light", *card.GetRectTransform());
      UiBuilder::Stretch(lightRect, 2);
      lightRect.GetGameObject().AddComponent<HallRecruitmentLight>()->SetColor(accent);
      P::Copy(*card.GetRectTransform(), "Name", L(english, "Kaptan Ece", "Captain Ece"), 15, P::Ink);
    }
    RectTransform& chests = phone.Row("Chests", 160);
    // The band's colour is passed as the graphic's own colour, so two chests show two variants of
    // the one component.
    for (Color band : {Color{0.85f, 0.65f, 0.25f, 1}, Color{0.4f, 0.85f, 0.95f, 1}}) {
      RectTransform& chest = UiBuilder::Create("Chest", chests);
      chest.GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetFlexibleWidth(1);
      chest.GetGameObject().AddComponent<ChestGraphic>()->SetColor(band);
    }
    Engine::UI::Image& reward = UiBuilder::Panel("Reward", *phone.body, {0.1f, 0.21f, 0.3f, 1});
    UiBuilder::FixedHeight(reward.GetGameObject(), 80);
    // Added to the panel that holds the prize, and the reveal fades over time, which is why frames
    // must pass before the picture is saved.
    reward.GetGameObject().AddComponent<HallRewardReveal>();
    Engine::UI::Text& prize = P::Copy(*reward.GetRectTransform(), "Prize",
                                      L(english, "10 dakika hızlandırma ×3", "10 minute speed-up ×3"), 16, P::Gold);
    UiBuilder::Stretch(*prize.GetRectTransform(), 12);
    Engine::UI::Text& error = P::Copy(*phone.body, "ChatError", "", 14, {1, 0.45f, 0.4f, 1});
    UiBuilder::FixedHeight(error.GetGameObject(), 40);
    auto* feedback = error.GetGameObject().AddComponent<ChatFeedback>();
    // Label and source are both set before any frame runs, so the first update already finds them.
    feedback->Label = &error;
    // The lambda returns a std::string by value, so the text chosen by L is copied before its
    // temporaries are gone.
    feedback->Read = [english] {
      return L(english, "Sohbete katılmak için birliğe gir.", "Join an alliance to chat.");
    };
    // Past the reveal's fade.
    for (int i = 0; i < 8; ++i) phone.driver.Frame();
    // The eight frames above and the two in Save make ten before the render. By then the feedback
    // has filled the error label, which was created empty.
    phone.Save("hall_components", english);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
