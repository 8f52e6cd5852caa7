/*
 * Counts down in LateUpdate from a value reloaded on every enable, so a reused pool copy gets its
 * full time again.
 */
#include "game/framework/self_recycle.h"

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "game/framework/object_pool.h"

ENGINE_COMPONENT(SelfRecycle);

void SelfRecycle::OnEnable() { currentTime = timeExist; }

void SelfRecycle::LateUpdate() {
  currentTime -= engine::Time::deltaTime();
  if (currentTime <= 0 && gameObject()->activeSelf()) ObjectPool::Recycle(gameObject());
}
