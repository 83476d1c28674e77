/*
 * Implements the state and lookups that HUD features share. The readers go through the session
 * pointer on each call and keep no copy, so they follow SetSession at once and give a zero, an id
 * or an empty optional while it is null. Names and number formats depend on the language flag. The
 * redraw, the network tick and the routine start are functions the host hands in through
 * SetHostCalls; until then calling them does nothing.
 */
#include "ui/hud/host/hud_context.h"

#include <cmath>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "economy/energy/energy_grid.h"
#include "economy/population/population_service.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/text/rounding.h"
#include "engine/ui/rect_transform.h"
#include "session/game_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/screen_request_lifetime_207.h"

namespace QuarnHalvane::UI {

// The sheet host receives this context while it is still being built: by declaration order the
// state pointer and language are set, but the hooks, handles and busy flags are not. Its
// constructor may keep the reference but must not use those members yet.
HudContext::HudContext(HudProcessState& state)
    : state(&state), sheets(std::make_unique<HudSheetHost>(*this)), hooks(std::make_unique<HudHooks>()) {}

// Defined here because the unique_ptr members need the complete HudSheetHost and HudHooks, which
// the header only declares. Members go in reverse order, so the hooks are already destroyed when
// the sheet host is.
HudContext::~HudContext() = default;

// Gives a view into the one HudHooks object, not a copy, so a slot filled through a family is the
// same slot seen through Hooks().
template <class Family>
Family& HudContext::HooksOf() {
  return *hooks;
}
// One per family of HudHooks; a family missing here fails to link.
template FrameHooks& HudContext::HooksOf<FrameHooks>();
template BuildHooks& HudContext::HooksOf<BuildHooks>();
template RefreshHooks& HudContext::HooksOf<RefreshHooks>();
template SheetHostHooks& HudContext::HooksOf<SheetHostHooks>();
template ReopenHooks& HudContext::HooksOf<ReopenHooks>();
template PollHooks& HudContext::HooksOf<PollHooks>();
template AllianceEconomyHooks& HudContext::HooksOf<AllianceEconomyHooks>();
template BuildingHooks& HudContext::HooksOf<BuildingHooks>();
template BuildingRouteHooks& HudContext::HooksOf<BuildingRouteHooks>();
template LegacyPanelHooks& HudContext::HooksOf<LegacyPanelHooks>();
template MenuHooks& HudContext::HooksOf<MenuHooks>();
template HubHooks& HudContext::HooksOf<HubHooks>();
template GuideHooks& HudContext::HooksOf<GuideHooks>();
template DrawerHooks& HudContext::HooksOf<DrawerHooks>();
template QuestHooks& HudContext::HooksOf<QuestHooks>();
template SharedWorldHooks& HudContext::HooksOf<SharedWorldHooks>();
template MailHooks& HudContext::HooksOf<MailHooks>();
template ItemHooks& HudContext::HooksOf<ItemHooks>();
template FrontierHooks& HudContext::HooksOf<FrontierHooks>();

// The constructor does not touch the culture, so the default Turkish flag alone does not select
// Turkish number formats; the two are tied only once this has run.
void HudContext::SetEnglishFlag(bool value) {
  english = value;
  Engine::SetCurrentCulture(value ? Engine::Culture::EnUS : Engine::Culture::TrTR);
}

// The unit is chosen from the unrounded number, so 999,999 stays in thousands and becomes 1000K,
// not 1M. Negative numbers fail both tests and are written in full, such as -15,000.
std::string HudContext::Compact(double number) {
  if (number >= 1'000'000)
    return Engine::FormatNumber(Engine::RoundHalfAwayFromZero(number / 1'000'000, 1), "0.#") + "M";
  if (number >= 10'000) return Engine::FormatNumber(Engine::RoundHalfAwayFromZero(number / 1'000, 1), "0.#") + "K";
  // The floor comes first because formatting without decimals could otherwise round 9,999.9 up to
  // 10,000, a value the branch above would write as 10K.
  return Engine::FormatNumber(std::floor(number), "N0");
}

double HudContext::ResourceAmount(std::string_view id) const {
  if (!session) return 0;
  // Answered from the wallet before the database is looked at, so this balance needs neither game
  // data nor an inventory.
  if (id == "diamond") {
    const Economy::DiamondWallet* wallet = session->Diamond();
    return wallet ? static_cast<double>(wallet->Balance()) : 0;
  }
  const Core::GameDatabase* database = session->Database();
  const Economy::ResourceInventory* inventory = session->Inventory();
  if (!database || !inventory) return 0;
  const Core::ResourceDefinition* resource = database->GetResource(id);
  return resource ? inventory->Get(resource) : 0;
}

std::string HudContext::BuildingName(std::string_view id) const {
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  if (database) {
    if (const Core::ColonyHudTheme* theme = database->ColonyHudTheme())
      if (std::optional<std::string> title = theme->BuildingName(id, english)) return *title;
    // Reached when there is no theme or the theme has no title for the id. This name does not
    // depend on the language flag, so it can appear in Turkish on an English HUD.
    if (const Core::BuildingDefinition* building = database->GetBuilding(id)) return building->DisplayName();
  }
  return std::string(id);
}

std::string HudContext::ResourceTitle(std::string_view id) const {
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  if (const Core::ResourceDefinition* resource = database ? database->GetResource(id) : nullptr)
    return resource->ShownName(english);
  // Without game data, and for what the HUD names like a resource without being one.
  if (id == "Water") return L("Su", "Water");
  // L returns a reference to one of its arguments, which are temporaries here. Returning
  // std::string by value copies the text before they are destroyed.
  if (id == "EnergyCrystal" || id == "Crystal") return L("Kristal", "Crystal");
  if (id == "Energy") return L("Enerji", "Energy");
  if (id == "Logistics") return L("Lojistik", "Logistics");
  return std::string(id);
}

std::optional<Economy::EnergyCaption> HudContext::Energy() const {
  const Economy::EnergyGrid* grid = session ? session->EnergyGrid() : nullptr;
  if (!grid) return std::nullopt;
  return grid->Caption();
}

std::optional<HudContext::PopulationReading> HudContext::Population() const {
  const Economy::PopulationService* population = session ? session->PopulationService() : nullptr;
  if (!population) return std::nullopt;
  return PopulationReading{population->CurrentPopulation(), static_cast<double>(population->Capacity())};
}

Engine::UI::RectTransform* HudContext::Safe() const { return safe.Get(); }

void HudContext::SetSafe(Engine::UI::RectTransform* value) { safe = value; }

Engine::GameObject* HudContext::Drawer() const { return drawer.Get(); }

void HudContext::SetDrawer(Engine::GameObject* value) { drawer = value; }

// Fetches the token anew on each call, so a request carries the one current when it starts; null
// when no lifetime is set or its handle no longer yields one.
std::shared_ptr<const Server::ClientRequestCancellation207> HudContext::RequestOwner() const {
  ScreenRequestLifetime207* live = lifetime.Get();
  return live ? live->Current() : nullptr;
}

void HudContext::SetLifetime(ScreenRequestLifetime207* value) { lifetime = value; }

void HudContext::RefreshNow() const {
  if (refreshNow) refreshNow();
}

void HudContext::TickNetworkActivity() const {
  if (tickNetworkActivity) tickNetworkActivity();
}

// Takes ownership of the routine either way: without a start function it is destroyed on return
// and never handed on.
Engine::RoutineHandle HudContext::StartRoutine(Engine::Routine routine) const {
  return startRoutine ? startRoutine(std::move(routine)) : Engine::RoutineHandle();
}

// Replaces all three calls together. Leaving out the last argument clears the start function,
// after which StartRoutine refuses every routine.
void HudContext::SetHostCalls(std::function<void()> refresh, std::function<void()> tick,
                              std::function<Engine::RoutineHandle(Engine::Routine)> start) {
  refreshNow = std::move(refresh);
  tickNetworkActivity = std::move(tick);
  startRoutine = std::move(start);
}

}  // namespace QuarnHalvane::UI
