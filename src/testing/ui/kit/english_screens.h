#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Testing {

// What keeps Turkish off the English screens tests draw. Its words come from the game's own
// Turkish/English text pairs, those of its code and of its data, which the build collects
// (tools/collect_text_pairs.py): a word of a Turkish text that no English text uses, alone or
// with a plural's "s", is Turkish only. The ui helpers install CheckPicture as the review pictures' check before every
// test, so every English picture a test writes is walked as it is written.
class EnglishScreens {
 public:
  struct TextPair {
    std::string_view tr;
    std::string_view en;
  };

  static std::span<const TextPair> Pairs();
  // The Turkish-only words of a text, each once, as they first come: in lower case with "İ" and
  // "ı" as "i", of two letters or more.
  static std::vector<std::string> TurkishWordsIn(std::string_view text);
  // A picture of an English screen: drawn while the language setting says English, or named so
  // ("hud_shell_en.png", "units_en_idle.png").
  static bool English(std::string_view picture);
  // Fails the running test once for each text of an English picture that holds Turkish-only
  // words, naming the picture, the text and the words.
  static void CheckPicture(const std::string& picture, const std::vector<std::string>& texts);
};

}  // namespace QuarnHalvane::Testing
