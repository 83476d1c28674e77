// The arena reward inventory: every delivery granted once, items spent only when they take
// effect, participation and weekly mails recorded once, and each list held to its bound.
#include "arena/arena_reward_receiver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/save/wallet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Arena {
namespace {

// Serves both as the receiver's player and as the attacker that Ranked fills in, so matches and
// grants belong to the receiver unless a test says otherwise.
constexpr const char* Local = "player:local";

// Keeps each filing as week, rank and tokens in call order, so a test sees duplicates and wrong
// order as well as wrong values.
struct RecordingMailbox final : IArenaRewardMailbox {
  std::vector<std::tuple<int64_t, int32_t, int32_t>> filed;
  void FileArenaReward(int64_t week, int32_t rank, int32_t tokens) override { filed.emplace_back(week, rank, tokens); }
};

// Builds a match that passes every filter in ReceiveActivity as long as its day is recent enough.
// The tests then change a field or two to have it turned down.
Core::ArenaMatch Ranked(std::string id, int64_t day, int64_t sequence) {
  Core::ArenaMatch match;
  match.Id = std::move(id);
  match.AttackerId = Local;
  match.AcceptedDay = day;
  match.Sequence = sequence;
  match.EventCode = "ArenaRankedCompleted";
  return match;
}

TEST(ArenaRewardReceiverTest, ARefusedGrantIsNotRemembered) {
  struct Case {
    const char* name;
    std::string id;
    std::string owner;
    std::string item;
    int32_t count;
  };
  // Each row breaks one condition of TryGrantOnce. The frame row relies on the expiry of 0 that
  // the loop passes to every case; the counted items do not look at it.
  const Case cases[] = {
      {"another player's", "d-1", "player:other", "FluxTube10", 1},
      {"a count of 0", "d-1", Local, "FluxTube10", 0},
      {"a negative count", "d-1", Local, "FluxTube10", -2},
      {"an empty id", "", Local, "FluxTube10", 1},
      {"an unknown item", "d-1", Local, "Velix", 1},
      {"the 60-minute speed-up", "d-1", Local, "GeneralSpeedup60Minutes", 1},
      {"a frame without an expiry", "d-1", Local, "CosmeticFrame", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each row, so that no row can pass or fail through what an earlier one left
    // behind.
    Core::ArenaRewardSave save;
    ArenaRewardReceiver rewards(Local, &save);
    EXPECT_FALSE(rewards.TryGrantOnce(c.id, c.owner, c.item, c.count, 0));
    // Comparing the whole record also catches a stray item entry or a remembered delivery id, not
    // just a changed count.
    EXPECT_EQ(save, Core::ArenaRewardSave()) << "nothing is kept, so the engine offers it again";
  }
}

TEST(ArenaRewardReceiverTest, ADeliveryIsGrantedOnceAndItsRepeatSucceeds) {
  Core::ArenaRewardSave save;
  ArenaRewardReceiver rewards(Local, &save);
  EXPECT_TRUE(rewards.TryGrantOnce("w:1:tube", Local, "FluxTube10", 2, 0));
  // The id is found in Deliveries before Items is touched, so the answer is true while the count
  // stays at 2 instead of reaching 4.
  EXPECT_TRUE(rewards.TryGrantOnce("w:1:tube", Local, "FluxTube10", 2, 0));
  EXPECT_TRUE(rewards.TryGrantOnce("w:1:ten", Local, "GeneralSpeedup10Minutes", 6, 0));
  EXPECT_TRUE(rewards.TryGrantOnce("w:1:frame", Local, "CosmeticFrame", 1, 1'900'000'000));
  EXPECT_TRUE(rewards.TryGrantOnce("w:1:frame", Local, "CosmeticFrame", 1, 1'900'000'000));
  EXPECT_EQ(rewards.Count("FluxTube10"), 2);
  EXPECT_EQ(rewards.Count("GeneralSpeedup10Minutes"), 6);
  EXPECT_EQ(rewards.Count("CosmeticFrame"), 0) << "a frame is worn, not counted";
  EXPECT_EQ(save.Cosmetics.Frames.size(), 1u);
  // Five successful calls leave three ids, as the tube and the frame were each delivered twice.
  EXPECT_EQ(save.Deliveries.size(), 3u);
}

TEST(ArenaRewardReceiverTest, AGrantThatWouldOverflowOrIsNotAdmittedIsRefused) {
  Core::ArenaRewardSave save;
  // One below the maximum leaves room for exactly one more: the grant of 2 is refused without
  // keeping its id, and the grant of 1 then lands on the maximum itself.
  save.Items["FluxTube10"] = std::numeric_limits<int64_t>::max() - 1;
  ArenaRewardReceiver full(Local, &save);
  EXPECT_FALSE(full.TryGrantOnce("d-1", Local, "FluxTube10", 2, 0));
  EXPECT_TRUE(full.TryGrantOnce("d-2", Local, "FluxTube10", 1, 0));
  EXPECT_EQ(full.Count("FluxTube10"), std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(save.Deliveries.Contains("d-1"));

  Core::ArenaRewardSave gated;
  // The item and count are valid here, so only the admission callback can cause the refusal, and
  // it is asked before anything is written.
  ArenaRewardReceiver closed(Local, &gated, [](const std::string&, int64_t) { return false; });
  EXPECT_FALSE(closed.TryGrantOnce("d-1", Local, "GeneralSpeedup5Minutes", 1, 0));
  EXPECT_EQ(gated, Core::ArenaRewardSave());
}

TEST(ArenaRewardReceiverTest, ASpeedupIsSpentOnlyWhenItTakesEffectAndOncePerRequest) {
  Core::ArenaRewardSave save;
  // The 60-minute item is put into the record directly because TryGrantOnce refuses it, though
  // TryUseSpeedup spends it once it is held.
  save.Items = {{"GeneralSpeedup60Minutes", 1}, {"GeneralSpeedup5Minutes", 2}};
  ArenaRewardReceiver rewards(Local, &save);
  std::vector<int64_t> applied;
  const auto apply = [&](int64_t seconds) {
    applied.push_back(seconds);
    return true;
  };
  // Logs the seconds negated, so that a call which was refused can be told apart from one that
  // took effect.
  const auto refuse = [&](int64_t seconds) {
    applied.push_back(-seconds);
    return false;
  };

  EXPECT_TRUE(rewards.TryUseSpeedup("r-1", "GeneralSpeedup60Minutes", "building:a:2:100", apply));
  // Nothing is held any more at this point, so this passes only because the request id is looked
  // up before the count.
  EXPECT_TRUE(rewards.TryUseSpeedup("r-1", "GeneralSpeedup60Minutes", "building:a:2:100", apply))
      << "a repeat of the same use answers as the first";
  // The first call changes the job and the second the item. Either gives another intent text than
  // the one stored under r-1, so both are refused without calling apply.
  EXPECT_FALSE(rewards.TryUseSpeedup("r-1", "GeneralSpeedup60Minutes", "building:b:2:100", apply));
  EXPECT_FALSE(rewards.TryUseSpeedup("r-1", "GeneralSpeedup5Minutes", "building:a:2:100", apply));
  // One entry for four calls: the repeat and the two mismatches never reached the job.
  EXPECT_EQ(applied, (std::vector<int64_t>{3'600}));
  EXPECT_EQ(rewards.Count("GeneralSpeedup60Minutes"), 0);
  EXPECT_EQ(save.Uses.at("r-1"), R"(["GeneralSpeedup60Minutes","building:a:2:100"])");

  EXPECT_FALSE(rewards.TryUseSpeedup("r-2", "GeneralSpeedup5Minutes", "lane:x:y", refuse));
  EXPECT_EQ(rewards.Count("GeneralSpeedup5Minutes"), 2) << "a failing apply spends nothing";
  EXPECT_FALSE(save.Uses.contains("r-2"));
  // The refused attempt stored no intent under r-2, so the same id is treated as a first use and
  // now spends one of the two items.
  EXPECT_TRUE(rewards.TryUseSpeedup("r-2", "GeneralSpeedup5Minutes", "lane:x:y", apply))
      << "a use refused by its job may be tried again";

  applied.clear();
  // The rows stop at different checks in turn: a blank request id, a blank job id, an item that is
  // no speed-up, and a speed-up of which none is held.
  for (const auto& [request, item, job] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {" ", "GeneralSpeedup5Minutes", "lane:x:y"},
           {"r-3", "GeneralSpeedup5Minutes", "\t"},
           {"r-3", "FluxTube10", "lane:x:y"},
           {"r-3", "GeneralSpeedup10Minutes", "lane:x:y"},
       })
    EXPECT_FALSE(rewards.TryUseSpeedup(request, item, job, apply)) << request << " " << item << " " << job;
  // An empty function is refused along with the blank ids, before it could be called.
  EXPECT_FALSE(rewards.TryUseSpeedup("r-3", "GeneralSpeedup5Minutes", "lane:x:y", {}));
  EXPECT_TRUE(applied.empty()) << "nothing held or nothing valid reaches the job";
}

TEST(ArenaRewardReceiverTest, UsesKeepTheNewestAndTheirRepeatsStillSpendNothing) {
  Core::ArenaRewardSave save;
  // Six more than are kept, 1,030 in all, so r-0 to r-5 fall out and r-6 becomes the oldest entry
  // left.
  const int64_t uses = ArenaRewardReceiver::UsesKept + 6;
  // Exactly as many items as uses, so the count ends at 0 and the repeat below has nothing it
  // could spend.
  save.Items["GeneralSpeedup5Minutes"] = uses;
  ArenaRewardReceiver rewards(Local, &save);
  const auto apply = [](int64_t) { return true; };
  for (int64_t i = 0; i < uses; ++i)
    ASSERT_TRUE(rewards.TryUseSpeedup("r-" + std::to_string(i), "GeneralSpeedup5Minutes", "job", apply));
  EXPECT_EQ(save.Uses.size(), ArenaRewardReceiver::UsesKept);
  EXPECT_FALSE(save.Uses.contains("r-5"));
  EXPECT_TRUE(save.Uses.contains("r-6"));
  EXPECT_EQ(save.Uses.begin()->first, "r-6") << "oldest first";
  // This is r-1029, the newest use. It is answered from the kept intent although no item is left.
  EXPECT_TRUE(rewards.TryUseSpeedup("r-" + std::to_string(uses - 1), "GeneralSpeedup5Minutes", "job", apply));
  EXPECT_EQ(rewards.Count("GeneralSpeedup5Minutes"), 0);
}

TEST(ArenaRewardReceiverTest, AFluxTubeNeedsRoomForItsTenFlux) {
  constexpr int64_t Now = 1'800'000'000;
  struct Case {
    int32_t balance;
    bool used;
    int32_t after;
  };
  // The first two rows sit on either side of the limit, 2,000 less the tube's 10. The refused one
  // must leave both the balance and the tube untouched.
  for (const Case& c : {Case{1'990, true, 2'000}, Case{1'991, false, 1'991}, Case{0, true, 10}}) {
    SCOPED_TRACE(c.balance);
    Testing::FakeClock clock(Now);
    Economy::FluxService flux(&clock.Clock());
    Core::FluxSaveData state = Core::FluxSaveData::Fresh(Now);
    state.Current = c.balance;
    // Loaded at the same time the clock shows, so no time passes between the load and the use, and
    // the expected balances are exact.
    flux.LoadFrom(&state, Now);
    Core::ArenaRewardSave save;
    save.Items["FluxTube10"] = 1;
    ArenaRewardReceiver rewards(Local, &save);
    EXPECT_EQ(rewards.TryUseFluxTube(&flux), c.used);
    EXPECT_EQ(flux.Balance(), c.after);
    EXPECT_EQ(rewards.Count("FluxTube10"), c.used ? 0 : 1);
  }
  Core::ArenaRewardSave none;
  Testing::FakeClock clock(Now);
  Economy::FluxService flux(&clock.Clock());
  // With no tube held the call returns before it touches the flux service, which is why this one
  // needs no loaded state.
  EXPECT_FALSE(ArenaRewardReceiver(Local, &none).TryUseFluxTube(&flux));
}

TEST(ArenaRewardReceiverTest, ParticipationCountsRankedMatchesOnceWithinTheKeptDays) {
  Core::ArenaRewardSave save;
  ArenaRewardReceiver rewards(Local, &save);
  ArenaActivity activity;
  activity.Today = 20'000;
  // Carries both the practice flag and the practice event code; the flag alone already has it
  // skipped.
  Core::ArenaMatch practice = Ranked("m-practice", 20'000, 2);
  practice.Practice = true;
  practice.EventCode = "ArenaPracticeCompleted";
  Core::ArenaMatch invalid = Ranked("m-invalid", 20'000, 3);
  invalid.Invalid = true;
  Core::ArenaMatch theirs = Ranked("m-theirs", 20'000, 4);
  theirs.AttackerId = "player:other";
  // The fallback event counts as participation just like the ranked one, so this match is expected
  // in the record.
  Core::ArenaMatch fallback = Ranked("m-fallback", 19'999, 5);
  fallback.EventCode = "ArenaFallbackCompleted";
  // Besides the spoiled matches, the last two test the window: with 35 days kept and today at
  // 20,000, day 19,965 is too old and day 19,966 is the oldest that counts.
  activity.Receipts = {Ranked("m-1", 20'000, 1),
                       practice,
                       invalid,
                       theirs,
                       fallback,
                       Ranked("m-old", 20'000 - ArenaRewardReceiver::ParticipationDaysKept, 6),
                       Ranked("m-edge", 20'000 - ArenaRewardReceiver::ParticipationDaysKept + 1, 7)};
  rewards.ReceiveActivity(activity, nullptr);
  EXPECT_EQ(save.Participation,
            (std::map<std::string, int64_t>{{"m-1", 20'000}, {"m-fallback", 19'999}, {"m-edge", 19'966}}));
  // Three matches are recorded, but only m-1 was accepted on this day.
  EXPECT_EQ(rewards.ParticipationOn(20'000), 1);

  // A match seen again keeps its first day; days past the kept ones go.
  activity.Receipts = {Ranked("m-1", 20'003, 1)};
  // Moving one day on raises the oldest kept day to 19,967, which drops m-edge at 19,966. The
  // receipt for m-1 now says 20,003, yet its recorded 20,000 stays.
  activity.Today = 20'001;
  rewards.ReceiveActivity(activity, nullptr);
  EXPECT_EQ(save.Participation, (std::map<std::string, int64_t>{{"m-1", 20'000}, {"m-fallback", 19'999}}));
}

TEST(ArenaRewardReceiverTest, EachWeekWithAStandingFilesOneMail) {
  Core::ArenaRewardSave save;
  ArenaRewardReceiver rewards(Local, &save);
  RecordingMailbox mailbox;
  ArenaActivity activity;
  activity.Standings = {{2'900, Core::ArenaStanding{Local, 3, 1'200, 9, 300}},
                        {2'901, Core::ArenaStanding{Local, 1, 1'500, 12, 500}}};
  rewards.ReceiveActivity(activity, nullptr);
  EXPECT_TRUE(save.Notices.empty()) << "without a mailbox the week waits";
  // The first pass files both weeks and stores their keys; the two later ones find the keys and
  // file nothing.
  for (int reply = 0; reply < 3; ++reply) rewards.ReceiveActivity(activity, &mailbox);
  EXPECT_EQ(mailbox.filed, (std::vector<std::tuple<int64_t, int32_t, int32_t>>{{2'900, 3, 300}, {2'901, 1, 500}}));

  // The server's weeks have keys of their own, per server player.
  const std::vector<std::pair<int64_t, std::vector<Core::ArenaStanding>>> history{
      {2'900,
       {Core::ArenaStanding{"p-9", 1, 0, 0, 40}, Core::ArenaStanding{"p-7", 2, 0, 0, 30},
        Core::ArenaStanding{"p-7", 5, 0, 0, 1}}},
      {2'902, {Core::ArenaStanding{"p-9", 4, 0, 0, 20}}}};
  mailbox.filed.clear();
  // p-7 stands twice in week 2,900 and only the first entry, rank 2 with 30 tokens, is filed. Week
  // 2,902 has no entry for p-7, so it gives no mail.
  for (int reply = 0; reply < 2; ++reply) rewards.ReceiveRemoteHistory(history, "p-7", &mailbox);
  EXPECT_EQ(mailbox.filed, (std::vector<std::tuple<int64_t, int32_t, int32_t>>{{2'900, 2, 30}}));
  rewards.ReceiveRemoteHistory(history, "p-9", &mailbox);
  // The one mail for p-7 plus the two weeks in which p-9 has a standing. Week 2,900 is filed again
  // because the key contains the player id.
  EXPECT_EQ(mailbox.filed.size(), 3u) << "another server player's weeks are filed anew";
  EXPECT_TRUE(save.Notices.Contains("server-week:p-7:2900"));
  EXPECT_TRUE(save.Notices.Contains("arena-week:2900"));
}

TEST(ArenaRewardReceiverTest, DeliveriesKeepWhatTheEngineStillLists) {
  Core::ArenaRewardSave save;
  ArenaRewardReceiver rewards(Local, &save);
  ASSERT_TRUE(rewards.TryGrantOnce("d-1", Local, "FluxTube10", 1, 0));
  ASSERT_TRUE(rewards.TryGrantOnce("d-2", Local, "FluxTube10", 1, 0));
  Core::ArenaDelivery listed;
  listed.Id = "d-2";
  // Only d-2 is still listed, so d-1 is forgotten. Items is not touched, which leaves both tubes
  // held.
  rewards.RetainDeliveries({listed});
  EXPECT_FALSE(save.Deliveries.Contains("d-1"));
  EXPECT_TRUE(save.Deliveries.Contains("d-2"));
  EXPECT_EQ(rewards.Count("FluxTube10"), 2) << "what was granted stays held";
}

}  // namespace
}  // namespace QuarnHalvane::Arena
