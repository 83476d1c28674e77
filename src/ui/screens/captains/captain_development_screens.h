#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "ui/hud/host/hud_feature.h"

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class ColonyHud;
class HudContext;
class HudWidgets;
class ItemDetailWidgets;
class SheetScope;
class SheetWidgets;
struct ScreenIdentity;

// The captain growth sheet, where the player picks an owned captain, and one captain's
// development sheet with its Level, Rank, Skills and Story tabs and the confirmation of a level
// target. The sheets decide no rule: they show the captain rules' numbers and send the player's
// choice, to the server when a client is configured, else to the colony's own roster, which is
// then saved. The outcome stays as a notice until the growth sheet is opened again.
class CaptainDevelopmentScreens final : public HudFeature {
 public:
  static constexpr int32_t LevelTab = 0;
  static constexpr int32_t RankTab = 1;
  static constexpr int32_t SkillsTab = 2;
  static constexpr int32_t StoryTab = 3;

  explicit CaptainDevelopmentScreens(ColonyHud& hud);
  ~CaptainDevelopmentScreens() override;

  void OpenCaptainGrowth();
  // An id that is not owned or not a known captain opens the growth sheet instead.
  void OpenCaptainDevelopment(const std::string& id, int32_t tab);
  void ConfirmCaptainDevelopment(const Core::CaptainRosterSaveData& roster, const std::string& id,
                                 const std::string& action, int32_t target, bool universal, int32_t cc,
                                 const std::string& costText, int32_t tab);

  // Whether a development command may be sent now: the colony may be edited (a background
  // refresh allowed) and no captain command runs or waits to be completed.
  bool CanDevelopCaptain182() const;
  // The press of a development button. Its request id and revisions are taken now, so a second
  // press of the same drawing is the same request, while every drawing makes new ones.
  std::function<void()> CaptainDevelopmentAction(const Core::CaptainRosterSaveData& roster, const std::string& id,
                                                 const std::string& action, int32_t target, bool universal, int32_t cc,
                                                 int32_t tab);
  // The outcome of a server command, read from the client; the sheet is drawn again only while
  // `opened` is still current.
  void FinishCaptainGrowth(const std::string& id, int32_t tab, const ScreenIdentity& opened);

  // The result text of the last development command; none after the growth sheet opened.
  const std::optional<std::string>& Notice() const { return captainGrowthNotice; }

  // The Command Centre level a development is priced at: the server view's with its progress,
  // else the colony's.
  int32_t CommandCentre() const;

 private:
  void HallTabs(SheetScope& scope);
  void RosterSummary(const Core::CaptainRosterSaveData& roster);
  void GrowthPicker(SheetScope& scope);
  void DevelopmentTabs(SheetScope& scope, const std::string& id, int32_t tab);
  void Hero(const Core::CaptainSaveData& captain, const std::string& name);
  // False when the sheet must stop for a refresh of the server's captain details.
  bool ServerGates(SheetScope& scope, const std::string& id, int32_t tab);
  void DrawCaptainLevel(SheetScope& scope, const Core::CaptainRosterSaveData& roster,
                        const Core::CaptainSaveData& captain);
  void DrawCaptainLevelStats(const Core::CaptainSaveData& captain, bool capped);
  void DrawCaptainRanks(SheetScope& scope, const Core::CaptainRosterSaveData& roster,
                        const Core::CaptainSaveData& captain);
  void Story(const std::string& id);
  void Footer(SheetScope& scope);
  // The portrait card of a captain with its name and a line beneath.
  void RecruitmentPortrait(const std::string& id, const std::string& subtitle);
  void CaptainMaterial182(Engine::UI::RectTransform& parent, const std::string& id, const std::string& title,
                          int64_t stock, int64_t cost, const std::string& captainId);
  static void CaptainSteps182(Engine::UI::RectTransform& parent, int32_t completed);
  void BindCaptainButton182(SheetScope& scope, Engine::UI::Button& button, std::function<bool()> available);

  ColonyHud& hud;
  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  ItemDetailWidgets& details;
  std::optional<std::string> captainGrowthNotice;
};

}  // namespace QuarnHalvane::UI
