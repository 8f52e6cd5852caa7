#pragma once
// What the panels share with the UI root, kept apart from both: the lists of screens and popups
// that played, the current screen and popup, and the component that hosts the panels' show and
// hide routines and names the UI container. The UI root (UIManager) registers itself as that host;
// the panel animator works from here and never names the root.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class RectTransform;
}  // namespace engine

class UIAnimation;

class PanelRegistry {
 public:
  using PanelList = std::vector<engine::Handle<UIAnimation>>;

  // Empty until the UI root's first frame.
  static inline std::optional<PanelList> listScreen;
  static inline std::optional<PanelList> listPopup;
  static inline engine::Handle<UIAnimation> curScreen;
  static inline engine::Handle<UIAnimation> curPopup;
  // Where a panel rests when it is shown.
  static inline const engine::Vector2 startAnchoredPosition2D{0, 0};

  static UIAnimation* CurScreen() { return curScreen.get(); }
  static void SetCurScreen(UIAnimation* panel);
  static UIAnimation* CurPopup() { return curPopup.get(); }
  static void SetCurPopup(UIAnimation* panel);

  // The host of the panels' routines and the lookup of the UI container (nullptr when none).
  static void SetHost(engine::Component* host, std::function<engine::RectTransform*()> container);
  // Starts (stops) a routine on the live host; nothing without one.
  static engine::RoutineHandle StartRoutine(engine::Routine routine);
  static void StopRoutine(engine::RoutineHandle routine);
  // The UI container, or nullptr without a live host.
  static engine::RectTransform* Container();

 private:
  static engine::Component* LiveHost();
  static inline engine::Handle<engine::Component> host_;
  static inline std::function<engine::RectTransform*()> container_;
};
