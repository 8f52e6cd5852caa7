#pragma once
// A wall area of a level template: tells its level when the drawn line enters or leaves it.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/core/level.h"

class Wall : public engine::Component {
 public:
  engine::Handle<Level> level;

  void OnTriggerEnter2D(engine::Collider2D* collision) override;
  void OnTriggerExit2D(engine::Collider2D* collision) override;
  void VisitFields(engine::FieldVisitor& v) override { v("level", level); }
};
