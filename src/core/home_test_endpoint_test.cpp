/*
 * Runs IsValid over a table of accepted and refused connections, using a token and a pin that sit
 * exactly at the required lengths. Rows on either side of a limit show where it lies, as with
 * 172.15, 172.16, 172.31 and 172.32.
 */
#include "core/home_test_endpoint.h"

#include <gtest/gtest.h>

#include <string>

namespace QuarnHalvane::Core {
namespace {

// Exactly MinimumTokenLength characters, so one fewer must be refused.
const std::string Token(40, 't');
// 64 digits mixing both letter cases. Pin.substr(1) + "g" keeps that length, so only the digit
// check can refuse it.
const std::string Pin = "0123456789abcdefABCDEF0123456789abcdef0123456789abcdef0123456789";

TEST(HomeTestEndpointTest, AcceptsThePublicHostOrAPinnedPrivateMachine) {
  struct Case {
    const char* Name;
    std::string Url;
    std::string Token;
    std::string Fingerprint;
    bool Valid;
  };
  // A std::string so that the rows can build addresses with +.
  const std::string host = std::string(HomeTestEndpoint::PublicHost);
  const Case cases[] = {
      {"public host, default port", "https://" + host, Token, "", true},
      {"public host, trailing slash, any case", "HTTPS://World-Test.Quarn.INVALID/", Token, "", true},
      {"public host, 443 written", "https://" + host + ":443/", Token, "", true},
      {"public host on 8443", "https://" + host + ":8443/", Token, "", false},
      {"public host with a pin", "https://" + host, Token, Pin, false},
      {"public host over http", "http://" + host, Token, "", false},
      {"39-character token", "https://" + host, std::string(39, 't'), "", false},
      {"blank token", "https://" + host, std::string(40, ' '), "", false},
      {"empty token", "https://" + host, "", "", false},
      {"40 characters in more bytes", "https://" + host, std::string(30, 't') + "çççççççççç", "", true},
      {"39 characters in more than 40 bytes", "https://" + host, std::string(29, 't') + "çççççççççç", "", false},
      {"private 10/8", "https://10.1.2.3:8443", Token, Pin, true},
      {"private 172.16/12 low end", "https://172.16.0.1:8443/", Token, Pin, true},
      {"private 172.16/12 high end", "https://172.31.255.255:8443", Token, Pin, true},
      {"private 192.168/16", "https://192.168.0.10:8443", Token, Pin, true},
      {"172.32 is public", "https://172.32.0.1:8443", Token, Pin, false},
      {"172.15 is public", "https://172.15.0.1:8443", Token, Pin, false},
      {"192.169 is public", "https://192.169.0.1:8443", Token, Pin, false},
      {"public address", "https://8.8.8.8:8443", Token, Pin, false},
      {"private on 443", "https://10.0.0.1", Token, Pin, false},
      {"private on 443 written", "https://10.0.0.1:443", Token, Pin, false},
      {"private without a pin", "https://10.0.0.1:8443", Token, "", false},
      {"63-character pin", "https://10.0.0.1:8443", Token, Pin.substr(1), false},
      {"65-character pin", "https://10.0.0.1:8443", Token, Pin + "0", false},
      {"pin with a non-hex digit", "https://10.0.0.1:8443", Token, Pin.substr(1) + "g", false},
      {"IPv6 literal", "https://[fd00::1]:8443", Token, Pin, false},
      {"private name", "https://lab.local:8443", Token, Pin, false},
      {"shortened IPv4", "https://10.1:8443", Token, Pin, false},
      {"leading zero IPv4", "https://010.0.0.1:8443", Token, Pin, false},
      {"path", "https://10.0.0.1:8443/api", Token, Pin, false},
      {"query", "https://10.0.0.1:8443/?a=1", Token, Pin, false},
      {"empty query", "https://10.0.0.1:8443/?", Token, Pin, false},
      {"fragment", "https://10.0.0.1:8443/#x", Token, Pin, false},
      {"user information", "https://op@10.0.0.1:8443", Token, Pin, false},
      {"backslash", "https://10.0.0.1:8443\\", Token, Pin, false},
      {"relative", "/home-test/", Token, Pin, false},
      {"http", "http://10.0.0.1:8443", Token, Pin, false},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, which would otherwise not say which case it came from.
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(HomeTestEndpoint::IsValid(c.Url, c.Token, c.Fingerprint), c.Valid);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
