// VIP and the premium shop as the session wires them, over the shipped game data: an old ladder
// migrated and published once while the services are built, saves that keep their bytes, and a
// purchase behind the playtest gate.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>

#include "core/beta_recruitment_rules.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/save/game_save_data.h"
#include "economy/production/production_system.h"
#include "economy/store/velix_store.h"
#include "economy/store/velix_store_local.h"
#include "economy/store/vip_rewards.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/vip_progression.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "quests/quest_service.h"
#include "session/game_session.h"
#include "session/local_playtest_tools.h"
#include "session/session_test_support.h"
#include "session/session_vip_port.h"
#include "session/session_vocabulary.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

// Fixed rather than read from the machine, so weeks and reset days worked out from it are the same
// on each run. Reloads below use Start + 60, a minute later.
constexpr int64_t Start = 1'767'000'000;

// Counts by source, so a ladder published twice, with its entries added instead of replaced, would
// show up as more than 13.
int32_t LadderEntries(Testing::SessionColony& colony) {
  int32_t count = 0;
  for (const auto& modifier : colony.Production().Modifiers())
    if (modifier.SourceId() == Economy::VipProgression::ModifierSource) ++count;
  return count;
}

// Uses the profile saves are written with, so comparing two of these strings compares the saves
// byte for byte.
std::string TextOf(const GameSaveData& save) { return save.ToJsonText(Engine::Json::Profile::Save); }

// The checks are EXPECTs: text that fails to read marks the test failed, but the record is still
// returned, perhaps partly filled, and the caller goes on.
GameSaveData Read(const std::string& text) {
  GameSaveData save;
  Engine::Json::ReadContext context;
  EXPECT_TRUE(save.ReadFrom(Engine::Json::Parse(text).Value, context));
  EXPECT_FALSE(context.HasIssues());
  return save;
}

// Both hooks hold references, so gate and saves must outlive the port. Availability is asked again
// at each call, which lets a test open the gate after the port is built. The save hook writes
// nothing: it counts the call and returns nullopt, meaning no error.
SessionVipPort PortOf(Testing::SessionColony& colony, const GameSession& gate, int32_t& saves) {
  SessionVipPort::Hooks hooks;
  hooks.playtestAvailable = [&gate] { return LocalPlaytestTools::IsAvailable(gate); };
  hooks.save = [&saves]() -> std::optional<std::string> {
    ++saves;
    return std::nullopt;
  };
  return SessionVipPort(colony.services, std::move(hooks));
}

TEST(VipSessionTest, AnOldLadderMigratesOnceAndSavesKeepTheirBytes) {
  const std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  std::string old;
  {
    // The scope ends this colony before the next is built, so the edited text is all that passes
    // between them.
    Testing::SessionColony fresh(*database, Start);
    EXPECT_EQ(LadderEntries(fresh), 13);
    GameSaveData save = fresh.Save();
    // Three fields of a new save are set back, leaving the VIP ladder as the one old part of it.
    save.Progression.VipLadderVersion = 2;
    save.Progression.VipLevel = 3;
    save.Progression.VipPoints = 1'000;
    old = TextOf(save);
  }
  Testing::SessionColony loaded(*database, Start + 60, Read(old));
  EXPECT_EQ(loaded.services.progression->VipLevel, 3);
  // Migration keeps level 3 and lifts its points from 1,000 to 9,666. The version must be stored
  // as 5 along with them, or the next load would take 9,666 for old points and convert them again.
  EXPECT_EQ(loaded.services.progression->VipPoints, 9'666);
  EXPECT_EQ(loaded.services.progression->VipLadderVersion, 5);
  EXPECT_EQ(LadderEntries(loaded), 13);
  EXPECT_FLOAT_EQ(
      loaded.Production().ModifierService().GetMultiplier(ModifierTarget::ResourceProduction, Start + 60, "Metal"),
      1.03f);

  // The reference is the save written after migration, not the old text, which has other points
  // and another version. Loading and saving must then reproduce it exactly, twice over.
  const std::string first = TextOf(loaded.Save());
  Testing::SessionColony again(*database, Start + 60, Read(first));
  EXPECT_EQ(again.services.progression->VipPoints, 9'666);
  EXPECT_EQ(LadderEntries(again), 13);
  const std::string second = TextOf(again.Save());
  EXPECT_EQ(second, first);
  Testing::SessionColony third(*database, Start + 60, Read(second));
  EXPECT_EQ(third.services.progression->VipPoints, 9'666);
  EXPECT_EQ(LadderEntries(third), 13);
  EXPECT_EQ(TextOf(third.Save()), first);
}

TEST(VipSessionTest, PointsBoughtBehindTheGateRaiseTheLevelAndComeBackTyped) {
  const std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  // This session is separate from the colony and is used just to ask whether the playtest tools
  // are available.
  GameSession gate;
  int32_t saves = 0;
  SessionVipPort port = PortOf(colony, gate, saves);
  const int64_t week = Economy::VelixStore::Week(Start);
  // The balance covers the price of 1,000, so the refusals below cannot come from a lack of
  // diamonds. It is read after the grant, whatever a new colony starts with.
  colony.services.wallet->Grant(2'000);
  const int64_t balance = colony.services.wallet->Balance();
  // A copy, not a reference: the live record is compared with it after the refused calls.
  const PlayerProgressionData before = *colony.services.progression;

  // Closed in every build: each local operation refuses and changes nothing.
  EXPECT_EQ(Economy::VelixStoreLocal::Buy(port, "vip-points-1000", "t1", 1, week, 1'000),
            "Satın almak için hesabını bağla.");
  EXPECT_EQ(Economy::VelixStoreLocal::OpenPack(port, "t1", "Metal", "o1", 1), "Paketi kullanmak için hesabını bağla.");
  EXPECT_FALSE(Economy::VipProgression::ClaimLogin(port));
  EXPECT_FALSE(Economy::VipProgression::Upgrade(port, 0, &Core::BetaRecruitmentRules::Approved()));
  EXPECT_FALSE(Economy::VipRewards::Daily(port));
  EXPECT_FALSE(Economy::VipRewards::Activity(port));
  EXPECT_FALSE(Economy::VipRewards::Buy(port, 1, "Metal"));
  EXPECT_EQ(*colony.services.progression, before);
  EXPECT_EQ(colony.services.wallet->Balance(), balance);
  EXPECT_EQ(saves, 0);

  // The port built above sees the change at once, because its hook asks at each call.
  Testing::LocalPlaytestToolsSeam::Open(true);
  // What has no receiver in this build yet refuses with nothing spent; no quest points today.
  EXPECT_EQ(Economy::VelixStoreLocal::Buy(port, "resource-choice-1", "t0", 1, week, 12), "Üretim referansı gerekli.");
  EXPECT_FALSE(Economy::VipRewards::Activity(port));
  EXPECT_EQ(*colony.services.progression, before);
  EXPECT_EQ(colony.services.wallet->Balance(), balance);

  // Returns the refusal text, so nullopt means bought. The id "t1" was refused while the gate was
  // closed and is accepted here, so a refusal does not use an id up. The 1,000 points bring level
  // 1.
  ASSERT_EQ(Economy::VelixStoreLocal::Buy(port, "vip-points-1000", "t1", 1, week, 1'000), std::nullopt);
  EXPECT_EQ(colony.services.wallet->Balance(), balance - 1'000);
  EXPECT_EQ(colony.services.progression->VipLevel, 1);
  EXPECT_EQ(saves, 1);
  // The new level's bonus counts straight away, with no reload between purchase and query.
  EXPECT_FLOAT_EQ(colony.Production().ModifierService().GetMultiplier(ModifierTarget::ConstructionSpeed,
                                                                      colony.clock.Clock().Now()),
                  1.02f);
  EXPECT_TRUE(Economy::VipRewards::Daily(port));
  EXPECT_EQ(saves, 2);

  // Goes through text, so the receipt's fields must survive writing and parsing, not just a copy
  // in memory.
  const GameSaveData reread = Read(TextOf(colony.Save()));
  const VelixStoreReceipt& receipt = reread.Progression.VelixStore.Receipts.at("t1");
  EXPECT_EQ(receipt.Product, "vip-points-1000");
  EXPECT_EQ(receipt.Item, "VipPoints");
  EXPECT_EQ(receipt.Cost, 1'000);
  EXPECT_EQ(receipt.Count, 1'000);
  EXPECT_EQ(receipt.Week, week);
  EXPECT_EQ(reread.Progression.VipPoints, 1'000);
  Testing::SessionColony restored(*database, Start, reread);
  // Compares the whole store record, including what the field checks above leave out.
  EXPECT_EQ(restored.services.progression->VelixStore, colony.services.progression->VelixStore);
}

// A level the ladder does not reach is one no game writes: it loads as the ladder's top, with a
// warning, and the login claim and the next save keep the top.
TEST(VipSessionTest, AStoredLevelAboveTheLadderLoadsAsItsTopThroughTheLoginClaim) {
  const std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  std::string text;
  {
    Testing::SessionColony fresh(*database, Start);
    GameSaveData save = fresh.Save();
    save.Progression.VipLevel = 15;
    save.Progression.VipPoints = 26'000'000;
    text = TextOf(save);
  }
  // Must exist before the next line, since the warning is logged while the save is read and the
  // colony built.
  Engine::LogCapture log;
  Testing::SessionColony colony(*database, Start + 60, Read(text));
  EXPECT_EQ(colony.services.progression->VipLevel, Economy::VipProgression::MaxLevel);
  EXPECT_TRUE(log.Contains("Progression.VipLevel was 15, above the most it may hold (12); it reads 12."));
  GameSession gate;
  int32_t saves = 0;
  SessionVipPort port = PortOf(colony, gate, saves);
  Testing::LocalPlaytestToolsSeam::Open(true);
  // The claim succeeds at the top level, yet the level stays 12 and the points are still
  // 26,000,000 in the next save.
  ASSERT_TRUE(Economy::VipProgression::ClaimLogin(port));
  Testing::LocalPlaytestToolsSeam::Open(false);
  EXPECT_EQ(colony.services.progression->VipLevel, Economy::VipProgression::MaxLevel);
  EXPECT_EQ(saves, 1);
  const GameSaveData reread = Read(TextOf(colony.Save()));
  EXPECT_EQ(reread.Progression.VipLevel, Economy::VipProgression::MaxLevel);
  EXPECT_EQ(reread.Progression.VipPoints, 26'000'000);
}

// VIP's items and packs go into the quest journal and come back from the save; its activity
// reward reads today's quest points.
TEST(VipSessionTest, RewardsGoIntoTheQuestJournalAndTheActivityReadsTodaysPoints) {
  const std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::SessionColony colony(*database, Start);
  GameSession gate;
  int32_t saves = 0;
  SessionVipPort port = PortOf(colony, gate, saves);
  Testing::LocalPlaytestToolsSeam::Open(true);
  Quests::QuestService& quests = *colony.services.quests;
  colony.services.progression->VipLevel = 3;
  // Two are held beforehand, so the 5 expected below proves that rewards add to a count instead of
  // replacing it.
  quests.Journal().Speedups = {{5, 2}};

  colony.services.wallet->Grant(100);
  ASSERT_TRUE(Economy::VipRewards::Daily(port));
  ASSERT_TRUE(Economy::VipRewards::Buy(port, 1, "Metal"));
  ASSERT_EQ(Economy::VelixStoreLocal::Buy(port, "speed-general-60", "t0", 1, Economy::VelixStore::Week(Start), 12),
            std::nullopt);
  // Copied by value because the save it comes from is a temporary that ends with this statement.
  const QuestJournal saved = colony.Save().Quests->Journal;
  EXPECT_EQ(saved.Speedups, (std::map<int32_t, int32_t>{{5, 5}, {60, 1}}));
  // The kind the journal held no entry of starts empty.
  EXPECT_EQ(saved.TypedSpeedups, (std::map<std::string, std::map<int32_t, int32_t>>{{"Construction", {{60, 2}}}}));
  ASSERT_TRUE(saved.Packs.contains("vip-pack:1"));
  EXPECT_EQ(saved.Packs.at("vip-pack:1").Metal, 25'000);
  EXPECT_EQ(saved.Packs.at("vip-pack:1").Ionex, 0);

  // A journal count at the top of its range takes no more.
  quests.Journal().Speedups[5] = std::numeric_limits<int32_t>::max();
  // Reopens the daily reward, so the refusal that follows comes from the full count and not from a
  // reward already taken today.
  colony.services.progression->VipDailyRewardDay = 0;
  EXPECT_FALSE(Economy::VipRewards::Daily(port));
  EXPECT_EQ(colony.Save().Quests->Journal.Speedups.at(5), std::numeric_limits<int32_t>::max());

  // Points of today's rows only: the same counters yesterday give none.
  const int64_t today = GameResetCalendar::Day(colony.clock.Clock().Now());
  struct Case {
    const char* Name;
    int64_t Day;
    std::map<std::string, double> Counters;
    bool Rewarded;
  };
  // "Yesterday" and "Enough" have the same counters, so the day alone decides between them;
  // "BelowFifty" differs from "Enough" in its hunts, 1 against 8. The refusals run first, so
  // neither can be due to a reward already granted.
  const Case cases[] = {
      {"Yesterday", today - 1, {{"login", 1}, {"hunt", 8}}, false},
      {"BelowFifty", today, {{"login", 1}, {"hunt", 1}}, false},
      {"Enough", today, {{"login", 1}, {"hunt", 8}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Leaves the case's own row as the journal's only day, so points from an earlier case cannot
    // count.
    quests.Journal().Days.clear();
    QuestDay& day = quests.Journal().Days[c.Day];
    day.Day = c.Day;
    day.Unlocked = true;
    day.Counters = c.Counters;
    EXPECT_EQ(port.QuestPointsToday(), c.Day == today ? quests.DailyPoints(today) : 0);
    EXPECT_EQ(Economy::VipRewards::Activity(port), c.Rewarded);
  }
  // The journal still holds the "Enough" row here, which confirms that the rewarded case really
  // reached 50.
  EXPECT_GE(quests.DailyPoints(today), 50);
}

}  // namespace
}  // namespace QuarnHalvane::Session
