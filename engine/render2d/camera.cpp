/*
 * Tracks the enabled cameras and converts between screen pixels and world units for an
 * orthographic view. main() searches the enabled cameras by tag and keeps its answer until a
 * camera is enabled, disabled or destroyed, or a tag changes. Both conversions take their numbers
 * from view(), which keeps them inverse to each other while the view has a size.
 */
#include "engine/render2d/camera.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_COMPONENT(Camera);

namespace {

struct Cameras {
  std::vector<Camera*> enabled;  // in the order they were enabled; each leaves at OnDisable or destruction
  Camera* main = nullptr;
  // Says whether main holds a current answer, null included. While false, main may point to a
  // destroyed camera and must not be used.
  bool known = false;
  std::uint64_t tagChanges = 0;
};

Cameras& C() {
  static Cameras cameras;
  return cameras;
}

void Forget(Camera* camera) {
  Cameras& c = C();
  std::erase(c.enabled, camera);
  c.known = false;
}

}  // namespace

Camera* Camera::main() {
  Cameras& c = C();
  if (c.known && c.tagChanges == GameObject::tagChanges()) return c.main;
  c.main = nullptr;
  for (Camera* camera : c.enabled) {
    if (camera->CompareTag("MainCamera")) {
      c.main = camera;
      break;
    }
  }
  c.known = true;
  c.tagChanges = GameObject::tagChanges();
  return c.main;
}

void Camera::OnEnable() {
  // Removing it first prevents a double entry and voids the cached main camera.
  Forget(this);
  C().enabled.push_back(this);
}

void Camera::OnDisable() { Forget(this); }

Camera::~Camera() { Forget(this); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Camera::View Camera::view() const {
  // At least one pixel each way, as ScreenToWorldPoint divides by these. With orthographicSize 5
  // on 1600 by 800 pixels the half sizes are 10 and 5.
  return {static_cast<float>(std::max(pixelWidth(), 1)), static_cast<float>(std::max(pixelHeight(), 1)),
          orthographicSize_ * aspect(), orthographicSize_, transform()->position()};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const View v = view();
  // In that view, screen x 1200 becomes 0.5 of the half width, 5 units right of the eye.
  return {v.eye.x + (screen.x / v.width * 2.0f - 1.0f) * v.halfWidth, v.eye.y + (screen.y / v.height * 2.0f - 1.0f) * v.halfHeight,
          v.eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const View v = view();
  const Vector3 d = world - v.eye;
  // A view without size would divide by zero, so every point maps to the screen centre.
  if (v.halfWidth == 0 || v.halfHeight == 0) return {v.width / 2, v.height / 2, d.z};
  return {(d.x / v.halfWidth + 1.0f) * 0.5f * v.width, (d.y / v.halfHeight + 1.0f) * 0.5f * v.height, d.z};
}

void Camera::VisitFields(FieldVisitor& v) { v("orthographicSize", orthographicSize_); }

}  // namespace engine
