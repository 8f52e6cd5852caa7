#pragma once
// A sprite: a rectangle of a texture with a pivot, shown at pixelsPerUnit pixels per world unit.

#include <memory>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render2d/bounds.h"

namespace engine {

class Texture;

class Sprite {
 public:
  // rect in texture pixels (from the lower left corner); pivot relative to the rect, (0.5, 0.5) the centre.
  // nullptr (and a log line) when there is no texture or the rect does not lie inside it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  // The pivot in pixels from the rect's lower left corner.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Local bounds in world units around the pivot (z extent 0).
  Bounds bounds() const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The resource path it was loaded from ("" when made in code).
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_ = 100.0f;
  std::string name_;
  std::string path_;
};

template <>
struct AssetCodec<Sprite> {
  static std::string PathOf(const Sprite& sprite) { return sprite.path(); }
  static std::shared_ptr<Sprite> Load(const std::string& path);
};

}  // namespace engine
