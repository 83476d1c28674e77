#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/arena_speedup_job.h"
#include "economy/items/speedup_kind.h"

namespace QuarnHalvane::Economy {
class BuildingInstance;
class BuildingManager;
class ProductionLane;
class SubUnitInstance;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

class ColonyActionRoad;
class HudContext;
class HudEditGates;

// The one way every screen spends a speed-up on a running job (an item, the quick plan or the
// premium currency), and the gates that say whether a job may be sped up now. A server-owned
// unit lane goes as a lane command, any other job as the colony command "speedup"; offline the
// colony's own rule applies, and only while the playtest gate is open.
class ColonySpeedupRoad {
 public:
  ColonySpeedupRoad(HudContext& context, ColonyActionRoad& actions, const HudEditGates& gates);
  ColonySpeedupRoad(const ColonySpeedupRoad&) = delete;
  ColonySpeedupRoad& operator=(const ColonySpeedupRoad&) = delete;

  // While a pass is open the list of busy jobs is taken once and shared by every question; a
  // finish takes it again. Outside a pass every question takes it anew, so that a screen drawn
  // right after a colony change never reads a stale list. Passes nest.
  class Pass {
   public:
    explicit Pass(ColonySpeedupRoad& road);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    ColonySpeedupRoad& road;
  };

  // The busy jobs a speed-up can shorten now; empty without a session.
  const std::vector<Economy::ArenaSpeedupJob>& Jobs();
  // How often the list has been taken (the builder slots and benches watch it).
  int64_t ListingsTaken() const { return listings; }

  // The listed job whose key equals the id exactly; null for an empty id or none.
  const Economy::ArenaSpeedupJob* ActiveWork(const std::string& id);
  // The job runs with time left and is neither a lane paused, stalled or awaiting collection nor
  // a stalled research.
  bool WorkAllowsSpeedup(const std::string& id);
  // Something holds the player's items and finishes: a configured server, or offline the
  // playtest gate. Without it no finish can be used, whatever the wallet or the stock holds.
  bool FinishesServed() const;
  // The colony may be edited (a background refresh allowed), finishes are served and the job
  // allows a speed-up.
  bool WorkCanUse(const std::string& id);
  // The premium finish answers a tap: the job may be sped up now, and the wallet pays its price
  // or the store a short wallet is sent to has joined. Otherwise its control is drawn disabled.
  bool VelixFinishAnswers(const std::string& id);
  // The job's seconds left; 0 without a job or its function.
  int64_t Remaining(const std::string& id);

  // Spends one speed-up. `mode` is "item" (one item of the kind and minutes), "quick" or
  // "velix". A wallet that cannot pay the premium cost opens the store for the job with
  // `storeBack` (the redraw when none) and nothing is sent or spent.
  void FinishWork(const std::string& id, const std::string& mode, std::function<void()> redraw,
                  Economy::SpeedupKind kind = Economy::SpeedupKind::General, int32_t minutes = 0,
                  std::function<void()> storeBack = {});
  // A lane command: "production-collect", "production-pause", "production-velix",
  // "production-quick" or "production-item". With a server-owned economy it is a colony
  // command, otherwise the alliance economy's operation, offered to the crates first.
  void MilitaryAction(const Economy::ProductionLane& lane, const std::string& action, std::function<void()> redraw,
                      bool paused, const std::optional<std::string>& item);
  // The first server-owned lane whose speed-up key equals the id; null for none.
  const Economy::ProductionLane* ServerProduction(const std::string& id) const;
  // The first held server item (in the view's order, a count above 0) that reads as a speed-up
  // of the kind and minutes; none without a view or its items.
  std::optional<std::string> ServerSpeedupItem(Economy::SpeedupKind kind, int32_t minutes) const;

  // "lane:" + lane id + ":" + job id.
  static std::string LaneKey(const Economy::ProductionLane& lane);

  // The busy building (and sub-unit) whose job key equals the id. Found by the whole key, never
  // by splitting it: a saved unique id may itself hold a colon.
  struct JobBuilding {
    const Economy::BuildingInstance* building = nullptr;
    const Economy::SubUnitInstance* subUnit = nullptr;
  };
  static JobBuilding FindJobBuilding(const Economy::BuildingManager* buildings, const std::string& id);

 private:
  bool ApplyLocally(const std::string& id, const std::string& mode, Economy::SpeedupKind kind, int32_t minutes);

  HudContext& context;
  ColonyActionRoad& actions;
  const HudEditGates& gates;
  int passes = 0;
  bool cached = false;
  std::vector<Economy::ArenaSpeedupJob> jobs;
  int64_t listings = 0;
};

}  // namespace QuarnHalvane::UI
