/*
 * Supplies the unit screens with names, refusal reasons, hull art and the cost and start check
 * that take the alliance fund into account. Names come from the tier-name table where it covers
 * the unit and otherwise from the game database, with the id as last resort. The session is
 * fetched from the HUD context on each call and may be null, so the methods that need it have an
 * answer without one. FundProductionCheck builds on FundProductionCost, which asks the alliance
 * hook first and the production service second.
 */
#include "ui/hud/texts/unit_texts.h"

#include <optional>

#include "core/game_database.h"
#include "core/unit_definition.h"
#include "core/unit_tier_names.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/text/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::UnitProductionResult;

namespace {

constexpr std::string_view Ark = "Unit_Ark";

// The ark is tested by id because it takes its name from the table even if HasTiers does not
// report it.
bool NamedByTable(std::string_view unitId) { return Core::UnitTierNames::HasTiers(unitId) || unitId == Ark; }

}  // namespace

// Null when there is no session, no database or no such unit; callers treat the three alike.
const Core::UnitDefinition* UnitTexts::Unit(std::string_view unitId) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  return database ? database->GetUnit(unitId) : nullptr;
}

std::string UnitTexts::UnitTitle(std::string_view unitId) const {
  if (NamedByTable(unitId)) return Core::UnitTierNames::BaseName(unitId, context.English());
  const Core::UnitDefinition* unit = Unit(unitId);
  // An empty display name counts as none, so a screen shows the raw id rather than a blank.
  if (unit && !unit->DisplayName().empty()) return unit->DisplayName();
  return std::string(unitId);
}

std::string UnitTexts::UnitTitle(std::string_view unitId, int32_t tier) const {
  if (NamedByTable(unitId)) return Core::UnitTierNames::Name(unitId, tier, context.English());
  // The tier is dropped here: a unit outside the table reads the same at every tier.
  return UnitTitle(unitId);
}

std::string UnitTexts::UnitLabel(std::string_view unitId, int32_t tier) const {
  if (NamedByTable(unitId)) return Core::UnitTierNames::Label(unitId, tier, context.English());
  return UnitTitle(unitId);
}

void UnitTexts::FitUnitTitle(Engine::UI::Text& text, int maxSize, int minSize) {
  text.SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
  text.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  // BestFit takes the smallest size first, the reverse of this method's own order.
  BestFit(text, minSize, maxSize);
}

Engine::UI::Text* UnitTexts::CivilianHullArt(Engine::UI::RectTransform& parent, std::string_view unitId, float height,
                                             bool withStock) const {
  Engine::UI::RectTransform& holder = UiBuilder::Create("CivilianHull:" + std::string(unitId), parent);
  UiBuilder::FixedHeight(holder.GetGameObject(), height);
  Engine::UI::RectTransform& hull = UiBuilder::Create("Hull", holder);
  auto* art = hull.GetGameObject().AddComponent<ShipyardShipArt>();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  // Without a session the class is worked out with a null database.
  art->SetClassIndex(HudRules::ShipClassIndex(unitId, session ? session->Database() : nullptr));
  art->SetRaycastTarget(false);
  // Callers that ask for no stock get null back, and the art fills the whole holder.
  if (!withStock) {
    UiPlacement::Fill().ApplyTo(hull);
    return nullptr;
  }
  // Art and label meet at 0.62 of the width: in a holder 200 wide the art's span ends at 124 and
  // the label's starts there. Both numbers must change together, or the two overlap or leave a
  // gap.
  UiPlacement::Span({0, 0}, {0.62f, 1}, {0, 0, 4, 0}).ApplyTo(hull);
  Engine::UI::Text& stock = HudWidgets::Label(holder, "UnitStock", "", 13, ColonyHudTables::Muted);
  Placed(stock, Engine::UI::TextAnchor::MiddleLeft, UiPlacement::Span({0.62f, 0}, {1, 1}, {4, 0, 0, 0}));
  FitUnitTitle(stock, 13, 11);
  return &stock;
}

std::string UnitTexts::UnitWorkReason(UnitProductionResult result, std::string_view unitId, int32_t tier) const {
  const Core::UnitDefinition* unit = Unit(unitId);
  // Null for an unknown unit or tier. The level messages below then fall back to a fixed number, 0
  // for the command centre and 1 for the producer.
  const Core::UnitTierData* data = unit ? unit->GetTier(tier) : nullptr;
  const auto number = [](int64_t value) { return Engine::FormatNumber(value, "N0"); };
  switch (result) {
    case UnitProductionResult::Success:
      return {};
    case UnitProductionResult::TierLocked:
      return context.L("Gerekli Komuta Merkezi: ", "Required Command Centre: ") +
             number(data ? data->requiredCommandCenterLevel : 0);
    case UnitProductionResult::ProducerMissing:
      return context.L("Önce üretici binayı kur.", "Build its producer first.");
    case UnitProductionResult::ProducerNotReady:
      return context.L("Bina inşaatı sürüyor.", "Producer construction is in progress.");
    case UnitProductionResult::NoCanonicalCost:
      return context.L("Birim maliyeti tanımlanmamış.", "Unit cost is not defined.");
    case UnitProductionResult::ExceedsCapacity:
      return context.L("Parti kapasitesi aşıldı.", "Batch capacity exceeded.");
    case UnitProductionResult::LaneBusy:
      return context.L("Bu üretim hattı meşgul.", "This lane is busy.");
    case UnitProductionResult::LaneAwaitingCollection:
      return context.L("Önce tamamlanan işi topla.", "Collect the completed job first.");
    case UnitProductionResult::CannotAfford:
      return context.L(
          "Kaynak yetersiz. Maliyet ve Mevcut'u karşılaştır. Görev ödüllerini ve Eşyalar'daki paketleri kontrol et.",
          "Insufficient resources. Compare cost and Owned. Check mission rewards and resource packs in Items.");
    case UnitProductionResult::NotEnoughDamaged:
      return context.L("Seçilen adette hasarlı birim yok.", "Not enough damaged units.");
    case UnitProductionResult::NotAvailableInCurrentPhase:
      return context.L("Casusluk görevi henüz bağlı olmadığı için bu birim üretime kapalı.",
                       "Espionage is not connected; this unit cannot be produced yet.");
    case UnitProductionResult::ProducerLevelTooLow:
      return context.L("Gerekli üretici bina seviyesi: ", "Required producer level: ") +
             number(data ? data->RequiredProducerLevel() : 1);
    case UnitProductionResult::T10ResearchRequired: {
      const QuarnHalvane::Session::GameSession* session = context.Session();
      const Economy::UnitProductionService* units = session ? session->UnitProduction() : nullptr;
      // With three stages completed this reads \"3/10\"; without a production service it reads
      // \"0/10\".
      const std::string stage = number(units ? units->CompletedT10Stage() : 0) + "/10";
      return context.L("T10 Protokolünü tamamla — aşama ", "Complete T10 Protocol — stage ") + stage;
    }
    // Also catches any result value not listed above, so a newly added one shows this general text
    // until it gets its own case.
    default:
      return context.L("Seçilen birim, kademe veya adet kullanılamıyor.",
                       "Selected unit, tier or amount is unavailable.");
  }
}

std::vector<Core::ResourceAmount> UnitTexts::FundProductionCost(std::string_view unitId, int32_t tier,
                                                                int32_t count) const {
  const std::string unit(unitId);
  // An empty optional means that no fund answered, and the service's own cost is used below. An
  // answer is returned as it is, even an empty list.
  if (const std::optional<std::vector<Core::ResourceAmount>> funded = context.Call(
          "FundProductionCost", context.HooksOf<AllianceEconomyHooks>().FundProductionCost, unit, tier, count))
    return *funded;
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::UnitProductionService* units = session ? session->UnitProduction() : nullptr;
  return units ? units->ProductionCost(unitId, tier, count) : std::vector<Core::ResourceAmount>{};
}

UnitProductionResult UnitTexts::FundProductionCheck(std::string_view unitId, int32_t tier, int32_t count) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::UnitProductionService* units = session ? session->UnitProduction() : nullptr;
  // Without a session or service nothing can be started, and the player sees the message for a
  // missing producer.
  if (!units) return UnitProductionResult::ProducerMissing;
  const UnitProductionResult result = units->CanStartProduction(unitId, tier, count);
  // Only a shortage of resources can be lifted; a busy lane or a locked tier stands whatever the
  // fund pays. With no hook set, the fund's cost would be the lane's own, which was just found too
  // high.
  if (result != UnitProductionResult::CannotAfford || !context.HooksOf<AllianceEconomyHooks>().FundProductionCost)
    return result;
  // The session cannot be null here, since units was obtained through it. If a job costs 1000, the
  // fund lowers it to 800 and the player owns 900, the shortage turns into Success; with 700 owned
  // it stays.
  const Economy::ResourceInventory* inventory = session->Inventory();
  return inventory && inventory->CanAfford(FundProductionCost(unitId, tier, count)) ? UnitProductionResult::Success
                                                                                    : result;
}

bool UnitTexts::FundSupported(std::string_view unitId) const {
  const Core::UnitDefinition* unit = Unit(unitId);
  if (!unit) return false;
  // Robots qualify whatever their ship class, so this comes before the class test. An unknown id
  // has already been answered with false.
  if (unit->IsRobot()) return true;
  return unit->shipClass == Core::ShipClass::Raider || unit->shipClass == Core::ShipClass::Guardian ||
         unit->shipClass == Core::ShipClass::Warship;
}

}  // namespace QuarnHalvane::UI
