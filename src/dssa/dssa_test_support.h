/*
 * Supplies an in-memory session for ladder tests, with public fields in place of a real colony. A
 * test fills the roster and the captain definitions through the helpers, sets the clock, level and
 * buildings directly, and passes the object wherever the session interface is wanted. The
 * interface hands out pointers to these same fields, so a later change to a field is seen by the
 * next call.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/captain_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/dssa_progress_state.h"
#include "dssa/i_dssa_session.h"
#include "economy/production/modifier_service.h"

namespace QuarnHalvane::Dssa::Testing {

using Slots = std::vector<std::optional<std::string>>;

// A colony as the ladder sees it: a roster, the captains' definitions, the modifiers, the
// ladder's record, a clock and the buildings that count.
class FakeDssaSession : public IDssaSession {
 public:
  // Defines the captain before adding it to the roster, so an owned id has a definition too. The
  // returned reference points into a vector: another Own call may move the elements and leave it
  // dangling.
  Core::CaptainSaveData& Own(const std::string& id, int32_t level = 1, int32_t rank = 1,
                             std::vector<int32_t> actives = {0, 0, 0}, std::vector<int32_t> passives = {0, 0, 0}) {
    Define(id);
    Core::CaptainSaveData& captain = roster.Owned.emplace_back();
    captain.CaptainId = id;
    captain.Level = level;
    captain.Rank = rank;
    captain.ActiveAbilityLevels = std::move(actives);
    captain.PassiveAbilityLevels = std::move(passives);
    return captain;
  }
  Core::CaptainDefinition& Define(const std::string& id,
                                  std::vector<std::optional<Core::CaptainPassiveData>> passives = {}) {
    // An id is defined once; a repeated call returns the same definition, so Own can follow Define
    // without losing the passives.
    for (const Core::CaptainDefinition* known : database.Captains()) {
      if (known != nullptr && known->id == id) {
        // Captains() gives const pointers, but the objects were created non-const below, so
        // casting the const away is legal.
        auto* definition = const_cast<Core::CaptainDefinition*>(known);
        // An empty list means no change, not removal.
        if (!passives.empty()) definition->passives = std::move(passives);
        return *definition;
      }
    }
    auto definition = std::make_unique<Core::CaptainDefinition>();
    definition->id = id;
    definition->passives = std::move(passives);
    return *database.AddCaptain(std::move(definition));
  }

  Core::CaptainRosterSaveData* Roster() const override { return withRoster ? &roster : nullptr; }
  const Core::GameDatabase* Database() const override { return &database; }
  const Economy::ModifierService* Modifiers() const override { return &modifiers; }
  Core::DssaProgressState* Progress() const override { return &state; }
  int64_t Now() const override { return now; }
  int32_t CommandCentreLevel() const override { return commandCentre; }
  bool HasBuilt(std::string_view definitionId) const override {
    for (const std::string& built : builtBuildings)
      if (built == definitionId) return true;
    return false;
  }

  // Mutable, as is the progress record, because the const getters return non-const pointers to
  // them.
  mutable Core::CaptainRosterSaveData roster;
  Core::GameDatabase database;
  Economy::ModifierService modifiers;
  mutable Core::DssaProgressState state;
  // A fixed clock that moves only when a test sets it, which keeps time limits exact.
  int64_t now = 1767000000;
  int32_t commandCentre = 10;
  std::vector<std::string> builtBuildings{"DeepSpaceSimulationArray"};
  bool withRoster = true;
};

inline Core::CaptainPassiveData Passive(const std::string& id, Core::ModifierTarget target, double minValue,
                                        double maxValue, Core::ModifierScope scope) {
  Core::CaptainPassiveData passive;
  passive.id = id;
  passive.target = target;
  passive.minValue = minValue;
  passive.maxValue = maxValue;
  passive.scope = std::move(scope);
  return passive;
}

}  // namespace QuarnHalvane::Dssa::Testing
