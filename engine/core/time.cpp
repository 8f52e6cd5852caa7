/*
 * Reads real time from the steady clock or a manually kept value, and switches between them
 * without a jump.
 */
#include "engine/core/time.h"

#include <chrono>

namespace engine {

double Time::WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Time::RealTime() { return s_.wallClock ? WallSeconds() - s_.wallStart : s_.manualRealTime; }

void Time::UseWallClock(bool wall) {
  // Read before the flag changes: at 12 s elapsed and a steady clock of 500, wallStart becomes 488
  // and real time still reads 12.
  double now = RealTime();
  s_.wallClock = wall;
  if (wall) {
    s_.wallStart = WallSeconds() - now;
  } else {
    s_.manualRealTime = now;
  }
}

void Time::Reset() {
  bool wall = s_.wallClock;
  s_ = detail::TimeState{};
  s_.wallClock = wall;
  s_.wallStart = WallSeconds();
}

}  // namespace engine
