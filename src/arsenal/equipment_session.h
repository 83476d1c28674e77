#pragma once

#include <optional>
#include <string_view>

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {
class IRosterServerState;
}  // namespace QuarnHalvane::Captains

namespace QuarnHalvane::Arsenal {

class ArsenalService;

// What equipping a captain needs of the game session, which sits above the arsenal.
class IEquipmentSession {
 public:
  virtual ~IEquipmentSession() = default;
  virtual bool IsSaveBlocked() const = 0;
  virtual const Core::GameDatabase* Database() const = 0;
  // Null before the session has them.
  virtual ArsenalService* Arsenal() const = 0;
  virtual const Core::CaptainRosterSaveData* Captains() const = 0;
  // Null without a server client (the desktop game has none).
  virtual const Captains::IRosterServerState* ServerState() const = 0;
  // The colony command "equip" with the item and the captain (none takes the piece off); the
  // server's "Arsenal" section brings the result.
  virtual void SendEquip(std::string_view itemId, std::optional<std::string_view> captainId) = 0;
  // Writes the save. A save conflict is latched by the session (IsSaveBlocked), never thrown.
  virtual void SaveNow() = 0;
};

}  // namespace QuarnHalvane::Arsenal
