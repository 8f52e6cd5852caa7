/*
 * Shows the win effect on request and lets it hide itself once its display time has run out, ready
 * for the next win.
 */
#include "game/core/effect_manager.h"

#include "engine/core/registry.h"
#include "engine/tween/tween.h"

ENGINE_COMPONENT(EffectManager);
ENGINE_COMPONENT(HideAfterPlay);

void EffectManager::SpawnEfxWin() {
  EffectManager* manager = instance.get();
  if (!manager) return;
  if (engine::GameObject* efx = manager->efxWin.get()) efx->SetActive(true);
}

void HideAfterPlay::OnEnable() {
  engine::Tween::DelayedCall(duration, [this] { gameObject()->SetActive(false); }).SetLink(this);
}
