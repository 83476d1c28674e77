#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/math_types.h"

namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct FleetSlotSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class HudContext;
struct DispatchSelection;

// The fleet composer a shared-world mission screen embeds in its frontier card: one march slot,
// the ready units that go with it within the slot's tonnage, an optional captain, and always
// whether the draft may be sent, what it weighs and how long the journey takes. The draft lives
// only in the sheet; the slot changes only through the draft's saving. Everything it draws is
// kept by the open sheet's scope, so a selection a routine still holds after the sheet is gone
// does nothing to the screen. Main thread only.
class DispatchPreparation {
 public:
  // The selected slot button's colour.
  static constexpr Engine::Color SelectedSlot{0.48f, 0.35f, 0.14f, 1};

  using Compatible = std::function<bool(const Core::FleetSlotSaveData&)>;
  using Journey = std::function<std::string(const Core::FleetSlotSaveData&)>;

  // Draws the sheet into the HUD's content, under the open sheet, and chooses its first slot.
  // `prefix` begins every element's name ("Pvp" admits the hulls of a colony attack); `gather`
  // admits haulers only. Without an open sheet it draws nothing and the selection answers false.
  static std::shared_ptr<DispatchSelection> DrawDispatchPreparation184(HudContext& context, const std::string& prefix,
                                                                       bool gather, Compatible compatible,
                                                                       Journey journey,
                                                                       std::function<void()> manageRoster);
  static std::shared_ptr<DispatchSelection> DrawDispatchPicker(HudContext& context, const std::string& prefix,
                                                               bool gather, Compatible compatible, Journey journey,
                                                               std::function<void()> manageRoster);
  // The frontier card over the whole screen but a margin of 6, in front; the content's rows 5 apart.
  static void ExpandDispatch184(HudContext& context);
  // The sheet's travel and status lines into the card's pinned footer, with the warning line
  // when `warning` is a text (a single blank counts).
  static void PinDispatchTravel184(HudContext& context, const std::string& prefix,
                                   const std::optional<std::string>& warning);
  // The captain picker of a march slot, with the roster hop when `manageRoster` is set; returns
  // the picker's refresh.
  static std::function<void()> DrawDispatchCaptainChoices207(
      HudContext& context, Engine::UI::RectTransform& parent, int32_t slot, std::optional<std::string> initial,
      std::function<bool()> editable, std::function<void(const std::optional<std::string>&)> apply,
      std::function<void()> cancel, std::function<void()> manageRoster);

  // A slot the sheet may choose: editable by the fleet rules, nothing aboard, nothing damaged.
  static bool Editable(const Core::FleetSlotSaveData* slot);

  // What the status line is chosen from.
  struct StatusFacts {
    bool preparing = false;
    std::optional<std::string> preparationStatus;
    bool baselineMatches = false;
    std::optional<std::string> reason;
    std::optional<std::string> homeError;
    bool choosingCaptain = false;
    bool captainValid = true;
    bool ready = false;
    // The draft's units or captain differ from the slot's.
    bool differs = false;
    bool gather = false;
  };
  // The first text that applies.
  static std::string StatusLine(const StatusFacts& facts, bool english);
};

}  // namespace QuarnHalvane::UI
