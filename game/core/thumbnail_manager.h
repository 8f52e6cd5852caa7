#pragma once
// The level thumbnails: sprite paths named after the level templates, read from a JSON data file
// ({"thumbnailsLevel": ["Art/Thumbs/Level_1", ...]}, paths under the assets folder). A thumbnail is
// made from its picture the first time a level asks for it and kept from then on, so loading the
// list costs nothing per level.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"
#include "engine/render2d/sprite.h"

class ThumbnailManager {
 public:
  std::vector<std::string> thumbnailsLevel;

  // The sprite named level (a path's last part), else the first thumbnail; null for an empty list
  // or a picture that cannot be read (logged once).
  std::shared_ptr<engine::Sprite> getSpriteByLevel(std::string_view level) const;
  // Thumbnails made so far.
  size_t madeCount() const { return made_.size(); }

  void VisitFields(engine::FieldVisitor& v) { v("thumbnailsLevel", thumbnailsLevel); }

  const std::string& path() const { return path_; }
  // The data file at a path under the assets folder; null with a log line when missing or malformed.
  static std::shared_ptr<ThumbnailManager> Load(const std::string& path);

 private:
  const std::string* PathOf(std::string_view level) const;

  std::string path_;
  mutable std::unordered_map<std::string, size_t> byName_;
  mutable size_t indexed_ = 0;
  mutable std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> made_;
};

template <>
struct engine::AssetCodec<ThumbnailManager> {
  static std::string PathOf(const ThumbnailManager& asset) { return asset.path(); }
  static std::shared_ptr<ThumbnailManager> Load(const std::string& path) { return ThumbnailManager::Load(path); }
};
