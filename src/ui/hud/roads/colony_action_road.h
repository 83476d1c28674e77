#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"

namespace Engine {
class GameObject;
}
namespace QuarnHalvane::Economy {
class ProductionLane;
}

namespace QuarnHalvane::UI {

class HudContext;
class HudEditGates;
class SheetWidgets;

// The one way every colony screen changes the colony. An action that the colony cannot pay
// but owned crates can goes to the crate approval first; with a configured server it becomes a
// colony command; in an offline game the screen applies its own rule and saves. Beside it, the
// collection of finished unit lanes. Both routines hold the HUD's busy flags for exactly their
// work, so that the edit gates keep every other colony button off meanwhile.
class ColonyActionRoad {
 public:
  static constexpr double CollectionDeadlineSeconds = 25;

  ColonyActionRoad(HudContext& context, SheetWidgets& sheet, const HudEditGates& gates);
  ColonyActionRoad(const ColonyActionRoad&) = delete;
  ColonyActionRoad& operator=(const ColonyActionRoad&) = delete;

  // The crate approval's offer for an action whose input is ready: true when it opened its
  // sheet. None offers nothing.
  using CrateOffer = std::function<bool(const std::string& action, const Engine::Json::Value& input,
                                        std::function<void()> redraw, std::function<void()> afterSuccess)>;
  void SetCrateOffer(CrateOffer value) { crateOffer = std::move(value); }

  // True when the road took the action: the crate approval opened, a command started, or the
  // action was dropped (a server-owned economy without a server, or a command still running).
  // False only offline, when no crates were needed: the caller applies its rule, saves and
  // redraws. `data` is the payload object; null sends none.
  bool ColonyAction(const std::string& action, const Engine::Json::Value& data, std::function<void()> redraw);
  // A record payload, written by its field table.
  template <class Record>
  requires(!std::convertible_to<const Record&, Engine::Json::Value>) bool ColonyAction(const std::string& action,
                                                                                       const Record& data,
                                                                                       std::function<void()> redraw) {
    return ColonyAction(action, Engine::Json::ToJson(data, Engine::Json::Profile::Server), std::move(redraw));
  }

  // Opens the crate approval when only owned crates can meet the action's cost now; true when
  // it did. Actions beginning "alliance:" need the strict edit gate, the others allow a
  // background refresh.
  bool OfferResourceCrates(const std::string& action, const Engine::Json::Value& data, std::function<void()> redraw,
                           std::function<void()> afterSuccess);

  // One server colony command: the HUD's economy busy for its time, then the redraw and the
  // failure notice when the sheet it started on is still the open one.
  Engine::Routine ColonyActionRoutine(std::string action, Engine::Json::Value data, std::function<void()> redraw);

  // Whether a production start asks the alliance fund for support, read when "produce" is sent.
  void SetFundUseSupport(std::function<bool()> value) { fundUseSupport = std::move(value); }

  // Starts a unit production on the server and, when `fast`, finishes it at once with Velix:
  // prepares the shared account when the server has not seen the player yet, sends "produce"
  // and, only once the unit's lane holds a job it did not hold before, "speedup" for that job.
  // Holds the economy's busy flag for its whole life (a second start meanwhile ends at once);
  // the redraw runs at the end, never after a stop from outside.
  Engine::Routine StartVerifiedProduction(std::string unit, int32_t tier, int32_t count, std::function<void()> redraw,
                                          bool fast);

  // Shows the last command's failure on the open sheet, when there is one.
  void AllianceEconomyStatus() const;

  // The lane's delivery is ready to collect at the game clock's now; false without a lane.
  bool ShipDeliveryReady(const Economy::ProductionLane* lane) const;
  // Whether a collection of the lane's job may be asked for now: not while a collection is
  // queued or saving is blocked, not for a lane that is gone, holds another job (or the job id
  // is empty) or is server-owned without a server to go to; otherwise when its delivery is ready.
  bool CanRequestCollection(const Economy::ProductionLane* lane, const std::string& job) const;
  // The unit screens' collect: refuses silently unless CanRequestCollection allows it; otherwise
  // starts the collection, runs the sheet's live refresh once and ticks the network sign. True
  // when it asked for the collection.
  bool RequestProductionCollection(const Economy::ProductionLane* lane, const std::string& job,
                                   std::function<void()> redraw);
  // Collects one finished lane (by its id) that must still hold `job`; queued for its whole life.
  Engine::Routine SubmitProductionCollection(std::string laneId, std::string job, std::function<void()> redraw);

  // The action's payload as the object the crate rules read: an object as it is, none as {}.
  static Engine::Json::Value InputOf(const Engine::Json::Value& data);
  // Whether the HUD waits on a request of its own, the client or the colony's world link.
  bool Waiting() const;

 private:
  // The sheet open when a routine started, compared when it ends.
  struct SheetMark {
    Engine::Handle<Engine::GameObject> sheet;
    bool had = false;
  };
  SheetMark MarkSheet() const;
  // The same sheet is still the open one (or none was open and none is).
  bool StillOpen(const SheetMark& mark) const;
  void RedrawWithStatus(const SheetMark& mark, const std::function<void()>& redraw) const;
  Engine::Routine CollectLane(std::string laneId, std::string job);
  void CollectFailed() const;

  HudContext& context;
  SheetWidgets& sheet;
  const HudEditGates& gates;
  CrateOffer crateOffer;
  std::function<bool()> fundUseSupport;
};

}  // namespace QuarnHalvane::UI
