/*
 * Spends real time in whole ticks of 1/60 s, carrying the unspent part over to the next call and
 * holding each sampled input for three ticks before it is reported.
 */
#include "live/minigames/mini_playback.h"

#include <algorithm>

#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {

void MiniPlayback::Advance(double seconds, const std::function<MiniInput()>& sample,
                           const std::function<void(const MiniInput&)>& completed) {
  if (!(seconds > 0) || !state.Active()) return;
  remainder += std::min(seconds, 0.25);
  if (remainder + 1e-9 < TickSeconds) return;
  while (state.Active()) {
    remainder = std::max(0.0, remainder - TickSeconds);
    if (inputTicks == 0) {
      heldInput = sample();
      heldInput.X = std::clamp(heldInput.X, 0, 10000);
    }
    MiniSimulation::Step(state, Engine::Decimal(heldInput.X) / Engine::Decimal(100),
                         inputTicks == 0 && heldInput.Skill);
    ++inputTicks;
    // An input cut short by the end of the run is reported too, so a run ending on tick 2 still
    // completes one.
    if (inputTicks == 3 || !state.Active()) {
      if (completed) completed(heldInput);
      inputTicks = 0;
    }
    if (remainder + 1e-9 < TickSeconds) break;
  }
}

}  // namespace QuarnHalvane::Live
