/*
 * Builds tabs, mail rows and tiles in code and colours them by selection or unread state. The
 * builders read the window scale from the parent, have UiBuilder make the bare objects, position
 * them with one anchor-and-offset helper and add the tinted surface and flat marks. Lengths are
 * multiplied out while building, so the parent must already sit under its canvas, and a later
 * change of scale does not reach finished objects. A mail row takes two steps: Mail creates it
 * with empty texts, then Set fills it and can be called again with new content.
 */
#include "ui/kit/collection_presentation_174.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_button_visual.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::UI::RectTransform;

namespace {

// The two ends of the surface gradient before Surface mixes an accent into them.
constexpr Color SurfaceLow{0.025f, 0.06f, 0.105f, 1};
constexpr Color SurfaceHigh{0.07f, 0.15f, 0.23f, 1};

// Makes a decoration that stays out of its parent's way: touches pass through to the control
// beneath, and ignoring layout keeps a layout group on the parent from moving it off the anchors
// that Place gives it.
Engine::UI::Image& Flat(RectTransform& parent, std::string id, Color color) {
  Engine::UI::Image& image = UiBuilder::Panel(std::move(id), parent, color);
  image.SetRaycastTarget(false);
  image.GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetIgnoreLayout(true);
  return image;
}

// Takes in a changed TZ (a test pins it, the player's device moves) before reading the local time.
// Asked only when it changed: with no TZ, each tzset reads the zone file's status from the disk.
void ReadZone() {
  // The statics and the C library's zone data are shared by the whole process, so comparing, tzset
  // and remembering happen under one lock.
  static std::mutex guard;
  // Needed besides the remembered value: on a first call without TZ both optionals are empty and
  // compare equal, which alone would skip the first tzset.
  static bool read = false;
  static std::optional<std::string> last;
  const std::lock_guard lock(guard);
  const char* zone = std::getenv("TZ");
  // Copied into a string because the pointer from getenv may not survive a later change to the
  // environment. An unset TZ stays distinct from an empty one.
  std::optional<std::string> now = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
  if (read && now == last) return;
  tzset();
  read = true;
  last = std::move(now);
}

}  // namespace

float CollectionPresentation174::Scale(const Engine::GameObject& parent) { return UiBuilder::Scale(parent); }

// Takes the unscaled size and multiplies it here, so callers must not scale it first. At scale 3 a
// size of 13 gives 39.
int CollectionPresentation174::FontSize(float scale, float size) {
  // The current rounding mode is to nearest, halves to even.
  return static_cast<int>(std::nearbyint(scale * size));
}

// The first four numbers are anchors as fractions of the parent, the last four are distances from
// those anchors. The distances are used as given, so callers multiply them by the scale. Right and
// top insets are negative: r = -8 ends 8 units inside the right anchor.
void CollectionPresentation174::Place(RectTransform& rect, float x0, float y0, float x1, float y1, float l, float b,
                                      float r, float t) {
  rect.SetAnchorMin({x0, y0});
  rect.SetAnchorMax({x1, y1});
  rect.SetOffsetMin({l, b});
  rect.SetOffsetMax({r, t});
}

Engine::UI::Text& CollectionPresentation174::Copy(RectTransform& parent, std::string id, const std::string& value,
                                                  float size, Color color) {
  // The scale goes into the font size alone; position and box are left to the caller.
  const float s = Scale(parent.GetGameObject());
  Engine::UI::Text& text = UiBuilder::Label(std::move(id), parent, FontSize(s, size), color, Engine::FontStyle::Normal,
                                            Engine::UI::TextAnchor::UpperLeft);
  text.SetSupportRichText(false);
  text.SetText(value);
  return text;
}

// Works on the object that holds the image and leaves the image's own colour alone. The accent's
// share is larger at the upper end than at the lower one: 22% against 16% when selected, 10%
// against 4% otherwise.
void CollectionPresentation174::Surface(Engine::UI::Image& image, Color accent, bool selected) {
  Engine::GameObject& object = image.GetGameObject();
  auto* surface = object.GetComponent<LumoraSurface>();
  if (surface == nullptr) surface = object.AddComponent<LumoraSurface>();
  const float k = selected ? 0.16f : 0.04f;
  const float m = selected ? 0.22f : 0.10f;
  // Each channel moves from the base towards the accent. With a selected gold accent the low red
  // becomes 0.025 + (1 - 0.025) * 0.16 = 0.181.
  surface->SetPalette(Color::Lerp(SurfaceLow, accent, k), Color::Lerp(SurfaceHigh, accent, m));
  if (auto* plate = object.GetComponent<QuarnButtonVisual>()) plate->SetEnabled(false);
}

Engine::UI::Image& CollectionPresentation174::Art(RectTransform& parent, std::string id,
                                                  std::shared_ptr<const Engine::Sprite> sprite) {
  RectTransform& rect = UiBuilder::Create(std::move(id), parent);
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetSprite(std::move(sprite));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return *image;
}

Engine::UI::Image& CollectionPresentation174::Rule(RectTransform& parent, Color color, bool selected) {
  const float s = Scale(parent.GetGameObject());
  Engine::UI::Image& rule = Flat(parent, "AccentRule", color);
  // Both anchors lie on the bottom edge, so the offsets alone set the height: from s up to 3s or
  // 2s, with 8s left free at either end.
  Place(*rule.GetRectTransform(), 0, 0, 1, 0, 8 * s, s, -8 * s, (selected ? 3 : 2) * s);
  return rule;
}

Engine::UI::Button& CollectionPresentation174::Tab(RectTransform& parent, std::string id, const std::string& title,
                                                   bool selected, std::function<void()> action, bool badge) {
  const float s = Scale(parent.GetGameObject());
  Engine::UI::Text* caption = nullptr;
  // TextButton hands the caption back through the last argument. Its colour is chosen here once,
  // so showing another selection means building the tab again.
  Engine::UI::Button& button =
      UiBuilder::TextButton(std::move(id), parent, TabPlate, selected ? Gold : Muted, FontSize(s, 13), &caption);
  // Turned off before the title is set, so that markup in a title shows as typed.
  caption->SetSupportRichText(false);
  caption->SetText(title);
  UiBuilder::Stretch(*caption->GetRectTransform(), 3 * s);
  Engine::GameObject& object = button.GetGameObject();
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (element == nullptr) element = object.AddComponent<Engine::UI::LayoutElement>();
  // The same flexible weight and a zero minimum for each tab keep a long title from claiming more
  // room through this element.
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
  auto* face = object.GetComponent<Engine::UI::Image>();
  // Has to follow TextButton, since Surface switches off the plate it finds on the object at this
  // moment. The image is used unchecked, so the button object must carry one.
  Surface(*face, selected ? Gold : Cyan, selected);
  RectTransform& rect = RectTransform::Require(object);
  // An unselected tab keeps the rule with alpha 0 and at the selected thickness, so both states
  // have the same children and geometry.
  Rule(rect, selected ? Gold : Color{Gold.r, Gold.g, Gold.b, 0}, true);
  if (badge) {
    Engine::UI::Image& dot = Flat(rect, "UnreadDot", UnreadDotColour);
    // All four anchors are the upper right corner. Offsets from -9 to -3 and from -10 to -4 leave
    // a dot of 6 by 6 units.
    Place(*dot.GetRectTransform(), 1, 1, 1, 1, -9 * s, -10 * s, -3 * s, -4 * s);
  }
  // An empty std::function throws when called, so a tab without an action gets no listener.
  if (action) button.AddListener(std::move(action));
  return button;
}

std::string CollectionPresentation174::Stamp(int64_t timestamp) {
  const std::time_t seconds = static_cast<std::time_t>(timestamp < 0 ? 0 : timestamp);
  // Must come before the conversion: localtime_r is not required to look at TZ again by itself.
  ReadZone();
  std::tm local{};
  // Fails when the year does not fit the tm field; the row then shows an empty date.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  char buffer[32];
  // A four-digit year takes 17 characters, and the longest year an int can hold still fits the
  // buffer.
  const size_t length = std::strftime(buffer, sizeof buffer, "%d.%m.%Y  %H:%M", &local);
  return std::string(buffer, length);
}

CollectionPresentation174::MailRow CollectionPresentation174::Mail(RectTransform& parent, std::string id,
                                                                   std::function<void()> open) {
  const float s = Scale(parent.GetGameObject());
  MailRow row;
  Engine::UI::Image& face = UiBuilder::Panel(std::move(id), parent, MailRowColour);
  Engine::GameObject& object = face.GetGameObject();
  UiBuilder::FixedHeight(object, MailRowHeight * s);
  row.Button = object.AddComponent<Engine::UI::Button>();
  // The panel's own image serves as the button's target graphic; Set finds the same image again
  // through the button's object.
  row.Button->SetTargetGraphic(&face);
  if (open) row.Button->AddListener(std::move(open));
  RectTransform& rect = *face.GetRectTransform();

  Engine::UI::Image& plate = Flat(rect, "MailIconPlate", MailIconPlateColour);
  Surface(plate, Cyan, false);
  // Anchored to the middle of the left edge: 50 by 50 units, from 8 to 58, which leaves 10 units
  // before the texts at 68.
  Place(*plate.GetRectTransform(), 0, 0.5f, 0, 0.5f, 8 * s, -25 * s, 58 * s, 25 * s);
  row.Icon = &Art(*plate.GetRectTransform(), "MailIcon", QuarnHudArt::Get("mail"));
  UiBuilder::Stretch(*row.Icon->GetRectTransform(), 4 * s);

  // Takes offsets in unscaled units and multiplies them here, while the font size goes on unscaled
  // because Copy scales it.
  auto text = [&](const char* name, float size, Color color, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                  Engine::Vector2 offsetMin, Engine::Vector2 offsetMax) {
    Engine::UI::Text& label = Copy(rect, name, "", size, color);
    Place(*label.GetRectTransform(), anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y, offsetMin.x * s,
          offsetMin.y * s, offsetMax.x * s, offsetMax.y * s);
    return &label;
  };
  // Title and preview hang from the top edge, date and state stand on the bottom edge. In the 82
  // unit row the preview ends 57 below the top, which is 25 above the bottom, just where the
  // date's box begins.
  row.Title = text("MailTitle", 15, Ink, {0, 1}, {1, 1}, {68, -35}, {-12, -7});
  row.Title->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  row.Preview = text("MailPreview", 12, Muted, {0, 1}, {1, 1}, {68, -57}, {-12, -34});
  row.Preview->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  row.Date = text("MailDate", 11, Muted, {0, 0}, {1, 0}, {68, 9}, {-85, 25});
  row.State = text("MailState", 11, Gold, {1, 0}, {1, 0}, {-86, 7}, {-10, 27});
  row.State->SetAlignment(Engine::UI::TextAnchor::MiddleRight);

  row.Mark = &Flat(rect, "UnreadRule", Gold);
  // Stretched over the row's height less 12 units at both ends, and 2 units wide, from 1 to 3.
  Place(*row.Mark->GetRectTransform(), 0, 0, 0, 1, s, 12 * s, 3 * s, -12 * s);
  return row;
}

void CollectionPresentation174::MailRow::Set(const std::string& title, const std::string& preview, int64_t timestamp,
                                             const std::string& state, std::shared_ptr<const Engine::Sprite> icon,
                                             bool highlight) const {
  // Handles that are null are skipped, so a default MailRow accepts the call and does nothing.
  if (Title) Title->SetText(title);
  if (Preview) Preview->SetText(preview);
  if (Date) Date->SetText(Stamp(timestamp));
  if (State) {
    State->SetText(state);
    State->SetColor(highlight ? Gold : Muted);
  }
  if (Icon) {
    // Copied rather than moved, because the pointer is tested again below.
    Icon->SetSprite(icon);
    // No art: no picture, rather than the white square an empty image draws.
    Icon->SetEnabled(icon != nullptr);
  }
  if (Mark) Mark->GetGameObject().SetActive(highlight);
  if (Button) {
    // Mail tints just the icon plate; the row's face gets its surface here, and later calls swap
    // the palette as the highlight changes.
    if (auto* face = Button->GetGameObject().GetComponent<Engine::UI::Image>())
      CollectionPresentation174::Surface(*face, highlight ? Cyan : Muted, highlight);
  }
}

Engine::UI::Image& CollectionPresentation174::Tile(RectTransform& parent, std::string id, Color accent, bool selected) {
  const float s = Scale(parent.GetGameObject());
  Engine::UI::Image& tile = UiBuilder::Panel(std::move(id), parent, TileColour);
  Surface(tile, accent, selected);
  RectTransform& rect = *tile.GetRectTransform();
  Rule(rect, selected ? Gold : accent, selected);
  if (selected) {
    // Each pair serves as both the anchor and the choice of direction in which the mark extends.
    const struct { float x, y; } corners[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto& corner : corners) {
      Engine::UI::Image& mark = Flat(rect, "SelectedCorner", Gold);
      // The mark grows inwards from its corner, 8 wide and 3 high. For {1, 1} at scale 2 that is l
      // = -16, r = 0, b = -6, t = 0.
      const float l = corner.x == 0 ? 0 : -8 * s, r = corner.x == 0 ? 8 * s : 0;
      const float b = corner.y == 0 ? 0 : -3 * s, t = corner.y == 0 ? 3 * s : 0;
      Place(*mark.GetRectTransform(), corner.x, corner.y, corner.x, corner.y, l, b, r, t);
    }
  }
  return tile;
}

}  // namespace QuarnHalvane::UI
