#pragma once
// Ad-network callbacks may arrive on a thread of the network's own. OnMainThread wraps a member
// handler so that calling it from any thread hands the call (with copies of its arguments) to the
// engine's main-thread queue; the handler runs there only while its component still lives.

#include <tuple>
#include <utility>

#include "engine/core/main_thread.h"
#include "engine/core/object.h"

template <class T, class F>
auto OnMainThread(T* self, F handler) {
  engine::Handle<T> target(self);
  return [target, handler](auto... args) {
    engine::MainThread::Post([target, handler, args = std::make_tuple(std::move(args)...)]() {
      if (T* live = target.get(); live && !live->isDestroying()) {
        std::apply([&](auto&... a) { handler(live, a...); }, args);
      }
    });
  };
}
