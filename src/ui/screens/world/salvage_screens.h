#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "server/salvage_target_207.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/screen_identity.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct TestWorldState;
}

namespace QuarnHalvane::UI {

class FrontierScreen;
class HudContext;
class SheetWidgets;

// The frontier's salvage cards: the list of live debris, the salvage fleet card that sends a
// fleet with Salvagers to one field, and the player's salvage missions as the server reports
// them. The server decides every salvage; the cards send its "salvage" colony commands (stored
// by the server client before they leave) and read back its "Salvage207" section and the
// shared-world document. A card acts, and an answer lands, only while the card is on screen for
// the same session, account, credentials and colony link it was drawn for.
class SalvageScreens final : public HudFeature {
 public:
  SalvageScreens(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier);
  SalvageScreens(const SalvageScreens&) = delete;
  SalvageScreens& operator=(const SalvageScreens&) = delete;

  static constexpr int32_t FluxCost = 10;

  // Whom a card was drawn for: the identity of the HUD bound to the card's own scope (which
  // closes when the card's first row, its anchor, leaves the screen, and so with the frontier's
  // modal) and the colony-link profile. It never holds the bearer: a changed token shows in the
  // client's credential generation.
  struct Guard {
    ScreenIdentity identity;
    Engine::Handle<Engine::GameObject> anchor;
    std::string profile;
  };

  void ShowSalvageTargets207();
  // The salvage fleet card for the live field under the key; an unknown key opens it empty.
  void ShowSalvageDispatch207(const std::string& key);
  void ShowSalvageDispatch207(std::optional<Server::SalvageTarget207> target);
  void ShowSalvageMissions207();

  // None when the player may salvage on this connection, else the refusal to show.
  std::optional<std::string> SalvageAccess207();
  Guard SalvageCardGuard207(Engine::GameObject& anchor);
  bool Holds(const Guard& guard) const;
  bool SalvageIdle207() const;
  bool SalvageUiBusy207() const { return salvageUiBusy207; }
  // The live debris of the document now, nearest the player's colony first.
  std::vector<Server::SalvageTarget207> OrderedTargets() const;
  // Why the salvage fleet card cannot send now, or none.
  std::optional<std::string> BlockingReason(const std::optional<Server::SalvageTarget207>& target, int32_t slot);

  // The dispatch's check up to the moment it leaves: the card still holds, access is granted, the
  // field is the same live field and the slot's record is as it was now, member for member.
  std::function<bool()> DispatchStillCurrent(const Guard& guard, const Server::SalvageTarget207& target, int32_t slot);
  Engine::Routine SalvageCommandUi207(std::optional<std::string> action, Engine::Json::Value values, Guard guard,
                                      std::function<void()> redraw, std::function<bool()> targetCheck);
  Engine::Routine RefreshSalvage207(Guard guard, std::function<void()> redraw);

 private:
  struct DispatchCard;

  bool Pending() const;
  bool SalvagePending() const;
  std::string LinkProfile() const;
  const Core::TestWorldState* Document() const;
  int64_t Now() const;
  std::string FeedbackOrReady(const DispatchCard& card);
  void RefreshDispatch(DispatchCard& card);
  void SalvageRetry207(const Guard& guard, std::function<void()> redraw);
  void Notice(const std::string& text);
  // Starts the card: clears the frontier card, titles it and opens its scope on the first notice.
  std::optional<Guard> BeginCard(const std::string& title, float height, const std::string& anchorText);
  void SetError(std::optional<std::string> message);

  HudContext& context;
  SheetWidgets& sheet;
  FrontierScreen& frontier;
  bool salvageUiBusy207 = false;
};

}  // namespace QuarnHalvane::UI
