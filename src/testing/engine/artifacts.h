#pragma once

#include <filesystem>
#include <string_view>

namespace QuarnHalvane::Testing {

// Where a test keeps a file for people to look at (a screen's picture): the build's
// artifacts/ folder, made when first asked for, whatever folder the test runs in.
std::filesystem::path ArtifactPath(std::string_view fileName);

}  // namespace QuarnHalvane::Testing
