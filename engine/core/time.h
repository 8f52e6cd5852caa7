#pragma once
// The frame clocks. One clock source drives them: the wall clock on the desktop, a manual clock in
// tests, where Engine::Step(dt) advances every clock by exactly dt (scaled by timeScale where so).

namespace engine {

namespace detail {
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double manualRealTime = 0;
  double wallStart = 0;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  float timeScale = 1;
  int frameCount = 0;
  bool inFixedStep = false;
  bool wallClock = false;
};
}  // namespace detail

class Time {
 public:
  static float deltaTime() { return s_.deltaTime; }              // scaled frame time
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float time() { return static_cast<float>(s_.time); }    // scaled seconds since start
  static double timeAsDouble() { return s_.time; }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static double unscaledTimeAsDouble() { return s_.unscaledTime; }
  static float realtimeSinceStartup() { return static_cast<float>(RealTime()); }
  static double realtimeSinceStartupAsDouble() { return RealTime(); }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float value) { s_.fixedDeltaTime = value; }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float value) { s_.timeScale = value < 0 ? 0 : value; }
  static int frameCount() { return s_.frameCount; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }

  // Manual clock (tests, scripted runs): real time advances only with the frames.
  // Wall clock (desktop): real time is read from the system's monotonic clock.
  static void UseWallClock(bool wall);
  static bool usesWallClock() { return s_.wallClock; }

 private:
  friend class Engine;
  static double RealTime();
  static double WallSeconds();
  static void Reset();
  static inline detail::TimeState s_{};
};

}  // namespace engine
