/*
 * Checks the mail panel's texts in both languages: tab filter, icons, headlines, previews, bodies,
 * name lookups, escaping and dates. Small builders make messages with just the payload a case
 * needs, and a table runs each text function once in Turkish and once in English under the
 * matching culture. Expected strings are mostly whole texts, so a change of wording, line breaks
 * or number format fails here. Text from outside is compared after the rich text is parsed, which
 * shows what a player would read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/captain_presentation_catalog.h"
#include "engine/render/rich_text.h"
#include "engine/text/culture.h"
#include "engine/text/utf.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/mail/mail_panel_texts.h"
#include "ui/screens/mail/mail_report_presentation_207.h"

namespace QuarnHalvane::UI {
namespace {

using Core::BattleGroupSaveData;
using Core::BattleReasonSaveData;
using Core::MailKind;
using Core::MailMessageSaveData;
using P = MailReportPresentation207;
using T = MailPanelTexts;

// Parses the markup and joins the code points that remain, giving the visible text without its
// tags. A tag that was escaped correctly survives here as ordinary characters.
std::string Shown(const std::string& rich) {
  std::string text;
  for (const Engine::StyledChar& c : Engine::ParseRichText(rich, true)) Engine::AppendUtf8(text, c.codePoint);
  return text;
}

// Lets a temporary message be passed to functions that take a pointer. The temporary lives until
// the end of the full expression, so use the pointer inside the same call and never store it.
template <typename V>
const V* Ptr(const V& value) {
  return &value;
}

// Builds the expected muted markup with the same helper the panel kit offers, so a new muted
// colour does not break these tests.
std::string M(std::string_view text) { return UiFormat::Muted(text); }

// A won battle against a level 5 creature, or against a strategic target when target has a value.
// The reward is recorded even when returning is false, which lets a case check that such cargo is
// not reported.
MailMessageSaveData Battle(int32_t permanent, bool returning, int32_t reward, std::optional<std::string> target) {
  MailMessageSaveData message;
  message.Kind = MailKind::BattleReport;
  message.Battle.emplace();
  message.Battle->Outcome = Combat::CombatOutcome::Victory;
  message.Battle->CreatureLevel = 5;
  message.Battle->StrategicTarget = std::move(target);
  // The values after the id are tier, start, intact, damaged and permanent. With permanent at 2
  // they add up to the starting six; a case that passes 3 is only after the printed loss.
  message.Battle->PlayerGroups = {{"Unit_Raider", 1, 6, 3, 1, permanent}};
  message.Battle->FleetReturning = returning;
  message.Battle->RewardMetal = reward;
  return message;
}

// Leaves Kind at its default, so cases built on this show that the payload alone selects the
// colony battle texts. The outcome is a plain integer so that a case can pass one outside the
// enum, such as 7.
MailMessageSaveData Pvp(Core::PvpReportPerspective perspective, int32_t outcome) {
  MailMessageSaveData message;
  message.Pvp.emplace();
  message.Pvp->Perspective = perspective;
  message.Pvp->AttackerOutcome = static_cast<Combat::CombatOutcome>(outcome);
  return message;
}

// Takes the type as an integer for the same purpose: type 9 stands for a record whose factor has
// no name.
BattleReasonSaveData Reason(int32_t type, bool favorable, double ratio) {
  return {static_cast<Combat::ReasonType>(type), favorable, ratio};
}

TEST(MailTextsTest, FilterAndIcon) {
  MailMessageSaveData missing;
  // A System message with a Missing payload has to appear under two tabs, one by its kind and one
  // by its payload.
  missing.Kind = MailKind::System;
  missing.Missing.emplace();
  for (const char* key : {"all", "battle", "system"}) EXPECT_TRUE(P::Matches(&missing, key)) << key;
  // "Battle" fails because keys are case-sensitive, and the empty key is not a synonym for "all".
  for (const char* key : {"alliance", "rewards", "Battle", ""}) EXPECT_FALSE(P::Matches(&missing, key)) << key;
  EXPECT_FALSE(P::Matches(nullptr, "all"));
  // No payload is set here, so the kind alone must bring the message into the battle tab.
  MailMessageSaveData plunder;
  plunder.Kind = MailKind::Plunder;
  EXPECT_TRUE(P::Matches(&plunder, "battle"));

  struct Case {
    const char* name;
    MailKind kind;
    bool convoy;
    bool battle;
    const char* icon;
  };
  // With a convoy payload the icon still follows the kind, while a battle payload outranks the
  // kind: a Reward message with a battle gets "fleet", not "offers".
  const std::vector<Case> cases = {
      {"reward convoy", MailKind::Reward, true, false, "offers"},
      {"system convoy", MailKind::System, true, false, "world"},
      {"alliance convoy", MailKind::Alliance, true, false, "alliance"},
      {"reward battle", MailKind::Reward, false, true, "fleet"},
      {"plain system", MailKind::System, false, false, "mail"},
  };
  for (const Case& c : cases) {
    MailMessageSaveData message;
    message.Kind = c.kind;
    if (c.convoy) message.Convoy.emplace();
    if (c.battle) message.Battle.emplace();
    EXPECT_EQ(T::Icon174(&message), c.icon) << c.name;
  }
  EXPECT_EQ(T::Icon174(nullptr), "mail");
}

// One table holds the expected text in both languages. Each text is a callable, not a ready
// string, because it must be produced while the culture of its run is active.
TEST(MailTextsTest, TextsInBothLanguages) {
  struct Case {
    const char* name;
    std::function<std::string(bool english)> text;
    std::string turkish;
    std::string english;
    bool part = false;  // the expected text is a part of the whole
  };
  // The second group's damaged count of -1 must void the summary although the first group is
  // valid.
  const std::vector<BattleGroupSaveData> damagedMinusOne = {{"a", 1, 5, 5, 0, 0}, {"b", 1, 5, 4, -1, 2}};
  // Sums to 1200 started, 1000 intact, 100 damaged and 100 lost, large enough to show the digit
  // grouping of each culture.
  const std::vector<BattleGroupSaveData> counted = {{"a", 1, 1000, 900, 50, 50}, {"b", 1, 200, 100, 50, 50}};
  // Three of these nine records survive. 0.8 marked favourable and 1.4 marked unfavourable
  // contradict their flags; NaN, infinity and 0 are not usable ratios; type 9 has no name. What
  // remains is 1.0 as even, 1.5 for the attacker and 0.25 for the defender, in the order recorded.
  const std::vector<BattleReasonSaveData> filtered = {Reason(0, true, 0.8),
                                                      Reason(1, false, 1.4),
                                                      Reason(1, false, 1.0),
                                                      Reason(2, true, std::numeric_limits<double>::quiet_NaN()),
                                                      Reason(3, true, std::numeric_limits<double>::infinity()),
                                                      Reason(4, false, 0.0),
                                                      Reason(9, true, 2.0),
                                                      Reason(0, true, 1.5),
                                                      Reason(2, false, 0.25)};
  // Both records contradict their flags, so only the heading and the "no valid factor" line are
  // expected.
  const std::vector<BattleReasonSaveData> allOut = {Reason(0, true, 0.8), Reason(1, false, 1.4)};
  // The number after the prefix counts from zero and is shown from one, so "centre-gun-0" is gun
  // 1. A suffix that is not a number, or is missing, leaves the number out and two spaces in the
  // expected text.
  const std::vector<BattleGroupSaveData> guns = {
      {"centre-gun-0", 1, 1, 1, 0, 0}, {"centre-gun-x", 1, 1, 1, 0, 0}, {"centre-gun-", 1, 1, 1, 0, 0}};
  const std::string factorsHead = "KAYITLI SAVAŞ ETKENLERİ\nSaldıran / Savunan · savaş anındaki oran\n";
  const std::string factorsHeadEn = "RECORDED COMBAT FACTORS\nAttacker / Defender · ratio at battle time\n";
  MailMessageSaveData quest;
  quest.Kind = MailKind::Reward;
  // Day 20000 counted from 1970-01-01 is 2024-10-04, the date at the top of the expected body.
  quest.QuestDay = 20000;
  MailMessageSaveData missing;
  missing.Kind = MailKind::System;
  // The expected body uses 42 as the target's number and 10 as the refunded Flux; the 7 does not
  // appear in it.
  missing.Missing = Core::TargetMissingSaveData{Core::TargetKind::Creature, 42, 7, 10};
  MailMessageSaveData robots = Pvp(Core::PvpReportPerspective::Defender, 0);
  // Four digits, so the case also proves that robot losses are grouped by culture.
  robots.Pvp->DefenderRobotsLost = 1234;
  MailMessageSaveData arena;
  arena.Kind = MailKind::Reward;
  // The preview shows the 2 as the rank and the 40 as the tokens; the first value is not part of
  // it.
  arena.ArenaReward = Core::ArenaRewardMailSaveData{3, 2, 40};

  // The cargo cases belong together: nothing to carry and not returning both read as no returning
  // cargo, even with 1500 recorded in the second. The preview prints that amount as 1500 without
  // grouping, while the body of a strategic battle groups 1200. "Kale" and "Merkez Kale" are
  // translated in the English texts, so a target's name is not simply copied there.
  const std::vector<Case> cases = {
      {"tab all", [](bool e) { return T::Label174("all", e); }, "Tümü", "All"},
      {"tab battle", [](bool e) { return T::Label174("battle", e); }, "Savaşlar", "Battles"},
      {"unknown tab", [](bool e) { return T::Label174("other", e); }, "Ödüller", "Rewards"},
      {"defender sees the attacker's victory",
       [](bool e) { return P::PvpOutcome(Ptr(*Pvp(Core::PvpReportPerspective::Defender, 0).Pvp), e); }, "Yenilgi",
       "Defeat"},
      {"defender mirrors a withdrawal",
       [](bool e) { return P::PvpOutcome(Ptr(*Pvp(Core::PvpReportPerspective::Defender, 1).Pvp), e); },
       "Yenilgi · tarafın çekildi", "Defeat · your side withdrew"},
      {"defender keeps a draw",
       [](bool e) { return P::PvpOutcome(Ptr(*Pvp(Core::PvpReportPerspective::Defender, 2).Pvp), e); }, "Berabere",
       "Draw"},
      {"out-of-range outcome",
       [](bool e) { return P::PvpOutcome(Ptr(*Pvp(Core::PvpReportPerspective::Defender, 7).Pvp), e); },
       "Sonuç bilgisi yok", "Result unavailable"},
      {"unknown perspective",
       [](bool e) { return P::PvpOutcome(Ptr(*Pvp(static_cast<Core::PvpReportPerspective>(5), 0).Pvp), e); },
       "Sonuç kaydı yok", "Result unavailable"},
      {"pvp headline", [](bool e) { return T::Headline(Ptr(Pvp(Core::PvpReportPerspective::Attacker, 0)), e); },
       "Zafer · Koloni savaşı", "Victory · Colony battle"},
      {"damaged -1", [&](bool e) { return P::GroupSummary(damagedMinusOne, e); }, "Birim kaydı yok",
       "Unit record unavailable"},
      {"no groups", [](bool e) { return P::GroupSummary({}, e); }, "Birim kaydı yok", "Unit record unavailable"},
      {"group totals in the culture", [&](bool e) { return P::GroupSummary(counted, e); },
       "Başlangıç 1.200\nSağlam 1.000\nHasarlı 100\nKayıp 100", "Initial 1,200\nIntact 1,000\nDamaged 100\nLost 100"},
      {"defender sides", [](bool e) { return P::Sides(Ptr(Pvp(Core::PvpReportPerspective::Defender, 0)), e).Own; },
       "Sen · savunan", "You · defender"},
      {"strategic sides", [](bool e) { return P::Sides(Ptr(Battle(0, true, 0, "Kale")), e).Other; }, "Karşı kuvvet",
       "Opposing force"},
      {"factor filter", [&](bool e) { return P::PvpFactors(filtered, e); },
       factorsHead +
           "Atış temposu · 1 : 1\nEşit\nSınıf eşleşmesi · 1,5 : 1\nSaldıran lehine\nBaşlangıç kuvveti · 0,25 : 1\n"
           "Savunan lehine\nBunlar kayıtlı savaş karşılaştırmalarıdır; ekipman bonusu veya koloni gücü değildir.\n",
       factorsHeadEn +
           "Fire tempo · 1 : 1\nEven\nClass matchup · 1.5 : 1\nFavours attacker\nOpening strength · 0.25 : 1\n"
           "Favours defender\nThese are recorded combat comparisons, not equipment bonuses or colony power.\n"},
      {"every factor left out", [&](bool e) { return P::PvpFactors(allOut, e); },
       factorsHead + "Geçerli etken kaydı yok.\n", factorsHeadEn + "No valid factor record.\n"},
      {"centre guns", [&](bool e) { return T::GroupLines(guns, e); },
       "  Ağır Top 1 · Merkez savunması\n  Ağır Top  · Merkez savunması\n  Ağır Top  · Merkez savunması\n",
       "  Heavy Gun 1 · Centre defense\n  Heavy Gun  · Centre defense\n  Heavy Gun  · Centre defense\n"},
      {"no group lines", [](bool e) { return T::GroupLines({}, e); }, M("  Kayıt yok\n"), M("  nothing recorded\n")},
      {"returning without cargo, preview", [](bool e) { return T::Summary(Ptr(Battle(3, true, 0, std::nullopt)), e); },
       "Dönen yük yok · Kayıp 3", "No returning cargo · Losses 3"},
      {"returning without cargo, body",
       [](bool e) { return T::Body(Ptr(Battle(3, true, 0, std::nullopt)), e, nullptr); },
       "<b>Ödül</b>\n" + M("  Yok\n") + "\n<b>Enkaz</b>", "<b>Reward</b>\n" + M("  none\n") + "\n<b>Debris</b>", true},
      {"returning with cargo", [](bool e) { return T::Summary(Ptr(Battle(3, true, 1500, std::nullopt)), e); },
       "Kayıtlı yük 1500 · Kayıp 3", "Recorded cargo 1500 · Losses 3"},
      {"not returning", [](bool e) { return T::Summary(Ptr(Battle(3, false, 1500, std::nullopt)), e); },
       "Dönen yük yok · Kayıp 3", "No returning cargo · Losses 3"},
      {"strategic preview", [](bool e) { return T::Summary(Ptr(Battle(2, true, 0, "Kale")), e); },
       "Sağlam 3 · Hasarlı 1 Kalıcı kayıp 2", "Intact 3 · Damaged 1 Permanent losses 2"},
      {"strategic headline", [](bool e) { return T::Headline(Ptr(Battle(2, true, 0, "Merkez Kale")), e); },
       "Zafer · Merkez Kale", "Victory · Central Castle"},
      {"creature headline", [](bool e) { return T::Headline(Ptr(Battle(2, true, 0, std::nullopt)), e); },
       "Zafer · Sv. 5 yaratık", "Victory · Level 5 creature"},
      {"strategic body heading", [](bool e) { return T::Body(Ptr(Battle(2, true, 0, "Kale")), e, nullptr); },
       "<b>Kişisel çatışma sonucu</b>\nZafer\nSağlam 3 · Hasarlı 1\nKalıcı kayıp 2\n\nBu kayıt haftalık galibi veya "
       "yapı sahipliği değişimini göstermez.\n\n<b>Kale</b>\n" +
           M("Harcanan Flux: 0") + "\n\n<b>Filon</b>\n  ",
       "<b>Personal combat result</b>\nVictory\nIntact 3 · Damaged 1\nPermanent losses 2\n\nThis record does not "
       "establish the weekly winner or a change of ownership.\n\n<b>Castle</b>\n" +
           M("Flux spent: 0") + "\n\n<b>Your fleet</b>\n  ",
       true},
      {"strategic body reward", [](bool e) { return T::Body(Ptr(Battle(2, true, 1200, "Kale")), e, nullptr); },
       "<b>Ödül</b>\n  Merkez/Birlik ödülü teslimi bu çatışma kaydından belirlenemez.\n  Kayıtlı kaynak yükü:\n  "
       "Metal 1.200\n",
       "<b>Reward</b>\n  Centre/alliance reward delivery cannot be determined from this combat record.\n  Recorded "
       "resource cargo:\n  Metal 1,200\n",
       true},
      {"creature not returning", [](bool e) { return T::Body(Ptr(Battle(2, false, 0, std::nullopt)), e, nullptr); },
       "<b>Sv. 5 yaratık</b>\n", "<b>Level 5 creature</b>\n", true},
      {"battle factors",
       [](bool e) {
         // Needs its own message because the shared builder sets no reasons. The ratios appear
         // with two decimals, so 0.5 becomes "x0.50", and the flag selects the gain or the warning
         // colour. The wording also differs from the colony report: "Class advantage" here, "Class
         // matchup" there.
         MailMessageSaveData message = Battle(2, false, 0, std::nullopt);
         message.Battle->Reasons = {Reason(0, true, 1.25), Reason(4, false, 0.5)};
         return T::Body(&message, e, nullptr);
       },
       "<b>Etkenler</b>\n  <color=" + UiFormat::GainColour() + ">Sınıf üstünlüğü</color>   " + M("x1,25") +
           "\n  <color=" + UiFormat::WarnColour() + ">Dayanıklılık</color>   " + M("x0,50") + "\n\nKaptan",
       "<b>Why</b>\n  <color=" + UiFormat::GainColour() + ">Class advantage</color>   " + M("x1.25") +
           "\n  <color=" + UiFormat::WarnColour() + ">Endurance</color>   " + M("x0.50") + "\n\nCaptain",
       true},
      {"one amount line", [](bool e) { return T::Amounts("  ", 0, 5, 0, e); }, "  Ionex 5\n", "  Ionex 5\n"},
      {"crystal amount", [](bool e) { return T::Amounts("", -1, 0, 7, e); }, "Kristal 7\n", "Crystal 7\n"},
      {"quest day", [&](bool e) { return T::Body(&quest, e, nullptr); },
       "2024-10-04 UTC\n\nGörevler → Günlük bölümünden alınabilir. Alınan sandık tekrar verilmez; postayı silmek "
       "hakkı silmez.",
       "2024-10-04 UTC\n\nClaim in Quests → Daily. Claimed chests cannot be granted twice; deleting this message "
       "preserves your entitlement."},
      {"missing body", [&](bool e) { return T::Body(&missing, e, nullptr); },
       "Belirlenen konumda hedef bulunamadı.\n\n" + M("Creature #42") + "\n" + M("Savaş gerçekleşmedi") +
           "\nİade edilen Flux: 10\n",
       "No target was found at the specified location.\n\n" + M("Creature #42") + "\n" + M("no combat took place") +
           "\nFlux refunded: 10\n"},
      {"arena preview", [&](bool e) { return T::Summary(&arena, e); }, "Sıralama 2 · 40 Arena jetonu",
       "Rank 2 · 40 Arena tokens"},
      {"robot losses", [&](bool e) { return T::Body(&robots, e, nullptr); }, "Robot kaybı (ayrı): 1.234\n",
       "Robot losses (separate): 1,234\n", true},
      {"pvp without a side",
       [](bool e) { return P::PvpBody(Ptr(*Pvp(static_cast<Core::PvpReportPerspective>(2), 0).Pvp), e, {}, {}); },
       "Rapor tarafı doğrulanamıyor.", "Report perspective unavailable."},
      {"no detail", [](bool e) { return T::Body(nullptr, e, nullptr); }, "Bu mesajda ayrıntı kaydı bulunmuyor.",
       "No detail content was recorded for this message."},
  };
  for (const Case& c : cases) {
    // Puts the case name into each failure message, as all cases share the same assertions.
    SCOPED_TRACE(c.name);
    {
      // The culture holds for this block only. Ending the block before the English run starts
      // keeps the two formats apart.
      Engine::ScopedCulture culture(Engine::Culture::TrTR);
      const std::string text = c.text(false);
      // Cases marked as part look for a passage in a longer body, and the others must match to the
      // last character.
      if (c.part)
        EXPECT_NE(text.find(c.turkish), std::string::npos) << text;
      else
        EXPECT_EQ(text, c.turkish);
    }
    {
      Engine::ScopedCulture culture(Engine::Culture::EnUS);
      const std::string text = c.text(true);
      if (c.part)
        EXPECT_NE(text.find(c.english), std::string::npos) << text;
      else
        EXPECT_EQ(text, c.english);
    }
  }
}

// Builds one full colony report and looks for a passage from each section, so that joins between
// lines are checked along with the words. Defender groups are left empty on purpose of the
// fallback line "Birim ayrıntısı kaydedilmemiş."
TEST(MailTextsTest, PvpBodyNamesUnitsCaptainsAndPlunder) {
  Engine::ScopedCulture culture(Engine::Culture::TrTR);
  MailMessageSaveData message = Pvp(Core::PvpReportPerspective::Attacker, 0);
  Core::PvpReportSaveData& pvp = *message.Pvp;
  pvp.TurnCount = 4;
  pvp.FluxSpent = 30;
  pvp.AttackerGroups = {{"Unit_Raider", 2, 10, 8, 1, 1}};
  pvp.Plunder.emplace();
  pvp.Plunder->TotalActualLoot = 2500;
  // "diamond" is not a known resource, so its line must fall back to the generic "Kaynak" and
  // still show its 500.
  pvp.Plunder->Lines = {{"EnergyCrystal"}, {"diamond"}};
  pvp.Plunder->Lines[0].ActualLoot = 2000;
  pvp.Plunder->Lines[1].ActualLoot = 500;
  // The 1500 and the 0 are the health before and after, and the final flag adds the sentence about
  // being disabled. The 100 is not part of the expected line.
  pvp.Structures = {{"Structure_Tower_2", 100, 1500, 0, true}};
  // The blank id must vanish without leaving a stray comma, while "cap-2", which the lookup below
  // does not know, must show the placeholder.
  pvp.DefenderCaptainIds = {"cap-1", " ", "cap-2"};
  // The unit lookup answers with one name for any id and tier; the captain lookup knows only
  // "cap-1", so both its outcomes are covered in one list.
  const std::string body = P::PvpBody(
      &pvp, false, [](std::string_view, int32_t) { return std::optional<std::string>("Akıncı"); },
      [](std::string_view id) { return id == "cap-1" ? std::optional<std::string>("Aren") : std::nullopt; });
  for (const char* part : {"Zafer\nSavaş turu: 4\nFlux: 30\n", "SALDIRAN BİRLİKLER\nAkıncı\nBaşlangıç 10\n",
                           "SAVUNAN BİRLİKLER\nBirim ayrıntısı kaydedilmemiş.\nRobot kaybı (ayrı): 0\n",
                           "Kayıtlı toplam: 2.500\nKristal: 2.000\nKaynak: 500\n",
                           "Savunma kulesi: 1.500 → 0 Bu savaşta devre dışı kaldı.\n",
                           "Kayıtlı savunma kaptanları: Aren, Ad bilinmiyor\n"})
    EXPECT_NE(body.find(part), std::string::npos) << part << "\n---\n" << body;
  // The defender's copy shows no Flux line.
  pvp.Perspective = Core::PvpReportPerspective::Defender;
  // Empty lookups are passed as well. The attacker group is still present, so this call also shows
  // that a report can be built without any name source.
  EXPECT_EQ(P::PvpBody(&pvp, false, {}, {}).find("Flux:"), std::string::npos);
}

// Feeds markup in through the places where outside text enters a rich body, and expects the player
// to see it character for character.
TEST(MailTextsTest, OutsideTextShowsAsWrittenInRichBodies) {
  // An opening tag on its own, a complete pair and a tag with a colour code: the first would
  // restyle the text after it, the others would lose their tags if they were parsed.
  const std::vector<std::string> outside = {"<color=red>", "<b>bold</b>", "<color=#ff0000>red</color>"};
  for (const std::string& value : outside) {
    SCOPED_TRACE(value);
    for (const bool english : {false, true}) {
      MailMessageSaveData committee;
      committee.Kind = MailKind::Reward;
      committee.CommitteeRewardText = "Ödül " + value;
      // Exact equality, since this body consists of the reward text alone and nothing may be added
      // or lost.
      EXPECT_EQ(Shown(T::Body(&committee, english, nullptr)), "Ödül " + value);

      // A target name that is in no translation must come through unchanged in either language,
      // both after the headline's separator and as a heading of its own in the body.
      const MailMessageSaveData strategic = Battle(1, true, 0, value);
      EXPECT_NE(Shown(T::Headline(&strategic, english)).find(" · " + value), std::string::npos);
      EXPECT_NE(Shown(T::Body(&strategic, english, nullptr)).find("\n\n" + value + "\n"), std::string::npos);

      const std::vector<BattleGroupSaveData> unit = {{value, 1, 1, 1, 0, 0}};
      // Position 0 means that the line starts with the indent and the raw id, with the three
      // spaces that follow it intact.
      EXPECT_EQ(Shown(T::GroupLines(unit, english)).find("  " + value + "   "), 0u);
    }
  }
  // The markup of the body itself still applies.
  EXPECT_EQ(Shown(T::Body(Ptr(Battle(1, true, 0, "Kale")), false, nullptr)).find("<b>"), std::string::npos);
}

// The argument counts days from 1970-01-01, which is day 0.
TEST(MailTextsTest, QuestDateIsTheUtcDay) {
  EXPECT_EQ(T::UtcDate(20000), "2024-10-04");
  EXPECT_EQ(T::UtcDate(0), "1970-01-01");
  // A negative day must step back across the year's end instead of being cut to zero.
  EXPECT_EQ(T::UtcDate(-1), "1969-12-31");
  // Days beyond four-digit years are held to them instead of overflowing.
  EXPECT_EQ(T::UtcDate(std::numeric_limits<int64_t>::max()), "9999-12-31");
  // The lower limit is the first day of year 1, matching the upper limit at the end of year 9999,
  // so both extremes of the 64-bit range give a valid ten-character date.
  EXPECT_EQ(T::UtcDate(std::numeric_limits<int64_t>::min()), "0001-01-01");
}

}  // namespace
}  // namespace QuarnHalvane::UI
