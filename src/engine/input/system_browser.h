#pragma once

#include <functional>
#include <string_view>

namespace Engine::SystemBrowser {

// Opens a secure (https) address in the system's browser; false for any other address, without
// a platform browser, or when the platform refused. Main thread only.
bool Open(std::string_view url);

// Takes the place of the system browser, so that a test sees what a tap opened without starting
// one; an empty one puts the system browser back.
using Sink = std::function<bool(std::string_view)>;
void ReplaceForTests(Sink sink);

}  // namespace Engine::SystemBrowser
