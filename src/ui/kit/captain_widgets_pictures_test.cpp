// The captain widgets and graphics drawn on the phone's 390 × 844 canvas in both languages, for
// the eye: build/debug/artifacts/captain_cards_*.png and captain_graphics_*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/artifacts.h"
#include "testing/phone_screen.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/captain_portrait_style.h"
#include "ui/kit/captain_rank_insignia.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/kit/captain_shard_glass.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Cards = CaptainSelectionCards207;
using Engine::Color;

struct Rgb {
  uint8_t r, g, b;
};

// Writes one opaque pixel at byte (y × width + x) × 4; in a 640 wide texture, (8, 152) starts at
// 389152. There is no bounds check, so callers must keep x and y inside the buffer.
void Put(std::vector<uint8_t>& rgba, int width, int x, int y, Rgb c) {
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  rgba[at] = c.r;
  rgba[at + 1] = c.g;
  rgba[at + 2] = c.b;
  rgba[at + 3] = 255;
}

// A stand-in head and shoulders: a face, hair and a uniform in the rarity's colour. Rows from the top.
void DrawFigure(std::vector<uint8_t>& rgba, int width, int x0, int y0, int w, int h, Rgb uniform, Rgb hair,
                bool fullBody) {
  const float cx = x0 + w / 2.0f;
  // Head centre and radius are fractions of the figure's box: a 64 × 96 portrait has its head
  // centred 36.5 rows down with radius 15.4. A full body gets a smaller head nearer the top.
  const float headY = y0 + h * (fullBody ? 0.12f : 0.38f), headR = w * (fullBody ? 0.16f : 0.24f);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const float dx = x - cx, dy = y - headY;
      // The body starts 1.3 radii below the head's centre, leaving 0.3 radii of background as a
      // gap under the chin.
      const float shoulder = headY + headR * 1.3f;
      if (dx * dx + dy * dy < headR * headR) {
        // Rows grow downwards, so a negative dy is above the centre; the cap beyond 0.35 radii is
        // hair.
        Put(rgba, width, x, y, dy < -headR * 0.35f ? hair : Rgb{222, 184, 150});
      } else if (y > shoulder && std::abs(dx) < headR * (1.2f + (y - shoulder) / (h * 0.5f)) &&
                 (!fullBody || y < y0 + h * 0.62f || std::abs(std::abs(dx) - headR * 0.45f) < headR * 0.35f)) {
        // The half width starts at 1.2 radii and gains one more per half box height. Below 62% of
        // a full body only two bands remain, from 0.1 to 0.8 radii either side of the centre,
        // which reads as legs. Pixels outside head and body are not written, so whatever the
        // buffer held stays.
        Put(rgba, width, x, y, uniform);
      }
    }
}

std::shared_ptr<const Engine::Sprite> Picture(int width, int height,
                                              const std::function<void(std::vector<uint8_t>&)>& draw, Rgb background) {
  Engine::UI::PixelTexture texture;
  texture.name = "captain picture";
  texture.width = width;
  texture.height = height;
  texture.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Put(texture.rgba, width, x, y, background);
  // Drawing comes after the background fill, which would otherwise cover it, and before the buffer
  // is handed over below.
  draw(texture.rgba);
  auto sprite = std::make_shared<Engine::Sprite>();
  // The texture is moved from here on, so the sprite's sizes are taken from the arguments.
  sprite->texture = Engine::UI::PixelTextures::Add(std::move(texture));
  sprite->textureSize = {static_cast<float>(width), static_cast<float>(height)};
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  return sprite;
}

constexpr Rgb Blue{52, 110, 196}, Purple{128, 72, 190}, Orange{214, 120, 40};
constexpr Rgb Hairs[] = {{40, 28, 20}, {150, 90, 40}, {20, 20, 24}, {200, 170, 90}, {110, 40, 30}};

// Indices 0 to 3 are blue, 4 to 8 purple and the rest orange, so the seven captains come out as
// four blue and three purple, in step with their ids. The index must not be negative, as it also
// selects the hair.
std::shared_ptr<const Engine::Sprite> Head(int i, int width = 64, int height = 96) {
  const Rgb uniform = i < 4 ? Blue : i < 9 ? Purple : Orange;
  return Picture(
      width, height,
      [&](std::vector<uint8_t>& px) { DrawFigure(px, width, 0, 0, width, height, uniform, Hairs[i % 5], false); },
      {18, 30, 44});
}

// Three atlases of five full-body figures between the table's rows, transparent around them.
void InstallAtlases() {
  // Pixel rows in a 1024 high atlas, one pair per atlas; the first figures span 856 - 152 = 704
  // rows.
  const int tops[] = {152, 172, 144}, bottoms[] = {856, 850, 880};
  std::vector<std::shared_ptr<const Engine::Sprite>> atlases;
  for (int a = 0; a < 3; ++a) {
    Engine::UI::PixelTexture texture;
    texture.name = "atlas";
    texture.width = 640;
    texture.height = 1024;
    // Zero bytes mean alpha 0. Picture is not used here because it would paint an opaque
    // background around the figures.
    texture.rgba.assign(640 * 1024 * 4, 0);
    // Five columns of 128 fill the 640 width. Each figure is 112 wide and starts 8 in, so 8 clear
    // pixels remain on both sides; the last spans 520 to 631.
    for (int c = 0; c < 5; ++c)
      DrawFigure(texture.rgba, 640, c * 128 + 8, tops[a], 112, bottoms[a] - tops[a],
                 a == 2  ? Orange
                 : c % 2 ? Purple
                         : Blue,
                 Hairs[(c + a) % 5], true);
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->texture = Engine::UI::PixelTextures::Add(std::move(texture));
    sprite->textureSize = {640, 1024};
    sprite->rect = {0, 0, 640, 1024};
    atlases.push_back(sprite);
  }
  // The loader holds its own copy of the vector, which keeps the sprites alive after this function
  // returns. It stays installed until a Phone is destroyed.
  KitResources::SetLoader([atlases](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
    if (path == "ArenaDeployment/captains-atlas-100") return atlases[0];
    if (path == "ArenaDeployment/captains-support-100") return atlases[1];
    if (path == "ArenaDeployment/captains-legend-100") return atlases[2];
    // Any other path yields no sprite.
    return nullptr;
  });
}

// Ids and Names run in parallel, one index for both, and SevenCaptains reads exactly seven of
// each.
const char* const Ids[] = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01", "CAP_P02", "CAP_P03"};
const char* const Names[] = {"Ece Tan", "Mert Ekin", "Deniz Aral", "Selin Koç", "Arda Yıldız", "Nil Sarp", "Kaan Er"};

struct Phone {
  Testing::UiTree ui{{390, 844}};
  // Built from the tree's frames, so the tree must be declared first: members are initialised in
  // declaration order.
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform* body = nullptr;

  explicit Phone(const std::string& title) {
    Testing::UsePhoneScreen();
    auto* scaler = ui.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
    scaler->SetReferenceResolution({390, 844});
    scaler->SetMatchWidthOrHeight(0.5f);
    Engine::UI::Image& window = UiBuilder::Panel("Window", ui.CanvasRect(), Color{0.028f, 0.065f, 0.115f, 1});
    UiBuilder::Stretch(*window.GetRectTransform(), 6);
    UiBuilder::VerticalGroup(window.GetGameObject(), 8, {10, 10, 10, 10});
    UiBuilder::WindowHeader(
        *window.GetRectTransform(), title, [] {}, [] {}, "close");
    // The body is the window itself, so whatever a test adds is stacked under the header by the
    // same vertical group.
    body = window.GetRectTransform();
  }
  // The loader is shared by the whole process; clearing it keeps one picture's atlases out of the
  // next.
  ~Phone() { KitResources::SetLoader(nullptr); }
  Engine::GameObject* Brand() const { return body->GetGameObject().Find("Header/Brand"); }
  // Two frames run first, so anything the first leaves for the next is drawn too. A failed ASSERT
  // leaves only this method, and the calling test carries on.
  void Save(const std::string& name) {
    driver.Frame();
    driver.Frame();
    ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath(name).string()).ok);
  }
};

// Seven cards with levels 12 to 18. Index 3 is the odd one out: unavailable, and marked as in a
// fleet where the others show a shard count.
Cards::Options SevenCaptains(bool english) {
  Cards::Options options;
  for (int i = 0; i < 7; ++i) {
    CaptainCard207 card;
    card.Id = Ids[i];
    card.Name = Names[i];
    card.Detail = (english ? "Lv " : "Sv ") + std::to_string(12 + i);
    card.Portrait = Head(i);
    card.Available = i != 3;
    card.State = i == 3 ? Cards::L(english, "Filoda", "In a fleet")
                        : std::to_string(5 + i) + Cards::L(english, " Parça", " Shard");
    options.emplace_back(std::move(card));
  }
  return options;
}

TEST(CaptainWidgetsPictures, APickerOverSevenCards) {
  // Each language gets a fresh Phone, so nothing from the first picture shows in the second.
  for (const bool english : {true, false}) {
    Phone phone(Cards::L(english, "Kaptanlar", "Captains"));
    const Cards::Options options = SevenCaptains(english);
    Cards::Picker picker;
    picker.key = "Pick";
    picker.title = Cards::L(english, "Geliştirilecek kaptan", "Captain to develop");
    // Nothing chosen yet: the compact preview leaves room for both rows of the grid.
    picker.options = [options] { return options; };
    picker.current = [] { return true; };
    picker.english = english;
    picker.actionTitle = [english](const std::string&) {
      return std::optional<std::string>(Cards::L(english, "Geliştir", "Develop"));
    };
    // The picker is moved away, so its callbacks capture by value and depend on no local of this
    // loop.
    Cards::Choose(*phone.body, std::move(picker));
    phone.Save(std::string("captain_cards_picker_") + (english ? "en" : "tr") + ".png");
    // With the cards up, the header's brand is expected to be switched off.
    EXPECT_FALSE(phone.Brand()->ActiveSelf());
  }
}

TEST(CaptainWidgetsPictures, AFiveSlotCombatFormationWithFullBodyArt) {
  for (const bool english : {true, false}) {
    Phone phone(Cards::L(english, "Takım", "Team"));
    // Installed before the formation is built, so that the atlas paths resolve when it asks for
    // art.
    InstallAtlases();
    const Cards::Options options = SevenCaptains(english);
    const auto refresh = Cards::Formation(
        *phone.body, "Team", 5,
        [options](const std::string& id) -> std::optional<CaptainCard207> {
          for (const auto& option : options)
            if (option && option->Id == id) return option;
          // An unknown id gives no card; so does the empty id of the fifth slot.
          return std::nullopt;
        },
        [](int) {}, english, true, 1, nullptr, false);
    // Five ids for five slots: both card colours, the unavailable captain CAP_B04 and one empty
    // slot.
    refresh({"CAP_B01", "CAP_P01", "CAP_B02", "CAP_B04", ""}, 1);
    Cards::Roster(
        *phone.body, "Roster", [options] { return options; }, [] { return true; }, [](const std::string&) {}, english,
        1, nullptr);
    phone.Save(std::string("captain_cards_formation_") + (english ? "en" : "tr") + ".png");
    EXPECT_FALSE(phone.Brand()->ActiveSelf());
  }
}

TEST(CaptainWidgetsPictures, RankInsigniaAndShardGlass) {
  for (const bool english : {true, false}) {
    Phone phone(Cards::L(english, "Kaptan grafikleri", "Captain graphics"));
    // Rows have a fixed height, and their contents are placed inside them by anchors.
    const auto row = [&](const std::string& name, float height) -> Engine::UI::RectTransform& {
      Engine::UI::RectTransform& rect = UiBuilder::Create(name, *phone.body);
      UiBuilder::FixedHeight(rect.GetGameObject(), height);
      return rect;
    };
    const auto caption = [&](const std::string& text) {
      Engine::UI::Text& label = Cards::Copy(*phone.body, "Caption", 13, 1);
      label.SetText(text);
      UiBuilder::FixedHeight(label.GetGameObject(), 22);
    };
    for (const bool crest : {false, true}) {
      caption(crest ? Cards::L(english, "Rütbe 1–5, armalı", "Rank 1–5 with crest")
                    : Cards::L(english, "Rütbe 1–5, armasız", "Rank 1–5 without crest"));
      Engine::UI::RectTransform& ranks = row(crest ? "Crested" : "Plain", 72);
      for (int rank = 1; rank <= 5; ++rank) {
        Engine::UI::RectTransform& cell = UiBuilder::Create("Rank" + std::to_string(rank), ranks);
        // Each cell takes a fifth of the row, inset by 8 at the sides and 2 above and below: rank
        // 2 spans 0.2 to 0.4.
        Cards::Place(cell, (rank - 1) / 5.0f, 0, rank / 5.0f, 1, 8, 2, -8, -2);
        auto* insignia = cell.GetGameObject().AddComponent<CaptainRankInsignia>();
        insignia->SetColor(Cards::Gold);
        insignia->SetRaycastTarget(false);
        // Without a crest there are always five marks, of which the rank's number are filled; with
        // one there are only as many marks as the rank, all filled.
        insignia->SetCount(crest ? rank : 5);
        insignia->SetFilled(rank);
        insignia->SetCrest(crest);
      }
    }
    caption(Cards::L(english, "Shard camı: 90 ve 324 genişlik", "Shard glass at 90 and 324 wide"));
    Engine::UI::RectTransform& glass = row("Glass", 450);
    // The widths reach both ends of the glass's line scale, 0.65 and 1.8. The second portrait
    // starts 8 below the first (135 + 8 = 143) and ends at 443, inside the 450 row.
    const struct { float top, width, height; } portraits[] = {{0, 90, 135}, {143, 324, 300}};
    for (int i = 0; i < 2; ++i) {
      Engine::UI::RectTransform& rect = UiBuilder::Create("Portrait" + std::to_string(i), glass);
      // Anchored to the row's top left corner with y up, so tops and bottoms are negative: the
      // second portrait runs from -143 down to -443.
      Cards::Place(rect, 0, 1, 0, 1, 0, -portraits[i].top - portraits[i].height, portraits[i].width, -portraits[i].top);
      auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
      // The sprite is as large as its box, so keeping the aspect does not narrow it. Heads 0 and 5
      // share a hair colour but differ in uniform.
      image->SetSprite(Head(i * 5, static_cast<int>(portraits[i].width), static_cast<int>(portraits[i].height)));
      image->SetPreserveAspect(true);
      CaptainPortraitStyle::Apply(*image, false);
      // Must follow SetSprite, since AddTo returns null for an image without a picture.
      ASSERT_NE(CaptainShardGlass::AddTo(image), nullptr);
    }
    phone.Save(std::string("captain_graphics_") + (english ? "en" : "tr") + ".png");
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
