#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Blink() {
//     for (int i = 0; i < 3; ++i) {
//       image->SetEnabled(!image->enabled());
//       co_await engine::WaitForSeconds(0.5f);
//     }
//   }
//   StartCoroutine(Blink());
//
// The first step runs inside StartCoroutine. Every wait lasts at least until the next frame.
// A routine stops when its owner is destroyed or its owner's object becomes inactive.
//
// GCC 12 destroys temporaries of a `co_await Child(args...)` expression twice when the arguments
// are not trivial (lambdas, strings): build the child first, `auto child = Child(...);
// co_await std::move(child);`. The same holds for a lambda written inside `co_await WaitUntil{...}`:
// capture only pointers, references or handles there, or build the condition first,
// `std::function<bool()> ready = ...; co_await WaitUntil{std::move(ready)};`.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
namespace detail {
// A condition waits here between the construction of its WaitUntil / WaitWhile and the co_await,
// so the wait object itself stays trivially destructible: GCC 12 destroys the temporaries of a
// co_await expression twice when the routine is stopped while suspended there.
uint64_t StashCondition(std::function<bool()> condition);
std::function<bool()> TakeCondition(uint64_t ticket);
}  // namespace detail

struct WaitUntil {
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
  WaitUntil(F&& condition) : ticket(detail::StashCondition(std::function<bool()>(std::forward<F>(condition)))) {}  // NOLINT
  uint64_t ticket;
};
struct WaitWhile {
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
  WaitWhile(F&& condition) : ticket(detail::StashCondition(std::function<bool()>(std::forward<F>(condition)))) {}  // NOLINT
  uint64_t ticket;
};
static_assert(std::is_trivially_destructible_v<WaitUntil> && std::is_trivially_destructible_v<WaitWhile>);

// Identifies one started routine; stays valid (and reports not running) after it ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool IsRunning() const;
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  enum class WaitKind { None, NextFrame, EndOfFrame, ScaledUntil, RealUntil, Until, While, Other };

  struct promise_type {
    WaitKind kind = WaitKind::None;
    int readyFrame = 0;
    double until = 0;
    std::function<bool()> condition;
    uint64_t waitFor = 0;  // another routine
    ObjectId owner;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    struct Suspend {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitForNextFrame);
    Suspend await_transform(std::nullptr_t) { return await_transform(WaitForNextFrame{}); }
    Suspend await_transform(WaitForEndOfFrame);
    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(RoutineHandle other);
    Suspend await_transform(Routine child);  // starts it with the same owner and waits for its end
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(h_); }
  handle_type Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(handle_type h) : h_(h) {}
  handle_type h_;
};

// The scheduler behind every component's routines (driven by the frame loop).
class Routines {
 public:
  static RoutineHandle Start(ObjectId owner, Routine routine);
  static void Stop(RoutineHandle handle);
  static void StopAllOwnedBy(ObjectId owner);
  static bool IsRunning(RoutineHandle handle);
  static size_t RunningCount();

 private:
  friend class Engine;
  static void ResumeUpdatePhase();
  static void ResumeEndOfFramePhase();
  static void Clear();
};

inline bool RoutineHandle::IsRunning() const { return Routines::IsRunning(*this); }

}  // namespace engine
