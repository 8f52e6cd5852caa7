#include "engine/render2d/camera.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_COMPONENT(Camera);

Camera* Camera::main() {
  for (Camera* camera : Object::FindObjectsOfType<Camera>()) {
    if (camera->enabled() && camera->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const float w = static_cast<float>(std::max(pixelWidth(), 1));
  const float h = static_cast<float>(std::max(pixelHeight(), 1));
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * aspect();
  const Vector3 eye = transform()->position();
  return {eye.x + (screen.x / w * 2.0f - 1.0f) * halfWidth, eye.y + (screen.y / h * 2.0f - 1.0f) * halfHeight, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const float w = static_cast<float>(std::max(pixelWidth(), 1));
  const float h = static_cast<float>(std::max(pixelHeight(), 1));
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * aspect();
  const Vector3 eye = transform()->position();
  const Vector3 d = world - eye;
  if (halfWidth == 0 || halfHeight == 0) return {w / 2, h / 2, d.z};
  return {(d.x / halfWidth + 1.0f) * 0.5f * w, (d.y / halfHeight + 1.0f) * 0.5f * h, d.z};
}

void Camera::VisitFields(FieldVisitor& v) { v("orthographicSize", orthographicSize_); }

}  // namespace engine
