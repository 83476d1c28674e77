/*
 * Runs one tick of a minigame in which shooters near the top fire shots down at a shield the
 * player moves along a line at height 30, and caught shots fly back up. Shield brings in a
 * shooter, lets the running pattern fire, then moves the shots and settles catches, hits and
 * misses. Shooters and shots share one list, s.Bodies, told apart by Kind, and what lasts between
 * ticks sits in MiniState. Adding a body may move that list, so the code copies values or goes
 * back to an index after an Add.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "live/minigames/mini_decimal_math.h"
#include "live/minigames/mini_growth_table.h"
#include "live/minigames/mini_simulation.h"
#include "live/minigames/mini_trig.h"

namespace QuarnHalvane::Live {

using Engine::Decimal;

namespace {

constexpr Decimal Scaled(std::int64_t units, int scale) { return Decimal::FromScaled(units, scale); }

const Decimal kZero(0);
const Decimal kLine(30);
const Decimal kShieldReach(14);
const Decimal kFieldLow(14);
const Decimal kFieldHigh(86);
const Decimal kFairSpeed(90);

// Growth factors per endless level. At level 4 the speed factor is 1.06^4 = 1.26247696. The
// cooldown factor divides the waits, so higher levels fire sooner.
struct GrowthTables {
  MiniGrowthTable health{Scaled(11, 1)};
  MiniGrowthTable speed{Scaled(106, 2)};
  MiniGrowthTable cooldown{Scaled(108, 2)};
};

const GrowthTables& Grown() {
  static const GrowthTables growths;
  return growths;
}

bool IsShooter(MiniBodyKind kind) {
  return kind == MiniBodyKind::Drone || kind == MiniBodyKind::Rapid || kind == MiniBodyKind::Turret;
}

std::int32_t ShooterHealth(MiniBodyKind kind) {
  if (kind == MiniBodyKind::Rapid) return 60;
  if (kind == MiniBodyKind::Turret) return 100;
  return 50;
}

bool HasKind(const MiniState& s, MiniBodyKind kind) {
  return std::any_of(s.Bodies.begin(), s.Bodies.end(), [kind](const MiniBody& b) { return b.Kind == kind; });
}

// Fills the first free slot in a fixed order, the centre first. At the cap NextSpawn is left
// alone, so once that time has passed a replacement comes on the first tick with room.
void SpawnShooter(MiniState& s, std::int32_t p, const Decimal& tempo) {
  std::int32_t shooters = 0;
  for (const MiniBody& body : s.Bodies) shooters += IsShooter(body.Kind);
  if (s.Tick < s.NextSpawn || shooters >= MiniSimulation::ShooterCap(s)) return;
  std::optional<std::int32_t> slot;
  for (const std::int32_t candidate : {50, 23, 77, 36, 64}) {
    const bool taken = std::any_of(s.Bodies.begin(), s.Bodies.end(), [candidate](const MiniBody& b) {
      return IsShooter(b.Kind) && (b.X - Decimal(candidate)).Abs() < Decimal(8);
    });
    if (!taken) {
      slot = candidate;
      break;
    }
  }
  // Shooters stand on the slots, so below the cap one is always free; a state whose shooters
  // stand elsewhere waits.
  if (!slot) return;
  MiniBodyKind kind = MiniBodyKind::Drone;
  if ((*slot == 23 || *slot == 36) && s.Tick >= 900) kind = MiniBodyKind::Rapid;
  if ((*slot == 77 || *slot == 64) && s.Tick >= 1800) kind = MiniBodyKind::Turret;
  const bool back = *slot == 36 || *slot == 64;
  MiniBody& shooter = MiniSimulation::Add(s, kind, Decimal(*slot), Decimal(back ? 141 : 128));
  shooter.Hp = Decimal(ShooterHealth(kind)) * Grown().health.At(p);
  shooter.MaxHp = shooter.Hp;
  shooter.Radius = Decimal(kind == MiniBodyKind::Turret ? 7 : 5);
  const std::int32_t wait = MiniMath::Int(Decimal(75) / tempo);
  shooter.NextShot = s.Tick + wait;
  s.NextSpawn = s.Tick + wait;
}

// Turns a falling shot into one that flies up. The new speed is built from family, tempo and
// level, not from the incoming velocity, so a twin's sideways drift is lost. A catch that is not
// perfect scores 50 and leaves Combo and HealStreak as they were.
void Catch(MiniState& s, MiniBody& shot, std::int32_t p, const Decimal& tempo) {
  const Decimal offset = shot.X - s.X;
  const bool skill = s.SkillActive();
  // The line lies below SplitY, so a caught shot still marked Split would split on its next move.
  shot.Split = false;
  shot.Reflected = true;
  shot.Perfect = offset.Abs() <= Decimal(skill ? 7 : 4);
  if (shot.Perfect) {
    s.Combo += 1;
    s.Perfects += 1;
    s.HealStreak += 1;
    s.LongestCombo = std::max(s.Combo, s.LongestCombo);
    MiniSimulation::Meter(s, 8);
    if (s.HealStreak % 10 == 0) s.Hp = MiniMath::Min(Decimal(100), s.Hp + Decimal(10));
  }
  MiniSimulation::Score(s, shot.Perfect ? 100 : 50);
  shot.Damage = shot.Damage * (Decimal(shot.Perfect ? 2 : 1) * (skill ? Scaled(15, 1) : Decimal(1)));
  // The offset sets the angle from straight up: 0 goes back vertically, 7 gives 27.5 degrees and
  // the edge at 14 gives 55.
  const Decimal angle = offset / kShieldReach * Decimal(55);
  const Decimal v = Decimal(24) * tempo * MiniSimulation::Speeds[static_cast<std::size_t>(shot.Family)] *
                    Grown().speed.At(p) * Scaled(115, 2);
  const MiniTrig::Rounded trig = MiniTrig::Of(angle);
  shot.Vx = v * trig.Sine;
  shot.Vy = v * trig.Cosine;
  shot.Y = kLine;
}

// Whether the shot is used up: removed after a hit.
bool Hit(MiniState& s, const MiniBody& shot, std::vector<char>& removed) {
  // `removed` covers the bodies present when the walk began and shares their indices. The overlap
  // is a box test on each axis, and the first live shooter in list order takes the shot, even if a
  // later one is nearer.
  for (std::size_t i = 0; i < removed.size(); ++i) {
    if (removed[i] || !IsShooter(s.Bodies[i].Kind)) continue;
    MiniBody& shooter = s.Bodies[i];
    const Decimal reach = shooter.Radius + shot.Radius;
    if ((shooter.X - shot.X).Abs() > reach || (shooter.Y - shot.Y).Abs() > reach) continue;
    shooter.Hp = shooter.Hp - shot.Damage;
    if (shooter.Hp <= kZero) {
      s.Kills += 1;
      MiniSimulation::Score(s, 250);
      if (shot.Perfect) {
        MiniSimulation::Score(s, 100);
        MiniSimulation::Meter(s, 4);
      }
      // Twins share a Chain, so one kill by each brings the count to 2 and earns the bonus. The
      // dead shooter stays in the list, flagged, until MoveShots closes the gap.
      const std::int32_t kills = s.ChainKills[shot.Chain] += 1;
      if (kills >= 2 && s.AddMultiChain(shot.Chain)) {
        MiniSimulation::Score(s, 200);
        MiniSimulation::Meter(s, 8);
      }
      removed[i] = 1;
    }
    return true;
  }
  return false;
}

// Walks the shots by index and only marks bodies as removed; erasing during the walk would shift
// the indices that Hit and the flags rely on.
void MoveShots(MiniState& s, std::int32_t p, const Decimal& tempo) {
  // Shots added while the list is walked (split twins) are past `count` and move next tick.
  const std::size_t count = s.Bodies.size();
  std::vector<char> removed(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (removed[i] || s.Bodies[i].Kind != MiniBodyKind::Shot) continue;
    if (s.Tick < s.Bodies[i].Telegraph) continue;
    {
      MiniBody& shot = s.Bodies[i];
      const Decimal previousY = shot.Y;
      shot.X = shot.X + shot.Vx * MiniSimulation::Dt;
      shot.Y = shot.Y + shot.Vy * MiniSimulation::Dt;
      if (shot.Split && shot.Y <= shot.SplitY) {
        shot.Split = false;
        const MiniBody parent = shot;
        MiniBody& twin = MiniSimulation::Add(s, MiniBodyKind::Shot, parent.X, parent.Y);  // may move the list
        twin.Family = 4;
        twin.Chain = parent.Chain;
        // The factors are the cosine and sine of 15 degrees, so the speed is kept: a fall of -27
        // becomes -26.080002 down and 6.988113 sideways. The parent takes the opposite sideways
        // speed.
        twin.Vy = parent.Vy * Scaled(965926, 6);
        twin.Vx = -(parent.Vy * Scaled(258819, 6));
        twin.Damage = parent.Damage;
        twin.Radius = parent.Radius;
        const Decimal vy = twin.Vy;
        const Decimal vx = twin.Vx;
        MiniBody& split = s.Bodies[i];
        split.Vy = vy;
        split.Vx = -vx;
      }
      MiniBody& moved = s.Bodies[i];
      // A catch needs the line to be crossed in this very step with the shield in reach. A shot
      // that slips past cannot be caught afterwards, though it counts as a miss only below 16.
      if (!moved.Reflected && previousY >= kLine && moved.Y <= kLine && (moved.X - s.X).Abs() <= kShieldReach) {
        Catch(s, moved, p, tempo);
      }
    }
    const MiniBody& shot = s.Bodies[i];
    if (shot.Reflected && Hit(s, shot, removed)) {
      removed[i] = 1;
      continue;
    }
    if (!shot.Reflected && shot.Y < Decimal(16)) {
      if (!s.SkillActive())
        MiniSimulation::Hurt(s, Decimal(MiniSimulation::MissDamage[static_cast<std::size_t>(shot.Family)]));
      s.Combo = 0;
      s.HealStreak = 0;
      removed[i] = 1;
      continue;
    }
    if (shot.Y > Decimal(155) || shot.X < Decimal(-5) || shot.X > Decimal(105)) removed[i] = 1;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.Bodies.size(); ++i) {
    // Twins appended during the walk have no flag, hence the check against `count`. The order of
    // the remaining bodies is kept, which matters because Hit takes the first overlap.
    if (i < count && removed[i]) continue;
    if (kept != i) s.Bodies[kept] = std::move(s.Bodies[i]);
    ++kept;
  }
  s.Bodies.resize(kept);
}

struct Landing {
  Decimal t;
  Decimal x;
};

void AddLanding(std::vector<Landing>& points, const Decimal& x, const Decimal& y, const Decimal& vx, const Decimal& vy,
                bool split, std::int32_t wait) {
  if (vy >= kZero || y <= kLine) return;
  const Decimal height = y - kLine;
  const Decimal t = height / -vy + Decimal(wait) / Decimal(60);
  if (split) {
    // A fresh shot splits after 55% of its height, so the twins drift over the last 45% at 15
    // degrees, whose tangent is 0.267949. From 121 that is 91 × 0.45 × 0.267949, about 10.97 to
    // each side.
    const Decimal offset = height * Scaled(45, 2) * Scaled(267949, 6);
    points.push_back({t, x - offset});
    points.push_back({t, x + offset});
  } else {
    points.push_back({t, x + vx * height / -vy});
  }
}

}  // namespace

std::int32_t MiniSimulation::ProjectileCap(const MiniState& s) {
  if (s.Tick < 900) return 1;
  if (s.Tick < 1800) return 2;
  if (s.Tick < 2700) return 3;
  if (s.Tick < 3600) return 4;
  if (s.Tick < 5400) return 5;
  if (s.Tick < 7200) return 6;
  return 7;
}

// An unsplit shot takes its 2 places in advance, so the split itself does not raise the total.
// Shots thrown back count as well.
std::int32_t MiniSimulation::ProjectileUsage(const MiniState& s) {
  std::int32_t usage = 0;
  for (const MiniBody& body : s.Bodies) {
    if (body.Kind == MiniBodyKind::Shot) usage += body.Split ? 2 : 1;
  }
  return usage;
}

std::int32_t MiniSimulation::ShooterCap(const MiniState& s) {
  if (s.Tick < 900) return 1;
  if (s.Tick < 1800) return 2;
  if (s.Tick < 3600) return 3;
  if (s.Tick < 7200) return 4;
  return 5;
}

// s.Pattern stores an index into this table and ScheduleShield treats the rows past 7 differently,
// so the order of rows matters. Families, sectors and timeline are read with one event index and
// need equal lengths.
const std::vector<MiniPattern>& MiniSimulation::Patterns() {
  static const std::vector<MiniPattern> patterns = {
      {"Single Center", 0, {0}, {50}, {0}, 120, 0},
      {"Left-Right", 15, {0, 1}, {23, 77}, {0, 75}, 120, 0},
      {"Right-Left", 15, {1, 0}, {77, 23}, {0, 75}, 120, 0},
      {"L-C-R", 30, {0, 1, 0}, {23, 50, 77}, {0, 72, 144}, 120, 0},
      {"Double Edge", 30, {0, 1}, {23, 77}, {0, 48}, 120, 0},
      {"Heavy Center + Fast Side", 30, {2, 1}, {50, 77}, {0, 100}, 120, 0},
      {"Split Center", 45, {4}, {50}, {0}, 120, 0},
      {"Alternating Crossfire", 45, {0, 1, 3}, {23, 77, 50}, {0, 60, 130}, 120, 0},
      {"Fast Volley", 120, {1, 1, 1}, {23, 77, 50}, {0, 30, 60}, 90, 5},
      {"Double Heavy", 120, {2, 2}, {23, 77}, {0, 80}, 100, 5},
      {"Split Crossfire", 120, {4, 4}, {23, 77}, {0, 100}, 100, 5},
      {"Charged Sequence", 120, {3, 3, 3}, {23, 50, 77}, {0, 65, 130}, 100, 5},
      {"Alternating Left/Right", 120, {1, 0, 1, 0}, {23, 77, 23, 77}, {0, 48, 96, 144}, 90, 5},
      {"Center Trap", 120, {0, 2, 1}, {50, 50, 77}, {0, 55, 110}, 90, 5},
      {"Fake Telegraph", 120, {3, 1}, {23, 77}, {0, 100}, 120, 5},
  };
  return patterns;
}

// Tracks the span from lo to hi where the shield's centre can be. It widens by 90 units a second
// between landings and is cut to 14 either side of each landing; an empty span means a catch is
// out of reach. It starts as the whole field, not as the player's place.
bool MiniSimulation::FairShot(const MiniState& s, const Decimal& x, const Decimal& y, const Decimal& vy, bool split,
                              std::int32_t charge) {
  std::vector<Landing> points;
  for (const MiniBody& body : s.Bodies) {
    if (body.Kind != MiniBodyKind::Shot || body.Reflected) continue;
    AddLanding(points, body.X, body.Y, body.Vx, body.Vy, body.Split, std::max(0, body.Telegraph - s.Tick));
  }
  AddLanding(points, x, y, kZero, vy, split, charge);
  std::stable_sort(points.begin(), points.end(), [](const Landing& a, const Landing& b) { return a.t < b.t; });
  Decimal lo = kFieldLow;
  Decimal hi = kFieldHigh;
  Decimal previous = kZero;
  for (const Landing& point : points) {
    const Decimal d = (point.t - previous) * kFairSpeed;
    lo = MiniMath::Max(MiniMath::Max(kFieldLow, lo - d), point.x - kShieldReach);
    hi = MiniMath::Min(MiniMath::Min(kFieldHigh, hi + d), point.x + kShieldReach);
    if (lo > hi) return false;
    previous = point.t;
  }
  return true;
}

// Holds one running pattern and fires at most one shot a call. When the due time, the shot cap or
// fairness holds an event back, the event stays current and is tried again next tick.
void MiniSimulation::ScheduleShield(MiniState& s) {
  if (s.Tick < s.NextPattern) return;
  const std::vector<MiniPattern>& patterns = Patterns();
  const std::int32_t p = Endless(s);
  const Decimal tempo = Tempo(s);
  const std::int32_t cap = ProjectileCap(s);
  if (s.Pattern < 0) {
    // Pressure is 1 from tick 7200 and rises by one every 1800 ticks: index 8 opens at 7200, index
    // 9 at 9000 and the last, 14, at 18000.
    const std::int32_t pressure = s.Tick < 7200 ? 0 : (s.Tick - 7200) / 1800 + 1;
    std::vector<std::int32_t> kept;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(patterns.size()); ++i) {
      const MiniPattern& pattern = patterns[static_cast<std::size_t>(i)];
      if (s.Tick < pattern.MinTick || p < pattern.MinDefenseTier || cap < pattern.ProjectileBudget) continue;
      if (!std::all_of(pattern.AllowedEnemies.begin(), pattern.AllowedEnemies.end(),
                       [&s](MiniBodyKind kind) { return HasKind(s, kind); })) {
        continue;
      }
      // The later patterns unlock one by one as the pressure rises.
      if (i <= 7 || i < 8 + pressure) kept.push_back(i);
    }
    if (kept.empty()) {
      s.NextPattern = s.Tick + 6;
      return;
    }
    s.Pattern = kept[Pick(s, static_cast<std::int32_t>(kept.size()))];
    s.PatternEvent = 0;
    s.PatternStart = s.Tick;
  }
  if (s.Pattern >= static_cast<std::int32_t>(patterns.size())) {
    // Not a pattern of these rules (a state from elsewhere): drop it as an abandoned one.
    s.Pattern = -1;
    s.NextPattern = s.Tick + 30;
    return;
  }
  const MiniPattern& pattern = patterns[static_cast<std::size_t>(s.Pattern)];
  const auto e = static_cast<std::size_t>(s.PatternEvent);
  if (e >= pattern.Families.size()) {
    s.Pattern = -1;
    s.NextPattern = s.Tick + 30;
    return;
  }
  // Due times count from PatternStart, not from the previous shot, so a late event does not push
  // back the ones after it. An offset of 75 at tempo 1.25 is due after 60 ticks.
  if (s.Tick < s.PatternStart + MiniMath::Int(Decimal(pattern.Timeline[e]) / tempo)) return;
  const std::int32_t f = pattern.Families[e];
  if (ProjectileUsage(s) + (f == 4 ? 2 : 1) > cap) return;

  const MiniBodyKind kind = MiniPattern::ShooterOf(f);
  const Decimal sector(pattern.Sectors[e]);
  std::optional<std::size_t> chosen;
  Decimal nearest;
  for (std::size_t i = 0; i < s.Bodies.size(); ++i) {
    const MiniBody& body = s.Bodies[i];
    if (body.Kind != kind || body.NextShot > s.Tick) continue;
    const Decimal distance = (body.X - sector).Abs();
    if (!chosen || distance < nearest || (distance == nearest && body.Id < s.Bodies[*chosen].Id)) {
      chosen = i;
      nearest = distance;
    }
  }
  if (!chosen) {
    // The wait for a ready shooter of the right kind ends after 601 ticks, or a pattern whose
    // shooter is gone could keep back the ones after it.
    if (s.Tick - s.PatternStart >= 601) {
      s.Pattern = -1;
      s.NextPattern = s.Tick + 30;
    }
    return;
  }

  const Decimal vy = Decimal(-24) * tempo * Speeds[static_cast<std::size_t>(f)] * Grown().speed.At(p);
  const std::int32_t charge = f == 3 ? 54 : 21;
  const Decimal x = s.Bodies[*chosen].X;
  const Decimal y = s.Bodies[*chosen].Y - Decimal(7);
  if (!FairShot(s, x, y, vy, f == 4, charge)) return;

  MiniBody& shot = Add(s, MiniBodyKind::Shot, x, y);
  shot.Family = f;
  shot.Chain = shot.Id;
  shot.Split = f == 4;
  shot.Radius = f == 2 ? Scaled(25, 1) : Scaled(15, 1);
  shot.Damage = Decimal(ReflectDamage[static_cast<std::size_t>(f)]);
  shot.SplitY = y - (y - kLine) * Scaled(55, 2);
  shot.Vy = vy;
  shot.Telegraph = s.Tick + charge;

  const Decimal& slower = Grown().cooldown.At(p);
  s.Bodies[*chosen].NextShot = s.Tick + std::max(24, MiniMath::Int(Decimal(150) / tempo / slower));
  s.PatternEvent += 1;
  if (s.PatternEvent >= static_cast<std::int32_t>(pattern.Families.size())) {
    s.Pattern = -1;
    s.NextPattern = s.Tick + std::max(12, MiniMath::Int(Decimal(pattern.Cooldown) / tempo / slower));
  }
}

// Scheduling comes before moving, yet a shot fired this tick stays put: its Telegraph lies 21 or
// 54 ticks ahead and MoveShots skips it until then.
void MiniSimulation::Shield(MiniState& s) {
  const std::int32_t p = Endless(s);
  const Decimal tempo = Tempo(s);
  SpawnShooter(s, p, tempo);
  ScheduleShield(s);
  MoveShots(s, p, tempo);
}

}  // namespace QuarnHalvane::Live
