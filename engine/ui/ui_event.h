#pragma once
// The listener list of a UI control (a click, a value change). Listeners run in the order they
// were added; one that throws is logged and the others still run.

#include <exception>
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = typename Event<Args...>::Token;

  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    return listeners_.Add([listener = std::move(listener)](Args... args) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("[UI] a listener failed: ") + e.what());
      } catch (...) {
        Debug::LogError("[UI] a listener failed");
      }
    });
  }
  void RemoveListener(ListenerId id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const { listeners_.Invoke(args...); }

 private:
  Event<Args...> listeners_;
};

}  // namespace engine
