#pragma once

#include <functional>
#include <utility>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// Plays a run in real time: samples the player's input once every three ticks (20 a second),
// simulates at most a quarter of a second per call so that a stalled frame does not rush the
// run, and hands over every input once it has been fully played, which is exactly the
// sequence MiniSimulation::Input replays on the server.
class MiniPlayback {
 public:
  static constexpr double TickSeconds = 1.0 / 60.0;

  explicit MiniPlayback(MiniState state) : state(std::move(state)) {}

  // `completed` may be empty. A sampled X outside 0..10000 is held at the nearer bound: it
  // plays the same, and the server accepts nothing else.
  void Advance(double seconds, const std::function<MiniInput()>& sample,
               const std::function<void(const MiniInput&)>& completed = {});

  MiniState& State() { return state; }
  const MiniState& State() const { return state; }
  double Remainder() const { return remainder; }
  int InputTicks() const { return inputTicks; }

 private:
  MiniState state;
  double remainder = 0;
  int inputTicks = 0;
  MiniInput heldInput;
};

}  // namespace QuarnHalvane::Live
