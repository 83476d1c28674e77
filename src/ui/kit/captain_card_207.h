#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// One captain as the captain widgets show it. Callers make a fresh one per option each time the
// widgets ask; the widgets hold no rules of their own. A text left out (nullopt) shows "—", or
// nothing for the detail line.
struct CaptainCard207 {
  std::string Id;  // an empty id is dropped by the grid
  std::optional<std::string> Name;
  std::optional<std::string> Detail;               // one line of statistics
  std::optional<std::string> State;                // the availability caption under the statistics
  std::shared_ptr<const Engine::Sprite> Portrait;  // the head portrait; may be null
  bool Available = false;                          // may be chosen now; otherwise dimmed and not clickable
  bool Selected = false;                           // the current choice: highlighted, caption prefixed "✓ "
};

}  // namespace QuarnHalvane::UI
