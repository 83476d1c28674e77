#pragma once

#include <functional>
#include <string_view>

namespace Engine::Clipboard {

// Puts the text on the system clipboard; false when the platform has none or refused. The text
// is handed over as it stands and never logged. Main thread only.
bool SetText(std::string_view text);

// Takes the place of the system clipboard, so that a test sees what a tap copied without
// touching the desktop's; an empty one puts the system clipboard back.
using Sink = std::function<bool(std::string_view)>;
void ReplaceForTests(Sink sink);

}  // namespace Engine::Clipboard
