/*
 * Does the untyped part of the file layer, while the header's templates turn records into bytes or
 * text and back. A save passes a path check and goes to a background writer, so loading and
 * deleting first wait until that writer is idle. A file that cannot be read may be moved aside
 * after the error is logged. Raw byte and JSON writes skip the background writer and finish before
 * they return. The texture routine polls its request frame by frame, releases it and then reports
 * through the callback; the sprite routine builds on it.
 */
#include "game/framework/file_extend.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/net/stall_timer.h"

ENGINE_COMPONENT(FileExtend);

namespace {

using engine::Debug;

std::string LocalDateTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // For a four-digit year the format yields 19 characters and a terminator, well within the 32
  // bytes.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Paths in the raw writer's log lines show "\" for "/".
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A download address as the log shows it: its last three pieces, without a query or fragment,
// which may carry a signature.
std::string ShownUrl(std::string_view url) { return FileExtend::HideUrl(url.substr(0, url.find_first_of("?#"))); }

}  // namespace

void FileExtend::Awake() { instance = this; }

std::string FileExtend::FileNameToPath(std::string_view fileName) {
  const std::filesystem::path name(fileName);
  bool climbs = false;
  // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : name) climbs |= part == "..";
  // The root check matters because joining with an absolute path discards the left side, so the
  // result would ignore the data folder.
  if (name.has_root_path() || climbs) {
    Debug::LogError("[FileExtend] refused the file name \"" + std::string(fileName) + "\": it leaves the data folder");
    return {};
  }
  return (engine::Application::persistentDataPath() / name).string();
}

// The suffix is added before the check, so "slot" becomes "slot.gd" in the data folder. A refused
// name comes back as an empty path, which callers have to test for.
std::filesystem::path FileExtend::SavePath(const std::string& fileName) { return FileNameToPath(fileName + ".gd"); }

// Serialisation errors arrive inside the stream and are logged here. The caller gets no result: a
// failure in any of these steps ends as a log line.
void FileExtend::WriteSaveFile(const std::string& fileName, engine::serial::WriteResult stream) {
  try {
    if (!stream.ok()) {
      Debug::LogError("[SaveData] Exception: " + fileName + " " + stream.error);
      return;
    }
    const std::filesystem::path path = SavePath(fileName);
    if (path.empty()) {
      Debug::LogError("[SaveData] Exception: " + fileName + " not a file name inside the data folder");
      return;
    }
    // Holds its own copies of the name and path, since the writer may call it after this function
    // has returned. Replacing an existing file also logs the local time.
    auto done = [fileName, shown = path.string()](const engine::DataFileResult& written, bool existed) {
      if (!written.ok()) {
        Debug::LogError("[SaveData] Exception: " + fileName + " " + written.error);
      } else if (existed) {
        Debug::Log("[SaveData] Done: " + fileName + " " + LocalDateTime() + "\n" + shown);
      } else {
        Debug::Log("[SaveData] Done: " + fileName + "\n" + shown);
      }
    };
    // The static initialiser runs once, so the hook is added by the first save that gets this far
    // and not again by later ones.
    static const bool hooked = [] {
      // A reset (a new session in tests) starts after the saves of the old one are written.
      engine::Engine::AddResetHook([] { WaitForSaves(); });
      return true;
    }();
    (void)hooked;
    engine::serial::SaveWriter::Instance().Submit(path, std::move(stream.bytes), saveWriteOptions, std::move(done));
  } catch (const std::exception& e) {
    Debug::LogError("[SaveData] Exception: " + fileName + " " + e.what());
  }
}

void FileExtend::WaitForSaves() { engine::serial::SaveWriter::Instance().WaitIdle(); }

bool FileExtend::ReadSaveFile(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
  try {
    // Without the wait, a load right after a save could read the previous file or find none.
    WaitForSaves();
    const std::filesystem::path path = SavePath(fileName);
    // A refused name is treated as Missing, so it ends in a warning and nothing is set aside.
    const engine::serial::FileResult read = path.empty() ? engine::DataFileResult{engine::DataFileResult::Kind::Missing, ""}
                                                         : engine::serial::ReadWholeFile(path, bytes);
    using Kind = engine::DataFileResult::Kind;
    switch (read.kind) {
      case Kind::Ok:
        return true;
      case Kind::Missing:
        Debug::LogWarning("[LoadData] Error " + fileName + " NOT found");
        return false;
      case Kind::NotRegular: {
        // A folder stays where it is; a FIFO or device node is moved out of the save's way.
        std::error_code ec;
        LoadFailed(fileName, read.error, !std::filesystem::is_directory(path, ec));
        return false;
      }
      case Kind::TooLarge:
      case Kind::Failed:
        LoadFailed(fileName, read.error);
        return false;
    }
    return false;
  } catch (const std::exception& e) {
    LoadFailed(fileName, e.what());
    return false;
  }
}

void FileExtend::LoadFailed(const std::string& fileName, const std::string& message, bool setAside) {
  Debug::LogError("[LoadData]: Exception: " + fileName + " " + message);
  if (!setAside) return;
  std::string error;
  if (auto aside = engine::SetDataFileAside(SavePath(fileName), &error)) {
    Debug::LogWarning("[LoadData] " + fileName + " kept aside as " + aside->string());
  } else {
    Debug::LogError("[LoadData] " + fileName + " " + error);
  }
}

void FileExtend::LoadDone(const std::string& fileName) { Debug::Log("[LoadData] Done: " + fileName); }

void FileExtend::Delete(const std::string& path) {
  // A save still on its way must not bring the file back after it is deleted.
  WaitForSaves();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Directories are left alone here, because remove() would delete an empty one.
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return;
  // remove() returns false with a clear error code when the file has vanished since the check.
  // That is the wanted end state, so it is not logged.
  if (!std::filesystem::remove(path, ec) && ec) {
    Debug::LogError("[WWWWHeper] + Delete: cannot delete " + path + ": " + ec.message());
  }
}

void FileExtend::DeleteData(const std::string& fileName) { Delete(fileName); }

void FileExtend::Save(const std::function<void(FileStatus)>& status, const std::string& path,
                      std::span<const std::uint8_t> fileBytes) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.parent_path();
  // A bare name such as "a.bin" has an empty parent path, so there is no folder to create.
  if (!folder.empty() && !std::filesystem::exists(folder)) std::filesystem::create_directories(folder);

  const std::string shown = Backslashed(path);
  FileStatus outcome = FileStatus::Success;
  try {
    const engine::serial::FileResult written = engine::serial::WriteFileAtomically(target, fileBytes);
    if (written.ok()) {
      Debug::Log("Saved Data to: " + shown);
    } else {
      Debug::LogWarning("Failed To Save Data to: " + shown);
      Debug::LogWarning("Error: " + written.error);
      // A write that reports an error gives NotFound whatever the cause; Fail stands for a thrown
      // exception.
      outcome = FileStatus::NotFound;
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("Failed To Save Data to: " + shown);
    Debug::LogWarning(std::string("Error: ") + e.what());
    outcome = FileStatus::Fail;
  }
  // Called outside the try block, so an exception from the callback reaches the caller and is not
  // taken for a failed write.
  if (status) status(outcome);
}

void FileExtend::WriteJsonFile(const std::string& path, const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const engine::serial::FileResult written = engine::serial::WriteFileAtomically(path, {bytes, text.size()});
  if (!written.ok()) throw std::runtime_error(written.error);
  Debug::Log("File created: " + path);
}

std::unique_ptr<engine::WebRequest> FileExtend::SendGet(std::string url) {
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(std::move(url));
  request->Send();
  return request;
}

bool FileExtend::DownloadedText(const engine::WebRequest& request, std::string& text) {
  // The handler is tested last but before its text is read, so a request without one counts as
  // failed.
  if (request.result() != engine::WebRequestResult::Success || !request.error().empty() || !request.downloadHandler()) return false;
  text = request.downloadHandler()->text();
  return !text.empty();
}

void FileExtend::JsonReadFailed(const std::string& message) { Debug::LogError("[FileHelper] DODownloadJson: " + message); }

// The parameters are taken by value because the routine lives on across frames, after the call
// that started it has returned.
engine::Routine FileExtend::DOLoadTexture(TextureResult result, std::string url, double stallTimeOut) {
  // Downloaded images are decoded like the game's own textures.
  engine::DownloadHandlerTexture::SetDecoder(&engine::Texture2D::Decode);
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::GetTexture(url);
  request->Send();
  float lastProcess = 0;
  // The stall clock follows the bytes received, which grow also when the length is not announced.
  engine::DownloadStallTimer stall(stallTimeOut);
  while (!request->isDone()) {
    lastProcess = request->downloadProgress();
    // Counts scaled frame time, so the clock stands still while the game's time scale is 0. At the
    // default 5 seconds and 0.02 seconds a frame, about 250 frames without new bytes end the
    // download.
    if (stall.Update(static_cast<double>(request->downloadedBytes()), engine::Time::deltaTime())) {
      Debug::LogError("[FileHelper] DOLoadTexture: " + ShownUrl(url) + " TimeOut");
      request->Abort();
      // Here and on the other exits the request is released before the callback runs, so a
      // callback that starts another download finds this one already closed.
      request.reset();
      if (result) result(nullptr, FileStatus::TimeOut);
      co_return;
    }
    // The event is shared by all texture downloads, so values of parallel ones arrive mixed and
    // without a source. The loop ends without raising it again once the request is done, so the
    // last value may be below 1.
    if (!OnProcessChanged.empty()) OnProcessChanged.Invoke(lastProcess);
    co_await engine::WaitForNextFrame{};
  }
  if (request->result() != engine::WebRequestResult::Success) {
    Debug::LogError(request->error());
    request.reset();
    if (result) result(nullptr, FileStatus::Fail);
    co_return;
  }
  Debug::Log("[FileHelper] DOLoadTexture:  " + ShownUrl(url));
  // The texture is taken out first because the handler is reached through the request, which the
  // next step destroys. The cast relies on GetTexture having given the request a texture handler.
  std::shared_ptr<engine::Texture2D> texture = static_cast<engine::DownloadHandlerTexture*>(request->downloadHandler())->texture();
  request.reset();
  if (result) result(std::move(texture), FileStatus::Success);
}

engine::Routine FileExtend::DOLoadSprite(std::string url, SpriteResult result, double stallTimeOut) {
  struct Downloaded {
    std::shared_ptr<engine::Texture2D> texture;
    FileStatus status = FileStatus::Fail;
  };
  // Shared between the callback, which fills it, and this routine, which reads it after the wait.
  // The status starts as Fail, so a download that ends without reporting gives a null sprite.
  const auto downloaded = std::make_shared<Downloaded>();
  TextureResult keep = [downloaded](std::shared_ptr<engine::Texture2D> texture, FileStatus status) {
    downloaded->texture = std::move(texture);
    downloaded->status = status;
  };
  // Built outside the co_await: GCC 12 destroys temporaries of a co_await operand twice.
  engine::Routine download = DOLoadTexture(std::move(keep), std::move(url), stallTimeOut);
  co_await std::move(download);
  std::shared_ptr<engine::Sprite> sprite;
  if (downloaded->status == FileStatus::Success && downloaded->texture) {
    try {
      const engine::Texture2D& texture = *downloaded->texture;
      const engine::Rect whole(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
      sprite = engine::Sprite::Create(downloaded->texture, whole, engine::Vector2(0, 0));
    } catch (const std::exception& e) {
      // A sprite that cannot be created is logged and leaves the pointer null, so the callback
      // below still runs.
      Debug::LogError(std::string("DoLoadSprite: ") + e.what());
    }
  }
  if (result) result(std::move(sprite));
}

// Splits at every slash and joins the last three pieces again. "a/b//c" splits into "a", "b", ""
// and "c" and gives "b//c"; "a/b/c/" ends in an empty piece and gives "b/c/".
std::string FileExtend::HideUrl(std::string_view url) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = url.find('/', start);
    // With no slash left, the piece runs to the end of the text, so even an empty url yields one
    // piece.
    pieces.push_back(url.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (pieces.size() < 3) return {};
  const std::size_t n = pieces.size();
  std::string shortUrl(pieces[n - 3]);
  shortUrl += '/';
  shortUrl += pieces[n - 2];
  shortUrl += '/';
  shortUrl += pieces[n - 1];
  return shortUrl;
}

bool FileExtend::IsConnected() {
  network = engine::Application::internetReachability();
  isConnected = network != engine::NetworkReachability::NotReachable;
  return isConnected;
}

// Refreshes `network` but not isConnected, which keeps the value of the last IsConnected() call.
// No connection also gives "Unknow".
std::string FileExtend::NetworkType() {
  network = engine::Application::internetReachability();
  switch (network) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
      return "Mobile";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
      return "Wifi";
    default:
      return "Unknow";
  }
}
