/*
 * Turns alliance rally records into the yes/no answers and card lines that the screens show.
 * `Detail` builds a whole card by calling `Commander`, `Participation`, `Status`, `Departure` and
 * `JoinHint`; the target line, the rally lookup and the reward checks stand apart from it. Nothing
 * is kept between calls: records, time and language come in as arguments, and number formatting
 * follows the current culture. Missing records lead to a fallback line, false, null or an empty
 * optional, so callers can ask before their data has arrived.
 */
#include "frontier/rally_presentation_207.h"

#include <chrono>
#include <cstdio>

#include "core/save/frontier_ecology_state.h"
#include "core/save/frontier_rally.h"
#include "core/save/signal_rally.h"
#include "core/save/test_colony.h"
#include "core/save/test_world_state.h"
#include "engine/text/number_format.h"
#include "frontier/frontier_layout.h"

namespace QuarnHalvane::Frontier {

namespace {

// An empty string counts as blank, since the loop finds nothing to reject. Only the six ASCII
// whitespace characters are skipped, so a no-break space makes a value non-blank.
bool Blank(std::string_view value) {
  for (const char c : value)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
  return true;
}

// Scans the values because the map is keyed by order id and holds the player id as its value. An
// empty map also gives false, so callers that must tell "unknown" from "not in" test for emptiness
// first.
bool Participates(const Core::FrontierRally& rally, std::string_view player) {
  for (const auto& entry : rally.Participants)
    if (entry.second == player) return true;
  return false;
}

bool Leads(const Core::FrontierRally& rally, std::string_view player) { return rally.Owner == player; }

// "dd.MM HH:mm:ss" of a Unix time from 0 to the end of year 9999, in UTC.
std::string UtcStamp(int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds at{std::chrono::seconds{seconds}};
  // Splits the time into whole days and a remainder within the day. 1,772,719,629 gives 20,517
  // days and 50,829 seconds, which prints as 14:07:09.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{at - day};
  char text[32];
  // The stamp takes 14 characters plus the terminator. The casts matter because a variadic call
  // does not convert the chrono types to what the format expects.
  std::snprintf(text, sizeof text, "%02u.%02u %02d:%02d:%02d", static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace

const Core::FrontierRally* RallyPresentation207::ForTarget(const std::vector<Core::FrontierRally>* rallies,
                                                           std::string_view target, std::string_view alliance) {
  // Without the blank check, a player with no alliance would match a rally whose alliance field is
  // empty.
  if (rallies == nullptr || Blank(target) || Blank(alliance)) return nullptr;
  // The result points into the caller's vector, so it must not be used after that vector is
  // changed or destroyed.
  for (const Core::FrontierRally& rally : *rallies)
    if (rally.Target == target && rally.Alliance == alliance && !rally.Resolved) return &rally;
  return nullptr;
}

bool RallyPresentation207::CanJoin(const Core::FrontierRally* rally, std::string_view player,
                                   std::string_view alliance) {
  if (rally == nullptr || rally->Resolved || rally->LaunchedAt != 0) return false;
  if (Blank(player) || Blank(alliance) || rally->Alliance != alliance || Leads(*rally, player)) return false;
  // With an empty map nobody can tell whether the player is already in, so joining is refused
  // rather than guessed.
  if (rally->Participants.empty() || Participates(*rally, player)) return false;
  // The sign is tested before the cast because a capacity of -2 would become a huge unsigned
  // number and the rally would seem to have room. With capacity 3, two orders leave room and three
  // do not.
  return rally->Capacity > 0 && rally->Orders.size() < static_cast<size_t>(rally->Capacity);
}

bool RallyPresentation207::RewardReady(const Core::SignalRallyReward* reward, const AppliedRewards* applied,
                                       int64_t now) {
  if (reward == nullptr || reward->Claimed || now >= reward->ExpiresAt) return false;
  // A missing applied set excludes nothing; the reward then depends on its claimed flag and expiry
  // alone.
  return applied == nullptr || !applied->Contains(reward->Id);
}

std::optional<int32_t> RallyPresentation207::ReadyRewardCount(const std::vector<Core::SignalRallyReward>* rewards,
                                                              const AppliedRewards* applied,
                                                              std::optional<int64_t> now) {
  // An empty optional means the count is not known yet, which differs from a known count of 0 for
  // an empty list.
  if (rewards == nullptr || !now) return std::nullopt;
  int32_t count = 0;
  for (const Core::SignalRallyReward& reward : *rewards)
    if (RewardReady(&reward, applied, *now)) ++count;
  return count;
}

std::string RallyPresentation207::Commander(const Core::TestWorldState* world, const std::optional<std::string>& id,
                                            const Text& text) {
  if (world != nullptr && id) {
    for (const Core::TestColony& colony : world->Colonies) {
      if (colony.Id != *id) continue;
      if (colony.Name && !Blank(*colony.Name)) return *colony.Name;
      // The first colony with this id settles the search: if its name is absent or blank, the
      // fallback is used and no later colony is tried.
      break;
    }
  }
  return text("Komutan adı bilinmiyor", "Commander name unknown");
}

std::string RallyPresentation207::Target(const Core::FrontierRally* rally, const Core::TestWorldState* world,
                                         const FrontierLayout* layout, const Text& text) {
  if (rally != nullptr && layout != nullptr) {
    const FrontierSite* site = layout->Find(rally->Target);
    // Other kinds of site, and sectors outside the layout, fall through to the spawn search. The
    // range check also keeps a bad index away from `SectorName`.
    if (site != nullptr && (site->Kind == "castle" || site->Kind == "signal" || site->Kind == "centre") &&
        site->Sector >= 0 && site->Sector < FrontierLayout::SectorCount) {
      const std::string kind = site->Kind == "centre"   ? text("Merkez", "Centre")
                               : site->Kind == "castle" ? text("Kale", "Fortress")
                                                        : text("Sinyal", "Signal");
      return kind + " · " + FrontierLayout::SectorName(site->Sector);
    }
  }
  if (rally != nullptr && world != nullptr) {
    for (const Core::FrontierSpawn& spawn : world->Spawns()) {
      if (spawn.Id != rally->Target) continue;
      // The level gets group separators and the coordinates at most one decimal, so 123.46 reads
      // 123.5 and 7 stays 7. The words follow `text`, the separators the culture.
      return (spawn.Kind == "colossal" ? text("Dev", "Colossal") : text("Hedef", "Target")) + text(" Sv. ", " Lv. ") +
             Engine::FormatNumber(spawn.Level, "N0") + " · X:" + Engine::FormatNumber(spawn.X, "0.#") +
             " Y:" + Engine::FormatNumber(spawn.Y, "0.#");
    }
  }
  return text("Hedef bilgisi yok", "Target details unavailable");
}

std::string RallyPresentation207::Participation(const Core::FrontierRally* rally, std::string_view player,
                                                const Text& text) {
  // Tested before the leader check, because an empty player id would equal an empty owner and be
  // told that it leads.
  if (player.empty()) return text("Katılım bilinmiyor", "Participation unknown");
  // Leadership comes from the owner field, so the leader gets this line even while the participant
  // map is empty.
  if (rally != nullptr && Leads(*rally, player)) return text("Rally liderisin", "You lead this rally");
  if (rally == nullptr || rally->Participants.empty()) return text("Katılım bilinmiyor", "Participation unknown");
  return Participates(*rally, player) ? text("Filon katılımcı", "Your fleet participates")
                                      : text("Katılmadın", "Not participating");
}

std::string RallyPresentation207::Status(const Core::FrontierRally* rally, const Text& text) {
  // The error is shown as it was received, without going through `text`, and hides the victory,
  // defeat or travel state.
  if (rally != nullptr && !rally->Error.empty()) return rally->Error;
  if (rally == nullptr) return text("Bilgi bekleniyor", "Waiting for details");
  if (rally->Resolved) return rally->Success ? text("Zafer", "Victory") : text("Yenilgi", "Defeat");
  if (rally->LaunchedAt < 1) return text("Katılım bekleniyor", "Waiting for participants");
  return text("Yolda / çatışmada", "En route / in battle");
}

std::string RallyPresentation207::Departure(const Core::FrontierRally* rally, const Text& text) {
  if (rally == nullptr) return text("Kalkış bilgisi yok", "Departure unavailable");
  if (rally->LaunchedAt < 1)
    return rally->Resolved ? text("Kalkış yapılmadı", "Did not launch")
                           : text("Kalkış: lider başlatır", "Departure: leader launches");
  // Keeps `UtcStamp` within its range: after this line the launch time lies between 1 and
  // `LastDate`.
  if (rally->LaunchedAt > LastDate) return text("Kalkış zamanı bilinmiyor", "Departure time unknown");
  return text("Kalkış: ", "Departed: ") + UtcStamp(rally->LaunchedAt) + " UTC";
}

// The first reason that applies is the one shown, so the order matters: a launched rally that is
// also full reports the departure, and a full rally tells its own leader about the second fleet.
std::string RallyPresentation207::JoinHint(const Core::FrontierRally* rally, std::string_view player,
                                           std::string_view alliance, const Text& text) {
  if (rally == nullptr) return text("Rally bilgisi bekleniyor", "Waiting for rally details");
  if (rally->Resolved) return text("Rally sona erdi", "Rally ended");
  if (rally->LaunchedAt > 0) return text("Kalkıştan sonra katılım yok", "Cannot join after departure");
  if (Blank(alliance) || rally->Alliance != alliance)
    return text("Birlik üyeliğini yenile", "Refresh alliance membership");
  if (player.empty() || rally->Participants.empty())
    return text("Katılım bilgisi bekleniyor", "Waiting for participation details");
  if (Leads(*rally, player) || Participates(*rally, player))
    return text("İkinci filo katılamaz", "Cannot join with a second fleet");
  // Room alone promises nothing, so the hint leaves the final decision to dispatch.
  if (rally->Capacity > 0)
    return rally->Orders.size() < static_cast<size_t>(rally->Capacity)
               ? text("Uygunluk gönderimde doğrulanır", "Eligibility checked on dispatch")
               : text("Rally dolu", "Rally full");
  return text("Kapasite bilgisi yok", "Capacity unavailable");
}

std::string RallyPresentation207::Detail(const Core::FrontierRally* rally, const Core::TestWorldState* world,
                                         std::string_view player, std::string_view alliance, const Text& text) {
  // Without a rally there is no owner id, and `Commander` then returns its fallback name.
  const std::optional<std::string> owner = rally ? std::optional<std::string>(rally->Owner) : std::nullopt;
  // Counts orders, as `CanJoin` does, not participants. A capacity of 0 or less shows a dash
  // instead of a figure such as "2 / 0".
  const std::string fleets =
      rally != nullptr && rally->Capacity > 0
          ? Engine::FormatNumber(rally->Orders.size(), "N0") + " / " + Engine::FormatNumber(rally->Capacity, "N0")
          : "—";
  return text("Lider · ", "Leader · ") + Commander(world, owner, text) + "\n" + text("Filo · ", "Fleets · ") + fleets +
         " · " + Participation(rally, player, text) + "\n" + Status(rally, text) + "\n" + Departure(rally, text) +
         "\n" + JoinHint(rally, player, alliance, text);
}

}  // namespace QuarnHalvane::Frontier
