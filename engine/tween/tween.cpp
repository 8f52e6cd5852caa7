/*
 * Runs tweens, sequences and delayed calls from one Update per frame. Each is a Record in a
 * Manager slot, reached through a TweenId made of slot index and serial. Update adds the frame's
 * time to every top-level record, and Step calls Goto, which works out the cycle and the fraction
 * and passes them to RenderTweener or RenderSequence. A sequence drives its children by calling
 * Goto on them with their local time. A kill just marks the record dead; Compact frees it after
 * the pass, so references held across a callback stay valid.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Slack for summed frame times, so that an end missed by rounding alone still counts as reached.
constexpr double kTimeEpsilon = 1e-9;
constexpr uint32_t kShakeSeed = 0x5eed;
constexpr long long kMaxCyclesPerStep = 1000;

enum class Kind { Tweener, Sequence, Call };
// Done also covers a record killed by its own callback. Gone means that the target or linked
// object no longer exists; the tween then ends without onComplete.
enum class Status { Running, Done, Gone };

struct SeqItem {
  bool isCallback = false;
  double at = 0;
  double span = 0;
  uint32_t child = kNone;
  std::function<void()> call;
  bool done = false;  // reached in the current cycle
};

// The fields read every frame come first, so a running tween touches few cache lines.
struct Record {
  uint32_t serial = 0;
  Kind kind = Kind::Tweener;
  bool dead = false;
  bool started = false;
  // Set once a sequence has started or joined another. Its items must not change after that:
  // PlaySegment holds references into them, and a parent has stored a span based on them.
  bool sealed = false;
  uint32_t parent = kNone;
  double elapsed = 0;
  ObjectId target;
  int width = 1;
  float duration = 0;
  double invDuration = 0;
  float from[4] = {0, 0, 0, 0};
  float delta[4] = {0, 0, 0, 0};
  detail::TweenSetter set;
  detail::TweenSettings s;

  detail::TweenerSpec recipe;  // the rest of the tweener's description (getter, end value, shake)
  std::vector<Vector2> shakePoints;

  std::vector<SeqItem> items;
  double seqDuration = 0;
  // -1 until the first render, then the cycle that the items' done flags belong to.
  long long cycle = -1;
  double pos = 0;

  std::function<void()> call;
};

struct Manager {
  // Held by pointer, so a Record keeps its address when a callback adds tweens and the vector
  // grows.
  std::vector<std::unique_ptr<Record>> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> active;  // top-level tweens (and not yet placed children) in creation order
  uint32_t nextSerial = 1;
  bool inUpdate = false;
  bool anyDead = false;  // something to compact
  size_t liveAfterCompact = 0;
  std::mt19937 rng{kShakeSeed};
};

void Update();
void ResetAll();

Manager& M() {
  static Manager m;
  static const bool registered = [] {
    Engine::AddFrameHook(FramePhase::Update, [] { Update(); });
    Engine::AddResetHook([] { ResetAll(); });
    return true;
  }();
  (void)registered;
  return m;
}

Record* At(uint32_t index) {
  auto& m = M();
  return index < m.slots.size() ? m.slots[index].get() : nullptr;
}

// The serial tells a reused slot from the record an id was made for: once slot 3 has passed from
// serial 7 to serial 9, the id {3, 7} finds nothing.
Record* Live(TweenId id) {
  if (id.serial == 0) return nullptr;
  Record* r = At(id.index);
  return r && r->serial == id.serial && !r->dead ? r : nullptr;
}

uint32_t IndexOf(const Record& r, TweenId id) { return Live(id) == &r ? id.index : kNone; }

TweenId Add(std::unique_ptr<Record> r) {
  auto& m = M();
  r->serial = m.nextSerial++;
  // Live takes serial 0 as no tween, so the counter skips it when it wraps.
  if (m.nextSerial == 0) m.nextSerial = 1;
  uint32_t index;
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
    m.slots[index] = std::move(r);
  } else {
    index = static_cast<uint32_t>(m.slots.size());
    m.slots.push_back(std::move(r));
  }
  m.active.push_back(index);
  return {index, m.slots[index]->serial};
}

void MarkDead(Record& r) {
  r.dead = true;
  M().anyDead = true;
  for (auto& item : r.items) {
    if (Record* c = item.isCallback ? nullptr : At(item.child)) MarkDead(*c);
  }
}

bool TargetAlive(const Record& r) {
  if (r.kind == Kind::Tweener) return !r.target.valid() || Object::Find(r.target) != nullptr;
  for (const auto& item : r.items) {
    const Record* c = item.isCallback ? nullptr : At(item.child);
    if (c && !TargetAlive(*c)) return false;
  }
  return true;
}

double Duration(const Record& r) {
  switch (r.kind) {
    case Kind::Tweener:
      return r.duration;
    case Kind::Sequence:
      return r.seqDuration;
    case Kind::Call:
      return 0;
  }
  return 0;
}

// Seconds from start to end including the delay and every loop; endless loops count once.
double Span(const Record& r) { return r.s.delay + Duration(r) * std::max(1, r.s.loops); }

void Fire(std::function<void()>& fn) {
  if (!fn) return;
  // Moved out while it runs, so a callback may replace itself.
  auto local = std::move(fn);
  try {
    local();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[Tween] a tween callback failed: ") + e.what());
  } catch (...) {
    Debug::LogError("[Tween] a tween callback failed");
  }
  if (!fn) fn = std::move(local);
}

// Makes vibrato times duration offsets, at least 2, each pointing half a turn from the one before,
// give or take `spread` degrees. The last stays zero, so the shake ends where it began. A vibrato
// of 10 over 0.5 seconds gives 5 points; with fadeOut their sizes are 1, 0.75, 0.5, 0.25 and 0
// times the strength.
void MakeShake(Record& r) {
  auto& rng = M().rng;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto& sp = r.recipe;
  int n = std::max(2, static_cast<int>(std::lround(sp.vibrato * r.duration)));
  float spread = std::clamp(sp.randomness, 0.0f, 180.0f);
  float angle = unit(rng) * 360.0f;
  r.shakePoints.assign(n, Vector2{});
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) angle += 180.0f + (unit(rng) * 2 - 1) * spread;
    float size = sp.fadeOut ? sp.strength * static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : sp.strength;
    float rad = angle * Mathf::Deg2Rad;
    r.shakePoints[i] = {std::cos(rad) * size, std::sin(rad) * size};
  }
}

void Startup(Record& r, Object* target) {
  if (r.kind != Kind::Tweener) return;
  auto& sp = r.recipe;
  // Read now, not at creation, so that a delayed tween, or a later one in a sequence, starts from
  // the value it then finds.
  sp.get(target, r.from);
  if (sp.shake) {
    MakeShake(r);
    return;
  }
  for (int i = 0; i < r.width; ++i) {
    float d = sp.to[i] - r.from[i];
    if (sp.shortestAngles) {
      // Brings the change into (-180, 180]: from 350 to 10 is -340, which becomes 20, and exactly
      // -180 becomes 180.
      d = std::fmod(d, 360.0f);
      if (d > 180) d -= 360;
      if (d <= -180) d += 360;
    }
    r.delta[i] = d;
  }
}

bool Backward(const Record& r, long long cycle) { return r.s.loopType == LoopType::Yoyo && (cycle & 1) != 0; }

// `frac`: how far through the current cycle, 0 to 1.
void RenderTweener(Record& r, Object* target, long long cycle, double frac) {
  double lt = Backward(r, cycle) ? 1 - frac : frac;
  float e = EaseValue(r.s.ease, static_cast<float>(lt));
  float out[4];
  const auto& sp = r.recipe;
  if (sp.shake) {
    const auto& pts = r.shakePoints;
    int n = static_cast<int>(pts.size());
    float s = e * static_cast<float>(n);
    // At e = 1, s equals n, so k is held at the last point. With 5 points and e = 0.5, s is 2.5:
    // halfway from point 1 to point 2.
    int k = std::min(static_cast<int>(s), n - 1);
    Vector2 prev = k == 0 ? Vector2{} : pts[k - 1];
    Vector2 off = Vector2::LerpUnclamped(prev, pts[k], s - static_cast<float>(k));
    std::copy(r.from, r.from + 4, out);
    out[0] += off.x;
    if (r.width > 1) out[1] += off.y;
    if (sp.snapping) {
      out[0] = std::round(out[0]);
      if (r.width > 1) out[1] = std::round(out[1]);
    }
  } else {
    if (r.s.loopType == LoopType::Incremental) {
      // Cycle 2 at e = 0.5 is 2.5 changes: from 0 with a change of 90, that shows 225.
      double k = static_cast<double>(cycle) + e;
      for (int i = 0; i < r.width; ++i) out[i] = static_cast<float>(r.from[i] + r.delta[i] * k);
    } else {
      for (int i = 0; i < r.width; ++i) out[i] = r.from[i] + r.delta[i] * e;
    }
  }
  r.set(target, out);
}

Status Goto(Record& r, double elapsed, bool completeNow, bool callbacks, bool topLevel);

void BeginCycle(Record& r, long long cycle) {
  r.cycle = cycle;
  r.pos = Backward(r, cycle) ? r.seqDuration : 0;
  for (auto& item : r.items) item.done = false;
}

// Moves the playhead of the current cycle to `to`, running what it reaches on the way.
void PlaySegment(Record& r, double to, bool callbacks) {
  bool backward = Backward(r, r.cycle);
  size_t n = r.items.size();
  // Items run in the order they were added, or the reverse on a backward cycle, not sorted by
  // time. The done flag keeps an item from running twice in a cycle, and the loop stops once a
  // callback has killed the sequence.
  for (size_t k = 0; k < n && !r.dead; ++k) {
    SeqItem& item = r.items[backward ? n - 1 - k : k];
    if (item.done) continue;
    if (item.isCallback) {
      if (backward ? to <= item.at : to >= item.at) {
        item.done = true;
        if (callbacks) Fire(item.call);
      }
      continue;
    }
    Record* child = At(item.child);
    if (!child) continue;
    double local;
    if (!backward) {
      if (to < item.at) continue;
      local = to - item.at;
      if (local >= item.span - kTimeEpsilon) {
        // Must be the exact span: a delayed call left a rounding error short of its delay would
        // return from Goto without firing, and done would keep it from being visited again.
        local = item.span;
        item.done = true;
      }
    } else {
      if (to > item.at + item.span) continue;
      // 0 puts the child back at its start; for a child that has started, Goto raises this to the
      // delay.
      local = std::max(0.0, to - item.at);
      if (to <= item.at) item.done = true;
    }
    // On a backward cycle the children's callbacks stay silent, though this sequence's own
    // callback items still fire. One child with a lost target ends the whole sequence.
    if (Goto(*child, local, false, callbacks && !backward, false) == Status::Gone) MarkDead(r);
  }
  r.pos = to;
}

void RenderSequence(Record& r, long long cycle, double frac, bool callbacks) {
  double d = r.seqDuration;
  double lt = Backward(r, cycle) ? 1 - frac : frac;
  double target = d * EaseValue(r.s.ease, static_cast<float>(lt));
  if (r.cycle < 0) BeginCycle(r, 0);
  // After a huge jump, one full cycle stands in for all those missed: from cycle 0 to 5000, 4999
  // plays in full, then 5000 up to the target.
  if (cycle - r.cycle > kMaxCyclesPerStep) BeginCycle(r, cycle - 1);
  // A frame that goes from cycle 2 to 4 plays the rest of 2, all of 3 and then part of 4, so the
  // callbacks in between still run.
  while (r.cycle < cycle && !r.dead) {
    PlaySegment(r, Backward(r, r.cycle) ? 0 : d, callbacks);
    if (!r.dead) BeginCycle(r, r.cycle + 1);
  }
  if (!r.dead) PlaySegment(r, target, callbacks);
}

long long CurrentCycle(const Record& r) {
  double d = Duration(r);
  if (!r.started || d <= 0) return 0;
  if (r.kind == Kind::Sequence && r.cycle >= 0) return r.cycle;
  return std::max(0LL, static_cast<long long>(std::floor((r.elapsed - r.s.delay) / d)));
}

// Shows the tween as it stands `elapsed` seconds after it was created (or, with completeNow, at
// its end) and runs the callbacks due. Top-level tweens end when done.
Status Goto(Record& r, double elapsed, bool completeNow, bool callbacks, bool topLevel) {
  if (r.s.link.valid() && !Object::Find(r.s.link)) return Status::Gone;
  Object* target = nullptr;
  if (r.kind == Kind::Tweener) {
    if (r.target.valid() && !(target = Object::Find(r.target))) return Status::Gone;
  } else if (r.kind == Kind::Sequence) {
    if (!TargetAlive(r)) return Status::Gone;
    r.sealed = true;
  }
  if (!completeNow && elapsed < r.s.delay) {
    if (!r.started) return Status::Running;
    // A child played backward into its delay is shown at its starting value.
    elapsed = r.s.delay;
  }
  if (!r.started) {
    r.started = true;
    // Comes before onStart, so that callback cannot alter the starting value by moving the target.
    // It runs once, so later cycles replay from the same values.
    Startup(r, target);
    if (callbacks) Fire(r.s.onStart);
    if (r.dead) return Status::Done;
  }
  double d = Duration(r);
  int loops = r.s.loops;
  bool endless = loops < 0;
  double t = elapsed - r.s.delay;
  long long cycle;
  double frac = 1;
  bool done = false;
  if (completeNow) {
    // An endless tween completes at the end of its current cycle. Two Yoyo loops complete in cycle
    // 1, which runs backward, so the value ends where it started.
    cycle = endless ? CurrentCycle(r) : loops - 1;
    done = true;
  } else if (d <= 0) {
    cycle = endless ? 0 : loops - 1;
    done = true;
  } else if (!endless && t >= d * loops - kTimeEpsilon) {
    cycle = loops - 1;
    done = true;
  } else {
    double x = t * (r.kind == Kind::Tweener ? r.invDuration : 1 / d);
    double c = std::floor(x);
    cycle = c > 1e15 ? static_cast<long long>(1e15) : static_cast<long long>(c);
    frac = x - c;
  }
  if (r.kind == Kind::Tweener) RenderTweener(r, target, cycle, frac);
  else if (r.kind == Kind::Sequence) RenderSequence(r, cycle, frac, callbacks);
  if (r.dead) return Status::Done;
  if (callbacks) Fire(r.s.onUpdate);
  if (r.dead) return Status::Done;
  if (!done) return Status::Running;
  // Dead before the last callbacks, so a Kill or Complete from inside them finds nothing and
  // cannot run them again. Children stay alive for the sequence's next cycle.
  if (topLevel) MarkDead(r);
  if (callbacks) {
    Fire(r.call);
    Fire(r.s.onComplete);
  }
  return Status::Done;
}

void Step(Record& r) {
  try {
    if (Goto(r, r.elapsed, false, true, true) == Status::Gone) MarkDead(r);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[Tween] a tween failed and was removed: ") + e.what());
    MarkDead(r);
  }
}

// With `complete`, jumps to the end and runs the callbacks due; a plain kill runs none. The
// MarkDead at the end also covers a lost target or an exception.
void KillRecord(Record& r, bool complete) {
  if (complete) {
    try {
      Goto(r, r.elapsed, true, true, true);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("[Tween] a tween failed and was removed: ") + e.what());
    }
  }
  MarkDead(r);
}

void Free(uint32_t index) {
  auto& m = M();
  Record* r = At(index);
  if (!r) return;
  for (auto& item : r->items) {
    if (!item.isCallback) Free(item.child);
  }
  m.slots[index].reset();
  m.freeSlots.push_back(index);
}

void Compact() {
  auto& m = M();
  if (!m.anyDead && m.active.size() == m.liveAfterCompact) return;
  m.anyDead = false;
  size_t keep = 0;
  for (size_t i = 0; i < m.active.size(); ++i) {
    uint32_t index = m.active[i];
    Record* r = m.slots[index].get();
    // An empty slot is a child just freed along with its sequence. A child that still exists loses
    // its entry here, as its sequence reaches it through items.
    if (!r || r->parent != kNone) continue;
    if (r->dead) {
      Free(index);
      continue;
    }
    m.active[keep++] = index;
  }
  m.active.resize(keep);
  m.liveAfterCompact = keep;
}

void Update() {
  auto& m = M();
  if (m.inUpdate) return;
  m.inUpdate = true;
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  const size_t n = m.active.size();  // tweens made during this pass start with the next frame
  for (size_t i = 0; i < n; ++i) {
    Record* r = m.slots[m.active[i]].get();
    if (!r || r->dead || r->parent != kNone) continue;
    r->elapsed += r->s.unscaled ? unscaled : scaled;
    Step(*r);
  }
  m.inUpdate = false;
  Compact();
}

// nextSerial runs on, so ids from before the reset match no new record. Reseeding makes the same
// shakes come out again.
void ResetAll() {
  auto& m = M();
  m.slots.clear();
  m.freeSlots.clear();
  m.active.clear();
  m.anyDead = false;
  m.liveAfterCompact = 0;
  m.rng.seed(kShakeSeed);
}

template <class Pred>
int KillWhere(Pred pred, bool complete) {
  auto& m = M();
  int count = 0;
  const size_t n = m.active.size();
  for (size_t i = 0; i < n; ++i) {
    Record* r = At(m.active[i]);
    if (!r || r->dead || r->parent != kNone || !pred(*r)) continue;
    ++count;
    KillRecord(*r, complete);
  }
  return count;
}

// Sequences do not match, and KillWhere skips their children, so a kill by target leaves sequences
// running.
bool HasTarget(const Record& r, const Object* target) {
  return r.kind == Kind::Tweener && target && r.target == target->id();
}

}  // namespace

namespace detail {

TweenId CreateTweener(TweenerSpec recipe) {
  auto r = std::make_unique<Record>();
  r->kind = Kind::Tweener;
  r->target = recipe.target;
  r->width = recipe.width;
  r->duration = recipe.duration > 0 ? recipe.duration : 0;
  r->invDuration = r->duration > 0 ? 1.0 / r->duration : 0;
  // The setter and the fields above must be taken before the recipe itself is moved.
  r->set = std::move(recipe.set);
  r->recipe = std::move(recipe);
  return Add(std::move(r));
}

TweenId CreateDelayedCall(float delay, std::function<void()> call, bool unscaled) {
  auto r = std::make_unique<Record>();
  // The duration is 0, so the whole wait lies in the delay, and Goto finishes the record on the
  // first step that reaches it.
  r->kind = Kind::Call;
  r->s.delay = delay > 0 ? delay : 0;
  r->s.unscaled = unscaled;
  r->call = std::move(call);
  return Add(std::move(r));
}

TweenId CreateSequence() {
  auto r = std::make_unique<Record>();
  r->kind = Kind::Sequence;
  // This ease bends the playhead on top of each child's own ease; Linear keeps the items at their
  // given seconds.
  r->s.ease = Ease::Linear;
  return Add(std::move(r));
}

TweenSettings* SettingsOf(TweenId id) {
  Record* r = Live(id);
  // A child's settings are closed, since its parent has already stored a span worked out from
  // them.
  return r && r->parent == kNone ? &r->s : nullptr;
}

bool IsActive(TweenId id) { return Live(id) != nullptr; }

void Kill(TweenId id, bool complete) {
  Record* r = Live(id);
  if (r && r->parent == kNone) KillRecord(*r, complete);
}

namespace {
Record* OpenSequence(TweenId id) {
  Record* seq = Live(id);
  if (!seq || seq->kind != Kind::Sequence) return nullptr;
  if (seq->sealed || seq->parent != kNone) {
    Debug::LogWarning("[Tween] a sequence cannot change once it has started or joined another");
    return nullptr;
  }
  return seq;
}
}  // namespace

void SequenceInsert(TweenId sequence, double at, TweenId child, bool append) {
  Record* seq = OpenSequence(sequence);
  Record* c = Live(child);
  if (!seq || !c) return;
  if (c == seq || c->parent != kNone || c->started) {
    Debug::LogWarning("[Tween] a tween that has started or belongs to a sequence cannot join one");
    return;
  }
  // An endless child has no end after which later items could be placed.
  if (c->s.loops < 0) {
    Debug::LogWarning("[Tween] an endless tween inside a sequence plays once");
    c->s.loops = 1;
  }
  if (c->kind == Kind::Sequence) c->sealed = true;
  SeqItem item;
  item.at = append ? seq->seqDuration : std::max(0.0, at);
  item.span = Span(*c);
  item.child = child.index;
  c->parent = IndexOf(*seq, sequence);
  // In a sequence of 2 seconds, a child of 3 inserted at 1 makes it 4; a child that ends earlier
  // changes nothing.
  seq->seqDuration = std::max(seq->seqDuration, item.at + item.span);
  seq->items.push_back(std::move(item));
}

void SequenceAppendCallback(TweenId sequence, std::function<void()> call) {
  Record* seq = OpenSequence(sequence);
  if (!seq) return;
  SeqItem item;
  item.isCallback = true;
  // Takes no time: a tween appended next starts at the same second and, being later in items, runs
  // after it on a forward cycle.
  item.at = seq->seqDuration;
  item.call = std::move(call);
  seq->items.push_back(std::move(item));
}

void SequenceAppendInterval(TweenId sequence, double seconds) {
  // Moves just the end, where the next append begins; as the last step it is a pause before the
  // next loop.
  if (Record* seq = OpenSequence(sequence)) seq->seqDuration += std::max(0.0, seconds);
}

}  // namespace detail

Tween Tween::DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale) {
  return Tween(detail::CreateDelayedCall(delay, std::move(call), ignoreTimeScale));
}

int Tween::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const Record& r) { return HasTarget(r, target); }, complete);
}

int Tween::Kill(std::string_view id, bool complete) {
  return KillWhere([id](const Record& r) { return r.s.id == id; }, complete);
}

int Tween::Complete(const Object* target) { return Kill(target, true); }

bool Tween::IsTweening(const Object* target) {
  auto& m = M();
  for (uint32_t index : m.active) {
    const Record* r = At(index);
    if (r && !r->dead && r->parent == kNone && HasTarget(*r, target)) return true;
  }
  return false;
}

// A sequence counts as one, whatever it holds.
int Tween::ActiveCount() {
  auto& m = M();
  int count = 0;
  for (uint32_t index : m.active) {
    const Record* r = At(index);
    if (r && !r->dead && r->parent == kNone) ++count;
  }
  return count;
}

Sequence Sequence::Create() { return Sequence(detail::CreateSequence()); }

Sequence& Sequence::Append(const Tween& tween) {
  detail::SequenceInsert(id_, 0, tween.id(), true);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  detail::SequenceInsert(id_, atSeconds, tween.id(), false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  detail::SequenceAppendInterval(id_, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
  detail::SequenceAppendCallback(id_, std::move(call));
  return *this;
}

}  // namespace engine
