#pragma once
// The base record of an unlockable item (a level is one), what it unlocks with, and the static
// unlock test on such items. Saved games store these members by name, in this order.

#include <cstdint>
#include <string>

#include "engine/serial/record.h"
#include "game/framework/save_library.h"

enum class UnlockType : std::int32_t { None = 0, Gold = 1, Gem = 2, Ads = 3, Star = 4, All = 9999 };

constexpr engine::serial::TypeName SerialEnumType(UnlockType) { return {"UnlockType", kGameLibrary}; }

struct SaveData {
  std::string name;
  std::string id;
  std::string idThumb;
  int index = 0;
  std::string description;
  UnlockType unlockType = UnlockType::Star;
  int unlockPrice = 1;
  bool isUnlocked = false;
  bool isSelected = false;
  int count = 0;
  int countHit = 0;
  int unlockPay = 0;

  SaveData() = default;
  SaveData(int index, std::string id, std::string name, std::string description, bool isSelected, bool isUnlocked,
           int unlockPrice, UnlockType unlockType);

  bool isCanUnlock() const { return true; }

  static constexpr engine::serial::TypeName kSerialType{"SaveData", kGameLibrary};
  static void SerialMembers(auto& m, auto& self) {
    m("name", self.name);
    m("id", self.id);
    m("idThumb", self.idThumb);
    m("index", self.index);
    m("description", self.description);
    m("unlockType", self.unlockType);
    m("unlockPrice", self.unlockPrice);
    m("isUnlocked", self.isUnlocked);
    m("isSelected", self.isSelected);
    m("count", self.count);
    m("countHit", self.countHit);
    m("unlockPay", self.unlockPay);
  }
};

class ItemExtend {
 public:
  static bool IsCanUnlock(const SaveData& item);
};
