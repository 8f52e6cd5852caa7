#pragma once
// The game's file layer: ".gd" save files (a binary object stream of one record graph in the
// persistent data folder), raw byte files, file deletion, downloads that report a FileStatus, and
// reachability queries. A component that publishes the instance created last; everything else is
// static. Main thread only.
//
// Routines run on a component of the caller's: owner->StartCoroutine(FileExtend::DOLoadTexture(cb, url)).
// Each owns its request and releases it when it ends, also when the owner is destroyed.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/json/json.h"
#include "engine/net/web_request.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/record.h"
#include "engine/serial/save_writer.h"

enum class FileStatus : std::int32_t { Fail = -1, Download = 0, Success = 1, TimeOut = 2, NoInternet = 3, NotFound = 4, Exception = 5 };

class FileExtend : public engine::Component {
 public:
  using ProcessChangedDelegate = std::function<void(float)>;
  using TextureResult = std::function<void(std::shared_ptr<engine::Texture2D>, FileStatus)>;
  using SpriteResult = std::function<void(std::shared_ptr<engine::Sprite>)>;
  template <class T>
  using ResourceResult = std::function<void(std::shared_ptr<T>, FileStatus)>;
  template <class T>
  using JsonResult = std::function<void(std::optional<T>, FileStatus)>;

  // Seconds of game time without a new body byte after which a texture download gives up.
  static constexpr double kStallTimeOut = 5.0;

  // Download progress (0 to 1) of the texture routine, raised every frame while it runs.
  static inline engine::Event<float> OnProcessChanged;
  static inline bool isConnected = false;
  static inline engine::NetworkReachability network = engine::NetworkReachability::NotReachable;
  static inline engine::Handle<FileExtend> instance;
  // How save files reach the disk (tests simulate interrupted writes through it).
  static inline engine::serial::AtomicWriteOptions saveWriteOptions;

  void Awake() override;

  // The persistent data folder joined with fileName; "" (with an error line) for an absolute name
  // or one with a ".." part, which would leave the folder.
  static std::string FileNameToPath(std::string_view fileName);

  // Serialises data now and hands the bytes to the background save writer, which writes them to a
  // temporary file, flushes it and renames it over the ".gd" file of fileName, so a failed save
  // leaves the previous file intact. A newer save of the same name replaces one not yet written.
  // The outcome is logged by the writer.
  template <engine::serial::Record T>
  static void SaveData(const std::string& fileName, const T& data);
  // Blocks until every save handed to the writer is on the disk (at quit; reads wait for it too).
  static void WaitForSaves();

  // The root of the ".gd" file of fileName, or nullopt when it is missing or cannot be read as a T.
  // Only a regular file of at most engine::kMaxDataFileBytes is read. A file that cannot be read
  // is renamed to "<name>.gd.corrupt.<n>" (the latest few are kept) so that no later save destroys
  // it; a sound file whose root is of another class stays where it is.
  template <engine::serial::Record T>
  static std::optional<T> LoadData(const std::string& fileName);

  // Deletes the file at path when there is one.
  static void Delete(const std::string& path);
  // Hands fileName to Delete as it is: no folder, no ".gd".
  static void DeleteData(const std::string& fileName);

  // Writes the bytes to path, replacing the file, and calls status (when given) with the outcome.
  // The folder is created when missing; a failure to create it throws std::filesystem::filesystem_error
  // and status is not called.
  static void Save(const std::function<void(FileStatus)>& status, const std::string& path, std::span<const std::uint8_t> fileBytes);

  // Writes data as indented JSON (field names as keys) to path, replacing the file, and logs
  // "File created: ". A failure to write throws std::runtime_error.
  template <class T>
  static void SaveItemJson(const T& data, const std::string& path);

  // Loads a resource of the app by its resource path, on a later frame, and calls result with it and
  // Success, or null and NotFound. The kinds: engine::TextAsset, raw bytes (std::vector<std::uint8_t>,
  // the bytes of a text asset), engine::AudioClip, engine::Texture and engine::Texture2D; any other
  // kind gives null and Fail at once.
  template <class T>
  static engine::Routine DOLoadRes(ResourceResult<T> result, std::string fileName);

  // Downloads a texture by GET and calls result (when given) with it and Success, or with null and
  // Fail (the request failed or the body is no image) or TimeOut (no body byte for stallTimeOut
  // seconds of scaled game time).
  static engine::Routine DOLoadTexture(TextureResult result, std::string url, double stallTimeOut = kStallTimeOut);

  // Downloads a texture as DOLoadTexture does and calls result with a sprite of the whole texture
  // (pivot at its lower left corner), or with null on any failure.
  static engine::Routine DOLoadSprite(std::string url, SpriteResult result, double stallTimeOut = kStallTimeOut);

  // Downloads text by GET and reads it as a JSON record: result(record, Success); result(nullopt,
  // Fail) when the request failed or the text is empty; result(nullopt, Exception) with a log line
  // when the text is no such record. Only the HTTP facility's own time-out applies.
  template <class T>
  static engine::Routine DODownloadJson(JsonResult<T> result, std::string url);

  // The last three slash-separated pieces of url, empty pieces kept; "" for fewer than three.
  static std::string HideUrl(std::string_view url);

  // Reads the reachability into `network`; true when some network is reachable (also kept in isConnected).
  static bool IsConnected();
  // Reads the reachability into `network`: "Mobile", "Wifi" or "Unknow".
  static std::string NetworkType();

 private:
  static std::filesystem::path SavePath(const std::string& fileName);
  static void WriteSaveFile(const std::string& fileName, engine::serial::WriteResult stream);
  // False (logged) when the file is missing or cannot be read; a read failure sets it aside.
  static bool ReadSaveFile(const std::string& fileName, std::vector<std::uint8_t>& bytes);
  // Logs the failed read; the file is set aside when it is unreadable, not when setAside is false.
  static void LoadFailed(const std::string& fileName, const std::string& message, bool setAside = true);
  static void LoadDone(const std::string& fileName);
  static void WriteJsonFile(const std::string& path, const std::string& text);
  static std::unique_ptr<engine::WebRequest> SendGet(std::string url);
  // The downloaded text; false when the request failed or the text is empty.
  static bool DownloadedText(const engine::WebRequest& request, std::string& text);
  static void JsonReadFailed(const std::string& message);
};

template <engine::serial::Record T>
void FileExtend::SaveData(const std::string& fileName, const T& data) {
  engine::serial::WriteResult stream;
  try {
    stream = engine::serial::Serialize(data);
  } catch (const std::exception& e) {
    stream.bytes.clear();
    stream.error = e.what();
  }
  WriteSaveFile(fileName, std::move(stream));
}

template <engine::serial::Record T>
std::optional<T> FileExtend::LoadData(const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  if (!ReadSaveFile(fileName, bytes)) return std::nullopt;
  try {
    engine::serial::LoadResult<T> loaded = engine::serial::Deserialize<T>(bytes);
    if (!loaded.ok()) {
      LoadFailed(fileName, loaded.error, !loaded.wrongRoot);
      return std::nullopt;
    }
    LoadDone(fileName);
    return std::move(loaded.value);
  } catch (const std::exception& e) {
    LoadFailed(fileName, e.what());
    return std::nullopt;
  }
}

template <class T>
void FileExtend::SaveItemJson(const T& data, const std::string& path) {
  WriteJsonFile(path, engine::json::ToJson(data, true));
}

template <class T>
engine::Routine FileExtend::DODownloadJson(JsonResult<T> result, std::string url) {
  std::unique_ptr<engine::WebRequest> request = SendGet(std::move(url));
  while (!request->isDone()) co_await engine::WaitForNextFrame{};
  std::string text;
  const bool downloaded = DownloadedText(*request, text);
  request.reset();
  if (!downloaded) {
    if (result) result(std::nullopt, FileStatus::Fail);
    co_return;
  }
  std::string error;
  std::optional<T> record = engine::json::FromJson<T>(text, &error);
  if (!record) {
    JsonReadFailed(error);
    if (result) result(std::nullopt, FileStatus::Exception);
    co_return;
  }
  if (result) result(std::move(record), FileStatus::Success);
}

template <class T>
engine::Routine FileExtend::DOLoadRes(ResourceResult<T> result, std::string fileName) {
  constexpr bool kBytes = std::is_same_v<T, std::vector<std::uint8_t>>;
  if constexpr (kBytes || std::is_same_v<T, engine::TextAsset> || std::is_same_v<T, engine::AudioClip> ||
                std::is_same_v<T, engine::Texture> || std::is_same_v<T, engine::Texture2D>) {
    using Kind = std::conditional_t<kBytes, engine::TextAsset, T>;
    const std::shared_ptr<engine::ResourceRequest<Kind>> request = engine::Resources::LoadAsync<Kind>(fileName);
    while (!request->isDone()) co_await engine::WaitForNextFrame{};
    const std::shared_ptr<Kind>& asset = request->asset();
    if (!asset) {
      if (result) result(nullptr, FileStatus::NotFound);
    } else if constexpr (kBytes) {
      const auto bytes = asset->bytes();
      if (result) result(std::make_shared<T>(bytes.begin(), bytes.end()), FileStatus::Success);
    } else {
      if (result) result(asset, FileStatus::Success);
    }
  } else {
    if (result) result(nullptr, FileStatus::Fail);
    co_return;
  }
}
