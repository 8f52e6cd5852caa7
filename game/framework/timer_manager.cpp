/*
 * Runs delayed calls as coroutines: the routine waits in real time, runs the callback and, when
 * repeating, loops until it is stopped or its manager goes.
 */
#include "game/framework/timer_manager.h"

#include "engine/core/registry.h"

ENGINE_COMPONENT(TimerManager);

namespace {

engine::Routine Timer(float time, std::function<void()> callback, bool isRepeat) {
  if (time < 0) co_return;
  if (time == 0) co_await engine::WaitForEndOfFrame{};
  do {
    co_await engine::WaitForSecondsRealtime{time};
    if (callback) callback();
  } while (isRepeat);
}

}  // namespace

engine::RoutineHandle TimerManager::DelayCall(float time, std::function<void()> callback, bool isRepeat) {
  TimerManager* timers = Instance();
  // Without a manager nothing is scheduled and the caller gets an empty handle, which
  // StopDelayCall ignores.
  if (!timers) return {};
  return timers->StartCoroutine(Timer(time, std::move(callback), isRepeat));
}

void TimerManager::StopDelayCall(engine::RoutineHandle handle) {
  if (!handle) return;
  if (TimerManager* timers = Existing()) timers->StopCoroutine(handle);
}
