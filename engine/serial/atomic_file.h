#pragma once
// Whole-file reads and replacements for save files, through the engine's data-file layer: a
// replacement writes a temporary file beside the target, flushes it and renames it over the
// target, so a failed or interrupted save leaves the previous file as it was; reads take regular
// files of a bounded size only. A file that cannot be read is set aside before anything replaces it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/data_file.h"

namespace engine::serial {

using FileResult = engine::DataFileResult;
using AtomicWriteOptions = engine::ReplaceOptions;
using engine::FilesSetAside;
using engine::TemporaryFilesFor;

// Replaces the file at path with bytes. The folder must exist.
inline FileResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                      const AtomicWriteOptions& options = {}) {
  return engine::ReplaceDataFile(path, bytes, options);
}

inline FileResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                                std::size_t maxBytes = engine::kMaxDataFileBytes) {
  return engine::ReadDataFile(path, out, maxBytes);
}

}  // namespace engine::serial
