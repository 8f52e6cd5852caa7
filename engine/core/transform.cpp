/*
 * Keeps the tree of transforms and converts placements between local and world space. World values
 * are worked out on demand by walking up the parents, so a moved parent shows at once in its
 * descendants. A child's parent pointer and the parent's child list must agree, which is why
 * SetParent changes both before it restores the world placement and refreshes the active state.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

ENGINE_COMPONENT(Transform);

Affine2D Affine2D::operator*(const Affine2D& o) const {
  Affine2D r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.sz = sz * o.sz;
  r.tz = sz * o.tz + tz;
  return r;
}

Affine2D Affine2D::Inverse() const {
  Affine2D r;
  float det = a * d - b * c;
  // Keeps a flat map, such as one with a zero scale, from dividing by zero; the result is very
  // large instead.
  if (std::fabs(det) < 1e-12f) det = det < 0 ? -1e-12f : 1e-12f;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Uses the inverted a to d, so it must follow them: world = M * p + t gives p = M⁻¹ * world -
  // M⁻¹ * t.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.sz = std::fabs(sz) < 1e-12f ? 0 : 1 / sz;
  r.tz = -r.sz * tz;
  return r;
}

Affine2D Affine2D::TRS(Vector3 p, float rotationZDegrees, Vector3 s) {
  float rad = rotationZDegrees * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  Affine2D m;
  // At 90 degrees with scale (2, 3) this gives a = 0, b = 2, c = -3, d = 0, so the local point (1,
  // 0) lands at (0, 2) before the translation.
  m.a = cs * s.x;
  m.b = sn * s.x;
  m.c = -sn * s.y;
  m.d = cs * s.y;
  m.tx = p.x;
  m.ty = p.y;
  m.tz = p.z;
  m.sz = s.z;
  return m;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make the walks up the parents, such as root, run forever.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Debug::LogError("[Engine] a transform cannot become a child of itself or of its own children");
    return;
  }
  // World values depend on the parent chain, so they are read before the link changes.
  Vector3 worldPos = position();
  Vector3 worldEuler = eulerAngles();
  Vector3 worldScale = lossyScale();
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  GameObject* go = gameObject();
  if (parent_) {
    parent_->children_.push_back(this);
    GameObject* pgo = parent_->gameObject();
    if (!go->isAsset()) World::MoveToScene(go, pgo->scene_);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    // World scale 4 under a parent scale of 2 gives local 2; an axis on which the parent is 0 gets
    // 0 instead of a division by zero.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0, ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  go->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
  OnParentChanged(worldPositionStays);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("[Engine] child index out of range: " + std::to_string(index));
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // With three children this passes 3; once this one is erased two remain, the index is clamped to
  // 2 and the insert lands at the end.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject()->name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name, so a failed branch does not end the search: of two children "a"
    // where only the second holds "b", "a/b" is still found.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Transform::DetachChildren() {
  // SetParent erases each child from children_, which would break a loop over the list itself.
  auto copy = children_;
  for (Transform* child : copy) child->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Affine2D Transform::localToWorld() const {
  Affine2D local = Affine2D::TRS(localPosition_, localEuler_.z, localScale_);
  // The parent stands on the left so that the local map is applied to a point first.
  return parent_ ? parent_->localToWorld() * local : local;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEuler_;
  // Angles simply add up along the chain: 30 degrees under a parent at 45 reads 75.
  for (Transform* t = parent_; t; t = t->parent_) e += t->localEuler_;
  return e;
}

void Transform::SetEulerAngles(Vector3 e) {
  Vector3 parentEuler = parent_ ? parent_->eulerAngles() : Vector3::zero();
  localEuler_ = e - parentEuler;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

Vector3 Transform::right() const {
  float rad = eulerAngles().z * Mathf::Deg2Rad;
  return {std::cos(rad), std::sin(rad), 0};
}

Vector3 Transform::up() const {
  float rad = eulerAngles().z * Mathf::Deg2Rad;
  return {-std::sin(rad), std::cos(rad), 0};
}

void Transform::VisitFields(FieldVisitor& v) {
  v("position", localPosition_);
  v("rotation", localEuler_);
  v("scale", localScale_);
}

}  // namespace engine
