#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/exploration_save_data.h"
#include "core/save/fleet_save_data.h"

namespace QuarnHalvane::Core {
struct ArenaCosmetics;
struct SignalRally;
struct SignalRallyReward;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

// What the exploration panel shows, read from a signal network without drawing anything: the
// tabs, the board's missions and groups, the cards' texts, the status line, the result banner,
// the archive, the results and the rally lists. Turkish unless `english`.
class ExplorationBoard {
 public:
  static constexpr std::string_view SignalsTab = "Sinyaller";
  static constexpr std::string_view ReserveTab = "Yedek";
  static constexpr std::string_view ArchiveTab = "Arşiv";
  static constexpr std::string_view ResultsTab = "Sonuçlar";
  static constexpr std::array<std::string_view, 4> Tabs{SignalsTab, ReserveTab, ArchiveTab, ResultsTab};
  // Below this Command Centre level the panel shows only the unlock line.
  static constexpr int32_t UnlockLevel = 4;
  static constexpr double BannerSeconds = 3;
  static constexpr const char* ArchiveCaptain = "CAP_P01";
  static const std::array<std::string_view, 24> ArchiveRecordsEn;

  static std::string TabTitle(std::string_view key, bool english);
  static std::string Title(Core::SignalKind kind, bool english);
  static std::string Phase(Core::SignalPhase phase, bool english);
  static std::string FleetState(Core::FleetSlotState state, bool english);
  static std::string SignalBrief(const Core::SignalMission& mission, bool english);

  // The tab's missions in board order: the Reserve tab yesterday's, the Signals tab today's and
  // those reserved or under way. Other tabs have none.
  static std::vector<const Core::SignalMission*> BoardMissions208(const Core::SignalNetworkSave& network, int64_t now,
                                                                  std::string_view tab);
  static bool Ongoing208(const Core::SignalMission& mission);
  // 0 ongoing, 1 ready, 2 results and expired.
  static int32_t BoardGroup208(const Core::SignalMission& mission);
  struct Group {
    int32_t Key = 0;
    std::vector<const Core::SignalMission*> Missions;
  };
  // The groups in key order, each in board order; empty groups are left out.
  static std::vector<Group> Groups(const std::vector<const Core::SignalMission*>& missions);
  static std::string GroupHeading(int32_t group, std::size_t count, bool english);
  static std::string EmptyBoard(std::string_view tab, bool english);
  static std::string CardText(const Core::SignalMission& mission, bool english);

  // Changes whenever a mission's phase, success or return changes: the board is drawn again.
  static std::string Phases(const Core::SignalNetworkSave& network);
  // The status line's two lines, then the last action's outcome.
  static std::string Status(const Core::SignalNetworkSave& network, int64_t now, bool ownsArchiveCaptain,
                            std::string_view message, bool english);

  // The newest unread success; null for none.
  static const Core::SignalMission* NewestUnreadSuccess(const Core::SignalNetworkSave& network);
  // Starts the banner for a new newest unread success (3 s of real time from now) and says
  // whether it shows at `realNow`; a success already presented does not start it again.
  static bool PresentBanner(const Core::SignalNetworkSave& network, double realNow, bool english,
                            std::string& presentedMission, double& presentationUntil, std::string& presentationText);
  static std::string BannerText(Core::SignalKind kind, bool english);

  // Up to 30 missions that succeeded or failed with a reason, newest first.
  static std::vector<const Core::SignalMission*> Results(const Core::SignalNetworkSave& network);
  static std::string ResultCaption(const Core::SignalMission& mission, bool english);

  static std::string ArchiveSummary(const Core::SignalNetworkSave& network, bool english);
  static std::string CosmeticsSummary(const Core::ArenaCosmetics& cosmetics, bool english);
  static bool TitleOwned(const Core::ArenaCosmetics& cosmetics);
  static bool TitleEquipped(const Core::ArenaCosmetics& cosmetics);
  static std::string TitleButton(const Core::ArenaCosmetics& cosmetics, bool english);
  // The record's text when the archive holds it; none for an index outside 0..23 or not held.
  static std::optional<std::string> RecordText(const Core::SignalNetworkSave& network, int32_t record, bool english);
  static bool Holds(const Core::SignalNetworkSave& network, int32_t record);
  static std::string RecordEntry(int32_t record, bool held, bool english);

  // The rallies the player may still join: pending and without the player among the members.
  static std::vector<const Core::SignalRally*> JoinableRallies(const std::vector<Core::SignalRally>& rallies,
                                                               const std::optional<std::string>& player);
  static std::string RallyText(const Core::SignalRally& rally, int32_t slot, bool english);
  // The rewards still open at the server's time.
  static std::vector<const Core::SignalRallyReward*> OpenRewards(const std::vector<Core::SignalRallyReward>& rewards,
                                                                 int64_t serverNow);
  static std::string RewardCaption(const Core::SignalRallyReward& reward, int64_t serverNow, bool english);
};

}  // namespace QuarnHalvane::UI
