/*
 * Turns tables of durations and Metal costs into one flat list of raise steps and hands it to a
 * SettlementConstruction. BuildRows walks kinds and levels, and MakeRow fills each row as a free
 * founding row, a row with its own authored costs, or one whose other costs are shares of the
 * Metal. Rows builds the list on its first call and keeps it; Register reads it there and pairs
 * the amounts with the database's resources. Amounts stay integers until Register converts them to
 * double.
 */
#include "settlements/settlement_building_catalog.h"

#include <string_view>
#include <vector>

#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/save/settlement_save_data.h"
#include "settlements/settlement_construction.h"

namespace QuarnHalvane::Settlements {
namespace {

using Kind = Core::ColonyBuildingKind;

constexpr std::array<int64_t, 10> OrdinarySeconds = {571,   965,    1'631,  2'756,  4'658,
                                                     7'872, 13'303, 22'483, 37'996, 64'213};
constexpr std::array<int64_t, 5> HeadquartersSeconds = {0, 24'125, 40'772, 68'904, 116'448};

// Metal by target level, kinds in table order (the Headquarters' five levels first).
constexpr std::array<int64_t, 5> HeadquartersMetal = {0, 285'847, 600'993, 1'263'587, 2'656'692};
// The outer index is the kind's enum value minus one, the inner one the target level minus one; a
// row out of enum order would give a kind another's costs.
constexpr std::array<std::array<int64_t, 10>, 10> Metal = {{
    {0, 13'484, 29'935, 66'458, 147'544, 327'561, 727'219, 1'614'499, 3'584'350, 7'957'616},
    {0, 18'877, 41'909, 93'041, 206'561, 458'586, 1'018'107, 2'260'299, 5'018'090, 11'140'663},
    {0, 24'270, 53'882, 119'625, 265'578, 589'611, 1'308'995, 2'906'099, 6'451'831, 14'323'709},
    {0, 11'326, 25'145, 55'825, 123'937, 275'152, 610'864, 1'356'180, 3'010'854, 6'684'398},
    {135'956, 285'847, 600'993, 1'263'587, 2'656'692, 5'585'695, 11'743'925, 24'691'602, 51'914'093, 55'288'316},
    {34'197, 71'898, 151'166, 317'826, 668'230, 1'404'954, 2'953'916, 6'210'608, 13'057'803, 27'454'030},
    {17'587, 92'441, 291'534, 817'268, 1'718'306, 3'612'739, 7'595'783, 15'970'134, 33'577'207, 58'198'228},
    {46'410, 97'576, 205'154, 431'336, 906'884, 1'906'723, 4'008'886, 8'428'682, 17'721'304, 37'259'041},
    {36'199, 76'109, 160'020, 336'442, 707'369, 1'487'244, 3'126'931, 6'574'372, 13'822'617, 29'062'052},
    {29'311, 61'627, 129'571, 272'423, 572'769, 1'204'246, 2'531'928, 5'323'378, 11'192'402, 23'532'026},
}};

// A cost share of the Metal cost, as a fraction.
struct Share {
  int64_t numerator;
  int64_t denominator;
};
struct Shares {
  Share ionex, water, crystal;
};
// Level 4 and above take the last line. A zero share is written 0/1 because ShareOf divides by the
// denominator.
constexpr Shares SharesFor(int32_t level) {
  if (level == 1) return {{1, 5}, {1, 20}, {0, 1}};
  if (level == 2) return {{1, 2}, {1, 5}, {0, 1}};
  if (level == 3) return {{3, 4}, {1, 5}, {1, 20}};
  return {{1, 1}, {1, 5}, {1, 20}};
}

// share × Metal to the nearest whole number, a half going down: the one rounding that gives
// every share cell written out in the authored table (the Headquarters' level 2 Ionex is
// 142,923 from 142,923.5). In integers, so that no cell depends on a double's last bit.
constexpr int64_t ShareOf(int64_t metal, Share share) {
  // Adding the denominator less one before dividing by twice the denominator rounds to nearest but
  // leaves an exact half below. For 3/4 of 600,993 that is (3,605,958 + 3) / 8 = 450,745, from
  // 450,744.75.
  return (2 * metal * share.numerator + share.denominator - 1) / (2 * share.denominator);
}

// The rows whose other costs are authored apart from the shares.
struct Authored {
  Kind kind;
  int32_t level;
  int64_t ionex, water, crystal;
};
// Metal and seconds still come from the tables. The FrontierReactor's level 1 takes 87,934 Ionex
// here, where a fifth of its 17,587 Metal would give 3,517.
constexpr Authored AuthoredRows[] = {
    {Kind::FrontierReactor, 1, 87'934, 4'397, 0},
    {Kind::FrontierReactor, 2, 184'881, 36'976, 0},
    {Kind::FrontierReactor, 3, 388'713, 77'743, 19'436},
    {Kind::FrontierReactor, 10, 70'596'078, 14'119'216, 3'529'804},
    {Kind::Warehouse, 10, 77'523'844, 21'829'876, 5'457'469},
};

// Goes by enum order: a kind inserted before CrystalHarvester would become free at level 1 too.
bool IsFoundingKind(Kind kind) { return static_cast<int32_t>(kind) <= static_cast<int32_t>(Kind::CrystalHarvester); }

// The founding test must come first. Without it a MetalMine's level 1 would carry 571 seconds and
// zero costs, which Totals accepts as a raise; at 0 seconds Totals refuses it.
SettlementBuildingCatalog::Row MakeRow(Kind kind, int32_t level, int64_t seconds, int64_t metal) {
  // The kinds a settlement is founded with stand at level 1 from the start, free.
  if (level == 1 && IsFoundingKind(kind)) return {static_cast<int64_t>(kind), level, 0, 0, 0, 0, 0};
  for (const Authored& row : AuthoredRows) {
    if (row.kind == kind && row.level == level) {
      return {static_cast<int64_t>(kind), level, seconds, metal, row.ionex, row.water, row.crystal};
    }
  }
  const Shares shares = SharesFor(level);
  return {
      static_cast<int64_t>(kind),    level, seconds, metal, ShareOf(metal, shares.ionex), ShareOf(metal, shares.water),
      ShareOf(metal, shares.crystal)};
}

std::vector<SettlementBuildingCatalog::Row> BuildRows() {
  std::vector<SettlementBuildingCatalog::Row> rows;
  rows.reserve(SettlementBuildingCatalog::RowCount);
  for (int32_t level = 1; level <= 5; ++level) {
    rows.push_back(MakeRow(Kind::Headquarters, level, HeadquartersSeconds[level - 1], HeadquartersMetal[level - 1]));
  }
  // The last kind's value must be 10: Metal has ten rows and is indexed unchecked.
  for (int32_t kind = 1; kind <= static_cast<int32_t>(Kind::SentinelTower); ++kind) {
    for (int32_t level = 1; level <= 10; ++level) {
      rows.push_back(MakeRow(static_cast<Kind>(kind), level, OrdinarySeconds[level - 1], Metal[kind - 1][level - 1]));
    }
  }
  return rows;
}

}  // namespace

std::span<const SettlementBuildingCatalog::Row> SettlementBuildingCatalog::Rows() {
  // Never changed once built, so spans handed out earlier stay valid.
  static const std::vector<Row> rows = BuildRows();
  return rows;
}

void SettlementBuildingCatalog::Register(SettlementConstruction& construction, const Core::GameDatabase* database) {
  constexpr std::string_view resourceIds[] = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  const Core::ResourceDefinition* resources[4] = {};
  for (size_t index = 0; index < 4; ++index) {
    resources[index] = database == nullptr ? nullptr : database->GetResource(resourceIds[index]);
  }
  for (const Row& row : Rows()) {
    std::vector<Core::ResourceAmount> cost;
    cost.reserve(4);
    for (size_t index = 0; index < 4; ++index) {
      // Columns 3 to 6 must keep the order of resourceIds. The entry is added even when its
      // resource is null, because leaving it out would make the step cheaper instead of impossible
      // to pay.
      cost.push_back({resources[index], static_cast<double>(row[3 + index])});
    }
    construction.RegisterAuthoredStep(static_cast<Kind>(row[0]), static_cast<int32_t>(row[1]),
                                      SettlementConstruction::Step(row[2], std::move(cost)));
  }
}

}  // namespace QuarnHalvane::Settlements
