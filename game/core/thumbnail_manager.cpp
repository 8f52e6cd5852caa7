/*
 * Finds the picture for a level name and keeps the sprites it has made. A lookup goes from name to
 * path through a table built on demand, then from path to sprite through a second cache. Both
 * caches are mutable, so even a const lookup writes to them.
 */
#include "game/core/thumbnail_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"

namespace {

// "Art/Thumbs/Level_1" gives "Level_1"; a path without a slash is returned whole. The result
// points into the argument's text.
std::string_view LastPart(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

const std::string* ThumbnailManager::PathOf(std::string_view level) const {
  // The name table follows the list as it grows; the first entry of a name wins.
  if (indexed_ > thumbnailsLevel.size()) {
    // The list has shrunk, so stored positions may be stale and the table starts over.
    byName_.clear();
    indexed_ = 0;
  }
  // Resumes where the last call stopped: after 10 indexed names and 2 additions, only positions 10
  // and 11 are visited.
  for (; indexed_ < thumbnailsLevel.size(); ++indexed_) {
    byName_.try_emplace(std::string(LastPart(thumbnailsLevel[indexed_])), indexed_);
  }
  auto it = byName_.find(std::string(level));
  if (it != byName_.end() && it->second < thumbnailsLevel.size()) return &thumbnailsLevel[it->second];
  return thumbnailsLevel.empty() ? nullptr : &thumbnailsLevel.front();
}

std::shared_ptr<engine::Sprite> ThumbnailManager::getSpriteByLevel(std::string_view level) const {
  const std::string* path = PathOf(level);
  if (!path) return nullptr;
  auto it = made_.find(*path);
  if (it != made_.end()) return it->second;
  std::shared_ptr<engine::Sprite> sprite = engine::Resources::LoadSprite(*path);
  if (!sprite) engine::Debug::LogError("[ThumbnailManager] no thumbnail picture at " + *path);
  // A null sprite is stored too, which keeps a bad picture from being loaded and logged again. The
  // key is the full path, so all levels that fall back to the first thumbnail share one sprite.
  made_.emplace(*path, sprite);
  return sprite;
}

std::shared_ptr<ThumbnailManager> ThumbnailManager::Load(const std::string& path) {
  std::optional<std::string> text = engine::AssetFiles::ReadText(path + ".json");
  if (!text) return nullptr;
  auto asset = std::make_shared<ThumbnailManager>();
  try {
    engine::Json j = engine::Json::parse(*text);
    engine::RefContext refs;
    engine::FieldCodec<ThumbnailManager>::Load(j, *asset, refs);
  } catch (const std::exception& e) {
    engine::Debug::LogError("[ThumbnailManager] " + path + ": " + e.what());
    return nullptr;
  }
  asset->path_ = path;
  return asset;
}
