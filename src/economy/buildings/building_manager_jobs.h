#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::Economy {

class BuildingInstance;
class SubUnitInstance;

// The keys that name a running job to the speed-up screens, quests and the server: the target
// level and the countdown's start make the key of a job that has since completed or restarted
// match nothing. "building:{unique id}:{level + 1}:{start}".
std::string BuildingJobKey(const BuildingInstance& building);
// "subunit:{building's unique id}:{index}:{level + 1}:{start}".
std::string SubUnitJobKey(const BuildingInstance& building, const SubUnitInstance& subUnit);

// The end of a job that started at start, held to BuildingManager::MaxJobSeconds after it and
// never before it.
int64_t JobEndWithinLimit(int64_t start, int64_t end);

}  // namespace QuarnHalvane::Economy
