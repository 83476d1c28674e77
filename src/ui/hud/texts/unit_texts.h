#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"
#include "economy/units/unit_production_service.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct UnitDefinition;
}

namespace QuarnHalvane::UI {

class HudContext;

// The remembered unit (an index into the lane's units), tier and amount of one idle lane.
struct UnitWorkChoice {
  int32_t Unit = 0;
  int32_t Tier = 1;
  int32_t Count = 1;
};

// What every unit screen says of a unit and of a refused start, and the production check and
// cost as the alliance fund sees them, so that the lanes, the robot page and the shipyard read
// alike. It also keeps what the player chose on each lane for the HUD's life.
class UnitTexts {
 public:
  explicit UnitTexts(HudContext& context) : context(context) {}
  UnitTexts(const UnitTexts&) = delete;
  UnitTexts& operator=(const UnitTexts&) = delete;

  // The tier-name table's base name for a tiered unit or the ark, else the game data's display
  // name, else the id.
  std::string UnitTitle(std::string_view unitId) const;
  // The tier's name for a tiered unit or the ark, else the plain title.
  std::string UnitTitle(std::string_view unitId, int32_t tier) const;
  // The same with the tier label ("Resilient Guardian · T3").
  std::string UnitLabel(std::string_view unitId, int32_t tier) const;
  // Wraps, cuts off below and shrinks the text between the sizes to fit its rectangle.
  static void FitUnitTitle(Engine::UI::Text& text, int maxSize, int minSize);
  // "CivilianHull:" + id, `height` high, holding the ship art of the unit's class; with the
  // stock the art takes the left 62 % and the returned "UnitStock" label the rest.
  Engine::UI::Text* CivilianHullArt(Engine::UI::RectTransform& parent, std::string_view unitId, float height,
                                    bool withStock) const;
  // Why a start was refused, in the HUD's language; empty for a success.
  std::string UnitWorkReason(Economy::UnitProductionResult result, std::string_view unitId, int32_t tier) const;

  // The production cost the alliance fund leaves (the lane's own cost while no fund answers).
  std::vector<Core::ResourceAmount> FundProductionCost(std::string_view unitId, int32_t tier, int32_t count) const;
  // CanStartProduction, with a shortfall lifted when the fund's cost is affordable.
  Economy::UnitProductionResult FundProductionCheck(std::string_view unitId, int32_t tier, int32_t count) const;
  // The alliance fund helps the military units: raiders, guardians, warships and robots.
  bool FundSupported(std::string_view unitId) const;

  std::map<std::string, UnitWorkChoice>& unitWorkChoices() { return choices; }
  bool fundUseSupport() const { return useSupport; }
  void SetFundUseSupport(bool value) { useSupport = value; }

 private:
  const Core::UnitDefinition* Unit(std::string_view unitId) const;

  HudContext& context;
  std::map<std::string, UnitWorkChoice> choices;
  bool useSupport = false;
};

}  // namespace QuarnHalvane::UI
