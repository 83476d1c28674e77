/*
 * Runs the alliances' sector network over a saved state: founding and building headquarters,
 * capturing sectors, and cutting off ground that no longer connects to a root. Sets of sectors are
 * 64-bit masks, and an alliance's network is grown from its headquarters' root through
 * edge-adjacent sectors it owns. Capture settles the clock, applies the attack rules, changes the
 * owner and then refreshes connections. Settle carries out expired deadlines, and Refresh starts
 * or clears them. Build credits work separately, so elapsed construction time has to be credited
 * before Settle judges an unfinished headquarters.
 */
#include "frontier/frontier_network.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "frontier/frontier_rules.h"
#include "frontier/read_checked.h"

namespace QuarnHalvane::Frontier {

namespace {

using Core::FrontierHeadquarters;
using Core::FrontierSectorState;

constexpr int32_t SectorCount = static_cast<int32_t>(Core::FrontierNetworkState::SectorCount);
// Bit n stands for sector n, with row n / 8 and column n % 8. This mask holds column 0 (bits 0, 8
// .. 56), and shifting it by 7 gives column 7 (bits 7, 15 .. 63).
constexpr uint64_t LeftColumn = 0x0101010101010101ULL;
constexpr uint64_t RightColumn = LeftColumn << 7;

// Clamps to the int64 range instead of overflowing, which would be undefined behaviour. The room
// left is tested before adding, and max - b and min - b cannot overflow for the signs they are
// used with. A deadline computed from a huge time thus stays at the maximum and does not wrap into
// the past.
int64_t SaturatedAdd(int64_t a, int64_t b) {
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  if (b > 0 && a > max - b) return max;
  if (b < 0 && a < min - b) return min;
  return a + b;
}

// True for empty text as well, since all_of holds on an empty range. The range from tab to
// carriage return covers the ASCII control whitespace.
bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The sector must be 0..63, as a shift by a negative count or by 64 or more is undefined.
uint64_t Bit(int32_t sector) { return uint64_t{1} << sector; }

// The sectors edge-adjacent to any of `sectors`.
uint64_t Neighbours(uint64_t sectors) {
  // The column masks stop a sideways step from wrapping into another row. Sector 7 shifted left by
  // one becomes bit 8, the first column of the next row, and is cleared, so its neighbours are 6
  // and 15. Steps up or down need no mask because they fall off the ends of the word. With several
  // sectors as input the result can contain some of them: {0, 1} yields 0, 1, 2, 8 and 9.
  return ((sectors << 1) & ~LeftColumn) | ((sectors >> 1) & ~RightColumn) | (sectors << 8) | (sectors >> 8);
}

bool IsOwner(const FrontierSectorState& sector, std::string_view alliance) {
  return sector.Owner && *sector.Owner == alliance;
}

bool Complete(const FrontierHeadquarters& hq) { return hq.Work >= FrontierNetwork::CompleteWork; }

}  // namespace

// In the body the plain name state means the parameter, which has been moved from, so the member
// is reached through this->state. A state that Check refuses throws, and no network is made from
// it.
FrontierNetwork::FrontierNetwork(const FrontierLayout& layout, Core::FrontierNetworkState state)
    : layout(layout), state(std::move(state)) {
  for (const FrontierSite& site : layout.Sites()) {
    if (site.Kind == "hq-site") hqSites.emplace(site.Id, site.Sector);
    if (site.Kind == "signal" && site.Sector >= 0 && site.Sector < SectorCount) {
      ++signalsIn[static_cast<std::size_t>(site.Sector)];
    }
  }
  if (const auto reason = Check(this->state, layout)) throw Engine::ArgumentError("state", *reason);
  // These sets mirror the saved lists for quick duplicate checks. Code that appends to a list must
  // insert into its set as well, or a later call would repeat the entry.
  returned.insert(this->state.ReturnOrders.begin(), this->state.ReturnOrders.end());
  applied.insert(this->state.AppliedBattles.begin(), this->state.AppliedBattles.end());
  rewarded.insert(this->state.RewardedColossals.begin(), this->state.RewardedColossals.end());
}

// Returns the first broken rule as text, or nullopt when the state can be used. The constructor
// and ReadState both go through it, so loaded and directly supplied states meet the same rules.
std::optional<std::string> FrontierNetwork::Check(const Core::FrontierNetworkState& state,
                                                  const FrontierLayout& layout) {
  if (state.Sectors.size() != Core::FrontierNetworkState::SectorCount) {
    return fmt::format("{} sectors instead of 64", state.Sectors.size());
  }
  for (std::size_t i = 0; i < state.Sectors.size(); ++i) {
    const FrontierSectorState& sector = state.Sectors[i];
    // The other methods index Sectors by sector number, so each entry must stand at its own
    // number.
    if (sector.Sector != static_cast<int32_t>(i)) return fmt::format("entry {} is sector {}", i, sector.Sector);
    if (sector.Garrison.size() > MaxGarrison) {
      return fmt::format("sector {} holds {} garrison fleets, more than 6", i, sector.Garrison.size());
    }
  }
  for (std::size_t i = 0; i < state.Headquarters.size(); ++i) {
    const FrontierHeadquarters& hq = state.Headquarters[i];
    // The finite test is needed for NaN, which would pass both range comparisons because each of
    // them is false for it.
    if (!std::isfinite(hq.Work) || hq.Work < 0 || hq.Work > CompleteWork) {
      return fmt::format("headquarters {} has work {} outside 0..300000", i, hq.Work);
    }
    const FrontierSite* site = layout.Find(hq.SiteId);
    if (site == nullptr || site->Kind != "hq-site") {
      return fmt::format("headquarters {} stands on \"{}\", no HQ site", i, hq.SiteId);
    }
    // Root is stored beside the site id and is used on its own for reachability, so the two must
    // agree.
    if (site->Sector != hq.Root) {
      return fmt::format("headquarters {} has root {} but its site lies in sector {}", i, hq.Root, site->Sector);
    }
  }
  return std::nullopt;
}

FrontierNetworkStateRead FrontierNetwork::ReadState(const Engine::Json::Value& json, const FrontierLayout& layout) {
  FrontierNetworkStateRead read;
  const std::optional<std::string> reason =
      ReadChecked(json, read.State, "not a network state object", "[FrontierNetwork] Refused a network state",
                  [&](const auto& state) { return Check(state, layout); });
  read.ok = !reason;
  if (reason) read.error = *reason;
  return read;
}

// Removed headquarters stay in the list but are skipped, which is what lets an alliance found
// again after losing one. Returns -1 when it has none standing.
int32_t FrontierNetwork::HqIndex(std::string_view alliance) const {
  for (std::size_t i = 0; i < state.Headquarters.size(); ++i) {
    const FrontierHeadquarters& hq = state.Headquarters[i];
    if (!hq.Removed && hq.Alliance == alliance) return static_cast<int32_t>(i);
  }
  return -1;
}

// The pointer refers into the headquarters list, so it must not be kept across Found, whose
// push_back can move the elements.
const FrontierHeadquarters* FrontierNetwork::Hq(std::string_view alliance) const {
  const int32_t index = HqIndex(alliance);
  return index < 0 ? nullptr : &state.Headquarters[static_cast<std::size_t>(index)];
}

// Counts every sector held, connected or not. ReachableFrom narrows this to the connected part.
FrontierNetwork::Mask FrontierNetwork::Owned(std::string_view alliance) const {
  Mask owned = 0;
  for (int32_t i = 0; i < SectorCount; ++i) {
    if (IsOwner(state.Sectors[static_cast<std::size_t>(i)], alliance)) owned |= Bit(i);
  }
  return owned;
}

FrontierNetwork::Mask FrontierNetwork::ReachableFrom(const FrontierHeadquarters& hq, Mask owned) const {
  // Without a finished headquarters or without its root sector the network is empty, whatever else
  // the alliance holds.
  if (!Complete(hq) || (owned & Bit(hq.Root)) == 0) return 0;
  // The breadth-first search's set, grown a ring of neighbours at a time.
  Mask reached = Bit(hq.Root);
  while (true) {
    // Only owned neighbours join, so the search cannot cross foreign or neutral ground. Each pass
    // adds at least one sector or ends the loop, so it stops after at most 64 passes.
    const Mask grown = reached | (Neighbours(reached) & owned);
    if (grown == reached) return reached;
    reached = grown;
  }
}

FrontierNetwork::Mask FrontierNetwork::ReachableMask(std::string_view alliance) const {
  const FrontierHeadquarters* hq = Hq(alliance);
  return hq == nullptr ? 0 : ReachableFrom(*hq, Owned(alliance));
}

std::set<int32_t> FrontierNetwork::Reachable(std::string_view alliance) const {
  std::set<int32_t> sectors;
  const Mask reached = ReachableMask(alliance);
  for (int32_t i = 0; i < SectorCount; ++i) {
    if ((reached & Bit(i)) != 0) sectors.insert(i);
  }
  return sectors;
}

// Decides without changing anything, and the first failing rule supplies the message. The state is
// taken as it stands, so Capture calls Settle first to have expired ownership cleared.
FrontierNetworkResult FrontierNetwork::CanAttackSector(std::string_view alliance, int32_t target, int64_t now,
                                                       bool ringOpen, bool signalWindowOpen) const {
  if (Blank(alliance) || target < 0 || target >= SectorCount) {
    return FrontierNetworkResult::Refused("Birlik veya hedef geçersiz.");
  }
  if (!ringOpen) return FrontierNetworkResult::Refused("Bu halka henüz açılmadı.");
  const FrontierHeadquarters* hq = Hq(alliance);
  if (hq == nullptr || !Complete(*hq)) return FrontierNetworkResult::Refused("Tamamlanmış Birlik HQ gerekiyor.");
  const FrontierSectorState& sector = state.Sectors[static_cast<std::size_t>(target)];
  if (IsOwner(sector, alliance)) return FrontierNetworkResult::Refused("Sektör zaten Birliğinizde.");
  const Mask owned = Owned(alliance);
  // Disconnected sectors count towards the limit too. The test comes before the root exception
  // below, so it also applies to retaking a root.
  if (static_cast<std::size_t>(std::popcount(owned)) >= MaxSectors) {
    return FrontierNetworkResult::Refused("16 sektör sınırı dolu; bağlantısız sektörler de sayılır.");
  }
  // Protection ends at ProtectedUntil itself: an attack at exactly that time is allowed.
  if (now < sector.ProtectedUntil) return FrontierNetworkResult::Refused("Fetih koruması sürüyor.");
  if (signalsIn[static_cast<std::size_t>(target)] > 0 && !signalWindowOpen) {
    return FrontierNetworkResult::Refused("Sinyal savaş kaydı veya zamanı uygun değil.");
  }
  // The root needs no neighbouring sector. While it is not held the reachable mask is empty, so
  // without this exception a network could neither start nor recover.
  if (target == hq->Root) return FrontierNetworkResult::Done();
  if ((Neighbours(ReachableFrom(*hq, owned)) & Bit(target)) != 0) return FrontierNetworkResult::Done();
  return FrontierNetworkResult::Refused("Hedef, HQ'ya bağlı bir sektörünüze kenardan komşu olmalı.");
}

int32_t FrontierNetwork::Signals(std::string_view alliance) const {
  int32_t signals = 0;
  for (int32_t i = 0; i < SectorCount; ++i) {
    const FrontierSectorState& sector = state.Sectors[static_cast<std::size_t>(i)];
    // Relies on the Connected flag as the last Refresh left it, so signals in a cut-off sector do
    // not count even while the alliance still owns it.
    if (sector.Connected && IsOwner(sector, alliance)) signals += signalsIn[static_cast<std::size_t>(i)];
  }
  return signals;
}

// Checks only and takes nothing. A null resource map is accepted and counts as unable to pay.
FrontierNetworkResult FrontierNetwork::CanFound(std::string_view alliance, std::string_view siteId, int32_t rank,
                                                const Resources* available) const {
  if (rank < 4 || Blank(alliance)) return FrontierNetworkResult::Refused("R4 veya R5 yetkisi gerekiyor.");
  if (Hq(alliance) != nullptr) return FrontierNetworkResult::Refused("Birliğin bir HQ veya şantiyesi zaten var.");
  // A removed headquarters no longer occupies its site, so the site can be used again.
  const bool taken =
      std::any_of(state.Headquarters.begin(), state.Headquarters.end(),
                  [siteId](const FrontierHeadquarters& hq) { return !hq.Removed && hq.SiteId == siteId; });
  if (hqSites.find(siteId) == hqSites.end() || taken) {
    return FrontierNetworkResult::Refused("HQ kuruluş alanı uygun değil.");
  }
  const auto insignia = state.Insignia.find(std::string(alliance));
  if (insignia == state.Insignia.end() || insignia->second < HeadquartersInsignia) {
    return FrontierNetworkResult::Refused("60 Birlik Nişanı gerekiyor; Colossal rallilerinden kazanılır.");
  }
  const bool affordable =
      available != nullptr && std::all_of(HeadquartersCost().begin(), HeadquartersCost().end(), [&](const auto& cost) {
        const auto held = available->find(std::string(cost.first));
        return held != available->end() && held->second >= Engine::Decimal(cost.second);
      });
  if (!affordable) return FrontierNetworkResult::Refused("600.000 Metal, 240.000 Ionex, 60.000 Kristal gerekiyor.");
  return FrontierNetworkResult::Done();
}

FrontierNetworkResult FrontierNetwork::Found(std::string_view alliance, std::string_view siteId, int64_t now,
                                             int32_t rank, Resources* available) {
  // Nothing is charged until every condition has passed. The code below relies on that: the map is
  // not null, each resource and the insignia cover their price, and the site id is known, so the
  // root lookup finds an entry.
  FrontierNetworkResult allowed = CanFound(alliance, siteId, rank, available);
  if (!allowed.ok) return allowed;
  for (const auto& [resource, amount] : HeadquartersCost()) (*available)[std::string(resource)] -= amount;
  state.Insignia[std::string(alliance)] -= HeadquartersInsignia;
  FrontierHeadquarters hq;
  hq.Alliance = std::string(alliance);
  hq.SiteId = std::string(siteId);
  hq.Root = hqSites.find(siteId)->second;
  hq.StartedAt = now;
  // Work counts as settled up to the founding time, so Build cannot credit any earlier time.
  hq.WorkSettledAt = now;
  state.Headquarters.push_back(std::move(hq));
  return FrontierNetworkResult::Done();
}

// Credits support work for the span from..until. The span is clipped to start no earlier than the
// last settled time and to end with the construction window, so overlapping calls do not count the
// same seconds twice. An unknown alliance, an empty span or a finished headquarters changes
// nothing.
void FrontierNetwork::Build(std::string_view alliance, int64_t from, int64_t until, double supportTonnage,
                            bool inCombat) {
  const int32_t index = HqIndex(alliance);
  if (index < 0 || from >= until) return;
  FrontierHeadquarters& hq = state.Headquarters[static_cast<std::size_t>(index)];
  if (Complete(hq)) return;
  from = std::max({from, hq.StartedAt, hq.WorkSettledAt});
  until = std::min(until, SaturatedAdd(hq.StartedAt, ConstructionSeconds));
  if (from >= until) return;
  if (supportTonnage > 0 && !inCombat) {
    // The rate is work per second: each 60 tonnes of support, up to the cap, give one unit.
    const double rate = std::min(MaxSupportTonnage, supportTonnage) / 60;
    const double needed = (CompleteWork - hq.Work) / rate;
    // At most the construction window, so the span is exact as a double.
    const auto span = static_cast<double>(until - from);
    // Completion is stamped when the work was actually done, not at the end of the span. With 10
    // units left at a rate of 4, needed is 2.5 and CompletedAt is from + 3. Since the span is a
    // whole number, rounding up cannot pass its end.
    if (needed <= span) {
      hq.Work = CompleteWork;
      hq.CompletedAt = from + static_cast<int64_t>(std::ceil(needed));
      hq.FirstCaptureDeadline = SaturatedAdd(hq.CompletedAt, FirstCaptureSeconds);
    } else {
      hq.Work += rate * span;
    }
  }
  // Advances even with no support or during combat, so that time is used up and a later call
  // cannot claim it.
  hq.WorkSettledAt = until;
}

// Applies a won battle at most once. A battle id enters the applied list only on success, so a
// refused battle can be submitted again, while a repeat of an applied one returns Done and changes
// nothing, not even the settled time.
FrontierNetworkResult FrontierNetwork::Capture(std::string_view battleId, std::string_view alliance, int32_t target,
                                               int64_t now, bool ringOpen, bool signalWindowOpen,
                                               std::span<const std::string> survivingFleetIds) {
  if (Blank(battleId)) return FrontierNetworkResult::Refused("Doğrulanmış savaş kimliği gerekiyor.");
  const std::string battle(battleId);
  if (applied.count(battle) != 0) return FrontierNetworkResult::Done();
  // Must come before the attack check, because it frees sectors whose grace has run out and
  // removes failed headquarters. Its effects stay even if the attack is then refused, and it
  // throws if now is earlier than the last settled time.
  Settle(now);
  FrontierNetworkResult allowed = CanAttackSector(alliance, target, now, ringOpen, signalWindowOpen);
  if (!allowed.ok) return allowed;
  FrontierSectorState& sector = state.Sectors[static_cast<std::size_t>(target)];
  // The former garrison gets its return orders before the survivors move in, which also leaves all
  // garrison places free for them.
  SendHome(sector);
  sector.Owner = std::string(alliance);
  sector.DisconnectedUntil = 0;
  sector.ProtectedUntil = SaturatedAdd(now, ConquestProtectionSeconds);
  for (const std::string& fleet : survivingFleetIds) {
    // Empty and repeated ids take no garrison place. With eight distinct survivors the first six
    // stay and the other two get return orders.
    if (fleet.empty() || std::find(sector.Garrison.begin(), sector.Garrison.end(), fleet) != sector.Garrison.end()) {
      continue;
    }
    if (sector.Garrison.size() < MaxGarrison) {
      sector.Garrison.push_back(fleet);
    } else {
      ReturnOne(fleet);
    }
  }
  // The index is valid here because CanAttackSector has just required a completed headquarters.
  FrontierHeadquarters& hq = state.Headquarters[static_cast<std::size_t>(HqIndex(alliance))];
  if (target == hq.Root) {
    // Holding the root ends a running recovery deadline, and Established lifts the first-capture
    // deadline for good.
    hq.RecoverUntil = 0;
    hq.Established = true;
  }
  state.AppliedBattles.push_back(battle);
  applied.insert(battle);
  // The change of owner can link up sectors of the attacker and cut off others of the former
  // owner, so all connections are worked out again.
  Refresh(now);
  return FrontierNetworkResult::Done();
}

// Time may stand still but not run backwards. Expired sectors are released and failed headquarters
// removed before Refresh, so connections are computed from what is left. A sector whose
// headquarters falls here therefore starts its grace now and is not released in the same call.
void FrontierNetwork::Settle(int64_t now) {
  if (now < state.SettledAt) {
    throw Engine::ArgumentOutOfRangeError("now", "The network was settled at a later time.");
  }
  for (FrontierSectorState& sector : state.Sectors) {
    // Zero means that no grace is running. The sector is lost at the deadline itself, not a second
    // later.
    if (!sector.Owner || sector.DisconnectedUntil <= 0 || now < sector.DisconnectedUntil) continue;
    SendHome(sector);
    sector.Owner.reset();
    sector.Connected = false;
    sector.DisconnectedUntil = 0;
    sector.ProtectedUntil = 0;
  }
  for (FrontierHeadquarters& hq : state.Headquarters) {
    if (hq.Removed) continue;
    // A headquarters falls for one of three reasons: it was not finished within the construction
    // window, it was finished but its root was not captured in time, or its root was lost and not
    // retaken before RecoverUntil. No work is credited here, so the first test sees only what
    // Build has recorded.
    const bool unbuilt = !Complete(hq) && now >= SaturatedAdd(hq.StartedAt, ConstructionSeconds);
    const bool uncaptured = Complete(hq) && !hq.Established && now >= hq.FirstCaptureDeadline;
    const bool unrecovered = hq.RecoverUntil > 0 && now >= hq.RecoverUntil;
    if (unbuilt || uncaptured || unrecovered) hq.Removed = true;
  }
  Refresh(now);
  state.SettledAt = now;
}

void FrontierNetwork::Return(std::span<const std::string> fleetIds) {
  for (const std::string& fleet : fleetIds) ReturnOne(fleet);
}

// The set's insert result decides: an id that is already recorded gets no second order, and the
// list keeps the order in which ids first came.
void FrontierNetwork::ReturnOne(const std::string& fleetId) {
  if (!returned.insert(fleetId).second) return;
  state.ReturnOrders.push_back(fleetId);
}

void FrontierNetwork::SendHome(FrontierSectorState& sector) {
  Return(sector.Garrison);
  sector.Garrison.clear();
}

// Recomputes connections for all owners at once, then starts or clears the grace deadlines. For an
// alliance with root 0 and a completed headquarters that holds 0, 1 and 10, the network is {0, 1}.
// Sector 10 touches only 2, 9, 11 and 18, so it is marked disconnected, gets a deadline and sends
// its garrison home.
void FrontierNetwork::Refresh(int64_t now) {
  // The distinct owners in order of their first sector, and each one's sectors and network.
  std::array<const std::string*, SectorCount> owners{};
  std::array<Mask, SectorCount> owned{};
  std::array<Mask, SectorCount> reached{};
  std::array<int32_t, SectorCount> ownerOf{};
  int32_t ownerCount = 0;
  for (int32_t i = 0; i < SectorCount; ++i) {
    const FrontierSectorState& sector = state.Sectors[static_cast<std::size_t>(i)];
    ownerOf[static_cast<std::size_t>(i)] = -1;
    if (!sector.Owner) continue;
    int32_t k = 0;
    while (k < ownerCount && *owners[static_cast<std::size_t>(k)] != *sector.Owner) ++k;
    // Points at the owner string inside the sector and copies nothing. The loops below change
    // flags and garrisons but no owner, so the pointers stay good. An owner's sectors are gathered
    // under the index k of its first one, and neutral sectors keep -1.
    if (k == ownerCount) owners[static_cast<std::size_t>(ownerCount++)] = &*sector.Owner;
    owned[static_cast<std::size_t>(k)] |= Bit(i);
    ownerOf[static_cast<std::size_t>(i)] = k;
  }
  for (int32_t k = 0; k < ownerCount; ++k) {
    const FrontierHeadquarters* hq = Hq(*owners[static_cast<std::size_t>(k)]);
    reached[static_cast<std::size_t>(k)] = hq == nullptr ? 0 : ReachableFrom(*hq, owned[static_cast<std::size_t>(k)]);
  }
  // Reports, for each owner with a network, its deepest connected ring plus one, so 1..4. A
  // network of sectors 0, 1 and 9 has rings 0, 0 and 1 and reports 2. It runs on every refresh,
  // changed or not, and before the Connected flags below are written.
  if (state.DepthObserved207) {
    for (int32_t k = 0; k < ownerCount; ++k) {
      const Mask network = reached[static_cast<std::size_t>(k)];
      if (network == 0) continue;
      int32_t depth = 0;
      for (int32_t i = 0; i < SectorCount; ++i) {
        if ((network & Bit(i)) != 0) depth = std::max(depth, FrontierLayout::RingOf(i) + 1);
      }
      state.DepthObserved207(*owners[static_cast<std::size_t>(k)], depth);
    }
  }
  for (int32_t i = 0; i < SectorCount; ++i) {
    const int32_t k = ownerOf[static_cast<std::size_t>(i)];
    if (k < 0) continue;
    FrontierSectorState& sector = state.Sectors[static_cast<std::size_t>(i)];
    if ((reached[static_cast<std::size_t>(k)] & Bit(i)) != 0) {
      sector.Connected = true;
      sector.DisconnectedUntil = 0;
      continue;
    }
    // Starts the grace only once. Later refreshes keep the first deadline, since moving it each
    // time would mean the sector is never released.
    if (sector.DisconnectedUntil == 0) sector.DisconnectedUntil = SaturatedAdd(now, GraceSeconds);
    sector.Connected = false;
    // The garrison leaves at once, though the alliance keeps the sector until Settle finds the
    // grace over.
    SendHome(sector);
  }
  for (FrontierHeadquarters& hq : state.Headquarters) {
    // A headquarters whose root was never captured is judged by FirstCaptureDeadline instead, so
    // it gets no recovery time here.
    if (hq.Removed || !hq.Established) continue;
    if (IsOwner(state.Sectors[static_cast<std::size_t>(hq.Root)], hq.Alliance)) {
      hq.RecoverUntil = 0;
    } else if (hq.RecoverUntil == 0) {
      hq.RecoverUntil = SaturatedAdd(now, GraceSeconds);
    }
  }
}

// Credits a spawn once, to the first alliance that qualifies. Refusals come before the spawn id is
// recorded, so a refused call does not use it up.
bool FrontierNetwork::RewardColossal(std::string_view worldSpawnId, std::string_view alliance, int32_t level,
                                     const std::vector<std::string>* realParticipantAccounts) {
  if (worldSpawnId.empty() || alliance.empty() || realParticipantAccounts == nullptr) return false;
  std::set<std::string_view> accounts;
  for (const std::string& account : *realParticipantAccounts) {
    // Views into the caller's strings are enough, as the set lives no longer than this call. It
    // counts distinct accounts, so {"a", "a", ""} is one participant and earns nothing.
    if (!account.empty()) accounts.insert(account);
  }
  if (accounts.size() < 2) return false;
  // Looked up before the spawn is recorded, so an exception here would leave the state as it was.
  const int32_t award = FrontierRules::Insignia(level);
  const std::string spawn(worldSpawnId);
  if (!rewarded.insert(spawn).second) return false;
  state.RewardedColossals.push_back(spawn);
  const std::string id(alliance);
  // Indexing creates a zero entry for an alliance without insignia, and the total stops at the
  // int64 maximum instead of wrapping.
  state.Insignia[id] = SaturatedAdd(state.Insignia[id], award);
  int32_t& highest = state.HighestColossal[id];
  highest = std::max(highest, level);
  return true;
}

}  // namespace QuarnHalvane::Frontier
