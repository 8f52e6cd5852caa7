#pragma once
// Keys of the game's event bus and the listener tables a callback can join.

#include <cstdint>

enum class EventType : int32_t { Early = 0, Normal = 1, Late = 2 };

enum class EventID : int32_t {
  None = 0,
  OnCheckLevelPass = 1,
  InitLevel = 10,
  InitLevelInfo = 11,
  FinishLevel = 12,
  ShowHint = 13,
  ShowListLevel = 14,
  HideListLevel = 15,
  ShowSetting = 16,
  HideSetting = 17,
  ShowTutorial = 18,
  LevelContent = 19,
  UpdateVersionGame = 20,
  InternetConnection = 21,
  OnCloseInter = 22,
  // The collapsible banner opening and closing share one key: listeners of either hear both.
  OnOpenCollapible = 23,
  OnCloseCollapible = 23,
};
