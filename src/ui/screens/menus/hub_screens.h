#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class CommandChrome;
class HudContext;
class HudResearchTexts;
class HudWidgets;
class SheetScope;
class SheetWidgets;

// The sheets of what runs in the colony and who leads it: the jobs with their live countdowns,
// the march slots, and the commander profile. They only read the session and route the player
// on; none sends a command. The set of job rows is fixed when the sheet is drawn, and only their
// state texts follow the HUD's refresh.
class HubScreens final : public HudFeature {
 public:
  // `connectionStatus` is the top bar's connection line.
  HubScreens(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, CommandChrome& chrome,
             const HudResearchTexts& research, std::function<std::string()> connectionStatus);
  HubScreens(const HubScreens&) = delete;
  HubScreens& operator=(const HubScreens&) = delete;

  void OpenJobs();
  void OpenFleets();
  void OpenProfile();
  // A player signed in to a server, whose profile the server's screen shows.
  bool SignedIn() const;
  // The portrait grid of the captains owned or held as shards, five to a row.
  void OpenCaptains();
  // Nothing for a captain outside the catalogue.
  void OpenCaptain(const std::string& id);
  // The roster the captain screens show: the server's, read from its world document, while the
  // server's world revision is not yet applied locally; else the session's (also when the
  // document holds no captain section or does not read, which is logged). Read when a captain
  // screen is drawn, never in the refresh.
  Core::CaptainRosterSaveData CaptainRoster() const;

 private:
  // The routes pinned below the fleet sheet's rows.
  void FleetRoutes(const SheetScope* fleetSheet);

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  CommandChrome& chrome;
  const HudResearchTexts& research;
  std::function<std::string()> connectionStatus;
};

}  // namespace QuarnHalvane::UI
