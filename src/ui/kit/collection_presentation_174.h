#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/math_types.h"

namespace Engine {
class GameObject;
struct Sprite;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// The one look of the collection screens (mail, reward inbox, inventory, profile): tabs, tiles,
// mail rows, tinted surfaces and accent rules, every length sized by the window scale of the
// canvas they are built on.
class CollectionPresentation174 {
 public:
  static constexpr Engine::Color Ink{0.91f, 0.96f, 1, 1};
  static constexpr Engine::Color Muted{0.62f, 0.75f, 0.85f, 1};
  static constexpr Engine::Color Gold{1, 0.77f, 0.40f, 1};
  static constexpr Engine::Color Cyan{0.36f, 0.82f, 0.94f, 1};
  static constexpr Engine::Color TabPlate{0.09f, 0.20f, 0.29f, 1};
  static constexpr Engine::Color UnreadDotColour{1, 0.31f, 0.24f, 1};
  static constexpr Engine::Color MailRowColour{0.08f, 0.17f, 0.26f, 1};
  static constexpr Engine::Color MailIconPlateColour{0.08f, 0.18f, 0.27f, 1};
  static constexpr Engine::Color TileColour{0.09f, 0.18f, 0.26f, 1};
  static constexpr float MailRowHeight = 82;

  // The parts of one mail list row, filled by Set.
  struct MailRow {
    Engine::UI::Button* Button = nullptr;
    Engine::UI::Text* Title = nullptr;
    Engine::UI::Text* Preview = nullptr;
    Engine::UI::Text* Date = nullptr;
    Engine::UI::Text* State = nullptr;
    Engine::UI::Image* Icon = nullptr;
    // The unread bar at the left edge.
    Engine::UI::Image* Mark = nullptr;

    // A missing icon shows no picture.
    void Set(const std::string& title, const std::string& preview, int64_t timestamp, const std::string& state,
             std::shared_ptr<const Engine::Sprite> icon, bool highlight) const;
  };

  // The window scale of the nearest canvas scaler above (reference width / 390), 1 without one.
  static float Scale(const Engine::GameObject& parent);
  // A size in reference units at that scale, rounded to whole points with halves to even.
  static int FontSize(float scale, float size);
  static void Place(Engine::UI::RectTransform& rect, float x0, float y0, float x1, float y1, float l, float b, float r,
                    float t);
  // A plain (no rich text) kit label aligned to the upper left.
  static Engine::UI::Text& Copy(Engine::UI::RectTransform& parent, std::string id, const std::string& value, float size,
                                Engine::Color color);
  // The skin's surface gradient tinted towards the accent; a button plate on the image is turned
  // off, and a second call only changes the palette.
  static void Surface(Engine::UI::Image& image, Engine::Color accent, bool selected);
  // A picture that keeps its aspect and takes no touches.
  static Engine::UI::Image& Art(Engine::UI::RectTransform& parent, std::string id,
                                std::shared_ptr<const Engine::Sprite> sprite);
  // "AccentRule" along the parent's bottom edge: 2s thick when selected, s otherwise.
  static Engine::UI::Image& Rule(Engine::UI::RectTransform& parent, Engine::Color color, bool selected);
  static Engine::UI::Button& Tab(Engine::UI::RectTransform& parent, std::string id, const std::string& title,
                                 bool selected, std::function<void()> action, bool badge);
  // "dd.MM.yyyy  HH:mm" in the machine's local zone; a negative time reads as 0.
  static std::string Stamp(int64_t timestamp);
  static MailRow Mail(Engine::UI::RectTransform& parent, std::string id, std::function<void()> open);
  static Engine::UI::Image& Tile(Engine::UI::RectTransform& parent, std::string id, Engine::Color accent,
                                 bool selected);
};

}  // namespace QuarnHalvane::UI
