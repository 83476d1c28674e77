/*
 * Turns a saved mail message into the Turkish or English texts of the panel: a title, a one-line
 * summary for the list and a body for the opened message. Headline, Summary and Body each test
 * which part the message carries and word the first one found, so the order of their checks
 * decides when several are present. Longer bodies are put together from shared helpers for unit
 * groups and resource amounts. Most bodies are meant for a text with markup, so outside names are
 * escaped on the way in; the Pvp body is plain. Nothing is kept between calls.
 */
#include "ui/screens/mail/mail_panel_texts.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>

#include "core/captain_presentation_catalog.h"
#include "core/game_reset_calendar.h"
#include "core/map_object_kind.h"
#include "core/unit_tier_names.h"
#include "engine/json/json_record.h"
#include "engine/render/rich_text.h"
#include "engine/text/number_format.h"
#include "frontier/convoy_rules.h"
#include "frontier/war_result_presentation_207.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/mail/mail_report_presentation_207.h"

namespace QuarnHalvane::UI {

using Core::BattleGroupSaveData;
using Core::BattleReportSaveData;
using Core::MailKind;
using Core::MailMessageSaveData;
using War = Frontier::WarResultPresentation207;

namespace {

// Turkish comes first, English second. The result is a plain char pointer, so an expression that
// joins two of them needs a std::string around the first.
const char* Local(bool english, const char* turkish, const char* inEnglish) { return english ? inEnglish : turkish; }

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, or the loop would not end. With a
  // line break and a spaced dot, two lines become one: a and b turn into a · b.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The battle's target as shown, escaped: it is a server label, translated when known.
std::string Target(const BattleReportSaveData& battle, bool english) {
  // The inner call gets a target that is present and its result is dereferenced at once. Escaping
  // comes after translation, so it covers a label that is passed through as it came.
  if (battle.StrategicTarget) return Engine::EscapeRichText(*War::StrategicTarget(battle.StrategicTarget, english));
  // Level 5 gives Level 5 creature in English and Sv. 5 yaratık in Turkish.
  return std::string(Local(english, "Sv. ", "Level ")) + std::to_string(battle.CreatureLevel) +
         Local(english, " yaratık", " creature");
}

// Units whose id starts with this are guns; the digits after it are their number, counted from 0.
constexpr std::string_view CentreGun = "centre-gun-";

std::string ReasonName(Combat::ReasonType type, bool english) {
  switch (type) {
    case Combat::ReasonType::Rps:
      return Local(english, "Sınıf üstünlüğü", "Class advantage");
    case Combat::ReasonType::Tempo:
      return Local(english, "Atış temposu", "Fire tempo");
    case Combat::ReasonType::Force:
      return Local(english, "Kuvvet", "Force");
    case Combat::ReasonType::Captain:
      return Local(english, "Kaptan", "Captain");
    case Combat::ReasonType::Endurance:
      return Local(english, "Dayanıklılık", "Endurance");
  }
  // Reached by a value that the switch does not know. Its JSON name is shown if it has one, else
  // its number, so a new reason still gives some text.
  const std::string* name = Combat::JsonEnumNames(Engine::Json::Tag<Combat::ReasonType>()).NameOf(type);
  return name ? *name : std::to_string(static_cast<int32_t>(type));
}

// Shows the JSON name whatever the language, and the number for a kind without a name.
std::string TargetKindName(Core::TargetKind kind) {
  const std::string* name = Core::JsonEnumNames(Engine::Json::Tag<Core::TargetKind>()).NameOf(kind);
  return name ? *name : std::to_string(static_cast<int32_t>(kind));
}

}  // namespace

std::string MailPanelTexts::Label174(std::string_view key, bool english) {
  if (key == "all") return Local(english, "Tümü", "All");
  if (key == "battle") return Local(english, "Savaşlar", "Battles");
  if (key == "alliance") return Local(english, "Birlik", "Alliance");
  if (key == "system") return Local(english, "Sistem", "System");
  // The fallback for every other key, not just the rewards tab, so an unknown key shows up as
  // Rewards.
  return Local(english, "Ödüller", "Rewards");
}

// Content comes before kind: a message with a battle gets the fleet icon even when its kind is
// Alliance. A convoy is tested last, so it gets its own icon only if its kind is neither Reward
// nor Alliance.
std::string MailPanelTexts::Icon174(const MailMessageSaveData* message) {
  if (message == nullptr) return "mail";
  if (message->Battle || message->Pvp) return "fleet";
  if (message->Kind == MailKind::Reward) return "offers";
  if (message->Kind == MailKind::Alliance) return "alliance";
  if (message->Convoy) return "world";
  return "mail";
}

// A null message and one that no check recognises get the same title.
std::string MailPanelTexts::Headline(const MailMessageSaveData* message, bool english) {
  if (message == nullptr) return Local(english, "Sistem raporu", "System report");
  if (message->Convoy) return Local(english, "Kervan siparişi", "Caravan order");
  if (message->CommitteeRewardText) return Local(english, "Etkinlik ödülleri", "Event rewards");
  // Tests whether a day is present, not its value, so day 0 counts as well.
  if (message->QuestDay) return Local(english, "Günlük görev ödülleri", "Daily quest rewards");
  if (message->ArenaReward) return Local(english, "Arena haftalık ödülü", "Arena weekly reward");
  if (message->Pvp)
    return MailReportPresentation207::PvpOutcome(&*message->Pvp, english) +
           Local(english, " · Koloni savaşı", " · Colony battle");
  // Target returns its text escaped, so this title is ready for a text with markup but not for a
  // plain one.
  if (message->Battle) return War::Outcome(&*message->Battle, english) + " · " + Target(*message->Battle, english);
  if (message->Missing) return Local(english, "Hedef bulunamadı", "Target missing");
  if (message->Kind == MailKind::Alliance) return Local(english, "Birlik mesajı", "Alliance message");
  return Local(english, "Sistem raporu", "System report");
}

// Has to fit on one line, so texts that other helpers build in several lines are joined here. The
// result is empty for null and for a message with no known part.
std::string MailPanelTexts::Summary(const MailMessageSaveData* message, bool english) {
  if (message == nullptr) return {};
  // A missing status is looked up as an empty one. The copy into a std::string is made within the
  // same statement, while the temporary from value_or still exists.
  if (message->Convoy) return std::string(Frontier::ConvoyRules::StatusName(message->Convoy->Status.value_or("")));
  if (message->CommitteeRewardText) return Local(english, "Otomatik teslim", "Automatically delivered");
  if (message->QuestDay) return Local(english, "Günlük görev sandıkları", "Daily quest chests");
  if (message->ArenaReward) {
    const std::string rank = std::to_string(message->ArenaReward->Rank);
    const std::string tokens = std::to_string(message->ArenaReward->Tokens);
    return english ? "Rank " + rank + " · " + tokens + " Arena tokens"
                   : "Sıralama " + rank + " · " + tokens + " Arena jetonu";
  }
  if (message->Pvp) {
    // Only the player's own groups go into the summary; the opponent's are left to the body.
    const MailSides sides = MailReportPresentation207::Sides(message, english);
    return Replace(MailReportPresentation207::GroupSummary(sides.OwnGroups, english), "\n", " · ");
  }
  if (message->Battle) {
    const BattleReportSaveData& battle = *message->Battle;
    // Strategic battles show losses alone; cargo is not mentioned, whatever the report has
    // recorded.
    if (battle.StrategicTarget) return Replace(War::PersonalLosses(&battle, english), "\n", " ");
    const std::string losses = std::to_string(Permanent(battle.PlayerGroups));
    // Both conditions are needed: cargo on a fleet that does not return is not announced, nor is a
    // return with nothing aboard. A returning fleet with 120 in cargo and 2 lost units reads
    // Recorded cargo 120 · Losses 2.
    if (battle.FleetReturning && battle.RewardTotal() >= 1) {
      const std::string cargo = std::to_string(battle.RewardTotal());
      return english ? "Recorded cargo " + cargo + " · Losses " + losses
                     : "Kayıtlı yük " + cargo + " · Kayıp " + losses;
    }
    return std::string(Local(english, "Dönen yük yok · Kayıp ", "No returning cargo · Losses ")) + losses;
  }
  if (message->Missing)
    return Local(english, "Belirlenen konumda hedef bulunamadı.", "No target was found at the specified location.");
  return {};
}

std::string MailPanelTexts::MissingBody(const Core::TargetMissingSaveData* missing, bool english) {
  std::string out =
      Local(english, "Belirlenen konumda hedef bulunamadı.", "No target was found at the specified location.");
  out += "\n\n";
  // With no details the body ends after the sentence and its blank line.
  if (missing == nullptr) return out;
  out += UiFormat::Muted(TargetKindName(missing->Kind) + " #" + std::to_string(missing->TargetId));
  out += "\n";
  out += UiFormat::Muted(Local(english, "Savaş gerçekleşmedi", "no combat took place"));
  out += "\n";
  // A refund of 0 is left out instead of shown as a zero.
  if (missing->FluxRefunded > 0)
    out += Local(english, "İade edilen Flux: ", "Flux refunded: ") + std::to_string(missing->FluxRefunded) + "\n";
  return out;
}

// Writes one line per group, each ending in a line break, so callers can put the next block
// straight after it. The result contains markup.
std::string MailPanelTexts::GroupLines(std::span<const BattleGroupSaveData> groups, bool english) {
  // An empty list gets a line of its own, so the heading above it does not stand alone.
  if (groups.empty()) return UiFormat::Muted(Local(english, "  Kayıt yok\n", "  nothing recorded\n"));
  std::string out;
  for (const BattleGroupSaveData& group : groups) {
    // A view into the group's own string, valid as long as the group is; a group without an id
    // gives an empty view and so is not taken for a gun.
    const std::string_view unit = group.UnitId ? std::string_view(*group.UnitId) : std::string_view();
    if (unit.starts_with(CentreGun)) {
      out += Local(english, "  Ağır Top ", "  Heavy Gun ");
      const std::string_view digits = unit.substr(CentreGun.size());
      int64_t number = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // The number is shown only if all the text after the prefix was read as one. centre-gun-2
      // gives Heavy Gun 3, counting from 1 for the reader; centre-gun-2x gives the name with no
      // number.
      if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
        out += std::to_string(number + 1);
      out += Local(english, " · Merkez savunması\n", " · Centre defense\n");
      // Guns are listed without tier or counts, so the rest of the loop is skipped.
      continue;
    }
    out += "  ";
    out += Engine::EscapeRichText(Core::UnitTierNames::Label(unit, group.Tier, english));
    out += "   ";
    // A group of 6 with 3 intact, 1 damaged and 2 lost reads: sent 6, intact 3, damaged 1, lost 2.
    const std::string counts = std::to_string(group.StartCount) + Local(english, ", sağlam ", ", intact ") +
                               std::to_string(group.Intact) + Local(english, ", hasarlı ", ", damaged ") +
                               std::to_string(group.Damaged) + Local(english, ", kayıp ", ", lost ") +
                               std::to_string(group.Permanent);
    out += UiFormat::Muted(Local(english, "gönderilen ", "sent ") + counts);
    out += "\n";
  }
  return out;
}

// Leaves out each resource that is 0 or less: 40 metal, 0 ionex and 7 crystal give two lines. The
// result is empty if none is left, so BattleBody checks the total first and writes its own text
// for nothing.
std::string MailPanelTexts::Amounts(std::string_view indent, int64_t metal, int64_t ionex, int64_t crystal,
                                    bool english) {
  std::string out;
  const auto line = [&](const char* name, int64_t value) {
    if (value <= 0) return;
    out += indent;
    out += name;
    // A double holds whole numbers exactly up to 2 to the power of 53; above that the shown amount
    // may be rounded.
    out += UiFormat::Amount(static_cast<double>(value));
    out += "\n";
  };
  line("Metal ", metal);
  line("Ionex ", ionex);
  line(Local(english, "Kristal ", "Crystal "), crystal);
  return out;
}

// Adds up in 64 bits over all groups; an empty list gives 0.
int64_t MailPanelTexts::Permanent(std::span<const BattleGroupSaveData> groups) {
  int64_t total = 0;
  for (const BattleGroupSaveData& group : groups) total += group.Permanent;
  return total;
}

// Builds the body from top to bottom: target, flux, both forces, reward, debris and reasons. A
// strategic target changes the opening, the name of the enemy block and the wording of the reward,
// because such a record covers one player's fight and not the outcome of the war.
std::string MailPanelTexts::BattleBody(const BattleReportSaveData& battle, bool english) {
  const bool strategic = battle.StrategicTarget.has_value();
  std::string out;
  if (strategic) {
    out += Local(english, "<b>Kişisel çatışma sonucu</b>\n", "<b>Personal combat result</b>\n");
    out += War::Outcome(&battle, english) + "\n";
    out += War::PersonalLosses(&battle, english) + "\n\n";
    out += Local(english, "Bu kayıt haftalık galibi veya yapı sahipliği değişimini göstermez.\n\n",
                 "This record does not establish the weekly winner or a change of ownership.\n\n");
    out += "<b>" + Target(battle, english) + "</b>";
  } else {
    out += "<b>" + Target(battle, english) + "</b>";
  }
  // The variant's name with Unit_ in front is the id under which the unit names are looked up.
  if (battle.CreatureVariant != Core::CreatureVariant::None) {
    out += "   ";
    out += UiFormat::Muted(Engine::EscapeRichText(
        Core::UnitTierNames::BaseName("Unit_" + Core::ToString(battle.CreatureVariant), english)));
  }
  out += "\n";
  out += UiFormat::Muted(Local(english, "Harcanan Flux: ", "Flux spent: ") + std::to_string(battle.FluxSpent));
  out += "\n\n";
  out += Local(english, "<b>Filon</b>\n", "<b>Your fleet</b>\n");
  out += GroupLines(battle.PlayerGroups, english);
  out += "\n";
  out += strategic ? Local(english, "<b>Karşı kuvvet</b>\n", "<b>Opposing force</b>\n")
                   : Local(english, "<b>Yaratık</b>\n", "<b>Creature</b>\n");
  out += GroupLines(battle.CreatureGroups, english);
  out += "\n";
  out += Local(english, "<b>Ödül</b>\n", "<b>Reward</b>\n");
  // Taken from the total, so one resource above 0 is enough to make the list appear.
  const bool noReward = battle.RewardTotal() < 1;
  if (strategic) {
    out += Local(english, "  Merkez/Birlik ödülü teslimi bu çatışma kaydından belirlenemez.\n",
                 "  Centre/alliance reward delivery cannot be determined from this combat record.\n");
    // Strategic reports do not look at whether the fleet returns; they list what was recorded and
    // say that delivery cannot be told from it.
    if (noReward) {
      out += Local(english, "  Bu raporda kaynak yükü kaydı yok.\n", "  No resource cargo recorded in this report.\n");
    } else {
      out += Local(english, "  Kayıtlı kaynak yükü:\n", "  Recorded resource cargo:\n");
      out += Amounts("  ", battle.RewardMetal, battle.RewardIonex, battle.RewardCrystal, english);
    }
  } else if (battle.FleetReturning) {
    if (noReward) {
      out += UiFormat::Muted(Local(english, "  Yok\n", "  none\n"));
    } else {
      // Speaks of recorded cargo because the resources arrive with the fleet; the note after the
      // amounts keeps a reader from taking the report for the payment.
      out += Local(english, "  Kayıtlı dönüş yükü:\n", "  Recorded return cargo:\n");
      out += Amounts("  ", battle.RewardMetal, battle.RewardIonex, battle.RewardCrystal, english);
      out += UiFormat::Muted(Local(english,
                                   "  Kaynaklar filo koloniye dönünce teslim edilir. Bu rapor teslim durumunu "
                                   "göstermez; açmak tekrar ödül vermez.\n",
                                   "  Resources are delivered when the fleet returns to the colony. This report "
                                   "does not show delivery status; opening it grants no additional reward.\n"));
    }
  } else {
    // Reached when the fleet does not return; cargo in the record is then not listed.
    out += UiFormat::Muted(Local(english, "  Koloniye dönen yük yok\n", "  nothing came home\n"));
  }
  out += "\n";
  out += Local(english, "<b>Enkaz</b>\n", "<b>Debris</b>\n");
  if (battle.DebrisTotal() < 1) {
    out += UiFormat::Muted(Local(english, "  Yok\n", "  none\n"));
  } else {
    out += Amounts("  ", battle.DebrisMetal, battle.DebrisIonex, battle.DebrisCrystal, english);
    // Debris may have been counted without a field on the map, so the amounts are followed by a
    // line that says which of the two happened.
    out += UiFormat::Muted(
        battle.DebrisSpawned
            ? Local(english, "  Haritada enkaz alanı oluştu\n", "  a field was left on the map\n")
            : Local(english, "  Enkaz alanı oluşturmak için yetersiz\n", "  too little to leave a field\n"));
  }
  // The heading belongs to the list, so both are dropped when there are no reasons.
  if (!battle.Reasons.empty()) {
    out += "\n";
    out += Local(english, "<b>Etkenler</b>\n", "<b>Why</b>\n");
    for (const Core::BattleReasonSaveData& reason : battle.Reasons) {
      // The colour tells whether the reason helped or hurt; the ratio after it has two decimals,
      // so 1.25 reads x1.25.
      out += "  <color=" + (reason.Favorable ? UiFormat::GainColour() : UiFormat::WarnColour()) + ">";
      out += ReasonName(reason.Type, english);
      out += "</color>   ";
      out += UiFormat::Muted("x" + Engine::FormatNumber(reason.Ratio, "0.00"));
      out += "\n";
    }
  }
  out += "\n";
  // Closes the body whatever kind of battle it was, so the absence of these details is not
  // mistaken for a loss of data.
  out += Local(english, "Kaptan/ekipman ayrıntısı ve savaş anındaki güç kırılımı bu kayıtta yok.",
               "Captain/equipment details and power breakdown at battle time are not in this record.");
  return out;
}

std::string MailPanelTexts::UtcDate(int64_t day) {
  // Whole days since the epoch, held to the years a date of four digits can name.
  constexpr int64_t First = -719'162;  // 0001-01-01
  constexpr int64_t Last = 2'932'896;  // 9999-12-31
  // The calendar's start of the day in seconds; the division below turns it into whole days.
  const int64_t start = Core::GameResetCalendar::Start(day);
  // C++ division rounds towards zero, so a negative start with a remainder needs one day less. For
  // -1 the quotient is 0 and the remainder -1, which gives day -1, 31 December 1969; 86400 gives
  // day 1 with no correction.
  int64_t days = start / 86'400 - (start % 86'400 < 0 ? 1 : 0);
  // Keeps the year between 1 and 9999, so the text is exactly ten characters and fits the buffer
  // with its final zero.
  days = std::clamp(days, First, Last);
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// The parts are tested in nearly the same order as in Headline, but a missing target comes before
// the two kinds of battle here. The captain catalogue may be null; just the Pvp body uses it.
std::string MailPanelTexts::Body(const MailMessageSaveData* message, bool english,
                                 const Core::CaptainPresentationCatalog* captains) {
  // Serves both a null message and one in which no part is found.
  const char* nothing =
      Local(english, "Bu mesajda ayrıntı kaydı bulunmuyor.", "No detail content was recorded for this message.");
  if (message == nullptr) return nothing;
  // The convoy receipt is plain text placed in a rich body: its names come from the order.
  if (message->Convoy) return Engine::EscapeRichText(Frontier::ConvoyRules::Report(*message->Convoy));
  // The text was stored as plain content, so markup inside it has to appear as written.
  if (message->CommitteeRewardText) return Engine::EscapeRichText(*message->CommitteeRewardText);
  // The message is only a notice: the chests are claimed in the quest screen, so deleting it takes
  // nothing away.
  if (message->QuestDay)
    return UtcDate(*message->QuestDay) + " UTC\n\n" +
           Local(english,
                 "Görevler → Günlük bölümünden alınabilir. Alınan sandık tekrar verilmez; postayı silmek hakkı "
                 "silmez.",
                 "Claim in Quests → Daily. Claimed chests cannot be granted twice; deleting this message preserves "
                 "your entitlement.");
  // Only rank and tokens come from the message; the items are fixed text and must be changed in
  // both languages together.
  if (message->ArenaReward) {
    const std::string rank = std::to_string(message->ArenaReward->Rank);
    const std::string tokens = std::to_string(message->ArenaReward->Tokens);
    return english ? "Rank " + rank + "\n" + tokens +
                         " Arena tokens credited.\n6 × 10 minute general speedup · 2 × 10 Flux tube\nItems are "
                         "delivered automatically or kept pending in Arena rewards. Deleting this receipt does not "
                         "remove them."
                   : "Sıralama " + rank + "\n" + tokens +
                         " Arena jetonu eklendi.\n6 × 10 dakika genel hızlandırma · 2 × 10 Flux tüpü\nEşyalar "
                         "otomatik teslim edilir veya Arena ödüllerinde bekler. Bu makbuzu silmek eşyaları "
                         "kaldırmaz.";
  }
  if (message->Missing) return MissingBody(&*message->Missing, english);
  if (message->Pvp) {
    // Gives a label for any unit id, in the reader's language. It is not escaped, as the Pvp body
    // is shown without markup.
    const auto unitName = [english](std::string_view unit, int32_t tier) -> std::optional<std::string> {
      return Core::UnitTierNames::Label(unit, tier, english);
    };
    // Returns no name when there is no catalogue or the id is not in it, and leaves the choice of
    // a substitute to PvpBody.
    const auto captainName = [captains](std::string_view id) -> std::optional<std::string> {
      const Core::CaptainPresentationCatalog::Entry* entry = captains ? captains->Get(id) : nullptr;
      if (entry == nullptr) return std::nullopt;
      return entry->displayName;
    };
    return MailReportPresentation207::PvpBody(&*message->Pvp, english, unitName, captainName);
  }
  if (message->Battle) return BattleBody(*message->Battle, english);
  return nothing;
}

}  // namespace QuarnHalvane::UI
