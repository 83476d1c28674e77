#pragma once

#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
struct DssaProgressState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Dssa {

// What the ladder reads of the game session. Any of the pointers may be null before the
// session is built.
class IDssaSession {
 public:
  virtual ~IDssaSession() = default;

  virtual Core::CaptainRosterSaveData* Roster() const = 0;
  virtual const Core::GameDatabase* Database() const = 0;
  virtual const Economy::ModifierService* Modifiers() const = 0;
  virtual Core::DssaProgressState* Progress() const = 0;
  virtual int64_t Now() const = 0;
  virtual int32_t CommandCentreLevel() const = 0;
  // The colony holds a building of that definition with data for its current level.
  virtual bool HasBuilt(std::string_view definitionId) const = 0;
};

}  // namespace QuarnHalvane::Dssa
