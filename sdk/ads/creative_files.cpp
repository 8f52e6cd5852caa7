/*
 * Turns a creative's name into a path inside one folder, and decides which content and which
 * download addresses are acceptable. Exists builds its path through PathFor, which refuses names
 * that IsSafeName rejects, so an unsafe name ends as an empty path and then as false. The content
 * checks look at leading bytes and ignore the file name.
 */
#include "sdk/ads/creative_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/render2d/image_header.h"

namespace qev::creative {

std::string DefaultFolder() { return engine::Application::persistentDataPath().string() + "/adinhouse"; }

bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Refusing both separators keeps the name a single path component on Windows as well as
  // elsewhere.
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
  });
}

std::string PathFor(std::string_view folder, std::string_view name) {
  if (!IsSafeName(name)) return {};
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

bool Exists(std::string_view folder, std::string_view name) {
  const std::string path = PathFor(folder, name);
  if (path.empty()) return false;
  // The error_code overload makes an unreadable path count as absent instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool LooksLikeCreative(std::span<const std::uint8_t> head) {
  return engine::ReadImageHeader(head).kind != engine::ImageKind::Other || LooksLikeVideo(head);
}

bool LooksLikeVideo(std::span<const std::uint8_t> head) {
  // ISO media files open with a box whose type is "ftyp".
  return head.size() >= 12 && head[4] == 'f' && head[5] == 't' && head[6] == 'y' && head[7] == 'p';
}

bool IsAllowedUrl(std::string_view url) {
  std::string lower(url.substr(0, std::min<size_t>(url.size(), 8)));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.starts_with("https://")) return url.size() > 8;
  if (!lower.starts_with("http://")) return false;
  // The host part: up to the first '/', '?' or '#', without user info or port.
  std::string_view rest = url.substr(7);
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  // Text before an '@' is user info, so it could read as a loopback name while the real host
  // follows it.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  // An IPv6 host contains colons itself, so it is cut at its bracket and not at the first colon.
  // Otherwise "localhost:8080" becomes "localhost".
  if (host.starts_with("[")) {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    host = host.substr(0, close + 1);
  } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  std::string h(host);
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Digits and dots are required throughout, so a domain name that merely starts with "127." is
  // not taken for loopback.
  const bool dotted127 = h.starts_with("127.") && std::all_of(h.begin(), h.end(), [](char c) {
    return c == '.' || std::isdigit(static_cast<unsigned char>(c));
  });
  return h == "localhost" || h == "[::1]" || dotted127;
}

}  // namespace qev::creative
