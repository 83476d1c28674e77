/*
 * Checks the First Call screen's static functions through tables of cases: which state a view and
 * five session flags give, what that state says in English and Turkish, and how task labels and
 * targets read. View and Decimals build the inputs, and each table loop names its row in a trace
 * so a failure points to the case. The state table also fixes which condition wins when several
 * hold at once. Target tests set a culture first, because decimal separators are part of the
 * expected text.
 */
#include "committee/first_call_screen_207.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/first_call_clock_view_207.h"
#include "core/save/first_call_task_view_207.h"
#include "engine/text/culture.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Committee {
namespace {

using S = FirstCallScreenState207;
using Core::FirstCallClockView207;
using Core::FirstCallTaskView207;

// The details protocol defaults to 1, the value the active and closed states need, so a row passes
// it only when it tests 0.
FirstCallClockView207 View(int32_t protocol, bool ready, std::optional<std::string> status, int32_t details = 1) {
  FirstCallClockView207 view;
  view.Protocol = protocol;
  view.RuntimeReady = ready;
  view.Status = std::move(status);
  view.DetailsProtocol = details;
  return view;
}

// An empty view stands for a null pointer in the call. The five flags are positional in every row,
// in the order configured, loading, busy, failed, verified, so moving one here silently changes
// the meaning of all rows.
struct StateCase {
  const char* name;
  std::optional<FirstCallClockView207> view;
  bool configured, loading, busy, failed, verified;
  S expected;
  std::string_view english;
  std::string_view turkish;
};

TEST(FirstCallScreen207, StateStatusLineAndDetailsOfEveryView) {
  // The same valid view serves the flag rows, so there the flags alone account for the different
  // states.
  const FirstCallClockView207 active = View(1, true, "active");
  // The first rows fix the precedence. With every other flag set, an unconfigured client is still
  // Disconnected; once configured, loading beats failure, and failure beats verified data. Busy
  // matters only while nothing is verified: it gives Waiting instead of Unverified, yet the active
  // row is busy as well and stays Active. After the flags comes the view: a missing view or
  // protocol 2 is Unsupported, and a runtime that is off is Disabled even with status "active".
  // The prologue and legacy rows pass with details protocol 0, while "active" with 0 does not.
  const StateCase cases[] = {
      {"unconfigured even while loading", active, false, true, true, true, true, S::Disconnected,
       "Connect your account to check First Call.", "İlk Çağrı durumunu görmek için hesabına bağlan."},
      {"loading when configured", active, true, true, true, true, true, S::Loading,
       "Checking the event with the server…", "Etkinlik sunucudan sorgulanıyor…"},
      {"failure over verified data", active, true, false, false, true, true, S::Failed,
       "The event could not be verified. Check your connection and retry.",
       "Etkinlik doğrulanamadı. Bağlantını kontrol edip yeniden dene."},
      {"unverified while busy", active, true, false, true, false, false, S::Waiting,
       "Waiting for the current account operation.", "Devam eden hesap işlemi bekleniyor."},
      {"unverified while idle", active, true, false, false, false, false, S::Unverified,
       "Current event information has not been verified.", "Güncel etkinlik bilgisi henüz doğrulanmadı."},
      {"no view", std::nullopt, true, false, false, false, true, S::Unsupported,
       "This server does not provide supported First Call details.",
       "Bu sunucu desteklenen İlk Çağrı ayrıntılarını sağlamıyor."},
      {"another protocol", View(2, true, "active"), true, false, false, false, true, S::Unsupported,
       "This server does not provide supported First Call details.",
       "Bu sunucu desteklenen İlk Çağrı ayrıntılarını sağlamıyor."},
      {"runtime off whatever the status", View(1, false, "active"), true, false, false, false, true, S::Disabled,
       "First Call is not available yet. No rewards can be claimed here.",
       "İlk Çağrı henüz kullanıma açık değil. Buradan ödül alınamaz."},
      {"waiting for the prologue", View(1, true, "waiting-prologue", 0), true, false, false, false, true, S::Prologue,
       "Your personal event has not started. Complete the prologue to check eligibility.",
       "Kişisel etkinliğin başlamadı. Uygunluk için eğitimi tamamla."},
      {"legacy account", View(1, true, "legacy-unavailable", 0), true, false, false, false, true, S::Legacy,
       "This account has no verified First Call period.", "Bu hesap için doğrulanmış İlk Çağrı dönemi yok."},
      {"active", active, true, false, true, false, true, S::Active,
       "Server-confirmed progress. Earned rewards are delivered once when the period closes.",
       "Sunucuda doğrulanmış ilerleme. Kazanılan ödüller dönem kapanınca bir kez teslim edilir."},
      {"closed", View(1, true, "closed"), true, false, false, false, true, S::Closed,
       "The period has ended. Reward delivery status is shown below.",
       "Dönem sona erdi. Ödül teslim durumu aşağıda gösteriliyor."},
      {"active with details protocol 0", View(1, true, "active", 0), true, false, false, false, true, S::Unsupported,
       "This server does not provide supported First Call details.",
       "Bu sunucu desteklenen İlk Çağrı ayrıntılarını sağlamıyor."},
      {"an unknown status", View(1, true, "Active"), true, false, false, false, true, S::Unsupported,
       "This server does not provide supported First Call details.",
       "Bu sunucu desteklenen İlk Çağrı ayrıntılarını sağlamıyor."},
      {"no status", View(1, true, std::nullopt), true, false, false, false, true, S::Unsupported,
       "This server does not provide supported First Call details.",
       "Bu sunucu desteklenen İlk Çağrı ayrıntılarını sağlamıyor."},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // State takes a pointer, so the optional is unwrapped to the address of its value, which lives
    // in the cases array for the whole loop.
    const S state =
        FirstCallScreen207::State(c.view ? &*c.view : nullptr, c.configured, c.loading, c.busy, c.failed, c.verified);
    EXPECT_EQ(state, c.expected);
    // Details belong to Active and Closed alone; every other state in the table must answer false.
    EXPECT_EQ(FirstCallScreen207::HasDetails(state), state == S::Active || state == S::Closed);
    EXPECT_EQ(FirstCallScreen207::Message(state, true), c.english);
    EXPECT_EQ(FirstCallScreen207::Message(state, false), c.turkish);
  }
  // The enum has a fixed int32_t base, so casting a number without an enumerator is well defined.
  // 11 lies just past Closed (10) and -3 below Disconnected (0); both must read as the Unsupported
  // message.
  EXPECT_EQ(FirstCallScreen207::Message(static_cast<S>(11), true),
            "This server does not provide supported First Call details.");
  EXPECT_EQ(FirstCallScreen207::Message(static_cast<S>(-3), false),
            "Bu sunucu desteklenen İlk Çağrı ayrıntılarını sağlamıyor.");
}

TEST(FirstCallScreen207, TaskAndMeasureLabelsCompareExactly) {
  struct LabelCase {
    std::string_view key, english, turkish;
  };
  // Keys match case-sensitively: "login" has its own label, while "Login" and the empty key fall
  // back to the generic task name. "Colossus" is the same in both languages.
  const LabelCase tasks[] = {
      {"login", "Daily login", "Günlük giriş"},
      {"work", "Speedup / work", "Hızlandırma / çalışma"},
      {"command-centre", "Command Center", "Komuta Merkezi"},
      {"general", "General mobilization", "Genel Seferberlik"},
      {"colossus", "Colossus", "Colossus"},
      {"Login", "Task", "Görev"},
      {"", "Task", "Görev"},
  };
  for (const LabelCase& c : tasks) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(FirstCallScreen207::TaskName(c.key, true), c.english);
    EXPECT_EQ(FirstCallScreen207::TaskName(c.key, false), c.turkish);
  }
  // An unknown measure is called an unverified target instead of showing its raw key. "HUNT-WIN"
  // falls back too, although the lower-case "hunt-win" is known in the target test below.
  const LabelCase kinds[] = {
      {"login", "UTC days", "UTC günü"},
      {"production-reference-hours", "production reference hours", "üretim referans saati"},
      {"loaded-salvage", "loaded salvage returns", "yüklü kurtarma dönüşü"},
      {"external", "external milestones", "dış kilometre taşı"},
      {"HUNT-WIN", "Unverified target", "Doğrulanmamış hedef"},
      {"tonnes", "Unverified target", "Doğrulanmamış hedef"},
  };
  for (const LabelCase& c : kinds) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(FirstCallScreen207::Kind(c.key, true), c.english);
    EXPECT_EQ(FirstCallScreen207::Kind(c.key, false), c.turkish);
  }
}

// Takes the parsed value without looking at the parse outcome, so pass only well-formed numbers
// with a point as separator.
std::vector<Engine::Decimal> Decimals(std::initializer_list<std::string_view> texts) {
  std::vector<Engine::Decimal> values;
  for (std::string_view text : texts) values.push_back(Engine::Decimal::Parse(text).value);
  return values;
}

TEST(FirstCallScreen207, TargetsFollowTheRouteInTheHudCulture) {
  FirstCallTaskView207 task;
  task.Kind = "hunt-win";
  // No label exists for this measure, so the alternative line must end in the unverified wording.
  task.Alternative = "mystery";
  // These values cover the number format: 2.5 gains no trailing zero, 1234.567 is cut to two
  // decimals as 1234.57 and gets no thousands separator. The alternate 0.125 must become 0.13, so
  // a half rounds up here, where rounding to even would give 0.12.
  task.Thresholds = Decimals({"1", "2.5", "10", "1234.567"});
  task.AlternateThresholds = Decimals({"0.125"});
  struct TargetCase {
    std::optional<std::string> route;
    Engine::Culture culture;
    bool english;
    std::string expected;
  };
  // "either" joins both lists with a line break and OR or VEYA. A route in another case, or no
  // route at all, yields the unconfirmed text without any numbers.
  const TargetCase cases[] = {
      {"primary", Engine::Culture::EnUS, true, "1 / 2.5 / 10 / 1234.57 · hunt victories"},
      {"primary", Engine::Culture::TrTR, false, "1 / 2,5 / 10 / 1234,57 · av zaferi"},
      {"alternative", Engine::Culture::EnUS, true, "0.13 · Unverified target"},
      {"either", Engine::Culture::EnUS, true, "1 / 2.5 / 10 / 1234.57 · hunt victories\nOR 0.13 · Unverified target"},
      {"either", Engine::Culture::TrTR, false, "1 / 2,5 / 10 / 1234,57 · av zaferi\nVEYA 0,13 · Doğrulanmamış hedef"},
      {"Primary", Engine::Culture::EnUS, true, "The task route has not been confirmed."},
      {std::nullopt, Engine::Culture::TrTR, false, "Görev yolu henüz doğrulanmadı."},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.route.value_or("(none)"));
    // The culture must be in place before Targets formats the numbers. The rows pair it with the
    // language: en-US expects 2.5 with English words, tr-TR expects 2,5 with Turkish ones.
    Engine::ScopedCulture culture(c.culture);
    task.Route = c.route;
    EXPECT_EQ(FirstCallScreen207::Targets(task, c.english), c.expected);
  }
}

TEST(FirstCallScreen207, AnEmptyTargetListStillNamesItsMeasure) {
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  FirstCallTaskView207 task;
  task.Route = "alternative";
  task.Alternative = "cc";
  // With no thresholds the number part is empty but the separator stays, hence the leading space.
  EXPECT_EQ(FirstCallScreen207::Targets(task, true), " · CC");
  task.Alternative.reset();
  // An absent measure reads like an unknown one. The words follow the flag, not the culture, which
  // is still en-US here.
  EXPECT_EQ(FirstCallScreen207::Targets(task, false), " · Doğrulanmamış hedef");
}

}  // namespace
}  // namespace QuarnHalvane::Committee
