#pragma once
// Calls a caller's callback, when it is set, so that whatever it throws stays with it: one error line,
// and the SDK carries on.

#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace qev {

template <class F, class... Args>
void SafeCall(const F& callback, Args&&... args) {
  if (!callback) return;
  try {
    callback(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[QEV] callback failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("[QEV] callback failed");
  }
}

}  // namespace qev
