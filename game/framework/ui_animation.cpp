/*
 * Shows and hides UI panels by sliding, fading or switching them at once, and offers small tween
 * helpers for transforms, images and counting texts. Show and Hide start routines through
 * PanelRegistry that wait until the panel is idle, set its animating status and call PlayAs, which
 * registers the panel and picks the effect. A show's end starts the child panels and completes
 * once the last of them is done; a hide starts its children alongside and completes by itself.
 * Callbacks hold handles rather than raw pointers, because a panel can be destroyed while a tween
 * or routine is pending.
 */
#include "game/framework/ui_animation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/framework/panel_registry.h"
#include "game/framework/transform_extend.h"

ENGINE_COMPONENT(UIAnimation);

using engine::CanvasGroup;
using engine::Ease;
using engine::Handle;
using engine::RectTransform;
using engine::Tween;
using engine::Vector2;

namespace {

// A show slows down as it reaches its rest position, and a hide starts slowly and speeds up on its
// way out.
constexpr Ease kShowEase = Ease::OutCubic;
constexpr Ease kHideEase = Ease::InCubic;

// Callbacks are optional throughout; calling an empty std::function would throw
// std::bad_function_call.
void Run(const UIAnimation::TweenCallback& callback) {
  if (callback) callback();
}

// A registry list that does not exist counts as nobody animating, and handles whose panel is gone
// are skipped.
bool AnyAnimatingIn(const std::optional<PanelRegistry::PanelList>& list, UIAnimation::NavigationType navigation) {
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [navigation](const Handle<UIAnimation>& h) {
    const UIAnimation* p = h.get();
    return p && p->navigation == navigation && p->Status() == UIAnimStatus::IsAnimationShow;
  });
}

void AddOnce(PanelRegistry::PanelList& list, UIAnimation* panel) {
  // Compares the live pointers, so replaying a panel does not add a second entry.
  for (const auto& h : list) {
    if (h.get() == panel) return;
  }
  list.emplace_back(panel);
}

// Every "{0}" of format replaced by the number.
std::string FormatNumber(const std::string& format, long long number) {
  const std::string value = std::to_string(number);
  std::string out;
  size_t from = 0;
  // The search resumes 3 characters on, the length of the placeholder, and looks only at format,
  // so inserted digits are not scanned again. "{0}/{0}" with 7 gives "7/7"; a format without a
  // placeholder comes back unchanged.
  for (size_t at; (at = format.find("{0}", from)) != std::string::npos; from = at + 3) {
    out.append(format, from, at - from);
    out += value;
  }
  out.append(format, from, std::string::npos);
  return out;
}

}  // namespace

const char* ToString(UIAnimation::MovePosition position) {
  switch (position) {
    case UIAnimation::MovePosition::ParentPosition:
      return "ParentPosition";
    case UIAnimation::MovePosition::LocalPosition:
      return "LocalPosition";
    case UIAnimation::MovePosition::TopScreenEdge:
      return "TopScreenEdge";
    case UIAnimation::MovePosition::RightScreenEdge:
      return "RightScreenEdge";
    case UIAnimation::MovePosition::BottomScreenEdge:
      return "BottomScreenEdge";
    case UIAnimation::MovePosition::LeftScreenEdge:
      return "LeftScreenEdge";
  }
  return "Unknown";
}

// The new value is stored before the listener runs, so a listener that reads the status sees the
// new one. Setting the same value again notifies nobody.
void UIAnimation::SetStatus(UIAnimStatus value) {
  if (status == value) return;
  status = value;
  if (OnStatusChanged) OnStatusChanged(value);
}

// Looks the transform up on demand, so it also works before Awake has run; the result is null when
// the object's transform is not a RectTransform.
RectTransform* UIAnimation::rectTransform() {
  if (!rectTransform_) rectTransform_ = dynamic_cast<RectTransform*>(transform());
  return rectTransform_.get();
}

void UIAnimation::Awake() { rectTransform_ = dynamic_cast<RectTransform*>(transform()); }

void UIAnimation::Start() {
  try {
    // Comes before the show, which switches the object on again. The show's routine is started
    // through PanelRegistry and not on this object, which may just have been made inactive.
    gameObject()->SetActive(!hideAtStart);
    if (animationAtStart) Show(TweenCallback{}, TweenCallback{}, false);
  } catch (const std::exception& e) {
    engine::Debug::LogError("[UIAnimation] " + name() + std::string(37, '!') + e.what());
  }
}

void UIAnimation::Show() { Show(TweenCallback{}, TweenCallback{}, false); }

void UIAnimation::Show(bool playback) { Show(TweenCallback{}, TweenCallback{}, playback); }

void UIAnimation::Show(TweenCallback onStart, TweenCallback onCompleted, bool playback) {
  Show(std::move(onStart), std::move(onCompleted), TweenCallback{}, playback);
}

void UIAnimation::Show(TweenCallback onStart, TweenCallback onCompleted, TweenCallback onHide, bool playback) {
  // Takes effect at once, before the routine decides whether this show goes ahead. The shorter
  // overloads pass an empty callback, so they clear one left by an earlier call.
  onHideCompleted = std::move(onHide);
  PanelRegistry::StartRoutine(ShowAsync(playback, std::move(onStart), std::move(onCompleted)));
}

void UIAnimation::Hide() { Hide(TweenCallback{}); }

void UIAnimation::Hide(TweenCallback onCompleted) { PanelRegistry::StartRoutine(HideAsync(std::move(onCompleted))); }

// Passes a handle instead of `this`, so that the static routine can notice that the panel has been
// destroyed while it waited.
engine::Routine UIAnimation::ShowAsync(bool playback, TweenCallback onStart, TweenCallback onCompleted) {
  return ShowRoutine(Handle<UIAnimation>(this), playback, std::move(onStart), std::move(onCompleted));
}

engine::Routine UIAnimation::HideAsync(TweenCallback onCompleted) {
  return HideRoutine(Handle<UIAnimation>(this), std::move(onCompleted));
}

// Checks for competing shows once, before waiting, and not again afterwards. The check covers
// panels of the same navigation kind, this one included: a registered panel that is already
// animating in drops a second show instead of queueing it. A dropped show runs none of its
// callbacks.
engine::Routine UIAnimation::ShowRoutine(Handle<UIAnimation> self, bool playback, TweenCallback onStart,
                                         TweenCallback onCompleted) {
  UIAnimation* panel = self.get();
  if (!panel) co_return;
  // Another screen (or popup) is on its way in: this show is dropped.
  if (AnyAnimatingIn(PanelRegistry::listScreen, panel->navigation) || AnyAnimatingIn(PanelRegistry::listPopup, panel->navigation)) {
    co_return;
  }
  while ((panel = self.get()) && panel->IsAnimation()) co_await engine::WaitForNextFrame{};
  // The wait ends when the panel is idle or gone. If it is already shown by then, the request ends
  // without calling onStart or onCompleted.
  if (!panel || panel->Status() == UIAnimStatus::IsShow) co_return;
  // The status has to change before the effect starts, as it is what makes later shows drop out
  // and later hides wait.
  panel->SetStatus(UIAnimStatus::IsAnimationShow);
  panel->PlayAs(Direction::Show, panel->animationIn, playback, std::move(onStart), std::move(onCompleted), TweenCallback{});
}

// Unlike a show, a hide is not dropped because of other panels; it waits for this panel's own
// animation to end. A panel that is already hidden returns without running onCompleted.
engine::Routine UIAnimation::HideRoutine(Handle<UIAnimation> self, TweenCallback onCompleted) {
  UIAnimation* panel = nullptr;
  while ((panel = self.get()) && panel->IsAnimation()) co_await engine::WaitForNextFrame{};
  if (!panel || panel->Status() == UIAnimStatus::IsHide) co_return;
  panel->SetStatus(UIAnimStatus::IsAnimationHide);
  panel->PlayAs(Direction::Hide, panel->animationOut, false, TweenCallback{}, TweenCallback{}, std::move(onCompleted));
}

// Plays directly: it neither waits for a running animation nor sets an animating status, so the
// status changes only when the effect completes or fails.
void UIAnimation::Play(Type type, bool playBack, TweenCallback onStart, TweenCallback onShowCompleted,
                       TweenCallback onHideDone) {
  // A play without a tween kind moves the panel towards the state it is not in.
  bool hiding = type == Type::SlideOut || type == Type::FadeOut ||
                (type != Type::SlideIn && type != Type::FadeIn &&
                 (status == UIAnimStatus::IsAnimationHide || status == UIAnimStatus::IsShow));
  PlayAs(hiding ? Direction::Hide : Direction::Show, type, playBack, std::move(onStart), std::move(onShowCompleted),
         std::move(onHideDone));
}

// Returns false when an exception stopped the effect from starting, which Cascade uses to run the
// completion itself. The direction matters only for a type without a tween; the four named effects
// imply their own.
bool UIAnimation::PlayAs(Direction direction, Type type, bool playBack, TweenCallback onStart, TweenCallback onShowCompleted,
                         TweenCallback onHideDone) {
  try {
    Register();
    switch (type) {
      case Type::SlideIn:
        // Playback swaps the two far ends: a panel set to enter from the left and leave to the
        // right then enters from the right.
        SlideIn(GetPosition(playBack ? endPos : startPos), std::move(onStart), std::move(onShowCompleted));
        break;
      case Type::SlideOut:
        SlideOut(GetPosition(playBack ? startPos : endPos), std::move(onHideDone));
        break;
      case Type::FadeIn:
        FaceIn(std::move(onStart), std::move(onShowCompleted));
        break;
      case Type::FadeOut:
        FaceOut(std::move(onHideDone));
        break;
      default:
        engine::Debug::LogWarning(std::string("[UIAnimaion] ") + ToString(startPos) + " not implemented!");
        if (direction == Direction::Show) ShowAtOnce(std::move(onStart), std::move(onShowCompleted));
        else HideAtOnce(std::move(onHideDone));
        break;
    }
  } catch (const std::exception& e) {
    // A failed play ends as hidden, so the panel is not left in the animating status that the
    // routines wait on.
    if (status != UIAnimStatus::IsHide) SetStatus(UIAnimStatus::IsHide);
    engine::Debug::LogError(std::string("[UIAnimaion] SlideIn: ") + (gameObject() ? "False" : "True") + "  " + name() +
                            " | UIAnimation::Play " + e.what());
    return false;
  }
  return true;
}

// Also makes the panel the current popup or screen, even if it was listed before. Without the
// matching list neither happens, and panels of other navigation kinds are not registered.
void UIAnimation::Register() {
  if (navigation == NavigationType::Popup) {
    if (!PanelRegistry::listPopup) return;
    AddOnce(*PanelRegistry::listPopup, this);
    PanelRegistry::SetCurPopup(this);
  } else if (navigation == NavigationType::Screen) {
    if (!PanelRegistry::listScreen) return;
    AddOnce(*PanelRegistry::listScreen, this);
    PanelRegistry::SetCurScreen(this);
  }
}

void UIAnimation::RunStart(const TweenCallback& onStart) {
  Run(onStart);
  m_StartEvent.Invoke();
}

void UIAnimation::ShowCompleted(const TweenCallback& onShowCompleted) {
  // Set before the callbacks, so one of them can ask for a hide and find the panel idle and shown.
  SetStatus(UIAnimStatus::IsShow);
  Run(onShowCompleted);
  m_ShowCompletedEvent.Invoke();
}

// The order is status, the caller's callback, the event, the callback stored by Show, and last the
// active flag. Deactivating comes at the end so that the callbacks still run with the object as it
// was.
void UIAnimation::HideCompleted(const TweenCallback& onHideCompletedNow) {
  Handle<UIAnimation> self(this);
  SetStatus(UIAnimStatus::IsHide);
  Run(onHideCompletedNow);
  m_HideCompletedEvent.Invoke();
  if (onHideCompleted) {
    // Taken out before the call because it may run only once and may itself call Show, which
    // stores a new one that must survive. A moved-from std::function has an unspecified state,
    // hence the explicit null.
    TweenCallback once = std::move(onHideCompleted);
    onHideCompleted = nullptr;
    once();
  }
  // The callbacks above may have destroyed the panel, so the handle is asked before the object is
  // touched.
  if (self) gameObject()->SetActive(!hideAtEnd);
}

// Fades need a group to act on, so one is added when the object has none; slides use a group only
// if it is already there.
CanvasGroup* UIAnimation::GroupOrAdd() {
  if (!canvasGroup_) canvasGroup_ = GetComponent<CanvasGroup>();
  if (!canvasGroup_) canvasGroup_ = gameObject()->AddComponent<CanvasGroup>();
  return canvasGroup_.get();
}

// A panel's show tween: on unscaled time; its start runs the start actions and its end the child
// cascade, then the show completion.
void UIAnimation::AsShowTween(Tween tween, Handle<UIAnimation> self, float delay, TweenCallback onStart,
                              TweenCallback onCompleted) {
  // The panel keeps its animating status beyond its own tween, until the child cascade reports
  // back and ShowCompleted runs.
  tween.SetDelay(delay)
      .SetEase(kShowEase)
      .SetUpdate(true)
      .OnStart([self, onStart] {
        if (UIAnimation* p = self.get()) p->RunStart(onStart);
      })
      .OnComplete([self, onCompleted] {
        if (UIAnimation* p = self.get()) {
          p->ShowElements([self, onCompleted] {
            if (UIAnimation* q = self.get()) q->ShowCompleted(onCompleted);
          });
        }
      });
}

void UIAnimation::AsHideTween(Tween tween, Handle<UIAnimation> self, float delay, TweenCallback onCompleted) {
  tween.SetDelay(delay).SetEase(kHideEase).SetUpdate(true).OnComplete([self, onCompleted] {
    if (UIAnimation* p = self.get()) p->HideCompleted(onCompleted);
  });
}

// Tweens still running on the panel are completed before it is activated, so a hide completion
// they carry cannot switch the panel off again under the new show.
void UIAnimation::SlideIn(Vector2 from, TweenCallback onStart, TweenCallback onCompleted) {
  RectTransform* rect = rectTransform();
  if (!rect) throw std::runtime_error("the panel has no rect transform");
  if (!canvasGroup_) canvasGroup_ = rect->GetComponent<CanvasGroup>();
  Tween::Complete(rect);
  // An earlier fade-out leaves the alpha at 0, and without this the panel would slide in unseen.
  if (CanvasGroup* group = canvasGroup_.get()) group->SetAlpha(1);
  gameObject()->SetActive(true);
  // Placed before the tween is built, so the panel waits at its far position during timeDelayIn
  // and moves from there to the shared rest position.
  rect->SetAnchoredPosition(from);
  AsShowTween(engine::DOAnchorPos(rect, PanelRegistry::startAnchoredPosition2D, timeAnimationIn), this, timeDelayIn,
              std::move(onStart), std::move(onCompleted));
}

void UIAnimation::SlideOut(Vector2 to, TweenCallback onCompleted) {
  RectTransform* rect = rectTransform();
  if (!rect) throw std::runtime_error("the panel has no rect transform");
  Tween::Kill(rect, true);
  AsHideTween(engine::DOAnchorPos(rect, to, timeAnimationOut), this, timeDelayOut, std::move(onCompleted));
  // The children get no completion callback: the panel's hide is finished by its own tween, even
  // if a child takes longer.
  HideElements(TweenCallback{});
}

void UIAnimation::FaceIn(TweenCallback onStart, TweenCallback onCompleted) {
  RectTransform* rect = rectTransform();
  if (!rect) throw std::runtime_error("the panel has no rect transform");
  CanvasGroup* group = GroupOrAdd();
  Tween::Kill(group, true);
  Tween::Kill(rect, true);
  // Made transparent before it is activated, so the panel does not flash at full opacity for the
  // length of the delay.
  group->SetAlpha(0);
  gameObject()->SetActive(true);
  Handle<UIAnimation> self(this);
  const float duration = timeAnimationIn;
  const float delay = timeDelayIn;
  // A zero-length move puts the panel at rest, since an earlier slide-out may have left it at a
  // far position. The fade is started from the move's completion, so it begins only once the panel
  // is in place.
  engine::DOAnchorPos(rect, PanelRegistry::startAnchoredPosition2D, 0)
      .SetUpdate(true)
      .OnComplete([self, duration, delay, onStart, onCompleted] {
        if (UIAnimation* p = self.get()) AsShowTween(engine::DOFade(p->canvasGroup(), 1, duration), self, delay, onStart, onCompleted);
      });
}

// Changes only the alpha; the panel stays where it is, so this path needs no rect transform.
void UIAnimation::FaceOut(TweenCallback onCompleted) {
  CanvasGroup* group = GroupOrAdd();
  Tween::Kill(group, true);
  AsHideTween(engine::DOFade(group, 0, timeAnimationOut), this, timeDelayOut, std::move(onCompleted));
  HideElements(TweenCallback{});
}

// A panel without a tween kind shows at once, through the same steps as a tween's end.
void UIAnimation::ShowAtOnce(TweenCallback onStart, TweenCallback onCompleted) {
  if (!canvasGroup_) canvasGroup_ = GetComponent<CanvasGroup>();
  if (RectTransform* rect = rectTransform()) Tween::Complete(rect);
  if (CanvasGroup* group = canvasGroup_.get()) {
    Tween::Complete(group);
    group->SetAlpha(1);
  }
  gameObject()->SetActive(true);
  RunStart(onStart);
  Handle<UIAnimation> self(this);
  // Without child panels the completion runs right here, before this call returns; otherwise it
  // comes with the last child.
  ShowElements([self, onCompleted] {
    if (UIAnimation* p = self.get()) p->ShowCompleted(onCompleted);
  });
}

void UIAnimation::HideAtOnce(TweenCallback onCompleted) {
  if (RectTransform* rect = rectTransform()) Tween::Complete(rect);
  if (CanvasGroup* group = canvasGroup_.get()) Tween::Complete(group);
  Handle<UIAnimation> self(this);
  // The children start first, because HideCompleted may deactivate the object. Their callbacks can
  // destroy this panel, hence the check before completing.
  HideElements(TweenCallback{});
  if (self) HideCompleted(onCompleted);
}

void UIAnimation::ShowElements(TweenCallback onCompleted) { Cascade(Direction::Show, std::move(onCompleted)); }

void UIAnimation::HideElements(TweenCallback onCompleted) { Cascade(Direction::Hide, std::move(onCompleted)); }

// Plays the direct children that have a panel and do not opt out; deeper levels follow when those
// children run their own cascade. They start together and only the last in child order carries the
// completion: with slides of 0.2, 0.5 and 0.3 s, no delays and no panels below them, it comes
// after 0.3 s, while the second still moves. Children go straight to PlayAs, without the waiting
// and dropping of the routines.
void UIAnimation::Cascade(Direction direction, TweenCallback onCompleted) {
  // Handles are collected before anything plays, because the callbacks of one child may change the
  // child list or destroy a sibling.
  std::vector<Handle<UIAnimation>> panels;
  for (engine::Transform* child : transform()->children()) {
    UIAnimation* a = child->gameObject()->GetComponent<UIAnimation>();
    if (a && !a->dontPlayWithParent) panels.emplace_back(a);
  }
  if (panels.empty()) {
    Run(onCompleted);
    return;
  }
  for (size_t i = 0; i < panels.size(); ++i) {
    const bool last = i + 1 == panels.size();
    UIAnimation* child = panels[i].get();
    if (!child) {
      // The last child carries the completion, so if it has vanished the completion must run here
      // or the parent would never finish.
      if (last) Run(onCompleted);
      continue;
    }
    // Runs once, from the child's tween or, when the child cannot play, from here: a child that
    // fails completes as if it had finished, so the parent's completion still comes.
    TweenCallback done;
    if (last && onCompleted) {
      // The flag is shared because copies of this function go to the child and to the fallback
      // below. A child may complete and then throw in a later callback, which would otherwise
      // complete the parent twice. It is set before the call, so a throwing completion is not
      // repeated either.
      done = [fired = std::make_shared<bool>(false), then = std::move(onCompleted)] {
        if (*fired) return;
        *fired = true;
        then();
      };
    }
    const bool played = direction == Direction::Show
                            ? child->PlayAs(Direction::Show, child->animationIn, false, TweenCallback{}, done, TweenCallback{})
                            : child->PlayAs(Direction::Hide, child->animationOut, false, TweenCallback{}, TweenCallback{}, done);
    if (played) continue;
    if (UIAnimation* failed = panels[i].get()) {
      // PlayAs has left the failed child marked as hidden; this marks it as shown and runs its
      // events, as a finished show would.
      if (direction == Direction::Show) failed->ShowCompleted(done);
      else failed->HideCompleted(done);
    } else {
      Run(done);
    }
  }
}

Vector2 UIAnimation::GetPosition(MovePosition movePosition) { return FarPosition(rectTransform(), movePosition, name()); }

// Gives the anchored position for a slide's far end. The edge cases keep the rest position on the
// other axis, so a panel leaving to the top moves straight up.
Vector2 UIAnimation::FarPosition(RectTransform* panel, MovePosition movePosition, const std::string& logName) {
  const Vector2 rest = PanelRegistry::startAnchoredPosition2D;
  try {
    if (!panel) throw std::runtime_error("the panel has no rect transform");
    engine::Transform* parent = panel->parent();
    if (!parent) throw std::runtime_error("the panel has no parent object");
    RectTransform* reference = dynamic_cast<RectTransform*>(parent);
    // The reference matters only for the two position cases, which fall back to the rest position
    // when there is none.
    if (!reference) reference = PanelRegistry::Container();
    engine::Canvas* canvas = nullptr;
    // A panel with its own canvas is measured against that canvas's root; otherwise the first
    // canvas found below the top of the hierarchy is taken.
    if (engine::Canvas* own = panel->GetComponent<engine::Canvas>()) canvas = own->rootCanvas();
    else canvas = panel->root()->GetComponentInChildren<engine::Canvas>();
    RectTransform* rootRect = canvas ? canvas->rectTransform() : nullptr;
    if (!rootRect) throw std::runtime_error("no canvas found");
    const engine::Rect root = rootRect->rect();
    const engine::Rect own = panel->rect();
    // Half the canvas plus the panel's part on the pivot side. With a canvas 1920 wide and a
    // centre-anchored panel 800 wide with pivot 0.5 this is 400 + 960 = 1360, which puts the
    // panel's left edge at 960, just on the right screen edge.
    const float halfWidth = own.width * panel->pivot().x + root.width * 0.5f;
    const float halfHeight = own.height * panel->pivot().y + root.height * 0.5f;
    switch (movePosition) {
      case MovePosition::ParentPosition:
        return reference ? reference->anchoredPosition() : rest;
      case MovePosition::LocalPosition:
        return reference ? Vector2{0, 0} : rest;
      case MovePosition::TopScreenEdge:
        return {rest.x, halfHeight};
      case MovePosition::RightScreenEdge:
        return {halfWidth, rest.y};
      case MovePosition::BottomScreenEdge:
        return {rest.x, -halfHeight};
      case MovePosition::LeftScreenEdge:
        return {-halfWidth, rest.y};
    }
    engine::Debug::LogWarning("[UIAnimaion] This should not happen! DoMoveIn in UIAnimator went to the default setting!");
    return rest;
  } catch (const std::exception& e) {
    // The error is logged and not passed on, so the slide still plays, with the origin as its far
    // end.
    engine::Debug::LogError("[UIAnimaion] GetPosition: " + logName + " " + e.what() + "\nUIAnimation::GetPosition");
    return {0, 0};
  }
}

void UIAnimation::DoShakeScreen(engine::Transform* transform, float time, float strength, float delay, TweenCallback onDone) {
  TransformExtend::DoShakeScreen(transform, time, strength, delay, std::move(onDone));
}

void UIAnimation::DoScale(engine::Transform* transform, float scaleTo, float time, float delay, bool autoReverse) {
  if (!transform) {
    engine::Debug::LogError("[UIAnimation] DoScale: transform NULL");
    return;
  }
  // TransformExtend::DoScale kills earlier tweens only when it reverses, so the other case is
  // handled here. A reversing scale returns to 1, whatever the scale was before.
  if (!autoReverse) Tween::Kill(transform);
  TransformExtend::DoScale(transform, 1, scaleTo, time, delay, autoReverse);
}

void UIAnimation::DoMoveZ(engine::Transform* transform, float from, float to, float time, float delay, bool autoReverse,
                          TweenCallback onDone) {
  if (!transform) {
    engine::Debug::LogError("[UIAnimation] DoMoveZ: transform NULL");
    return;
  }
  TransformExtend::DoMoveZ(transform, from, to, time, delay, autoReverse, std::move(onDone));
}

void UIAnimation::DoRotateZ(engine::Transform* transform, float to, float time, float delay, TweenCallback onDone) {
  if (!transform) {
    engine::Debug::LogError("[UIAnimation] DoRotateZ: transform NULL");
    return;
  }
  TransformExtend::DoRotateZ(transform, to, time, delay, std::move(onDone));
}

void UIAnimation::DoAlpha(engine::Image* image, float from, float to, float time, float delay, bool autoReverse,
                          TweenCallback onDone) {
  if (!image) {
    engine::Debug::LogError("[UIAnimation] DoAlpha: image NULL");
    return;
  }
  Tween::Kill(image);
  // Applied at once, so the image already shows `from` while a delay runs. The delay counts only
  // with autoReverse.
  image->SetAlpha(from);
  if (!autoReverse) {
    engine::DOFade(image, to, time).SetEase(Ease::OutCubic).OnComplete(std::move(onDone));
    return;
  }
  Handle<engine::Image> target(image);
  // With time 1 the fade to `to` takes 0.7 s and the fade back 0.3 s; onDone follows the second.
  engine::DOFade(image, to, time * 0.7f).SetEase(Ease::InCubic).SetDelay(delay).OnComplete([target, from, time, onDone] {
    engine::DOFade(target.get(), from, time * 0.3f).SetEase(Ease::OutCubic).OnComplete(onDone);
  });
}

void UIAnimation::DoNumber(engine::Text* text, int start, int end, const std::string& format, TweenCallback onDone) {
  // Counts at 0.01 s per unit of the end value, within the limits set by the full overload.
  DoNumber(text, start, end, format, 0.01f, 0, std::string(), std::move(onDone));
}

void UIAnimation::DoNumber(engine::Text* text, int start, int end, const std::string& format, float scale, int /*soundCount*/,
                           const std::string& /*soundCompleted*/, TweenCallback onDone) {
  if (!text) return;
  text->SetText(std::to_string(start));
  struct Counter {
    float value;
    long long shown;
  };
  // The getter and setter below are separate closures that must see the same running value, so
  // they share this counter, which lives as long as they do.
  auto counter = std::make_shared<Counter>(Counter{static_cast<float>(start), start});
  // The length depends on the end value and not on the distance: at scale 0.01, an end of 50 takes
  // 0.5 s, 10 is raised to 0.25 s and 500 is cut to 1.5 s.
  const float duration = std::clamp(static_cast<float>(end) * scale, 0.25f, 1.5f);
  Handle<engine::Text> target(text);
  Tween::To(
      text, [counter](engine::Text&) { return counter->value; },
      [counter, format](engine::Text& t, float v) {
        counter->value = v;
        auto whole = static_cast<long long>(std::floor(v));
        // The text is rebuilt only when the whole number changes: 3.2 and 3.9 both show 3, so the
        // second leaves the text alone.
        if (whole == counter->shown) return;
        counter->shown = whole;
        t.SetText(FormatNumber(format, whole));
      },
      static_cast<float>(end), duration)
      .OnComplete([target, format, end, onDone] {
        // Writes the exact integer at the end, because the running value is a float: one just
        // below 100 would be floored to 99, and integers above 16777216 may not be representable.
        if (engine::Text* t = target.get()) t->SetText(FormatNumber(format, end));
        Run(onDone);
      });
}

// The visitor knows the fields by these strings, so renaming a member does not change the name it
// sees. The current status is visited along with the settings.
void UIAnimation::VisitFields(engine::FieldVisitor& v) {
  v("navigation", navigation);
  v("dontPlayWithParent", dontPlayWithParent);
  v("hideAtStart", hideAtStart);
  v("hideAtEnd", hideAtEnd);
  v("animationAtStart", animationAtStart);
  v("status", status);
  v("animationIn", animationIn);
  v("startPos", startPos);
  v("timeAnimationIn", timeAnimationIn);
  v("timeDelayIn", timeDelayIn);
  v("animationOut", animationOut);
  v("endPos", endPos);
  v("timeAnimationOut", timeAnimationOut);
  v("timeDelayOut", timeDelayOut);
}
