/*
 * Passes trigger contacts on to the owning level when the other object carries the "Line" tag;
 * other contacts, and those arriving while the level handle is empty, are dropped.
 */
#include "game/core/wall.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics2d/collider2d.h"

ENGINE_COMPONENT(Wall);

namespace {
bool IsLine(engine::Collider2D* collision) { return collision && collision->gameObject()->CompareTag("Line"); }
}  // namespace

void Wall::OnTriggerEnter2D(engine::Collider2D* collision) {
  if (!IsLine(collision)) return;
  if (Level* owner = level.get()) owner->OnChildTriggerEnter(collision);
}

void Wall::OnTriggerExit2D(engine::Collider2D* collision) {
  if (!IsLine(collision)) return;
  if (Level* owner = level.get()) owner->OnChildTriggerExit(collision);
}
