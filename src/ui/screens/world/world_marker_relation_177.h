#pragma once

#include <cstdint>

namespace QuarnHalvane::UI {

// How the owner of a map marker stands to the viewer; every layer colours and ranks by it.
enum class WorldMarkerRelation177 : int32_t { Other = 0, Own = 1, Alliance = 2 };

}  // namespace QuarnHalvane::UI
