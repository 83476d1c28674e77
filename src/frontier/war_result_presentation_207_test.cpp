/*
 * Checks the Turkish and English texts for strategic reports, battle outcomes, personal losses,
 * closed rounds and reward entries. The tests mostly run a table of cases through both values of
 * the language flag, so a text that breaks in one language alone still fails. Fixtures are small
 * structs built inside the test and handed over by pointer, with null used to reach the fallback
 * texts. The language flag picks the words, while the ScopedCulture in force decides how the loss
 * counts group their digits.
 */
#include "frontier/war_result_presentation_207.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/save/frontier_centre_state.h"
#include "core/save/frontier_strategic_state.h"
#include "core/save/mailbox_save_data.h"
#include "engine/text/culture.h"

namespace QuarnHalvane::Frontier {
namespace {

using W = WarResultPresentation207;

// One expected pair. For messages and targets the Turkish text is also the input, so a row gives
// both the lookup key and its translation. The results compared with these pointers are strings,
// so the comparison goes by content, not by address.
struct Words {
  const char* turkish;
  const char* english;
};

TEST(WarResultPresentation207Test, StrategicMessagesTranslateOnlyInEnglish) {
  // Adjacent literals join into one string, so a sentence split over two source lines is still a
  // single key, and the space before the break belongs to it.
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
    // Names the row in a failure message. EXPECT_EQ does not stop the test, so one run reports
    // each broken pair.
    SCOPED_TRACE(pair.turkish);
    EXPECT_EQ(W::StrategicMessage(pair.turkish, true), pair.english);
    EXPECT_EQ(W::StrategicMessage(pair.turkish, false), pair.turkish);
  }
  // One character off, or an English text, stays as it is.
  EXPECT_EQ(W::StrategicMessage("Kişisel posta kaydı hazır değil", true), "Kişisel posta kaydı hazır değil");
  // Only the first letter differs from a known sentence, k for K, and that is enough to leave the
  // text untranslated: matching is case-sensitive.
  EXPECT_EQ(W::StrategicMessage("kişisel posta kaydı hazır değil.", true), "kişisel posta kaydı hazır değil.");
  EXPECT_EQ(W::StrategicMessage("", true), "");
}

// Targets travel as optionals, unlike messages. An absent label must stay absent in both languages
// rather than turn into an empty text or a placeholder.
TEST(WarResultPresentation207Test, StrategicTargetsTranslateOnlyInEnglish) {
  const std::vector<Words> pairs = {{"Kale", "Castle"},
                                    {"Sinyal Kulesi", "Signal Tower"},
                                    {"Merkez Kale", "Central Castle"},
                                    {"Sektör kontrolü", "Sector control"}};
  for (const Words& pair : pairs) {
    SCOPED_TRACE(pair.turkish);
    // An optional equals a plain text only when it holds a value and that value matches, so an
    // absent result for a known label fails here too.
    EXPECT_EQ(W::StrategicTarget(std::string(pair.turkish), true), pair.english);
    EXPECT_EQ(W::StrategicTarget(std::string(pair.turkish), false), pair.turkish);
  }
  EXPECT_EQ(W::StrategicTarget(std::string("kale"), true), "kale");
  EXPECT_EQ(W::StrategicTarget(std::nullopt, true), std::nullopt);
  EXPECT_EQ(W::StrategicTarget(std::nullopt, false), std::nullopt);
}

// Outcomes 0 to 4 have captions of their own. The values 5 and -1 lie just outside that range on
// either side and must give the same fallback as a null battle.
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
    // The cast lets the table hold numbers that name no known outcome, as a stored report might.
    battle.Outcome = static_cast<Combat::CombatOutcome>(c.outcome);
    EXPECT_EQ(W::Outcome(&battle, false), c.turkish);
    EXPECT_EQ(W::Outcome(&battle, true), c.english);
  }
  EXPECT_EQ(W::Outcome(nullptr, false), "Sonuç bilgisi yok");
  EXPECT_EQ(W::Outcome(nullptr, true), "Result unavailable");
}

// Units are summed over the player's groups before they are formatted. Language and culture vary
// separately, so a mix-up of the two shows.
TEST(WarResultPresentation207Test, PersonalLossesSumTheGroupsInTheHudCulture) {
  Core::BattleReportSaveData battle;
  // The last three numbers of a group are its intact, damaged and lost units: 10 + 5 = 15 intact,
  // 2 + 0 = 2 damaged, 1 + 3 = 4 lost. The 13 and 8 before them equal each group's own sum and do
  // not appear in the text.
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
    // The total of 4,000,000,000 is above the signed 32-bit maximum of 2,147,483,647, so a sum
    // kept in that width would show a wrong number here.
    EXPECT_EQ(W::PersonalLosses(&battle, false), "Sağlam 4.000.000.000 · Hasarlı 0\nKalıcı kayıp 0");
  }
  {
    // Each culture lives in its own block and so ends before the next one begins. The same total
    // now groups with commas instead of dots.
    Engine::ScopedCulture english(Engine::Culture::EnUS);
    EXPECT_EQ(W::PersonalLosses(&battle, true), "Intact 4,000,000,000 · Damaged 0\nPermanent losses 0");
  }
  // A battle without groups reads like no battle at all: the record is reported as unavailable,
  // not as zero losses.
  battle.PlayerGroups.clear();
  EXPECT_EQ(W::PersonalLosses(&battle, false), "Kişisel birim kaydı yok");
  EXPECT_EQ(W::PersonalLosses(&battle, true), "Personal unit record unavailable");
  EXPECT_EQ(W::PersonalLosses(nullptr, true), "Personal unit record unavailable");
}

// Builds a closed round with empty rosters, which the summary reports as roster unavailable until
// a test adds some. The winner is optional so that a round without one and a round with an empty
// winner id can both be tried; each must read as no new governing alliance.
Core::FrontierWarRound ClosedRound(std::optional<std::string> winner, std::string holder) {
  Core::FrontierWarRound round;
  round.Site = "centre";
  round.Closed = true;
  round.Winner = std::move(winner);
  round.HolderAtEnd = std::move(holder);
  return round;
}

TEST(WarResultPresentation207Test, RoundSummaryGivesFourLinesOfAClosedRound) {
  // Gives three kinds of answer: a name with markup, which must come through unescaped, a name of
  // whitespace alone, and an empty name for other ids. The last two both count as unknown.
  const W::AllianceName names = [](std::string_view id) -> std::string {
    if (id == "a1") return "<b>Öncüler</b>";
    if (id == "a2") return " \t";
    return "";
  };
  Core::FrontierWarRound rostered = ClosedRound("a1", "a2");
  // The alliance a9 is neither winner nor holder, so finding p7 shows that membership of any
  // alliance's roster counts, not just the winner's.
  rostered.Rosters.insert_or_assign("a9", {"p7"});
  rostered.Rosters.insert_or_assign("a1", {"p1", "p2"});
  // The copy differs from the closed round in this flag alone, so the answer that the result is
  // not final can only come from it.
  Core::FrontierWarRound open = rostered;
  open.Closed = false;
  struct Case {
    const char* name;
    const Core::FrontierWarRound* round;
    std::string player;
    W::AllianceName allianceName;
    const char* turkish;
    const char* english;
  };
  const Core::FrontierWarRound nobody = ClosedRound(std::nullopt, "");
  // The id a3 has no name in the lookup, so control at closing reads as an unknown alliance name.
  // With the empty holder id of the round above it reads as no record; the two must stay distinct.
  const Core::FrontierWarRound emptyWinner = ClosedRound("", "a3");
  // The last row passes an empty std::function, which throws if called, so the summary has to test
  // it first and show the name as unknown. Its empty player gives roster unavailable although
  // rosters exist, which differs from being off the roster.
  const std::vector<Case> cases = {
      {"no round", nullptr, "p1", names, "Savaş sonucu kaydı yok", "War result unavailable"},
      {"not closed", &open, "p1", names, "Bu savaşın sonucu henüz kesinleşmedi.", "This war result is not final yet."},
      {"no winner, no holder", &nobody, "p1", names,
       "Yeni yönetim oluşmadı\nKapanıştaki kontrol · Kayıt yok\nKadro bilgisi yok\n"
       "Kadro kaydı, çatışmaya katıldığını kanıtlamaz.",
       "No new governing alliance\nControl at closing · No record\nRoster unavailable\n"
       "Roster registration does not prove combat participation."},
      {"an empty winner, an unnamed holder", &emptyWinner, "p1", names,
       "Yeni yönetim oluşmadı\nKapanıştaki kontrol · Birlik adı bilinmiyor\nKadro bilgisi yok\n"
       "Kadro kaydı, çatışmaya katıldığını kanıtlamaz.",
       "No new governing alliance\nControl at closing · Alliance name unknown\nRoster unavailable\n"
       "Roster registration does not prove combat participation."},
      {"on another alliance's roster; a blank name", &rostered, "p7", names,
       "Kazanan Birlik · <b>Öncüler</b>\nKapanıştaki kontrol · Birlik adı bilinmiyor\nKayıtlı kadrodaydın\n"
       "Kadro kaydı, çatışmaya katıldığını kanıtlamaz.",
       "Winning alliance · <b>Öncüler</b>\nControl at closing · Alliance name unknown\n"
       "You were on the registered roster\nRoster registration does not prove combat participation."},
      {"not on a roster, exact match only", &rostered, "P1", names,
       "Kazanan Birlik · <b>Öncüler</b>\nKapanıştaki kontrol · Birlik adı bilinmiyor\nKayıtlı kadroda değildin\n"
       "Kadro kaydı, çatışmaya katıldığını kanıtlamaz.",
       "Winning alliance · <b>Öncüler</b>\nControl at closing · Alliance name unknown\n"
       "You were not on the registered roster\nRoster registration does not prove combat participation."},
      {"no player, no name function", &rostered, "", nullptr,
       "Kazanan Birlik · Birlik adı bilinmiyor\nKapanıştaki kontrol · Birlik adı bilinmiyor\nKadro bilgisi yok\n"
       "Kadro kaydı, çatışmaya katıldığını kanıtlamaz.",
       "Winning alliance · Alliance name unknown\nControl at closing · Alliance name unknown\nRoster unavailable\n"
       "Roster registration does not prove combat participation."},
  };
  // The language flag alone chooses, whatever the culture.
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(W::RoundSummary(c.round, c.player, c.allianceName, false), c.turkish);
    EXPECT_EQ(W::RoundSummary(c.round, c.player, c.allianceName, true), c.english);
  }
}

TEST(WarResultPresentation207Test, RewardStatusFollowsDeliveryAndTheGrade) {
  // Sets just the two fields that these cases vary, the delivery time and the points.
  const auto entry = [](int64_t deliveredAt, int32_t points) {
    Core::CentreRewardEntry e;
    e.DeliveredAt = deliveredAt;
    e.Points = points;
    return e;
  };
  const Core::FrontierWarRound closed = ClosedRound("a1", "a1");
  Core::FrontierWarRound running = closed;
  running.Closed = false;
  struct Case {
    std::optional<Core::CentreRewardEntry> entry;
    const Core::FrontierWarRound* round;
    const char* turkish;
    const char* english;
  };
  // A delivery time above zero settles the status whatever the round: 9 points miss the threshold
  // and 10 reach it. With 0 or -4 nothing counts as delivered and the round decides: closed means
  // pending, while running or absent means provisional, even at 50 points.
  const std::vector<Case> cases = {
      {std::nullopt, &closed, "Ödül kaydı yok", "Reward record unavailable"},
      {entry(0, 50), &closed, "Savaş kapandı; ödül sonucu bekleniyor", "War closed; reward result pending"},
      {entry(-4, 50), &running, "Geçici katkı; ödül kesinleşmedi", "Provisional contribution; reward not final"},
      {entry(0, 50), nullptr, "Geçici katkı; ödül kesinleşmedi", "Provisional contribution; reward not final"},
      {entry(1, 9), nullptr, "Ödül eşiğine ulaşılamadı", "Reward threshold not reached"},
      {entry(1, -3), &closed, "Ödül eşiğine ulaşılamadı", "Reward threshold not reached"},
      {entry(1, 10), nullptr, "Envantere teslim edildi", "Delivered to inventory"},
      {entry(1'700'000'000, 100), &running, "Envantere teslim edildi", "Delivered to inventory"},
  };
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  for (const Case& c : cases) {
    // The pointer refers to the entry inside the table, which outlives both calls. An empty
    // optional becomes the null that stands for no record.
    const Core::CentreRewardEntry* e = c.entry ? &*c.entry : nullptr;
    SCOPED_TRACE(c.english);
    EXPECT_EQ(W::RewardStatus(e, c.round, false), c.turkish);
    EXPECT_EQ(W::RewardStatus(e, c.round, true), c.english);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
