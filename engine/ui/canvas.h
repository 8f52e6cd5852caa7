#pragma once
// The root of a UI tree. A root canvas sizes its rect transform to the screen: it is laid out in
// canvas units at the reference resolution (1080 x 1920), scaled to the screen by matching its
// width, its height or a blend of the two (matchWidthOrHeight 0 = width, 1 = height).
// Overlay canvases lie in screen pixels (origin bottom-left); camera canvases fill the camera's
// view at planeDistance in front of it, so their elements have world positions.
// Draw and hit order: camera canvases below overlay canvases, then by sortingOrder (a nested
// canvas takes part only with overrideSorting), then hierarchy order (engine/ui/canvas_order.h);
// inside a canvas, hierarchy order, later on top.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

// What a camera canvas needs of its camera: where it is and half its visible height.
struct CanvasCameraView {
  Vector3 position{0, 0, -10};
  float orthographicSize = 5;
};

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r);
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);

  // Screen pixels per canvas unit (of the root canvas).
  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;
  // Where a screen point lies in this canvas's world space.
  Vector2 ScreenToWorldPoint(Vector2 screen) const;

  // Re-fits every root canvas to the screen (also done at the start of every frame).
  static void ForceUpdateCanvases();
  // Enabled canvases on active objects.
  static std::vector<Canvas*> allCanvases();
  // The camera that camera canvases follow, set by the camera facility; without a source (and
  // after Engine::Reset) they use the default view.
  static void SetCameraViewSource(std::function<CanvasCameraView()> source);
  static CanvasCameraView cameraView();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Fit();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Vector2 referenceResolution_{1080, 1920};
  float matchWidthOrHeight_ = 0;
  float planeDistance_ = 100;
};

}  // namespace engine
