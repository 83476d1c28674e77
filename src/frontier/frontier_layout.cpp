/*
 * Builds the fixed map of sites and answers questions about sectors, rings, neighbours and free
 * ground. Create lays out one quadrant as a template and turns it four times about the middle;
 * when the fixed sites stand, SettlementPlacer adds the settlement slots by score. The constructor
 * then indexes the finished list by id for Find. Shared keeps one such layout for the whole
 * process, and Validate checks a layout's counts, symmetry and free slots.
 */
#include "frontier/frontier_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Frontier {

namespace {

// Pulls the far corner of an area slightly inwards, so that one ending exactly on a sector border
// still counts as lying in the sector before it.
constexpr double Tolerance = 0.00001;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The node classes of slot 0 (the control node) and slot 1 of each template sector,
// index = row x 4 + column of the quadrant where x and y are below 500.
constexpr std::array<std::string_view, 16> TemplatePairs = {
    "Synthesis,Extraction", "Archive,Synthesis",  "Extraction,Vector",  "Bastion,Fabrication",
    "Bastion,Archive",      "Fabrication,Vector", "Archive,Bastion",    "Extraction,Synthesis",
    "Vector,Fabrication",   "Synthesis,Archive",  "Vector,Fabrication", "Signal,Archive",
    "Synthesis,Extraction", "Extraction,Vector",  "Signal,Bastion",     "Fabrication,Bastion",
};

// Positions in the template quadrant; four turns make sixteen castles of them.
constexpr std::array<std::pair<double, double>, 4> CastlePoints = {{{155, 220}, {280, 345}, {405, 470}, {470, 468}}};

constexpr double SettlementReserve = 5;
// Gives 13 coordinates per axis, 8.5 to 110.5 from the sector's edge, and so 169 candidates per
// sector. The step is half of SettlementSpacing, so points two steps apart on an axis just satisfy
// it.
constexpr double CandidateStep = 8.5;
constexpr double CandidateLimit = 118;
// Chosen settlement points keep this far apart on at least one axis.
constexpr double SettlementSpacing = 17;

std::pair<NodeClass, NodeClass> PairOf(std::size_t index) {
  const std::string_view pair = TemplatePairs[index];
  const std::size_t comma = pair.find(',');
  const auto first = ParseNodeClass(pair.substr(0, comma));
  const auto second = ParseNodeClass(pair.substr(comma + 1));
  // A misspelt name in the table stops the building of the layout instead of giving a site the
  // wrong class.
  if (!first || !second)
    throw Engine::InvalidOperationError("Unknown node class in template pair " + std::string(pair));
  return {*first, *second};
}

void AddSite(std::vector<FrontierSite>& sites, std::string id, std::string_view kind, double x, double y,
             double footprint, double reserve, NodeClass nodeClass = NodeClass::Archive, bool control = false) {
  FrontierSite site;
  site.Id = std::move(id);
  site.Kind = std::string(kind);
  site.X = x;
  site.Y = y;
  site.Footprint = footprint;
  site.Reserve = reserve;
  // Sector and ring follow from the position. A point off the map gets sector -1, which RingOf
  // refuses by throwing, so no such site enters the list.
  site.Sector = FrontierLayout::SectorAt(x, y);
  site.Ring = FrontierLayout::RingOf(site.Sector);
  site.Class = nodeClass;
  site.Control = control;
  sites.push_back(std::move(site));
}

std::string Joined(std::string_view prefix, int32_t a) { return std::string(prefix) + std::to_string(a); }
std::string Joined(std::string_view prefix, int32_t a, int32_t b) {
  return Joined(prefix, a) + "-" + std::to_string(b);
}
std::string Joined(std::string_view prefix, int32_t a, int32_t b, int32_t c) {
  return Joined(prefix, a, b) + "-" + std::to_string(c);
}

// Whether the square of half side h around the point lies on the map; touching the edge is
// allowed. NaN would pass, since comparisons with it are false, so CanPlace tests for finite
// values beforehand.
bool InsideMap(double x, double y, double h) {
  return !(x - h < 0 || y + h > FrontierLayout::Size || y - h < 0 || x + h > FrontierLayout::Size);
}

// The distance from v to the nearest and to the farthest point of [low, high].
double NearGap(double v, double low, double high) { return v < low ? low - v : (v > high ? v - high : 0); }
double FarGap(double v, double low, double high) { return std::max(std::abs(v - low), std::abs(v - high)); }

// Headquarters sites keep settlements off their ground but do not push them away through the
// score. Sites without a reserve, such as the guns, do neither.
bool ScoresAgainst(const FrontierSite& site) { return site.Reserve > 0 && site.Kind != "hq-site"; }

// Places the settlement slots. A candidate's score is a minimum over every chosen point and
// every scoring site, but within one template sector almost all of them are too far away to
// be that minimum: each sector's candidates are scored only against the sites and points that
// can be, found once per sector from bounds that hold for all its candidates. The scores, and
// so the slots, are exactly those of the scan over everything.
class SettlementPlacer {
 public:
  explicit SettlementPlacer(std::vector<FrontierSite>& sites) : sites(sites) {}

  // The order matters: points chosen in earlier sectors influence the scores in later ones, so
  // another order would give other slots.
  void PlaceAll() {
    for (int32_t a = 0; a < 4; ++a) {
      for (int32_t b = 0; b < 4; ++b) PlaceSector(a, b);
    }
  }

 private:
  struct Point {
    double x;
    double y;
  };

  void PlaceSector(int32_t a, int32_t b) {
    // Row a and column b of the template within the full grid: a = 1 and b = 2 give sector 10.
    const int32_t sector = a * FrontierLayout::SectorsPerRow + b;
    xs.clear();
    ys.clear();
    for (double v = b * 125 + CandidateStep; v < b * 125 + CandidateLimit; v += CandidateStep) xs.push_back(v);
    for (double v = a * 125 + CandidateStep; v < a * 125 + CandidateLimit; v += CandidateStep) ys.push_back(v);
    x0 = xs.front();
    x1 = xs.back();
    y0 = ys.front();
    y1 = ys.back();
    // Needs the box set just above, and has to run before any candidate of this sector is tested.
    Gather();
    const int32_t count = FrontierLayout::SettlementCounts[static_cast<std::size_t>(FrontierLayout::RingOf(sector))];
    for (int32_t k = 0; k < count; ++k) {
      double best = -1;
      Point winner{0, 0};
      for (const double y : ys) {
        for (const double x : xs) {
          if (!Admissible(x, y)) continue;
          // Both terms are squared distances, and the factor 4 makes the distance to a site count
          // double. A site edge 10 away scores 4 x 100 = 400, as much as a chosen point 20 away.
          const double score = std::min(NearestChosen(x, y), 4 * NearestSite(x, y));
          // Strictly greater, so of equal candidates the first one wins: lowest y, then lowest x.
          if (score > best) {
            best = score;
            winner = {x, y};
          }
        }
      }
      // Scores are not negative, so this means that no candidate was admissible.
      if (best < 0) {
        throw Engine::InvalidOperationError("No settlement footprint in " + FrontierLayout::SectorName(sector));
      }
      // Kept in both lists: `chosen` serves the later sectors, `nearChosen` the next slot of this
      // one.
      chosen.push_back(winner);
      nearChosen.push_back(winner);
      // Each turn starts again from the winner, because Rotate changes its arguments. The turned
      // copies do not enter `chosen`; they take effect as sites, which is why each is passed to
      // Consider.
      for (int32_t turn = 0; turn < 4; ++turn) {
        double x = winner.x;
        double y = winner.y;
        FrontierLayout::Rotate(x, y, turn);
        AddSite(sites, Joined("settlement-", turn, sector, k), "settlement", x, y, 3, SettlementReserve);
        Consider(sites.back());
      }
    }
  }

  // The candidates' bounds: no scoring site lies farther (in the score's measure) from any
  // candidate than `bound`, so a site nearer to none of them than that is never the minimum,
  // and a chosen point whose squared distance exceeds four times its square never decides a
  // score.
  void Gather() {
    bound = Infinity;
    for (const FrontierSite& site : sites) {
      if (ScoresAgainst(site)) {
        // In sector 0 the candidates run from 8.5 to 110.5 on both axes. The root reserve at 62.5
        // is thus at most 54 away on an axis, and less half its side of 33 that makes 37.5.
        bound = std::min(bound, std::max(FarGap(site.X, x0, x1), FarGap(site.Y, y0, y1)) - site.Reserve / 2);
      }
    }
    blockers.clear();
    scorers.clear();
    // Consider reads `bound`, so the loop that finds the smallest one has to be finished first.
    for (const FrontierSite& site : sites) Consider(site);
    nearChosen.clear();
    // The small margin covers rounding. A point kept without need costs only time, while one
    // dropped wrongly could change a slot.
    const double reach = 4 * bound * bound * (1 + 1e-9) + 1e-6;
    for (const Point& point : chosen) {
      const double gx = NearGap(point.x, x0, x1);
      const double gy = NearGap(point.y, y0, y1);
      // The second condition keeps points that are too far away to decide a score but still matter
      // to the spacing test in Admissible.
      if (gx * gx + gy * gy <= reach || (gx < SettlementSpacing && gy < SettlementSpacing)) {
        nearChosen.push_back(point);
      }
    }
  }

  void Consider(const FrontierSite& site) {
    if (site.Reserve <= 0) return;
    const double gx = NearGap(site.X, x0, x1);
    const double gy = NearGap(site.Y, y0, y1);
    // Two squares overlap when their centres are closer than half the sum of their sides on both
    // axes. For a castle that is (62 + 5) / 2 = 33.5.
    const double reach = (site.Reserve + SettlementReserve) / 2;
    // Stored as an index because the list grows during placing and a pointer could be left
    // dangling. The site passed in must be an element of that list, or the difference means
    // nothing.
    if (gx < reach && gy < reach) blockers.push_back(&site - sites.data());
    if (ScoresAgainst(site) && std::max(gx, gy) - site.Reserve / 2 <= bound + 1e-6) {
      scorers.push_back(&site - sites.data());
    }
  }

  bool Admissible(double x, double y) const {
    if (!InsideMap(x, y, SettlementReserve / 2)) return false;
    for (const std::ptrdiff_t index : blockers) {
      if (sites[static_cast<std::size_t>(index)].Overlaps(x, y, SettlementReserve)) return false;
    }
    for (const Point& point : nearChosen) {
      // With a point chosen at (8.5, 8.5), (17, 17) is refused, but (25.5, 8.5) is allowed: 17 is
      // not less than 17.
      if (std::abs(point.x - x) < SettlementSpacing && std::abs(point.y - y) < SettlementSpacing) return false;
    }
    return true;
  }

  double NearestChosen(double x, double y) const {
    // Before the first choice there is nothing to measure against. This value is above what the
    // site term reaches there, so the sites alone decide.
    if (chosen.empty()) return 100'000;
    double nearest = Infinity;
    for (const Point& point : nearChosen) {
      const double dx = point.x - x;
      const double dy = point.y - y;
      nearest = std::min(nearest, dx * dx + dy * dy);
    }
    return nearest;
  }

  double NearestSite(double x, double y) const {
    double nearest = Infinity;
    for (const std::ptrdiff_t index : scorers) {
      const FrontierSite& site = sites[static_cast<std::size_t>(index)];
      // Measured along the longer axis to the edge of the site's reserve, not to its centre.
      const double d = std::max(std::abs(site.X - x), std::abs(site.Y - y)) - site.Reserve / 2;
      nearest = std::min(nearest, d * d);
    }
    return nearest;
  }

  std::vector<FrontierSite>& sites;
  std::vector<Point> chosen;
  // Of the current template sector: its candidate coordinates and box, and the chosen points
  // and sites (by index, as the list grows) that can matter to them.
  std::vector<double> xs;
  std::vector<double> ys;
  double x0 = 0;
  double x1 = 0;
  double y0 = 0;
  double y1 = 0;
  double bound = Infinity;
  std::vector<Point> nearChosen;
  std::vector<std::ptrdiff_t> blockers;
  std::vector<std::ptrdiff_t> scorers;
};

}  // namespace

// The parameter has the same name as the member and is empty after the move, so the body has to go
// through `this->sites`.
FrontierLayout::FrontierLayout(std::vector<FrontierSite> sites) : sites(std::move(sites)) {
  webSites.fill(-1);
  byId.reserve(this->sites.size());
  for (std::size_t i = 0; i < this->sites.size(); ++i) {
    const std::string& id = this->sites[i].Id;
    // Keeps the first site of a repeated id. The web table below does the same, so both ways
    // through Find follow one rule.
    byId.try_emplace(id, i);
    const int32_t entry = WebEntry(id);
    if (entry >= 0 && webSites[static_cast<std::size_t>(entry)] < 0) {
      webSites[static_cast<std::size_t>(entry)] = static_cast<int32_t>(i);
    }
  }
}

FrontierLayout FrontierLayout::Create() {
  std::vector<FrontierSite> sites;
  // The full count: 120 nodes, 8 signals, 28 root reserves, 56 headquarters sites, 16 castles, the
  // centre, 4 guns and 1,200 settlements.
  sites.reserve(1433);
  for (int32_t turn = 0; turn < 4; ++turn) {
    for (int32_t index = 0; index < 16; ++index) {
      const int32_t row = index / 4;
      const int32_t column = index % 4;
      const double baseX = column * 125;
      const double baseY = row * 125;
      const auto [first, second] = PairOf(static_cast<std::size_t>(index));
      const std::array<std::pair<double, double>, 2> slots = {
          {{baseX + 62.5, baseY + 62.5}, {baseX + 97.5, baseY + 27.5}}};
      for (int32_t slot = 0; slot < 2; ++slot) {
        auto [x, y] = slots[static_cast<std::size_t>(slot)];
        Rotate(x, y, turn);
        const NodeClass nodeClass = slot == 0 ? first : second;
        const bool signal = nodeClass == NodeClass::Signal;
        // Slot 0 holds the sector's control site. A signal takes a much larger reserve than a
        // node, which keeps settlements well away from it.
        AddSite(sites, Joined("web-", turn, index, slot), signal ? "signal" : "node", x, y, signal ? 5 : 3,
                signal ? 55 : 3, nodeClass, slot == 0);
      }
      // True for 7 of the 16 template sectors, those along the map's edge. Each gets a root
      // reserve and two headquarters sites on a diagonal through it. An offset of -1 leaves a
      // double hyphen in the id, as in "hq-0-0--1".
      if (row == 0 || column == 0) {
        double x = baseX + 62.5;
        double y = baseY + 62.5;
        Rotate(x, y, turn);
        AddSite(sites, Joined("root-reserve-", turn, index), "root-reserve", x, y, 0, 33);
        for (const int32_t offset : {-1, 1}) {
          double hx = baseX + 62.5 + 9 * offset;
          double hy = baseY + 62.5 + 9 * offset;
          Rotate(hx, hy, turn);
          AddSite(sites, Joined("hq-", turn, index, offset), "hq-site", hx, hy, 9, 9);
        }
      }
    }
    for (int32_t k = 0; k < 4; ++k) {
      auto [x, y] = CastlePoints[static_cast<std::size_t>(k)];
      Rotate(x, y, turn);
      AddSite(sites, Joined("castle-", turn, k), "castle", x, y, 12, 62);
    }
  }
  // Added once, since turning the map leaves its middle in place.
  AddSite(sites, "centre", "centre", 500, 500, 20, 50);
  for (int32_t j = 0; j < 4; ++j) {
    double x = 480;
    double y = 480;
    Rotate(x, y, j);
    AddSite(sites, Joined("gun-", j), "gun", x, y, 4, 0);
  }
  // Must come last, because the slots are scored and blocked by the sites already in the list.
  SettlementPlacer(sites).PlaceAll();
  return FrontierLayout(std::move(sites));
}

const FrontierLayout& FrontierLayout::Shared() {
  // Built on the first call and kept until the program ends, so pointers that Find returns from it
  // stay valid.
  static const FrontierLayout layout = Create();
  return layout;
}

const FrontierSite* FrontierLayout::Find(std::string_view id) const {
  // Only this very spelling has this entry, so the site it names has this id.
  if (const int32_t entry = WebEntry(id); entry >= 0) {
    const int32_t at = webSites[static_cast<std::size_t>(entry)];
    return at < 0 ? nullptr : &sites[static_cast<std::size_t>(at)];
  }
  const auto found = byId.find(id);
  return found == byId.end() ? nullptr : &sites[found->second];
}

int32_t FrontierLayout::RingOf(int32_t sector) {
  if (sector < 0 || sector >= SectorCount) {
    throw Engine::ArgumentOutOfRangeError("sector", "A sector is numbered 0 to 63.");
  }
  const int32_t row = sector / SectorsPerRow;
  const int32_t column = sector % SectorsPerRow;
  // The distance in sectors to the nearest edge of the map: 0 for sector 0, and 3 for sector 27 in
  // row 3, column 3.
  return std::min({column, 7 - column, row, 7 - row});
}

std::string_view FrontierLayout::RingName(int32_t ring, bool english) {
  if (ring < 0 || ring >= RingCount) throw Engine::ArgumentOutOfRangeError("ring", "A ring is numbered 0 to 3.");
  return (english ? EnglishRingNames : RingNames)[static_cast<std::size_t>(ring)];
}

int32_t FrontierLayout::SectorAt(double x, double y) {
  // Written so that NaN fails too.
  if (!(x >= 0 && x < Size && y >= 0 && y < Size)) return -1;
  const auto row = static_cast<int32_t>(std::floor(y / SectorSide));
  const auto column = static_cast<int32_t>(std::floor(x / SectorSide));
  // The lower borders belong to a sector and the upper ones to the next, so x equal to Size is
  // already off the map. The point (155, 220) lies in row 1, column 1, which is sector 9.
  return row * SectorsPerRow + column;
}

std::string FrontierLayout::SectorName(int32_t sector) {
  if (sector < 0 || sector >= SectorCount) {
    throw Engine::ArgumentOutOfRangeError("sector", "A sector is numbered 0 to 63.");
  }
  // The letter is the row and the number the column counted from 1: sector 10 is "B3".
  return std::string(1, static_cast<char>('A' + sector / SectorsPerRow)) + std::to_string(sector % SectorsPerRow + 1);
}

bool FrontierLayout::Adjacent(int32_t a, int32_t b) {
  if (a < 0 || a >= SectorCount || b < 0 || b >= SectorCount) return false;
  // One step along a row or a column; diagonal sectors do not count. Sectors 7 and 8 have
  // neighbouring numbers but lie at opposite ends of two rows, 7 + 1 = 8 steps apart.
  return std::abs(a % 8 - b % 8) + std::abs(a / 8 - b / 8) == 1;
}

void FrontierLayout::Rotate(double& x, double& y, int32_t turns) {
  if (turns < 1) return;
  // Four turns bring a point of the layout back exactly; larger counts need not loop.
  for (int32_t i = 0; i < turns % 4; ++i) {
    // One quarter turn takes (x, y) to (Size - y, x). The new x is worked out first because y is
    // overwritten before it is stored.
    const double turnedX = Size - y;
    y = x;
    x = turnedX;
  }
}

bool FrontierLayout::CanPlace(double x, double y, double reserve, bool requireSingleSector) const {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reserve) || !(reserve > 0)) return false;
  const double h = reserve / 2;
  if (!InsideMap(x, y, h)) return false;
  // If two opposite corners lie in the same sector, so does the whole square between them.
  if (requireSingleSector && SectorAt(x - h, y - h) != SectorAt(x + h - Tolerance, y + h - Tolerance)) return false;
  for (const FrontierSite& site : sites) {
    if (site.Reserve > 0 && site.Overlaps(x, y, reserve)) return false;
  }
  return true;
}

// Returns one message for each rule that fails; an empty list means that the layout keeps them
// all.
std::vector<std::string> FrontierLayout::Validate() const {
  std::vector<std::string> messages;
  const auto countOf = [this](std::string_view kind) {
    return std::count_if(sites.begin(), sites.end(), [kind](const FrontierSite& site) { return site.Kind == kind; });
  };
  const std::pair<std::string_view, std::pair<std::string_view, std::ptrdiff_t>> totals[] = {
      {"Settlement total", {"settlement", 1200}}, {"Castle total", {"castle", 16}}, {"Signal total", {"signal", 8}},
      {"HQ candidates", {"hq-site", 56}},         {"Node total", {"node", 120}},
  };
  for (const auto& [message, expected] : totals) {
    if (countOf(expected.first) != expected.second) messages.emplace_back(message);
  }
  std::set<std::string_view> ids;
  for (const FrontierSite& site : sites) ids.insert(site.Id);
  if (ids.size() != sites.size()) messages.emplace_back("Duplicate IDs");
  // Signal ends the loop and is left out here, as its sites are not of kind "node". The other
  // classes must have 20 nodes each.
  for (int32_t c = 0; c < static_cast<int32_t>(NodeClass::Signal); ++c) {
    const auto nodes = std::count_if(sites.begin(), sites.end(), [c](const FrontierSite& site) {
      return site.Kind == "node" && site.Class == static_cast<NodeClass>(c);
    });
    if (nodes != 20) messages.push_back("Node class " + std::string(NodeClassName(static_cast<NodeClass>(c))));
  }
  for (int32_t sector = 0; sector < SectorCount; ++sector) {
    std::ptrdiff_t slots = 0;
    std::ptrdiff_t controls = 0;
    for (const FrontierSite& site : sites) {
      if (site.Sector != sector) continue;
      slots += site.Kind == "settlement" ? 1 : 0;
      controls += site.Control ? 1 : 0;
    }
    if (slots != SettlementCounts[static_cast<std::size_t>(RingOf(sector))]) {
      messages.push_back("Sector slots " + std::to_string(sector));
    }
    // Exactly one, because the turned slot 0 of each template sector covers each sector once.
    if (controls != 1) messages.push_back("Sector control " + std::to_string(sector));
  }
  for (const FrontierSite& site : sites) {
    if (site.Kind == "centre") continue;
    double x = site.X;
    double y = site.Y;
    Rotate(x, y, 1);
    // One quarter turn is enough: if each site has a partner there, repeating the step covers the
    // other turns too. The small margin allows for rounding in the coordinates.
    const bool turned = std::any_of(sites.begin(), sites.end(), [&](const FrontierSite& other) {
      return other.Kind == site.Kind && other.Class == site.Class && other.Control == site.Control &&
             std::abs(other.X - x) <= 0.001 && std::abs(other.Y - y) <= 0.001;
    });
    if (!turned) messages.push_back("Rotation " + site.Id);
    if (site.Kind != "settlement") continue;
    const bool blocked = std::any_of(sites.begin(), sites.end(), [&](const FrontierSite& other) {
      // The site itself is left out by address, since it would overlap its own ground.
      return &other != &site && other.Reserve > 0 && other.Overlaps(site.X, site.Y, SettlementReserve);
    });
    if (blocked) messages.push_back("Blocked slot " + site.Id);
  }
  return messages;
}

}  // namespace QuarnHalvane::Frontier
