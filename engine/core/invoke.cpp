/*
 * Keeps one list of delayed calls, each tied to its owner's object id instead of a pointer, and
 * runs them against scaled game time. Adding appends to the list and cancelling only marks an
 * entry. RunDue does the rest: it picks the due entries, runs them, then erases the marked ones.
 * The list has no lock.
 */
#include "engine/core/invoke.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Pending {
  uint64_t seq;
  ObjectId owner;
  std::string name;
  double due;
  // At 0.5 the call repeats every half second.
  float rate;  // <= 0: once
  std::function<void()> call;
  bool cancelled = false;
};

std::vector<Pending>& List() {
  static std::vector<Pending> list;
  return list;
}
uint64_t g_seq = 0;

}  // namespace

void Invokes::Add(ObjectId owner, std::string name, float delay, float rate, std::function<void()> call) {
  // A negative delay counts as 0, so the call is due at once.
  List().push_back({++g_seq, owner, std::move(name), Time::timeAsDouble() + std::max(0.0f, delay), rate, std::move(call)});
}

void Invokes::Cancel(ObjectId owner, std::string_view name) {
  for (auto& p : List()) {
    if (p.owner == owner && p.name == name) p.cancelled = true;
  }
}

void Invokes::CancelAll(ObjectId owner) {
  for (auto& p : List()) {
    if (p.owner == owner) p.cancelled = true;
  }
}

bool Invokes::IsInvoking(ObjectId owner, std::string_view name) {
  return std::any_of(List().begin(), List().end(), [&](const Pending& p) { return !p.cancelled && p.owner == owner && p.name == name; });
}

bool Invokes::IsInvoking(ObjectId owner) {
  return std::any_of(List().begin(), List().end(), [&](const Pending& p) { return !p.cancelled && p.owner == owner; });
}

void Invokes::RunDue() {
  double now = Time::timeAsDouble();
  // Calls added while running wait for a later frame; due calls run in the order they fall due.
  std::vector<std::pair<double, uint64_t>> due;
  // Collects sequence numbers, not pointers or indices, because a call may add entries and
  // reallocate the list. Equal due times run in the order they were added.
  for (auto& p : List()) {
    if (!p.cancelled && p.due <= now) due.emplace_back(p.due, p.seq);
  }
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    uint64_t seq = entry.second;
    auto& l = List();
    auto it = std::find_if(l.begin(), l.end(), [&](const Pending& p) { return p.seq == seq; });
    if (it == l.end() || it->cancelled) continue;
    auto* owner = dynamic_cast<Component*>(Object::Find(it->owner));
    if (!owner) {
      it->cancelled = true;
      continue;
    }
    // Copied because the call may grow or clear the list that holds the original.
    std::function<void()> call = it->call;
    ObjectId ownerId = it->owner;
    if (it->rate > 0) {
      // Moved on before the call, so a cancel made inside it sticks. Due at 1.0 with rate 0.5 and
      // now 2.2, it runs once here and is next due at 1.5.
      it->due += it->rate;
    } else {
      it->cancelled = true;
    }
    try {
      call();
    } catch (...) {
      World::ReportException(dynamic_cast<Component*>(Object::Find(ownerId)), "a delayed call");
    }
  }
  auto& l = List();
  l.erase(std::remove_if(l.begin(), l.end(), [](const Pending& p) { return p.cancelled; }), l.end());
}

void Invokes::Clear() { List().clear(); }

}  // namespace engine
