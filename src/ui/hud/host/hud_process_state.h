#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"

namespace QuarnHalvane::UI {

// The kinds of captain chest the hall offers.
enum class CaptainChestKind : int32_t { Diamond = 1 };

// What the HUD carries across a reload of the colony scene: which screen the new HUD reopens,
// and the hall's chosen chest. One per process, owned by the app, which hands it to every HUD
// it builds; the new HUD consumes the reopen flags once.
struct HudProcessState {
  bool reopenPvpWorld = false;
  Engine::Vector2 pvpWorldCentre;
  float pvpWorldZoom = 0;
  // At most one of these three is set: SetCommitteeReturn writes all of them at once.
  bool reopenCommitteeChest = false;
  bool reopenDssaResult = false;
  bool reopenDssaClaim = false;
  CaptainChestKind hallChest = CaptainChestKind::Diamond;
  // The exploration panel was open (on that signal, empty for the board) when a staged server
  // world reloaded the scene; the new scene's panel opens again and clears it.
  struct ExplorationReopen {
    bool reopen = false;
    std::string reopenSelection;
  };
  ExplorationReopen exploration;

  // Before the scene is reloaded for a committee action: the screen the action came from.
  void SetCommitteeReturn(std::string_view action) {
    reopenCommitteeChest = action == "chest";
    reopenDssaResult = action == "dssa-fight";
    reopenDssaClaim = action == "dssa-claim";
  }
};

}  // namespace QuarnHalvane::UI
