#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/resource_amount.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::Core {
struct BuildingDefinition;
struct BuildingLevelData;
struct BuildingPrerequisite;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Economy {
class BuildingInstance;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class HudContext;
class SheetWidgets;

// The building information sheet, which explains one placed building in numbers, and its
// all-levels sheet; with them the small rules that other colony screens share: which
// prerequisites and costs a screen lists. The sheet keeps its building by unique id, so a snapshot that replaces the
// colony's buildings leaves nothing dangling and a building that went closes its sheet.
class BuildingInformation final : public HudFeature {
 public:
  BuildingInformation(HudContext& context, SheetWidgets& sheet);
  BuildingInformation(const BuildingInformation&) = delete;
  BuildingInformation& operator=(const BuildingInformation&) = delete;

  // Does nothing without a building.
  void OpenBuildingInfo(const Economy::BuildingInstance* building);
  void OpenLevels(const Economy::BuildingInstance* building);

  // "4:3/False,2/True": the level, then each area's level and busy flag. A change in it means
  // the sheet's shape changed and it is drawn anew.
  static std::string Stamp(const Economy::BuildingInstance& building);
  // The built areas' consumption at their levels (0 for a level without data) plus the level's
  // own (0 without one).
  static double FullCapacityDemand(const Economy::BuildingInstance& building, const Core::BuildingLevelData* level);
  // The built areas' production per hour, summed per valid resource in order of first appearance.
  static std::vector<Core::ResourceAmount> NominalTotals(const Economy::BuildingInstance& building);
  // "1.200 Metal/h · 30 Su/h": each valid rate times the scale; empty when none is valid.
  std::string Rates(std::span<const Core::ResourceAmount> rates, double scale) const;
  // A whole amount with its sign, "+600" or "−12"; "0" without one.
  std::string Signed(double value) const;
  // Resources by their shown name in the HUD's language.
  UiFormat::ResourceName Names() const;
  // What the building delivers now and its energy share, target against delivered.
  std::string LiveLine(const Economy::BuildingInstance& building) const;

  // The prerequisites that name a building kind.
  static std::vector<const Core::BuildingPrerequisite*> ValidPrerequisites(const Core::BuildingDefinition& definition);

 private:
  struct Live;
  void Refresh(Live& live);
  // The information sheet's phases: level, might, energy demand and generation; the roof and
  // its production areas; the storage, population and fuel it adds, and the next upgrade; the
  // two buttons at its foot.
  void LevelParagraphs(const Economy::BuildingInstance& building);
  void SubUnitParagraphs(const Economy::BuildingInstance& building);
  void ContributionParagraphs(const Core::BuildingLevelData* current, const Core::BuildingLevelData* next);
  void InfoButtons(const std::string& uniqueId);
  void ShowBuildingById(const std::string& uniqueId);
  void OpenInfoById(const std::string& uniqueId);
  const Economy::BuildingInstance* Find(const std::string& uniqueId) const;
  std::string Number(double value) const;

  HudContext& context;
  SheetWidgets& sheet;
};

}  // namespace QuarnHalvane::UI
