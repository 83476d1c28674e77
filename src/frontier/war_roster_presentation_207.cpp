/*
 * Turns the stored war round of a stronghold into a short roster status for one player. The
 * schedule gives the start of the war that applies at the given time, and site and start form the
 * key of the round. A roster found there decides the answer; without one, ownership of the
 * stronghold may still explain why.
 */
#include "frontier/war_roster_presentation_207.h"

#include <algorithm>

#include "core/blank_text.h"
#include "core/save/frontier_strategic_state.h"
#include "frontier/frontier_site.h"
#include "frontier/frontier_war_schedule.h"

namespace QuarnHalvane::Frontier {

std::string WarRosterPresentation207::Summary(const Core::FrontierStrategicState* state, const FrontierSite* site,
                                              std::string_view alliance, std::string_view player, int64_t now,
                                              bool english) {
  const std::string unavailable = english ? "Roster details unavailable." : "Kadro bilgisi alınamadı.";
  if (state == nullptr || site == nullptr || !FrontierWarSchedule::IsStronghold(site->Kind)) return unavailable;
  if (Core::IsBlank(alliance)) return english ? "No alliance membership." : "Birlik üyeliği yok.";

  const int64_t start = FrontierWarSchedule::Start(site->Kind, now);
  const auto found = state->Rounds.find(FrontierWarSchedule::Key(site->Id, start));
  const Core::FrontierWarRound* round = found != state->Rounds.end() ? &found->second : nullptr;
  // A round under the right key must also agree with the site and the schedule. Its rosters are
  // not consulted otherwise, since they could belong to another war.
  if (round != nullptr && (round->Site != site->Id || round->StartsAt != start ||
                           round->EndsAt != FrontierWarSchedule::End(site->Kind, start))) {
    return unavailable;
  }
  const std::vector<std::string>* roster = round != nullptr ? round->Rosters.Find(alliance) : nullptr;
  if (roster != nullptr) {
    std::string text = english ? "Alliance registered.\n" : "Birlik kayıtlı.\n";
    if (Core::IsBlank(player)) {
      text += english ? "Commander identity unavailable." : "Komutan kimliği eksik.";
    } else if (std::find(roster->begin(), roster->end(), player) != roster->end()) {
      text += english ? "You are on the roster." : "Kadrodasın.";
    } else {
      text += english ? "You are not on the roster." : "Kadroda değilsin.";
    }
    return text;
  }
  // Reached without a round or without a roster for this alliance. The owner is told to wait only
  // while registration is open; from the closing second on, the alliance counts as unregistered.
  if (site->Kind != "centre" && now < FrontierWarSchedule::RegistrationCloses(start)) {
    const auto stronghold = state->Strongholds.find(site->Id);
    if (stronghold != state->Strongholds.end() && stronghold->second.Owner && *stronghold->second.Owner == alliance) {
      return english ? "Defence roster pending." : "Savunma kadrosu bekleniyor.";
    }
  }
  return english ? "Alliance not registered." : "Birlik kaydı yok.";
}

}  // namespace QuarnHalvane::Frontier
