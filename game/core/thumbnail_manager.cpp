#include "game/core/thumbnail_manager.h"

#include "engine/core/log.h"
#include "engine/core/prefab.h"

std::shared_ptr<engine::Sprite> ThumbnailManager::getSpriteByLevel(std::string_view level) const {
  for (const auto& sprite : thumbnailsLevel) {
    if (sprite && sprite->name() == level) return sprite;
  }
  return thumbnailsLevel.empty() ? nullptr : thumbnailsLevel.front();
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
