/*
 * Builds a record from the caller's values, moving the strings in; idThumb, count, countHit and
 * unlockPay are not parameters and keep their in-class defaults.
 */
#include "game/framework/save_data.h"

#include <utility>

SaveData::SaveData(int index_, std::string id_, std::string name_, std::string description_, bool isSelected_,
                   bool isUnlocked_, int unlockPrice_, UnlockType unlockType_)
    : name(std::move(name_)),
      id(std::move(id_)),
      index(index_),
      description(std::move(description_)),
      unlockType(unlockType_),
      unlockPrice(unlockPrice_),
      isUnlocked(isUnlocked_),
      isSelected(isSelected_) {}

bool ItemExtend::IsCanUnlock(const SaveData&) { return true; }
