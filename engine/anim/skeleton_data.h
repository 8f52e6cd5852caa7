#pragma once
// Named animations of an animated figure, read from a data file under assets/:
//
//   Anim/Intro_1.json := {"animations": [{"name": "1", "frames": [{"sprite": "Intro/1_0", "duration": 0.1}, ...]}]}
//
// An animation lasts as long as its frames together. Components refer to the file by path
// ("Anim/Intro_1"), so a data file lists it as {"skeletonData": "Anim/Intro_1"}.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

struct AnimationFrame {
  std::string sprite;  // the sprite the renderer shows for this frame
  float duration = 0;  // seconds
  void VisitFields(FieldVisitor& v) {
    v("sprite", sprite);
    v("duration", duration);
  }
};

struct AnimationData {
  std::string name;
  std::vector<AnimationFrame> frames;
  float Duration() const;
  // The frame shown `time` seconds in (the last one from the end on); -1 without frames.
  int FrameAt(float time) const;
  void VisitFields(FieldVisitor& v) {
    v("name", name);
    v("frames", frames);
  }
};

class SkeletonData {
 public:
  std::vector<AnimationData> animations;

  // The animation of that name, or nullptr.
  const AnimationData* FindAnimation(std::string_view name) const;
  const std::string& path() const { return path_; }

  // The data file at `path` (without ".json"), shared while in use; nullptr and a log line when it
  // is missing or malformed.
  static std::shared_ptr<SkeletonData> Load(const std::string& path);
  // Reads a data file's content; nullptr and a log line naming `path` when malformed.
  static std::shared_ptr<SkeletonData> Parse(std::string_view text, const std::string& path);

  void VisitFields(FieldVisitor& v) { v("animations", animations); }

 private:
  std::string path_;
};

template <>
struct AssetCodec<SkeletonData> {
  static std::string PathOf(const SkeletonData& data) { return data.path(); }
  static std::shared_ptr<SkeletonData> Load(const std::string& path) { return SkeletonData::Load(path); }
};

}  // namespace engine
