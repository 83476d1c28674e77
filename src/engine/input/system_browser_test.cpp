/*
 * Checks which addresses Open passes on, with a recording sink standing in for the system browser.
 */
#include "engine/input/system_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

TEST(SystemBrowserTest, OnlySecureAddressesReachTheBrowser) {
  std::vector<std::string> opened;
  SystemBrowser::ReplaceForTests([&opened](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
  };
  // The bare scheme is exactly eight characters, which Open's length check refuses; the space and
  // the newline both lie below 0x21.
  for (const Case& c :
       {Case{"https://world.example.invalid/account-deletion/", true}, Case{"http://plain.invalid/", false},
        Case{"https://", false}, Case{"file:///etc/passwd", false}, Case{"https://a.invalid/x y", false},
        Case{"https://a.invalid/\n", false}}) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(SystemBrowser::Open(c.url), c.opens);
  }
  // The sink refers to the local vector, so it must go before the test ends.
  SystemBrowser::ReplaceForTests(nullptr);
  EXPECT_FALSE(SystemBrowser::Open("https://later.invalid/")) << "no browser before the window exists";
  EXPECT_EQ(opened, std::vector<std::string>{"https://world.example.invalid/account-deletion/"});
}

}  // namespace
}  // namespace Engine
