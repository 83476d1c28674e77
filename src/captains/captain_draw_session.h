#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

// What the chest and key-hall draws need of the game session, which sits above the captains.
class ICaptainDrawSession {
 public:
  virtual ~ICaptainDrawSession() = default;
  // The live roster; null before the session has one.
  virtual Core::CaptainRosterSaveData* Captains() const = 0;
  // The gate of actions the server performs in play; closed in every build.
  virtual bool PlaytestToolsAvailable() const = 0;
  virtual int32_t VipLevel() const = 0;
  virtual bool IsSaveBlocked() const = 0;
  // Writes the save. A save conflict is latched by the session (IsSaveBlocked), never thrown.
  virtual void SaveNow() = 0;
};

}  // namespace QuarnHalvane::Captains
