#pragma once

namespace QuarnHalvane::ColonyScene {

// What the ground view needs to know of the HUD above it, which it cannot include: whether the
// HUD covers the colony with an overlay (a sheet, the drawer, the chat) and whether a mini-game
// is being played. The app's HUD (or an adapter beside it) is a component implementing this;
// the view takes the first one in the scene.
class IColonyOverlay {
 public:
  virtual ~IColonyOverlay() = default;
  virtual bool HasOverlay() const = 0;
  virtual bool MiniGameActive() const = 0;
};

}  // namespace QuarnHalvane::ColonyScene
