#pragma once

namespace QuarnHalvane::Testing {

// Every process-wide setting and cache, put back as a fresh process has it, so that no test
// sees what an earlier one in the same process left behind. The test main calls
// ResetProcessState before each test; a test needs to call neither.
//
// Each layer's test helpers register the resets of that layer's state (a ProcessStateReset at
// namespace scope); the test executables link the helpers whole, so every layer a test can
// reach has its resets registered.
//
// Not reset, because they cannot carry one test's state into another: the live canvases,
// graphics, event systems and layout marks (objects list and unlist themselves, and go with
// their runtime, which the test main checks is gone after each test); pixel textures and
// counters that only hand out new ids; logging sinks (each capture removes its own) and the
// stderr echo, which changes only what is printed; read-only data built once (the default
// font, culture symbols, field tables, the shipped game data, version-1 world tables).

// The engine's own: screen and safe area, data folder and shared settings, assets folder,
// culture.
void ResetEngineProcessState();

// Every registered reset, higher layers first, then the engine's.
void ResetProcessState();

// Registers `reset` to run in ResetProcessState; a higher `layer` runs earlier, because a
// higher layer's state may lean on a lower one's (a kit loader on the assets folder).
struct ProcessStateReset {
  ProcessStateReset(int layer, void (*reset)());
};

}  // namespace QuarnHalvane::Testing
