#pragma once

#include <map>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {
struct ResourceDefinition;
}

namespace QuarnHalvane::ColonyAttacks {

// How one resource's protected amount came about.
struct ProtectedReserveLine {
  double BaselineComponent = 0;
  double PlayableRecoveryComponent = 0;
  double Configured = 0;
  double FinalProtectedAmount = 0;

  bool operator==(const ProtectedReserveLine&) const = default;
};

// What a raid may never take, by resource id.
class ProtectedReserve {
 public:
  // Ignored for an empty id.
  void Set(std::string_view resourceId, const ProtectedReserveLine& line);
  // Zeros for an unknown or empty id.
  ProtectedReserveLine Line(std::string_view resourceId) const;
  double ProtectedAmount(std::string_view resourceId) const { return Line(resourceId).FinalProtectedAmount; }
  // 0 for none.
  double ProtectedAmount(const Core::ResourceDefinition* resource) const;
  double Configured(std::string_view resourceId) const { return Line(resourceId).Configured; }
  const std::map<std::string, ProtectedReserveLine, std::less<>>& Lines() const { return lines; }

 private:
  std::map<std::string, ProtectedReserveLine, std::less<>> lines;
};

}  // namespace QuarnHalvane::ColonyAttacks
