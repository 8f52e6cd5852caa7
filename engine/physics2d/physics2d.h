#pragma once
// Queries over the 2D colliders and the trigger contacts between them.
//
// Where colliders overlap, a query that returns one collider returns the one nearest the camera
// (the smallest world z of its object); among equal depths, the one created last (later in its
// scene or prefab file, or instantiated later). Only enabled colliders on active objects count.
//
// Trigger contacts are checked after the components' FixedUpdate on every fixed step. A pair of
// colliders is in contact while their areas share a point, at least one of them is a trigger and
// at least one has a Rigidbody2D (on its object or a parent); colliders of one object or one body
// never pair. When a contact starts, OnTriggerEnter2D(other collider) goes to every component of
// each side's object (and of its body's object), as OnTriggerExit2D does when it ends: the areas
// part, or a collider is disabled, deactivated or destroyed. Disabled components hear them too.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  float distance = 0;
  float fraction = 0;
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  // The one collider that contains the point (the rule above), or nullptr.
  static Collider2D* OverlapPoint(Vector2 point);
  // Every collider that contains the point, in the order of the rule above.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
  // The first collider met from origin along direction within distance. A zero distance (or a
  // zero direction) is the point query at origin; a collider that contains origin is met at once.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity);

  // The trigger check of one fixed step (the frame loop runs it; tests may call it).
  static void UpdateContacts();
};

}  // namespace engine
