/*
 * Holds the growth goals as one constant table and builds a text id for a goal from its level and
 * letter. Levels 1 to 30 have two goals each, lettered a and b, and a goal pairs a progress key
 * with the number to reach. Two constexpr helpers fill nearly all entries, one for plain counters
 * and one for goals tied to a building. Nothing here reads or compares progress; the table is pure
 * data whose texts are string literals.
 */
#include "quests/quest_growth_goals.h"

namespace QuarnHalvane::Quests {
namespace {

// For a goal measured by its key alone. The building id stays empty, and so do the last key and
// its number, which only goal 30a sets.
constexpr QuestGrowthGoal Counter(int32_t level, char letter, std::string_view tr, std::string_view en,
                                  std::string_view key, double target) {
  return QuestGrowthGoal{level, letter, tr, en, key, target, {}, {}, 0};
}

// The key is "building:" + id, written out so that the table stays a constant.
constexpr QuestGrowthGoal Building(int32_t level, char letter, std::string_view tr, std::string_view en,
                                   std::string_view key, double target) {
  // The prefix "building:" is 9 characters long, so "building:Warehouse" yields "Warehouse", a
  // view into the same literal. A key shorter than that makes substr throw, which stops the
  // constexpr table from compiling; another prefix would be cut at the same place without notice.
  return QuestGrowthGoal{level, letter, tr, en, key, target, key.substr(9), {}, 0};
}

// Ordered by level, then letter. Where a title names a number, it repeats the target in both
// languages, so a new target means editing both texts: goal 22a has 250 in three places. A key may
// return later with a higher target, as combat-tier does from 1 at level 3 to 10 at level 30. For
// craft-rarity, the targets 1, 2 and 3 go with Blue, Purple and Orange in the titles. Goal 30a is
// written out in full because neither helper fills the last key and number.
constexpr std::array<QuestGrowthGoal, QuestGrowthGoals::Count> Goals = {
    Building(1, 'a', "Su Tesisi 1", "Water Facility 1", "building:WaterFacility", 1),
    Counter(1, 'b', "100 Metal kazan", "Earn 100 Metal", "earned:Metal", 100),
    Building(2, 'a', "Kristal Kesici 1", "Crystal Resonance 1", "building:CrystalMine", 1),
    Counter(2, 'b', "Kaynak binası 2", "Resource building 2", "resource-building-level", 2),
    Counter(3, 'a', "T1+ savaş gemisi üret", "Produce a T1+ combat ship", "combat-tier", 1),
    Counter(3, 'b', "Kaynak binası 3", "Resource building 3", "resource-building-level", 3),
    Building(4, 'a', "Robot Dökümhanesi 1", "Robot Foundry 1", "building:RobotFoundry", 1),
    Building(4, 'b', "Void Barikatı 3", "Void Barrier 3", "building:VoidBarrier", 3),
    Counter(5, 'a', "Bir araştırma tamamla", "Complete research", "research-levels", 1),
    Counter(5, 'b', "T2+ savaş gemisi üret", "Produce a T2+ combat ship", "combat-tier", 2),
    Counter(6, 'a', "Kaynak binası 5", "Resource building 5", "resource-building-level", 5),
    Counter(6, 'b', "5 av zaferi", "Win 5 hunts", "hunt", 5),
    Building(7, 'a', "Depo 1", "Warehouse 1", "building:Warehouse", 1),
    Building(7, 'b', "Lojistik 1", "Logistics 1", "building:Logistics", 1),
    Building(8, 'a', "Elçilik 1", "Embassy 1", "building:DiplomacyCenter", 1),
    Counter(8, 'b', "20 robot üret", "Produce 20 robots", "produced:Unit_Robot", 20),
    Counter(9, 'a', "T3+ savaş gemisi üret", "Produce a T3+ combat ship", "combat-tier", 3),
    Counter(9, 'b', "100 ton savaş gemisi üret", "Produce 100 tonnes of combat ships", "combat-tonnage", 100),
    Counter(10, 'a', "Mavi+ ekipman üret", "Craft Blue+ equipment", "craft-rarity", 1),
    Counter(10, 'b', "DSSA: 10 farklı aşama", "DSSA: 10 distinct stages", "dssa-stages", 10),
    Counter(11, 'a', "5 Salvager üret", "Produce 5 Salvagers", "produced:Unit_Salvager", 5),
    Counter(11, 'b', "Yüklü enkaz dönüşü", "Return with salvage cargo", "salvage-return", 1),
    Counter(12, 'a', "10 Hauler üret", "Produce 10 Haulers", "produced:Unit_Hauler", 10),
    Building(12, 'b', "Derin Uzay Ağı 3", "Deep Space Array 3", "building:DeepSpaceArray", 3),
    Counter(13, 'a', "T4+ savaş gemisi üret", "Produce a T4+ combat ship", "combat-tier", 4),
    Counter(13, 'b', "Bir ekipmanı 5 yap", "Equipment level 5", "equipment-level", 5),
    Counter(14, 'a', "Bir Casus Dronu üret", "Produce a Spy Drone", "produced:Unit_SpyDrone", 1),
    Counter(14, 'b', "Geçerli istihbarat raporu", "Complete an intelligence report", "intelligence-report", 1),
    Building(15, 'a', "Füzyon Reaktörü 1", "Fusion Reactor 1", "building:FusionReactor", 1),
    Counter(15, 'b', "Mor+ ekipman üret", "Craft Purple+ equipment", "craft-rarity", 2),
    Building(16, 'a', "Void Barikatı 15", "Void Barrier 15", "building:VoidBarrier", 15),
    Building(16, 'b', "Savunma Kontrolü 5", "Defense Control 5", "building:DefenseControl", 5),
    Counter(17, 'a', "T5+ savaş gemisi üret", "Produce a T5+ combat ship", "combat-tier", 5),
    Counter(17, 'b', "Aynı kaptanda 2P set", "Active 2P set on one captain", "set-pieces", 2),
    Building(18, 'a', "Lojistik 5", "Logistics 5", "building:Logistics", 5),
    Counter(18, 'b', "20 araştırma seviyesi", "Complete 20 research levels", "research-levels", 20),
    Building(19, 'a', "Depo 10", "Warehouse 10", "building:Warehouse", 10),
    Counter(19, 'b', "50 av zaferi", "Win 50 hunts", "hunt", 50),
    Building(20, 'a', "Sığınak 1", "Shelter 1", "building:Shelter", 1),
    Counter(20, 'b', "Mor/Turuncu ekipman 15", "Purple/Orange equipment 15", "purple-level", 15),
    Counter(21, 'a', "Bir kaynak çatısı 21", "Resource building level 21", "resource-building-level", 21),
    Counter(21, 'b', "T6+ savaş gemisi üret", "Produce a T6+ combat ship", "combat-tier", 6),
    Counter(22, 'a', "250 ton tier'lı sivil gemi üret", "Produce 250 tonnes of tiered civilian ships", "civil-tonnage",
            250),
    Counter(22, 'b', "Mor/Turuncu ekipman 20", "Purple/Orange equipment 20", "purple-level", 20),
    Counter(23, 'a', "Aynı kaptanda 4P set", "Active 4P set on one captain", "set-pieces", 4),
    Building(23, 'b', "Savunma Kontrolü 10", "Defense Control 10", "building:DefenseControl", 10),
    Counter(24, 'a', "T7+ savaş gemisi üret", "Produce a T7+ combat ship", "combat-tier", 7),
    Counter(24, 'b', "DSSA: 100 farklı aşama", "DSSA: 100 distinct stages", "dssa-stages", 100),
    Counter(25, 'a', "Void/Füzyon reaktörü 25", "Void/Fusion reactor 25", "reactor-level", 25),
    Counter(25, 'b', "50 araştırma seviyesi", "Complete 50 research levels", "research-levels", 50),
    Counter(26, 'a', "T8+ savaş gemisi üret", "Produce a T8+ combat ship", "combat-tier", 8),
    Counter(26, 'b', "Turuncu ekipman üret", "Craft Orange equipment", "craft-rarity", 3),
    Counter(27, 'a', "Bir kaptanı 100 yap", "Captain level 100", "captain-level", 100),
    Counter(27, 'b', "5.000 ton savaş gemisi üret", "Produce 5,000 tonnes of combat ships", "combat-tonnage", 5000),
    Counter(28, 'a', "T9+ savaş gemisi üret", "Produce a T9+ combat ship", "combat-tier", 9),
    Counter(28, 'b', "Turuncu ekipman 20", "Orange equipment 20", "orange-level", 20),
    Building(29, 'a', "Sığınak 10", "Shelter 10", "building:Shelter", 10),
    Counter(29, 'b', "200 av zaferi", "Win 200 hunts", "hunt", 200),
    QuestGrowthGoal{30,
                    'a',
                    "T10 Protokolü ve T10 savaş gemisi",
                    "T10 Protocol and T10 combat ship",
                    "combat-tier",
                    10,
                    {},
                    "t10-protocol",
                    1},
    Counter(30, 'b', "Turuncu ekipman 40", "Orange equipment 40", "orange-level", 40),
};

}  // namespace

// Gives out the table itself, not a copy. It is a compile-time constant that lives as long as the
// program, so references to its entries stay valid.
const std::array<QuestGrowthGoal, QuestGrowthGoals::Count>& QuestGrowthGoals::All() { return Goals; }

// Built from level and letter, not from the position in the table: level 12 with letter b gives
// "growth:12:b". Reordering entries leaves ids unchanged, while a new level or letter gives the
// goal a new id. The pair must stay unique, since two goals sharing it would get the same id.
std::string QuestGrowthGoals::Id(const QuestGrowthGoal& goal) {
  return "growth:" + std::to_string(goal.Level) + ":" + goal.Letter;
}

}  // namespace QuarnHalvane::Quests
