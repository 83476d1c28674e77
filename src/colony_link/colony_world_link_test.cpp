#include "colony_link/colony_world_link.h"

#include <gtest/gtest.h>

#include "colony_link/i_colony_link_session.h"

namespace QuarnHalvane::ColonyLink {
namespace {

struct NoSession final : IColonyLinkSession {};

TEST(ColonyWorldLink, WithoutASavedStateItStartsANewCompleteOne) {
  NoSession session;
  ColonyWorldLink link(session, std::nullopt);
  EXPECT_FALSE(link.State().Profile.empty());
  EXPECT_TRUE(link.State().IsComplete());
  EXPECT_FALSE(link.NetworkBusy());
  link.SetNetworkBusy(true);
  EXPECT_TRUE(link.NetworkBusy());
}

TEST(ColonyWorldLink, AdoptingAServerCopyKeepsTheStateObject) {
  NoSession session;
  Core::ColonyLinkSave saved = Core::ColonyLinkSave::New();
  saved.Profile = "p1";
  ColonyWorldLink link(session, saved);
  EXPECT_EQ(link.State().Profile, "p1");
  const Core::ColonyLinkSave* held = &link.State();

  Core::ColonyLinkSave server = Core::ColonyLinkSave::New();
  server.Profile = "p1";
  server.Account = "acct";
  server.Applied->Insert("a");
  server.Pending.reset();
  link.Adopt(server);
  EXPECT_EQ(&link.State(), held);
  EXPECT_EQ(link.State().Account, "acct");
  EXPECT_TRUE(link.State().Applied->Contains("a"));
  // Every field is taken, a missing collection too.
  EXPECT_FALSE(link.State().Pending.has_value());
}

}  // namespace
}  // namespace QuarnHalvane::ColonyLink
