/*
 * Gives render targets pixels that can be freed and allocated again, and ties some targets to an
 * owner object. Owned targets sit in one shared list; a frame hook releases those whose owner can
 * no longer be found, and a reset hook releases the rest. A counter follows each change between
 * created and released.
 */
#include "engine/render2d/render_texture.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

std::atomic<std::size_t> g_created{0};

struct Owned {
  ObjectId owner;
  // Weak, so the list does not keep alive a target that its users have dropped.
  std::weak_ptr<RenderTexture> target;
};

std::vector<Owned>& OwnedTargets() {
  static std::vector<Owned> targets;
  return targets;
}

void SweepOwned(bool all) {
  auto& targets = OwnedTargets();
  // Copy first: a release may run code that makes new targets.
  std::vector<std::shared_ptr<RenderTexture>> release;
  std::erase_if(targets, [&](const Owned& entry) {
    auto target = entry.target.lock();
    if (!target) return true;
    if (all || Object::Find(entry.owner) == nullptr) {
      release.push_back(std::move(target));
      return true;
    }
    return false;
  });
  for (auto& target : release) target->Release();
}

void EnsureSweep() {
  // The static initializer runs once, so the hooks are added a single time however many targets
  // are made.
  static const bool installed = [] {
    Engine::AddFrameHook(FramePhase::EarlyUpdate, [] { SweepOwned(false); });
    Engine::AddResetHook([] { SweepOwned(true); });
    return true;
  }();
  (void)installed;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(std::max(width, 1), std::max(height, 1)), targetWidth_(std::max(width, 1)), targetHeight_(std::max(height, 1)), depth_(depth) {
  created_ = true;
  ++g_created;
}

RenderTexture::~RenderTexture() { Release(); }

std::shared_ptr<RenderTexture> RenderTexture::MakeOwned(Object* owner, int width, int height, int depth) {
  auto target = std::make_shared<RenderTexture>(width, height, depth);
  if (owner) {
    EnsureSweep();
    OwnedTargets().push_back({owner->id(), target});
  }
  return target;
}

bool RenderTexture::Create() {
  if (created_) return true;
  Assign(targetWidth_, targetHeight_,
         std::vector<std::uint8_t>(static_cast<std::size_t>(targetWidth_) * static_cast<std::size_t>(targetHeight_) * 4, 0));
  created_ = true;
  ++g_created;
  return true;
}

void RenderTexture::Release() {
  // Keeps the counter balanced when the destructor follows an explicit call. The target size is
  // left alone below, since Create needs it.
  if (!created_) return;
  Assign(0, 0, {});
  created_ = false;
  --g_created;
}

std::size_t RenderTexture::CreatedCount() { return g_created.load(); }

}  // namespace engine
