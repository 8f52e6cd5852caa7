#pragma once
// A texture that something draws into (a video player's frames, for instance). Its pixels exist
// while it is created; Release frees them. A render target made for an owner is released when that
// owner is destroyed, so a view that forgets its targets does not keep their memory.

#include <cstddef>
#include <memory>

#include "engine/core/object.h"
#include "engine/render2d/texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  // Created at once: width x height transparent pixels (sizes below 1 count as 1).
  RenderTexture(int width, int height, int depth = 0);
  ~RenderTexture() override;

  // A render target released when `owner` is destroyed (checked at the start of every frame).
  static std::shared_ptr<RenderTexture> MakeOwned(Object* owner, int width, int height, int depth = 0);

  int depth() const { return depth_; }
  bool IsCreated() const { return created_; }
  // Allocates the pixels again after a release; true when it holds them.
  bool Create();
  // Frees the pixels (the texture reads as 0 x 0 until Create). Safe to call more than once.
  void Release();

  // Render targets that hold pixels right now (leak checks).
  static std::size_t CreatedCount();

 private:
  int targetWidth_;
  int targetHeight_;
  int depth_;
  bool created_ = false;
};

}  // namespace engine
