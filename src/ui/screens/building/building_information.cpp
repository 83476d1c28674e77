/*
 * Draws a sheet of information about one building and a second sheet that lists the values of its
 * levels. A hook set in the constructor opens the first sheet, and buttons lead from there to the
 * second and back. The callbacks behind these steps hold the building's unique id instead of a
 * pointer and look the building up again when they run, closing the sheet if it is gone. The text
 * is drawn once, except for one live line that a registered refresh rewrites; the same refresh
 * redraws the whole sheet when the building's levels or busy areas have changed.
 */
#include "ui/screens/building/building_information.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_source.h"
#include "economy/production/production_system.h"
#include "engine/core/handle.h"
#include "engine/text/number_format.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/legacy_panel_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::UI {

using Economy::BuildingInstance;

namespace {

// The sums of valid amounts per resource, in order of first appearance.
void AddTo(std::vector<Core::ResourceAmount>& totals, const std::vector<Core::ResourceAmount>& amounts) {
  for (const Core::ResourceAmount& amount : amounts) {
    // Invalid entries are dropped before the lookup, so a resource enters the totals only through
    // a valid amount. With totals of 5 of one resource, adding 3 of it and 2 of another gives 8
    // and 2, the second placed last.
    if (!amount.IsValid()) continue;
    auto same = std::find_if(totals.begin(), totals.end(),
                             [&](const Core::ResourceAmount& total) { return total.resource == amount.resource; });
    if (same == totals.end()) {
      totals.push_back(amount);
    } else {
      same->amount += amount.amount;
    }
  }
}

bool AnyValid(const std::vector<Core::ResourceAmount>& amounts) {
  return std::any_of(amounts.begin(), amounts.end(), [](const Core::ResourceAmount& a) { return a.IsValid(); });
}

// Strips markup by dropping each stretch from '<' to the next '>', so "<b>5</b> x" becomes "5 x".
// A '<' with no '>' after it is kept as ordinary text.
std::string Plain(std::string text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string::npos) {
        // The loop's own increment then steps past the '>'.
        i = close;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace

// What the live refresh of one drawn sheet needs: never the building itself, which a snapshot
// may replace while the sheet is open.
struct BuildingInformation::Live {
  // The key for finding the building again on each refresh.
  std::string uniqueId;
  // The levels and busy states the sheet was drawn for; a different stamp later means the drawn
  // paragraphs are out of date.
  std::string stamp;
  // A handle, because the text element can be gone by the time a refresh runs; Refresh checks what
  // Get returns before writing.
  Engine::Handle<Engine::UI::Text> line;
};

// The hook captures this object, so the object has to outlive any call made through the hook.
BuildingInformation::BuildingInformation(HudContext& context, SheetWidgets& sheet) : context(context), sheet(sheet) {
  context.HooksOf<BuildingHooks>().OpenBuildingInfo = [this](const BuildingInstance* building) {
    OpenBuildingInfo(building);
  };
}

// Resolves the id against the current session on each call. Null covers a missing session, a
// missing building manager and an unknown id alike, and callers treat all three as a building that
// is gone. The result is meant for immediate use and should not be stored.
const BuildingInstance* BuildingInformation::Find(const std::string& uniqueId) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  return manager ? manager->Find(uniqueId) : nullptr;
}

std::string BuildingInformation::Number(double value) const {
  // NaN and infinities are shown as zero, so a bad rate cannot put unreadable text on the sheet.
  return Engine::FormatNumber(std::isfinite(value) ? value : 0.0, "N0");
}

// Condenses what the static paragraphs depend on into text that can be compared. A level 3
// building with a busy level 2 area and an idle level 1 area gives "3:2/True,1/False"; without
// areas it gives "3:". A displayed value that changes independently of these levels and busy flags
// would not trigger a redraw unless it were added here.
std::string BuildingInformation::Stamp(const BuildingInstance& building) {
  std::string stamp = std::to_string(building.Level()) + ":";
  bool first = true;
  for (const Economy::SubUnitInstance& area : building.SubUnits()) {
    if (!first) stamp += ",";
    first = false;
    stamp += std::to_string(area.Level());
    stamp += area.IsBusy() ? "/True" : "/False";
  }
  return stamp;
}

// Adds the demand of the built areas to that of the given building level. A null level contributes
// nothing, which LevelParagraphs uses to get the demand of the areas alone.
double BuildingInformation::FullCapacityDemand(const BuildingInstance& building, const Core::BuildingLevelData* level) {
  double demand = level ? level->energyConsumption : 0.0;
  for (const Economy::SubUnitInstance& area : building.SubUnits()) {
    if (!area.IsBuilt()) continue;
    // An area level without data adds no demand.
    if (const Core::SubUnitLevelData* data = building.Definition().GetSubUnitLevel(area.Level()))
      demand += data->energyConsumption;
  }
  return demand;
}

// Sums the hourly output of the built areas at their own levels, before the roof multiplier.
// Callers pass that multiplier to Rates as the scale, so one set of totals serves both the current
// and the next roof level.
std::vector<Core::ResourceAmount> BuildingInformation::NominalTotals(const BuildingInstance& building) {
  std::vector<Core::ResourceAmount> totals;
  for (const Economy::SubUnitInstance& area : building.SubUnits()) {
    if (!area.IsBuilt()) continue;
    if (const Core::SubUnitLevelData* data = building.Definition().GetSubUnitLevel(area.Level()))
      AddTo(totals, data->productionPerHour);
  }
  return totals;
}

std::string BuildingInformation::Signed(double value) const {
  // The absolute value is formatted first and the sign is decided from the rounded digits: -0.3
  // gives "0", while -40 gives a minus sign and "40".
  const std::string digits = Number(std::fabs(value));
  if (digits == Number(0)) return digits;  // what rounds to nothing has no sign
  return (value < 0 ? "\u2212" : "+") + digits;
}

UiFormat::ResourceName BuildingInformation::Names() const {
  // The returned function captures the context and not this object, so it depends only on the
  // context staying alive.
  const HudContext* shared = &context;
  return [shared](std::string_view id) { return shared->ResourceTitle(id); };
}

// Joins the valid rates into one line, each multiplied by the scale before rounding. The result is
// empty when no rate is valid, so a caller that wants a placeholder has to supply it.
std::string BuildingInformation::Rates(std::span<const Core::ResourceAmount> rates, double scale) const {
  std::string text;
  for (const Core::ResourceAmount& rate : rates) {
    if (!rate.IsValid()) continue;
    if (!text.empty()) text += " · ";
    text += Number(rate.amount * scale) + " " + context.ResourceTitle(rate.resource->id) + "/h";
  }
  return text;
}

// Builds the text that Refresh writes into the live line. Missing session parts fall back to
// neutral values: a share, efficiency or multiplier of 1 and a time of 0, so output is then shown
// unreduced.
std::string BuildingInformation::LiveLine(const BuildingInstance& building) const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::EnergyGrid* grid = session ? session->EnergyGrid() : nullptr;
  const Economy::ProductionSystem* production = session ? session->ProductionSystem() : nullptr;
  const int64_t now = session && session->Clock() ? session->Clock()->Now() : 0;
  const double efficiency = grid ? grid->EfficiencyFor(building) : 1.0;
  const double target = grid ? grid->PlayerTargetShareFor(&building) : 1.0;

  std::string output;
  for (const Core::ResourceAmount& rate : building.GetProductionPerHour()) {
    if (!rate.IsValid()) continue;
    const double multiplier = production ? production->MultiplierAt(now, rate.resource) : 1.0;
    if (!output.empty()) output += " · ";
    // Live output combines the building's rate with delivered energy and the production
    // multiplier: 100 per hour at efficiency 0.8 and multiplier 1.5 shows as 120.
    output += Number(rate.amount * efficiency * multiplier) + " " + context.ResourceTitle(rate.resource->id) + "/h";
  }
  if (output.empty()) output = UiFormat::Nothing;
  return context.L("Şu anki üretim: ", "Current output: ") + output + "\n" +
         context.L("Enerji hedef / fiilî: ", "Energy target / delivered: ") + Engine::FormatNumber(target, "P0") +
         " / " + Engine::FormatNumber(efficiency, "P0");
}

// Hands the freshly found building to the hook that shows it. It serves both as the callback given
// to the info sheet and as the action of its first button.
void BuildingInformation::ShowBuildingById(const std::string& uniqueId) {
  if (const BuildingInstance* found = Find(uniqueId)) {
    context.Call("ShowBuilding", context.HooksOf<BuildingHooks>().ShowBuilding, found);
  } else {
    context.Sheets().CloseSheet();
  }
}

void BuildingInformation::OpenInfoById(const std::string& uniqueId) {
  if (const BuildingInstance* found = Find(uniqueId)) {
    OpenBuildingInfo(found);
  } else {
    context.Sheets().CloseSheet();
  }
}

// Opens the sheet, sets up the live line, then draws the static paragraphs. It is also the redraw
// path: Refresh calls it again when the stamp differs, so it must work while an earlier info sheet
// is still open.
void BuildingInformation::OpenBuildingInfo(const BuildingInstance* building) {
  if (!building) return;
  const Core::BuildingDefinition& definition = building->Definition();
  const Core::BuildingLevelData* current = building->CurrentLevelData();
  const Core::BuildingLevelData* next = building->NextLevelData();
  // Copied, since the callbacks below can run after this building object has been replaced.
  const std::string uniqueId = building->UniqueId();

  context.Call("CloseBuildingPanel", context.HooksOf<LegacyPanelHooks>().CloseBuildingPanel);
  context.Sheets().OpenSheet(context.BuildingName(definition.id) + context.L(" · Bilgi", " · Info"),
                             [this, uniqueId] { ShowBuildingById(uniqueId); });

  // The scope is fetched after OpenSheet so that it belongs to the new sheet; without one there is
  // nothing to tie the live data to, and drawing stops.
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  // Taken before the first refresh, so that it can tell afterwards whether this sheet is still the
  // open one.
  const SheetTicket ticket = scope->Ticket();
  const std::shared_ptr<Live> live = scope->Keep<Live>();
  live->uniqueId = uniqueId;
  live->stamp = Stamp(*building);
  // Added empty and before the other paragraphs, which gives the live line its place at the top;
  // Refresh fills in the text.
  live->line = sheet.Paragraph("");
  // A refresh left over from a sheet that is gone draws nothing.
  scope->AddRefresh([this, weak = std::weak_ptr<Live>(live)] {
    // Besides detecting a sheet that is gone, the lock keeps the live data in existence for the
    // whole call, even if Refresh replaces the sheet that holds it.
    if (const std::shared_ptr<Live> kept = weak.lock()) Refresh(*kept);
  });
  Refresh(*live);
  // The first refresh may have found the sheet changed already and drawn it anew.
  if (!ticket.Open()) return;

  LevelParagraphs(*building);
  // Buildings with areas get their output from the areas and the roof multiplier; others take it
  // directly from the data of their level.
  if (building->UsesSubUnits()) {
    SubUnitParagraphs(*building);
  } else if (current || next) {
    std::string nominal = context.L("Nominal üretim: ", "Nominal output: ") +
                          (current ? Rates(current->productionPerHour, 1) : std::string(UiFormat::Nothing));
    if (next) nominal += " → " + Rates(next->productionPerHour, 1);
    sheet.Paragraph(nominal);
  }
  ContributionParagraphs(current, next);
  InfoButtons(uniqueId);
}

void BuildingInformation::LevelParagraphs(const BuildingInstance& building) {
  const Core::BuildingLevelData* current = building.CurrentLevelData();
  const Core::BuildingLevelData* next = building.NextLevelData();
  const int32_t level = building.Level();
  const std::string arrow = " → ";
  // The level is widened before adding one, so the sum cannot overflow a 32-bit integer.
  sheet.Paragraph("Lv" + std::to_string(level) +
                  (next ? " → Lv" + std::to_string(static_cast<int64_t>(level) + 1)
                        : context.L(" · Azami seviye", " · Maximum level")));

  const int32_t might = current ? current->mightValue : 0;
  std::string mightText = "Might: " + Number(might);
  // The gain is computed in doubles to avoid integer overflow. Going from 120 to 150 shows the new
  // value followed by "(+30)".
  if (next)
    mightText += arrow + Number(next->mightValue) + " (+" +
                 Number(static_cast<double>(next->mightValue) - static_cast<double>(might)) + ")";
  sheet.Paragraph(mightText);

  // The demand of the areas is kept apart because a building upgrade leaves them as they are. With
  // 20 for the areas, 50 for this level and 70 for the next, the line goes from 70 to 90.
  const double areasDemand = FullCapacityDemand(building, nullptr);
  std::string demand = context.L("Tam kapasite enerji ihtiyacı: ", "Full-capacity energy demand: ") +
                       Number(FullCapacityDemand(building, current));
  if (next) demand += arrow + Number(areasDemand + next->energyConsumption);
  sheet.Paragraph(demand);

  // Checking the next level too lets a building whose generation starts with the upgrade show a
  // line that begins at 0.
  if ((current && current->energyOutput > 0) || (next && next->energyOutput > 0)) {
    std::string generation =
        context.L("Enerji üretimi: ", "Energy generation: ") + Number(current ? current->energyOutput : 0.0);
    if (next) generation += arrow + Number(next->energyOutput);
    sheet.Paragraph(generation);
  }
}

// Describes the roof first, then each area. The comparisons change one thing at a time: a roof
// upgrade keeps the area levels, and an area upgrade keeps the current roof multiplier.
void BuildingInformation::SubUnitParagraphs(const BuildingInstance& building) {
  const Core::BuildingDefinition& definition = building.Definition();
  const Core::BuildingLevelData* current = building.CurrentLevelData();
  const Core::BuildingLevelData* next = building.NextLevelData();
  const int32_t level = building.Level();
  const std::string arrow = " → ";
  const double multiplier = current ? current->SubUnitMultiplier() : 1.0;
  std::string roof =
      context.L("Çatı üretim çarpanı: ", "Roof output multiplier: ") + "×" + Engine::FormatNumber(multiplier, "0.##");
  if (next) roof += arrow + "×" + Engine::FormatNumber(static_cast<double>(next->SubUnitMultiplier()), "0.##");
  sheet.Paragraph(roof);

  std::string capacity =
      context.L("Üretim alanı kapasitesi: ", "Production area capacity: ") + std::to_string(building.MaxSubUnits());
  if (next) capacity += arrow + std::to_string(definition.GetMaxSubUnits(level + 1));
  sheet.Paragraph(capacity);

  const std::vector<Core::ResourceAmount> totals = NominalTotals(building);
  // The same totals are scaled twice: two built areas of 100 per hour give 240 at a multiplier of
  // 1.2 and 300 at 1.5.
  std::string total = context.L("Toplam nominal üretim: ", "Total nominal output: ") + Rates(totals, multiplier);
  if (next)
    total += context.L("\nÇatı yükseltilirse: ", "\nAfter roof upgrade: ") + Rates(totals, next->SubUnitMultiplier());
  sheet.Paragraph(total);

  if (building.SubUnits().empty())
    sheet.Paragraph(context.L("Henüz üretim alanı kurulmadı.", "No production area has been built yet."));

  const std::vector<Economy::SubUnitInstance>& areas = building.SubUnits();
  // This lists all areas, while the totals above count only built ones, so the nominal outputs
  // listed here can add up to more than the total.
  for (size_t i = 0; i < areas.size(); ++i) {
    const Economy::SubUnitInstance& area = areas[i];
    const Core::SubUnitLevelData* data = definition.GetSubUnitLevel(area.Level());
    // Null when the definition has no data for a higher area level; the upgrade output, energy,
    // cost and duration are then left out.
    const Core::SubUnitLevelData* after = definition.GetSubUnitLevel(area.Level() + 1);
    std::string text = context.L("Alan ", "Area ") + std::to_string(i + 1) + " · Lv" + std::to_string(area.Level());
    if (area.IsBusy()) text += context.L(" · İşlem sürüyor", " · In progress");
    const std::string rates = data ? Rates(data->productionPerHour, multiplier) : std::string(UiFormat::Nothing);
    text += "\n" + context.L("Nominal üretim: ", "Nominal output: ") + rates;
    if (after)
      text +=
          context.L("\nAlan yükseltilirse: ", "\nAfter area upgrade: ") + Rates(after->productionPerHour, multiplier);
    text += "\n" + context.L("Enerji: ", "Energy: ") + Number(data ? data->energyConsumption : 0.0);
    if (after) text += arrow + Number(after->energyConsumption);
    if (after)
      text += "\n" + Plain(UiFormat::Cost(after->upgradeCost, nullptr, Names())) + " · " +
              UiFormat::Duration(after->constructionTimeSeconds);
    sheet.Paragraph(text);
  }
  sheet.Paragraph(
      context.L("Karşılaştırma mevcut alan seviyelerini korur; yeni alanlar kendiliğinden kurulmaz. "
                "Alanlar ayrı Might vermez.",
                "Comparison keeps existing area levels; new areas are not built automatically. "
                "Areas add no separate Might."));
}

// The storage, population and fuel lines appear only if the current level has a value for them;
// the next level merely extends a line that is already there.
void BuildingInformation::ContributionParagraphs(const Core::BuildingLevelData* current,
                                                 const Core::BuildingLevelData* next) {
  const std::string arrow = " → ";
  if (current) {
    if (AnyValid(current->storageBonus)) {
      // The shared formatter is used here because the member Rates appends "/h", which suits a
      // flow but not a storage amount. Its result goes through Plain to remove markup.
      std::string storage = context.L("Depo kapasite katkısı: ", "Storage contribution: ") +
                            Plain(UiFormat::Rates(current->storageBonus, 1, "", Names()));
      if (next) storage += arrow + Plain(UiFormat::Rates(next->storageBonus, 1, "", Names()));
      sheet.Paragraph(storage);
    }
    if (current->populationCapacity > 0) {
      std::string population =
          context.L("Nüfus kapasitesi: ", "Population capacity: ") + std::to_string(current->populationCapacity);
      if (next) population += arrow + std::to_string(next->populationCapacity);
      sheet.Paragraph(population);
    }
    if (AnyValid(current->energyFuelPerHour)) {
      std::string fuel = context.L("Enerji yakıtı: ", "Energy fuel: ") + Rates(current->energyFuelPerHour, 1);
      if (next) fuel += arrow + Rates(next->energyFuelPerHour, 1);
      sheet.Paragraph(fuel);
    }
  }
  // Needs data for both levels, so a building at its highest level shows no upgrade cost. The
  // command center requirement is added only when it is above zero.
  if (current && next)
    sheet.Paragraph(context.L("Yükseltme: ", "Upgrade: ") + Plain(UiFormat::Cost(next->upgradeCost, nullptr, Names())) +
                    "\n" + UiFormat::Duration(next->constructionTimeSeconds) +
                    (next->requiredCommandCenterLevel > 0 ? " · CC" + std::to_string(next->requiredCommandCenterLevel)
                                                          : std::string()));
}

void BuildingInformation::InfoButtons(const std::string& uniqueId) {
  sheet.ActionButton("BuildingInfoBack", context.L("Binaya dön", "Back to building"),
                     [this, uniqueId] { ShowBuildingById(uniqueId); });
  sheet.ActionButton("BuildingLevelTable", context.L("Tüm seviyeler · Enerji / Might", "All levels · Energy / Might"),
                     [this, uniqueId] {
                       // Looked up at the click, since the building may have been replaced or
                       // removed while the sheet was open.
                       if (const BuildingInstance* found = Find(uniqueId)) {
                         OpenLevels(found);
                       } else {
                         context.Sheets().CloseSheet();
                       }
                     });
}

// Runs once while the sheet is being drawn and then as its registered refresh. A missing building
// closes the sheet, a changed stamp redraws it, and otherwise just the live line is rewritten.
void BuildingInformation::Refresh(Live& live) {
  const BuildingInstance* building = Find(live.uniqueId);
  if (!building) {
    context.Sheets().CloseSheet();
    return;
  }
  if (Stamp(*building) != live.stamp) {
    OpenBuildingInfo(building);
    // The redraw has set up its own live data, so the old line must not be touched any more.
    return;
  }
  if (Engine::UI::Text* line = live.line.Get()) line->SetText(LiveLine(*building));
}

// Lists the base values straight from the definition. The building is used only while drawing and
// no refresh is registered, so the sheet stays as drawn; leaving it goes back to the info sheet by
// id.
void BuildingInformation::OpenLevels(const BuildingInstance* building) {
  if (!building) return;
  const Core::BuildingDefinition& definition = building->Definition();
  const std::string uniqueId = building->UniqueId();
  context.Sheets().OpenSheet(context.BuildingName(definition.id) + context.L(" · Seviyeler", " · Levels"),
                             [this, uniqueId] { OpenInfoById(uniqueId); });
  sheet.Help(
      context.L("Bina seviyelerinin temel değerleri. Araştırma bonusları ve enerji verimi anlık üretime uygulanır.",
                "Base values by building level. Research bonuses and energy efficiency apply to live output."));
  for (int32_t level = 1; level <= definition.MaxLevel(); ++level) {
    const Core::BuildingLevelData* data = definition.GetLevel(level);
    // A level without data is skipped, leaving a gap in the numbering.
    if (!data) continue;
    // Consumption is negated so that it reads as a loss beside the output: a consumption of 40
    // with no output shows a minus sign and "40", then "0".
    sheet.Paragraph("Lv" + std::to_string(level) + " · ⚡ " + Signed(-data->energyConsumption) + " / " +
                    Signed(data->energyOutput) + " · Might " + Number(data->mightValue));
  }
  sheet.ActionButton("BuildingInfoReturn", context.L("Bilgiye dön", "Back to info"),
                     [this, uniqueId] { OpenInfoById(uniqueId); });
}

// Returns pointers into the definition's own list, in its order. They stay usable only as long as
// the definition exists and that list is not changed.
std::vector<const Core::BuildingPrerequisite*> BuildingInformation::ValidPrerequisites(
    const Core::BuildingDefinition& definition) {
  std::vector<const Core::BuildingPrerequisite*> valid;
  for (const Core::BuildingPrerequisite& prerequisite : definition.prerequisites)
    if (prerequisite.IsValid()) valid.push_back(&prerequisite);
  return valid;
}

}  // namespace QuarnHalvane::UI
