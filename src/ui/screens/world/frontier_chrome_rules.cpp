/*
 * Works out the texts around the frontier map and when the screen polls the server, purely from
 * values the caller passes in. No state is kept here: Poll returns the next boundaryPollAt for the
 * caller to hold, and the answer of ExpiryRefreshDue fits Poll's expiryDue input. The text methods
 * fall back to a default when the player, name or amount is missing.
 */
#include "ui/screens/world/frontier_chrome_rules.h"

#include <algorithm>
#include <cmath>

#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/text/saturating_math.h"
#include "frontier/frontier_layout.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/world/frontier_targets.h"

namespace QuarnHalvane::UI {

namespace {

std::string Pick(bool english, std::string_view turkish, std::string_view englishText) {
  return std::string(english ? englishText : turkish);
}

// A non-finite axis reads as the map's near edge.
double Clamp(double value, double high) { return std::isfinite(value) ? std::clamp(value, 0.0, high) : 0.0; }

}  // namespace

std::string FrontierChromeRules::Coordinates(Engine::Vector2 centre, bool english) {
  // The sector is looked up with at most 999.9 while the label stops at 999: x = 999.7 is looked
  // up as 999.7 and shown as 999.
  const double x = Clamp(centre.x, 999.9);
  const double y = Clamp(centre.y, 999.9);
  const int32_t sector = std::max(0, Frontier::FrontierLayout::SectorAt(x, y));
  const std::string_view ring = Frontier::FrontierLayout::RingName(Frontier::FrontierLayout::RingOf(sector), english);
  const Engine::Culture culture = Engine::CurrentCulture();
  return std::string(ring) + " / " + Frontier::FrontierLayout::SectorName(sector) +
         "  ·  X:" + Engine::FormatNumber(Clamp(centre.x, 999), "0", culture) +
         " Y:" + Engine::FormatNumber(Clamp(centre.y, 999), "0", culture);
}

std::optional<FrontierPoll> FrontierChromeRules::Poll(const FrontierPollInputs& in) {
  if (in.homeBusy || in.dispatchPreparing || in.pvpSyncBusy || in.entryGateHolds) return std::nullopt;
  if (!in.operatorMode && !in.playerReady) return std::nullopt;
  // A due expiry gets a poll out ahead of homePollAt, but not before boundaryPollAt. With now 100,
  // homePollAt 130 and boundaryPollAt 90, expiryDue decides; with boundaryPollAt 110 there is no
  // poll.
  const bool due = in.now >= in.boundaryPollAt && in.expiryDue;
  if (!due && in.now < in.homePollAt) return std::nullopt;
  if (in.linkProtocol1 && !in.canStartBackground) return std::nullopt;
  FrontierPoll poll;
  // Set on regular polls too, so an early poll also keeps its distance from the last regular one.
  poll.boundaryPollAt = in.now + (in.hasError ? ErrorPollSpacing : ExpiryPollSpacing);
  // Only a player without a document joins; the operator asks for the state even without one.
  poll.operation = in.hasDocument || in.operatorMode ? "state" : "join";
  return poll;
}

bool FrontierChromeRules::ExpiryRefreshDue(std::span<const Core::FrontierSpawn> spawns, int64_t settledAt,
                                           int64_t now) {
  for (const Core::FrontierSpawn& spawn : spawns) {
    if (spawn.Spent || spawn.InCombat || spawn.Occupant) continue;
    const bool resource = spawn.Kind == "resource";
    int64_t idle = 0;
    // For a resource the two cases exclude each other: a full one takes the search time, a partly
    // used one counts from EmptySince. With neither, idle stays 0 and the spawn asks for nothing.
    if (spawn.SearchOwner208 && (!resource || spawn.Remaining == spawn.Capacity)) idle = spawn.SearchIdleAt208;
    if (resource && spawn.Remaining > 0 && spawn.Remaining < spawn.Capacity && spawn.EmptySince >= 1)
      idle = Engine::SaturatingAdd(spawn.EmptySince, EmptiedResourceIdle);
    // Once the document is settled at idle plus the grace or later, this spawn stops asking. The
    // saturating sum keeps a huge idle from overflowing.
    if (idle > 0 && now >= idle && settledAt < Engine::SaturatingAdd(idle, SettleGrace)) return true;
  }
  return false;
}

std::string FrontierChromeRules::CommanderName(const Core::TestColony* player, bool english) {
  if (player && player->Name) return *player->Name;
  return Pick(english, "Komutan", "Commander");
}

std::string FrontierChromeRules::Balance(const Core::TestColony* player, std::string_view resource) {
  const double* amount = player ? player->Resources.Find(resource) : nullptr;
  // A balance of zero is still shown as a number; the dash stands for an unknown one.
  if (!amount || !std::isfinite(*amount)) return "—";
  return HudContext::Compact(*amount);
}

std::string FrontierChromeRules::ConnectionLine(const std::optional<std::string>& badge, bool hasDocument,
                                                std::string_view worldName, bool warEnabled, bool english) {
  if (badge) return *badge;
  if (!hasDocument) return {};
  return std::string(worldName) + " · " +
         (warEnabled ? Pick(english, "Savaş açık", "War enabled") : Pick(english, "Savaş kapalı", "War disabled"));
}

bool FrontierChromeRules::ColonyLinked(const Core::TestColony* player, std::string_view linkProfile) {
  // An empty linkProfile matches no colony, not even one whose LinkedProfile is empty too.
  return player && player->LinkedProfile && !linkProfile.empty() && *player->LinkedProfile == linkProfile;
}

// Relies on the numeric order of FleetSlotState: a state above Allocated counts as busy, Allocated
// and lower ones do not.
int32_t FrontierChromeRules::BusyMarchSlots(std::span<const Core::FleetSlotSaveData> slots) {
  int32_t busy = 0;
  for (const Core::FleetSlotSaveData& slot : slots)
    if (static_cast<int32_t>(slot.State) > static_cast<int32_t>(Core::FleetSlotState::Allocated)) ++busy;
  return busy;
}

std::string FrontierChromeRules::FleetCaption(std::optional<int32_t> linkedBusySlots, const Core::TestColony* player,
                                              bool english) {
  // A count of 0 is still a count: it shows 0 out of MarchSlots, and the home march is looked at
  // only when no count is passed.
  if (linkedBusySlots)
    return Pick(english, "Filo · ", "Fleet · ") + std::to_string(*linkedBusySlots) + " / " + std::to_string(MarchSlots);
  if (player && player->March) return FrontierTargets::HomeMission(&*player->March, english);
  return Pick(english, "Filo · Hazır", "Fleet · Ready");
}

}  // namespace QuarnHalvane::UI
