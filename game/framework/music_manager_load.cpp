/*
 * Coroutines that fetch a clip by path and hand it to Init once the load has finished. Load
 * answers from the current clip when the names match and goes to the resources only otherwise.
 */
#include "game/framework/file_extend.h"
#include "game/framework/music_manager.h"

using engine::AudioClip;

engine::Routine MusicManager::DoPlay(std::string fileName, bool autoPlay, std::function<void(bool)> onDone) {
  std::shared_ptr<AudioClip> clip;
  engine::Routine load = FileExtend::DOLoadRes<AudioClip>([&clip](std::shared_ptr<AudioClip> loaded, FileStatus) { clip = std::move(loaded); },
                                                          std::move(fileName));
  co_await std::move(load);
  if (clip) Init(std::move(onDone), std::move(clip), autoPlay);
}

engine::Routine MusicManager::Load(std::function<void(std::shared_ptr<AudioClip>, FileStatus)> onDone, std::string fileId, bool autoPlay) {
  auto done = [&onDone](std::shared_ptr<AudioClip> clip, FileStatus status) {
    if (onDone) onDone(std::move(clip), status);
  };
  if (fileId.empty()) {
    if (MusicManager* music = instance()) Init({}, music->defaultClip, true);
    co_return;
  }
  if (currentClip_ && currentClip_->name() == fileId) {
    if (autoPlay) Play({}, 0, true, 0.5f, 0);
    done(currentClip_, FileStatus::Success);
    co_return;
  }
  std::shared_ptr<AudioClip> clip;
  // Counts as a failure unless the load reports something else.
  FileStatus status = FileStatus::Fail;
  engine::Routine load = FileExtend::DOLoadRes<AudioClip>(
      [&](std::shared_ptr<AudioClip> loaded, FileStatus s) {
        clip = std::move(loaded);
        status = s;
      },
      "tracks/" + fileId);
  co_await std::move(load);
  if (!clip || status != FileStatus::Success) {
    done(nullptr, status);
    co_return;
  }
  // Must come before Init: Init and the check above both compare names, so a later request for "7"
  // recognises the clip loaded from "tracks/7".
  clip->SetName(fileId);
  // Captures copies, because the watch can call this after the coroutine and its locals are gone.
  Init([onDone, clip](bool ok) {
    if (onDone) onDone(ok ? clip : nullptr, FileStatus::Success);
  }, clip, autoPlay);
}
