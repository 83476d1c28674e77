#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/screen_identity.h"

namespace Engine::UI {
class Button;
}
namespace QuarnHalvane::Core {
struct ColonyDispatch;
struct ColonyExpedition;
struct ColonyLinkReply;
struct ColonyLinkSave;
struct TestMarch;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class SheetWidgets;

// What the recall button of one entry depends on, read when the card refreshes.
struct LinkedRecallInputs {
  bool current = false;
  bool homeBusy = false;
  bool dispatchPreparing = false;
  bool networkBusy = false;
  // The player and link profile the card was drawn for.
  std::string player;
  std::string profile;
};

// What the boundary poll waits for besides a due order.
struct LinkedPollInputs {
  double now = 0;
  double boundaryPollAt = 0;
  bool gateBlocking = false;
  bool homeBusy = false;
  bool dispatchPreparing = false;
  bool pvpSyncBusy = false;
  bool hasError = false;
  bool playerReady = false;
  bool linkProtocol1 = false;
  bool canStartBackground = false;
};

// The frontier card "MY FLEETS": one entry per pending linked order with its phase, the time to
// its next step, its cargo or loot and a paid recall. It reads the link's saved state and the
// last colony-link reply; values tick in place and the card redraws itself when the status key
// changes. While it shows it asks the shared world again 5 s after a march reached a boundary.
class LinkedMissions final : public HudFeature {
 public:
  static constexpr float CardHeight = 620;
  static constexpr double BoundaryDelaySeconds = 5;

  LinkedMissions(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier);
  LinkedMissions(const LinkedMissions&) = delete;
  LinkedMissions& operator=(const LinkedMissions&) = delete;

  void ShowLinkedMissions();
  void PollLinkedMissionBoundary208();

  // The march of the first expedition of the reply for the order; null without one.
  static const Core::ColonyExpedition* ExpeditionOf(const Core::ColonyLinkReply* reply, std::string_view order);
  static const Core::TestMarch* MarchOf(const Core::ColonyLinkReply* reply, std::string_view order);
  // A hunt's loot (negative rewards count 0) or the march's cargo, grouped in the culture's way.
  static std::string LinkedMissionCargo208(const Core::TestMarch& march, std::string_view operation, bool english);
  // The time stat's label and value at `now` (whole shared-world seconds).
  static std::string TimeLabel(const Core::TestMarch& march, bool english);
  static std::string TimeValue(const Core::TestMarch& march, int64_t now, bool english);
  // Which button an entry carries: a rally order's rally card unless garrisoned, else a recall
  // unless the fleet is returning or fighting.
  enum class EntryAction { None, Rally, Recall };
  static EntryAction ActionFor(std::string_view operation, std::string_view phase);
  static std::string StatusKey(const Core::ColonyLinkSave& link, const Core::ColonyLinkReply* reply,
                               const std::optional<std::string>& homeError);
  static bool CanRecall(const LinkedRecallInputs& inputs, const Core::ColonyLinkSave& link,
                        const Core::ColonyLinkReply* reply, std::string_view order);
  // Whether any pending order is due for the boundary poll: all are without a reply.
  static bool BoundaryDue(const Core::ColonyLinkSave& link, const Core::ColonyLinkReply* reply, int64_t now);
  static bool BoundaryPollDue(const LinkedPollInputs& inputs, const Core::ColonyLinkSave& link,
                              const Core::ColonyLinkReply* reply, int64_t worldNow);

 private:
  // Whom the card was drawn for.
  struct Drawing {
    ScreenIdentity identity;
    int32_t revision = 0;
    std::string profile;
    std::optional<std::string> url;
    std::string colonyId;
  };

  bool Current() const;
  std::string CurrentStatusKey() const;
  LinkedRecallInputs RecallInputs() const;
  void DrawEntry(const Core::ColonyDispatch& order, const Core::ColonyLinkReply* reply, int64_t now);
  void Press(const std::string& order);
  void RefreshCard();
  void RedrawIfCurrent();
  void Start(Engine::Routine routine);
  const Core::ColonyLinkSave* LinkState() const;
  const Core::ColonyLinkReply* Reply() const;
  std::string HomeMissionCaption() const;

  HudContext& context;
  SheetWidgets& sheet;
  FrontierScreen& frontier;
  std::optional<Drawing> drawing;
  std::string statusKey;
  std::vector<std::function<void()>> updates;
  Engine::Handle<Engine::UI::Button> refreshButton;
};

}  // namespace QuarnHalvane::UI
