/*
 * Reads animation files into SkeletonData and answers which frame belongs to a time. Load shares
 * one object per file for as long as somebody holds it, and leaves reading the content to Parse.
 */
#include "engine/anim/skeleton_data.h"

#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/prefab.h"

namespace engine {

float AnimationData::Duration() const {
  float total = 0;
  for (const auto& f : frames) total += f.duration;
  return total;
}

// Each frame covers its start but not its end. With durations 0.5 and 0.25, time 0.5 gives index
// 1, as does any later time. A frame of zero duration is passed over unless it is the last.
int AnimationData::FrameAt(float time) const {
  if (frames.empty()) return -1;
  float end = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    end += frames[i].duration;
    if (time < end) return static_cast<int>(i);
  }
  return static_cast<int>(frames.size()) - 1;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& path) {
  auto data = std::make_shared<SkeletonData>();
  try {
    Json json = Json::parse(text);
    RefContext refs;
    FieldCodec<SkeletonData>::Load(json, *data, refs);
  } catch (const std::exception& e) {
    Debug::LogError("[Animation] cannot read animation data \"" + path + "\": " + e.what());
    return nullptr;
  }
  for (auto& a : data->animations) {
    for (auto& f : a.frames) {
      if (f.duration < 0) {
        Debug::LogWarning("[Animation] \"" + path + "\": animation \"" + a.name + "\" has a negative frame duration; 0 is used");
        // Keeps the running sum in FrameAt from going backwards.
        f.duration = 0;
      }
    }
  }
  data->path_ = path;
  return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<SkeletonData>, std::less<>> cache;
  std::string file = path.ends_with(".json") ? path : path + ".json";
  auto resolved = AssetFiles::Resolve(file);
  // Keyed by the resolved file, so "Anim/Intro_1" and "Anim/Intro_1.json" share one entry.
  std::string key = resolved ? resolved->string() : file;
  // Held while reading and parsing too, so two threads cannot load the same file twice.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto data = it->second.lock()) return data;
  }
  auto text = AssetFiles::ReadText(file);
  if (!text) return nullptr;  // ReadText has logged it
  auto data = Parse(*text, path);
  // Replaces an expired entry; failures are not stored, so the next call tries again.
  if (data) cache[key] = data;
  return data;
}

}  // namespace engine
