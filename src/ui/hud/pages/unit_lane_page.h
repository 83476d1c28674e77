#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/sheet_scope.h"

namespace Engine::Json {
class Value;
}
namespace Engine::UI {
class Button;
class LayoutElement;
class RectTransform;
class Slider;
class Text;
struct RectOffset;
}  // namespace Engine::UI
namespace QuarnHalvane::Economy {
class ProductionLane;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyHud;
class CostWidgets;
class CrateApproval;
class HudContext;
class HudEditGates;
class HudWidgets;
class UnitTexts;
struct UnitWorkChoice;

// The production page of one idle unit lane, as the Robot Foundry and the Space Shipyard draw it:
// the tier and amount the player keeps for the lane, the amount's slider and steppers, the cost,
// why a start is refused, the duration and the start, in a dock pinned below the rows and sized to
// the reason. A family lays its page out from these parts and passes in what differs: its unit,
// the widgets' names, its texts, the look of its sliders and its own live values. The page is
// kept by its sheet's scope; once its lane is busy or its building gone it draws the building
// again through the family's `reopen`.
class UnitLanePage : public std::enable_shared_from_this<UnitLanePage> {
 public:
  static constexpr Engine::Color StartOn{0.12f, 0.40f, 0.29f, 1};
  static constexpr Engine::Color StartOff{0.26f, 0.29f, 0.32f, 1};

  // A whole-number slider's look: the track's side insets, the handle's size and the colours.
  struct SliderLook {
    float inset = 0;
    Engine::Vector2 handle;
    Engine::Color track;
    Engine::Color fill;
    Engine::Color handleColour;
  };

  // What one state update found, for the family's own live values.
  struct Verdict {
    bool canEdit = false;
    bool available = false;
    int32_t capacity = 1;
    int64_t seconds = 0;
  };

  struct Spec {
    std::string uniqueId;
    std::string unitId;
    std::string laneId;
    int32_t tierCount = 1;
    // The name the cost row's refresh runs under.
    std::string costStep;
    // The dock's height besides the reason.
    float dockBase = 0;
    // Whether the amount's controls also wait for the colony to be editable.
    bool amountNeedsEdit = false;
    // The building's page again: this page anew, its lane's job, or the sheet closed once a
    // loaded colony took the building away.
    std::function<void()> reopen;
    // Whom the page was drawn for, beyond its sheet; empty for anyone.
    std::function<bool()> current;
    std::function<std::string(const UnitWorkChoice&)> quantityText;
    std::function<std::string(const UnitWorkChoice&, int64_t seconds)> durationText;
    // The family's own live values: after the choice changed, and at every state update.
    std::function<void(const UnitWorkChoice&)> onChoice;
    std::function<void(const UnitWorkChoice&, const Verdict&)> onState;
    // The family's count of state updates (the benches watch it).
    int64_t* stateUpdates = nullptr;
  };

  // Built by the sheet's scope (SheetScope::Keep), after the choice is clamped to the lane.
  UnitLanePage(ColonyHud& hud, const SheetScope& scope, Spec spec);
  UnitLanePage(const UnitLanePage&) = delete;
  UnitLanePage& operator=(const UnitLanePage&) = delete;

  // Whether the safe area is taller than 2.1 times its width: such a screen gives the hero more.
  static bool TallScreen(const HudContext& context);
  // A whole-number slider from min to max on an invisible hit panel named `name`.
  static Engine::UI::Slider& NumberSlider(Engine::UI::RectTransform& parent, std::string name, int32_t min, int32_t max,
                                          int32_t value, const SliderLook& look);

  // The parts, each under the given parent.
  Engine::UI::Slider& AmountSlider(Engine::UI::RectTransform& parent, std::string name, const SliderLook& look);
  // Steps the amount by `delta` (the minus with a negative one).
  Engine::UI::Button& Stepper(Engine::UI::RectTransform& parent, std::string name, const std::string& caption,
                              int32_t delta);
  void Quantity(Engine::UI::Text& text);
  // The alliance fund's support toggle, where the fund helps the unit.
  void FundSupport(Engine::UI::RectTransform& rows);
  // The dock, pinned on the sheet's panel below the rows: a column of the spacing and padding.
  Engine::UI::RectTransform* Dock(const SheetScope& scope, std::string name, Engine::Color colour, float height,
                                  float spacing, const Engine::UI::RectOffset& padding);
  void CostHost(Engine::UI::RectTransform& parent, std::string name);
  void Reason(Engine::UI::RectTransform& parent, std::string name);
  void Duration(Engine::UI::RectTransform& parent, std::string name);
  Engine::UI::Button& StartButton(Engine::UI::RectTransform& parent, std::string name, std::function<void()> start);

  // With every part built: the sheet's refresh is the page's, and the choice is drawn once.
  void Begin(SheetScope& scope);

  const std::string& UnitId() const { return spec.unitId; }
  const std::string& LaneId() const { return spec.laneId; }
  int32_t TierCount() const { return spec.tierCount; }
  int32_t Capacity() const { return capacity; }
  UnitWorkChoice& Choice() const;
  // While the sheet is open and the page's owner is who it was drawn for.
  bool Current() const;
  const std::function<void()>& Reopen() const { return spec.reopen; }

  // The amount, clamped from 1 to the capacity, and everything that follows from it.
  void SetCount(int32_t count);
  void RefreshChoice();
  // The sheet's refresh: the page again once the lane is busy, the amount clamped once the
  // capacity changed.
  void Refresh();

  // The lane a start may go to: null, and the building drawn again, once the lane is busy.
  const Economy::ProductionLane* StartingLane() const;
  // The start's payload: the unit, the tier, the amount and the fund's support.
  Engine::Json::Value Payload() const;
  // The local start under the colony's own rule: a refusal says why on the page; a start runs
  // `started`, saves and draws the building again.
  void StartHere(const std::function<void()>& started);

 private:
  void UpdateState();
  Economy::UnitProductionService* Service() const;

  HudContext& context;
  HudWidgets& widgets;
  CostWidgets& costs;
  CrateApproval& crates;
  const HudEditGates& gates;
  UnitTexts& units;
  SheetTicket ticket;
  Spec spec;
  int32_t capacity = 1;
  Engine::Handle<Engine::UI::Slider> slider;
  Engine::Handle<Engine::UI::Button> minus;
  Engine::Handle<Engine::UI::Button> plus;
  Engine::Handle<Engine::UI::Button> start;
  Engine::Handle<Engine::UI::Text> quantity;
  Engine::Handle<Engine::UI::Text> reason;
  Engine::Handle<Engine::UI::Text> duration;
  Engine::Handle<Engine::UI::RectTransform> costHost;
  std::vector<std::function<void()>> costSteps;
  Engine::Handle<Engine::UI::LayoutElement> dock;
  // Laying the reason out is the dearest step of an update: it is measured again only when its
  // text or its width changed.
  std::string measuredReason;
  float measuredWidth = -1;
  float reasonHeight = 0;
};

}  // namespace QuarnHalvane::UI
