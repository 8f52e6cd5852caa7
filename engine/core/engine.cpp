/*
 * Advances the game one frame at a time by walking the World's component list through a fixed
 * series of phases and running the hooks registered for each phase. Clocks move first, so the
 * callbacks of a frame see the same new time, and components get their updates only once Start has
 * been called on them. Destroyed components leave null slots in the list, which stay until the
 * compaction at the end of the frame. Exceptions from component callbacks and frame hooks are
 * logged and the walk goes on.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefab.h"
#include "engine/core/prefs.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Hook {
  int id;
  FramePhase phase;
  std::function<void()> fn;
};

struct LoopState {
  std::vector<Hook> hooks;
  std::vector<std::function<void()>> resetHooks;
  int nextHook = 1;
  bool inFrame = false;
};

// The function-local static is built on first use, so a hook registered during static
// initialisation finds it ready.
LoopState& L() {
  static LoopState s;
  return s;
}

// Hooks of a phase run in the order they were added. One removed by an earlier hook still runs
// this time, because its copy is already taken.
void RunHooks(FramePhase phase) {
  // Copy: a hook may add or remove hooks.
  bool any = false;
  for (auto& h : L().hooks) any = any || h.phase == phase;
  if (!any) return;
  std::vector<std::function<void()>> fns;
  for (auto& h : L().hooks) {
    if (h.phase == phase) fns.push_back(h.fn);
  }
  for (auto& fn : fns) {
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("[Engine] a frame hook failed: ") + e.what());
    } catch (...) {
      Debug::LogError("[Engine] a frame hook failed with an unknown exception");
    }
  }
}

// Calls `method` on every live component that is enabled on an active object. Components that
// join during the walk wait for the next frame.
template <void (Component::*Method)(), uint8_t Skip>
void CallLive(const char* what) {
  // Held by reference and read by index, since a callback that adds a component may reallocate the
  // list.
  auto& live = World::liveComponents();
  size_t count = live.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live[i];
    // A null slot is a component destroyed earlier. One enabled during this frame's Update is not
    // started yet, so it is passed over until RunStarts reaches it next frame.
    if (!c || (c->skipMask() & Skip) || !c->isActiveAndEnabled() || !c->started()) continue;
    ObjectId id = c->id();
    try {
      (c->*Method)();
    } catch (...) {
      World::ReportException(static_cast<Component*>(Object::Find(id)), what);  // it may be gone
    }
  }
}

// Start runs once for every component that became live, before its first Update.
void RunStarts() {
  // Taking the queue empties it, so components enabled by a Start wait for the next frame. An
  // inactive one dropped here is queued again when it is next enabled.
  for (ObjectId id : World::TakePendingStarts()) {
    auto* c = static_cast<Component*>(Object::Find(id));
    if (!c || !c->isActiveAndEnabled() || c->started()) continue;
    // Marked before the call, so a Start that throws is not tried again.
    World::MarkStarted(c);
    World::SafeCall(c, "Start", &Component::Start);
  }
}

}  // namespace

void Engine::Step(float dt) {
  if (dt < 0) dt = 0;
  auto& t = Time::s_;
  L().inFrame = true;
  t.frameCount += 1;
  t.unscaledDeltaTime = dt;
  // With a timeScale of 0 the scaled clock and fixed steps stand still, while Update still runs.
  t.deltaTime = dt * t.timeScale;
  t.unscaledTime += dt;
  t.time += t.deltaTime;
  if (!t.wallClock) t.manualRealTime += dt;

  MainThread::Drain();
  RunStarts();

  t.fixedAccumulator += t.deltaTime;
  // Guard against float drift: a step counts once the accumulator is within a micro-second of it.
  while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-6 >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    CallLive<&Component::FixedUpdate, Component::kSkipFixedUpdate>("FixedUpdate");
    RunHooks(FramePhase::FixedUpdate);
    t.inFixedStep = false;
  }

  RunHooks(FramePhase::EarlyUpdate);
  CallLive<&Component::Update, Component::kSkipUpdate>("Update");
  Invokes::RunDue();
  Routines::ResumeUpdatePhase();
  RunHooks(FramePhase::Update);
  CallLive<&Component::LateUpdate, Component::kSkipLateUpdate>("LateUpdate");
  RunHooks(FramePhase::LateUpdate);
  RunHooks(FramePhase::Render);
  Routines::ResumeEndOfFramePhase();
  RunHooks(FramePhase::EndOfFrame);

  World::ProcessDestroys(false);
  SceneManager::ProcessPendingLoad();
  // Compaction shifts slots, so it must come after the walks that hold indices into them.
  World::Compact();
  L().inFrame = false;
}

void Engine::Advance(float seconds, float dt) {
  // The slack absorbs rounding: a hundred steps of 0.01f sum to just under 1 and must not cause
  // another. Whole steps are run, so 0.05 seconds at 0.02 takes three.
  double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
  while (Time::unscaledTimeAsDouble() < end) Step(dt);
}

void Engine::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

bool Engine::inFrame() { return L().inFrame; }

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  int id = L().nextHook++;
  L().hooks.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  auto& h = L().hooks;
  h.erase(std::remove_if(h.begin(), h.end(), [&](const Hook& x) { return x.id == id; }), h.end());
}

// Reset keeps this list, so a facility registers once and is called at each Reset.
void Engine::AddResetHook(std::function<void()> hook) { L().resetHooks.push_back(std::move(hook)); }

void Engine::Pause(bool paused) {
  World::ForEachLive([&](Component* c) {
    ObjectId id = c->id();
    try {
      c->OnApplicationPause(paused);
    } catch (...) {
      World::ReportException(static_cast<Component*>(Object::Find(id)), "OnApplicationPause");
    }
  });
  // Saved after the callbacks, so preferences they set are included.
  if (paused) Prefs::Save();
}

void Engine::Focus(bool focused) {
  World::ForEachLive([&](Component* c) {
    ObjectId id = c->id();
    try {
      c->OnApplicationFocus(focused);
    } catch (...) {
      World::ReportException(static_cast<Component*>(Object::Find(id)), "OnApplicationFocus");
    }
  });
}

void Engine::Quit() {
  World::ForEachLive([&](Component* c) {
    ObjectId id = c->id();
    try {
      c->OnApplicationQuit();
    } catch (...) {
      World::ReportException(static_cast<Component*>(Object::Find(id)), "OnApplicationQuit");
    }
  });
  // Objects go after the quit callbacks, which can still use them, and before the save, which then
  // includes what OnDestroy wrote.
  World::DestroyAll();
  Prefs::Save();
  quitRequested_ = true;
}

void Engine::Reset() {
  // Destruction comes first because OnDestroy may queue routines or calls, which the clears below
  // then drop.
  World::DestroyAll();
  Prefabs::UnloadAll();
  World::Compact();
  Routines::Clear();
  Invokes::Clear();
  MainThread::Clear();
  SceneManager::Reset();
  Time::Reset();
  quitRequested_ = false;
  for (auto& hook : L().resetHooks) hook();
}

}  // namespace engine
