/*
 * Checks rich-text markup by what a reader would see. ParseRichText turns a string into styled
 * characters, Shown joins their code points back into UTF-8, and the tests compare that with the
 * expected text or look at bold and colour one character at a time. Escaping is tested as a round
 * trip, with the escaped text parsed inside a bold run.
 */
#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/utf.h"

namespace Engine {
namespace {

// Drops all styling, so a tag the parser consumed vanishes from the result and one it left literal
// shows up in it.
std::string Shown(const std::vector<StyledChar>& chars) {
  std::string text;
  for (const StyledChar& c : chars) AppendUtf8(text, c.codePoint);
  return text;
}

TEST(RichTextTest, MalformedOrUnknownTagsStayLiteral) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // A colour needs six or eight hex digits: #12345 has five and #GG0000 has digits outside hex, so
  // their closing tags stay literal too.
  const Case cases[] = {
      {"<b>bold</b>", "bold"},
      {"<b>unclosed", "<b>unclosed"},
      {"stray</b>", "stray</b>"},
      {"<color=#12345>x</color>", "<color=#12345>x</color>"},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
      {"<color=red>x</color>", "<color=red>x</color>"},
      {"<i>x</i>", "<i>x</i>"},
      {"<B>x</B>", "<B>x</B>"},
      {"a < b > c", "a < b > c"},
      {"<b", "<b"},
      {"<color=#ff0000>x</color>", "x"},
      {"<color=#FF000080>x</color>", "x"},
      {"<b><color=#ff0000>x</b></color>", "<b>x</b>"},  // crossed: only the colour pair nests
      {"<b><b>x</b></b>", "x"},
      {"Şİ<b>ğ</b>", "Şİğ"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(ParseRichText(c.text, true)), c.shown) << c.text;
  EXPECT_EQ(Shown(ParseRichText("<b>x</b>", false)), "<b>x</b>");
}

TEST(RichTextTest, TagsApplyToTheirRuns) {
  const std::vector<StyledChar> chars = ParseRichText("a<b>b<color=#336699CC>c</color></b>d", true);
  // Fatal on failure, since the lines below index all four characters.
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_FALSE(chars[0].bold);
  EXPECT_TRUE(chars[1].bold);
  EXPECT_FALSE(chars[1].color.has_value());
  EXPECT_TRUE(chars[2].bold);
  ASSERT_TRUE(chars[2].color.has_value());
  // Eight digits read as red, green, blue, alpha, here 0.2, 0.4, 0.6 and 0.8.
  EXPECT_EQ(*chars[2].color, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f));
  EXPECT_FALSE(chars[3].bold);
  EXPECT_FALSE(chars[3].color.has_value());
  EXPECT_EQ(ParseHexColor("#ffffff"), Color::White());
  EXPECT_FALSE(ParseHexColor("ffffff").has_value());
}

TEST(RichTextTest, EscapedTextShowsAsWritten) {
  const std::string outside[] = {
      "<b>x</b>", "<color=#ff0000>x</color>", "<color=red>", "<lt>", "a < b <", "<<b>>", "Şİ<ğ", ""};
  for (const std::string& text : outside) {
    SCOPED_TRACE(text);
    const std::vector<StyledChar> chars = ParseRichText("<b>" + EscapeRichText(text) + "</b>", true);
    EXPECT_EQ(Shown(chars), text);
    for (const StyledChar& c : chars) {
      EXPECT_TRUE(c.bold);  // the escape neither ends nor opens the surrounding markup
      EXPECT_FALSE(c.color.has_value());
    }
  }
  EXPECT_EQ(EscapeRichText("a<b"), "a<lt>b");
  // The escape is a tag of its own inside a colour run, and plain text without rich text.
  const std::vector<StyledChar> coloured = ParseRichText("<color=#ff0000>a<lt>b</color>", true);
  // Must hold before coloured[1], the < that came from <lt>, is read.
  ASSERT_EQ(Shown(coloured), "a<b");
  EXPECT_TRUE(coloured[1].color.has_value());
  EXPECT_EQ(Shown(ParseRichText("<lt>", false)), "<lt>");
}

}  // namespace
}  // namespace Engine
