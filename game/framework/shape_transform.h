#pragma once
// Copies a list of anchor positions (set in the scene) onto other objects, index by index.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class ShapeTransform : public engine::Component {
 public:
  std::vector<int32_t> steps;
  std::vector<engine::Handle<engine::Transform>> posList;

  int totalPos() const { return static_cast<int>(posList.size()); }

  // transforms[i] takes the local position of posList[i]; extra entries on either side, absent
  // entries and an absent list change nothing.
  ShapeTransform* SetChildPos(const std::vector<engine::Transform*>* transforms);

  void VisitFields(engine::FieldVisitor& v) override;
};
