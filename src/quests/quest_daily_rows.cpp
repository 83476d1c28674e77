/*
 * Turns the counters of one quest day into the list of daily rows and into a points total. Both
 * paths run a row number through the same evaluation, which yields a value and a target, and a row
 * counts once the value reaches the target. Nothing is kept between calls, so the result depends
 * on the day record alone. Row numbers start at 1 and tie the title table, the evaluation switch
 * and the row ids together.
 */
#include "quests/quest_daily_rows.h"

#include <algorithm>
#include <string>

#include "core/save/quest_progress_save.h"
#include "quests/quest_progress_text.h"

namespace QuarnHalvane::Quests {
namespace {

struct RowTitles {
  std::string_view Tr;
  std::string_view En;
};

// Indexed by row number minus 1, so the order must match the cases of Evaluate. Thresholds named
// in these texts are repeated there as numbers.
constexpr RowTitles Titles[QuestDailyRows::Count] = {
    {"Komuta Devralındı", "Command assumed"},
    {"Ekonomiyi Canlandır", "Stimulate the economy"},
    {"İlk Temas", "First contact"},
    {"Av Devam Ediyor", "The hunt continues"},
    {"Saha Operasyonu · Toplama dönüşü veya 2 av", "Field operation · Loaded gathering return or 2 hunts"},
    {"Keşif Raporu · Keşif dönüşü veya 4 av", "Exploration report · Return or 4 hunts"},
    {"Filolar Eve Dönüyor", "Fleets returning home"},
    {"İnşa Faaliyeti · 30 dk veya tamamlama", "Construction · 30 min or completion"},
    {"Bilimsel Faaliyet · 30 dk veya tamamlama", "Research · 30 min or completion"},
    {"Tersaneler Çalışıyor · 10 ton üret", "Shipyards working · Produce 10 tonnes"},
    {"Birlikte Gelişiyoruz · 5 yardım veya 5 av", "Growing together · 5 helps or hunts"},
    {"Ortak Yatırım · Bağış, 2 keşif veya 6 av", "Shared investment · Donation, 2 explorations or 6 hunts"},
    {"Kurtarma · Yüklü enkaz dönüşü, onarım veya 7 av", "Recovery · Loaded salvage return, repair or 7 hunts"},
    {"Komutanlık · Kaptanla 3 av veya toplam 8 av", "Command experience · 3 captain hunts or 8 hunts"},
};
// Rows 8 and 9 once every building, respectively every research, is at its maximum.
constexpr RowTitles BuildingsMaxTitles = {"İnşa Faaliyeti · 5 dönüş", "Construction · 5 returns"};
constexpr RowTitles ResearchMaxTitles = {"Bilimsel Faaliyet · 5 dönüş", "Research · 5 returns"};

struct RowValue {
  double Value = 0;
  double Target = 1;
};

class Counters {
 public:
  explicit Counters(const Core::QuestDay* day) : day(day) {}

  // A missing day and a missing key both read as 0, so a counter that was never written just
  // leaves its row without that progress.
  double operator()(const char* key) const {
    if (day == nullptr) return 0;
    const auto found = day->Counters.find(key);
    return found == day->Counters.end() ? 0 : found->second;
  }

 private:
  const Core::QuestDay* day;
};

// Rows with alternative routes scale each route so that 1 means done and take the largest, so
// routes do not add up: in row 5, one hunt without a gathering return gives 0.5 of 1.
RowValue Evaluate(int32_t number, const Core::QuestDay* day) {
  const Counters on(day);
  const bool buildingsMax = day != nullptr && day->AllBuildingsMax;
  const bool researchMax = day != nullptr && day->AllResearchMax;
  switch (number) {
    case 1:
      return {on("login"), 1};
    case 2:
      return {0, 1};
    case 3:
      return {on("hunt"), 1};
    case 4:
      return {on("hunt"), 3};
    case 5:
      return {std::max(on("gather-return"), on("hunt") * 0.5), 1};
    case 6:
      return {std::max(on("exploration-return"), on("hunt") * 0.25), 1};
    case 7:
      return {on("return"), 3};
    case 8:
      // 1800 seconds are the 30 minutes of the title, so 900 seconds give 0.5. Once the flag is
      // set only returns count, and 5 of them reach 1.
      return {buildingsMax ? on("return") / 5 : std::max(on("build-seconds") / 1800, on("build-complete")), 1};
    case 9:
      return {researchMax ? on("return") / 5 : std::max(on("research-seconds") / 1800, on("research-complete")), 1};
    case 10:
      return {on("produced-tonnage"), 10};
    case 11:
      return {std::max(on("alliance-help"), on("hunt")), 5};
    case 12:
      return {std::max({on("alliance-donation"), on("exploration-return") * 0.5, on("hunt") / 6}), 1};
    case 13:
      return {std::max({on("salvage-return"), on("repair-complete"), on("hunt") / 7}), 1};
    // Row 14 lands here: 3 captain hunts or 8 hunts of any kind reach 1.
    default:
      return {std::max(on("captain-hunt") / 3, on("hunt") * 0.125), 1};
  }
}

bool Unlocked(const Core::QuestDay* day) { return day != nullptr && day->Unlocked; }

}  // namespace

std::vector<QuestRow> QuestDailyRows::Build(const Core::QuestDay* day) {
  const bool unlocked = Unlocked(day);
  std::vector<QuestRow> rows;
  rows.reserve(Count);
  for (int32_t number = 1; number <= Count; ++number) {
    RowTitles titles = Titles[number - 1];
    if (number == 8 && day != nullptr && day->AllBuildingsMax) titles = BuildingsMaxTitles;
    if (number == 9 && day != nullptr && day->AllResearchMax) titles = ResearchMaxTitles;
    const RowValue value = Evaluate(number, day);
    QuestRow& row = rows.emplace_back();
    row.Id = "daily:" + std::to_string(number);
    row.TitleTr = titles.Tr;
    row.TitleEn = titles.En;
    if (number == 2) row.Unavailable = std::string(NoReferenceText);
    row.CommandLevel = 5;
    row.Locked = !unlocked;
    // A locked row still shows its progress below but cannot be complete. Points applies the same
    // conditions, so the two must change together.
    row.Complete = unlocked && !row.Unavailable && value.Value >= value.Target;
    row.Progress = QuestProgressText::Of(value.Value, value.Target);
  }
  return rows;
}

int32_t QuestDailyRows::Points(const Core::QuestDay* day) {
  if (!Unlocked(day)) return 0;
  int32_t points = 0;
  for (int32_t number = 1; number <= Count; ++number) {
    if (number == 2) continue;
    const RowValue value = Evaluate(number, day);
    if (value.Value >= value.Target) points += PointsPerRow;
  }
  return points;
}

}  // namespace QuarnHalvane::Quests
