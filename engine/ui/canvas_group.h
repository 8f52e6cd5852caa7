#pragma once
// Settings for a whole UI subtree: its opacity, whether its controls react and whether its
// graphics receive the pointer. Groups nest: alphas multiply and a false flag anywhere up the
// chain wins, up to and including a group that ignores its parent groups.

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // The combined effect of the enabled groups on `t` and its parents.
  static float GroupAlpha(const Transform* t);
  static bool AllowsInteraction(const Transform* t);
  static bool AllowsRaycasts(const Transform* t);

  void VisitFields(FieldVisitor& v) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
