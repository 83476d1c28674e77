#pragma once

#include <string>

namespace QuarnHalvane::ColonyScene {

// What the ground view needs of the HUD above it, which it cannot include: whether the HUD
// covers the colony with an overlay (a sheet, the drawer, the chat), whether a mini-game is
// being played, the HUD's language, and the sheet of a tapped building type. The app's HUD (or an adapter beside
// it) is a component implementing this; the view and the bridge take the first one in the scene.
class IColonyOverlay {
 public:
  virtual ~IColonyOverlay() = default;
  virtual bool HasOverlay() const = 0;
  virtual bool MiniGameActive() const = 0;
  // Whether the HUD speaks English; the view's own texts follow it.
  virtual bool English() const = 0;
  // Opens the sheet of a building type the player tapped.
  virtual void OpenBuildingType(const std::string& id) = 0;
};

}  // namespace QuarnHalvane::ColonyScene
