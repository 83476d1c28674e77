/*
 * Turns saved mail records into tab membership, side summaries and the plain text of colony battle
 * reports. PvpBody joins the pieces in a fixed order: the result from PvpOutcome, the ratios from
 * PvpFactors, two unit sections whose counts come from GroupSummary, then plunder, structures and
 * captains. The reader's perspective decides the wording of the result, the Flux line and the
 * order in Sides, while factors and unit sections stay attacker first. Missing or damaged values
 * become fallback wording instead of errors. No state is kept between calls, but the spans in
 * MailSides still refer to the message they came from.
 */
#include "ui/screens/mail/mail_report_presentation_207.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/text/number_format.h"
#include "engine/text/unicode.h"
#include "engine/text/utf.h"
#include "frontier/war_result_presentation_207.h"

namespace QuarnHalvane::UI {

using Core::BattleGroupSaveData;
using Core::MailKind;
using Core::MailMessageSaveData;
using Core::PvpReportPerspective;
using Core::PvpReportSaveData;

namespace {

const char* Local(bool english, const char* turkish, const char* inEnglish) { return english ? inEnglish : turkish; }

// Empty text counts as blank because the loop never runs. A byte that does not decode makes the
// text non-blank, so a damaged captain id still gets its place in the list.
bool Blank(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(text, at);
    if (!decoded.valid || !Engine::IsWhiteSpace(decoded.codePoint)) return false;
    // Stepping by at least one byte keeps the loop moving even if a decoded length is zero.
    at += decoded.length ? decoded.length : 1;
  }
  return true;
}

// A perspective is an enum that can hold a number outside its named values, so both callers test
// it before they pick a side.
bool KnownPerspective(PvpReportPerspective perspective) {
  return perspective == PvpReportPerspective::Attacker || perspective == PvpReportPerspective::Defender;
}

// Gives null for a type outside the five cases, which PvpFactors takes as the sign to skip the
// record.
const char* FactorName(Combat::ReasonType type, bool english) {
  switch (type) {
    case Combat::ReasonType::Rps:
      return Local(english, "Sınıf eşleşmesi", "Class matchup");
    case Combat::ReasonType::Tempo:
      return Local(english, "Atış temposu", "Fire tempo");
    case Combat::ReasonType::Force:
      return Local(english, "Başlangıç kuvveti", "Opening strength");
    case Combat::ReasonType::Captain:
      return Local(english, "Kaptan etkeni", "Captain factor");
    case Combat::ReasonType::Endurance:
      return Local(english, "Hayatta kalma oranı", "Survival share");
  }
  return nullptr;
}

// An id with no value compares unequal to each literal, so it ends at the same generic word as an
// unknown id such as "diamond".
std::string ResourceName(const std::optional<std::string>& id, bool english) {
  if (id == "Metal") return "Metal";
  if (id == "Ionex") return "Ionex";
  if (id == "EnergyCrystal") return Local(english, "Kristal", "Crystal");
  if (id == "Water") return Local(english, "Su", "Water");
  return Local(english, "Kaynak", "Resource");
}

// Towers match by prefix, so "Structure_Tower_2" becomes the general tower name without its
// number. The id is tested for a value before it is dereferenced.
std::string StructureName(const std::optional<std::string>& id, bool english) {
  if (id == "Structure_CommandCentre") return Local(english, "Komuta Merkezi", "Command Centre");
  if (id == "Structure_Barrier") return Local(english, "Bariyer", "Barrier");
  if (id && id->starts_with("Structure_Tower")) return Local(english, "Savunma kulesi", "Defence tower");
  return Local(english, "Yapı", "Structure");
}

// Appends one side's section to out: title, a name and summary for each group, then the robot
// losses. The losses are printed even when there are no groups, since they come from their own
// field and are not part of the group counts.
void UnitsBlock(std::string& out, const char* title, std::span<const BattleGroupSaveData> groups, int32_t robotsLost,
                bool english, const MailReportPresentation207::UnitName& unitName) {
  out += "\n";
  out += title;
  out += "\n";
  if (groups.empty()) {
    out += Local(english, "Birim ayrıntısı kaydedilmemiş.\n", "Unit details were not recorded.\n");
  } else {
    for (const BattleGroupSaveData& group : groups) {
      std::optional<std::string> name;
      // Calling an empty std::function throws, so a caller that has no name lookup gets the
      // generic word instead.
      if (unitName) name = unitName(group.UnitId.value_or(""), group.Tier);
      out += name && !name->empty() ? *name : Local(english, "Birim", "Unit");
      out += "\n";
      // A span of one group keeps the counts per unit. It also confines a negative count to its
      // own entry: that unit reads as unavailable while the others keep their numbers.
      out += MailReportPresentation207::GroupSummary(std::span(&group, 1), english);
      out += "\n";
    }
  }
  out += Local(english, "Robot kaybı (ayrı): ", "Robot losses (separate): ");
  out += Engine::FormatNumber(robotsLost, "N0");
  out += "\n";
}

}  // namespace

// Keys are compared exactly, so "Battle" or an empty key matches nothing. A null message belongs
// to no tab, not even "all".
bool MailReportPresentation207::Matches(const MailMessageSaveData* message, std::string_view filter) {
  if (message == nullptr) return false;
  if (filter == "all") return true;
  // The battle tab looks at payloads as well as the kind, so one message can sit in two tabs: a
  // System message with a Missing payload shows under both "battle" and "system".
  if (filter == "battle")
    return message->Battle || message->Pvp || message->Missing || message->Kind == MailKind::BattleReport ||
           message->Kind == MailKind::Plunder;
  if (filter == "alliance") return message->Kind == MailKind::Alliance;
  if (filter == "system") return message->Kind == MailKind::System;
  if (filter == "rewards") return message->Kind == MailKind::Reward;
  return false;
}

// A colony battle payload is looked at before a plain battle, so it wins if a message holds both.
MailSides MailReportPresentation207::Sides(const MailMessageSaveData* message, bool english) {
  const char* yours = Local(english, "Senin kuvvetin", "Your force");
  if (message != nullptr && message->Pvp) {
    const PvpReportSaveData& pvp = *message->Pvp;
    if (pvp.Perspective == PvpReportPerspective::Attacker)
      return {Local(english, "Sen · saldıran", "You · attacker"), Local(english, "Savunan", "Defender"),
              pvp.AttackerGroups, pvp.DefenderGroups};
    // The groups swap together with the labels, which keeps the reader's own units in the first
    // span for either role.
    if (pvp.Perspective == PvpReportPerspective::Defender)
      return {Local(english, "Sen · savunan", "You · defender"), Local(english, "Saldıran", "Attacker"),
              pvp.DefenderGroups, pvp.AttackerGroups};
    // With neither known role there is no telling whose units are whose, so both labels are
    // neutral and both spans stay empty.
    const char* unknown = Local(english, "Taraf bilinmiyor", "Unknown side");
    return {unknown, unknown, {}, {}};
  }
  if (message != nullptr && message->Battle) {
    const Core::BattleReportSaveData& battle = *message->Battle;
    // The presence of a strategic target, not its text, decides that the opponent is a force and
    // not a creature.
    const char* other = battle.StrategicTarget ? Local(english, "Karşı kuvvet", "Opposing force")
                                               : Local(english, "Yaratık", "Creature");
    return {yours, other, battle.PlayerGroups, battle.CreatureGroups};
  }
  // Reached by a null message as well as by one without a battle payload.
  return {yours, Local(english, "Yaratık", "Creature"), {}, {}};
}

std::string MailReportPresentation207::GroupSummary(std::span<const BattleGroupSaveData> groups, bool english) {
  const char* unavailable = Local(english, "Birim kaydı yok", "Unit record unavailable");
  if (groups.empty()) return unavailable;
  int64_t start = 0;
  int64_t intact = 0;
  int64_t damaged = 0;
  int64_t permanent = 0;
  for (const BattleGroupSaveData& group : groups) {
    // One negative count rejects the whole summary, even after valid groups were added. With
    // damaged counts of 0 and -1 the result is the unavailable text, not a total of -1.
    if (group.StartCount < 0 || group.Intact < 0 || group.Damaged < 0 || group.Permanent < 0) return unavailable;
    start += group.StartCount;
    intact += group.Intact;
    damaged += group.Damaged;
    permanent += group.Permanent;
  }
  // N0 groups digits by the current culture: 1200 is "1.200" in Turkish and "1,200" in American
  // English.
  const auto n0 = [](int64_t value) { return Engine::FormatNumber(value, "N0"); };
  return std::string(Local(english, "Başlangıç ", "Initial ")) + n0(start) + Local(english, "\nSağlam ", "\nIntact ") +
         n0(intact) + Local(english, "\nHasarlı ", "\nDamaged ") + n0(damaged) + Local(english, "\nKayıp ", "\nLost ") +
         n0(permanent);
}

std::string MailReportPresentation207::PvpOutcome(const PvpReportSaveData* report, bool english) {
  if (report == nullptr || !KnownPerspective(report->Perspective))
    return Local(english, "Sonuç kaydı yok", "Result unavailable");
  // For the defender the value is mirrored around 2 as 4 - value: 0 becomes 4, 1 becomes 3 and 2
  // stays 2. A value outside 0 to 4, such as 7, is passed on unchanged so that it still reads as
  // an unavailable result.
  int32_t value = static_cast<int32_t>(report->AttackerOutcome);
  // The attacker's victory is the defender's defeat; a draw stays a draw.
  if (report->Perspective == PvpReportPerspective::Defender && value >= 0 && value <= 4) value = 4 - value;
  // A temporary report carries just the outcome, so colony battles take their result wording from
  // the shared presentation code.
  Core::BattleReportSaveData seen;
  seen.Outcome = static_cast<Combat::CombatOutcome>(value);
  return Frontier::WarResultPresentation207::Outcome(&seen, english);
}

std::string MailReportPresentation207::PvpFactors(std::span<const Core::BattleReasonSaveData> reasons, bool english) {
  std::string out = Local(english, "KAYITLI SAVAŞ ETKENLERİ\n", "RECORDED COMBAT FACTORS\n");
  out += Local(english, "Saldıran / Savunan · savaş anındaki oran\n", "Attacker / Defender · ratio at battle time\n");
  // Set only after a record has passed each filter, so a list of nothing but invalid records ends
  // with the "no valid factor" line.
  bool listed = false;
  for (const Core::BattleReasonSaveData& reason : reasons) {
    const char* name = FactorName(reason.Type, english);
    // NaN, infinity, zero and negative ratios cannot be shown as "x : 1", and a type without a
    // name has no label.
    if (name == nullptr || !std::isfinite(reason.Ratio) || reason.Ratio <= 0) continue;
    // A flag that contradicts its ratio is a damaged record, not a factor.
    if (reason.Favorable ? reason.Ratio <= 1 : reason.Ratio > 1) continue;
    listed = true;
    out += name;
    out += " · ";
    // G4 keeps up to four significant digits and drops trailing zeros, so 1.5 prints as "1.5" or
    // "1,5" by culture.
    out += Engine::FormatNumber(reason.Ratio, "G4");
    out += " : 1\n";
    // Equality is tested first because a ratio of exactly 1 gets here with Favorable false and
    // would otherwise read as favouring the defender.
    out += reason.Ratio == 1  ? Local(english, "Eşit", "Even")
           : reason.Favorable ? Local(english, "Saldıran lehine", "Favours attacker")
                              : Local(english, "Savunan lehine", "Favours defender");
    out += "\n";
  }
  out += listed
             ? Local(english, "Bunlar kayıtlı savaş karşılaştırmalarıdır; ekipman bonusu veya koloni gücü değildir.\n",
                     "These are recorded combat comparisons, not equipment bonuses or colony power.\n")
             : Local(english, "Geçerli etken kaydı yok.\n", "No valid factor record.\n");
  return out;
}

std::string MailReportPresentation207::PvpBody(const PvpReportSaveData* report, bool english, const UnitName& unitName,
                                               const CaptainName& captainName) {
  // Checked before anything is written, so an unknown side gives this one sentence and no partial
  // report.
  if (report == nullptr || !KnownPerspective(report->Perspective))
    return Local(english, "Rapor tarafı doğrulanamıyor.", "Report perspective unavailable.");
  const bool attacker = report->Perspective == PvpReportPerspective::Attacker;
  std::string out = PvpOutcome(report, english) + "\n";
  out += Local(english, "Savaş turu: ", "Combat rounds: ") + std::to_string(report->TurnCount) + "\n";
  if (report->NoActiveDefenders)
    out += Local(english, "Varışta etkin savunma yoktu.\n", "No active defence at arrival.\n");
  // Flux is the attacker's spending, so the defender's copy leaves the line out.
  if (attacker) out += "Flux: " + std::to_string(report->FluxSpent) + "\n";
  out += Local(english, "Bu kayıt savaş anını gösterir; filo dönüşü veya cüzdana teslim makbuzu değildir.\n",
               "This is a combat record, not a fleet return or wallet delivery receipt.\n");
  out += "\n";
  out += PvpFactors(report->Reasons, english);
  // Attackers come first whoever is reading; the titles name the role, not the reader.
  UnitsBlock(out, Local(english, "SALDIRAN BİRLİKLER", "ATTACKING UNITS"), report->AttackerGroups,
             report->AttackerRobotsLost, english, unitName);
  UnitsBlock(out, Local(english, "SAVUNAN BİRLİKLER", "DEFENDING UNITS"), report->DefenderGroups,
             report->DefenderRobotsLost, english, unitName);
  out += Local(english, "\nYAĞMA\n", "\nPLUNDER\n");
  // A missing plunder record is worded differently from a recorded total of zero, which still
  // prints as 0.
  if (report->Plunder) {
    // The total is the stored figure and is not summed from the lines below it.
    out += Local(english, "Kayıtlı toplam: ", "Recorded total: ") +
           Engine::FormatNumber(report->Plunder->TotalActualLoot, "N0") + "\n";
    for (const Core::PvpPlunderLineSaveData& line : report->Plunder->Lines)
      out += ResourceName(line.ResourceId, english) + ": " + Engine::FormatNumber(line.ActualLoot, "N0") + "\n";
    out += Local(english, "Depo ve korunan stok karşılaştırması bu görünümde gösterilmez.\n",
                 "Storage and protected stock comparison is not shown in this view.\n");
  } else {
    out += Local(english, "Yağma kaydı yok.\n", "Plunder record unavailable.\n");
  }
  // The heading belongs to the list, so a battle without structure records shows neither.
  if (!report->Structures.empty()) {
    out += Local(english, "\nSAVUNMA YAPILARI · ÖNCE → SONRA\n", "\nDEFENCE STRUCTURES · BEFORE → AFTER\n");
    for (const Core::PvpStructureSaveData& structure : report->Structures) {
      out += StructureName(structure.StructureId, english) + ": " + Engine::FormatNumber(structure.BeforeHealth, "N0") +
             " → " + Engine::FormatNumber(structure.AfterHealth, "N0");
      if (structure.DestroyedThisBattle)
        out += Local(english, " Bu savaşta devre dışı kaldı.", " Disabled in this battle.");
      out += "\n";
    }
  }
  out += Local(english, "\nKAPTANLAR VE EKİPMAN\n", "\nCAPTAINS AND EQUIPMENT\n");
  std::string captains;
  for (const std::string& id : report->DefenderCaptainIds) {
    // Blank ids are dropped, while an id without a known name keeps its place with a placeholder.
    // The list therefore still shows how many captains were recorded.
    if (Blank(id)) continue;
    std::optional<std::string> name;
    if (captainName) name = captainName(id);
    if (!captains.empty()) captains += ", ";
    captains += name && !name->empty() ? *name : Local(english, "Ad bilinmiyor", "Name unavailable");
  }
  // Omitted when each id was blank, but the note about unrecorded details below is still printed.
  if (!captains.empty())
    out += Local(english, "Kayıtlı savunma kaptanları: ", "Recorded defending captains: ") + captains + "\n";
  out += Local(english, "Kaptan seviyesi, ekipman, güç ve taraf bonusları bu raporda kaydedilmemiş.\n",
               "Captain levels, equipment, power and side bonuses were not recorded in this report.\n");
  return out;
}

}  // namespace QuarnHalvane::UI
