#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/save/frontier_dispatch_preview.h"
#include "engine/core/routine.h"
#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Core {
struct FrontierSpawn;
struct TestColony;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class SheetWidgets;
struct DispatchSelection;

// The small mission sheets of the full-screen frontier that act on the player's colony record
// in the shared world through the HUD's home requests: the creature hunt, the gathering fleet
// and the operator's colony attack. A linked colony's hunt and gathering go to the linked
// dispatch card instead, and without operator mode the attack goes to the colony attack
// dispatch; a hand-over whose card has not joined the HUD returns to the map. Also the send
// routine and the roster hop that the fleet dispatch cards share. Main thread only; nothing
// here throws into a frame.
class MissionDispatchSheets final : public HudFeature {
 public:
  MissionDispatchSheets(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier);
  MissionDispatchSheets(const MissionDispatchSheets&) = delete;
  MissionDispatchSheets& operator=(const MissionDispatchSheets&) = delete;

  static constexpr float HuntHeight = 620;
  static constexpr float GatherHeight = 570;
  static constexpr float AttackHeight = 620;
  static constexpr std::string_view HaulerUnit = "Unit_Hauler";

  void ShowHuntDispatch(const std::string& id);
  // Without a preview the sheet asks for one and draws again when it comes.
  void ShowGatherDispatch(const std::string& id, std::optional<Core::FrontierDispatchPreview> preview = std::nullopt);
  // `index` into the shared world's colonies.
  void ShowColonyAttackDispatch(int32_t index);
  // The hero card of a spawn (a spent one too) in the open card; nothing without the spawn.
  void FrontierTargetHero(const std::string& id);
  int32_t GatherPreviewSerial() const { return gatherPreviewSerial; }

  // The calling card's send routine for the chosen march slot.
  using Sender = std::function<Engine::Routine(int32_t slot)>;
  // Saves the sheet's draft into its slot and then runs `send` for it. `dispatchPreparing` and
  // the sheet's status are held for the whole run and cleared on every way out, a stopped
  // routine included. A refusal at the start changes nothing and ends at once. When the routine
  // ends after that without having run `send` (the save failed, or a check after it did),
  // `failed` runs once, only while the card that started it is still open.
  static Engine::Routine SendSelectedFleet(HudContext& context, std::shared_ptr<DispatchSelection> choice, Sender send,
                                           std::function<void()> failed);
  // Opens the active roster; going back from it runs `resume` only while that back is still
  // the open sheet's, under the same game session and player.
  static void OpenDispatchRoster208(HudContext& context, std::function<void()> resume);

  // The rules the sheets are drawn from.
  // Ready ships of the colony that go on a hunt or an attack, in the document's order: counts
  // of at least 1, haulers left out.
  static std::vector<std::pair<std::string, int32_t>> Warships(const Core::TestColony* colony);
  // What an attack sends of a ready count: half, rounded down, but at least one.
  static int32_t AttackCount(int32_t ready);
  // The search art key of a spawn: a resource's camp, else the creature's model.
  static std::string HeroArtKey(const Core::FrontierSpawn& spawn);

  struct HuntFacts {
    bool homeBusy = false;
    std::optional<std::string> homeError;
    // The target spawn, spent ones counting as none.
    const Core::FrontierSpawn* spawn = nullptr;
    const Core::TestColony* player = nullptr;
  };
  struct Verdict {
    bool pressable = false;
    // None: the notice keeps what it shows.
    std::optional<std::string> notice;
  };
  static Verdict HuntVerdict(const HuntFacts& facts, bool english);

  struct GatherFacts {
    bool homeBusy = false;
    std::optional<std::string> homeError;
    const Core::FrontierSpawn* spawn = nullptr;
    const Core::TestColony* player = nullptr;
    int32_t available = 0;
    int32_t ships = 0;
  };
  // The notice is the blocking reason, shown exactly while the button is not pressable.
  static Verdict GatherVerdict(const GatherFacts& facts, bool english);
  struct GatherEstimate {
    int64_t capacity = 0;
    int64_t cargo = 0;
    int64_t seconds = 0;
  };
  static GatherEstimate EstimateGather(const Core::FrontierDispatchPreview& preview, int32_t ships,
                                       const Core::FrontierSpawn* spawn);

  struct AttackFacts {
    bool warEnabled = false;
    int64_t settledAt = 0;
    bool homeBusy = false;
    const Core::TestColony* target = nullptr;
    const Core::TestColony* player = nullptr;
  };
  // None when the attack may go.
  static std::optional<std::string> AttackBlock(const AttackFacts& facts);

 private:
  struct Gather;

  const Core::FrontierSpawn* TargetSpawn(const std::string& id) const;
  // The spawn's card, else the map.
  void BackToSpawn(const std::string& id);
  void FrontierBack(std::function<void()> action);
  void Overview();
  void Poll();
  void DrawGather(const std::string& id, const Core::FrontierDispatchPreview& preview);

  HudContext& context;
  SheetWidgets& sheet;
  FrontierScreen& frontier;
  int32_t gatherPreviewSerial = 0;
};

}  // namespace QuarnHalvane::UI
