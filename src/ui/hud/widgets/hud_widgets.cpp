/*
 * Assembles the HUD's labels, buttons, progress tracks and cards from UiBuilder parts and returns
 * a reference to the piece the caller goes on to change. MakeButton needs the object's context,
 * because its listener ticks the network activity after a tap; the other builders are static. A
 * progress bar takes two steps: ProgressTrack returns the fill, and SetProgress later resizes that
 * same fill.
 */
#include "ui/hud/widgets/hud_widgets.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/hud/host/hud_context.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {
constexpr Engine::Color TrackColor{0.025f, 0.08f, 0.12f, 1};

// Compares the whole caption, so "+" gets size 24 in MakeButton while "++" or an ASCII hyphen
// keeps 13.
bool LargeGlyph(const std::string& caption) {
  return caption == "+" || caption == "\u2212" || caption == "\u2039" || caption == "\u203a";
}
}  // namespace

Engine::UI::Text& HudWidgets::Label(RectTransform& parent, std::string name, const std::string& value, int size,
                                    Engine::Color colour) {
  Engine::UI::Text& text = UiBuilder::Label(std::move(name), parent, size, colour, Engine::FontStyle::Normal,
                                            Engine::UI::TextAnchor::UpperLeft);
  text.SetSupportRichText(false);
  text.SetText(value);
  return text;
}

Engine::UI::Button& HudWidgets::MakeButton(RectTransform& parent, std::string name, const std::string& caption,
                                           std::function<void()> action) const {
  Engine::UI::Text* label = nullptr;
  Engine::UI::Button& button =
      UiBuilder::TextButton(std::move(name), parent, ColonyHudTables::Raised, ColonyHudTables::Ink, 13, &label);
  label->SetSupportRichText(false);
  label->SetText(caption);
  if (LargeGlyph(caption)) label->SetFontSize(24);
  UiBuilder::Stretch(*label->GetRectTransform(), 3);
  LumoraSkin::Frame(*button.GetRectTransform());
  const HudContext* shared = &context;
  // Captures the context's address and not `this`, so the listener does not need this HudWidgets
  // to stay alive; the context must outlive the button.
  button.AddListener([shared, action = std::move(action)] {
    // The destructor runs on a normal return and during unwinding, so the tick also follows a
    // throwing action. It is implicitly noexcept: an exception leaving TickNetworkActivity would
    // end the process.
    struct TickAfter {
      const HudContext* context;
      ~TickAfter() { context->TickNetworkActivity(); }
    } tick{shared};
    // Calling an empty std::function would throw; with this test a button without an action just
    // ticks.
    if (action) action();
  });
  return button;
}

Engine::UI::Image& HudWidgets::ProgressTrack(RectTransform& parent, std::string id, Engine::Color colour) {
  Engine::UI::Image& track = UiBuilder::Panel(std::move(id), parent, TrackColor);
  track.SetRaycastTarget(false);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", *track.GetRectTransform(), colour);
  fill.SetRaycastTarget(false);
  UiPlacement::Span({0, 0}, {0, 1}, {}).ApplyTo(*fill.GetRectTransform());
  return fill;
}

void HudWidgets::SetProgress(Engine::UI::Image& fill, double fraction) { SetFillShare(fill, fraction); }

Engine::UI::Image& HudWidgets::SheetCard(std::string name, RectTransform& parent, float height) {
  Engine::UI::Image& card = UiBuilder::Panel(std::move(name), parent, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(card.GetGameObject(), height);
  LumoraSkin::Frame(*card.GetRectTransform());
  return card;
}

}  // namespace QuarnHalvane::UI
