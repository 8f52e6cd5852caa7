#pragma once
// A text or binary file shipped with the app, read whole (".txt", ".json", ".bytes").

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class TextAsset {
 public:
  TextAsset(std::string name, std::string content) : name_(std::move(name)), content_(std::move(content)) {}

  const std::string& name() const { return name_; }
  const std::string& text() const { return content_; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(content_.data()), content_.size()};
  }
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  std::string name_;
  std::string content_;
  std::string path_;
};

}  // namespace engine
