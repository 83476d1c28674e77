/*
 * Turns the server's view of an event period into a screen state and supplies the bilingual texts
 * around it. State reduces the connection flags and the clock view to one value, HasDetails tells
 * whether that value comes with tasks and rewards, and Message looks up its status line by number.
 * Targets picks a task's thresholds by route and hands them to Line, which formats the numbers and
 * asks Kind for the unit. The tables are constant and nothing is kept between calls.
 */
#include "committee/first_call_screen_207.h"

#include <array>
#include <optional>
#include <vector>

#include "core/save/first_call_clock_view_207.h"
#include "core/save/first_call_task_view_207.h"
#include "engine/text/decimal.h"
#include "engine/text/number_format.h"

namespace QuarnHalvane::Committee {

namespace {

struct Label {
  std::string_view key;
  std::string_view english;
  std::string_view turkish;
};

// Indexed by the numeric value of FirstCallScreenState207, so the rows must stay in the enum's
// order; a moved row would show another state's text. The keys are empty because Message does not
// search this table.
constexpr std::array<Label, 11> StateLines = {{
    {"", "Connect your account to check First Call.", "İlk Çağrı durumunu görmek için hesabına bağlan."},
    {"", "Checking the event with the server…", "Etkinlik sunucudan sorgulanıyor…"},
    {"", "Waiting for the current account operation.", "Devam eden hesap işlemi bekleniyor."},
    {"", "The event could not be verified. Check your connection and retry.",
     "Etkinlik doğrulanamadı. Bağlantını kontrol edip yeniden dene."},
    {"", "Current event information has not been verified.", "Güncel etkinlik bilgisi henüz doğrulanmadı."},
    {"", "This server does not provide supported First Call details.",
     "Bu sunucu desteklenen İlk Çağrı ayrıntılarını sağlamıyor."},
    {"", "First Call is not available yet. No rewards can be claimed here.",
     "İlk Çağrı henüz kullanıma açık değil. Buradan ödül alınamaz."},
    {"", "Your personal event has not started. Complete the prologue to check eligibility.",
     "Kişisel etkinliğin başlamadı. Uygunluk için eğitimi tamamla."},
    {"", "This account has no verified First Call period.", "Bu hesap için doğrulanmış İlk Çağrı dönemi yok."},
    {"", "Server-confirmed progress. Earned rewards are delivered once when the period closes.",
     "Sunucuda doğrulanmış ilerleme. Kazanılan ödüller dönem kapanınca bir kez teslim edilir."},
    {"", "The period has ended. Reward delivery status is shown below.",
     "Dönem sona erdi. Ödül teslim durumu aşağıda gösteriliyor."},
}};

constexpr std::array<Label, 15> TaskNames = {{
    {"login", "Daily login", "Günlük giriş"},
    {"production", "Unit production", "Birim üretimi"},
    {"work", "Speedup / work", "Hızlandırma / çalışma"},
    {"gather", "Resource gathering", "Kaynak toplama"},
    {"exploration", "Exploration", "Keşif"},
    {"salvage", "Salvage", "Enkaz"},
    {"dssa", "DSSA", "DSSA"},
    {"hunt", "Creature hunt", "Yaratık avı"},
    {"research", "Research", "Araştırma"},
    {"captain", "Captain development", "Kaptan gelişimi"},
    {"arena", "Arena", "Arena"},
    {"help", "Alliance help", "Birlik yardımı"},
    {"command-centre", "Command Center", "Komuta Merkezi"},
    {"colossus", "Colossus", "Colossus"},
    {"general", "General mobilization", "Genel Seferberlik"},
}};

// The size must match the number of rows. A spare element would have an empty key, which is what
// Line passes for a missing kind, so Find would return an empty text instead of the fallback.
constexpr std::array<Label, 17> Kinds = {{
    {"login", "UTC days", "UTC günü"},
    {"produced-tonnage", "tonnes", "ton"},
    {"work-seconds", "seconds", "saniye"},
    {"reference-hours", "gathering reference hours", "toplama referans saati"},
    {"production-reference-hours", "production reference hours", "üretim referans saati"},
    {"exploration-success", "successful explorations", "başarılı keşif"},
    {"loaded-gather", "loaded gathering returns", "yüklü toplama dönüşü"},
    {"loaded-salvage", "loaded salvage returns", "yüklü kurtarma dönüşü"},
    {"dssa-stage", "distinct stages", "farklı aşama"},
    {"hunt-win", "hunt victories", "av zaferi"},
    {"research-level", "research levels", "araştırma seviyesi"},
    {"captain-xp", "XP", "XP"},
    {"arena-match", "matches", "maç"},
    {"alliance-help", "helps", "yardım"},
    {"cc", "CC", "CC"},
    {"colossus-win", "Colossus victories", "Colossus zaferi"},
    {"external", "external milestones", "dış kilometre taşı"},
}};

// Scans the table for an exact match, with the given fallback for an unlisted key. The result is a
// view of the table or of the fallback, so a fallback must outlive it; the callers here pass
// literals.
template <std::size_t N>
std::string_view Find(const std::array<Label, N>& table, std::string_view key, bool english, std::string_view otherEn,
                      std::string_view otherTr) {
  for (const Label& label : table)
    if (label.key == key) return english ? label.english : label.turkish;
  return english ? otherEn : otherTr;
}

// Joins the thresholds and adds the unit: 1, 3 and 5 with arena-match give "1 / 3 / 5 · matches".
// Without values only the separator and the unit remain.
std::string Line(const std::vector<Engine::Decimal>& values, const std::optional<std::string>& kind, bool english) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += " / ";
    line += Engine::FormatNumber(values[i], "0.##");
  }
  line += " · ";
  // A missing kind becomes an empty key, which no row of Kinds has, so the line ends in
  // "Unverified target".
  line += FirstCallScreen207::Kind(kind ? std::string_view(*kind) : std::string_view(), english);
  return line;
}

}  // namespace

FirstCallScreenState207 FirstCallScreen207::State(const Core::FirstCallClockView207* view, bool configured,
                                                  bool loading, bool busy, bool failed, bool verified) {
  using S = FirstCallScreenState207;
  if (!configured) return S::Disconnected;
  if (loading) return S::Loading;
  if (failed) return S::Failed;
  // busy matters only while nothing is verified.
  if (!verified) return busy ? S::Waiting : S::Unverified;
  // The null test must come first, since everything from here on reads through view.
  if (view == nullptr || view->Protocol != Core::FirstCallClockView207::SupportedProtocol) return S::Unsupported;
  if (!view->RuntimeReady) return S::Disabled;
  if (view->Status == "waiting-prologue") return S::Prologue;
  if (view->Status == "legacy-unavailable") return S::Legacy;
  // Active and Closed need DetailsProtocol 1, while the two statuses above are accepted without
  // it. An active period with DetailsProtocol 0 ends as Unsupported, as does an unknown status.
  if (view->DetailsProtocol == 1) {
    if (view->Status == "active") return S::Active;
    if (view->Status == "closed") return S::Closed;
  }
  return S::Unsupported;
}

bool FirstCallScreen207::HasDetails(FirstCallScreenState207 state) {
  return state == FirstCallScreenState207::Active || state == FirstCallScreenState207::Closed;
}

std::string_view FirstCallScreen207::Message(FirstCallScreenState207 state, bool english) {
  const auto index = static_cast<int32_t>(state);
  // Both bounds are tested on the signed number, so -1 takes the Unsupported line instead of
  // becoming a huge index.
  const Label& line = index >= 0 && index < static_cast<int32_t>(StateLines.size())
                          ? StateLines[static_cast<std::size_t>(index)]
                          : StateLines[static_cast<std::size_t>(FirstCallScreenState207::Unsupported)];
  return english ? line.english : line.turkish;
}

std::string_view FirstCallScreen207::TaskName(std::string_view id, bool english) {
  return Find(TaskNames, id, english, "Task", "Görev");
}

std::string_view FirstCallScreen207::Kind(std::string_view kind, bool english) {
  return Find(Kinds, kind, english, "Unverified target", "Doğrulanmamış hedef");
}

std::string FirstCallScreen207::Targets(const Core::FirstCallTaskView207& task, bool english) {
  if (task.Route == "primary") return Line(task.Thresholds, task.Kind, english);
  if (task.Route == "alternative") return Line(task.AlternateThresholds, task.Alternative, english);
  // Thresholds 1 and 3 in login with an alternate of 60 in work-seconds give "1 / 3 · UTC days", a
  // line break, then "OR 60 · seconds".
  if (task.Route == "either")
    return Line(task.Thresholds, task.Kind, english) + (english ? "\nOR " : "\nVEYA ") +
           Line(task.AlternateThresholds, task.Alternative, english);
  return english ? "The task route has not been confirmed." : "Görev yolu henüz doğrulanmadı.";
}

}  // namespace QuarnHalvane::Committee
