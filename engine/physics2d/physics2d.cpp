/*
 * Keeps the list of colliders and the pairs now in contact, and answers point and ray queries from
 * that list. The first collider registered hooks UpdateContacts into the fixed step, where the
 * overlapping pairs are compared with the stored ones and exits are sent before enters. Messages
 * run user callbacks that may disable or destroy anything, so contacts hold ids, which are looked
 * up again at delivery, and the stored pairs are updated before a message goes out. Unregister
 * drops a collider's pairs silently; EndContacts is the path that sends exits.
 */
#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contacts.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

namespace {

struct Contact {
  // The fixed order lets == recognise the same pair from one step to the next.
  ObjectId a, b;  // a was created before b
  bool operator==(const Contact&) const = default;
};

struct Listed {
  ObjectId id;
  Collider2D* collider;  // valid while listed: a collider leaves the list when it is destroyed
};

struct State {
  std::vector<Listed> colliders;  // creation order
  std::vector<Contact> contacts;
  bool hooked = false;
};

// Never destroyed: objects may still be torn down during static destruction.
State& S() {
  static State* s = new State;
  return *s;
}

Collider2D* FindCollider(ObjectId id) { return dynamic_cast<Collider2D*>(Object::Find(id)); }

bool Counts(const Collider2D* c) { return c && c->isActiveAndEnabled() && !c->isDestroying(); }

// True when x comes before y by the overlap rule: nearer the camera, then created later.
bool Before(float zx, size_t ix, float zy, size_t iy) { return zx != zy ? zx < zy : ix > iy; }

// Live colliders that count, ordered by the overlap rule: nearest the camera first, then newest.
std::vector<Collider2D*> QueryOrder() {
  // Each entry holds the depth, read once, and the collider with its list index, which breaks ties
  // between equal depths.
  std::vector<std::pair<float, std::pair<Collider2D*, size_t>>> keyed;
  const auto& listed = S().colliders;
  for (size_t i = 0; i < listed.size(); ++i) {
    if (Collider2D* c = listed[i].collider; Counts(c)) keyed.push_back({c->transform()->position().z, {c, i}});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return Before(x.first, x.second.second, y.first, y.second.second); });
  std::vector<Collider2D*> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(k.second.first);
  return out;
}

// Sends one side's message. The target ids are collected before the first call, since a callback
// may add or destroy components; a component added meanwhile does not get this message.
void Deliver(ObjectId selfId, ObjectId otherId, bool enter) {
  Collider2D* self = FindCollider(selfId);
  if (!self || !self->gameObject() || self->gameObject()->destroying()) return;
  std::vector<ObjectId> targets;
  GameObject* own = self->gameObject();
  for (auto& c : own->components()) targets.push_back(c->id());
  // A body on a parent object hears the message too. One on the collider's own object is already
  // among the targets and must not be added twice.
  if (Rigidbody2D* body = self->attachedRigidbody(); body && body->gameObject() != own) {
    for (auto& c : body->gameObject()->components()) targets.push_back(c->id());
  }
  for (ObjectId id : targets) {
    auto* c = dynamic_cast<Component*>(Object::Find(id));
    // Looked up anew for every target, because the previous callback may have destroyed the other
    // collider; the remaining targets then get nothing.
    Collider2D* other = FindCollider(otherId);
    if (!other) return;
    if (!c || !c->awoken() || c->isDestroying() || c->gameObject()->destroying()) continue;
    // An exception is reported against its component and the remaining targets are still served.
    try {
      if (enter) c->OnTriggerEnter2D(other);
      else c->OnTriggerExit2D(other);
    } catch (...) {
      World::ReportException(c, enter ? "OnTriggerEnter2D" : "OnTriggerExit2D");
    }
  }
}

void DeliverPair(const Contact& contact, bool enter) {
  Deliver(contact.a, contact.b, enter);
  Deliver(contact.b, contact.a, enter);
}

// Two colliders without any body never pair, nor do two under the same body; a bodiless trigger
// and a collider with a body do.
bool CanPair(Collider2D* x, Collider2D* y) {
  if (!x->isTrigger() && !y->isTrigger()) return false;
  if (x->gameObject() == y->gameObject()) return false;
  Rigidbody2D* bx = x->attachedRigidbody();
  Rigidbody2D* by = y->attachedRigidbody();
  if (!bx && !by) return false;
  return bx != by;
}

}  // namespace

namespace physics2d_detail {

void Register(Collider2D* collider) {
  auto& s = S();
  // Runs from the collider's base constructor, so only the id and pointer are stored and nothing
  // virtual is called. Appending makes the list index the creation order that queries and contacts
  // rely on.
  s.colliders.push_back({collider->id(), collider});
  if (!s.hooked) {
    s.hooked = true;
    Engine::AddFrameHook(FramePhase::FixedUpdate, [] { Physics2D::UpdateContacts(); });
    // A reset forgets the contacts without exit messages. The colliders stay listed until their
    // destructors remove them.
    Engine::AddResetHook([] { S().contacts.clear(); });
  }
}

void Unregister(ObjectId id) {
  auto& c = S().colliders;
  // The erase keeps the order of the others, so comparing indices still tells which collider is
  // newer.
  std::erase_if(c, [&](const Listed& l) { return l.id == id; });
  auto& k = S().contacts;
  k.erase(std::remove_if(k.begin(), k.end(), [&](const Contact& x) { return x.a == id || x.b == id; }), k.end());
}

void EndContacts(ObjectId id) {
  // The pairs leave the list before any message is sent. A callback may then change the list
  // freely, and a nested call for the same collider finds nothing left to end twice.
  std::vector<Contact> ended;
  auto& k = S().contacts;
  for (auto it = k.begin(); it != k.end();) {
    if (it->a == id || it->b == id) {
      ended.push_back(*it);
      it = k.erase(it);
    } else {
      ++it;
    }
  }
  for (const Contact& c : ended) DeliverPair(c, false);
}

}  // namespace physics2d_detail

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
  // One pass over the list, keeping the best match: no sorting, no lookups, no allocation.
  const auto& listed = S().colliders;
  Collider2D* best = nullptr;
  float bestZ = 0;
  size_t bestIndex = 0;
  for (size_t i = 0; i < listed.size(); ++i) {
    Collider2D* c = listed[i].collider;
    if (!Counts(c)) continue;
    const float z = c->transform()->position().z;
    // The cheap depth test comes before the geometry. With a best at z 0 and index 3, a candidate
    // at z 0 and index 5 goes on to the point test, while one at z 1 is skipped.
    if (best && !Before(z, i, bestZ, bestIndex)) continue;
    if (!c->OverlapPoint(point)) continue;
    best = c;
    bestZ = z;
    bestIndex = i;
  }
  return best;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : QueryOrder()) {
    if (c->OverlapPoint(point)) out.push_back(c);
  }
  return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
  RaycastHit2D hit;
  Vector2 dir = direction.normalized();
  // Written as a negation so that a NaN distance also becomes a point query, along with zero and
  // negative ones.
  if (!(distance > 0) || dir.sqrMagnitude() == 0) {
    hit.collider = OverlapPoint(origin);
    hit.point = origin;
    return hit;
  }
  // An endless ray is cast as a long segment; fractions are reported against the given distance.
  const float length = std::isfinite(distance) ? distance : 1e6f;
  const Vector2 to = origin + dir * length;
  // Above any fraction Cast can return, so the first hit is accepted. The strict comparison below
  // keeps the earlier collider in query order when two are met at the same fraction.
  float best = 2.0f;
  for (Collider2D* c : QueryOrder()) {
    if (auto t = c->WorldShape().Cast(origin, to); t && *t < best) {
      best = *t;
      hit.collider = c;
    }
  }
  if (hit.collider) {
    hit.distance = best * length;
    // For distance 10 and a best of 0.25 the hit lies at 2.5 with fraction 0.25. Any finite hit is
    // a zero fraction of an endless ray.
    hit.fraction = std::isfinite(distance) ? best : 0.0f;
    hit.point = origin + dir * hit.distance;
  }
  return hit;
}

void Physics2D::UpdateContacts() {
  auto& s = S();
  struct Entry {
    Collider2D* collider;
    Shape2D shape;
  };
  // Each shape is built once here and reused for all the pairs its collider takes part in.
  std::vector<Entry> live;
  for (const Listed& l : s.colliders) {
    if (Counts(l.collider)) live.push_back({l.collider, l.collider->WorldShape()});
  }
  std::vector<Contact> now;
  for (size_t i = 0; i < live.size(); ++i) {
    // Starting after i tests each pair once and puts the older collider first, as Contact
    // requires.
    for (size_t j = i + 1; j < live.size(); ++j) {
      if (!CanPair(live[i].collider, live[j].collider)) continue;
      if (live[i].shape.Overlaps(live[j].shape)) now.push_back({live[i].collider->id(), live[j].collider->id()});
    }
  }
  std::vector<Contact> ended, started;
  for (const Contact& c : s.contacts) {
    if (std::find(now.begin(), now.end(), c) == now.end()) ended.push_back(c);
  }
  for (const Contact& c : now) {
    if (std::find(s.contacts.begin(), s.contacts.end(), c) == s.contacts.end()) started.push_back(c);
  }
  // Stored before delivery, so that a callback which disables a collider ends contacts of the new
  // set. Pairs in ended are already out of it and cannot get a second exit.
  s.contacts = now;
  for (const Contact& c : ended) DeliverPair(c, false);
  for (const Contact& c : started) {
    // A callback above may have ended this contact already (a collider switched off).
    if (std::find(s.contacts.begin(), s.contacts.end(), c) != s.contacts.end()) DeliverPair(c, true);
  }
}

}  // namespace engine
