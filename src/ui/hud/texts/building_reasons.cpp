/*
 * Turns the outcome of a build or upgrade attempt into text in the HUD's language. BuildReason
 * maps one result code to one sentence, while ConstructionReason first collects the unmet
 * requirements from the session's building manager and database and uses BuildReason when nothing
 * more specific turned up. Nothing is kept between calls, so the text reflects the session at the
 * moment of asking. A missing session only drops the requirement lines.
 */
#include "ui/hud/texts/building_reasons.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/colony_building_availability.h"
#include "economy/buildings/command_center_requirements.h"
#include "session/game_session.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {

using Economy::BuildingActionResult;

namespace {

// The separator goes in only once something has been written, so there is no trailing newline and
// an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty()) joined += "\n";
    joined += line;
  }
  return joined;
}

// A vector of mutable pointers does not convert to a vector of const pointers, so the pointers are
// copied one by one. The instances themselves are not copied.
std::vector<const Economy::BuildingInstance*> AllOf(const Economy::BuildingManager& manager) {
  const std::vector<Economy::BuildingInstance*>& all = manager.GetAll();
  return {all.begin(), all.end()};
}

}  // namespace

std::string BuildingReasons::BuildReason(const HudContext& context, BuildingActionResult result) {
  switch (result) {
    case BuildingActionResult::Success:
      return {};
    case BuildingActionResult::DisabledInCurrentPhase:
      return context.L("Henüz kullanıma açık değil", "Not available yet");
    case BuildingActionResult::CommandCenterLevelTooLow:
      return context.L("Komuta Merkezi seviyesi yetersiz", "Command Centre level too low");
    case BuildingActionResult::PrerequisiteNotMet:
      return context.L("Önce gerekli binaları yükselt", "Upgrade prerequisite buildings first");
    case BuildingActionResult::InstanceLimitReached:
      return context.L("Bina sınırına ulaşıldı", "Building limit reached");
    case BuildingActionResult::AlreadyBusy:
      return context.L("Çalışma sürüyor", "Work in progress");
    case BuildingActionResult::MaxLevelReached:
      return context.L("Azami seviye", "Maximum level");
    case BuildingActionResult::CannotAfford:
      return context.L(
          "Kaynak yetersiz. Maliyet ve Mevcut'u karşılaştır. Görev ödüllerini ve Eşyalar'daki paketleri kontrol et.",
          "Insufficient resources. Compare cost and Owned. Check mission rewards and resource packs in Items.");
    case BuildingActionResult::BuildingLevelTooLow:
      return context.L("Önce ana binayı yükselt", "Upgrade the parent building first");
    case BuildingActionResult::NoFreeBuilder:
      return context.L("İnşaatçılar meşgul", "Builders are busy");
    // A result without its own case ends here, so a newly added code shows this sentence until it
    // gets a case.
    default:
      return context.L("Bu alanda inşa edilemiyor", "Cannot build here");
  }
}

std::string BuildingReasons::ConstructionReason(const HudContext& context, const Core::BuildingDefinition& definition,
                                                int32_t target, BuildingActionResult result) {
  // Returns before any requirement is looked up, so a finished building never lists requirements
  // for the target passed in.
  if (result == BuildingActionResult::MaxLevelReached) return BuildReason(context, result);
  const Economy::BuildingManager* manager = context.Session() ? context.Session()->Buildings() : nullptr;
  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  // Compares addresses, not ids: the caller must pass the database's own definition, since a copy
  // would be handled as an ordinary building.
  const bool commandCentre = database && database->CommandCenter() == &definition;
  std::vector<std::string> lines;
  if (manager && commandCentre) {
    for (const Economy::CommandCenterRequirements::Requirement& requirement :
         Economy::CommandCenterRequirements::For(target)) {
      const int32_t current = Economy::CommandCenterRequirements::Current(AllOf(*manager), requirement.buildingId);
      if (current < requirement.level)
        lines.push_back(context.BuildingName(requirement.buildingId) + " · " + std::to_string(current) + " / " +
                        std::to_string(requirement.level));
    }
  }
  if (manager && !commandCentre) {
    const Core::BuildingLevelData* level = definition.GetLevel(target);
    // The strictest of three limits applies, and a target without level data counts as 1 for the
    // third. With an unlock level of 3, target 5 and a level requirement of 4, the Command Centre
    // must be at 5.
    const int32_t required =
        std::max({definition.unlockCommandCenterLevel, target, level ? level->requiredCommandCenterLevel : 1});
    const int32_t current = manager->CommandCenterLevel();
    if (current < required)
      lines.push_back(context.L("Gerekli Komuta Merkezi: ", "Required Command Centre: ") + std::to_string(required) +
                      context.L(" · Mevcut: ", " · Current: ") + std::to_string(current));
  }
  // Prerequisites are listed for the first level only; an upgrade to level 2 or higher skips them.
  if (manager && target == 1) {
    for (const Core::BuildingPrerequisite& prerequisite : definition.prerequisites) {
      // IsValid has to come first: the short circuit keeps an invalid entry away from the lookup
      // and from the read of building->id.
      if (prerequisite.IsValid() && !manager->HasBuildingAtLevel(prerequisite.building, prerequisite.RequiredLevel()))
        lines.push_back(context.BuildingName(prerequisite.building->id) + " · Lv" +
                        std::to_string(prerequisite.RequiredLevel()));
    }
  }
  // The first two branches add their line even after listed requirements; the last one speaks only
  // when the list is still empty. The chain therefore adds at most one line.
  if (result == BuildingActionResult::DisabledInCurrentPhase) {
    const std::optional<std::string_view> retired =
        Economy::ColonyBuildingAvailability::RetirementReason(definition.id);
    lines.push_back(retired ? std::string(*retired)
                            : context.L("Bu binanın inşa ve işletim bağlantısı bu beta sürümünde henüz açılmadı. "
                                        "Kaynak veya inşaatçı satın almak bu kilidi kaldırmaz.",
                                        "Construction and operation for this building are not enabled in this beta. "
                                        "Resources or another builder cannot unlock it."));
  } else if (result == BuildingActionResult::NoFreeBuilder) {
    // Without a manager the line reads 0 / 0.
    const int32_t inUse = manager ? manager->BuildersInUse() : 0;
    const int32_t capacity = manager ? manager->BuilderCapacity() : 0;
    lines.push_back(context.L("İnşaatçılar: ", "Builders: ") + std::to_string(inUse) + " / " +
                    std::to_string(capacity) +
                    context.L(" meşgul. Devam eden inşaat veya yükseltmenin bitmesini bekle.",
                              " busy. Wait for an active construction or upgrade to finish."));
  } else if (result != BuildingActionResult::Success && lines.empty()) {
    // A refusal for a low Command Centre that already listed "Required Command Centre: 5 ·
    // Current: 3" gets no general sentence on top.
    lines.push_back(BuildReason(context, result));
  }
  // Success with no unmet requirement comes out as an empty string.
  return Join(lines);
}

}  // namespace QuarnHalvane::UI
