/*
 * Resizes a card so that its title, and in item mode its description, fit at the current width. A
 * Configure call picks the mode and resets the remembered width; Fit then compares width and texts
 * with the last fit and returns early when nothing differs. Otherwise it shifts the offsets the
 * mode needs and writes the height to a LayoutElement, on the parent for market tiles and on the
 * card itself in the other modes.
 */
#include "ui/kit/hud_title_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace QuarnHalvane::UI {

namespace {
bool Approximately(float a, float b) {
  // The tolerance is relative, one millionth of the larger value, with a tiny floor so that two
  // zeros compare equal. At a width of 300 it is 0.0003.
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8);
}
}  // namespace

void HudTitleFit::Start(Engine::UI::Text* title, Mode newMode) {
  heading = title;
  mode = newMode;
  // Fit accepts only widths above zero, so -1 never matches and the next Fit runs in full.
  width = -1;
}

void HudTitleFit::Configure(Engine::UI::Text* title) { Start(title, Mode::Plain); }

void HudTitleFit::ConfigureItem(Engine::UI::Text* title, Engine::UI::Text* description) {
  Start(title, Mode::Item);
  detail = description;
}

void HudTitleFit::ConfigureMarket(Engine::UI::Text* title, Engine::UI::RectTransform* picture) {
  Start(title, Mode::Market);
  artwork = picture;
  const Engine::GameObject* parent = GetGameObject().Parent();
  const auto* element = parent ? parent->GetComponent<Engine::UI::LayoutElement>() : nullptr;
  // Read once here because Fit overwrites the preferred height; with the floor kept apart, a tile
  // can shrink again when its title gets shorter.
  baseHeight = element ? element->PreferredHeight() : 0;
}

void HudTitleFit::ConfigureSection(Engine::UI::Text* title) { Start(title, Mode::Section); }

void HudTitleFit::SetHeight(Engine::GameObject& holder, float height) {
  auto* element = holder.GetComponent<Engine::UI::LayoutElement>();
  if (!element) return;
  element->SetPreferredHeight(height);
  element->SetMinHeight(height);
}

void HudTitleFit::Fit() {
  Engine::UI::Text* title = heading.Get();
  if (!title || !title->GetRectTransform()) return;
  Engine::UI::RectTransform& titleRect = *title->GetRectTransform();
  const float titleWidth = titleRect.Rect().width;
  // Returning before anything is remembered leaves the fit to a later call, once layout has given
  // the title a width.
  if (titleWidth <= 0) return;
  Engine::UI::Text* description = detail.Get();
  // No value means there is no description, which stays distinct from an empty one.
  const std::optional<std::string> detailText =
      description ? std::optional<std::string>(description->GetText()) : std::nullopt;
  if (Approximately(titleWidth, width) && title->GetText() == previous && detailText == previousDetail) return;
  width = titleWidth;
  previous = title->GetText();
  previousDetail = detailText;

  const float h = title->PreferredHeight();
  float height = 0;
  switch (mode) {
    case Mode::Section:
      height = std::max(27.0f, h + 4);
      break;
    case Mode::Market: {
      const float titleHeight = std::max(35.0f, h);
      // A title 50 tall gets a bottom offset of -55 and the picture runs from -57 to -117: it
      // moves down with the title and keeps 60 between its offsets.
      titleRect.SetOffsetMin({6, -5 - titleHeight});
      if (Engine::UI::RectTransform* picture = artwork.Get()) {
        picture->SetOffsetMin({-30, -67 - titleHeight});
        picture->SetOffsetMax({30, -7 - titleHeight});
      }
      Engine::GameObject* parent = GetGameObject().Parent();
      if (!parent) return;
      height = baseHeight;
      // Measures each text named ProductTitle under the parent, not just this card's: heights of
      // 30 and 60 over a base of 180 give 60 + 149 = 209.
      for (Engine::UI::Text* text : parent->GetComponentsInChildren<Engine::UI::Text>(true))
        if (text->GetGameObject().Name() == "ProductTitle") height = std::max(height, text->PreferredHeight() + 149);
      SetHeight(*parent, height);
      return;
    }
    case Mode::Item: {
      const float titleHeight = std::max(53.0f, h);
      const float detailHeight = std::max(26.0f, description ? description->PreferredHeight() : 0.0f);
      titleRect.SetOffsetMin({122, -10 - titleHeight});
      if (description) {
        Engine::UI::RectTransform& rect = *description->GetRectTransform();
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetOffsetMin({122, -14 - titleHeight - detailHeight});
        rect.SetOffsetMax({-10, -14 - titleHeight});
      }
      // A title of 60 and a description of 90 put the title's bottom at -70, the description from
      // -74 to -164 and the card at 200. The smallest parts add up to 129, so the floor of 132
      // decides for short texts.
      height = std::max(132.0f, titleHeight + detailHeight + 50);
      break;
    }
    case Mode::Plain: {
      const float titleHeight = std::max(26.0f, h);
      titleRect.SetOffsetMin({10, -7 - titleHeight});
      height = titleHeight + 64;
      break;
    }
  }
  SetHeight(GetGameObject(), height);
}

}  // namespace QuarnHalvane::UI
