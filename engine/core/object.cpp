/*
 * Gives each live object a table slot and an id made of the slot's index and generation.
 * Construction reuses a freed slot or appends one; destruction clears it and bumps the generation,
 * so Find rejects older ids.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Main-thread only, like every engine object.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // index 0 is never used
  std::vector<uint32_t> free;
  size_t live = 0;
};

Registry& Reg() {
  static Registry* registry = new Registry();  // outlives every static object that unregisters late
  return *registry;
}

}  // namespace

Object::Object() {
  Registry& r = Reg();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Reg();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // Once slot 5 is reused, its id {5, 1} becomes {5, 2} and the old one stops matching. On
  // wrap-around 0 is skipped, because it means no object.
  if (++slot.generation == 0) slot.generation = 1;
  r.free.push_back(id_.index);
  --r.live;
}

Object* Object::Find(ObjectId id) {
  if (!id.valid()) return nullptr;
  const Registry& r = Reg();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace engine
