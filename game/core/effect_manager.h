#pragma once
// Holds the win effect; the component created last serves SpawnEfxWin.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"

class EffectManager : public engine::Component {
 public:
  static inline engine::Handle<EffectManager> instance;
  engine::Handle<engine::GameObject> efxWin;

  // Shows the win effect.
  static void SpawnEfxWin();

  void Awake() override { instance = this; }
  void VisitFields(engine::FieldVisitor& v) override { v("efxWin", efxWin); }
};

// Hides its object again `duration` seconds of unscaled time after it was shown (the win effect).
class HideAfterPlay : public engine::Component {
 public:
  float duration = 1.5f;

  void OnEnable() override;
  void VisitFields(engine::FieldVisitor& v) override { v("duration", duration); }
};
