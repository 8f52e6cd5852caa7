#pragma once
// Key-value preferences (int, float, text) kept in "prefs.json" in the persistent data folder.
// Read on first use; written atomically (temporary file, flush, rename) by Save, at pause and at
// quit. A file that cannot be read or is corrupt is logged, set aside as "prefs.json.corrupt.<n>"
// and replaced by empty preferences; one that cannot be set aside is never written over.

#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the file when something changed; false (after a log line) when it could not.
  static bool Save();
  // Forgets the values in memory; the next use reads the file again (a restart, in tests).
  static void Reload();
};

}  // namespace engine
