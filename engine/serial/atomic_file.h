#pragma once
// Whole-file reads and replacements for save files. A replacement writes a temporary file beside
// the target, flushes it and renames it over the target, so a failed or interrupted save leaves
// the previous file as it was. A file that cannot be read is set aside before anything replaces it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::serial {

struct FileResult {
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

struct AtomicWriteOptions {
  // Flush the temporary file to the device before the rename and the folder after it.
  bool flush = true;
  // Simulated faults for tests: the write stops after this many bytes, as on a full disk (the
  // temporary file is removed), or as on a crash when `crash` is set (it is left behind).
  std::optional<std::size_t> failAfterBytes;
  bool crash = false;
};

// "<path>.tmp": where a replacement of path is written first.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
// "<path>.corrupt": where an unreadable file is set aside.
std::filesystem::path CorruptPathFor(const std::filesystem::path& path);

// Replaces the file at path with bytes. The folder must exist.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options = {});

FileResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

// Renames path to CorruptPathFor(path), replacing an older one.
FileResult SetFileAside(const std::filesystem::path& path);

}  // namespace engine::serial
