#pragma once
// The one order in which canvases are drawn and hit by the pointer, so that what shows on top also
// takes the tap. It ranks the canvases that sort on their own (root canvases and nested ones that
// override the sorting): camera canvases below overlay canvases, then by sorting order, then by
// hierarchy order (roots in scene order, a parent before its children, siblings in order).

#include <cstddef>
#include <vector>

namespace engine {

class Canvas;

struct CanvasRank {
  bool overlay = false;  // its root canvas is a screen overlay
  int sortingOrder = 0;
  std::vector<size_t> place;  // the root's position among the scene's objects, then each sibling index
  auto operator<=>(const CanvasRank&) const = default;
};

// A root canvas or a nested one that overrides the sorting.
bool SortsOnItsOwn(const Canvas& canvas);
// Lower ranks lie below higher ones.
CanvasRank RankOf(const Canvas& canvas);

}  // namespace engine
