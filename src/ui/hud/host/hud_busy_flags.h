#pragma once

namespace QuarnHalvane::UI {

// The HUD's own waits, each true while the request of the screen that owns it runs; the network
// sign and the edit gates read them.
struct HudBusyFlags {
  bool productionCollectionQueued = false;
  bool dispatchPreparing = false;
  bool allianceEconomyBusy = false;
  bool allianceActionQueued = false;
  bool allianceMembershipQueued = false;
  bool allianceWorldOpening = false;
  bool allianceBrowseQueued = false;
  bool homeBusy = false;
  bool pvpSyncBusy = false;
  // A shared item is being used on a job; a second use, and the committee's own requests, wait.
  bool committeeLoading = false;

  // A wait the player started.
  bool Immediate() const {
    return productionCollectionQueued || dispatchPreparing || allianceEconomyBusy || allianceActionQueued ||
           allianceMembershipQueued || allianceWorldOpening || allianceBrowseQueued || committeeLoading;
  }
};

// Sets a busy flag for the life of a routine: declared as the routine's first local, it clears
// the flag on every way out, the routine's end, a throw, and a stop from outside (which destroys
// the routine's frame).
class HudBusyScope {
 public:
  explicit HudBusyScope(bool& flag) : flag(&flag) { flag = true; }
  ~HudBusyScope() { *flag = false; }
  HudBusyScope(const HudBusyScope&) = delete;
  HudBusyScope& operator=(const HudBusyScope&) = delete;

 private:
  bool* flag;
};

}  // namespace QuarnHalvane::UI
