#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/arena_match.h"
#include "core/save/arena_offer.h"

namespace QuarnHalvane::UI {

// The arena panel's fields and the rules of its frame, without a widget: which page a draw
// shows, what the status line and the summary read, how a tab tap, back and close move between
// pages, and the replay clock. The panel draws from this state; every rule here can be tested
// alone.
class ArenaPanelState {
 public:
  static constexpr std::string_view ChallengeTab = "Mücadele";
  static constexpr std::string_view LineupTab = "Kadrom";
  static constexpr std::string_view RewardsTab = "Ödüller";
  static constexpr std::string_view RecordsTab = "Kayıtlar";
  static constexpr std::string_view StandingsTab = "Sıralama";
  static constexpr std::string_view InfoTab = "Bilgi";
  static constexpr std::string_view ItemsTab = "Eşyalar";
  static constexpr std::string_view GrowthTab = "Gelişim";
  // The keys with a button in the tab row, in their order.
  static constexpr std::array<std::string_view, 4> RowTabs{ChallengeTab, LineupTab, RewardsTab, RecordsTab};
  static constexpr std::string_view TabPrefix = "arena_tab_";
  static constexpr std::string_view HomePage = "home";
  // Below this Command Centre level the lock card stands in for the arena pages.
  static constexpr int32_t UnlockLevel = 8;
  static constexpr int32_t DailyAttempts = 5;
  static constexpr size_t LineupSize = 5;

  // What a draw puts in the body.
  enum class Page { Growth, Inventory, Locked, Replay, Lineup, Preparation, Records, Standings, Rewards, Info, Home };
  // What the window does after back.
  enum class BackResult { Redraw, Close, ReturnFromBattle };
  struct BackStep {
    BackResult Result = BackResult::Redraw;
    // The shown recovery code is to be forgotten by the server client.
    bool HideRecoveryCode = false;
    // Typed passwords and the deletion draft are to be emptied.
    bool ClearSecrets = false;
  };

  using Lineup = std::array<std::optional<std::string>, LineupSize>;

  std::string tab{ChallengeTab};
  std::string message;
  std::function<void()> returnTo;
  bool accountForm = false;
  bool deletionForm = false;
  // The deletion form's draft, kept only while the form stays open.
  std::string deletionPassword;
  bool deleteConfirmed = false;
  // The server address the connection page chose; none for the saved one.
  std::optional<std::string> accountUrl;
  std::string rewardPage{HomePage};
  std::optional<std::string> growthCaptain;
  bool trainingMode = false;
  std::optional<Core::ArenaOffer> selectedOffer;
  bool defense = false;
  bool dirty = false;
  int32_t selectedSlot = 0;
  Lineup draft{};
  std::optional<Core::ArenaMatch> playback;
  int32_t frame = 0;
  double replayTime = 0;
  double speed = 1;
  bool playing = false;
  std::string replayReturnTab{ChallengeTab};
  std::string accountPage{HomePage};
  std::vector<std::string> accountHistory;
  bool accountFromArena = false;

  // English when `english`, else Turkish.
  static std::string_view Words(std::string_view tr, std::string_view en, bool english) { return english ? en : tr; }
  // The tab row's caption of a page key: the keys without a button of their own read "Records".
  static std::string_view TabCaption(std::string_view key, bool english);
  // The tab's background: the current page's brown, the others blue.
  static std::array<float, 4> TabColour(std::string_view key, std::string_view current);
  // A tab button's page key: its object name without the prefix.
  static std::string_view TabKey(std::string_view objectName);

  // Account mode: chosen by the player or forced by a recovery code waiting to be seen.
  bool AccountMode(bool holdsRecoveryCode) const { return accountForm || holdsRecoveryCode; }
  // The status line: the server's error above the refused profile build above the panel's own
  // message; account mode leaves the profile out. Empty hides the line.
  std::string StatusText(std::string_view serverError, const std::optional<std::string>& profileProblem,
                         bool accountMode) const;
  // Locked while the larger of the colony's and the server profile's Command Centre is below 8.
  static bool ArenaLocked(int32_t colonyLevel, std::optional<int32_t> serverLevel);
  // The body of an arena-mode draw.
  Page PageFor(bool locked) const;

  // "3 / 5": the attempts left of the day, never below zero.
  static std::string AttemptsText(int32_t used);
  // The points with group separators of the current culture.
  static std::string PointsText(int32_t points);

  // A tap on a tab. Refused while the lineup is unsaved (the message says so).
  void Destination(std::string_view next, bool english);
  // The window's back action (see BackStep). A Close result hides the window and runs the taken
  // returnTo (TakeReturnTo).
  BackStep HeaderBack(bool holdsRecoveryCode, bool english);
  // The close button: false, with the message, while the lineup is unsaved; else the replay
  // stops and returnTo is dropped unrun.
  bool Close(bool english);
  // The callback to run once after back closes the window, leaving none behind.
  std::function<void()> TakeReturnTo();

  // The entry points' field changes before the panel opens.
  void OpenArena(std::function<void()> back);
  void OpenCaptain(std::string id);
  void OpenItems(std::function<void()> back);

  // The lineup draft from a saved formation: any size other than five reads as five empty places,
  // and an empty id as an empty place.
  void SetDraft(const std::vector<std::optional<std::string>>& formation);

  // The replay clock for one frame of `unscaledSeconds`: true when the replay is to be repainted.
  // Stands while paused, without a replay, while the window is hidden or without frames.
  bool AdvanceReplay(double unscaledSeconds, bool showing);

  // The title while a weekly frame decides its outline: "Arena · Kadrom · İlk üç".
  std::string FrameTitle(bool frameActive) const;
  // The per-frame title check: the new title when whether a frame is active differs from the
  // outline's state, else none (nothing changes while the state stays).
  std::optional<std::string> TitleChange(bool outlineOn, bool frameActive) const;

  // Opening with the scene's session: shows (true) only with a ready session holding its arena
  // session, with a fresh draft of the saved formation and no message; otherwise nothing changes.
  bool Open(bool sessionReady, bool hasArenaSession, const std::vector<std::optional<std::string>>& formation);
};

}  // namespace QuarnHalvane::UI
