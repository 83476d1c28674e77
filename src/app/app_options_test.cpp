/*
 * Runs Parse on whole argument lists and checks the options that come back, or the error text when
 * the list is refused.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::App {
namespace {

TEST(AppOptionsTest, ReadsEveryFlag) {
  auto result = AppOptionsParser::Parse({"--headless", "--frames", "12", "--seconds", "2.5", "--data-dir", "/tmp/q",
                                         "--screenshot", "shot.png", "--assets-dir", "/tmp/a"});
  // Ends the test on a refusal and prints the reason, before any option is read.
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.options.headless);
  EXPECT_EQ(result.options.frames, 12);
  EXPECT_DOUBLE_EQ(*result.options.seconds, 2.5);
  EXPECT_EQ(result.options.dataDir, "/tmp/q");
  EXPECT_EQ(result.options.assetsDir, "/tmp/a");
  EXPECT_EQ(result.options.screenshot, "shot.png");
}

TEST(AppOptionsTest, RefusesBadValuesWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  // "nan" parses as a number and is stopped by the finite check. The two long folders fail
  // differently: 5,005 characters break the limit on the whole path, which is tested first, while
  // 307 fit and only the 300-character name is too long.
  const Case cases[] = {
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "3x"}, "--frames"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--data-dir"}, "--data-dir"},
      {{"--bogus"}, "unknown option '--bogus'"},
      // The real reason, not what the save files would say later.
      {{"--data-dir", "/tmp/" + std::string(5000, 'a')}, "--data-dir is 5005 characters long"},
      {{"--data-dir", "/tmp/" + std::string(300, 'a') + "/q"}, "a folder name of 300 characters"},
  };
  for (const auto& c : cases) {
    auto result = AppOptionsParser::Parse(c.args);
    EXPECT_FALSE(result.ok) << c.args[0];
    // Only a fragment is matched, so the wording around it may change.
    EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
  }
  // On Linux a name may have 255 characters, so this sits exactly on the limit and must pass.
  EXPECT_TRUE(AppOptionsParser::Parse({"--data-dir", "/tmp/" + std::string(255, 'a')}).ok);
}

}  // namespace
}  // namespace QuarnHalvane::App
