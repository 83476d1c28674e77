#pragma once

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

class CaptainAllocationService;
class IRosterServerState;

// What changing the active roster needs of the game session, which sits above the captains.
class IActiveRosterSession {
 public:
  virtual ~IActiveRosterSession() = default;
  virtual bool IsReady() const = 0;
  virtual bool IsSaveBlocked() const = 0;
  // Null without a server client (the desktop game has none).
  virtual const IRosterServerState* ServerState() const = 0;
  // The live roster; null before the session has one.
  virtual Core::CaptainRosterSaveData* Captains() const = 0;
  virtual const CaptainAllocationService* CaptainAllocation() const = 0;
  // Settles everything up to now.
  virtual void SimulationTick() = 0;
  // The passives of the active captains become the colony's captain modifiers again.
  virtual void RepublishCaptainModifiers() = 0;
  // Writes the save. A save conflict is latched by the session (IsSaveBlocked), never thrown.
  virtual void SaveNow() = 0;
};

}  // namespace QuarnHalvane::Captains
