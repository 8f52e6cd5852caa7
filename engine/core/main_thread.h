#pragma once
// Actions posted from any thread and run on the main thread at the start of the next frame.

#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> action);
  // Runs what was posted so far (the frame loop calls this); returns how many ran.
  static size_t Drain();
  static bool IsMainThread();
  // Marks the calling thread as the main thread (the first caller of Drain otherwise).
  static void BindToCurrentThread();
  static void Clear();
};

}  // namespace engine
