/*
 * Builds the key that orders canvases for drawing and hits, and tells which canvases take part on
 * their own.
 */
#include "engine/ui/canvas_order.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// The transform's place in hierarchy order, compared as a sequence: earlier places come first.
std::vector<size_t> HierarchyPlace(const Transform* t) {
  std::vector<size_t> place;
  // Indices are gathered from the leaf up, then reversed: child 1 of the root object at place 3
  // gives {3, 1}. A parent's {3} is a prefix, so it comes earlier.
  for (; t->parent(); t = t->parent()) place.push_back(static_cast<size_t>(t->GetSiblingIndex()));
  const auto& objects = World::objects();
  place.push_back(static_cast<size_t>(std::find(objects.begin(), objects.end(), t->gameObject()) - objects.begin()));
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

bool SortsOnItsOwn(const Canvas& canvas) { return canvas.isRootCanvas() || canvas.overrideSorting(); }

CanvasRank RankOf(const Canvas& canvas) {
  // The render mode is the root's, while the sorting order is the canvas's own.
  return {canvas.rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay, canvas.sortingOrder(),
          HierarchyPlace(canvas.transform())};
}

}  // namespace engine
