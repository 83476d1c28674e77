/*
 * Pins down the rules for receiving, equipping and listing cosmetics, and their JSON form. Times
 * are offsets from one fixed Now, so the results do not depend on a clock. Frames enter through
 * Receive where its checks are wanted, and through JSON text where a record must hold data that
 * Receive would refuse.
 */
#include "core/save/arena_cosmetics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

using Frames = std::vector<std::pair<std::string, int64_t>>;

constexpr int64_t Now = 1'800'000'000;

TEST(ArenaCosmeticsTest, ReceiveTakesAFrameOnceWithItsFirstExpiry) {
  struct Case {
    const char* delivery;
    int64_t expires;
    // The last case expired long before Now and is still received: Receive checks only the lower
    // bound and knows no current time.
    bool received;
  } cases[] = {{"", Now + 10, false}, {"weekly:7", 0, false}, {"weekly:7", -3, false}, {"weekly:7", 1, true}};
  for (const Case& c : cases) {
    ArenaCosmetics cosmetics;
    EXPECT_EQ(cosmetics.Receive(c.delivery, c.expires), c.received) << c.delivery << " " << c.expires;
    EXPECT_EQ(cosmetics.Frames.size(), c.received ? 1u : 0u);
  }

  ArenaCosmetics cosmetics;
  EXPECT_TRUE(cosmetics.Receive("weekly:7", Now + 100));
  EXPECT_TRUE(cosmetics.Receive("weekly:7", Now + 900)) << "a repeated delivery counts as received";
  EXPECT_EQ(cosmetics.Frames.at("weekly:7"), Now + 100);
}

TEST(ArenaCosmeticsTest, OnlyAFrameStillRunningIsEquippedAvailableAndActive) {
  ArenaCosmetics cosmetics;
  // At Now, the first frame has just ended, the second has one unit left and the third fifty.
  cosmetics.Receive("old", Now);
  cosmetics.Receive("new", Now + 1);
  cosmetics.Receive("later", Now + 50);

  EXPECT_TRUE(cosmetics.Equip("later", Now));
  EXPECT_FALSE(cosmetics.Equip("old", Now)) << "expiry equal to now is over";
  EXPECT_FALSE(cosmetics.Equip("unknown", Now));
  EXPECT_EQ(cosmetics.Equipped, "later") << "a refused equip keeps the frame worn";
  EXPECT_EQ(cosmetics.Available(Now), (Frames{{"new", Now + 1}, {"later", Now + 50}}));

  // The frame expires at Now + 50, so it is active at Now + 49 and over one step later.
  EXPECT_EQ(cosmetics.Active(Now + 49), "later");
  EXPECT_EQ(cosmetics.Active(Now + 50), std::nullopt);
  EXPECT_EQ(cosmetics.Equipped, "later") << "an expired frame stays equipped as data";
  // Wearing a frame already does not help: equipping it again needs it to be running.
  EXPECT_FALSE(cosmetics.Equip("later", Now + 50));
  EXPECT_TRUE(cosmetics.Available(Now + 50).empty());

  EXPECT_TRUE(cosmetics.Equip("", Now));
  EXPECT_EQ(cosmetics.Equipped, std::nullopt);
}

TEST(ArenaCosmeticsTest, TitlesAreShownOnlyWhenOwned) {
  ArenaCosmetics cosmetics;
  // Awards go in through the interface, the way other parts of the game reach them.
  IArenaCosmetics& awards = cosmetics;
  awards.AddTitle("pathfinder");
  awards.AddTitle("pathfinder");
  awards.AddTitle("");
  awards.AddBackgroundPiece("nebula");
  awards.AddBackgroundPiece("nebula");
  EXPECT_EQ(cosmetics.Titles.size(), 1u);
  EXPECT_EQ(cosmetics.BackgroundPieces.size(), 1u);

  EXPECT_TRUE(cosmetics.EquipTitle("pathfinder"));
  EXPECT_FALSE(cosmetics.EquipTitle("admiral"));
  EXPECT_EQ(cosmetics.EquippedTitle, "pathfinder");
  EXPECT_TRUE(cosmetics.EquipTitle(""));
  EXPECT_EQ(cosmetics.EquippedTitle, std::nullopt);
}

TEST(ArenaCosmeticsTest, WritesItsMembersInOrderAndReadsBadDataWithoutThrowing) {
  ArenaCosmetics cosmetics;
  cosmetics.Receive("b", Now + 5);
  cosmetics.Receive("a", Now + 9);
  cosmetics.Equip("a", Now);
  cosmetics.AddTitle("t");
  // "b" was received first and stays before "a", so a map that sorted its keys would fail here.
  // The empty set and the unset title are written out as [] and null, not left out.
  EXPECT_EQ(Engine::Json::ToJsonText(cosmetics, Engine::Json::Profile::Server),
            R"({"Frames":{"b":1800000005,"a":1800000009},"Equipped":"a","BackgroundPieces":[],"Titles":["t"],)"
            R"("EquippedTitle":null})");

  ArenaCosmetics read;
  // Reading fills Frames without going through Receive, so the expiries 0 and -4 are kept as data.
  const auto result = Engine::Json::FromJsonText(
      R"({"Frames":{"zero":0,"neg":-4,"ok":1800000100},"Equipped":"gone","BackgroundPieces":["x","x","y"],)"
      R"("Titles":["t","t"],"EquippedTitle":"t"})",
      read);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(read.BackgroundPieces.size(), 2u) << "repeated members collapse";
  EXPECT_EQ(read.Titles.size(), 1u);
  EXPECT_EQ(read.Equipped, "gone") << "an equipped id naming no frame stays";
  EXPECT_EQ(read.Active(Now), std::nullopt);
  // At now -10 both 0 and -4 lie in the future, so only the lower bound of 1 keeps them out.
  EXPECT_EQ(read.Available(-10), (Frames{{"ok", Now + 100}})) << "an expiry below 1 is never running";
  EXPECT_FALSE(read.Equip("zero", -10));

  ArenaCosmetics again;
  ASSERT_TRUE(Engine::Json::FromJsonText(Engine::Json::ToJsonText(read, Engine::Json::Profile::Save), again).ok);
  // The frames that never run and the equipped id "gone" must survive the round trip too.
  EXPECT_EQ(again, read);
}

}  // namespace
}  // namespace QuarnHalvane::Core
