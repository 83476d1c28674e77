/*
 * Checks the address rules of the versioned protocol on literal addresses. The rewriting, the root
 * matching and the reading of a reply are tested apart, so a failure points to one rule. No server
 * is involved: a reply is just a status and an optional header text.
 */
#include "server/resource_reward_wire_208.h"

#include <gtest/gtest.h>

#include <string>

namespace QuarnHalvane::Server {
namespace {

TEST(ResourceRewardWire208Test, NestsOnlyTheProtectedRootsUnderThePrefix) {
  struct Case {
    const char* url;
    const char* expected;
  };
  // Only the prefix may be added: the letters of "ARENA", the port, the query and the fragment
  // must come through as they were. The rows expected back unchanged include a prefix in other
  // capitals, which shows that an address already moved is recognised ignoring case.
  const Case cases[] = {
      {"https://game.example/arena/world", "https://game.example/resource-rewards208/v1/arena/world"},
      {"https://game.example/ARENA/world", "https://game.example/resource-rewards208/v1/ARENA/world"},
      {"https://game.example/account", "https://game.example/resource-rewards208/v1/account"},
      {"https://game.example:8443/shared-world/x?a=1&b=2#top",
       "https://game.example:8443/resource-rewards208/v1/shared-world/x?a=1&b=2#top"},
      {"https://game.example/player-profile?id=7", "https://game.example/resource-rewards208/v1/player-profile?id=7"},
      // Not a whole first segment, or not protected.
      {"https://game.example/arenas/world", "https://game.example/arenas/world"},
      {"https://game.example/account-deletion/status", "https://game.example/account-deletion/status"},
      {"https://game.example/", "https://game.example/"},
      // A server under a path of its own.
      {"https://game.example/quarn/arena/state", "https://game.example/quarn/arena/state"},
      // Already versioned.
      {"https://game.example/resource-rewards208/v1/arena/world",
       "https://game.example/resource-rewards208/v1/arena/world"},
      {"https://game.example/Resource-Rewards208/V1/arena", "https://game.example/Resource-Rewards208/V1/arena"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The expected text is wrapped in an optional so that the contents are compared and a refused
    // address fails the row.
    EXPECT_EQ(ResourceRewardWire208::RequestUrl(c.url), std::optional<std::string>(c.expected));
  }
}

TEST(ResourceRewardWire208Test, ATextThatIsNoAbsoluteAddressIsRefused) {
  for (const char* url : {"", "/arena/world", "arena/world", "https://", "https://game.example/a b", "not a url"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(ResourceRewardWire208::RequestUrl(url), std::nullopt);
    EXPECT_FALSE(ResourceRewardWire208::Versioned(url));
  }
}

TEST(ResourceRewardWire208Test, SegmentNeedsTheWholeRootIgnoringCase) {
  EXPECT_TRUE(ResourceRewardWire208::Segment("/arena", "/arena"));
  EXPECT_TRUE(ResourceRewardWire208::Segment("/Arena/x", "/arena"));
  EXPECT_FALSE(ResourceRewardWire208::Segment("/arenax", "/arena"));
  // This path is shorter than the root, so it must fail on its length before any letter past its
  // end is read.
  EXPECT_FALSE(ResourceRewardWire208::Segment("/aren", "/arena"));
  EXPECT_FALSE(ResourceRewardWire208::Segment(std::nullopt, "/arena"));
  // "/account-deletion" begins with the protected "/account", but the next character is a dash and
  // not a slash.
  EXPECT_FALSE(ResourceRewardWire208::Protected("/account-deletion/request"));
  EXPECT_TRUE(ResourceRewardWire208::Protected("/shared-world"));
}

TEST(ResourceRewardWire208Test, AServerWithoutTheProtocolAnswersAVersionedPathWith404Or405) {
  const std::string versioned = "https://game.example/resource-rewards208/v1/arena/state";
  const std::string plain = "https://game.example/arena/state";
  const std::string one = "1";
  const std::string two = "2";
  // The rows point to the strings above, and a null header means that the reply did not carry one.
  struct Case {
    const char* what;
    const std::string* url;
    int64_t status;
    const std::string* header;
    bool unsupported;
  };
  // The 404 rows with and without the echo differ in the header alone. The 500 and 200 rows show
  // that a missing header is no sign by itself, and the last row that an address outside the
  // prefix is not judged at all.
  const Case cases[] = {
      {"404 with the echo", &versioned, 404, &one, false},
      {"404 without it", &versioned, 404, nullptr, true},
      {"405 without it", &versioned, 405, nullptr, true},
      {"405 with another version", &versioned, 405, &two, true},
      {"500 without it", &versioned, 500, nullptr, false},
      {"200 without it", &versioned, 200, nullptr, false},
      {"an address not versioned", &plain, 404, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ResourceRewardWire208::ServerUnsupported(*c.url, c.status, c.header), c.unsupported);
  }
}

TEST(ResourceRewardWire208Test, TheUpdateTextComesInBothLanguages) {
  // The whole text is compared because its literals are joined from pieces, where a lost space
  // would be easy to miss.
  EXPECT_EQ(ResourceRewardWire208::Message(true),
            "Game and server compatibility is required. Update the game or wait for the server update, then retry the "
            "same pending action. Do not delete or reset your save.");
  EXPECT_EQ(ResourceRewardWire208::Message(false),
            "Oyun ve sunucu uyumu gerekiyor. Oyunu güncelle veya sunucu güncellemesini bekle; ardından aynı bekleyen "
            "işlemi yeniden dene. Kaydını silme veya sıfırlama.");
}

}  // namespace
}  // namespace QuarnHalvane::Server
