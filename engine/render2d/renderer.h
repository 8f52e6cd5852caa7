#pragma once
// Base of the things drawn in the world: a sorting order (higher draws later, on top) and world bounds.

#include "engine/core/component.h"
#include "engine/render2d/bounds.h"

namespace engine {

class Renderer : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // World-space axis-aligned bounds.
  virtual Bounds bounds() const = 0;

 protected:
  int sortingOrder_ = 0;
};

}  // namespace engine
