/*
 * Runs the frontier centre's terms and officer posts as plain records in one FrontierCentreState
 * and derives the bonus rows from them. A won round opens a term through CentreGovernance::Settle,
 * the term gets its decision from Choose or, once its window has passed, from AutoSelect, and
 * Effects turns decided terms into modifiers. CentreOfficers reads the same terms to learn who
 * governs: Assign needs the current term, and its own Settle ends posts after a hand-over. The
 * current time is passed in by the caller, and time ranges include their start and exclude their
 * end.
 */
#include "frontier/centre_governance.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "core/modifiers/modifier_scope.h"
#include "engine/text/saturating_math.h"
#include "frontier/frontier_war_schedule.h"

namespace QuarnHalvane::Frontier {

namespace {

using Core::CentreOfficer;
using Core::CentreTerm;
using Core::FrontierCentreState;
using Core::ModifierTarget;
using Core::ProductionModifier;

// One row of the table that ties an id to its Turkish texts and its bonus target, shared by the
// terms' decisions and the officers' offices.
struct Post {
  std::string_view id;
  const char* title;
  const char* benefit;
  ModifierTarget target;
};

// Industry must stay last, because Benefit falls back to the last row for an id it does not know.
constexpr std::array<Post, 4> Posts = {{
    {"harvest", "Hasat", "Toplama hızı", ModifierTarget::ResourceGathering},
    {"science", "Bilim", "Araştırma hızı", ModifierTarget::ResearchSpeed},
    {"construction", "İmar", "İnşaat hızı", ModifierTarget::ConstructionSpeed},
    {"industry", "Sanayi", "Gemi ve robot üretim hızı", ModifierTarget::UnitProductionSpeed},
}};

// Gives null for no id or an unknown one; the match is exact, so "Science" finds nothing. The
// pointer leads into the constant table and stays valid.
const Post* FindPost(std::optional<std::string_view> id) {
  if (!id) return nullptr;
  for (const Post& post : Posts)
    if (post.id == *id) return &post;
  return nullptr;
}

template <std::size_t N>
bool Listed(const std::array<std::string_view, N>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The element with the greatest start, the first of equals.
template <typename T, typename Pick>
const T* Newest(const std::vector<T>& items, Pick pick) {
  const T* newest = nullptr;
  for (const T& item : items) {
    // The strict comparison keeps the first of several equal starts; with >= the last listed would
    // win.
    if (pick(item) && (newest == nullptr || item.StartedAt > newest->StartedAt)) newest = &item;
  }
  return newest;
}

// The random answer brought into 0..n - 1; no function takes the first.
std::size_t Draw(const CentreRandom& random, std::size_t n) {
  if (!random) return 0;
  const auto count = static_cast<int64_t>(n);
  // The remainder takes the sign of the answer, so a negative one needs the count added: with n =
  // 4, 5 gives 1, while -1 stays -1 and becomes 3. n must not be 0, which AutoSelect ensures by
  // skipping an empty candidate list.
  const int64_t index = static_cast<int64_t>(random(static_cast<int32_t>(n))) % count;
  return static_cast<std::size_t>(index < 0 ? index + count : index);
}

// The empty resource id makes the row apply to all resources. Mind the argument order: the
// constructor takes the end well before the start.
ProductionModifier Row(std::string source, ModifierTarget target, int64_t start, int64_t end) {
  return ProductionModifier(std::move(source), CentreGovernance::Multiplier, end, target, std::string(),
                            Core::ModifierOperation::Additive, Core::ModifierScope::None(), start);
}

// Whether an earlier choice of the decision still blocks it at `at`. A decision never chosen is
// free at any time, also before 1970, where AvailableAt's 0 would not be.
bool Blocked(const FrontierCentreState& state, std::string_view decision, int64_t at) {
  const bool chosen = std::any_of(state.Terms.begin(), state.Terms.end(),
                                  [&](const CentreTerm& term) { return term.Decision && *term.Decision == decision; });
  return chosen && at < CentreGovernance::AvailableAt(state, decision);
}

// A post whose effective end is not after its start is held at no time at all.
bool HoldsPostAt(const CentreOfficer& officer, int64_t at) {
  return officer.StartedAt <= at && at < CentreOfficers::EffectiveEnd(officer);
}

}  // namespace

const CentreTerm* CentreGovernance::Current(const FrontierCentreState& state) {
  return Newest(state.Terms, [](const CentreTerm&) { return true; });
}

std::string CentreGovernance::Title(std::optional<std::string_view> decision) {
  const Post* post = FindPost(decision);
  return post != nullptr ? post->title : "Karar bekleniyor";
}

std::string CentreGovernance::Benefit(std::optional<std::string_view> decision) {
  const Post* post = FindPost(decision);
  return post != nullptr ? post->benefit : Posts.back().benefit;
}

int64_t CentreGovernance::AvailableAt(const FrontierCentreState& state, std::string_view decision) {
  int64_t available = 0;
  bool chosen = false;
  for (const CentreTerm& term : state.Terms) {
    if (!term.Decision || *term.Decision != decision) continue;
    const int64_t at = Engine::SaturatingAdd(term.SelectedAt, EffectSeconds);
    // The first match is taken as it is and only later ones are compared. Starting from 0 would
    // lift a negative time: a choice at -2,000,000 is free again at -790,400, not at 0.
    available = chosen ? std::max(available, at) : at;
    chosen = true;
  }
  return available;
}

int64_t CentreGovernance::Deadline(const CentreTerm& term) {
  return Engine::SaturatingAdd(term.StartedAt, SelectionSeconds);
}

int64_t CentreGovernance::EndsAt(const CentreTerm& term) {
  return term.Decision ? Engine::SaturatingAdd(term.SelectedAt, EffectSeconds) : 0;
}

// The checks run from the term to the caller to the decision, and the first that fails picks the
// text the player sees. The state is written only after the last one has passed.
std::optional<std::string> CentreGovernance::Choose(FrontierCentreState& state, std::string_view termId,
                                                    std::string_view alliance, int32_t rank, std::string_view player,
                                                    std::string_view decision, int64_t now) {
  const CentreTerm* current = Current(state);
  // The caller names the term it was looking at, so a choice made on an outdated screen cannot
  // land in a newer term.
  if (current == nullptr || current->Id != termId) return "Yönetim dönemi değişti. Ekranı yenile.";
  if (rank != 5 || current->Alliance != alliance) return "Genel kararı yönetimdeki Birliğin R5 lideri seçer.";
  if (current->Decision) return "Bu yönetim döneminin kararı zaten seçildi.";
  // A choice 86,399 seconds after the start still counts, one at 86,400 does not. AutoSelect takes
  // over from exactly that second, so the two never compete for a term.
  if (now < current->StartedAt || now >= Deadline(*current)) return "24 saatlik karar süresi doldu.";
  if (!Listed(Decisions, decision)) return "Geçerli bir genel karar seç.";
  if (Blocked(state, decision, now)) return "Bu karar türünün 14 günlük süresi henüz dolmadı.";
  // Current returns a pointer to const, so its distance from the start of the vector gives the
  // index of the writable element. This holds only while nothing has been added to Terms in
  // between.
  CentreTerm& term = state.Terms[static_cast<std::size_t>(current - state.Terms.data())];
  term.Decision = std::string(decision);
  term.SelectedBy = std::string(player);
  term.SelectedAt = now;
  return std::nullopt;
}

void CentreGovernance::Settle(FrontierCentreState& state,
                              const Core::FirstOccurrenceMap<Core::FrontierWarRound>& rounds, std::string_view siteId,
                              int64_t now, const CentreRandom& random) {
  // The pointers lead into the caller's map, which is not changed while they are in use.
  std::vector<const Core::FrontierWarRound*> decided;
  for (const auto& [key, round] : rounds) {
    if (round.Site == siteId && round.Initialized && round.Closed && round.EndsAt <= now && round.Winner &&
        !round.Winner->empty()) {
      decided.push_back(&round);
    }
  }
  // Terms must be opened in the order the rounds ended, whatever order the map lists them in.
  std::stable_sort(decided.begin(), decided.end(), [](const auto* a, const auto* b) { return a->EndsAt < b->EndsAt; });
  for (const Core::FrontierWarRound* round : decided) {
    // The key of site and round start doubles as the term's id. Finding it among the terms is what
    // makes a repeated Settle open nothing twice.
    std::string id = FrontierWarSchedule::Key(siteId, round->StartsAt);
    const bool opened =
        std::any_of(state.Terms.begin(), state.Terms.end(), [&](const CentreTerm& term) { return term.Id == id; });
    if (opened) continue;
    // Earlier terms that were overdue when this round ended are decided before the new term joins
    // the list.
    AutoSelect(state, round->EndsAt, random);
    CentreTerm term;
    term.Id = std::move(id);
    term.Alliance = *round->Winner;
    term.StartedAt = round->EndsAt;
    state.Terms.push_back(std::move(term));
  }
  // The last pass covers the newly opened terms and also runs when no round was won.
  AutoSelect(state, now, random);
}

void CentreGovernance::AutoSelect(FrontierCentreState& state, int64_t now, const CentreRandom& random) {
  // Indices are sorted instead of the terms themselves, because Current breaks ties by their
  // listed order. Going by start matters: a decision drawn for an earlier term blocks the same
  // decision for the terms after it.
  std::vector<std::size_t> order(state.Terms.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return state.Terms[a].StartedAt < state.Terms[b].StartedAt; });
  for (const std::size_t index : order) {
    CentreTerm& term = state.Terms[index];
    const int64_t deadline = Deadline(term);
    if (term.Decision || now < deadline) continue;
    std::vector<std::string_view> candidates;
    for (const std::string_view decision : Decisions) {
      // Availability is judged at the deadline and not at now, so a late pass finds no decision
      // that became free only afterwards.
      if (!Blocked(state, decision, deadline)) candidates.push_back(decision);
    }
    // With every decision blocked the term stays undecided and the random function is not asked.
    if (candidates.empty()) continue;
    term.Decision = std::string(candidates[Draw(random, candidates.size())]);
    // The 14 days count from the deadline however late this pass runs, so a delay shortens what is
    // left of the bonus.
    term.SelectedAt = deadline;
    term.Automatic = true;
  }
}

std::vector<ProductionModifier> CentreGovernance::Effects(const FrontierCentreState& state) {
  std::vector<ProductionModifier> rows;
  for (const CentreTerm& term : state.Terms) {
    const Post* post = FindPost(term.Decision);
    const int64_t end = EndsAt(term);
    // A choice before its term began runs backwards: no decision is ever made so.
    if (post == nullptr || term.SelectedAt < term.StartedAt || end <= term.SelectedAt) continue;
    rows.push_back(Row(std::string(SourcePrefix) + term.Id, post->target, term.SelectedAt, end));
  }
  return rows;
}

const CentreOfficer* CentreOfficers::Latest(const FrontierCentreState& state, std::string_view office) {
  return Newest(state.Officers, [&](const CentreOfficer& officer) { return officer.Office == office; });
}

int64_t CentreOfficers::EffectiveEnd(const CentreOfficer& officer) {
  // Taking the smaller time keeps a revocation dated after the regular end from lengthening the
  // post.
  return officer.RevokedAt < 1 ? officer.EndsAt : std::min(officer.EndsAt, officer.RevokedAt);
}

std::optional<std::string> CentreOfficers::Assign(FrontierCentreState& state, std::string_view id,
                                                  std::string_view alliance, int32_t rank, std::string_view actor,
                                                  std::string_view office, std::string_view player,
                                                  std::string_view name, std::string_view memberAlliance,
                                                  int64_t joinedAt, int64_t now) {
  const auto& officers = state.Officers;
  // Checked before everything else, so a request that is sent twice gets this answer even when its
  // rank, office or time would now be refused.
  if (std::any_of(officers.begin(), officers.end(), [&](const CentreOfficer& o) { return o.Id == id; })) {
    return "Bu atama işlemi zaten işlendi.";
  }
  const CentreTerm* term = CentreGovernance::Current(state);
  if (rank != 5 || term == nullptr || term->Alliance != alliance || now < term->StartedAt) {
    return "Subayları yönetimdeki Birliğin R5 lideri atar.";
  }
  if (!Listed(Offices, office)) return "Geçerli bir subaylık seç.";
  // A join time below 1 is refused by itself, since 0 would otherwise pass for a membership of
  // many years.
  if (player.empty() || memberAlliance != alliance || joinedAt < 1 ||
      Engine::SaturatingSub(now, joinedAt) < MembershipSeconds) {
    return "Aday aynı Birlikte kesintisiz 30 gününü doldurmalı.";
  }
  const CentreOfficer* latest = Latest(state, office);
  // The lock compares with EndsAt and not with EffectiveEnd, so revoking a post does not free its
  // office early.
  if (latest != nullptr && now < latest->EndsAt) return "Bu makamın 7 günlük kilidi henüz dolmadı.";
  // This check does go by the effective end: a commander whose post was cut short may take another
  // office at once.
  if (std::any_of(officers.begin(), officers.end(),
                  [&](const CentreOfficer& o) { return o.Player == player && HoldsPostAt(o, now); })) {
    return "Bir komutan aynı anda yalnız bir subaylık üstlenebilir.";
  }
  CentreOfficer officer;
  officer.Id = std::string(id);
  officer.Office = std::string(office);
  officer.Player = std::string(player);
  officer.Name = std::string(name);
  officer.Alliance = std::string(alliance);
  officer.AppointedBy = std::string(actor);
  officer.StartedAt = now;
  officer.EndsAt = Engine::SaturatingAdd(now, TermSeconds);
  // Adding the record may move the whole vector, so pointers such as the one from Latest must not
  // be used after this line.
  state.Officers.push_back(std::move(officer));
  return std::nullopt;
}

void CentreOfficers::Revoke(FrontierCentreState& state, std::string_view player, int64_t at) {
  for (CentreOfficer& officer : state.Officers) {
    // Only the first revocation counts, and a post that has run out is left alone.
    if (officer.Player == player && officer.RevokedAt == 0 && at < officer.EndsAt) {
      officer.RevokedAt = std::max(officer.StartedAt, at);
    }
  }
}

void CentreOfficers::Settle(FrontierCentreState& state, const Membership& membership, int64_t now) {
  for (CentreOfficer& officer : state.Officers) {
    if (officer.RevokedAt != 0) continue;
    std::optional<int64_t> handedOver;
    for (const CentreTerm& term : state.Terms) {
      // Terms may be listed in any order, so the earliest start is searched for. Only terms of
      // another alliance that began after the appointment and by now count as a hand-over.
      if (term.Alliance != officer.Alliance && term.StartedAt > officer.StartedAt && term.StartedAt <= now &&
          (!handedOver || term.StartedAt < *handedOver)) {
        handedOver = term.StartedAt;
      }
    }
    // A hand-over goes before the membership check and is dated to the new term's start, even if
    // settling comes days later. Leaving the alliance is dated to now, the moment it is noticed.
    if (handedOver) {
      officer.RevokedAt = *handedOver;
    } else if (now < officer.EndsAt && membership && membership(officer.Player) != officer.Alliance) {
      officer.RevokedAt = now;
    }
  }
}

std::vector<ProductionModifier> CentreOfficers::Effects(const FrontierCentreState& state, std::string_view player) {
  std::vector<ProductionModifier> rows;
  for (const CentreOfficer& officer : state.Officers) {
    const Post* post = FindPost(officer.Office);
    const int64_t end = EffectiveEnd(officer);
    // Harvest has a row in the shared table but is no office, so it is excluded by name. The last
    // test drops posts revoked at or before their start.
    if (officer.Player != player || post == nullptr || post->id == "harvest" || officer.StartedAt >= end) continue;
    rows.push_back(Row(std::string(SourcePrefix) + officer.Id, post->target, officer.StartedAt, end));
  }
  return rows;
}

}  // namespace QuarnHalvane::Frontier
