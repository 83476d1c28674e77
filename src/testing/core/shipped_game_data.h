#pragma once

#include <memory>

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Testing {

// The game data of this checkout (data/), loaded once per test process and shared read-only,
// with its lookups built. When it does not load, the calling test fails with the file and the
// reason, and the result is null.
std::shared_ptr<const Core::GameDatabase> ShippedDatabase();

}  // namespace QuarnHalvane::Testing
