#pragma once
// The creative folder's rules: which names may become files there, where a creative lives, and
// what counts as a creative's content. Names come from the backend, so they are checked before
// any path is built from them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qev::creative {

// The largest creative file: downloads beyond it are cut, and the views read no more.
inline constexpr std::uint64_t kMaxBytes = std::uint64_t{32} << 20;

// "<persistent data folder>/adinhouse".
std::string DefaultFolder();

// A plain file name: not empty, not "." or "..", no '/' or '\\', no control characters.
bool IsSafeName(std::string_view name);

// folder + "/" + name, or "" when the name is not safe.
std::string PathFor(std::string_view folder, std::string_view name);

// Whether a file of that name is in the folder (false for an unsafe name).
bool Exists(std::string_view folder, std::string_view name);

// PNG, JPEG or MP4 (an ISO media file) by its first bytes.
bool LooksLikeCreative(std::span<const std::uint8_t> head);
// MP4 (an ISO media file) by its first bytes.
bool LooksLikeVideo(std::span<const std::uint8_t> head);

// Only https, and http to a loopback host.
bool IsAllowedUrl(std::string_view url);

}  // namespace qev::creative
