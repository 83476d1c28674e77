#pragma once

namespace QuarnHalvane::Economy {

// What the HUD's energy caption shows: demand against supply, from one measurement.
struct EnergyCaption {
  float Requested = 0;
  float Supply = 0;
  bool HasDeficit = false;
};

}  // namespace QuarnHalvane::Economy
