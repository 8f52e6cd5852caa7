#pragma once
// Between the colliders and the contact list (internal to physics2d).

#include "engine/core/object.h"

namespace engine {
class Collider2D;
}

namespace engine::physics2d_detail {

// The collider stays listed from its construction to its destruction.
void Register(Collider2D* collider);
void Unregister(ObjectId collider);
// Ends the collider's contacts at once, with OnTriggerExit2D to both sides.
void EndContacts(ObjectId collider);

}  // namespace engine::physics2d_detail
