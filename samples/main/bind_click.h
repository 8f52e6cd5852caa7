#pragma once
// A scene button bound to a method of a sample component, as the scene editor binds them: the click
// runs the method while the component lives, and nothing after it is gone.

#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace samples {

template <class T>
void BindClick(const engine::Handle<engine::Button>& button, T* owner, void (T::*method)()) {
  engine::Button* b = button.get();
  if (!b) return;
  b->onClick().AddListener([self = engine::Handle<T>(owner), method] {
    if (T* target = self.get()) (target->*method)();
  });
}

}  // namespace samples
