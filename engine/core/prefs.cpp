/*
 * Keeps typed preferences in one in-memory map, filled from a JSON file on first use and written
 * back as a whole by Save. Reads and changes go through EnsureLoaded first, so the map holds the
 * stored values before it is searched or altered. Changes only raise the dirty flag; nothing
 * reaches the disk until Save. A file that cannot be used is moved aside, and unreadableKept
 * carries a failed move over to Save, which then tries the move again before it writes.
 */
#include "engine/core/prefs.h"

#include <cstdint>
#include <map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/data_file.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
  bool loaded = false;
  bool dirty = false;
  // The file could not be read nor set aside: it is never written over.
  bool unreadableKept = false;
  std::map<std::string, Value, std::less<>> values;
};

PrefsState& P() {
  static PrefsState p;
  return p;
}

std::filesystem::path FilePath() { return Application::persistentDataPath() / "prefs.json"; }

// Moves a file that could not be read out of the way; false (after a log line) when it stays,
// in which case nothing may be written over it.
bool SetAside(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present and is moved.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  std::string error;
  if (auto aside = SetDataFileAside(path, &error)) {
    Debug::LogWarning("[Prefs] the unreadable preferences are kept as " + aside->string());
    return true;
  }
  Debug::LogError("[Prefs] cannot set the unreadable preferences aside: " + error);
  return false;
}

void EnsureLoaded() {
  auto& p = P();
  if (p.loaded) return;
  // Set before reading, so that every early return below leaves empty preferences in place instead
  // of reading and logging the same file again on each access.
  p.loaded = true;
  p.values.clear();
  auto path = FilePath();
  std::vector<std::uint8_t> bytes;
  const DataFileResult read = ReadDataFile(path, bytes);
  switch (read.kind) {
    case DataFileResult::Kind::Ok:
      break;
    case DataFileResult::Kind::Missing:
      return;
    case DataFileResult::Kind::NotRegular: {
      Debug::LogError("[Prefs] " + read.error + "; starting with empty preferences");
      // A folder stays where it is (nothing can be renamed over it); a FIFO or device goes aside.
      std::error_code ec;
      if (!std::filesystem::is_directory(path, ec)) p.unreadableKept = !SetAside(path);
      return;
    }
    case DataFileResult::Kind::TooLarge:
    case DataFileResult::Kind::Failed:
      Debug::LogError("[Prefs] " + read.error + "; starting with empty preferences");
      p.unreadableKept = !SetAside(path);
      return;
  }
  nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError("[Prefs] the preferences file is corrupt; starting with empty preferences");
    p.unreadableKept = !SetAside(path);
    return;
  }
  // One malformed entry costs only itself. {"f": 1} loads as the float 1.0 because is_number also
  // accepts integers, while {"i": 2.5} matches no branch and is dropped, and so is absent from the
  // next file written.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    if (v.is_object() && v.contains("i") && v["i"].is_number_integer()) {
      p.values[it.key()] = v["i"].get<int>();
    } else if (v.is_object() && v.contains("f") && v["f"].is_number()) {
      p.values[it.key()] = v["f"].get<float>();
    } else if (v.is_object() && v.contains("s") && v["s"].is_string()) {
      p.values[it.key()] = v["s"].get<std::string>();
    } else {
      Debug::LogWarning("[Prefs] ignoring a malformed value for \"" + it.key() + "\"");
    }
  }
}

void Put(std::string_view key, Value v) {
  // Loading must come first: a later load would clear the map and lose the new value.
  EnsureLoaded();
  P().values[std::string(key)] = std::move(v);
  P().dirty = true;
}

// Gives nullptr both for a missing key and for one stored as another type; nothing is converted.
// After SetInt("a", 3), GetFloat("a", 1) returns 1. The pointer leads into the map, so use it
// before the key is changed or erased.
template <class T>
const T* Get(std::string_view key) {
  EnsureLoaded();
  auto it = P().values.find(key);
  if (it == P().values.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
int Prefs::GetInt(std::string_view key, int defaultValue) {
  const int* v = Get<int>(key);
  return v ? *v : defaultValue;
}
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) {
  const float* v = Get<float>(key);
  return v ? *v : defaultValue;
}
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Get<std::string>(key);
  return v ? *v : std::string(defaultValue);
}
// True for a value of any type, so a getter of another type may still return its default.
bool Prefs::HasKey(std::string_view key) {
  EnsureLoaded();
  return P().values.find(key) != P().values.end();
}
void Prefs::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = P().values.find(key);
  if (it != P().values.end()) {
    P().values.erase(it);
    P().dirty = true;
  }
}
void Prefs::DeleteAll() {
  // Without this, Save would see nothing loaded and skip the write, and the next access would
  // bring the old values back.
  EnsureLoaded();
  P().values.clear();
  P().dirty = true;
}

bool Prefs::Save() {
  auto& p = P();
  if (!p.loaded || !p.dirty) return true;
  if (p.unreadableKept) {
    p.unreadableKept = !SetAside(FilePath());
    if (p.unreadableKept) {
      Debug::LogError("[Prefs] the preferences file could not be read; it is not written over");
      return false;
    }
  }
  // The one-letter tag keeps the type: a bare JSON 1 would not tell an int from a float.
  // EnsureLoaded reads the same tags.
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, value] : p.values) {
    if (auto* i = std::get_if<int>(&value)) j[key] = {{"i", *i}};
    else if (auto* f = std::get_if<float>(&value)) j[key] = {{"f", *f}};
    else j[key] = {{"s", std::get<std::string>(value)}};
  }
  std::string text;
  try {
    // dump throws on invalid UTF-8 by default; the fallback keeps the compact layout.
    text = j.dump();
  } catch (const nlohmann::json::exception&) {
    Debug::LogWarning("[Prefs] a key or text is not valid UTF-8; its invalid bytes are saved as U+FFFD");
    text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  const DataFileResult written = ReplaceDataFile(FilePath(), {data, text.size()});
  if (!written.ok()) {
    Debug::LogError("[Prefs] cannot write the preferences file: " + written.error);
    return false;
  }
  // Cleared only after a successful write, so a failed Save can be repeated.
  p.dirty = false;
  return true;
}

void Prefs::Reload() {
  P().loaded = false;
  P().dirty = false;
  P().unreadableKept = false;
  P().values.clear();
}

}  // namespace engine
