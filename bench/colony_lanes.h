#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/save/fleet_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/units/unit_production_service.h"
#include "powered_colony.h"

namespace QuarnHalvane::Bench {

// Ten running unit lanes on a powered colony, wired as the session wires them: the grid's
// commitment source and job provider, the grid itself as the lanes' energy (else, with askGrid
// false, its full distribution as a hook), and a settle
// participant of a building manager over the colony's production.
struct ColonyLanes {
  ColonyLanes(const PoweredColonyData& data, PoweredColony& colony, Core::GameClock& clock, int64_t start, int64_t end,
              bool askGrid = true)
      : manager(&data.database, &clock, &colony.inventory, &colony.production, nullptr),
        units(&clock, &data.database, &colony.inventory, &manager, &colony.production.ModifierService()) {
    Core::UnitProductionSaveData saved;
    for (const Economy::ProductionLane& lane : units.Lanes()) {
      Core::ProductionLaneSaveData row;
      row.LaneId = lane.LaneId();
      row.Kind = lane.Kind();
      row.UnitId = "Unit_Bench";
      row.Quantity = 100;
      row.State = Core::ProductionLaneState::Active;
      row.StartedAt = start;
      row.CompletesAt = end;
      row.JobId = "job-" + lane.LaneId();
      row.EnergyCommitment = 5;
      row.BatchCapacity = 200;
      saved.Lanes.push_back(row);
    }
    units.LoadFrom(&fleet, &saved, start);
    colony.grid.RegisterCommitmentSource(Economy::UnitProductionService::EnergySourceName,
                                         [this] { return units.CommittedEnergy(); });
    colony.grid.RegisterJobProvider(
        Economy::UnitProductionService::EnergySourceName,
        [this](std::vector<Economy::EnergyConsumer>& jobs) { units.AppendEnergyJobs(jobs); });
    if (askGrid) {
      units.AttachEnergy(&colony.grid);
    } else {
      units.AttachEnergy([this, &colony] {
        ++distributions;
        return colony.grid.Distribute();
      });
    }
    manager.AddSettleParticipant(&units);
  }

  Core::FleetSaveData fleet;
  Economy::BuildingManager manager;
  Economy::UnitProductionService units;
  // How often the lanes asked the grid for a full distribution (only without askGrid).
  int64_t distributions = 0;
};

}  // namespace QuarnHalvane::Bench
