/*
 * Runs SpeedupInventory's static functions against a fake session whose public fields set up the
 * stock, jobs, rights and blocking states, and record saves, server commands and arena uses. The
 * tests go from counting, through using an item locally or through a server, to the conversion.
 * The table-driven tests build a new session for each row, so no row sees another's changes.
 * Refusals are checked by their side effects as well as by the returned value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/speedup_inventory.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "testing/fake_speedup_session.h"

// The speed-up stock as the game sees it, one item used on a named job, and the workshop's
// conversion.
namespace QuarnHalvane::Economy {
namespace {

using K = SpeedupKind;
using Testing::FakeSpeedupJob;
using Testing::FakeSpeedupSession;

// Jobs are matched by the whole key: one refusal row uses the same text ending in 901 and must
// find nothing.
constexpr const char* Key = "building:b7:5:900";

std::string Compact(const Engine::Json::Value& value) { return Engine::Json::WriteCompact(value); }

TEST(SpeedupInventoryTest, CountsAndDurationsFollowTheSourceInUse) {
  FakeSpeedupSession session;
  // Besides a normal stack this holds a negative count and two entries with minutes below 1. None
  // of those three may be counted or listed.
  session.journal[K::General] = {{5, 2}, {15, -3}, {0, 4}, {-5, 1}};
  session.journal[K::Research] = {{60, 1}};
  session.arenaItems = {{"GeneralSpeedup60Minutes", 1}, {"GeneralSpeedup10Minutes", 0}};
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 5), 2);
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 15), 0);
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 0), 0);
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, -5), 0);
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 60), 1);
  EXPECT_EQ(SpeedupInventory::Count(session, K::Construction, 60), 0);
  // 5 comes from the journal and 60 from the arena reward. 15 has a negative count and the arena's
  // 10 is at zero, so both are left out.
  EXPECT_EQ(SpeedupInventory::Durations(session, K::General), (std::vector<int32_t>{5, 60}));
  EXPECT_EQ(SpeedupInventory::Durations(session, K::Research), (std::vector<int32_t>{60}));
  EXPECT_TRUE(SpeedupInventory::Durations(session, K::Construction).empty());
  EXPECT_EQ(SpeedupInventory::Stock(session, K::Construction), nullptr);

  // A server view hides the arena rewards.
  session.hasView = true;
  // No server is configured yet, so the journal still counts and only the arena's 60 disappears.
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 60), 0);
  EXPECT_EQ(SpeedupInventory::Durations(session, K::General), (std::vector<int32_t>{5}));

  // With a server only its items count: below 0 as 0, sums held at the 64-bit maximum.
  session.configured = true;
  // The two Research ids name the same item in singular and plural, so their counts are added and
  // INT64_MAX + 5 has to stop at INT64_MAX. "Helmet" is not a speed-up and must be passed over.
  session.items = ServerItemCounts{{"ResearchSpeedup1Minute", INT64_MAX},
                                   {"ResearchSpeedup1Minutes", 5},
                                   {"GeneralSpeedup5Minutes", -4},
                                   {"GeneralSpeedup10Minutes", 3},
                                   {"Helmet", 7}};
  EXPECT_EQ(SpeedupInventory::Count(session, K::Research, 1), INT64_MAX);
  // The journal still holds two of these, so 0 also shows that it is not consulted once a server
  // is configured.
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 5), 0);
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 10), 3);
  EXPECT_EQ(SpeedupInventory::Durations(session, K::General), (std::vector<int32_t>{10}));
  EXPECT_EQ(SpeedupInventory::Durations(session, K::Research), (std::vector<int32_t>{1}));
  session.items.reset();
  EXPECT_EQ(SpeedupInventory::Count(session, K::General, 10), 0);

  EXPECT_EQ(SpeedupInventory::ArenaItem(5), "GeneralSpeedup5Minutes");
  EXPECT_EQ(SpeedupInventory::ArenaItem(60), "GeneralSpeedup60Minutes");
  EXPECT_EQ(SpeedupInventory::ArenaItem(15), std::nullopt);
}

TEST(SpeedupInventoryTest, AnItemShortensTheJobItFitsAndIsTakenOnce) {
  struct Case {
    const char* name;
    K item;
    K job;
    bool fits;
  };
  const Case cases[] = {
      {"a General item fits a construction", K::General, K::Construction, true},
      {"a General item fits a repair", K::General, K::Repair, true},
      {"a typed item fits its own kind", K::Research, K::Research, true},
      {"a research item does not fit a construction", K::Research, K::Construction, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSpeedupSession session;
    FakeSpeedupJob job{900};
    // The job is listed under the row's kind, which decides whether a typed item fits it.
    session.jobs = {job.Listed(Key, c.job)};
    session.journal[c.item] = {{5, 2}};
    EXPECT_EQ(SpeedupInventory::Use(session, c.item, 5, Key), c.fits);
    // One of the two items is taken when it fits. Its 5 minutes reach the job as a single call of
    // 300 seconds, followed by one save; a misfit leaves both items and makes no call.
    EXPECT_EQ(session.journal[c.item][5], c.fits ? 1 : 2);
    EXPECT_EQ(job.applied, c.fits ? std::vector<int64_t>{300} : std::vector<int64_t>{});
    EXPECT_EQ(session.saves, c.fits ? 1 : 0);
  }
}

TEST(SpeedupInventoryTest, EachRefusalLeavesTheStockAndTheJobAlone) {
  struct Case {
    const char* name;
    // Changes one thing in a setup that would otherwise succeed, so the refusal can be put down to
    // that change. Rows about the key or the minutes leave it empty and set those fields instead.
    std::function<void(FakeSpeedupSession&, FakeSpeedupJob&)> arrange;
    std::string key = Key;
    int32_t minutes = 5;
  };
  const Case cases[] = {
      {"the server owns the economy but none is configured", [](auto& s, auto&) { s.serverOwns = true; }},
      {"the save is blocked", [](auto& s, auto&) { s.saveBlocked = "blocked"; }},
      {"the client is busy", [](auto& s, auto&) { s.busy = true; }},
      {"an attack command waits", [](auto& s, auto&) { s.pendingAttack = true; }},
      {"a progress command waits", [](auto& s, auto&) { s.pendingProgress = true; }},
      {"the view lags the applied world",
       [](auto& s, auto&) {
         // A view that differs from the applied revision blocks the use, here 3 against 4. Without
         // hasView the two numbers would not be compared.
         s.hasView = true;
         s.viewRevision = 3;
         s.appliedRevision = 4;
       }},
      {"the key names nothing", [](auto&, auto&) {}, "building:b7:5:901"},
      {"minutes not held", [](auto&, auto&) {}, Key, 10},
      {"the job refuses", [](auto&, auto& j) { j.accepts = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSpeedupSession session;
    FakeSpeedupJob job{900};
    session.jobs = {job.Listed(Key, K::Construction)};
    session.journal[K::General] = {{5, 1}};
    c.arrange(session, job);
    EXPECT_FALSE(SpeedupInventory::Use(session, K::General, c.minutes, c.key));
    // Compares the whole map, so a stray entry for minutes not held would fail too. When the job
    // itself refuses, the item has been taken and given back, and the count must be 1 again.
    EXPECT_EQ(session.journal[K::General], (SpeedupStock{{5, 1}}));
    EXPECT_EQ(job.remaining, 900);
    EXPECT_TRUE(session.commands.empty());
    EXPECT_EQ(session.saves, 0);
  }
}

TEST(SpeedupInventoryTest, ArenaRewardItemsCoverGeneralMinutesTheJournalLacks) {
  FakeSpeedupSession session;
  FakeSpeedupJob job{3'000};
  session.jobs = {job.Listed(Key, K::Construction)};
  // The journal is left empty, because a journal item of the same length would be used first.
  session.arenaItems = {{"GeneralSpeedup10Minutes", 1}};
  ASSERT_TRUE(SpeedupInventory::Use(session, K::General, 10, Key));
  EXPECT_EQ(job.applied, std::vector<int64_t>{600});
  EXPECT_EQ(session.arenaItems["GeneralSpeedup10Minutes"], 0);
  ASSERT_EQ(session.arenaUses.size(), 1u);
  // The request id is a new GUID written as 32 characters, without dashes.
  EXPECT_EQ(session.arenaUses[0].requestId.size(), 32u);
  EXPECT_EQ(session.arenaUses[0].job, Key);
  EXPECT_EQ(session.saves, 1);
  // Only General; and not while a server view exists.
  session.arenaItems["GeneralSpeedup10Minutes"] = 1;
  // The reward is put back first, so this refusal comes from the kind and the next one from the
  // server view, not from an empty stock.
  EXPECT_FALSE(SpeedupInventory::Use(session, K::Construction, 10, Key));
  session.hasView = true;
  EXPECT_FALSE(SpeedupInventory::Use(session, K::General, 10, Key));
  EXPECT_EQ(session.arenaItems["GeneralSpeedup10Minutes"], 1);
}

TEST(SpeedupInventoryTest, WithAServerTheItemIsTheServersCommand) {
  FakeSpeedupSession session;
  session.configured = true;
  session.hasView = true;
  // The first id matches but its count is 0, and the second has the right minutes but the wrong
  // kind. The command must therefore name the third, spelled exactly as the server lists it.
  session.items = ServerItemCounts{
      {"ConstructionSpeedup1Minute", 0}, {"GeneralSpeedup1Minutes", 2}, {"ConstructionSpeedup1Minutes", 4}};
  // The journal does not count with a server.
  session.journal[K::Construction] = {{60, 3}};
  ASSERT_TRUE(SpeedupInventory::Use(session, K::Construction, 1, Key));
  ASSERT_EQ(session.commands.size(), 1u);
  // The text is compared as a whole, so the order in which Use sets job, mode and item matters.
  EXPECT_EQ(Compact(session.commands[0]),
            R"({"job":"building:b7:5:900","mode":"item","item":"ConstructionSpeedup1Minutes"})");
  // Three of these are in the journal, but the server lists none.
  EXPECT_FALSE(SpeedupInventory::Use(session, K::Construction, 60, Key));
  session.items.reset();
  EXPECT_FALSE(SpeedupInventory::Use(session, K::Construction, 1, Key));
  session.hasView = false;
  EXPECT_FALSE(SpeedupInventory::Use(session, K::Construction, 1, Key));
  EXPECT_EQ(session.commands.size(), 1u);
  EXPECT_EQ(session.journal[K::Construction][60], 3);
}

TEST(SpeedupInventoryTest, TheWorkshopTurnsFourQuartersOfConstructionIntoThreeOfResearch) {
  FakeSpeedupSession session;
  // 2,592,000 seconds are exactly 30 days, the shortest membership accepted; a refusal row below
  // takes one second off and fails.
  session.rights = SpeedupAllianceRights{5, 1'000, 1'000 + 2'592'000};
  session.journal[K::Construction] = {{15, 6}, {5, 1}};
  session.journal[K::Research] = {{15, 1}};
  // Four items of 15 minutes are 60 minutes, and three quarters of that is 45, paid as three items
  // of 15. The one Research item already held makes four.
  EXPECT_EQ(SpeedupInventory::Convert(session, K::Construction, {{15, 4}}), std::nullopt);
  EXPECT_EQ(session.journal[K::Construction], (SpeedupStock{{15, 2}, {5, 1}}));
  EXPECT_EQ(session.journal[K::Research], (SpeedupStock{{15, 4}}));
  EXPECT_EQ(session.saves, 1);

  // 85 minutes give 63: an hour and three single minutes; the opposite stock may be absent.
  session.journal.erase(K::Construction);
  // Three quarters of 85 is 63.75, and the fraction is dropped.
  session.journal[K::Research] = {{60, 1}, {15, 1}, {10, 1}};
  EXPECT_EQ(SpeedupInventory::Convert(session, K::Research, {{60, 1}, {15, 1}, {10, 1}}), std::nullopt);
  EXPECT_EQ(session.journal[K::Construction], (SpeedupStock{{60, 1}, {1, 3}}));

  // 20 minutes would convert to 15, so the text returned here is the save's refusal and not one
  // from the conversion's own checks.
  session.saveRefusal = "Kayıt engellendi.";
  session.journal[K::Construction] = {{5, 4}};
  EXPECT_EQ(SpeedupInventory::Convert(session, K::Construction, {{5, 4}}), "Kayıt engellendi.");
}

TEST(SpeedupInventoryTest, EachConversionRefusalSaysWhyAndChangesNothing) {
  struct Case {
    const char* text;
    std::function<void(FakeSpeedupSession&)> arrange;
    // By default a row converts four of the six 15-minute Construction items, which would succeed,
    // so a row need only state what it changes.
    K kind = K::Construction;
    SpeedupStock selected = {{15, 4}};
  };
  const Case cases[] = {
      {"Bağlı kolonide sunucu envanterini kullan.", [](auto& s) { s.serverOwns = true; }},
      {"Önce bekleyen işlemi tamamla.", [](auto& s) { s.saveBlocked = "blocked"; }},
      {"Önce bekleyen işlemi tamamla.", [](auto& s) { s.busy = true; }},
      {"Önce bekleyen işlemi tamamla.", [](auto& s) { s.pendingAttack = true; }},
      {"Önce bekleyen işlemi tamamla.", [](auto& s) { s.pendingProgress = true; }},
      {"Önce bekleyen işlemi tamamla.", [](auto& s) { s.pendingAlliance = true; }},
      {"Sinyal haklarını yeniden eşitle.", [](auto& s) { s.rights.reset(); }},
      {"Birliğinize bağlı 5 Sinyal gerekir.", [](auto& s) { s.rights->ConnectedSignals = 4; }},
      {"Aynı Birlikte kesintisiz 30 gün üyelik gerekir.", [](auto& s) { s.rights->Now -= 1; }},
      {"Aynı Birlikte kesintisiz 30 gün üyelik gerekir.", [](auto& s) { s.rights->MemberSince = 0; }},
      {"Bu eşya türü dönüştürülemez.", [](auto&) {}, K::General},
      {"Bu eşya türü dönüştürülemez.", [](auto&) {}, K::Repair},
      {"Dönüştürülecek hızlandırmaları seç.", [](auto&) {}, K::Construction, {}},
      {"Hızlandırma sayısı değişti veya eşya yetersiz.", [](auto&) {}, K::Construction, {{15, 7}}},
      {"Hızlandırma sayısı değişti veya eşya yetersiz.", [](auto&) {}, K::Construction, {{60, 1}}},
      {"Hızlandırma sayısı değişti veya eşya yetersiz.", [](auto&) {}, K::Construction, {{15, 0}}},
      {"Hızlandırma sayısı değişti veya eşya yetersiz.", [](auto&) {}, K::Research, {{15, 1}}},
      {"Çıktı en az 1 dakika olmalı; eşyalar korunur.", [](auto&) {}, K::Construction, {{1, 1}}},
      {"Daha az eşya seç.",
       [](auto& s) {
         // Three items of 15 would be added, taking the stack to 2,147,483,648, one past the
         // 32-bit limit. The row after it selects so many minutes that their total would not fit
         // in 64 bits, and gets the same refusal.
         s.journal[K::Research] = {{15, 2'147'483'645}};
       }},
      {"Daha az eşya seç.",
       [](auto& s) { s.journal[K::Construction][1] = INT64_MAX; },
       K::Construction,
       {{1, INT64_MAX}, {15, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeSpeedupSession session;
    session.rights = SpeedupAllianceRights{5, 1'000, 1'000 + 2'592'000};
    session.journal[K::Construction] = {{15, 6}, {1, 1}};
    c.arrange(session);
    // Copied after arrange, so the row's own changes to the journal are part of the expected
    // state.
    const auto before = session.journal;
    EXPECT_EQ(SpeedupInventory::Convert(session, c.kind, c.selected), c.text);
    EXPECT_EQ(session.journal, before);
    EXPECT_EQ(session.saves, 0);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Economy
