/*
 * Sets members of an ordered JSON object by scanning while it is small, then through a
 * name-to-position map.
 */
#include "engine/json/member_index.h"

#include <utility>

namespace engine::json {

void MemberIndex::Set(nlohmann::ordered_json& object, std::string name, nlohmann::ordered_json value) {
  auto& members = static_cast<nlohmann::ordered_json::object_t::Container&>(
      object.get_ref<nlohmann::ordered_json::object_t&>());
  if (places_.empty() && members.size() < kScannedMembers) {
    for (auto& member : members) {
      if (member.first == name) {
        member.second = std::move(value);
        return;
      }
    }
    members.emplace_back(std::move(name), std::move(value));
    return;
  }
  // Built once, on reaching kScannedMembers; a filled places_ then rules out the scan above.
  if (places_.empty()) {
    for (std::size_t i = 0; i < members.size(); ++i) places_.emplace(members[i].first, i);
  }
  // A new name gets the size before the append, which is the position it lands on.
  const auto [place, added] = places_.try_emplace(name, members.size());
  if (added) {
    members.emplace_back(std::move(name), std::move(value));
  } else {
    members[place->second].second = std::move(value);
  }
}

}  // namespace engine::json
