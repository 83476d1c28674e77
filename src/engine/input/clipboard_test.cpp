/*
 * Checks that copying fails without a video subsystem and that a replacement sink receives the
 * text until it is removed; it relies on the test program not having started SDL video.
 */
#include "engine/input/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

TEST(ClipboardTest, WithoutAVideoSubsystemNothingIsCopiedAndAReplacementTakesTheTextUntilRemoved) {
  EXPECT_FALSE(Clipboard::SetText("AB12-CD34")) << "no clipboard before the window exists";
  std::vector<std::string> copied;
  Clipboard::ReplaceForTests([&copied](std::string_view text) {
    copied.emplace_back(text);
    return true;
  });
  // The explicit length of 11 keeps the zero byte and the "x" after it, so the sink must see the
  // whole view.
  EXPECT_TRUE(Clipboard::SetText(std::string_view("AB12-CD34\0x", 11)));
  Clipboard::ReplaceForTests(nullptr);
  EXPECT_FALSE(Clipboard::SetText("later"));
  EXPECT_EQ(copied, std::vector<std::string>{std::string("AB12-CD34\0x", 11)});
}

}  // namespace
}  // namespace Engine
