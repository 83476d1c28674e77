#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/json/json_fwd.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/sheet_scope.h"

namespace Engine {
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct QuestReward;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Quests {
struct QuestRow;
}  // namespace QuarnHalvane::Quests

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class ColonyHud;
class HudContext;
class HudEditGates;
class HudWidgets;
class ItemDetailWidgets;
class SheetWidgets;

// The quests sheet: the day's missions under their score, five chests and the live reset; the
// permanent growth missions with their ready rewards; the chapter status; and a chest's own sheet.
// It decides nothing about quests: rows, points and rewards come from the quest service and its
// runtime. Claims go to the colony action road and, offline, to the runtime's local rules; every
// claim and every late return checks that the sheet it was drawn on, the session, the client, the
// player and the credentials are still the same, and a claim whose crate revision moved only
// redraws.
class QuestScreens final : public HudFeature {
 public:
  // The rows of the HUD's feature table: the arena task panel's launcher, then these screens.
  static std::span<const HudFeatureRow> Rows();

  static constexpr int32_t ChestThresholds[] = {20, 40, 60, 80, 100};
  static constexpr int32_t Milestones[] = {10, 20, 30, 40, 50, 60};
  static constexpr int32_t GrowthCount = 60;
  static constexpr int32_t DailyRowPoints = 10;
  static constexpr Engine::Color SelectedTab{0.22f, 0.29f, 0.36f, 1};
  static constexpr Engine::Color ChestClaimed{0.12f, 0.26f, 0.24f, 1};
  static constexpr Engine::Color ChestClaimedArt{0.65f, 0.73f, 0.78f, 1};
  static constexpr Engine::Color ChestReady{0.34f, 0.26f, 0.1f, 1};
  static constexpr Engine::Color ReadyCard{0.22f, 0.19f, 0.11f, 1};
  static constexpr Engine::Color ActionComplete{0.35f, 0.28f, 0.12f, 1};
  static constexpr Engine::Color ActionOpen{0.13f, 0.29f, 0.42f, 1};
  static constexpr Engine::Color TokenColour{0.07f, 0.1f, 0.16f, 1};

  explicit QuestScreens(ColonyHud& hud);
  ~QuestScreens() override;

  // "daily", "growth", "story" or "chapter" (the same as "story"); any other key the chapter tab.
  void OpenQuests(const std::string& tab);
  // Ticks the session first, so that counters and chests are current.
  void OpenQuestTab(const std::string& tab);
  int32_t ReadyQuestRewards();
  void OpenDailyChest(int64_t day, int32_t threshold);
  // Opens the screen where the mission is done.
  void GoToQuest(const Quests::QuestRow& row);

  // The reward strip "RewardIcons" under the parent: a token per positive amount (points first),
  // or the note that no amount was recorded.
  void DrawRewardIcons(Engine::UI::RectTransform& parent, const std::optional<Core::QuestReward>& reward,
                       int32_t points) const;

  // Where a mission is done: a building type's screen, the arsenal, the captains, the building
  // list or the world map.
  struct Destination {
    enum class Kind { BuildingType, Arsenal, Captains, Buildings, WorldMap };
    Kind kind = Kind::WorldMap;
    std::string building;
    bool operator==(const Destination&) const = default;
  };
  static Destination RouteOf(const Quests::QuestRow& row);
  // Whether the screen of the destination has joined the HUD.
  bool Reachable(const Destination& destination) const;

  // The sheet's caption of a mission's action button, and whether it takes a tap.
  static std::string ActionCaption(const Quests::QuestRow& row, bool daily, bool english);
  static bool ActionEnabled(const Quests::QuestRow& row, bool daily);
  // The tab orders: daily rows incomplete first, then available; open growth rows complete
  // first, then available, then by Command Centre level. Both stable.
  static std::vector<Quests::QuestRow> DailyOrder(std::vector<Quests::QuestRow> rows);
  static std::vector<Quests::QuestRow> GrowthOrder(const std::vector<Quests::QuestRow>& rows);
  // "hh:mm:ss" of the seconds' time of day, never negative.
  static std::string ResetClock(int64_t seconds);

  // One line under the summary with the last claim's result; kept across sheets.
  std::string questNotice;
  // Whether the growth tab also lists claimed and locked missions.
  bool showCompletedQuests = false;

 private:
  struct Drawn;

  void DrawDailySummary(Engine::UI::RectTransform& parent, const std::shared_ptr<Drawn>& drawn);
  void DrawDailyQuests(const std::shared_ptr<Drawn>& drawn);
  void DrawGrowthQuests(const std::shared_ptr<Drawn>& drawn);
  void DrawChapter(const std::shared_ptr<Drawn>& drawn);
  void DrawQuestCard(const Quests::QuestRow& row, bool daily, const std::shared_ptr<Drawn>& drawn);
  void RewardToken(Engine::UI::RectTransform& strip, const std::string& id, const std::string& amount) const;
  void ClaimBar(Engine::UI::RectTransform& sheet, const std::shared_ptr<Drawn>& drawn);
  void Tabs(Engine::UI::RectTransform& sheet, const std::shared_ptr<Drawn>& drawn);
  void BindQuestAvailability203(SheetScope& scope, Engine::UI::Button& button, std::function<bool()> ready) const;
  std::function<void()> QuestClaimReturn208(const std::string& tab);

  // The claims; each runs only while its drawing is current and editing is allowed.
  void ClaimAll(const Drawn& drawn);
  void ClaimGrowth(const Drawn& drawn, const std::string& id);
  void ClaimChest(const Drawn& drawn, int64_t day, int32_t threshold);
  // Sends the action or, offline, applies `local` and reopens `tab` with the notice when the
  // ready count fell; a moved crate revision only runs `redraw`.
  void Send(const Drawn& drawn, const std::string& action, const Engine::Json::Value& payload, const std::string& tab,
            const std::function<void()>& local, const std::string& noticeTr, const std::string& noticeEn,
            const std::function<void()>& redraw);
  // The quests sheet on the tab, going back where the drawing's sheet went back to.
  void Reopen(const std::string& tab, const std::function<void()>& back);

  int64_t Now() const;
  int64_t Today() const;
  int64_t CrateRevision() const;
  bool PrologueActive() const;

  // A mission card of the last drawing, taken over by the next drawing of the same sheet rather
  // than built again: reopening the growth tab after a claim or the toggle redraws 60 cards.
  struct KeptCard {
    Engine::Handle<Engine::GameObject> card;
    bool daily = false;
    // What its reward strip shows; the strip is drawn again only when this changes.
    std::string rewards;
  };
  // Moves the cards of the quests sheet about to be replaced out of it, so that they outlive it.
  void ParkCards();
  // Frees the parked cards the new drawing did not take.
  void DropParkedCards();
  Engine::GameObject* TakeParkedCard(const std::string& id, bool daily, const std::string& rewards,
                                     bool& rewardsCurrent);

  std::map<std::string, KeptCard> keptCards;
  std::map<std::string, KeptCard> parkedCards;
  SheetTicket keptSheet;
  Engine::Handle<Engine::GameObject> cardPark;
  int drawing = 0;

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ItemDetailWidgets& items;
  ColonyActionRoad& road;
  const HudEditGates& gates;
  ColonyHud& hud;
};

}  // namespace QuarnHalvane::UI
