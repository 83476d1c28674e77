/*
 * Tests how a session claims a place on the world map and answers questions about settlement
 * sites. The empty database gives a session no world, so one test checks the answers without a
 * map, and the other hands over a small hand-made one. In that case the map has to be set before
 * the claim is made, because the claim looks for a free colony site on it. The later lookups read
 * the owners that the map then holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/world_geometry.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Session {
namespace {

// Matches the session's own message, so the two texts have to be changed together.
constexpr const char* NoSiteError =
    "[GameSession] No unclaimed colony site on the world map, so this colony has no world position. Every one of "
    "the generated sites is taken.";

class SessionWorldTest : public ::testing::Test {
 protected:
  SessionWorldTest() { Engine::Log::SetEchoToStderr(false); }

  // Two colony sites (ids 1 and 2, the second taken), three settlement sites (one of them the
  // player's) and a facility the player holds.
  static std::unique_ptr<World::WorldMap> SmallWorld() {
    // Object 7 comes first in the list and last by id, so the expected results below can tell id
    // order from insertion order.
    std::vector<World::MapObject> objects;
    objects.emplace_back(7, MapObjectKind::Facility, WorldCoordinate::At(410, 400), "player:local");
    // This is the single unowned colony site, so the first claim has one possible result and a
    // second finds none.
    objects.emplace_back(1, MapObjectKind::Colony, WorldCoordinate::At(100, 100));
    objects.emplace_back(2, MapObjectKind::Colony, WorldCoordinate::At(200, 100), "player:other");
    objects.emplace_back(3, MapObjectKind::Outpost, WorldCoordinate::At(300, 300));
    objects.emplace_back(4, MapObjectKind::Outpost, WorldCoordinate::At(310, 300), "player:other");
    objects.emplace_back(5, MapObjectKind::Facility, WorldCoordinate::At(400, 400));
    objects.emplace_back(6, MapObjectKind::Outpost, WorldCoordinate::At(320, 300), "player:local");
    return std::make_unique<World::WorldMap>(7, 3, std::move(objects));
  }
  // Keeps the order of the objects, so comparing the ids checks the sorting as well as the
  // content.
  static std::vector<int32_t> Ids(const std::vector<World::MapObject*>& objects) {
    std::vector<int32_t> ids;
    for (const World::MapObject* object : objects) ids.push_back(object->ObjectId());
    return ids;
  }

  std::shared_ptr<const GameDatabase> database = std::make_shared<GameDatabase>();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(SessionWorldTest, WithoutAWorldTheColonyHasNoPositionAndNoSiteIsFound) {
  auto* session = GameSession::Create(database, false, "");
  EXPECT_EQ(session->World(), nullptr);
  EXPECT_FALSE(session->PlayerColony().IsValid());
  // No site was returned, so the colony says why it has no position.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, NoSiteError), 1);
  EXPECT_TRUE(session->OwnedMapObjects().empty());
  EXPECT_TRUE(session->Settlements().empty());
  // Without a map the lookup gives null and both yes-or-no questions answer false, so callers need
  // no check for a world first.
  EXPECT_EQ(session->FindSettlementSite(WorldCoordinate::At(300, 300)), nullptr);
  EXPECT_FALSE(session->IsSettlementSite(WorldCoordinate::At(300, 300)));
  EXPECT_FALSE(session->IsSettlementSiteFree(WorldCoordinate::At(300, 300)));
}

TEST_F(SessionWorldTest, TheColonyClaimsTheFirstFreeSiteAndSettlementSitesAreOutposts) {
  auto* session = GameSession::Create(database, false, "");
  session->SetWorldMap(SmallWorld());
  // Creating the session tried to claim before there was a map and failed, so the claim is made
  // again by hand.
  session->ClaimWorldColony();
  EXPECT_EQ(session->PlayerColony(), WorldCoordinate::At(100, 100));
  const auto* claimed = session->World()->FindObject(1);
  ASSERT_TRUE(claimed->OwnerId().has_value());
  EXPECT_EQ(*claimed->OwnerId(), "player:local");

  struct Case {
    WorldCoordinate at;
    int32_t objectId;  // 0: not a settlement site
    bool free;
  };
  // Covers a free outpost, one held by another, one held by the player, a colony site, a facility,
  // an empty square and an invalid coordinate. The player's own outpost is still a settlement site
  // but does not count as free.
  const Case cases[] = {
      {WorldCoordinate::At(300, 300), 3, true},  {WorldCoordinate::At(310, 300), 4, false},
      {WorldCoordinate::At(320, 300), 6, false}, {WorldCoordinate::At(100, 100), 0, false},
      {WorldCoordinate::At(400, 400), 0, false}, {WorldCoordinate::At(5, 5), 0, false},
      {WorldCoordinate::Invalid(), 0, false},
  };
  for (const Case& c : cases) {
    const auto* site = session->FindSettlementSite(c.at);
    // Zero can stand for no site because no object on the small map has that id.
    EXPECT_EQ(site ? site->ObjectId() : 0, c.objectId) << c.at.ToString();
    EXPECT_EQ(session->IsSettlementSite(c.at), c.objectId != 0) << c.at.ToString();
    EXPECT_EQ(session->IsSettlementSiteFree(c.at), c.free) << c.at.ToString();
  }

  // What the player holds on the map, by id, and of it the settlement sites.
  EXPECT_EQ(Ids(session->OwnedMapObjects()), (std::vector<int32_t>{1, 6, 7}));
  // The colony (1) and the facility (7) are owned too, but neither is an outpost, so 6 alone is
  // left.
  EXPECT_EQ(Ids(session->Settlements()), (std::vector<int32_t>{6}));

  // Every site taken: the colony keeps no position and says why.
  const int logged = log.Count(Engine::LogLevel::Error, NoSiteError);
  // Site 1 already belongs to this player and site 2 to another, so nothing is free. The claim
  // does not fall back to the site already held, and the earlier position is lost. The error count
  // is compared with the one taken just before, since creating the session had already logged it
  // once.
  session->ClaimWorldColony();
  EXPECT_FALSE(session->PlayerColony().IsValid());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, NoSiteError), logged + 1);
}

}  // namespace
}  // namespace QuarnHalvane::Session
