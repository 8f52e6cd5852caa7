#pragma once
// Assets by resource path: the file's path under the assets folder without its extension
// ("Sounds/Button" is Sounds/Button.wav or Sounds/Button.ogg). Kinds and the files they read,
// in the order tried:
//   Texture, Texture2D  .png .jpg .jpeg .svg         Sprite  the same, the whole image
//   AudioClip           .wav .ogg                    TextAsset  .txt .json .bytes
//   GameObject          a prefab .json               a component type: that component on the prefab
// A sprite's import settings come from "<file>.meta.json" beside the image when present:
//   {"pixelsPerUnit": 100, "pivot": [0.5, 0.5]}   (pivot relative to the image, (0.5, 0.5) the centre)
// Loaded assets are cached by path. A missing resource is null, with a log line.
// Images keep their pixels while something shows them: SVG art that tells its pixel size is
// rasterised when an active object first shows it, and UnloadUnusedAssets lets go of the pixels of
// images that no active object shows and nothing drew since (within a small budget of the most
// recently used); they are decoded again from their file when next read.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/render2d/sprite.h"
#include "engine/render2d/texture.h"

namespace engine {

// What a load hands back: scene objects stay owned by the engine, other assets are shared.
template <class T>
using ResourceRef = std::conditional_t<std::is_base_of_v<Object, T>, T*, std::shared_ptr<T>>;

// A load that completes on a later frame; the frame loop drives it.
template <class T>
class ResourceRequest {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // The asset once done (null when missing).
  const ResourceRef<T>& asset() const { return asset_; }

  void Complete(ResourceRef<T> asset) {
    asset_ = std::move(asset);
    done_ = true;
  }

 private:
  bool done_ = false;
  ResourceRef<T> asset_{};
};

class Resources {
 public:
  template <class T>
  static ResourceRef<T> Load(std::string_view path);
  // Every asset of the kind under the folder and its subfolders, ordered by path ("" for all).
  template <class T>
  static std::vector<ResourceRef<T>> LoadAll(std::string_view folder);
  // Completes at the start of the next frame.
  template <class T>
  static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path);

  // Destroys the loaded prefabs that nothing uses (no field of a live scene object, nor of a prefab
  // in use, refers to them or into them), then drops cached sprites, textures, clips and text
  // assets that nothing else holds, and the pixels of images not shown (above). A handle kept
  // outside any field to a released prefab reads null; loading the path again brings a new copy.
  static void UnloadUnusedAssets();

  // The typed loaders behind Load.
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path, bool quiet = false);
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path, bool quiet = false);
  static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path, bool quiet = false);
  static std::shared_ptr<TextAsset> LoadTextAsset(std::string_view path, bool quiet = false);
  static GameObject* LoadPrefab(std::string_view path, bool quiet = false);

  enum class Kind { Image, Audio, Text, Prefab };
  // Resource paths of the files of a kind under a folder, ordered, each once.
  static std::vector<std::string> List(Kind kind, std::string_view folder);
  static void Defer(std::function<void()> completion);

 private:
  template <class T>
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, AudioClip>) return Kind::Audio;
    else if constexpr (std::is_same_v<T, TextAsset>) return Kind::Text;
    else if constexpr (std::is_base_of_v<Object, T>) return Kind::Prefab;
    else return Kind::Image;
  }
};

template <class T>
ResourceRef<T> Resources::Load(std::string_view path) {
  if constexpr (std::is_same_v<T, Texture> || std::is_same_v<T, Texture2D>) {
    return LoadTexture(path);
  } else if constexpr (std::is_same_v<T, Sprite>) {
    return LoadSprite(path);
  } else if constexpr (std::is_same_v<T, AudioClip>) {
    return LoadAudioClip(path);
  } else if constexpr (std::is_same_v<T, TextAsset>) {
    return LoadTextAsset(path);
  } else if constexpr (std::is_same_v<T, GameObject>) {
    return LoadPrefab(path);
  } else {
    static_assert(std::is_base_of_v<Component, T>, "Resources::Load: not a kind of resource");
    GameObject* prefab = LoadPrefab(path);
    if (!prefab) return nullptr;
    T* component = prefab->GetComponent<T>();
    if (!component) Debug::LogWarning("[Resources] the prefab \"" + std::string(path) + "\" has no such component");
    return component;
  }
}

template <class T>
std::vector<ResourceRef<T>> Resources::LoadAll(std::string_view folder) {
  std::vector<ResourceRef<T>> out;
  for (const std::string& path : List(KindOf<T>(), folder)) {
    if constexpr (std::is_base_of_v<Component, T>) {
      GameObject* prefab = LoadPrefab(path);
      if (T* component = prefab ? prefab->GetComponent<T>() : nullptr) out.push_back(component);
    } else if (auto asset = Load<T>(path)) {
      out.push_back(std::move(asset));
    }
  }
  return out;
}

template <class T>
std::shared_ptr<ResourceRequest<T>> Resources::LoadAsync(std::string_view path) {
  auto request = std::make_shared<ResourceRequest<T>>();
  Defer([request, p = std::string(path)] { request->Complete(Load<T>(p)); });
  return request;
}

}  // namespace engine
