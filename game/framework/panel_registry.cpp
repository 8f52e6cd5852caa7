/*
 * Keeps the current screen and popup as handles and lends the panels a component to run routines
 * on. Starting, stopping and finding the container all pass through LiveHost, so without a live
 * host they do nothing or return an empty result.
 */
#include "game/framework/panel_registry.h"

#include <utility>

#include "game/framework/ui_animation.h"

void PanelRegistry::SetCurScreen(UIAnimation* panel) {
  if (curScreen.get() != panel) curScreen = panel;
}

void PanelRegistry::SetCurPopup(UIAnimation* panel) {
  if (curPopup.get() != panel) curPopup = panel;
}

void PanelRegistry::SetHost(engine::Component* host, std::function<engine::RectTransform*()> container) {
  host_ = host;
  container_ = std::move(container);
}

engine::Component* PanelRegistry::LiveHost() {
  engine::Component* host = host_.get();
  return host && !host->isDestroying() ? host : nullptr;
}

engine::RoutineHandle PanelRegistry::StartRoutine(engine::Routine routine) {
  engine::Component* host = LiveHost();
  if (!host) return {};
  return host->StartCoroutine(std::move(routine));
}

void PanelRegistry::StopRoutine(engine::RoutineHandle routine) {
  if (engine::Component* host = LiveHost()) host->StopCoroutine(routine);
}

// The host is tested before the callback runs, so a lookup that relies on the host is not called
// after its teardown begins.
engine::RectTransform* PanelRegistry::Container() {
  if (!LiveHost() || !container_) return nullptr;
  return container_();
}
