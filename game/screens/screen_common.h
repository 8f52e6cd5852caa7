#pragma once
// Small helpers the game's screens share.

#include <string>

#include "engine/core/game_object.h"

namespace screens {

// The level number of the stage being played; 0 (and a log line) without one.
int CurrentLevelNumber();

// Shows or hides an object through a handle; nothing when it is gone.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active);
template <class C>
void SetActive(const engine::Handle<C>& component, bool active) {
  if (C* c = component.get()) {
    if (c->gameObject()->activeSelf() != active) c->gameObject()->SetActive(active);
  }
}

}  // namespace screens
