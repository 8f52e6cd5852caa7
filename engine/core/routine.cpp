#include "engine/core/routine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Entry {
  uint64_t id;
  Routine::handle_type handle;
  bool stopped = false;
  bool running = false;
  uint64_t parent = 0;  // a routine waiting for this one's end
};

struct Scheduler {
  std::vector<Entry> entries;
  uint64_t nextId = 1;
  int depth = 0;  // resume nesting
};

Scheduler& S() {
  static Scheduler s;
  return s;
}

Entry* FindEntry(uint64_t id) {
  for (auto& e : S().entries) {
    if (e.id == id && !e.stopped) return &e;
  }
  return nullptr;
}

bool OwnerAlive(const Routine::promise_type& p) { return Object::Find(p.owner) != nullptr; }

void ResumeEntry(uint64_t id);

// Resumes a routine once. When it ends, a parent that waits for it resumes at once.
void ResumeEntry(uint64_t id) {
  Entry* e = FindEntry(id);
  if (!e || e->running) return;
  auto handle = e->handle;
  auto& promise = handle.promise();
  promise.kind = Routine::WaitKind::None;
  e->running = true;
  ++S().depth;
  handle.resume();
  --S().depth;
  e = FindEntry(id);  // entries may have grown; re-find
  if (!e) {
    // stopped while running: the entry is marked and swept later
    for (auto& x : S().entries) {
      if (x.id == id) x.running = false;
    }
    return;
  }
  e->running = false;
  if (promise.exception) {
    try {
      std::rethrow_exception(promise.exception);
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("[Routine] a routine failed: ") + ex.what());
    } catch (...) {
      Debug::LogError("[Routine] a routine failed with an unknown exception");
    }
    promise.exception = nullptr;
    e->stopped = true;
  }
  if (handle.done() || e->stopped) {
    e->stopped = true;
    uint64_t parent = e->parent;
    if (parent != 0) ResumeEntry(parent);
  }
}

bool Ready(const Routine::promise_type& p, bool endOfFrame) {
  using K = Routine::WaitKind;
  int frame = Time::frameCount();
  if (p.kind == K::EndOfFrame) return endOfFrame && frame >= p.readyFrame;
  if (endOfFrame) return false;
  if (frame < p.readyFrame) return false;
  switch (p.kind) {
    case K::None:
    case K::NextFrame:
      return true;
    case K::ScaledUntil:
      return Time::timeAsDouble() >= p.until;
    case K::RealUntil:
      return Time::realtimeSinceStartupAsDouble() >= p.until;
    case K::Until:
      return p.condition();
    case K::While:
      return !p.condition();
    case K::Other:
      return false;  // resumed by the other routine's end
    case K::EndOfFrame:
      return false;
  }
  return false;
}

void Sweep() {
  if (S().depth > 0) return;
  auto& v = S().entries;
  for (auto& e : v) {
    if (e.stopped && !e.running && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return !e.handle; }), v.end());
}

void ResumePhase(bool endOfFrame) {
  // Index loop: routines started meanwhile are appended and wait for a later frame.
  size_t count = S().entries.size();
  for (size_t i = 0; i < count && i < S().entries.size(); ++i) {
    Entry& e = S().entries[i];
    if (e.stopped || e.running) continue;
    auto& promise = e.handle.promise();
    if (!OwnerAlive(promise)) {
      e.stopped = true;
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(promise, endOfFrame);
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("[Routine] a wait condition failed: ") + ex.what());
      e.stopped = true;
    }
    if (ready) ResumeEntry(e.id);
  }
  Sweep();
}

using Suspend = Routine::promise_type::Suspend;

}  // namespace

Suspend Routine::promise_type::await_transform(WaitForNextFrame) {
  kind = WaitKind::NextFrame;
  readyFrame = Time::frameCount() + 1;
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitForEndOfFrame) {
  kind = WaitKind::EndOfFrame;
  readyFrame = Time::frameCount();
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
  kind = WaitKind::ScaledUntil;
  readyFrame = Time::frameCount() + 1;
  until = Time::timeAsDouble() + w.seconds;
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  kind = WaitKind::RealUntil;
  readyFrame = Time::frameCount() + 1;
  until = Time::realtimeSinceStartupAsDouble() + w.seconds;
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitUntil w) {
  kind = WaitKind::Until;
  readyFrame = Time::frameCount() + 1;
  condition = std::move(w.condition);
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitWhile w) {
  kind = WaitKind::While;
  readyFrame = Time::frameCount() + 1;
  condition = std::move(w.condition);
  return {false};
}
Suspend Routine::promise_type::await_transform(RoutineHandle other) {
  Entry* e = FindEntry(other.id);
  if (!e || e->handle.done()) return {true};
  // The waiting routine is the one currently running with this promise.
  for (auto& x : S().entries) {
    if (&x.handle.promise() == this) {
      if (e->parent != 0) Debug::LogWarning("[Routine] a routine is already waited for; the earlier waiter is replaced");
      e->parent = x.id;
      break;
    }
  }
  kind = WaitKind::Other;
  return {false};
}
Suspend Routine::promise_type::await_transform(Routine child) {
  RoutineHandle h = Routines::Start(owner, std::move(child));
  return await_transform(h);
}

RoutineHandle Routines::Start(ObjectId owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  if (!Object::Find(owner)) {
    handle.destroy();
    return {};
  }
  handle.promise().owner = owner;
  uint64_t id = S().nextId++;
  S().entries.push_back(Entry{id, handle});
  ResumeEntry(id);
  Sweep();
  return RoutineHandle{id};
}

void Routines::Stop(RoutineHandle h) {
  for (auto& e : S().entries) {
    if (e.id == h.id) e.stopped = true;
  }
  Sweep();
}

void Routines::StopAllOwnedBy(ObjectId owner) {
  bool any = false;
  for (auto& e : S().entries) {
    if (!e.stopped && e.handle.promise().owner == owner) {
      e.stopped = true;
      any = true;
    }
  }
  if (any) Sweep();
}

bool Routines::IsRunning(RoutineHandle h) { return FindEntry(h.id) != nullptr; }

size_t Routines::RunningCount() {
  size_t n = 0;
  for (auto& e : S().entries) n += e.stopped ? 0 : 1;
  return n;
}

void Routines::ResumeUpdatePhase() { ResumePhase(false); }
void Routines::ResumeEndOfFramePhase() { ResumePhase(true); }

void Routines::Clear() {
  for (auto& e : S().entries) e.stopped = true;
  Sweep();
}

}  // namespace engine
