#pragma once
// Bare JSON arrays through the plain-record JSON tool, wrapped in a one-member object {"Items": [...]}.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace qev {

class JsonHelper {
 public:
  // Throws engine::json::Error when the text is not a JSON array of T (null or another value included).
  template <class T>
  static std::vector<T> ArrayFromJson(std::string_view json) {
    std::string wrapped = "{ \"Items\": ";
    wrapped.append(json);
    wrapped.push_back('}');
    std::string error;
    Wrapper<T> wrapper;
    if (!engine::json::FromJson(wrapped, wrapper, &error)) throw engine::json::Error(error);
    if (!wrapper.Items) throw engine::json::Error("JSON text is not an array");
    return std::move(*wrapper.Items);
  }

  template <class T>
  static std::string ArrayToJsonString(const std::vector<T>& array) {
    Wrapper<T> wrapper;
    wrapper.Items = array;
    return engine::json::ToJson(wrapper);
  }

 private:
  template <class T>
  struct Wrapper {
    std::optional<std::vector<T>> Items;
    ENGINE_JSON_FIELDS(Items)
  };
};

}  // namespace qev
