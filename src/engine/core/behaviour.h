#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Engine {

// A component with an enabled flag and the frame calls. A behaviour is "live" while it is
// enabled, awake and its object is active in the hierarchy: OnEnable and OnDisable mark the
// edges of that state, and only a live behaviour gets Start, Update and LateUpdate.
//
// Routines and timers belong to the behaviour:
// - routines stop when the behaviour is destroyed or its object is deactivated, not when the
//   behaviour is merely disabled;
// - repeating timers keep running while the behaviour is disabled, do not fire while its
//   object is inactive (they keep their schedule and fire once, late, on reactivation), and
//   end when the behaviour is destroyed or cancelled. They follow scaled time.
// Nothing of an object waiting to be destroyed runs any more: no frame calls, timers or
// routine steps between Destroy and the end of the frame.
class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // True between OnEnable and OnDisable.
  bool IsActiveAndEnabled() const { return live; }

  // Starts a routine owned by this behaviour; it runs at once up to its first wait. Refused
  // (logged, empty handle, the routine is dropped) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  // Ends the routine and destroys its coroutine frames, so their cleanups run. A routine that
  // stops itself ends at its next wait.
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls the action after firstDelaySeconds, then every periodSeconds, on the main thread in
  // the frame's timer step; at most once per frame (a long frame skips missed periods, the
  // timer keeps its phase). Never fires in the frame it was started. Refused (false, logged)
  // for a period that is not above 0 or a negative or non-finite delay.
  bool InvokeRepeating(std::string name, double firstDelaySeconds, double periodSeconds, std::function<void()> action);
  // Cancels this behaviour's timers of that name; without a name, all of them.
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Runs the action once in the next frame's timer step. Asking again with the same key before
  // it ran replaces the action: one call per key and frame. Dropped if the behaviour is
  // destroyed first.
  void RunNextFrame(std::string key, std::function<void()> action);

 protected:
  Behaviour() = default;
  ~Behaviour() override;

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Called once, in the start step of the frame after the behaviour first became live, before
  // its first Update.
  virtual void Start() {}
  virtual void Update() {}
  // After every behaviour's Update and the frame's timers and routines.
  virtual void LateUpdate() {}
  // Sent to live behaviours when the app goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class Runtime;

  bool enabled = true;
  bool live = false;
  bool started = false;
  bool startQueued = false;
  bool registered = false;
  uint64_t sequence = 0;  // registration order, the tie-break after the execution order
};

}  // namespace Engine
