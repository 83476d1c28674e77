#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/screens/world/linked_dispatch_rules.h"

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class SheetWidgets;
class UnitTexts;

// The frontier card on which a linked colony sends one of its real march slots to a target of
// the shared world: the target header, the embedded preparation sheet with the slots the
// operation takes, the journey and, on send, the fleet reserved through the colony link (saved
// before anything leaves) and a sync pass that carries it to the server. What the client can
// check against the last document blocks the send with its reason.
class LinkedDispatch final : public HudFeature {
 public:
  static constexpr float Height = 640;

  LinkedDispatch(HudContext& context, SheetWidgets& sheet, UnitTexts& units, FrontierScreen& screen);
  LinkedDispatch(const LinkedDispatch&) = delete;
  LinkedDispatch& operator=(const LinkedDispatch&) = delete;

  void ShowLinkedDispatch(const std::string& id, const std::string& operation,
                          const std::optional<std::string>& rallyId);
  // The shipyard that builds what the card needs; its back returns to the map and this card.
  void OpenLinkedProduction(const std::string& id, const std::string& operation,
                            const std::optional<std::string>& rallyId, bool gather);

  // The send button's caption of an operation.
  static std::string SendCaption(const std::string& operation, bool english);
  // The target header's subtitle of a strategic operation.
  static std::string StrategicSubtitle(const std::string& operation, bool english);

 private:
  struct Card;

  LinkedDispatchRules::BlockFacts Facts(const Card& card) const;
  std::string Journey(const Card& card, const Core::FleetSlotSaveData& slot) const;
  Engine::Routine Dispatch(std::shared_ptr<Card> card, int32_t slot);
  // Back on the map with this card, or the search when the player's colony is not known yet.
  void Resume(const std::string& id, const std::string& operation, const std::optional<std::string>& rallyId);

  HudContext& context;
  SheetWidgets& sheet;
  UnitTexts& units;
  FrontierScreen& screen;
};

}  // namespace QuarnHalvane::UI
