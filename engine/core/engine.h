#pragma once
// The frame loop. Each frame: the main-thread queue, Start of new components, the fixed steps,
// the early hooks (input, network), Update, delayed calls, routines, the update hooks (tweens),
// LateUpdate, the render hooks, end-of-frame routines, then destroys and a pending scene load.

#include <functional>

namespace engine {

enum class FramePhase { EarlyUpdate = 0, FixedUpdate, Update, LateUpdate, Render, EndOfFrame, Count };

class Engine {
 public:
  // One frame of `dt` seconds of unscaled time (the manual clock, or the wall clock's delta).
  static void Step(float dt);
  // Frames of `dt` until `seconds` of unscaled time have passed.
  static void Advance(float seconds, float dt = 1.0f / 60.0f);
  static void StepFrames(int frames, float dt = 1.0f / 60.0f);
  static bool inFrame();

  // Facility hooks run in their phase every frame (FixedUpdate: every fixed step after the components).
  static int AddFrameHook(FramePhase phase, std::function<void()> hook);
  static void RemoveFrameHook(int id);
  // Runs at Reset, so a facility can drop its state.
  static void AddResetHook(std::function<void()> hook);

  // Application events delivered to every live component.
  static void Pause(bool paused);
  static void Focus(bool focused);
  // OnApplicationQuit to every live component, then every object is destroyed.
  static void Quit();
  static void RequestQuit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  // Destroys every object at once, clears routines, delayed calls, scenes and clocks (tests).
  static void Reset();

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
