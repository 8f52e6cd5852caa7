#pragma once
// Sets the members of an insertion-ordered JSON object by name without the ordered map's search of
// its names one by one (which makes filling a wide object cost the square of its width): a narrow
// object is searched directly, a wider one through an index built once it grows past a few
// members. Every change to the object's members goes through the same index.

#include <cstddef>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine::json {

class MemberIndex {
 public:
  // A new name goes at the end; a known one takes the value in its place.
  void Set(nlohmann::ordered_json& object, std::string name, nlohmann::ordered_json value);

 private:
  static constexpr std::size_t kScannedMembers = 8;
  std::unordered_map<std::string, std::size_t> places_;
};

}  // namespace engine::json
