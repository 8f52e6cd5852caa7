#pragma once
// The level thumbnails: sprites named after the level templates, read from a JSON data file
// ({"thumbnailsLevel": ["Art/Thumbs/Level_1", ...]}, sprite paths under the assets folder).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/render2d/sprite.h"

class ThumbnailManager {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> thumbnailsLevel;

  // The sprite named level, else the first thumbnail; null for an empty list.
  std::shared_ptr<engine::Sprite> getSpriteByLevel(std::string_view level) const;

  void VisitFields(engine::FieldVisitor& v) { v("thumbnailsLevel", thumbnailsLevel); }

  const std::string& path() const { return path_; }
  // The data file at a path under the assets folder; null with a log line when missing or malformed.
  static std::shared_ptr<ThumbnailManager> Load(const std::string& path);

 private:
  std::string path_;
};

template <>
struct engine::AssetCodec<ThumbnailManager> {
  static std::string PathOf(const ThumbnailManager& asset) { return asset.path(); }
  static std::shared_ptr<ThumbnailManager> Load(const std::string& path) { return ThumbnailManager::Load(path); }
};
