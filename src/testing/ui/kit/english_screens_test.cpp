#include "testing/english_screens.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/settings/settings.h"

namespace QuarnHalvane::Testing {
namespace {

bool HasPair(std::string_view tr, std::string_view en) {
  const auto pairs = EnglishScreens::Pairs();
  return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.tr == tr && pair.en == en; });
}

// The pairs are the game's own: its code's (the HUD's and the launch screen's language switches,
// a choice on the language, a named constant, a table row) and its data's (a theme title, a
// resource, a research name beside its English title).
TEST(EnglishScreensTest, ThePairsComeFromTheGamesCodeAndData) {
  EXPECT_TRUE(HasPair("Vazgeç", "Cancel"));
  EXPECT_TRUE(HasPair("Koloni hazırlanıyor…", "Preparing your colony…"));
  EXPECT_TRUE(HasPair("Doğrulanıyor…", "Confirming…"));
  EXPECT_TRUE(
      HasPair("Bir binaya dokun · Sürükle · İki parmakla yakınlaştır", "Tap a building · Drag · Pinch to zoom"));
  EXPECT_TRUE(HasPair("İlk Temas", "First contact"));
  EXPECT_TRUE(HasPair("Void Reaktörü", "Void Reactor"));
  EXPECT_TRUE(HasPair("Su", "Water"));
  EXPECT_TRUE(HasPair("Metal Üretimi", "Metal Production"));
}

// A building is spelled one way in each language wherever the game names it: the spelling its
// data and design texts use most.
TEST(EnglishScreensTest, EveryTextSpellsTheBuildingsOneWay) {
  struct Spelling {
    const char* kept;
    const char* refused;
  };
  const std::vector<Spelling> spellings = {{"Command Centre", "Command Center"},
                                           {"Civilian Shipyard", "Civil Shipyard"},
                                           {"Research Center", "Research Centre"},
                                           {"Defense Control", "Defence Control"},
                                           {"Logistics Center", "Logistics Centre"}};
  for (const EnglishScreens::TextPair& pair : EnglishScreens::Pairs())
    for (const Spelling& spelling : spellings)
      EXPECT_EQ(pair.en.find(spelling.refused), std::string_view::npos)
          << "\"" << pair.en << "\" spells " << spelling.refused << ", not " << spelling.kept;
}

TEST(EnglishScreensTest, TurkishOnlyWordsAreThoseNoEnglishTextOfTheGameUses) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"Void Reaktörü · Void Reactor", {"reaktörü"}},
      {"Araştırma Merkezi · Research Center", {"araştirma", "merkezi"}},
      {"ARAŞTIRMA MERKEZİ", {"araştirma", "merkezi"}},   // a heading in capitals is the same word
      {"Merkezi'ne git · Merkezi", {"merkezi", "git"}},  // each word once
      {"Tap a building · Drag · Pinch to zoom", {}},
      {"Metal · Void · Arena · 2,000", {}},  // names both languages write
      {"Shard ×3", {}},                      // one of what English texts count as "Shards"
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EnglishScreens::TurkishWordsIn(c.text), c.words) << c.text;
}

TEST(EnglishScreensTest, APictureIsEnglishByTheLanguageSettingOrItsName) {
  struct Case {
    int english;
    const char* picture;
    bool expected;
  };
  for (const Case& c :
       {Case{0, "hud_shell_tr.png", false}, Case{0, "hud_shell_en.png", true}, Case{0, "units_en_idle.png", true},
        Case{0, "open_sheet.png", false}, Case{1, "kit_window.png", true}}) {
    Engine::Settings::Shared().SetInt("quarn.ui.english", c.english);
    EXPECT_EQ(EnglishScreens::English(c.picture), c.expected) << c.english << " " << c.picture;
  }
}

TEST(EnglishScreensTest, AnEnglishPictureShowingTurkishFailsNamingTheTextAndTheWords) {
  const std::vector<std::string> texts = {"Void Reaktörü · Void Reactor", "Tap a building"};
  EXPECT_NONFATAL_FAILURE(EnglishScreens::CheckPicture("colony_ground_en.png", texts),
                          "colony_ground_en.png is an English screen showing Turkish: "
                          "\"Void Reaktörü · Void Reactor\" (reaktörü)");
  // The same texts on a Turkish screen, and English texts on an English one, pass.
  EnglishScreens::CheckPicture("colony_ground_tr.png", texts);
  EnglishScreens::CheckPicture("colony_ground_en.png", {"Void Reactor", "Command Centre · Lv. 2"});
}

}  // namespace
}  // namespace QuarnHalvane::Testing
