/*
 * Turns war records into short display texts in Turkish or English. Turkish is the base language:
 * fixed messages and target names arrive in it and are translated by exact lookup, while the other
 * texts are chosen directly by the english flag. The functions keep no state and change none of
 * the records. A missing record gets its own wording instead of a zero or a guess, so the reader
 * can tell unknown from none.
 */
#include "frontier/war_result_presentation_207.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/blank_text.h"
#include "core/save/frontier_centre_state.h"
#include "core/save/frontier_strategic_state.h"
#include "core/save/mailbox_save_data.h"
#include "engine/text/number_format.h"
#include "frontier/frontier_centre_war.h"

namespace QuarnHalvane::Frontier {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// The Turkish text is the key, so it must match the incoming message byte for byte. Rewording a
// message where it is produced without changing it here makes English readers see the Turkish
// text. The array size has to follow when a pair is added.
constexpr std::array<Pair, 14> Messages = {{
    {"Rally hedef kimliği eksik.", "The rally target identity is missing."},
    {"Kişisel sunucu raporu henüz hazır değil veya bağlantısı doğrulanamadı. Yenile.",
     "The personal server report is not ready or its link could not be verified. Refresh."},
    {"Kişisel rapor ekranı hazır değil.", "The personal report screen is not ready."},
    {"Çelişen kişisel rapor kimliği.", "Conflicting personal report identity."},
    {"Kişisel posta bağlantısı bulunamadı veya doğrulanamadı. Eski ya da silinmiş rapor yerine başka rapor "
     "açılmaz.",
     "The personal mail link was not found or could not be verified. Another report will not be opened in place "
     "of an old or deleted report."},
    {"Kişisel raporun hesap ve profil bağı doğrulanamadı.",
     "The account and profile link for this personal report could not be verified."},
    {"Kişisel rapor bağlantısı çelişiyor; posta korundu.",
     "The personal report link conflicts; the mail was preserved."},
    {"Başka hesap veya profilin raporu açılamaz.", "A report from another account or profile cannot be opened."},
    {"Doğrulanmış kişisel rapor bağlantısı bulunamadı. Rapor henüz gelmemiş, eski veya silinmiş olabilir; yenile.",
     "No verified personal report link was found. The report may not have arrived yet, or may be old or deleted. "
     "Refresh."},
    {"Bu raporun doğrulanmış kişisel bağlantısı yok. Eski postalar otomatik eşleştirilmez.",
     "This report has no verified personal link. Old mail is not linked automatically."},
    {"Kişisel savaş raporunun kimlik kaydı eksik.", "The personal battle report is missing its identity record."},
    {"Kişisel savaş tarafı doğrulanamadı.", "Your side in this battle could not be verified."},
    {"Kişisel posta kaydı değişti. Rapor listesini yenile.",
     "The personal mail record changed. Refresh the report list."},
    {"Kişisel posta kaydı hazır değil.", "The personal mail record is not ready."},
}};

constexpr std::array<Pair, 4> Targets = {{
    {"Kale", "Castle"},
    {"Sinyal Kulesi", "Signal Tower"},
    {"Merkez Kale", "Central Castle"},
    {"Sektör kontrolü", "Sector control"},
}};

// A linear search is enough for tables this small. The returned pointer refers to a constant table
// and stays valid; null means no exact match.
template <size_t N>
const Pair* Lookup(const std::array<Pair, N>& table, std::string_view turkish) {
  for (const Pair& pair : table)
    if (pair.first == turkish) return &pair;
  return nullptr;
}

// Separates two gaps: an empty id means nobody is recorded, while an id whose name comes back
// blank means an alliance exists but cannot be named. An empty allianceName function is treated
// like a blank name.
std::string Name(std::string_view id, const WarResultPresentation207::AllianceName& allianceName, bool english) {
  if (id.empty()) return english ? "No record" : "Kayıt yok";
  std::string name = allianceName ? allianceName(id) : std::string();
  if (Core::IsBlank(name)) return english ? "Alliance name unknown" : "Birlik adı bilinmiyor";
  return name;
}

}  // namespace

std::string WarResultPresentation207::StrategicMessage(std::string_view value, bool english) {
  // Turkish skips the lookup. A message outside the table is passed through unchanged, so new
  // texts still appear, though untranslated.
  const Pair* pair = english ? Lookup(Messages, value) : nullptr;
  return std::string(pair ? pair->second : value);
}

std::optional<std::string> WarResultPresentation207::StrategicTarget(const std::optional<std::string>& value,
                                                                     bool english) {
  // An absent target stays absent in both languages and does not become empty text.
  if (!value || !english) return value;
  const Pair* pair = Lookup(Targets, *value);
  return pair ? std::string(pair->second) : *value;
}

// Victory and defeat are told from the player's side. A null battle, or a value matching no case,
// leaves the switch and reaches the unavailable text at the end.
std::string WarResultPresentation207::Outcome(const Core::BattleReportSaveData* battle, bool english) {
  if (battle != nullptr) {
    switch (battle->Outcome) {
      case Combat::CombatOutcome::Victory:
        return english ? "Victory" : "Zafer";
      case Combat::CombatOutcome::VictoryByRetreat:
        return english ? "Victory · opponent withdrew" : "Zafer · karşı taraf çekildi";
      case Combat::CombatOutcome::Draw:
        return english ? "Draw" : "Berabere";
      case Combat::CombatOutcome::DefeatByRetreat:
        return english ? "Defeat · your side withdrew" : "Yenilgi · tarafın çekildi";
      case Combat::CombatOutcome::Defeat:
        return english ? "Defeat" : "Yenilgi";
    }
  }
  return english ? "Result unavailable" : "Sonuç bilgisi yok";
}

std::string WarResultPresentation207::PersonalLosses(const Core::BattleReportSaveData* battle, bool english) {
  // No groups means no record, so it must not be shown as zero losses.
  if (battle == nullptr || battle->PlayerGroups.empty())
    return english ? "Personal unit record unavailable" : "Kişisel birim kaydı yok";
  // Totals are 64-bit so that adding up many groups does not overflow. Groups of 40 intact and 5
  // damaged, then 10 intact and 2 damaged, give 50 intact and 7 damaged.
  int64_t intact = 0;
  int64_t damaged = 0;
  int64_t permanent = 0;
  for (const Core::BattleGroupSaveData& group : battle->PlayerGroups) {
    intact += group.Intact;
    damaged += group.Damaged;
    permanent += group.Permanent;
  }
  const std::string i = Engine::FormatNumber(intact, "N0");
  const std::string d = Engine::FormatNumber(damaged, "N0");
  const std::string p = Engine::FormatNumber(permanent, "N0");
  return english ? "Intact " + i + " · Damaged " + d + "\nPermanent losses " + p
                 : "Sağlam " + i + " · Hasarlı " + d + "\nKalıcı kayıp " + p;
}

// A closed round gives four lines: winner, holder at closing, roster, and a note on what the
// roster proves. A missing or open round gives one sentence, so no provisional winner is shown.
std::string WarResultPresentation207::RoundSummary(const Core::FrontierWarRound* round, std::string_view player,
                                                   const AllianceName& allianceName, bool english) {
  if (round == nullptr) return english ? "War result unavailable" : "Savaş sonucu kaydı yok";
  if (!round->Closed) return english ? "This war result is not final yet." : "Bu savaşın sonucu henüz kesinleşmedi.";
  std::string text;
  // An absent winner and an empty one read the same. The holder is printed separately below,
  // because a round can close without a winner while someone still holds the place.
  if (!round->Winner || round->Winner->empty()) {
    text = english ? "No new governing alliance" : "Yeni yönetim oluşmadı";
  } else {
    text = (english ? "Winning alliance · " : "Kazanan Birlik · ") + Name(*round->Winner, allianceName, english);
  }
  text += '\n';
  text +=
      (english ? "Control at closing · " : "Kapanıştaki kontrol · ") + Name(round->HolderAtEnd, allianceName, english);
  text += '\n';
  // Without a player id or any roster, membership is unknown, and saying the player was not listed
  // would be a false statement.
  if (player.empty() || round->Rosters.empty()) {
    text += english ? "Roster unavailable" : "Kadro bilgisi yok";
  } else {
    bool listed = false;
    // The player counts as listed when the id appears under any alliance; which alliance it was is
    // not shown.
    for (const auto& [alliance, players] : round->Rosters) {
      for (const std::string& id : players) listed = listed || id == player;
    }
    text += listed ? (english ? "You were on the registered roster" : "Kayıtlı kadrodaydın")
                   : (english ? "You were not on the registered roster" : "Kayıtlı kadroda değildin");
  }
  text += '\n';
  text += english ? "Roster registration does not prove combat participation."
                  : "Kadro kaydı, çatışmaya katıldığını kanıtlamaz.";
  return text;
}

// The order of tests decides the text: no entry, then not delivered, then grade, then delivered.
// The round matters only while DeliveredAt is below 1 and may be null.
std::string WarResultPresentation207::RewardStatus(const Core::CentreRewardEntry* entry,
                                                   const Core::FrontierWarRound* round, bool english) {
  if (entry == nullptr) return english ? "Reward record unavailable" : "Ödül kaydı yok";
  // With DeliveredAt 0, a closed round reads as pending, and an open or missing one as
  // provisional.
  if (entry->DeliveredAt < 1) {
    if (round != nullptr && round->Closed)
      return english ? "War closed; reward result pending" : "Savaş kapandı; ödül sonucu bekleniyor";
    return english ? "Provisional contribution; reward not final" : "Geçici katkı; ödül kesinleşmedi";
  }
  // DeliveredAt being set does not by itself mean goods arrived: points that earn a grade below 1
  // are reported as missing the threshold.
  if (CentreRewards::Grade(entry->Points) < 1)
    return english ? "Reward threshold not reached" : "Ödül eşiğine ulaşılamadı";
  return english ? "Delivered to inventory" : "Envantere teslim edildi";
}

}  // namespace QuarnHalvane::Frontier
