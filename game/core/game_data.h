#pragma once
// The saved game ("GameData.gd"): the user record and the unlocked stages of the last save.

#include <optional>
#include <vector>

#include "engine/serial/record.h"
#include "game/core/stage_data.h"
#include "game/framework/save_library.h"

// The user record: whether the player bought the removal of ads.
class UserData {
 public:
  bool isRemovedAds() const { return _isRemovedAds; }
  // Stores a changed value and tells the ad facade; an unchanged value does nothing.
  void SetIsRemovedAds(bool value);

  static constexpr engine::serial::TypeName kSerialType{"UserData", kGameLibrary};
  static void SerialMembers(auto& m, auto& self) { m("_isRemovedAds", self._isRemovedAds); }

 private:
  bool _isRemovedAds = false;
};

struct GameData {
  std::optional<UserData> user = UserData{};
  std::vector<StageData> stages;
  int typeMap = -1;
  bool isSetupRemoteConfig = false;

  static constexpr engine::serial::TypeName kSerialType{"GameData", kGameLibrary};
  static void SerialMembers(auto& m, auto& self) {
    m("user", self.user);
    m("stages", self.stages);
    m("typeMap", self.typeMap);
    m("isSetupRemoteConfig", self.isSetupRemoteConfig);
  }
};
