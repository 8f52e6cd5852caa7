#pragma once
// The animator of a UI panel (screen, popup, list, row): shows and hides it with a slide or a fade
// on unscaled time, cascades to its direct child panels, keeps a four-state status and runs the
// callers' and the scene's completion actions in a fixed order. Show and Hide run as routines on
// the panels' host (PanelRegistry), which first wait while the panel is still animating.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

enum class UIAnimStatus : int32_t { IsHide = 0, IsAnimationShow = 1, IsAnimationHide = 2, IsShow = 3 };

enum class UIAnimType : int32_t { Scale = 0, Zoom = 1 };

class UIAnimation : public engine::Component {
 public:
  enum class Type : int32_t { None = 0, SlideIn = 1, SlideOut = 2, FadeIn = 3, FadeOut = 4 };
  enum class MovePosition : int32_t {
    ParentPosition = 0,
    LocalPosition = 1,
    TopScreenEdge = 2,
    RightScreenEdge = 3,
    BottomScreenEdge = 4,
    LeftScreenEdge = 5,
  };
  enum class NavigationType : int32_t { None = 0, Screen = 1, Menu = 2, Popup = 3, Toast = 4 };

  // Actions bound in the scene, run in order.
  using AnimEvent = engine::UIEvent<>;
  using OnStatusChangedDelegate = std::function<void(UIAnimStatus)>;
  // A completion action; empty means none.
  using TweenCallback = std::function<void()>;

  NavigationType navigation = NavigationType::None;
  bool dontPlayWithParent = false;
  bool hideAtStart = true;
  bool hideAtEnd = true;
  bool animationAtStart = false;
  OnStatusChangedDelegate OnStatusChanged;
  Type animationIn = Type::FadeIn;
  MovePosition startPos = MovePosition::ParentPosition;
  float timeAnimationIn = 0.25f;
  float timeDelayIn = 0;
  AnimEvent m_StartEvent;
  AnimEvent m_ShowCompletedEvent;
  Type animationOut = Type::FadeOut;
  MovePosition endPos = MovePosition::ParentPosition;
  float timeAnimationOut = 0.175f;
  float timeDelayOut = 0;
  AnimEvent m_HideCompletedEvent;
  // One-shot action of the four-argument Show: runs after the next hide completes.
  TweenCallback onHideCompleted;

  UIAnimStatus Status() const { return status; }
  // Stores the status; raises OnStatusChanged when it differs from the old one.
  void SetStatus(UIAnimStatus value);
  bool IsAnimation() const { return status == UIAnimStatus::IsAnimationShow || status == UIAnimStatus::IsAnimationHide; }
  AnimEvent& OnStart() { return m_StartEvent; }
  AnimEvent& OnShowCompleted() { return m_ShowCompletedEvent; }
  AnimEvent& OnHideCompleted() { return m_HideCompletedEvent; }
  // The panel's own rect transform (cached).
  engine::RectTransform* rectTransform();
  // The cached opacity group, or nullptr before one was found or added.
  engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
  void SetCanvasGroup(engine::CanvasGroup* group) { canvasGroup_ = group; }

  void Show();
  void Show(bool playback);
  // onStart runs when the show tween starts; onCompleted after the panel and its child panels are
  // shown; playback swaps the two edges of the slides. Clears a pending onHideCompleted.
  virtual void Show(TweenCallback onStart, TweenCallback onCompleted, bool playback);
  virtual void Show(TweenCallback onStart, TweenCallback onCompleted, TweenCallback onHide, bool playback);
  void Hide();
  virtual void Hide(TweenCallback onCompleted);

  engine::Routine ShowAsync(bool playback, TweenCallback onStart, TweenCallback onCompleted);
  engine::Routine HideAsync(TweenCallback onCompleted);
  // Plays one tween now, without waiting and without setting the status first.
  void Play(Type type, bool playBack, TweenCallback onStart, TweenCallback onShowCompleted, TweenCallback onHideDone);
  // The anchored position that names a slide's far end.
  engine::Vector2 GetPosition(MovePosition movePosition);
  // The same for any rect transform; logName names it in the error line.
  static engine::Vector2 FarPosition(engine::RectTransform* panel, MovePosition movePosition, const std::string& logName);
  // The child cascade: plays the direct child panels; the completion follows the last one.
  void ShowElements(TweenCallback onCompleted);
  void HideElements(TweenCallback onCompleted);

  // Tween helpers on the tween facility's default time base.
  static void DoShakeScreen(engine::Transform* transform, float time, float strength, float delay, TweenCallback onDone);
  static void DoScale(engine::Transform* transform, float scaleTo, float time, float delay, bool autoReverse);
  static void DoMoveZ(engine::Transform* transform, float from, float to, float time, float delay, bool autoReverse,
                      TweenCallback onDone);
  static void DoRotateZ(engine::Transform* transform, float to, float time, float delay, TweenCallback onDone);
  static void DoAlpha(engine::Image* image, float from, float to, float time, float delay, bool autoReverse,
                      TweenCallback onDone);
  // Counts the text from start to end; format holds "{0}" where the number goes.
  static void DoNumber(engine::Text* text, int start, int end, const std::string& format, TweenCallback onDone);
  static void DoNumber(engine::Text* text, int start, int end, const std::string& format, float scale, int soundCount,
                       const std::string& soundCompleted, TweenCallback onDone);

  void Awake() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  enum class Direction { Show, Hide };
  static engine::Routine ShowRoutine(engine::Handle<UIAnimation> self, bool playback, TweenCallback onStart,
                                     TweenCallback onCompleted);
  static engine::Routine HideRoutine(engine::Handle<UIAnimation> self, TweenCallback onCompleted);
  void Register();
  static void AsShowTween(engine::Tween tween, engine::Handle<UIAnimation> self, float delay, TweenCallback onStart,
                          TweenCallback onCompleted);
  static void AsHideTween(engine::Tween tween, engine::Handle<UIAnimation> self, float delay, TweenCallback onCompleted);
  // False when the play failed (logged, the panel back to hidden, no callback run).
  bool PlayAs(Direction direction, Type type, bool playBack, TweenCallback onStart, TweenCallback onShowCompleted,
              TweenCallback onHideDone);
  void SlideIn(engine::Vector2 from, TweenCallback onStart, TweenCallback onCompleted);
  void SlideOut(engine::Vector2 to, TweenCallback onCompleted);
  void FaceIn(TweenCallback onStart, TweenCallback onCompleted);
  void FaceOut(TweenCallback onCompleted);
  void ShowAtOnce(TweenCallback onStart, TweenCallback onCompleted);
  void HideAtOnce(TweenCallback onCompleted);
  engine::CanvasGroup* GroupOrAdd();
  void RunStart(const TweenCallback& onStart);
  void ShowCompleted(const TweenCallback& onShowCompleted);
  void HideCompleted(const TweenCallback& onHideCompletedNow);
  void Cascade(Direction direction, TweenCallback onCompleted);

  UIAnimStatus status = UIAnimStatus::IsHide;
  engine::Handle<engine::RectTransform> rectTransform_;
  engine::Handle<engine::CanvasGroup> canvasGroup_;
};

// Enum names as the logs print them.
const char* ToString(UIAnimation::MovePosition position);
