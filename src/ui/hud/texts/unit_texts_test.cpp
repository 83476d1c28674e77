/*
 * Checks the unit texts of a running offline HUD: names and tier marks, the sentence for a refused
 * production, and the check and cost that apply when an alliance fund may pay. Tests reach the
 * texts through a fixture that starts the HUD in one language and must be started before the first
 * text is read. The first two tests compare strings in Turkish and English. The last one changes
 * the session behind the HUD step by step, from a colony without the producer to one whose fund
 * pays, so the order of its steps matters.
 */
#include "ui/hud/texts/unit_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {
namespace {

using Economy::UnitProductionResult;

// Turns a cost list into pairs that compare with ==, so two costs can be checked in one
// expectation. Resources are compared by pointer, so both lists have to take their definitions
// from the same database, and entries have to stand in the same order.
std::vector<std::pair<const Core::ResourceDefinition*, double>> Amounts(const std::vector<Core::ResourceAmount>& cost) {
  std::vector<std::pair<const Core::ResourceDefinition*, double>> amounts;
  for (const Core::ResourceAmount& entry : cost) amounts.emplace_back(entry.resource, entry.amount);
  return amounts;
}

// Owns the HUD of a test and the frame driver it runs on. The HUD and its session come from the
// OfflineHud base, and a test has none until it calls Start.
class UnitTextsTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // Ends a HUD that is already running before it starts the next, so a test can call this in a
  // loop to change the language.
  void Start(bool english) {
    if (hud) End(frames);
    ASSERT_TRUE(StartHud(frames, english));
  }
  // The destructor's body runs before the members are destroyed, so the frame driver is still
  // there for the HUD to end on.
  ~UnitTextsTest() override {
    if (hud) End(frames);
  }
  // Looks the texts up through the current HUD at each call, so a restart leaves no stale
  // reference behind. It dereferences `hud`, so Start has to come first.
  UnitTexts& Texts() { return hud->Units(); }
  Testing::FrameDriver frames;
};

TEST_F(UnitTextsTest, TitlesComeFromTheTierTableThenTheGameDataThenTheId) {
  // `plain` is the title asked for without a tier, `title` the one with the tier, and `label` adds
  // the tier mark, as in "Resilient Guardian" and "Resilient Guardian · T3".
  struct Case {
    const char* unit;
    int32_t tier;
    bool english;
    const char* plain;
    const char* title;
    const char* label;
  };
  const std::vector<Case> cases = {
      {"Unit_Robot", 3, false, "Robot", "Güçlendirilmiş Robot", "Güçlendirilmiş Robot · T3"},
      {"Unit_Guardian", 3, true, "Guardian", "Resilient Guardian", "Resilient Guardian · T3"},
      // The ark has no tiers, yet its name is the table's.
      {"Unit_Ark", 1, true, "Ark", "Ark", "Ark"},
      // A tier outside the table keeps the base name and no tier mark.
      {"Unit_Raider", 11, false, "Akıncı", "Akıncı", "Akıncı"},
      // An id from a save that the game does not know reads as itself.
      {"Unit_<b>Mystery</b>", 2, true, "Unit_<b>Mystery</b>", "Unit_<b>Mystery</b>", "Unit_<b>Mystery</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    // The language is chosen when the HUD starts, so a case gets a HUD of its own.
    Start(c.english);
    EXPECT_EQ(Texts().UnitTitle(c.unit), c.plain);
    EXPECT_EQ(Texts().UnitTitle(c.unit, c.tier), c.title);
    EXPECT_EQ(Texts().UnitLabel(c.unit, c.tier), c.label);
  }
}

// The expected text depends on the tier as well as on the result: TierLocked at tier 2 names
// Command Centre 5, while ProducerLevelTooLow at tier 3 names producer level 8.
TEST_F(UnitTextsTest, EveryRefusalSaysWhyInBothLanguages) {
  struct Case {
    UnitProductionResult result;
    int32_t tier;
    const char* tr;
    const char* en;
  };
  // Success has no reason and gives an empty text. The value 99 is outside the named results and
  // must read like InvalidQuantity, so an unknown result still tells the player something.
  const std::vector<Case> cases = {
      {UnitProductionResult::Success, 1, "", ""},
      {UnitProductionResult::TierLocked, 2, "Gerekli Komuta Merkezi: 5", "Required Command Centre: 5"},
      {UnitProductionResult::ProducerMissing, 1, "Önce üretici binayı kur.", "Build its producer first."},
      {UnitProductionResult::ProducerNotReady, 1, "Bina inşaatı sürüyor.", "Producer construction is in progress."},
      {UnitProductionResult::NoCanonicalCost, 1, "Birim maliyeti tanımlanmamış.", "Unit cost is not defined."},
      {UnitProductionResult::ExceedsCapacity, 1, "Parti kapasitesi aşıldı.", "Batch capacity exceeded."},
      {UnitProductionResult::LaneBusy, 1, "Bu üretim hattı meşgul.", "This lane is busy."},
      {UnitProductionResult::LaneAwaitingCollection, 1, "Önce tamamlanan işi topla.",
       "Collect the completed job first."},
      {UnitProductionResult::CannotAfford, 1,
       "Kaynak yetersiz. Maliyet ve Mevcut'u karşılaştır. Görev ödüllerini ve Eşyalar'daki paketleri kontrol et.",
       "Insufficient resources. Compare cost and Owned. Check mission rewards and resource packs in Items."},
      {UnitProductionResult::NotEnoughDamaged, 1, "Seçilen adette hasarlı birim yok.", "Not enough damaged units."},
      {UnitProductionResult::NotAvailableInCurrentPhase, 1,
       "Casusluk görevi henüz bağlı olmadığı için bu birim üretime kapalı.",
       "Espionage is not connected; this unit cannot be produced yet."},
      {UnitProductionResult::ProducerLevelTooLow, 3, "Gerekli üretici bina seviyesi: 8", "Required producer level: 8"},
      {UnitProductionResult::T10ResearchRequired, 10, "T10 Protokolünü tamamla — aşama 0/10",
       "Complete T10 Protocol — stage 0/10"},
      {UnitProductionResult::InvalidQuantity, 1, "Seçilen birim, kademe veya adet kullanılamıyor.",
       "Selected unit, tier or amount is unavailable."},
      {static_cast<UnitProductionResult>(99), 1, "Seçilen birim, kademe veya adet kullanılamıyor.",
       "Selected unit, tier or amount is unavailable."},
  };
  // One HUD per language serves the whole table, since asking for a reason leaves nothing behind
  // that the next case depends on.
  for (bool english : {false, true}) {
    Start(english);
    for (const Case& c : cases) {
      // The trace shows the result as its number, which tells apart the two cases that share one
      // sentence.
      SCOPED_TRACE(static_cast<int>(c.result));
      EXPECT_EQ(Texts().UnitWorkReason(c.result, "Unit_Robot", c.tier), english ? c.en : c.tr);
    }
  }
}

// Walks one colony through the refusals in order: no producer, then no resources, then a fund that
// lowers the cost. The hook is set late on purpose, so the first half shows the answers without a
// fund.
TEST_F(UnitTextsTest, TheFundCheckIsTheLanesOwnUntilAFundLowersTheCost) {
  Start(false);
  // A new colony has no Robot Foundry: nothing the fund does gets round that.
  EXPECT_EQ(Texts().FundProductionCheck("Unit_Robot", 1, 1), UnitProductionResult::ProducerMissing);
  Economy::ResourceInventory& inventory = *session->Inventory();
  const Core::GameDatabase& database = *session->Database();
  // An empty snapshot leaves the colony without stock, so once the foundry stands the refusal can
  // come from the cost.
  inventory.LoadFromSnapshot({});
  // The foundry is created idle, not under construction; otherwise the check would stop at the
  // producer and never reach the cost.
  session->Buildings()->Create(database.GetBuilding("RobotFoundry"),
                               *session->Buildings()->NextFixedSlot(database.GetBuilding("RobotFoundry")), 1,
                               Core::ConstructionState::Idle);
  EXPECT_EQ(Texts().FundProductionCheck("Unit_Robot", 1, 1), UnitProductionResult::CannotAfford);
  // With no fund hook set, the cost for two robots must equal the production service's own cost
  // for the same unit, tier and amount.
  EXPECT_EQ(Amounts(Texts().FundProductionCost("Unit_Robot", 1, 2)),
            Amounts(session->UnitProduction()->ProductionCost("Unit_Robot", 1, 2)));

  // The hook below captures this list by reference, so assigning to it later changes the fund's
  // answer without setting the hook again. It starts empty, and an empty list inside the optional
  // means that nothing is left to pay, unlike nullopt, which holds no list at all.
  std::vector<Core::ResourceAmount> funded;
  hud->Context().HooksOf<AllianceEconomyHooks>().FundProductionCost =
      [&](const std::string&, int32_t, int32_t) -> std::optional<std::vector<Core::ResourceAmount>> { return funded; };
  EXPECT_EQ(Texts().FundProductionCheck("Unit_Robot", 1, 1), UnitProductionResult::Success)
      << "the fund pays all of it";
  // The colony owns nothing, so even a remainder of 1 Metal is more than it can pay.
  funded = {{database.GetResource("Metal"), 1}};
  EXPECT_EQ(Texts().FundProductionCheck("Unit_Robot", 1, 1), UnitProductionResult::CannotAfford)
      << "what the fund leaves is still too much";
  // The cost shown is the hook's remainder, not the lane's full cost.
  EXPECT_EQ(Amounts(Texts().FundProductionCost("Unit_Robot", 1, 1)), Amounts(funded));
  // Other refusals stand whatever the fund says.
  EXPECT_EQ(Texts().FundProductionCheck("Unit_Robot", 1, 0), UnitProductionResult::InvalidQuantity);
}

}  // namespace
}  // namespace QuarnHalvane::UI
