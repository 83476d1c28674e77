#pragma once

namespace QuarnHalvane::UI {

class HudContext;

// Whether a colony edit may be sent now: nothing of the player's is in flight or waiting for
// the server, saving works and the last server world has been applied.
class HudEditGates {
 public:
  explicit HudEditGates(const HudContext& context) : context(context) {}

  // `allowBackgroundRefresh` lets an edit through while the client only polls in the
  // background for a server-owned colony economy.
  bool CanEditState(bool allowBackgroundRefresh) const;
  bool CanEdit() const { return CanEditState(false); }
  bool CanEditDuringRefresh() const { return CanEditState(true); }

 private:
  const HudContext& context;
};

}  // namespace QuarnHalvane::UI
