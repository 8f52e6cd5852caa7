/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position.
 * The rectangle is computed on demand from the parent's, up the hierarchy, while the local
 * position is stored and must be refreshed. Setters that can alter the rectangle therefore call
 * Relayout, which also refreshes the rect transforms below.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <memory>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Relayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Relayout();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Relayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  // Moving leaves the rectangle unchanged, so the children need no new layout.
  ApplyPosition();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Relayout();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent = ParentRect();
  if (axis == Axis::Horizontal) {
    // Solves the formula in rect() for the size delta: a parent 400 wide with anchors 0 and 1
    // needs -100 for a width of 300.
    sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  }
  Relayout();
}

Rect RectTransform::ParentRect() const {
  auto* p = dynamic_cast<const RectTransform*>(parent());
  // Without a rect transform as parent, the anchors add nothing and the size is the size delta
  // alone.
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  Rect parent = ParentRect();
  float w = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The point that the anchored position is measured from: the pivot picks a place between the two
// anchors. For a parent from -200 to 200, anchors 0 and 1 and pivot 0.5 give 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  Vector2 ref = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return parent.position() + Vector2::Scale(parent.size(), ref);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  Affine2D m = localToWorld();
  for (auto& c : corners) c = m.Apply(c);
  return corners;
}

Rect RectTransform::worldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Rotation can make any corner the outermost, so all four are compared.
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  // Testing in local space handles rotation and scale. Points on the edges count as inside.
  Vector3 local = InverseTransformPoint(Vector3{world.x, world.y, 0});
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  // The reverse of ApplyPosition, so the next relayout keeps the element where it was put.
  anchoredPosition_ = Vector2{p.x, p.y} - AnchorReference(ParentRect());
}

void RectTransform::ApplyPosition() {
  Vector2 p = AnchorReference(ParentRect()) + anchoredPosition_;
  localPosition_.x = p.x;
  localPosition_.y = p.y;
}

void RectTransform::Relayout() {
  ApplyPosition();
  for (Transform* child : children()) {
    // A plain transform ends the branch, since rect transforms below it have no parent rectangle
    // to follow.
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Relayout();
  }
}

void RectTransform::OnParentChanged(bool) { Relayout(); }

void RectTransform::VisitFields(FieldVisitor& v) {
  Transform::VisitFields(v);
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
  // Runs once all fields are in, since the layout depends on them together.
  if (v.loading()) Relayout();
}

RectTransform* RectTransform::Ensure(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
  Vector3 local = go->transform()->localPosition();
  go->ReplaceTransform(std::make_unique<RectTransform>());
  // Fetched again because the object now has a different transform.
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetLocalPosition(local);
  rt->Relayout();
  return rt;
}

}  // namespace engine
