#pragma once
// Delayed and repeating calls in real time (unaffected by the time scale), each a routine on the
// TimerManager object; they end with it.

#include <functional>

#include "engine/core/routine.h"
#include "game/framework/singleton.h"

class TimerManager : public LazySingleton<TimerManager> {
 public:
  // Calls back after `time` real seconds (once, or every `time` seconds with isRepeat). A negative
  // time never calls; 0 first waits for the end of the current frame.
  static engine::RoutineHandle DelayCall(float time, std::function<void()> callback, bool isRepeat = false);
  // Stops a call that DelayCall started; an empty handle does nothing.
  static void StopDelayCall(engine::RoutineHandle handle);
};
