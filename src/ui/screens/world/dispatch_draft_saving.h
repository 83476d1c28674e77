#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/routine.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct FleetSlotSaveData;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Fleets {
struct FleetUnitRequest;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::UI {

class HudContext;
struct DispatchSelection;

// Writes a preparation sheet's draft into its march slot before anything is sent: the units
// first, then the captain; by colony command when a server is configured, by the local rules
// otherwise; then the game is saved and the draft rebased. A fleet save the server left pending
// stays in the connection (saved with the game) and is completed later by re-sending the stored
// command unchanged, so a save interrupted on the way is finished and never doubled. Progress
// goes to the sheet's status, failures to the HUD's shared-world error. Main thread only.
class DispatchDraftSaving {
 public:
  // How long a save waits for the server client, the HUD's shared-world requests and the
  // colony link to finish what they are doing, in real seconds.
  static constexpr double FreeRoadSeconds = 25.0;

  // Runs `success` once the slot holds the draft and the game is saved. Leaves the HUD's
  // dispatch flag to its caller.
  static Engine::Routine SaveDispatchDraft184(HudContext& context, std::shared_ptr<DispatchSelection> choice,
                                              std::function<void()> success);
  // The sheet's "Save".
  static Engine::Routine SaveDispatchOnly184(HudContext& context, std::shared_ptr<DispatchSelection> choice);
  // The sheet's "Complete pending fleet save".
  static Engine::Routine RetryDispatchSave184(HudContext& context, std::shared_ptr<DispatchSelection> choice);

  // The connection's pending colony command when it is a fleet save of this slot; none else
  // (also for a "slot" that is no integer).
  static std::optional<Engine::Json::Value> PendingDispatchSave184(const HudContext& context, int32_t slot);
  static void SetDispatchStatus208(DispatchSelection& choice, std::optional<std::string> message);

  // The composition key: lines above 0 by unit id (ordinal) and tier, "unit:tier:count" joined
  // by "|". Two unit lists are the same composition when their keys are equal.
  static std::string DispatchComposition184(const Core::FleetSlotSaveData* slot);
  static std::string DispatchComposition184(std::span<const Fleets::FleetUnitRequest> requests);
};

}  // namespace QuarnHalvane::UI
