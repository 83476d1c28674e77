#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class HudContext;
class SheetWidgets;

// The colony's fixed places that are not buildings. The captain hall and the arena open their
// own screens; the logistics centre leads to the fleets, the civilian shipyard and the world;
// the shelter shows what the protected reserve keeps of each resource, and the warehouse the
// stock and the production buffer, both live.
class ServiceSites final : public HudFeature {
 public:
  // The resources the shelter and the warehouse list, in this order.
  static constexpr std::array<std::string_view, 4> Resources{"Metal", "Ionex", "Water", "EnergyCrystal"};
  static constexpr float ResourceCardHeight = 92;
  // A resource without a picture is drawn in the energy screen's cyan.
  static constexpr Engine::Color SymbolColour{0.41f, 0.81f, 0.90f, 1};

  ServiceSites(HudContext& context, SheetWidgets& sheet);
  ServiceSites(const ServiceSites&) = delete;
  ServiceSites& operator=(const ServiceSites&) = delete;

  // False, doing nothing, for an id that is not a service site; true otherwise, also when the
  // captain hall or the arena has not joined and nothing opens.
  bool OpenServiceSite(const std::string& id);

  // The warehouse's live line of one resource: stock, capacity and the production buffer.
  std::string WarehouseLine(std::string_view resourceId) const;

 private:
  struct Drawing;
  void OpenLogistics();
  void OpenStores(bool shelter);
  // One resource's card under the rows; returns its value text.
  Engine::UI::Text& ResourceCard(Engine::UI::RectTransform& rows, std::string_view id,
                                 const Core::ResourceDefinition& resource) const;
  void Refresh(const Drawing& drawing) const;

  HudContext& context;
  SheetWidgets& sheet;
};

}  // namespace QuarnHalvane::UI
