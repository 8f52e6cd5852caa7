#pragma once
// Draws the stand-in's banner views as labelled test ads over the game: a collapsible banner is a
// strip at its edge that opens tall when an ad loads and collapses when tapped, a 300x250 banner a
// rectangle in the centre, an app-open ad a full-screen panel with a close button. One overlay lives across scene loads; AdViewService makes it when
// drawing is on and a banner view is created. Main thread only.

#include <map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace platform::adview {

class AdViewOverlay : public engine::Component {
 public:
  // The overlay, made (kept across scene loads) when missing.
  static AdViewOverlay* Ensure();

  // Canvas units per density-independent unit: the canvas is 360 units wide in dp.
  static constexpr float kUnitsPerDp = 3.0f;
  static constexpr float kCollapsedDp = 56.0f;
  static constexpr float kExpandedDp = 250.0f;

  // The drawn view of a banner, or null while it has none.
  engine::GameObject* ViewOf(int bannerId) const;

  void LateUpdate() override;

 private:
  engine::GameObject* Make(int bannerId);
  // The full-screen panel of the app-open ad on screen.
  void DrawAppOpen();
  engine::Handle<engine::GameObject> appOpen_;
  std::map<int, engine::Handle<engine::GameObject>> drawn_;
};

}  // namespace platform::adview
