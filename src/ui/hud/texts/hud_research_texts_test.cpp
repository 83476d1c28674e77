/*
 * Checks the research texts by comparing whole strings in both languages. The fixture fills a
 * small database by hand, opens a session on it and loads the English tables from a JSON file
 * under the build root, so the expected English depends on that file too. Each test sets the
 * language flag before asking for a text, and the same HudResearchTexts object answers for both
 * languages. Most cases sit in tables, where one row states the input and the exact output.
 */
#include "ui/hud/texts/hud_research_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/texts/research_english_tables.h"

namespace QuarnHalvane::UI {
namespace {

using Core::ResearchBranch;
using Core::ResearchDefinition;

// A research tree of a few entries whose names nest ("Metal Üretimi" inside "Gelişmiş Metal
// Üretimi"), a building with an English title, and the shipped English tables.
class HudResearchTextsTest : public ::testing::Test {
 protected:
  // The database is filled before the session is created from it, and the session is set on the
  // context last. No text is requested in here, so the name list is first built inside a test,
  // from the finished data.
  HudResearchTextsTest() {
    Engine::Log::SetEchoToStderr(false);
    const Engine::FileReadResult file =
        Engine::Assets::ReadInside(Engine::Assets::BuildRoot(), "research_english_208.json");
    // GoogleTest's ASSERT macros cannot be used in a constructor. A failed parse is therefore
    // reported, but the set-up carries on and the English cases fail as well.
    EXPECT_TRUE(ResearchEnglishTables::FromJsonText(file.bytes, tables).ok);

    // The local handle ends with the constructor, so the research pointers kept by the fixture
    // rely on the session holding on to the database.
    auto database = std::make_shared<Core::GameDatabase>();
    metal = Add(*database, "R2_MetalProduction", "Metal Üretimi", {});
    // Added after the shorter name it contains, so the longest-first sort has to move it forward
    // for the nested case to pass.
    extraction = Add(*database, "R2_MetalExtraction", "Gelişmiş Metal Üretimi", {});
    construction = Add(*database, "R2_Construction", "İnşaat Uzmanlığı",
                       {{0.05f, "ConstructionSpeed"}, {0.05f, "ConstructionSpeed"}, {0.05f, "ConstructionSpeed"}});
    construction->description = "İnşaatlar hızlanır.";
    // The third level has no effect, and FormationEfficiency returns in the fourth: 0.02 and 0.03
    // must merge into one 5% entry ahead of UnitAttack.
    mixed = Add(*database, "R2_Formation", "Karma Düzen",
                {{0.02f, "FormationEfficiency"}, {0.1f, "UnitAttack"}, {}, {0.03f, "FormationEfficiency"}});
    // Neither this id nor the effect "Mystery" is known to the tables or the label list, which
    // makes the fallbacks visible.
    unlisted = Add(*database, "R2_Unlisted", "Listede Yok", {{2, "Mystery"}});
    unlisted->description = "Yazılmış açıklama.";
    // The parentheses pick the count-and-value constructor, giving ten equal levels. With fewer,
    // EffectSummary would clamp stage 10 to a lower one.
    t10 = Add(*database, "R2_T10", "T10 Protokolü", std::vector<Core::ResearchLevelData>(10, {0.1f, "T10Progress"}));
    buffer = Add(*database, "R2_ProductionBuffer", "Üretim Tamponu", {});
    dispatch = Add(*database, "R2_Dispatch", "Sefer Hazırlığı", {});
    auto lab = std::make_unique<Core::BuildingDefinition>();
    lab->id = "ResearchLab";
    lab->displayName = "Bilim Kulesi";
    database->AddBuilding(std::move(lab));
    auto theme = std::make_unique<Core::ColonyHudTheme>();
    // The English building name comes from this title, while the Turkish text searched for is the
    // definition's own display name. The two Turkish spellings are the same here.
    theme->buildingTitles.push_back({"ResearchLab", "Bilim Kulesi", "Science Tower"});
    database->SetColonyHudTheme(std::move(theme));
    session = QuarnHalvane::Session::GameSession::Create(database, true, "debug");
    context.SetSession(session);
  }

  // The database takes ownership of the research. The returned pointer lets the constructor fill
  // in a description afterwards and lets tests name the entry directly.
  static ResearchDefinition* Add(Core::GameDatabase& database, const std::string& id, const std::string& name,
                                 std::vector<Core::ResearchLevelData> levels) {
    auto research = std::make_unique<ResearchDefinition>();
    research->id = id;
    research->displayName = name;
    research->levels = std::move(levels);
    return database.AddResearch(std::move(research));
  }

  // The texts read the flag through the context on each call, so switching needs no new object.
  void English(bool value) { context.SetEnglishFlag(value); }

  Testing::FrameDriver frames;
  HudProcessState state;
  HudContext context{state};
  ResearchEnglishTables tables;
  // Must be declared after context and tables, which it refers to. It keeps only the address of
  // the tables, so it sees what the constructor body loads into them later.
  HudResearchTexts texts{context, tables};
  QuarnHalvane::Session::GameSession* session = nullptr;
  ResearchDefinition* metal = nullptr;
  ResearchDefinition* extraction = nullptr;
  ResearchDefinition* construction = nullptr;
  ResearchDefinition* mixed = nullptr;
  ResearchDefinition* unlisted = nullptr;
  ResearchDefinition* t10 = nullptr;
  ResearchDefinition* buffer = nullptr;
  ResearchDefinition* dispatch = nullptr;
};

// The rows cover no level reached, a middle level, the last level and one beyond it. The mixed
// research at level 2 shows a dash for the next level, because that level exists without an
// effect; "MAX" would be wrong there.
TEST_F(HudResearchTextsTest, TheSummaryAddsLevelsPerEffectAndReadsMaxAtTheLastLevel) {
  struct Case {
    bool english;
    const ResearchDefinition* research;
    int level;
    const char* summary;
  };
  const std::vector<Case> cases = {
      {true, construction, 0,
       "Current: \u2014\nNext: Construction speed +5%\nNew total: Construction speed +5%\n"
       "Maximum: Construction speed +15%"},
      {true, construction, 3,
       "Current: Construction speed +15%\nNext: MAX\nNew total: Construction speed +15%\n"
       "Maximum: Construction speed +15%"},
      // A level beyond the last reads as the last.
      {true, construction, 7,
       "Current: Construction speed +15%\nNext: MAX\nNew total: Construction speed +15%\n"
       "Maximum: Construction speed +15%"},
      {false, construction, 1,
       "Mevcut: İnşaat hızı +5%\nSonraki: İnşaat hızı +5%\nYeni toplam: İnşaat hızı +10%\n"
       "Azami: İnşaat hızı +15%"},
      // Effects keep the order they first appear in; the level without an effect adds nothing.
      {true, mixed, 2,
       "Current: Mixed-fleet ship damage +2% · ATK +10%\nNext: \u2014\n"
       "New total: Mixed-fleet ship damage +2% · ATK +10%\nMaximum: Mixed-fleet ship damage +5% · ATK +10%"},
      {true, t10, 3,
       "Completed stage: 3/10\nAll T10 production is locked until stage 10 completes.\n"
       "Intermediate stages grant no combat bonus."},
      {false, t10, 10,
       "Tamamlanan aşama: 10/10\nT10 üretim araştırması tamamlandı. Bina şartları ayrıca gerekir.\n"
       "Ara aşamalar savaş bonusu vermez."},
  };
  for (const Case& c : cases) {
    // Names the research and level in a failure message, since the loop goes on after a failed
    // EXPECT.
    SCOPED_TRACE(c.research->id + " at " + std::to_string(c.level));
    English(c.english);
    EXPECT_EQ(texts.EffectSummary(*c.research, c.level), c.summary);
  }
}

// ColonyCapacity checks two rules at once: it is a count, so 2 is not turned into 200%, and it has
// no label, so the research's name stands in.
TEST_F(HudResearchTextsTest, EffectTextsSignTheirAmountAndShowCountsAsWholeNumbers) {
  struct Case {
    bool english;
    const char* effect;
    double value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {true, "ProductionEnergySaving", 0.05f, "Energy consumption \u22125%"},
      {true, "MoraleLossSaving", 0.1, "Morale loss \u221210%"},
      {true, "ColonyCapacity", 2, "Listede Yok +2"},
      {true, "FourthResourceUnit", 1, "Production sites +1"},
      {true, "ResearchSpeed", 0.125, "Research speed +12.5%"},
      {false, "ResearchSpeed", 0.125, "Araştırma hızı +12,5%"},
      {true, "UnitDefense", 0.2, "DEF +20%"},
      {true, "T10Progress", 0.1, "Protocol progress +10% · production unlocks at 10/10"},
      {false, "LoadBalance", 0.255, "Kesinti telafisi +25,5 yüzde puan"},
      // An effect without a label takes the research's name.
      {true, "Mystery", 0.3, "Listede Yok +30%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    // Has to run before the call for the number as well as the words: the same 0.125 is expected
    // as 12.5 in English and 12,5 in Turkish.
    English(c.english);
    // The unlisted research keeps its Turkish name in English too, so a label fallback reads the
    // same in either language.
    EXPECT_EQ(texts.ResearchEffectText(*unlisted, c.effect, c.value), c.text);
  }
}

TEST_F(HudResearchTextsTest, TurkishPassesResearchTextsThroughButTheHiddenResearchText) {
  English(false);
  // Several of these would change in English: a label key, a research name with a phrase, a
  // building name and a phrase alone. In Turkish they must return before any lookup or
  // replacement.
  for (const char* text : {"Atış hızı", "Metal Üretimi Lv2 gerekiyor.", "Bilim Kulesi 5", "", "DKK Nişanı"})
    EXPECT_EQ(texts.ResearchUiText208(text), text);
  // The one text that is reworded in Turkish too, because its check stands ahead of the language
  // test.
  EXPECT_EQ(
      texts.ResearchUiText208("Oyunda sefer hazırlık gecikmesi yok. Sohbet kararı gereği bu araştırma gösterilmez."),
      "Bu araştırma devre dışıdır; araştırma ağacında gösterilmez ve sefer süresini değiştirmez.");
}

// The first rows match whole keys and the later ones go through replacement. "Metal Production" is
// already an English title and comes back as it is. "Gelişmiş Metal Üretimi Lv1" would keep its
// first word in Turkish if the shorter name were replaced first.
TEST_F(HudResearchTextsTest, EnglishTranslatesWholeKeysThenNamesLongestFirstThenPhrases) {
  English(true);
  struct Case {
    const char* turkish;
    const char* english;
  };
  const std::vector<Case> cases = {
      {"Atış hızı", "Fire rate"},
      {"Gerekli kaynaklar yetersiz.", "Not enough required resources."},
      {"Oyunda sefer hazırlık gecikmesi yok. Sohbet kararı gereği bu araştırma gösterilmez.",
       "This research is disabled, hidden from the research tree, and does not change journey times."},
      // One character more than a key is not that key.
      {"Atış hızı.", "Atış hızı."},
      {"Azami seviye tamamlandı", "Azami seviye tamamlandı"},
      {"", ""},
      {"Metal Production", "Metal Production"},
      {"Gelişmiş Metal Üretimi Lv1", "Advanced Metal Extraction Lv1"},
      {"Metal Üretimi Lv2 · Bilim Kulesi 5", "Metal Production Lv2 · Science Tower 5"},
      {"En az Araştırma Merkezi 3", "At least Research Center 3"},
      {"120 DKK Nişanı gerekiyor.", "120 DKK Insignia required."},
      {"Eksik tanım: R2_X", "Missing definition: R2_X"},
  };
  // The input is streamed into the failure message, which does the job of a trace here.
  for (const Case& c : cases) EXPECT_EQ(texts.ResearchUiText208(c.turkish), c.english) << c.turkish;
}

// The buffer and dispatch researches have no authored description, so their expected texts can
// only come from the fixed ones in the code. Their English names still come from the tables.
TEST_F(HudResearchTextsTest, NamesAndDescriptionsFallBackToTheAuthoredTurkish) {
  struct Case {
    bool english;
    const ResearchDefinition* research;
    const char* name;
    const char* description;
  };
  const std::vector<Case> cases = {
      {true, construction, "Construction Speed", "Buildings are constructed and upgraded faster."},
      {false, construction, "İnşaat Uzmanlığı", "İnşaatlar hızlanır."},
      {true, unlisted, "Listede Yok", "Yazılmış açıklama."},
      {true, buffer, "Production Buffer Capacity",
       "Under the current storage rule, this research provides no extra accumulation space for new production. "
       "Production stops when storage is full, with no backpay. Existing buffer stock is preserved, transfers "
       "when space opens, and remains subject to plunder."},
      {false, buffer, "Üretim Tamponu",
       "Güncel depo kuralında bu araştırma yeni üretime ek birikim alanı sağlamaz. Depo doluyken üretim durur; "
       "beklenen süre sonradan ödenmez. Önceden birikmiş tampon stoğu korunur, yer açılınca aktarılır ve "
       "yağmaya dahildir."},
      {true, dispatch, "Dispatch Preparation",
       "This research is disabled and hidden from the research tree; it does not change journey times. Fixed "
       "preparation was removed from outbound gathering. Hunts and other journeys retain their separate timing "
       "rules."},
      {false, dispatch, "Sefer Hazırlığı",
       "Bu araştırma devre dışıdır ve araştırma ağacında gösterilmez; sefer süresini değiştirmez. Toplama "
       "gidişinde sabit hazırlık kaldırılmıştır. Av ve diğer seferlerin mevcut süre kuralları ayrı uygulanır."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.research->id + (c.english ? " en" : " tr"));
    English(c.english);
    EXPECT_EQ(texts.ResearchName208(*c.research), c.name);
    EXPECT_EQ(texts.ResearchDescription208(*c.research), c.description);
  }
}

// A tier falls back to its number in three ways here: above its branch's list, below 1, and in a
// branch that has no list.
TEST_F(HudResearchTextsTest, TierNamesComeFromTheirBranchAndATierBeyondItIsItsNumber) {
  struct Case {
    bool english;
    ResearchBranch branch;
    int tier;
    const char* name;
  };
  const std::vector<Case> cases = {
      {false, ResearchBranch::Economy, 1, "Kaynak Üretimi"},
      {true, ResearchBranch::Economy, 1, "Resource Production"},
      {true, ResearchBranch::Military, 6, "T10 Protocol"},
      {true, ResearchBranch::DeepSpace, 7, "Central Signal"},
      {true, ResearchBranch::Logistics, 6, "T6"},
      {false, ResearchBranch::Colonization, 0, "T0"},
      {true, static_cast<ResearchBranch>(9), 1, "T1"},
  };
  for (const Case& c : cases) {
    English(c.english);
    EXPECT_EQ(texts.TierName(c.branch, c.tier), c.name) << static_cast<int>(c.branch) << " " << c.tier;
  }
  // Every tier of every branch has its English name.
  English(true);
  // One size for each branch in enum order. The single 5 belongs to Logistics, which is why its
  // tier 6 reads "T6" above.
  const std::vector<size_t> counts{6, 6, 6, 5, 6, 7, 7};
  for (int branch = 0; branch < 7; ++branch) {
    const auto& names = HudResearchTexts::TierNames(static_cast<ResearchBranch>(branch));
    // ASSERT ends the test at a wrong count, since the loop below would otherwise check an
    // unexpected set of names.
    ASSERT_EQ(names.size(), counts[static_cast<size_t>(branch)]);
    // A name without a translation comes back unchanged, so a result different from the Turkish
    // shows that one was found. The list counts from 0 and TierName from 1, hence the added 1.
    for (size_t tier = 0; tier < names.size(); ++tier)
      EXPECT_NE(texts.TierName(static_cast<ResearchBranch>(branch), static_cast<int>(tier + 1)), names[tier]);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
