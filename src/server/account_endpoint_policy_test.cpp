/*
 * Checks the address rules for both devices from one table, then the desktop defaults and the two
 * refusal texts. Each address runs through Allows twice, once per value of the phone flag, so a
 * row states both answers side by side.
 */
#include "server/account_endpoint_policy.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Server {
namespace {

TEST(AccountEndpointPolicyTest, AllowsWhatEachDeviceCanReachSafely) {
  struct Case {
    const char* address;
    bool phone;
    bool desktop;
  };
  const Case cases[] = {
      {"https://game.example.com", true, true},
      {"https://game.example.com:8443/base", true, true},
      {"HTTPS://Game.Example.COM", true, true},
      {"http://127.0.0.1:5279", false, true},
      {"http://localhost:5279", false, true},
      {"http://[::1]:5279", false, true},
      {"http://127.8.9.10", false, true},
      {"https://127.0.0.1:5279", false, true},
      {"https://play.localhost", false, true},
      {"https://play.LOCALHOST", false, true},
      {"http://play.localhost:5279", false, false},
      {"http://game.example.com", false, false},
      {"http://192.168.1.20:5279", false, false},
      {"ftp://game.example.com", false, false},
      {"https://game.example.com/?x=1", false, false},
      {"https://game.example.com/?", false, false},
      {"https://game.example.com/#top", false, false},
      {"https://user:pw@game.example.com", false, false},
      {"https://@game.example.com", false, false},
      {"http://user@127.0.0.1:5279", false, false},
      {"/arena/world", false, false},
      {"game.example.com", false, false},
      {"", false, false},
      {"https://game example.com", false, false},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(AccountEndpointPolicy::Allows(c.address, true), c.phone) << c.address << " on a phone";
    EXPECT_EQ(AccountEndpointPolicy::Allows(c.address, false), c.desktop) << c.address << " on the desktop";
  }
}

TEST(AccountEndpointPolicyTest, TheDesktopStartsAtItsOwnDevelopmentServerAndExplainsRefusals) {
  EXPECT_FALSE(AccountEndpointPolicy::Phone);
  EXPECT_EQ(AccountEndpointPolicy::DefaultAddress(), "http://127.0.0.1:5279");
  // The starting address must pass the policy itself, or the desktop would refuse its own default.
  EXPECT_TRUE(AccountEndpointPolicy::Allows(AccountEndpointPolicy::DefaultAddress()));
  EXPECT_STREQ(AccountEndpointPolicy::Error(), "HTTPS veya yerel HTTP geliştirme adresi gerekir.");
  EXPECT_STREQ(AccountEndpointPolicy::Error(true),
               "Telefondan erişilebilen HTTPS test sunucusu adresini girin. localhost masaüstüne bağlanmaz. Yerel "
               "oyun kullanılabilir.");
}

}  // namespace
}  // namespace QuarnHalvane::Server
