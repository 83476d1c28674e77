/*
 * Stocks the frontier with resource fields, creatures and colossals, and works out what happened
 * to them since the last settling. SettledAt moves only in Settle, which pays gathering fleets,
 * expires spawns and drops idle search targets; Reconcile, BeginHunt, Arrive, ChangeRate and
 * Recall call it first, while CompleteHunt and Deliver do not. Reconcile then fills the pools,
 * choosing places through NextSector and Create. Their draws come from the state's seed and
 * serial, so equal states given equal calls, layout and callbacks yield equal spawns.
 */
#include "frontier/frontier_ecology.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "frontier/exact_amounts.h"
#include "frontier/frontier_rules.h"
#include "frontier/read_checked.h"

namespace QuarnHalvane::Frontier {

using Core::FrontierEcologyState;
using Core::FrontierGatherJob;
using Core::FrontierSpawn;
using Engine::Decimal;

namespace {

constexpr std::string_view Resource = "resource";
constexpr std::string_view Creature = "creature";
constexpr std::string_view Colossal = "colossal";

// A spawn with a search owner stays out of the pool counts and out of replacement, so it never
// takes a shared place there.
bool Searched(const FrontierSpawn& spawn) { return spawn.SearchOwner208.has_value(); }

// The side of the square a spawn keeps clear.
double SizeOf(std::string_view kind) { return kind == Colossal ? 5 : 3; }

// Strict at both ends: a full field has not been touched and an empty one is spent, so neither
// starts the short idle countdown.
bool Partial(const FrontierSpawn& spawn) {
  return spawn.Kind == Resource && spawn.Remaining > 0 && spawn.Remaining < spawn.Capacity;
}

// A missing or unknown resource gives Resources.size(), one past the last index, so callers must
// test the result before indexing with it.
std::size_t ResourceIndex(const FrontierSpawn& spawn) {
  if (!spawn.Resource) return FrontierRules::Resources.size();
  const auto found = std::find(FrontierRules::Resources.begin(), FrontierRules::Resources.end(), *spawn.Resource);
  return static_cast<std::size_t>(found - FrontierRules::Resources.begin());
}

const Decimal SecondsPerHour(3600);

}  // namespace

FrontierEcology::FrontierEcology(const FrontierLayout& layout, FrontierEcologyState state, SpaceTest additionalSpace,
                                 TargetInUse searchTargetInUse208)
    : layout(layout),
      state(std::move(state)),
      additionalSpace(std::move(additionalSpace)),
      searchTargetInUse208(std::move(searchTargetInUse208)) {
  // The parameter has been moved from by now, so the check reads the member.
  if (const auto reason = Check(this->state)) throw Engine::ArgumentError("state", *reason);
}

std::optional<std::string> FrontierEcology::Check(const FrontierEcologyState& state) {
  // The set holds views into the spawns' own ids, which stay valid because the state is const and
  // outlives the set.
  std::unordered_set<std::string_view> ids;
  for (const FrontierSpawn& spawn : state.Spawns) {
    if (spawn.Sector < 0 || spawn.Sector >= FrontierLayout::SectorCount) {
      return "spawn " + spawn.Id + " lies in sector " + std::to_string(spawn.Sector);
    }
    if (spawn.Remaining < 0 || spawn.Remaining > spawn.Capacity) {
      return "spawn " + spawn.Id + " has " + std::to_string(spawn.Remaining) + " of " + std::to_string(spawn.Capacity) +
             " left";
    }
    if (!ids.insert(spawn.Id).second) return "spawn id " + spawn.Id + " is listed twice";
  }
  std::unordered_set<std::string_view> busy;
  for (const FrontierGatherJob& job : state.Gathering) {
    // A returning job's field may already have been replaced; a running one works its field.
    if (!job.Returning && !ids.contains(job.Spawn))
      return "job of " + job.Fleet + " gathers unknown spawn " + job.Spawn;
    if (job.Cargo < 0 || job.Cargo > job.Capacity) return "job of " + job.Fleet + " holds more than its cargo room";
    // A job counts until it is delivered, so a fleet returning with cargo still cannot hold a
    // second one.
    if (!job.Delivered && !busy.insert(job.Fleet).second) return "fleet " + job.Fleet + " has two undelivered jobs";
  }
  return std::nullopt;
}

FrontierEcologyStateRead FrontierEcology::ReadState(const Engine::Json::Value& json) {
  FrontierEcologyStateRead read;
  // No reason means success; otherwise its text becomes the error and ok stays false.
  const std::optional<std::string> reason =
      ReadChecked(json, read.State, "not an ecology state object", "[FrontierEcology] Refused an ecology state",
                  [](const auto& state) { return Check(state); });
  read.ok = !reason;
  if (reason) read.error = *reason;
  return read;
}

uint32_t FrontierEcology::Random(uint32_t salt) const {
  // The sum wraps on uint32, so just the low 32 bits of seed and serial matter. Nothing advances
  // here: until the serial moves, the same salt gives the same number, so uses that should differ
  // need different salts. Create takes 1 to 4 for levels and 10 to 8201 for places; NextSector
  // takes 10000 plus the sector.
  uint32_t a = static_cast<uint32_t>(state.Seed) + salt * 1013904223u + static_cast<uint32_t>(state.Serial) * 1664525u;
  a ^= a >> 16;
  a *= 0x7FEB352Du;
  a ^= a >> 15;
  a *= 0x846CA68Bu;
  a ^= a >> 16;
  return a;
}

// Eight sectors make a row, so sector 36 is row 4, column 4 and gives 2 + 1 = 3.
int32_t FrontierEcology::Quarter(int32_t sector) { return 2 * (sector > 31 ? 1 : 0) + (sector % 8 > 3 ? 1 : 0); }

// The pointer reaches into state.Spawns and goes stale once a spawn is added or erased, so callers
// look up after Settle, which may erase.
FrontierSpawn* FrontierEcology::Find(std::string_view id) {
  for (FrontierSpawn& spawn : state.Spawns) {
    if (spawn.Id == id) return &spawn;
  }
  return nullptr;
}

const FrontierSpawn& FrontierEcology::Create(std::string_view kind, int32_t sector,
                                             const std::optional<std::string>& resource, int64_t now,
                                             const std::vector<int32_t>* levels) {
  const int32_t ring = FrontierLayout::RingOf(sector);
  // Moves before the first draw, so level, place and id all come from the new serial; a state at
  // serial 0 makes spawn 1 first.
  state.Serial = Exact::Add(state.Serial, 1);
  const auto r = static_cast<std::size_t>(ring);

  int32_t level = 0;
  if (kind == Resource) {
    const auto weights = FrontierRules::ResourceWeights[r];
    const auto bands = FrontierRules::ResourceLevels[r];
    // Walks the weights, taking each passed one off the draw. With weights 15, 25 and 35 first, a
    // draw of 45 leaves 45 - 15 - 25 = 5, under 35, and picks the third band. The last band takes
    // whatever is left, so a level is found even if the weights sum to less than 100.
    auto d = static_cast<int64_t>(Random(1) % 100);
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (i + 1 == weights.size() || d < weights[i]) {
        level = bands[i];
        break;
      }
      d -= weights[i];
    }
  } else {
    const auto& range = kind == Colossal ? FrontierRules::ColossalRange[r] : FrontierRules::CreatureRange[r];
    // Both ends are included, hence the + 1: a range of 1 to 12 takes the draw modulo 12 and adds
    // 1.
    level = range[0] + static_cast<int32_t>(Random(2) % static_cast<uint32_t>(range[1] - range[0] + 1));
    // About one creature in five takes a level from the list instead. The empty test must come
    // first, since the next line divides by the list's size.
    if (kind == Creature && levels != nullptr && !levels->empty() && Random(3) % 5 == 0) {
      const int32_t picked = (*levels)[Random(4) % static_cast<uint32_t>(levels->size())];
      // BeginHunt refuses creatures above MaxHuntLevel whatever the command level, so a picked 40
      // becomes 30; a picked 0 becomes 1.
      level = std::clamp(picked, 1, MaxHuntLevel);
    }
  }

  FrontierSpawn spawn;
  spawn.Id = "frontier-" + std::string(kind) + "-" + std::to_string(state.Serial);
  spawn.Kind = std::string(kind);
  spawn.Resource = resource;
  spawn.Sector = sector;
  spawn.Level = level;
  spawn.BornAt = now;
  spawn.ExpiresAt = Exact::Add(now, kind == Creature ? CreatureLifetime : FieldLifetime);
  if (kind == Resource) {
    spawn.Capacity = FrontierRules::Reserve(level, resource.value_or(""));
    spawn.Remaining = spawn.Capacity;
  }

  const double size = SizeOf(kind);
  // Centres fall 3.5 to 120.5 into the sector in whole steps, so even a colossal of side 5 covers
  // no more than 1 to 123 from the sector's edge.
  const double left = (sector % 8) * double{FrontierLayout::SectorSide} + 3.5;
  const double top = (sector / 8) * double{FrontierLayout::SectorSide} + 3.5;
  // Each try uses two fresh salts, the even one for x and the odd one after it for y: 10 and 11,
  // then 12 and 13, and so on.
  for (uint32_t salt = 11; salt < 11 + 2 * static_cast<uint32_t>(PlacementTries); salt += 2) {
    const double x = left + Random(salt - 1) % 118;
    const double y = top + Random(salt) % 118;
    if (!layout.CanPlace(x, y, size, true)) continue;
    if (additionalSpace && !additionalSpace(x, y, size)) continue;
    // Spent spawns give up their ground though they stay listed. The comparison is strict, so a
    // colossal and a creature whose centres are exactly (5 + 3) / 2 = 4 apart on one axis may
    // touch.
    const bool crowded = std::any_of(state.Spawns.begin(), state.Spawns.end(), [&](const FrontierSpawn& other) {
      if (other.ResourceEncounter208 || other.Spent) return false;
      const double half = (size + SizeOf(other.Kind)) / 2;
      return std::abs(other.X - x) < half && std::abs(other.Y - y) < half;
    });
    if (crowded) continue;
    spawn.X = x;
    spawn.Y = y;
    state.Spawns.push_back(std::move(spawn));
    // The reference lasts until state.Spawns next changes; the next Create may already move it.
    return state.Spawns.back();
  }
  throw Engine::InvalidOperationError("No safe dynamic spawn in " + FrontierLayout::SectorName(sector));
}

// Spent spawns count too, so their sector stays loaded until they are replaced.
std::array<int32_t, FrontierLayout::SectorCount> FrontierEcology::CountByKind(std::string_view kind) const {
  std::array<int32_t, FrontierLayout::SectorCount> counts{};
  for (const FrontierSpawn& spawn : state.Spawns) {
    if (spawn.Kind == kind && !Searched(spawn)) ++counts[static_cast<std::size_t>(spawn.Sector)];
  }
  return counts;
}

// Chooses the ring first, then a sector within it. Loads cover the whole frontier while groupSize
// covers just the sectors offered, so spawns elsewhere still weigh on their ring and quadrant.
int32_t FrontierEcology::NextSector(std::string_view kind, std::span<const int32_t> sectors) const {
  if (sectors.empty()) throw Engine::ArgumentError("sectors", "No sector to choose from.");
  const auto counts = CountByKind(kind);
  std::array<int32_t, FrontierLayout::RingCount> ringLoad{};
  std::array<int32_t, 4> quarterLoad{};
  for (int32_t sector = 0; sector < FrontierLayout::SectorCount; ++sector) {
    const int32_t count = counts[static_cast<std::size_t>(sector)];
    ringLoad[static_cast<std::size_t>(FrontierLayout::RingOf(sector))] += count;
    quarterLoad[static_cast<std::size_t>(Quarter(sector))] += count;
  }
  std::array<int32_t, FrontierLayout::RingCount> groupSize{};
  for (const int32_t sector : sectors) ++groupSize[static_cast<std::size_t>(FrontierLayout::RingOf(sector))];

  int32_t bestRing = -1;
  double bestLoad = 0;
  for (int32_t ring = 0; ring < FrontierLayout::RingCount; ++ring) {
    const auto r = static_cast<std::size_t>(ring);
    if (groupSize[r] == 0) continue;
    // Creatures compare by density: 3 over two sectors is 1.5 and loses to 1 over one. Colossals
    // compare by plain count, as Reconcile keeps them by the ring.
    const double load = static_cast<double>(ringLoad[r]) / (kind == Colossal ? 1 : groupSize[r]);
    // Strict, so equal loads stay with the lower ring.
    if (bestRing < 0 || load < bestLoad) {
      bestRing = ring;
      bestLoad = load;
    }
  }

  int32_t best = -1;
  std::tuple<int32_t, int32_t, uint32_t> bestKey{};
  for (const int32_t sector : sectors) {
    if (FrontierLayout::RingOf(sector) != bestRing) continue;
    // Tuples compare left to right, so the draw matters only when both counts tie.
    const std::tuple<int32_t, int32_t, uint32_t> key{counts[static_cast<std::size_t>(sector)],
                                                     quarterLoad[static_cast<std::size_t>(Quarter(sector))],
                                                     Random(static_cast<uint32_t>(sector) + 10'000u)};
    if (best < 0 || key < bestKey) {
      best = sector;
      bestKey = key;
    }
  }
  return best;
}

void FrontierEcology::Reconcile(int64_t now, const std::vector<int32_t>* openSectors, int32_t activePlayers,
                                int32_t eligibleMembers, const std::vector<int32_t>* activeCommandLevels) {
  // Runs even when no sector is open, so gathering and expiry do not wait for one.
  Settle(now);
  if (openSectors == nullptr) return;
  // The set drops repeats and sorts, so the caller's order cannot change which spawn gets which
  // serial.
  std::set<int32_t> distinct;
  for (const int32_t sector : *openSectors) {
    if (sector >= 0 && sector < FrontierLayout::SectorCount) distinct.insert(sector);
  }
  if (distinct.empty()) return;
  const std::vector<int32_t> open(distinct.begin(), distinct.end());
  const auto* levels = activeCommandLevels;
  constexpr std::size_t resourceCount = FrontierRules::Resources.size();

  // Fields, counted once and kept up to date as they are made.
  std::array<std::array<int32_t, resourceCount>, FrontierLayout::SectorCount> fields{};
  std::array<int32_t, FrontierLayout::SectorCount> fieldsInSector{};
  std::array<int32_t, resourceCount> fieldsOfResource{};
  int32_t fieldTotal = 0;
  for (const FrontierSpawn& spawn : state.Spawns) {
    if (spawn.Kind != Resource || Searched(spawn)) continue;
    const auto s = static_cast<std::size_t>(spawn.Sector);
    const std::size_t r = ResourceIndex(spawn);
    // A field of an unknown resource still fills a place in its sector and in the pool, but counts
    // for no resource.
    if (r < resourceCount) {
      ++fields[s][r];
      ++fieldsOfResource[r];
    }
    ++fieldsInSector[s];
    ++fieldTotal;
  }
  // Create may throw, so the tallies follow it and never count a field that was not placed.
  const auto make = [&](int32_t sector, std::size_t r) {
    Create(Resource, sector, std::string(FrontierRules::Resources[r]), now, levels);
    ++fields[static_cast<std::size_t>(sector)][r];
    ++fieldsInSector[static_cast<std::size_t>(sector)];
    ++fieldsOfResource[r];
    ++fieldTotal;
  };
  // The floor comes first, whatever the pool size says. Spent fields count here, so one that ran
  // dry is not made again before it is due.
  for (const int32_t sector : open) {
    for (std::size_t r = 0; r < resourceCount; ++r) {
      while (fields[static_cast<std::size_t>(sector)][r] < FieldsPerResource) make(sector, r);
    }
  }
  const int32_t players = std::max(0, activePlayers);
  const int32_t fieldPool = FrontierRules::ResourcePool(static_cast<int32_t>(open.size()), players);
  // The rest goes one at a time to the emptiest open sector, in the scarcest resource. Ties go to
  // the lowest sector and the earliest resource.
  while (fieldTotal < fieldPool) {
    int32_t sector = open.front();
    for (const int32_t candidate : open) {
      if (fieldsInSector[static_cast<std::size_t>(candidate)] < fieldsInSector[static_cast<std::size_t>(sector)]) {
        sector = candidate;
      }
    }
    const auto fewest = std::min_element(fieldsOfResource.begin(), fieldsOfResource.end());
    make(sector, static_cast<std::size_t>(fewest - fieldsOfResource.begin()));
  }

  const auto countOf = [this](std::string_view kind) {
    return static_cast<int32_t>(std::count_if(state.Spawns.begin(), state.Spawns.end(), [kind](const FrontierSpawn& s) {
      return s.Kind == kind && !Searched(s);
    }));
  };
  const int32_t creaturePool = FrontierRules::CreaturePool(players);
  for (int32_t creatures = countOf(Creature); creatures < creaturePool; ++creatures) {
    Create(Creature, NextSector(Creature, open), std::nullopt, now, levels);
  }

  // Every open ring keeps its colossals, search targets among them, before the shared pool.
  std::vector<int32_t> rings;
  for (const int32_t sector : open) {
    const int32_t ring = FrontierLayout::RingOf(sector);
    if (std::find(rings.begin(), rings.end(), ring) == rings.end()) rings.push_back(ring);
  }
  // Orders rings by their lowest open sector. The order matters because each Create uses up a
  // serial and so shifts the draws after it.
  std::sort(rings.begin(), rings.end(), [&open](int32_t a, int32_t b) {
    const auto first = [&open](int32_t ring) {
      return *std::find_if(open.begin(), open.end(), [ring](int32_t s) { return FrontierLayout::RingOf(s) == ring; });
    };
    return first(a) < first(b);
  });
  for (const int32_t ring : rings) {
    std::vector<int32_t> ringSectors;
    for (const int32_t sector : open) {
      if (FrontierLayout::RingOf(sector) == ring) ringSectors.push_back(sector);
    }
    // Counts the whole ring, closed sectors and search targets included, unlike countOf.
    auto inRing =
        static_cast<int32_t>(std::count_if(state.Spawns.begin(), state.Spawns.end(), [ring](const FrontierSpawn& s) {
          return s.Kind == Colossal && FrontierLayout::RingOf(s.Sector) == ring;
        }));
    for (; inRing < ColossalsPerRing; ++inRing)
      Create(Colossal, NextSector(Colossal, ringSectors), std::nullopt, now, levels);
  }
  const int32_t colossalPool =
      FrontierRules::ColossalPool(static_cast<int32_t>(rings.size()), std::max(0, eligibleMembers));
  // A search target can fill a ring's place above yet is missing from this count, so the pool
  // makes one more in its stead.
  for (int32_t colossals = countOf(Colossal); colossals < colossalPool; ++colossals) {
    Create(Colossal, NextSector(Colossal, open), std::nullopt, now, levels);
  }

  // Copies, because the erasing and creating below would invalidate references into state.Spawns.
  std::vector<FrontierSpawn> ready;
  for (const FrontierSpawn& spawn : state.Spawns) {
    if (!Searched(spawn) && spawn.Spent && spawn.ReadyAt <= now && distinct.contains(spawn.Sector)) {
      ready.push_back(spawn);
    }
  }
  for (const FrontierSpawn& old : ready) {
    // Goes before NextSector, so the old spawn no longer weighs on its sector.
    std::erase_if(state.Spawns, [&old](const FrontierSpawn& s) { return s.Id == old.Id; });
    // A field returns where it was with the same resource; a creature or colossal may move to
    // another open sector.
    const int32_t sector = old.Kind == Resource ? old.Sector : NextSector(old.Kind, open);
    Create(old.Kind, sector, old.Resource, now, levels);
  }
}

void FrontierEcology::Settle(int64_t now) {
  if (now < state.SettledAt) {
    throw Engine::ArgumentOutOfRangeError("now", "The ecology was settled at a later time.");
  }
  // Order matters. Gather pays fleets up to the field's end before Expire marks it spent, since a
  // spent field pays nothing more. Search targets go last, so a field that Expire has just spent
  // leaves in the same settling.
  Gather(now);
  Expire(now);
  RemoveIdleSearchTargets(now);
  state.SettledAt = now;
}

void FrontierEcology::Expire(int64_t now) {
  for (FrontierSpawn& spawn : state.Spawns) {
    if (spawn.Spent || spawn.InCombat) continue;
    const bool partial = Partial(spawn);
    const bool occupied = spawn.Occupant.has_value() || (searchTargetInUse208 && searchTargetInUse208(spawn.Id));
    // A fleet or a dispatch stops the idle countdown and carries a partial field even past
    // ExpiresAt.
    if (partial && occupied) {
      spawn.EmptySince = 0;
      continue;
    }
    // A search target in use also outlives its end; an ordinary untouched field does not, even
    // with a fleet on it.
    if (occupied && Searched(spawn)) continue;
    int64_t end = spawn.ExpiresAt;
    if (partial) {
      // 0 means that no countdown is running.
      if (spawn.EmptySince == 0) spawn.EmptySince = now;
      end = std::min(end, Exact::Add(spawn.EmptySince, PartialIdleSeconds));
    }
    if (now >= end) {
      spawn.Spent = true;
      // Counted from the end, not from now, so a late settling does not delay the return: a field
      // left at 10 ends at 130 and is ready at 730.
      spawn.ReadyAt = Exact::Add(end, spawn.Kind == Resource ? ResourceReturnSeconds : HuntReturnSeconds);
    }
  }
}

void FrontierEcology::RemoveIdleSearchTargets(int64_t now) {
  std::erase_if(state.Spawns, [&](const FrontierSpawn& spawn) {
    // A fleet still gathering the field keeps it: taking it away would strand the job.
    if (!Searched(spawn) || spawn.InCombat || spawn.Occupant) return false;
    if (searchTargetInUse208 && searchTargetInUse208(spawn.Id)) return false;
    // An untouched field goes at its idle time, one that gave units only once spent. Creatures and
    // colossals go at the idle time, spent or not.
    if (spawn.Kind == Resource) {
      return spawn.Spent || (spawn.Remaining == spawn.Capacity && now >= spawn.SearchIdleAt208);
    }
    return now >= spawn.SearchIdleAt208;
  });
}

std::optional<std::string> FrontierEcology::BeginHunt(std::string_view spawnId, int64_t now, int32_t commandLevel,
                                                      bool ringOpen, bool validRally) {
  Settle(now);
  FrontierSpawn* spawn = Find(spawnId);
  if (spawn == nullptr || spawn->Spent || spawn->Kind == Resource) return "Hedef artık burada değil.";
  if (!ringOpen) return "Halka kapalı.";
  if (spawn->InCombat) return "Hedefte çatışma sürüyor.";
  // The command level is capped, so at 40 a creature of level 31 is still refused.
  if (spawn->Kind == Creature && spawn->Level > std::min(MaxHuntLevel, commandLevel)) {
    return "Komuta Merkezi seviyesi bu hedefe yetmiyor.";
  }
  if (spawn->Kind == Colossal && !validRally) return "Colossal için uygun rally gerekiyor; HQ şartı yok.";
  // From here Expire and RemoveIdleSearchTargets leave the spawn alone until CompleteHunt clears
  // the flag.
  spawn->InCombat = true;
  return std::nullopt;
}

bool FrontierEcology::CompleteHunt(std::string_view spawnId, int64_t now, bool victory) {
  FrontierSpawn* spawn = Find(spawnId);
  if (spawn == nullptr || spawn->Kind == Resource || spawn->Spent) return false;
  // Kept because this call does not settle: the flag tells a fight that outlasted the spawn's end
  // from a claim made after it with no fight running.
  const bool wasInCombat = spawn->InCombat;
  spawn->InCombat = false;
  if (!wasInCombat && now >= spawn->ExpiresAt) return false;
  int64_t at = now;
  if (!victory) {
    // A defeat leaves a living spawn or a search target in place. An ordinary spawn whose time ran
    // out in the fight is spent as of that time, though the call still returns false.
    if (Searched(*spawn) || now < spawn->ExpiresAt) return false;
    at = spawn->ExpiresAt;
  }
  spawn->Spent = true;
  spawn->ReadyAt = Exact::Add(at, HuntReturnSeconds);
  return victory;
}

std::optional<std::string> FrontierEcology::Arrive(std::string_view fleet, std::string_view spawnId, int64_t now,
                                                   int64_t capacity, const Decimal& perHour, bool resourceUnlocked) {
  Settle(now);
  FrontierSpawn* spawn = Find(spawnId);
  if (spawn == nullptr || spawn->Spent || spawn->Kind != Resource) {
    return "Kaynak artık burada değil; filo dönüşe geçmeli.";
  }
  if (capacity <= 0 || !resourceUnlocked || perHour <= Decimal()) return "Uygun kargo ve kaynak erişimi gerekiyor.";
  if (spawn->Occupant) return "Kaynağı başka bir filo topluyor; toplama emri saldırıya dönüşmez.";
  const bool busy = std::any_of(state.Gathering.begin(), state.Gathering.end(),
                                [fleet](const FrontierGatherJob& job) { return job.Fleet == fleet && !job.Delivered; });
  if (busy) return "Filo başka bir görevde.";
  spawn->Occupant = std::string(fleet);
  // Stops a countdown that an earlier fleet may have left running.
  spawn->EmptySince = 0;
  FrontierGatherJob job;
  job.Fleet = std::string(fleet);
  job.Spawn = std::string(spawnId);
  // Copied onto the job, as the field may be replaced before the cargo is delivered.
  job.Resource = spawn->Resource;
  job.LastAt = now;
  job.Capacity = capacity;
  job.PerSecond = Exact::Divide(perHour, SecondsPerHour);
  state.Gathering.push_back(std::move(job));
  return std::nullopt;
}

void FrontierEcology::ChangeRate(std::string_view fleet, int64_t now, const Decimal& perHour) {
  // Pays the time so far at the old rate before the new one is set.
  Settle(now);
  for (FrontierGatherJob& job : state.Gathering) {
    if (job.Fleet == fleet && !job.Returning) {
      job.PerSecond = Exact::Divide(Decimal::Max(Decimal(), perHour), SecondsPerHour);
      return;
    }
  }
}

void FrontierEcology::Recall(std::string_view fleet, int64_t now) {
  Settle(now);
  for (FrontierGatherJob& job : state.Gathering) {
    if (job.Fleet == fleet && !job.Returning) {
      Leave(job, Find(job.Spawn), now);
      return;
    }
  }
}

void FrontierEcology::Leave(FrontierGatherJob& job, FrontierSpawn* spawn, int64_t at) {
  job.Returning = true;
  // The job ends either way, but another fleet's hold on the spawn is left alone.
  if (spawn == nullptr || spawn->Occupant != job.Fleet) return;
  spawn->Occupant.reset();
  // A fleet that leaves before taking a whole unit leaves the field full, so no countdown starts.
  if (Partial(*spawn)) spawn->EmptySince = at;
}

bool FrontierEcology::Deliver(std::string_view fleet, std::map<std::string, int64_t>& depot) {
  for (FrontierGatherJob& job : state.Gathering) {
    // Delivered jobs stay listed and are passed over, so a second call finds nothing to pay twice.
    if (job.Fleet != fleet || job.Delivered) continue;
    if (!job.Returning || !job.Resource) return false;
    // A missing resource starts at 0, so the depot needs no entry beforehand.
    int64_t& held = depot[*job.Resource];
    held = Exact::Add(held, job.Cargo);
    job.Delivered = true;
    return true;
  }
  return false;
}

void FrontierEcology::Gather(int64_t now) {
  for (FrontierGatherJob& job : state.Gathering) {
    if (job.Returning) continue;
    FrontierSpawn* spawn = Find(job.Spawn);
    if (spawn == nullptr || spawn->Spent) {
      Leave(job, spawn, job.LastAt);
      continue;
    }
    // Never before LastAt: a job read past its field's end must not count time backwards.
    const int64_t end = std::max(job.LastAt, std::min(now, spawn->ExpiresAt));
    // LastAt still moves, so the time spent fighting is never paid later.
    if (spawn->InCombat) {
      job.LastAt = end;
      continue;
    }
    const Decimal rate = Decimal::Max(Decimal(), job.PerSecond);
    // Adds the part of a unit left from last time, so many short settlings come to the same as one
    // long one.
    const Decimal amount = Exact::Add(job.Fraction, Exact::Multiply(Decimal(end - job.LastAt), rate));
    const int64_t room = std::max<int64_t>(0, std::min(spawn->Remaining, job.Capacity - job.Cargo));
    const int64_t take = std::clamp<int64_t>(Exact::Floor(amount), 0, room);
    int64_t at = end;
    // The room filled, perhaps before `end`, so this finds the second. With room for 400 at 1 a
    // second, the job stops 400 seconds after LastAt even when settled after 1000. Rounding up
    // gives a whole second, and the min keeps it within the span.
    if (take == room && rate > Decimal()) {
      const Decimal needed = Decimal::Max(Decimal(), Exact::Subtract(Decimal(room), job.Fraction));
      const Decimal seconds = Exact::Divide(needed, rate);
      // A quotient at the bound means the room never fills within any span that fits.
      if (seconds < Decimal::MaxValue()) at = std::min(end, Exact::Add(job.LastAt, Exact::Ceiling(seconds)));
    }
    job.Cargo += take;
    spawn->Remaining -= take;
    job.Fraction = Exact::Subtract(amount, Decimal(take));
    job.LastAt = at;
    // Tested before the hold, so a fleet that fills up on the last units also marks the field
    // spent.
    if (spawn->Remaining == 0) {
      spawn->Spent = true;
      spawn->ReadyAt = Exact::Add(at, ResourceReturnSeconds);
      Leave(job, spawn, at);
    } else if (job.Cargo >= job.Capacity || end >= spawn->ExpiresAt) {
      // Leaves an ended field unspent here; Expire, next in Settle, sees to that.
      Leave(job, spawn, at);
    }
  }
}

}  // namespace QuarnHalvane::Frontier
