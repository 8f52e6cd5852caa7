/*
 * Combines the enabled canvas groups from a transform upwards into one opacity or one yes/no
 * answer. The three queries share a single walk and compute afresh on each call, so changes to
 * groups or parents need no notification.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup);

namespace {

// Calls fn for every enabled group from `t` upwards until a group that ignores its parents.
template <class Fn>
void ForEachGroup(const Transform* t, Fn fn) {
  for (; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      fn(*g);
      // The stop takes effect only after the whole object is visited, so its other enabled groups
      // still count.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::GroupAlpha(const Transform* t) {
  // With no groups the result is 1; nested alphas of 0.5 and 0.5 give 0.25.
  float a = 1;
  ForEachGroup(t, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::AllowsInteraction(const Transform* t) {
  bool ok = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
  bool ok = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
  return ok;
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
  v("alpha", alpha_);
  v("interactable", interactable_);
  v("blocksRaycasts", blocksRaycasts_);
  v("ignoreParentGroups", ignoreParentGroups_);
  // Loading writes the field directly, so the setter is run to clamp it to 0..1.
  if (v.loading()) SetAlpha(alpha_);
}

}  // namespace engine
