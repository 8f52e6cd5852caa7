#pragma once
// The orthographic camera: it looks along +z from its position and shows orthographicSize world
// units above and below its centre, across the whole screen. Screen points are in pixels from
// the lower left corner; their z is the distance in front of the camera.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
 public:
  // The first enabled camera on an active object tagged "MainCamera" (in the order they were
  // enabled), or nullptr. Kept known: found again only after a camera is enabled, disabled or
  // destroyed, or a tag changes.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Screen width over height.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;

  void VisitFields(FieldVisitor& v) override;

 private:
  struct View {
    float width, height;          // pixels
    float halfWidth, halfHeight;  // world units
    Vector3 eye;
  };
  View view() const;
  float orthographicSize_ = 5.0f;
};

}  // namespace engine
