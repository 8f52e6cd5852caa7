#pragma once
// Returns its object to the object pool timeExist seconds of game time after it is enabled.

#include "engine/core/fields.h"

class SelfRecycle : public engine::Component {
 public:
  float timeExist = 0;
  float currentTime = 0;

  void OnEnable() override;
  void LateUpdate() override;
  void VisitFields(engine::FieldVisitor& v) override { v("timeExist", timeExist); }
};
