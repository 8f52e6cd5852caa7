/*
 * Runs coroutines as cooperative tasks: Start takes over a coroutine, runs its first step and
 * keeps an entry for it until it ends or is stopped. Each co_await passes through an
 * await_transform overload that records in the promise what is waited for, and the two resume
 * phases walk the entries and resume those whose wait is over. Stopping only marks an entry; Sweep
 * destroys the coroutine later, when no resume or walk is in progress. Entries refer to each other
 * by id, because the vector may grow and move them while a routine runs. Everything shares one
 * scheduler without locks, so use it from one thread.
 */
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
  uint64_t parent = 0;    // a routine waiting for this one's end
  uint64_t nestedIn = 0;  // the routine this one is part of (`co_await Child()`): stops with it
};

struct Scheduler {
  std::vector<Entry> entries;
  std::vector<std::pair<uint64_t, std::function<bool()>>> stash;  // conditions not yet awaited
  uint64_t nextTicket = 1;
  // Ids start at 1, so 0 can mean "no routine" in handles, parent and nestedIn.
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

// Finds the entry by the address of its promise, since a coroutine does not know its id. Unlike
// FindEntry it also returns stopped entries.
Entry* FindSelf(const Routine::promise_type* promise) {
  for (auto& e : S().entries) {
    if (e.handle && &e.handle.promise() == promise) return &e;
  }
  return nullptr;
}

bool OwnerAlive(const Routine::promise_type& p) { return Object::Find(p.owner) != nullptr; }

// Marks a routine stopped along with the children nested in it. A routine waiting for its end goes
// on at the next resume phase, as it would after a normal end.
void StopEntry(uint64_t id) {
  Entry* e = FindEntry(id);
  if (!e) return;
  // Marked before the children are visited: a nested child that waits on nothing but this entry's
  // bookkeeping then finds its parent stopped and does not wake it.
  e->stopped = true;
  uint64_t waiter = e->parent;
  for (size_t i = 0; i < S().entries.size(); ++i) {
    if (S().entries[i].nestedIn == id && !S().entries[i].stopped) StopEntry(S().entries[i].id);
  }
  if (Entry* w = FindEntry(waiter); w && w->handle.promise().kind == Routine::WaitKind::Other) {
    w->handle.promise().kind = Routine::WaitKind::None;
    w->handle.promise().readyFrame = Time::frameCount();
  }
}

void ResumeEntry(uint64_t id);

// Resumes a routine once. When it ends, a parent that waits for it resumes at once.
void ResumeEntry(uint64_t id) {
  Entry* e = FindEntry(id);
  if (!e || e->running) return;
  auto handle = e->handle;
  auto& promise = handle.promise();
  // The old wait is over; the next co_await in the routine fills in a new one.
  promise.kind = Routine::WaitKind::None;
  e->running = true;
  ++S().depth;
  handle.resume();
  --S().depth;
  // A stop during the step hides the entry from FindEntry, and StopEntry has already released its
  // waiter, so that case only clears the running mark.
  e = FindEntry(id);  // entries may have grown; re-find
  if (!e) {
    // stopped while running: the entry is marked and swept later
    for (auto& x : S().entries) {
      if (x.id == id) x.running = false;
    }
    return;
  }
  e->running = false;
  // The promise stored the exception when it left the coroutine body. It is logged here and goes
  // no further, so a waiting parent continues as after a normal end.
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
    // Copied out first, as resuming the parent may start routines and move the entries.
    uint64_t parent = e->parent;
    if (parent != 0) ResumeEntry(parent);
  }
}

// Tells whether a wait is over in the given phase. End-of-frame waits match only that phase, all
// others only the update phase. The frame test comes before the condition, so a condition is first
// called in a later frame than its co_await.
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
  // A coroutine must not be destroyed while it is on the call stack, and a walk relies on its
  // indexes, so cleaning up waits for the outermost level.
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
  // Index loop: routines started meanwhile are appended and wait for a later frame. Wait
  // conditions and routines may stop or start routines, so nothing is swept until the walk ends
  // and entries are looked up again after each call.
  ++S().depth;
  size_t count = S().entries.size();
  for (size_t i = 0; i < count && i < S().entries.size(); ++i) {
    Entry& e = S().entries[i];
    if (e.stopped || e.running) continue;
    uint64_t id = e.id;
    auto& promise = e.handle.promise();
    if (!OwnerAlive(promise)) {
      StopEntry(id);
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(promise, endOfFrame);
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("[Routine] a wait condition failed: ") + ex.what());
      StopEntry(id);
    } catch (...) {
      Debug::LogError("[Routine] a wait condition failed with an unknown exception");
      StopEntry(id);
    }
    // A condition may have stopped its own routine; ResumeEntry then finds no live entry and does
    // nothing.
    if (ready) ResumeEntry(id);
  }
  --S().depth;
  Sweep();
}

using Suspend = Routine::promise_type::Suspend;

}  // namespace

uint64_t detail::StashCondition(std::function<bool()> condition) {
  uint64_t ticket = S().nextTicket++;
  S().stash.emplace_back(ticket, std::move(condition));
  return ticket;
}

std::function<bool()> detail::TakeCondition(uint64_t ticket) {
  auto& stash = S().stash;
  for (auto it = stash.begin(); it != stash.end(); ++it) {
    if (it->first == ticket) {
      auto condition = std::move(it->second);
      stash.erase(it);
      return condition;
    }
  }
  // Happens when a ticket was already taken, as when one WaitUntil object is awaited twice.
  // Calling the empty function throws std::bad_function_call, which ResumePhase logs before it
  // stops the routine.
  return {};
}

Suspend Routine::promise_type::await_transform(WaitForNextFrame) {
  kind = WaitKind::NextFrame;
  readyFrame = Time::frameCount() + 1;
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitForEndOfFrame) {
  kind = WaitKind::EndOfFrame;
  // The current frame, not the next: a wait begun in the update phase can end in the same frame's
  // end-of-frame phase.
  readyFrame = Time::frameCount();
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
  kind = WaitKind::ScaledUntil;
  // Both tests must pass. A wait of 0.5 begun in frame 10 at time 2.0 needs frame 11 or later and
  // time 2.5 or later; a wait of 0 still lasts until frame 11.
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
  condition = detail::TakeCondition(w.ticket);
  return {false};
}
Suspend Routine::promise_type::await_transform(WaitWhile w) {
  kind = WaitKind::While;
  readyFrame = Time::frameCount() + 1;
  condition = detail::TakeCondition(w.ticket);
  return {false};
}
Suspend Routine::promise_type::await_transform(RoutineHandle other) {
  Entry* e = FindEntry(other.id);
  // A routine that has ended or was never started is not waited for: {true} lets the caller run on
  // without suspending.
  if (!e || e->handle.done()) return {true};
  // The waiting routine is the one currently running with this promise.
  if (Entry* self = FindSelf(this)) {
    if (e->parent != 0) Debug::LogWarning("[Routine] a routine is already waited for; the earlier waiter is replaced");
    e->parent = self->id;
  }
  kind = WaitKind::Other;
  return {false};
}
Suspend Routine::promise_type::await_transform(Routine child) {
  Entry* self = FindSelf(this);
  kind = WaitKind::Other;
  if (!self || self->stopped) return {false};  // a stopped routine starts nothing more
  uint64_t selfId = self->id;
  // Start runs the child's first step right here. If the child ends in it, its entry is no longer
  // found and the wait below is over at once.
  RoutineHandle h = Routines::Start(owner, std::move(child));
  if (Entry* c = FindEntry(h.id)) c->nestedIn = selfId;
  return await_transform(h);
}

// Takes ownership of the coroutine. With a dead owner it is destroyed before its first step and
// the returned handle is empty. Otherwise the owner must be set before ResumeEntry, because that
// step may start children with the same owner.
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
  StopEntry(h.id);
  Sweep();
}

void Routines::StopAllOwnedBy(ObjectId owner) {
  bool any = false;
  for (size_t i = 0; i < S().entries.size(); ++i) {
    Entry& e = S().entries[i];
    if (!e.stopped && e.handle.promise().owner == owner) {
      StopEntry(e.id);
      any = true;
    }
  }
  if (any) Sweep();
}

// True also while the routine is suspended in a wait; false once it has ended or was stopped.
bool Routines::IsRunning(RoutineHandle h) { return FindEntry(h.id) != nullptr; }

size_t Routines::RunningCount() {
  size_t n = 0;
  for (auto& e : S().entries) n += e.stopped ? 0 : 1;
  return n;
}

void Routines::ResumeUpdatePhase() { ResumePhase(false); }
void Routines::ResumeEndOfFramePhase() { ResumePhase(true); }

void Routines::Clear() {
  // Marks entries directly instead of calling StopEntry, so no waiting routine is released to run
  // again.
  for (auto& e : S().entries) e.stopped = true;
  S().stash.clear();
  Sweep();
}

}  // namespace engine
