#include "frontier/war_result_presentation_207.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/save/mailbox_save_data.h"
#include "engine/text/culture.h"

namespace QuarnHalvane::Frontier {
namespace {

using W = WarResultPresentation207;

struct Words {
  const char* turkish;
  const char* english;
};

TEST(WarResultPresentation207Test, StrategicMessagesTranslateOnlyInEnglish) {
  const std::vector<Words> pairs = {
      {"Rally hedef kimliği eksik.", "The rally target identity is missing."},
      {"Kişisel sunucu raporu henüz hazır değil veya bağlantısı doğrulanamadı. Yenile.",
       "The personal server report is not ready or its link could not be verified. Refresh."},
      {"Kişisel rapor ekranı hazır değil.", "The personal report screen is not ready."},
      {"Çelişen kişisel rapor kimliği.", "Conflicting personal report identity."},
      {"Kişisel posta bağlantısı bulunamadı veya doğrulanamadı. Eski ya da silinmiş rapor yerine başka rapor "
       "açılmaz.",
       "The personal mail link was not found or could not be verified. Another report will not be opened in "
       "place of an old or deleted report."},
      {"Kişisel raporun hesap ve profil bağı doğrulanamadı.",
       "The account and profile link for this personal report could not be verified."},
      {"Kişisel rapor bağlantısı çelişiyor; posta korundu.",
       "The personal report link conflicts; the mail was preserved."},
      {"Başka hesap veya profilin raporu açılamaz.", "A report from another account or profile cannot be opened."},
      {"Doğrulanmış kişisel rapor bağlantısı bulunamadı. Rapor henüz gelmemiş, eski veya silinmiş olabilir; "
       "yenile.",
       "No verified personal report link was found. The report may not have arrived yet, or may be old or "
       "deleted. Refresh."},
      {"Bu raporun doğrulanmış kişisel bağlantısı yok. Eski postalar otomatik eşleştirilmez.",
       "This report has no verified personal link. Old mail is not linked automatically."},
      {"Kişisel savaş raporunun kimlik kaydı eksik.", "The personal battle report is missing its identity record."},
      {"Kişisel savaş tarafı doğrulanamadı.", "Your side in this battle could not be verified."},
      {"Kişisel posta kaydı değişti. Rapor listesini yenile.",
       "The personal mail record changed. Refresh the report list."},
      {"Kişisel posta kaydı hazır değil.", "The personal mail record is not ready."},
  };
  for (const Words& pair : pairs) {
    SCOPED_TRACE(pair.turkish);
    EXPECT_EQ(W::StrategicMessage(pair.turkish, true), pair.english);
    EXPECT_EQ(W::StrategicMessage(pair.turkish, false), pair.turkish);
  }
  // One character off, or an English text, stays as it is.
  EXPECT_EQ(W::StrategicMessage("Kişisel posta kaydı hazır değil", true), "Kişisel posta kaydı hazır değil");
  EXPECT_EQ(W::StrategicMessage("kişisel posta kaydı hazır değil.", true), "kişisel posta kaydı hazır değil.");
  EXPECT_EQ(W::StrategicMessage("", true), "");
}

TEST(WarResultPresentation207Test, StrategicTargetsTranslateOnlyInEnglish) {
  const std::vector<Words> pairs = {{"Kale", "Castle"},
                                    {"Sinyal Kulesi", "Signal Tower"},
                                    {"Merkez Kale", "Central Castle"},
                                    {"Sektör kontrolü", "Sector control"}};
  for (const Words& pair : pairs) {
    SCOPED_TRACE(pair.turkish);
    EXPECT_EQ(W::StrategicTarget(std::string(pair.turkish), true), pair.english);
    EXPECT_EQ(W::StrategicTarget(std::string(pair.turkish), false), pair.turkish);
  }
  EXPECT_EQ(W::StrategicTarget(std::string("kale"), true), "kale");
  EXPECT_EQ(W::StrategicTarget(std::nullopt, true), std::nullopt);
  EXPECT_EQ(W::StrategicTarget(std::nullopt, false), std::nullopt);
}

TEST(WarResultPresentation207Test, OutcomeCaptionsAndTheirFallback) {
  struct Case {
    int32_t outcome;
    const char* turkish;
    const char* english;
  };
  const std::vector<Case> cases = {
      {0, "Zafer", "Victory"},
      {1, "Zafer · karşı taraf çekildi", "Victory · opponent withdrew"},
      {2, "Berabere", "Draw"},
      {3, "Yenilgi · tarafın çekildi", "Defeat · your side withdrew"},
      {4, "Yenilgi", "Defeat"},
      {5, "Sonuç bilgisi yok", "Result unavailable"},
      {-1, "Sonuç bilgisi yok", "Result unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    Core::BattleReportSaveData battle;
    battle.Outcome = static_cast<Combat::CombatOutcome>(c.outcome);
    EXPECT_EQ(W::Outcome(&battle, false), c.turkish);
    EXPECT_EQ(W::Outcome(&battle, true), c.english);
  }
  EXPECT_EQ(W::Outcome(nullptr, false), "Sonuç bilgisi yok");
  EXPECT_EQ(W::Outcome(nullptr, true), "Result unavailable");
}

TEST(WarResultPresentation207Test, PersonalLossesSumTheGroupsInTheHudCulture) {
  Core::BattleReportSaveData battle;
  battle.PlayerGroups = {{"a", 1, 13, 10, 2, 1}, {"b", 1, 8, 5, 0, 3}};
  {
    Engine::ScopedCulture turkish(Engine::Culture::TrTR);
    EXPECT_EQ(W::PersonalLosses(&battle, false), "Sağlam 15 · Hasarlı 2\nKalıcı kayıp 4");
    EXPECT_EQ(W::PersonalLosses(&battle, true), "Intact 15 · Damaged 2\nPermanent losses 4");
  }
  // Summed wide: two full 32-bit counts do not wrap, and group in each culture.
  battle.PlayerGroups = {{"a", 1, 0, 2'000'000'000, 0, 0}, {"b", 1, 0, 2'000'000'000, 0, 0}};
  {
    Engine::ScopedCulture turkish(Engine::Culture::TrTR);
    EXPECT_EQ(W::PersonalLosses(&battle, false), "Sağlam 4.000.000.000 · Hasarlı 0\nKalıcı kayıp 0");
  }
  {
    Engine::ScopedCulture english(Engine::Culture::EnUS);
    EXPECT_EQ(W::PersonalLosses(&battle, true), "Intact 4,000,000,000 · Damaged 0\nPermanent losses 0");
  }
  battle.PlayerGroups.clear();
  EXPECT_EQ(W::PersonalLosses(&battle, false), "Kişisel birim kaydı yok");
  EXPECT_EQ(W::PersonalLosses(&battle, true), "Personal unit record unavailable");
  EXPECT_EQ(W::PersonalLosses(nullptr, true), "Personal unit record unavailable");
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
