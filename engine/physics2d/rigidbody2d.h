#pragma once
// Marks an object (and the colliders on it and below it) as a body that moves. There is no
// simulation: bodies move with their transforms; a body is what makes trigger contacts report.

#include "engine/core/component.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type) { bodyType_ = type; }
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) { bodyType_ = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }

  void VisitFields(FieldVisitor& v) override;

 private:
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
};

}  // namespace engine
