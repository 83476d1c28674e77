#include "frontier/frontier_site.h"

#include <cmath>

namespace QuarnHalvane::Frontier {

bool FrontierSite::Overlaps(double x, double y, double size) const {
  // The tolerance keeps squares that meet exactly along an edge apart.
  const double reach = (Reserve + size) / 2 - 0.00001;
  return std::abs(X - x) < reach && std::abs(Y - y) < reach;
}

}  // namespace QuarnHalvane::Frontier
