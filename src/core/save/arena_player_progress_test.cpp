/*
 * Pins the exact JSON text of the progress records, first for default values and then through a
 * read and write of a filled record.
 */
#include "core/save/arena_player_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save/save_record_test_support.h"

namespace QuarnHalvane::Core {
namespace {

TEST(ArenaPlayerProgressTest, TheServerViewsProgressReadsUnderItsFieldNames) {
  // Defaults are compared as full text, which fixes key names, key order and starting values, such
  // as CommandCentre 1 but RobotFoundry 0.
  EXPECT_EQ(Testing::ServerText(ArenaPlayerProgress{}),
            R"({"CommandCentre":1,"RobotFoundry":0,"Vip":0,"Weapons":{"Owned":{},"Seals":{},"Receipts":{}},)"
            R"("Captains":[],"Equipment":[],"Research":{}})");
  EXPECT_EQ(Testing::ServerText(ArenaOwnedCaptain{}),
            R"({"Id":null,"Level":1,"Rank":1,"Active":0,"Passives":[0,0,0]})");

  // A short passive list stays short: the builder reads a missing slot as level 0.
  const std::string written =
      R"({"CommandCentre":24,"RobotFoundry":22,"Vip":7,)"
      R"("Weapons":{"Owned":{"CAP_O01":{"CaptainId":"CAP_O01","Level":40,"Stars":2}},"Seals":{},"Receipts":{}},)"
      R"("Captains":[{"Id":"CAP_B01","Level":120,"Rank":3,"Active":2,"Passives":[4]}],)"
      R"("Equipment":[{"Id":"eq-1","Captain":"CAP_B01","Slot":2,"Rarity":1,"Level":18},)"
      R"({"Id":"eq-2","Captain":null,"Slot":0,"Rarity":0,"Level":3}],"Research":{"armor":4}})";
  // Text must come back unchanged. Since a default captain starts with three zeros, Passives [4]
  // also catches a reader that appends to the default and yields [0,0,0,4].
  EXPECT_EQ(Testing::RereadAs<ArenaPlayerProgress>(written, Engine::Json::Profile::Server), written);
}

}  // namespace
}  // namespace QuarnHalvane::Core
