#pragma once

#include <string>
#include <string_view>

#include "engine/render/renderer.h"

namespace QuarnHalvane::Testing {

// Compares a drawn picture with a reference PNG kept in the source tree (a path from the
// checkout's top, e.g. "src/ui/kit/testdata/kit_window.png"). Pictures match when they have the
// same size and no channel of any pixel differs by more than `tolerance` steps. Empty when they
// match, else what differs (for the failure message).
std::string DifferenceFromReference(const Engine::Image& picture, std::string_view referencePath, int tolerance = 1);

}  // namespace QuarnHalvane::Testing
