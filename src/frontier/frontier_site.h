#pragma once

#include <cstdint>
#include <string>

#include "frontier/node_class.h"

namespace QuarnHalvane::Frontier {

// One placed site of the frontier layout.
struct FrontierSite {
  // Unique in the layout; the shared world, commands and reports name places by it.
  std::string Id;
  // "node", "signal", "root-reserve", "hq-site", "castle", "centre", "gun" or "settlement".
  std::string Kind;
  // The centre in map units: X picks the sector column, Y the row.
  double X = 0;
  double Y = 0;
  // The drawn size of the marker.
  double Footprint = 0;
  // The side of the square kept clear around the centre; 0 keeps nothing clear.
  double Reserve = 0;
  int32_t Sector = 0;
  int32_t Ring = 0;
  // Meaningful for "node" and "signal" only; Archive for the other kinds.
  NodeClass Class = NodeClass::Archive;
  // The one control node of each sector.
  bool Control = false;

  // Whether a square of side `size` centred on (x, y) reaches into this site's reserved
  // square. Squares that only touch along an edge do not overlap.
  bool Overlaps(double x, double y, double size) const;

  bool operator==(const FrontierSite&) const = default;
};

}  // namespace QuarnHalvane::Frontier
