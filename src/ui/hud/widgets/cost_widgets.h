#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"
#include "engine/math/math_types.h"

namespace Engine::UI {
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;

// The small resource widgets that cost rows and resource cards are made of.
class CostWidgets {
 public:
  using RefreshList = std::vector<std::function<void()>>;
  static constexpr Engine::Color ShortColour{1, 0.45f, 0.39f, 1};

  explicit CostWidgets(HudContext& context) : context(context) {}

  // A raised panel of a fixed height.
  static Engine::UI::Image& ResourceCard(std::string name, Engine::UI::RectTransform& parent, float height);
  // The theme's sprite of the resource at the parent's lower-left corner, offset (x, y); without
  // one, the drawn resource symbol in the resource's accent.
  void ResourceIcon(Engine::UI::RectTransform& parent, std::string_view id, float x, float y, float size) const;
  // A label that cuts off what does not fit its height.
  static Engine::UI::Text& ResourceText(Engine::UI::RectTransform& parent, std::string name, const std::string& text,
                                        int size, Engine::Color colour, float x0, float y0, float x1, float y1, float l,
                                        float b, float r, float t);

  // One cell per valid cost (a resource and a positive amount), in resource order: icon, amount
  // and what the colony owns, kept live by the refreshes added to `refresh`. Null when no cost
  // is left to show. A funded cost shows "0" and costs nothing.
  Engine::UI::RectTransform* BuildCostRow(Engine::UI::RectTransform& parent,
                                          const std::vector<Core::ResourceAmount>& costs, bool funded,
                                          RefreshList* refresh) const;
  Engine::UI::RectTransform* CostGrid(Engine::UI::RectTransform& parent, const std::vector<Core::ResourceAmount>& costs,
                                      bool funded) const {
    return BuildCostRow(parent, costs, funded, nullptr);
  }

 private:
  HudContext& context;
};

}  // namespace QuarnHalvane::UI
