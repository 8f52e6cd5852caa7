#pragma once
// The tween library: values driven over time towards a target value, delayed calls and sequences.
// Tweens advance once per frame (the Update frame hook), on scaled time or, with SetUpdate(true),
// on unscaled time. A tween bound to a target object ends silently, without callbacks, once that
// object is destroyed. Tween and Sequence are handles: copying them is cheap and using one after
// its tween has ended does nothing.
//
//   DOLocalMoveY(t, 2, 0.5f).SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Yoyo).SetId("jump");
//   Tween::To(image, [](Image& i) { return i.color(); }, [](Image& i, Color c) { i.SetColor(c); }, Color::clear(), 1);
//   Tween::DelayedCall(0.5f, [] { ... });
//   Tween::Kill(t);  Tween::Kill("jump", true);

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

struct TweenId {
  uint32_t index = 0;
  uint32_t serial = 0;  // 0 = no tween
  constexpr bool operator==(const TweenId&) const = default;
};

namespace detail {

struct TweenSettings {
  Ease ease = Ease::OutQuad;
  float delay = 0;
  bool unscaled = false;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  ObjectId link;
  std::function<void()> onUpdate;
  std::function<void()> onStart;
  std::function<void()> onComplete;
  std::string id;
};

// Values travel as up to four floats; the getter and setter receive the live target (or nullptr).
using TweenGetter = std::function<void(Object* target, float* out)>;
using TweenSetter = std::function<void(Object* target, const float* in)>;

struct TweenerSpec {
  ObjectId target;  // not valid: the tween has no target
  int width = 1;
  TweenGetter get;
  TweenSetter set;
  float to[4] = {0, 0, 0, 0};
  float duration = 0;
  bool shortestAngles = false;  // rotations: each component turns at most 180 degrees
  bool shake = false;           // shakes x and y around the start value; `to` is unused
  float strength = 0;
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
};

TweenId CreateTweener(TweenerSpec recipe);
TweenId CreateDelayedCall(float delay, std::function<void()> call, bool unscaled);
TweenId CreateSequence();
// Settings of a live tween, or nullptr once it has ended (or for an empty handle).
TweenSettings* SettingsOf(TweenId id);
bool IsActive(TweenId id);
void Kill(TweenId id, bool complete);
void SequenceInsert(TweenId sequence, double at, TweenId child, bool append);
void SequenceAppendCallback(TweenId sequence, std::function<void()> call);
void SequenceAppendInterval(TweenId sequence, double seconds);

template <class V>
struct TweenValue;
template <>
struct TweenValue<float> {
  static constexpr int width = 1;
  static void Write(float v, float* o) { o[0] = v; }
  static float Read(const float* i) { return i[0]; }
};
template <>
struct TweenValue<Vector2> {
  static constexpr int width = 2;
  static void Write(Vector2 v, float* o) { o[0] = v.x; o[1] = v.y; }
  static Vector2 Read(const float* i) { return {i[0], i[1]}; }
};
template <>
struct TweenValue<Vector3> {
  static constexpr int width = 3;
  static void Write(Vector3 v, float* o) { o[0] = v.x; o[1] = v.y; o[2] = v.z; }
  static Vector3 Read(const float* i) { return {i[0], i[1], i[2]}; }
};
template <>
struct TweenValue<Color> {
  static constexpr int width = 4;
  static void Write(Color v, float* o) { o[0] = v.r; o[1] = v.g; o[2] = v.b; o[3] = v.a; }
  static Color Read(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};

template <class Get, class T>
using TargetValue = std::decay_t<std::invoke_result_t<Get&, T&>>;

// Getter and setter of a value on a target of type T, type-erased.
template <class T, class Get, class Set>
void BindTarget(TweenerSpec& recipe, T* target, Get getter, Set setter) {
  using Traits = TweenValue<TargetValue<Get, T>>;
  recipe.target = target ? static_cast<const Object*>(target)->id() : ObjectId{};
  recipe.width = Traits::width;
  recipe.get = [getter](Object* o, float* out) mutable { Traits::Write(getter(*static_cast<T*>(o)), out); };
  recipe.set = [setter](Object* o, const float* in) mutable { setter(*static_cast<T*>(o), Traits::Read(in)); };
}

}  // namespace detail

// Settings and control shared by tweens and sequences; each setter returns the handle itself.
template <class Self>
class TweenControl {
 public:
  Self& SetEase(Ease ease) { return Set([&](detail::TweenSettings& s) { s.ease = ease; }); }
  // Seconds before the tween starts (before the first loop only).
  Self& SetDelay(float seconds) { return Set([&](detail::TweenSettings& s) { s.delay = seconds < 0 ? 0 : seconds; }); }
  // true: runs on unscaled time, so it goes on while the time scale is 0.
  Self& SetUpdate(bool unscaledTime) { return Set([&](detail::TweenSettings& s) { s.unscaled = unscaledTime; }); }
  // loops: how many cycles in all; -1 repeats forever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](detail::TweenSettings& s) {
      s.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      s.loopType = type;
    });
  }
  Self& SetId(std::string id) { return Set([&](detail::TweenSettings& s) { s.id = std::move(id); }); }
  // Ends the tween silently once `owner` is destroyed (a delayed call whose code uses the owner).
  Self& SetLink(const Object* owner) {
    return Set([&](detail::TweenSettings& s) { s.link = owner ? owner->id() : ObjectId{}; });
  }
  // Runs once, when the tween starts after its delay.
  Self& OnStart(std::function<void()> fn) { return Set([&](detail::TweenSettings& s) { s.onStart = std::move(fn); }); }
  // Runs after every update of the value.
  Self& OnUpdate(std::function<void()> fn) { return Set([&](detail::TweenSettings& s) { s.onUpdate = std::move(fn); }); }
  // Runs once, when the last loop ends (or the tween is completed early).
  Self& OnComplete(std::function<void()> fn) { return Set([&](detail::TweenSettings& s) { s.onComplete = std::move(fn); }); }

  // Ends the tween; with complete it first jumps to its end and runs its completion.
  void Kill(bool complete = false) { detail::Kill(id_, complete); }
  // Jumps to the end (for endless loops: the end of the current cycle) and completes.
  void Complete() { detail::Kill(id_, true); }
  bool IsActive() const { return detail::IsActive(id_); }
  TweenId id() const { return id_; }
  explicit operator bool() const { return IsActive(); }

 protected:
  TweenControl() = default;
  explicit TweenControl(TweenId id) : id_(id) {}
  template <class F>
  Self& Set(F&& f) {
    if (auto* s = detail::SettingsOf(id_)) f(*s);
    return static_cast<Self&>(*this);
  }
  TweenId id_;
};

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenControl(id) {}

  using TweenControl::Complete;
  using TweenControl::Kill;

  // A float, Vector2, Vector3 or Color driven through a getter and a setter, without a target.
  template <class Get, class Set>
  static Tween To(Get getter, Set setter, std::decay_t<std::invoke_result_t<Get&>> to, float duration) {
    using Traits = detail::TweenValue<std::decay_t<std::invoke_result_t<Get&>>>;
    detail::TweenerSpec recipe;
    recipe.width = Traits::width;
    recipe.get = [getter](Object*, float* out) mutable { Traits::Write(getter(), out); };
    recipe.set = [setter](Object*, const float* in) mutable { setter(Traits::Read(in)); };
    Traits::Write(to, recipe.to);
    recipe.duration = duration;
    return Tween(detail::CreateTweener(std::move(recipe)));
  }

  // A value of a target object: getter(T&) -> value, setter(T&, value). Ends silently when the
  // target is destroyed; Kill(target) reaches it. A null target gives an empty handle.
  template <class T, class Get, class Set>
  static Tween To(T* target, Get getter, Set setter, detail::TargetValue<Get, T> to, float duration) {
    if (!target) return Tween();
    detail::TweenerSpec recipe;
    detail::BindTarget(recipe, target, std::move(getter), std::move(setter));
    detail::TweenValue<detail::TargetValue<Get, T>>::Write(to, recipe.to);
    recipe.duration = duration;
    return Tween(detail::CreateTweener(std::move(recipe)));
  }
  template <class T, class Get, class Set>
  static Tween To(const Handle<T>& target, Get getter, Set setter, detail::TargetValue<Get, T> to, float duration) {
    return To(target.get(), std::move(getter), std::move(setter), to, duration);
  }

  // The alpha of a colour property of a target (fades).
  template <class T, class Get, class Set>
  static Tween ToAlpha(T* target, Get getColor, Set setColor, float alpha, float duration) {
    return To(
        target, [getColor](T& t) mutable { return static_cast<float>(getColor(t).a); },
        [getColor, setColor](T& t, float a) mutable {
          Color c = getColor(t);
          c.a = a;
          setColor(t, c);
        },
        alpha, duration);
  }

  // Euler angles in degrees; without beyond360 each axis takes the short way round.
  template <class T, class Get, class Set>
  static Tween ToAngles(T* target, Get getter, Set setter, Vector3 to, float duration, bool beyond360) {
    if (!target) return Tween();
    detail::TweenerSpec recipe;
    detail::BindTarget(recipe, target, std::move(getter), std::move(setter));
    detail::TweenValue<Vector3>::Write(to, recipe.to);
    recipe.duration = duration;
    recipe.shortestAngles = !beyond360;
    return Tween(detail::CreateTweener(std::move(recipe)));
  }

  // Shakes a Vector2 or Vector3 of a target in x and y around its start value: about `vibrato`
  // moves a second, each at most `randomness` degrees away from the reverse of the last, of size
  // `strength` (shrinking to nothing with fadeOut); ends at the start value.
  template <class T, class Get, class Set>
  static Tween Shake(T* target, Get getter, Set setter, float duration, float strength, int vibrato = 10,
                     float randomness = 90, bool snapping = false, bool fadeOut = true) {
    if (!target) return Tween();
    detail::TweenerSpec recipe;
    detail::BindTarget(recipe, target, std::move(getter), std::move(setter));
    recipe.duration = duration;
    recipe.shake = true;
    recipe.strength = strength;
    recipe.vibrato = vibrato;
    recipe.randomness = randomness;
    recipe.snapping = snapping;
    recipe.fadeOut = fadeOut;
    return Tween(detail::CreateTweener(std::move(recipe)));
  }

  // Calls `call` after `delay` seconds, of unscaled time unless ignoreTimeScale is false.
  static Tween DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale = true);

  // Kill every running tween of a target or with an id; with complete they first jump to their
  // end and complete. Returns how many were ended.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  // Jumps every running tween of a target to its end and completes it.
  static int Complete(const Object* target);
  static bool IsTweening(const Object* target);
  // Running top-level tweens and sequences.
  static int ActiveCount();
};

// A timeline of tweens, intervals and callbacks, played as one tween (default ease Linear).
// Tweens placed in a sequence are driven by it: their own handles no longer control them.
class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  static Sequence Create();

  // Places the tween at the current end of the timeline.
  Sequence& Append(const Tween& tween);
  // Places the tween at `atSeconds` from the start, alongside whatever runs there.
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> call);

  operator Tween() const { return Tween(id_); }  // NOLINT: a sequence is a tween

 private:
  explicit Sequence(TweenId id) : TweenControl(id) {}
};

}  // namespace engine
