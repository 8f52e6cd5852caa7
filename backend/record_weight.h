#pragma once
// About the bytes a kept record's received parts hold in memory, for the byte budget of KeptRecords.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

inline std::size_t TextWeight(const std::string& text) { return sizeof(std::string) + text.size(); }

inline std::size_t JsonWeight(const nlohmann::ordered_json& value) {
  std::size_t bytes = sizeof(nlohmann::ordered_json);
  if (value.is_string()) {
    bytes += TextWeight(value.get_ref<const std::string&>());
  } else if (value.is_object()) {
    for (const auto& [name, item] : value.items()) bytes += TextWeight(name) + JsonWeight(item);
  } else if (value.is_array()) {
    for (const auto& item : value) bytes += JsonWeight(item);
  }
  return bytes;
}

}  // namespace backend
