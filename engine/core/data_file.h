#pragma once
// Files of the persistent data folder (saves, preferences): bounded reads of regular files only,
// replacements that write a new temporary file beside the target, flush it, rename it over the
// target and flush the folder, and unreadable files set aside under names of their own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Far larger than any real save or preferences file.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;
// How many unreadable copies of one file are kept aside (the latest ones).
inline constexpr int kKeptAsideFiles = 3;

struct DataFileResult {
  enum class Kind { Ok, Missing, NotRegular, TooLarge, Failed };
  Kind kind = Kind::Ok;
  std::string error;  // empty on success
  bool ok() const { return kind == Kind::Ok; }
};

struct ReplaceOptions {
  // Flush the temporary file to the device before the rename and the folder after it.
  bool flush = true;
  // Simulated faults for tests: the write stops after this many bytes, as on a full disk (the
  // temporary file is removed), or as on a crash when `crash` is set (it is left behind).
  std::optional<std::size_t> failAfterBytes;
  bool crash = false;
};

// Reads the whole file when it is a regular file of at most maxBytes. A FIFO, device or folder is
// refused without waiting on it; a larger file is refused before its content is read.
DataFileResult ReadDataFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                            std::size_t maxBytes = kMaxDataFileBytes);

// Replaces the file at path with bytes. The folder must exist. The bytes go first to a file
// "<path>.tmp.<random>" that the call creates and that did not exist, so that a link, FIFO or folder
// found beside the target is never written through nor stands in the way; after the rename, files
// and links left by interrupted replacements of path are removed. One path is replaced by one
// caller at a time.
DataFileResult ReplaceDataFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               const ReplaceOptions& options = {});

// Whatever is named "<path>.tmp..." beside path (temporary files of its replacements), by name.
std::vector<std::filesystem::path> TemporaryFilesFor(const std::filesystem::path& path);

// Renames path to "<path>.corrupt.<n>", n one above the highest kept so far, and removes all but
// the kKeptAsideFiles latest. The new name on success.
std::optional<std::filesystem::path> SetDataFileAside(const std::filesystem::path& path, std::string* error = nullptr);
// The names set aside for path, oldest first.
std::vector<std::filesystem::path> FilesSetAside(const std::filesystem::path& path);

}  // namespace engine
