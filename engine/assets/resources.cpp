/*
 * Turns resource paths into assets and keeps the loaded ones in one process-wide cache, with a map
 * for each kind. Textures, sprites, clips and texts go through CachedLoad, which finds the file,
 * runs the maker for that kind and stores the result; prefabs are handed on to Prefabs. The first
 * load or Defer installs the hooks that run deferred completions, fill in the pixels of shown
 * images and empty the cache on a reset. UnloadUnusedAssets drops what only the cache holds, then
 * releases pixels that are out of use.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <typeindex>
#include <typeinfo>

#include "engine/assets/svg_size.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The maps own what they hold, so an asset stays loaded without other users until
// UnloadUnusedAssets or a reset. Keys are resource paths without extension, and std::less<> lets a
// string_view be looked up without building a string.
struct Cache {
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<TextAsset>, std::less<>> texts;
  std::vector<std::function<void()>> pending;
  bool pendingLoaded = false;  // images loaded undecoded since the last frame was drawn
  std::map<std::string, std::uint64_t, std::less<>> lastUsed;  // texture path: the last look that saw it used
  // Counts the passes of KeepPixelsOfWhatIsShown and serves as the clock for lastUsed.
  std::uint64_t looks = 0;
  bool hooked = false;
};

// Never destroyed: assets may still be released during static destruction.
Cache& C() {
  static Cache* cache = new Cache;
  return *cache;
}

const std::vector<std::string_view>& Extensions(Resources::Kind kind) {
  static const std::vector<std::string_view> image{".png", ".jpg", ".jpeg", ".svg"};
  static const std::vector<std::string_view> audio{".wav", ".ogg"};
  static const std::vector<std::string_view> text{".txt", ".json", ".bytes"};
  static const std::vector<std::string_view> prefab{".json"};
  switch (kind) {
    case Resources::Kind::Image: return image;
    case Resources::Kind::Audio: return audio;
    case Resources::Kind::Text: return text;
    case Resources::Kind::Prefab: return prefab;
  }
  return text;
}

const char* KindName(Resources::Kind kind) {
  switch (kind) {
    case Resources::Kind::Image: return "image";
    case Resources::Kind::Audio: return "audio clip";
    case Resources::Kind::Text: return "text asset";
    case Resources::Kind::Prefab: return "prefab";
  }
  return "resource";
}

// The file (relative to the assets folder, with its extension) behind a resource path.
std::optional<std::string> FindFile(Resources::Kind kind, std::string_view path, bool quiet) {
  // The first extension that has a file wins: with both Button.wav and Button.ogg present,
  // "Button" loads the .wav.
  for (std::string_view ext : Extensions(kind)) {
    std::string relative = std::string(path) + std::string(ext);
    auto full = AssetFiles::Resolve(relative);
    // With an error code, a file system failure counts as "not a file" instead of throwing.
    std::error_code ec;
    if (full && fs::is_regular_file(*full, ec)) return relative;
  }
  if (!quiet) Debug::LogWarning("[Resources] no " + std::string(KindName(kind)) + " at \"" + std::string(path) + "\"");
  return std::nullopt;
}

std::string Stem(std::string_view path) {
  auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only a view: the string must outlive the span.
std::span<const std::uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

struct ImportSettings {
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};
};

// The sidecar name keeps the image's extension: "UI/a.png" reads "UI/a.png.meta.json". Each
// setting is checked by itself, so a bad pivot still leaves a valid pixelsPerUnit in force.
ImportSettings ReadImportSettings(const std::string& file) {
  ImportSettings settings;
  const std::string sidecar = file + ".meta.json";
  auto full = AssetFiles::Resolve(sidecar);
  std::error_code ec;
  // Having no sidecar is the normal case, so it is tested before ReadText and gives the defaults
  // without a log line.
  if (!full || !fs::is_regular_file(*full, ec)) return settings;
  auto text = AssetFiles::ReadText(sidecar);
  if (!text) return settings;
  // Parses without exceptions; malformed text yields a discarded value, which the is_object test
  // below turns away.
  Json j = Json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    Debug::LogWarning("[Resources] " + sidecar + ": not a JSON object; default import settings used");
    return settings;
  }
  if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
    if (it->is_number() && it->get<float>() > 0) settings.pixelsPerUnit = it->get<float>();
    else Debug::LogWarning("[Resources] " + sidecar + ": pixelsPerUnit must be a number above 0");
  }
  if (auto it = j.find("pivot"); it != j.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      settings.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    } else {
      Debug::LogWarning("[Resources] " + sidecar + ": pivot must be [x, y]");
    }
  }
  return settings;
}

std::shared_ptr<Texture2D> DecodeImageFile(const std::string& file) {
  auto bytes = AssetFiles::ReadBytes(file);
  if (!bytes) return nullptr;
  std::string error;
  auto texture = Texture2D::Decode(AsBytes(*bytes), error);
  if (!texture) Debug::LogError("[Resources] cannot decode the image \"" + file + "\": " + error);
  return texture;
}

// The textures that the fields of active scene objects show, directly or through a sprite.
std::set<const Texture*> TexturesOfActiveObjects() {
  // Saves each component's fields only to collect the assets they refer to; the JSON itself is
  // thrown away. The result holds plain pointers that keep nothing alive, so use it at once and do
  // not store it.
  std::set<const Texture*> shown;
  for (GameObject* go : World::objects()) {
    // Loaded prefabs are assets, not scene objects, so what they refer to does not count as shown.
    if (!go || go->isAsset() || go->destroying() || !go->activeInHierarchy()) continue;
    for (const auto& component : go->components()) {
      if (component->isDestroying()) continue;
      Json node = Json::object();
      RefContext refs;
      if (std::string why; !Prefabs::SaveFields(*component, node, refs, why)) continue;
      for (const auto& [asset, type] : refs.keptAssets()) {
        // The recorded type decides the cast, so it has to be matched before the asset pointer is
        // used.
        if (type == typeid(Sprite)) {
          if (const auto& texture = static_cast<const Sprite*>(asset.get())->texture()) shown.insert(texture.get());
        } else if (type == typeid(Texture) || type == typeid(Texture2D)) {
          shown.insert(static_cast<const Texture*>(asset.get()));
        }
      }
    }
  }
  return shown;
}

void EnsureHooks() {
  if (C().hooked) return;
  // Stays set across resets, so the hooks are added only once.
  C().hooked = true;
  Engine::AddFrameHook(FramePhase::EarlyUpdate, [] {
    // Takes the whole list before running it. A completion may call Defer, which would otherwise
    // grow the vector under this loop; its new entry runs on the next frame instead.
    auto due = std::move(C().pending);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    C().pending.clear();
    for (auto& complete : due) complete();
  });
  // What active objects show has its pixels when the frame is drawn, as a window would need them.
  Engine::AddFrameHook(FramePhase::Render, [] {
    // Walking the fields of the whole scene is costly, so it is done only after an image was
    // loaded without its pixels.
    if (!C().pendingLoaded) return;
    C().pendingLoaded = false;
    // Asking for the pixels is what makes a pending texture produce them; the result is not needed
    // here.
    for (const Texture* texture : TexturesOfActiveObjects()) (void)texture->pixels();
  });
  Engine::AddResetHook([] {
    Cache& c = C();
    c.pending.clear();
    c.pendingLoaded = false;
    c.lastUsed.clear();
    c.sprites.clear();
    c.textures.clear();
    c.clips.clear();
    c.texts.clear();
  });
}

// The cached asset of a path, or a new one made from its file and cached.
template <class Map, class Make>
typename Map::mapped_type CachedLoad(Map& cache, Resources::Kind kind, std::string_view path, bool quiet, Make&& make) {
  // Comes before the maker, because LoadTexture may set pendingLoaded and relies on the Render
  // hook to act on it.
  EnsureHooks();
  // A hit returns without touching the disk, so a file changed after loading is not noticed while
  // its entry stays.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto file = FindFile(kind, path, quiet);
  if (!file) return nullptr;
  auto asset = make(*file);
  // Failures are not cached: a missing file is searched for, and warned about unless quiet, on
  // each call.
  if (asset) cache.emplace(std::string(path), asset);
  return asset;
}

// Art that nothing shows keeps its pixels while they fit in this many bytes, the most recently
// used first, so that a panel or level seen again soon is not rasterised again.
constexpr size_t kUnshownPixelBudget = size_t{8} << 20;

// Decoded images keep their pixels while an active object shows them or they were drawn since
// the last look, and within the budget; the others let them go until they are needed again.
void KeepPixelsOfWhatIsShown(Cache& c) {
  const std::set<const Texture*> shown = TexturesOfActiveObjects();
  ++c.looks;
  // Built anew on each pass, so paths that have left the texture cache drop out of the record.
  std::map<std::string, std::uint64_t, std::less<>> lastUsed;
  std::vector<std::pair<std::uint64_t, Texture2D*>> unshown;
  for (const auto& [path, texture] : c.textures) {
    // Taken for each texture, even those skipped next, so that the answer covers just the time
    // since the last pass.
    const bool drawn = texture->TakeAccessed();
    if (!texture->canRelease()) continue;
    auto before = c.lastUsed.find(path);
    // A texture without a record starts at 0, older than any pass, and so is among the first to
    // lose its pixels if it is neither shown nor drawn.
    std::uint64_t& last = lastUsed[path] = before == c.lastUsed.end() ? 0 : before->second;
    if (shown.count(texture.get())) {
      (void)texture->pixels();
      // Takes back the access made by the pixels() call above, which would otherwise pass for
      // drawing at the next look.
      texture->TakeAccessed();
      last = c.looks;
    } else if (drawn) {
      last = c.looks;
    } else if (texture->pixelsResident()) {
      unshown.emplace_back(last, texture.get());
    }
  }
  c.lastUsed = std::move(lastUsed);
  // Most recently used first; the stable sort leaves equal ones in path order.
  std::stable_sort(unshown.begin(), unshown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  size_t kept = 0;
  // Goes on after an image that does not fit, since a smaller one may. At 4 bytes a pixel, a
  // 1024x1024 image takes 4 MiB of the 8 MiB; a 1024x2048 one would bring it to 12 MiB and is
  // released; another 1024x1024 then fills the budget exactly and is kept.
  for (const auto& [last, texture] : unshown) {
    const size_t bytes = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4;
    if (kept + bytes <= kUnshownPixelBudget) {
      kept += bytes;
    } else {
      texture->ReleasePixels();
    }
  }
}

template <class Map>
void DropUnused(Map& map) {
  for (auto it = map.begin(); it != map.end();) {
    // A count of 1 means that the cache is the only holder.
    if (it->second.use_count() == 1) it = map.erase(it);
    else ++it;
  }
}

}  // namespace

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path, bool quiet) {
  return CachedLoad(C().textures, Kind::Image, path, quiet, [&](const std::string& file) -> std::shared_ptr<Texture2D> {
    // Pixels leave memory while nothing shows them (KeepPixelsOfWhatIsShown); the file is decoded
    // again when they are needed.
    Texture::Remake remake = [file] {
      auto again = DecodeImageFile(file);
      // If the file can no longer be read or decoded, the texture gets an empty buffer;
      // DecodeImageFile logs a decoding failure.
      return again ? std::move(again->mutablePixels()) : std::vector<std::uint8_t>{};
    };
    std::shared_ptr<Texture2D> texture;
    // Vector art whose size its header tells is rasterised when first shown, not at load.
    if (auto bytes = file.ends_with(".svg") ? AssetFiles::ReadText(file) : std::nullopt) {
      // An SVG whose size cannot be told falls through to the full decode below, like the other
      // image formats.
      if (auto size = SvgPixelSize(*bytes)) {
        // The remake function is moved here or at SetRemake, never both, as a pending texture
        // skips the block below.
        texture = Texture2D::Pending(size->first, size->second, std::move(remake));
        C().pendingLoaded = true;
      }
    }
    if (!texture) {
      texture = DecodeImageFile(file);
      if (!texture) return nullptr;
      texture->SetRemake(std::move(remake));
    }
    texture->SetName(Stem(path));
    texture->SetPath(std::string(path));
    return texture;
  });
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path, bool quiet) {
  return CachedLoad(C().sprites, Kind::Image, path, quiet, [&](const std::string& file) -> std::shared_ptr<Sprite> {
    // Goes through the texture cache, so a sprite and a direct texture load of the same path share
    // one texture.
    auto texture = LoadTexture(path, quiet);
    if (!texture) return nullptr;
    const ImportSettings settings = ReadImportSettings(file);
    // Needs only the size, so a pending SVG is not rasterised by making its sprite.
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = Sprite::Create(texture, whole, settings.pivot, settings.pixelsPerUnit);
    if (!sprite) return nullptr;
    sprite->SetName(Stem(path));
    sprite->SetPath(std::string(path));
    return sprite;
  });
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path, bool quiet) {
  return CachedLoad(C().clips, Kind::Audio, path, quiet, [&](const std::string& file) -> std::shared_ptr<AudioClip> {
    auto bytes = AssetFiles::ReadBytes(file);
    if (!bytes) return nullptr;
    std::string error;
    auto clip = AudioClip::Decode(AsBytes(*bytes), Stem(path), error);
    if (!clip) {
      Debug::LogError("[Resources] cannot decode the audio clip \"" + file + "\": " + error);
      return nullptr;
    }
    clip->SetPath(std::string(path));
    // The path has no extension and may match several files; this records the one actually read.
    clip->SetFile(file);
    return clip;
  });
}

std::shared_ptr<TextAsset> Resources::LoadTextAsset(std::string_view path, bool quiet) {
  return CachedLoad(C().texts, Kind::Text, path, quiet, [&](const std::string& file) -> std::shared_ptr<TextAsset> {
    auto bytes = AssetFiles::ReadBytes(file);
    if (!bytes) return nullptr;
    // The bytes are moved in as read, without any check of their content, so binary files work as
    // well.
    auto asset = std::make_shared<TextAsset>(Stem(path), std::move(*bytes));
    asset->SetPath(std::string(path));
    return asset;
  });
}

GameObject* Resources::LoadPrefab(std::string_view path, bool quiet) {
  EnsureHooks();
  // Looks for the file first so that a missing prefab is reported here, or kept silent when quiet
  // is set, before Prefabs is asked.
  if (!FindFile(Kind::Prefab, path, quiet)) return nullptr;
  return Prefabs::Load(path);
}

std::vector<std::string> Resources::List(Kind kind, std::string_view folder) {
  std::vector<std::string> out;
  const fs::path root = AssetFiles::root();
  fs::path dir = root;
  if (!folder.empty()) {
    auto resolved = AssetFiles::Resolve(folder);
    // A folder that cannot be resolved or is not a directory gives an empty list without a log
    // line.
    if (!resolved) return out;
    dir = *resolved;
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  const auto& extensions = Extensions(kind);
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // Import settings end in ".json" too and would otherwise be listed as texts and prefabs.
    if (name.size() > 10 && name.ends_with(".meta.json")) continue;
    const std::string ext = it->path().extension().string();
    // The comparison is case-sensitive: "A.PNG" is not listed as an image.
    if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
    // Relative to the assets root, not to the folder asked for, so a result can be passed straight
    // to a loader: Sounds/UI/Click.wav becomes "Sounds/UI/Click".
    fs::path relative = it->path().lexically_relative(root);
    relative.replace_extension();
    out.push_back(relative.generic_string());
  }
  std::sort(out.begin(), out.end());
  // Button.wav and Button.ogg both give "Button"; unique removes only neighbours, so the sort has
  // to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Resources::Defer(std::function<void()> completion) {
  EnsureHooks();
  C().pending.push_back(std::move(completion));
}

void Resources::UnloadUnusedAssets() {
  Prefabs::UnloadUnused();  // first: their objects hold sprites, textures and clips
  Cache& c = C();
  DropUnused(c.sprites);  // before textures: sprites hold theirs
  DropUnused(c.textures);
  DropUnused(c.clips);
  DropUnused(c.texts);
  // Last, so that textures just dropped take no share of the pixel budget.
  KeepPixelsOfWhatIsShown(c);
}

// Gives the same cached object as the Texture2D codec, seen through its base type.
std::shared_ptr<Texture> AssetCodec<Texture>::Load(const std::string& path) { return Resources::LoadTexture(path); }
std::shared_ptr<Texture2D> AssetCodec<Texture2D>::Load(const std::string& path) { return Resources::LoadTexture(path); }
std::shared_ptr<Sprite> AssetCodec<Sprite>::Load(const std::string& path) { return Resources::LoadSprite(path); }
std::shared_ptr<AudioClip> AssetCodec<AudioClip>::Load(const std::string& path) { return Resources::LoadAudioClip(path); }

}  // namespace engine
