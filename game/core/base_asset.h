#pragma once
// A data asset listing unlockable items (a level set is one) with a current item. The run-time
// operations change the list in memory only; the authoring operations keep ids and indexes tidy.
// Items are shared records: the current item and the lists handed out are the list's own items.

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "game/core/stage_data.h"
#include "game/framework/save_data.h"

namespace base_asset_detail {
// The record's type name as the logs show it.
template <class T>
std::string TypeNameOf() {
  if constexpr (requires { T::kSerialType; }) {
    return std::string(T::kSerialType.name);
  } else {
    return "SaveData";
  }
}
}  // namespace base_asset_detail

template <class T>
class BaseAsset {
 public:
  using Item = std::shared_ptr<T>;
  using DataChangedDelegate = std::function<void(const Item& current, const std::vector<Item>& list)>;

  int unlockCoinBase = 100;
  float unlockCoinScale = 1;
  int unlockCoinMax = 300;
  int unlockAdsBase = 3;
  float unlockAdsScale = 1;
  int unlockAdsMax = 5;
  int unlockLevelBase = 3;
  float unlockLevelScale = 3;
  int unlockStarBase = 1;
  float unlockStarScale = 0.5f;
  bool useRandom = false;
  Item current;
  std::vector<Item> list;
  Item lastCheck;

  static inline engine::Event<const Item&, const std::vector<Item>&> OnChanged;

  BaseAsset() = default;
  virtual ~BaseAsset() = default;

  // The current item: the last selected and unlocked one, else the first item, which is then
  // unlocked and selected. Null only for an empty list.
  const Item& Current() {
    if (!current || current->name.empty()) {
      current = nullptr;
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->isSelected && (*it)->isUnlocked) {
          current = *it;
          break;
        }
      }
    }
    if (current && !current->name.empty()) return current;
    current = list.empty() ? nullptr : list.front();
    if (current) {
      current->isUnlocked = true;
      engine::Debug::LogError("unlock " + base_asset_detail::TypeNameOf<T>());
      current->isSelected = true;
    }
    return current;
  }
  void SetCurrent(const Item& value) {
    if (value == current) return;
    if (current) current->isSelected = false;
    current = value;
    if (current) current->isSelected = true;
    if (!OnChanged.empty()) OnChanged.Invoke(current, unlockedList());
  }

  // The first item whose index is greater than the argument, or null.
  Item GetNext(int index) const {
    for (const Item& item : list) {
      if (item->index > index) return item;
    }
    return nullptr;
  }

  // The unlocked items with a price of at least 0, in list order.
  std::vector<Item> unlockedList() const {
    std::vector<Item> out;
    for (const Item& item : list) {
      if (item->isUnlocked && item->unlockPrice >= 0) out.push_back(item);
    }
    return out;
  }

  virtual void ResetData() {
    for (size_t i = 0; i < list.size(); ++i) {
      T& item = *list[i];
      item.count = 0;
      item.countHit = 0;
      item.isSelected = false;
      item.isUnlocked = i == 0;
      item.unlockPay = 0;
    }
    current = nullptr;
  }

  void SetChanged(const Item& data) {
    if (!OnChanged.empty()) OnChanged.Invoke(data, unlockedList());
  }

  // Copies of the saved state of every item that is unlocked or was paid for.
  std::vector<SaveData> itemSaveList() const {
    std::vector<SaveData> out;
    for (const Item& item : list) {
      if (!item->isUnlocked && item->unlockPay <= 0) continue;
      SaveData saved;
      saved.id = item->id;
      saved.count = item->count;
      saved.isUnlocked = item->isUnlocked;
      saved.isSelected = item->isSelected;
      saved.unlockPay = item->unlockPay;
      out.push_back(std::move(saved));
    }
    return out;
  }

  void ConvertToData(const std::vector<SaveData>& saved) {
    for (const SaveData& record : saved) {
      T* item = FindById(record.id);
      if (!item) continue;
      item->count = record.count;
      item->unlockPay = record.unlockPay;
      if (record.isUnlocked) item->isUnlocked = true;
      if (record.isSelected) item->isSelected = true;
    }
  }

  void ConvertToData(const std::vector<StageData>& saved)
    requires std::is_base_of_v<StageData, T>
  {
    for (const StageData& record : saved) {
      try {
        T* item = FindById(record.id);
        if (!item) {
          list.push_back(std::make_shared<T>(record));
          continue;
        }
        item->index = record.index;
        item->level = record.level;
        item->shape = record.shape;
        item->percentPass = record.percentPass;
        item->minArea = record.minArea;
        item->maxArea = record.maxArea;
        item->unlockPay = record.unlockPay;
        if (record.isUnlocked) item->isUnlocked = true;
        if (record.isSelected) item->isSelected = true;
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("ConvertToData: ") + e.what());
      }
    }
    UpdateIndex();
  }

  // A locked item of the kind whose price is at most value (not the last one returned): the first,
  // or with random one drawn at random. Null when there is none.
  Item GetCanUnlock(UnlockType unlockType, int value, bool random) {
    try {
      std::vector<Item> candidates;
      for (const Item& item : list) {
        if (item->isUnlocked || item->unlockType != unlockType || item->unlockPrice > value) continue;
        if (lastCheck && item->id == lastCheck->id) continue;
        candidates.push_back(item);
      }
      if (candidates.empty()) return nullptr;
      Item found = candidates.front();
      if (random) {
        static std::mt19937 rng{std::random_device{}()};
        std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
        found = candidates[pick(rng)];
      }
      lastCheck = found;
      return found;
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("GetCanUnlockRandom: ") + e.what());
      return nullptr;
    }
  }

  // Authoring: ids from names ("'" removed, " " as "_").
  void UpdateIdByName() {
    for (const Item& item : list) {
      std::string id;
      for (char c : item->name) {
        if (c == '\'') continue;
        id.push_back(c == ' ' ? '_' : c);
      }
      item->id = id;
    }
    LogDuplicates();
    engine::Debug::Log("Update Id By Name");
  }
  // Authoring: index = position.
  void UpdateIndex() {
    for (size_t i = 0; i < list.size(); ++i) list[i]->index = static_cast<int>(i);
    LogDuplicates();
  }
  // Authoring: the list sorted by index, equal indexes keeping their order.
  void OderByIndex() {
    std::stable_sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a->index < b->index; });
    LogDuplicates();
  }
  // Authoring: star prices growing with the position, only the first item unlocked.
  void UpdateCost() {
    engine::Debug::Log("UPDATE COST " + base_asset_detail::TypeNameOf<T>());
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->unlockType = UnlockType::Star;
      list[i]->unlockPrice = 0;
      list[i]->isUnlocked = i == 0;
    }
    const int step = static_cast<int>(std::nearbyint(unlockStarBase + unlockStarScale));
    for (size_t i = 0; i < list.size(); ++i) list[i]->unlockPrice = static_cast<int>(i) * step;
  }
  // Authoring: unlocks every item when some is locked, else locks all; the first stays unlocked.
  void UnlockAll() {
    const bool someLocked = std::any_of(list.begin(), list.end(), [](const Item& item) { return !item->isUnlocked; });
    for (const Item& item : list) item->isUnlocked = someLocked;
    if (!list.empty()) list.front()->isUnlocked = true;
  }

 protected:
  T* FindById(const std::string& id) const {
    for (const Item& item : list) {
      if (item->id == id) return item.get();
    }
    return nullptr;
  }
  void LogDuplicates() const {
    std::map<std::string, int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
      if (++seen[list[i]->id] > 1) engine::Debug::LogError(std::to_string(i) + " " + list[i]->id + " is Duplicated");
    }
  }
};
