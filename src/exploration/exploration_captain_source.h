#pragma once

#include <string>
#include <string_view>

#include "captains/captain_allocation_source.h"

namespace QuarnHalvane::Exploration {

class ExplorationManager;

// Tells the captain authority which captain is away on a stage run; the run's owner id is the
// captain's own.
class ExplorationCaptainSource final : public Captains::ICaptainAllocationSource {
 public:
  explicit ExplorationCaptainSource(const ExplorationManager* manager) : manager(manager) {}

  Captains::CaptainOwnerKind OwnerKind() const override { return Captains::CaptainOwnerKind::Exploration; }
  bool TryFindHolder(std::string_view captainId, std::string& ownerId) const override;

 private:
  const ExplorationManager* manager;
};

}  // namespace QuarnHalvane::Exploration
