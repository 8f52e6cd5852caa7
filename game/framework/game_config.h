/*
 * Keeps the settings as plain public values and hands each of them, under a text key, to a visitor
 * supplied by the caller. The record has no logic of its own: it neither checks ranges nor relates
 * one value to another. Data passes through the single member list, so a setting takes part in
 * serialization by being named there.
 */
#pragma once
// The game's settings record: switches and thresholds for ads, the rating popup and the intro.
// Built-in defaults, then scene values, then the remote configuration.

#include "engine/serial/record.h"
#include "game/framework/save_library.h"

struct GameConfig {
  int timePlayToShowAds = 20;
  int levelPlayToShowAds = 5;
  int levelPlayToShowRewardHint = 21;
  int showRateLevel = 3;
  // The only switch that defaults to off; the others all start on.
  bool isShowRate = false;
  bool isShowAdApplicationPause = true;
  bool isShowAOA = true;
  bool isShowAdsSetting = true;
  bool isShowSkipIntro = true;
  bool isShowHintIngame = true;
  bool isShowInter = true;
  bool isShowReward = true;
  bool isShowBanner = true;
  bool isShowNative = true;
  bool isShowNativeWinLose = true;
  bool showAoaClickInter = true;
  bool showAoaClickInterDone = true;
  bool showAoaRewardClick = true;
  bool showAoaRewardClickDone = true;
  bool showIntro = true;
  float timeSpawnTrailNote = 3.0f;
  float trailNoteRate = 0.1f;
  int levelStartCheck = 10;
  int levelCountdown = 3;

  static constexpr engine::serial::TypeName kSerialType{"GameConfig", kGameLibrary};
  // Both parameters are deduced, so the same list serves a const self that is read and a mutable
  // one that is filled. The keys are literals separate from the member names: a renamed member
  // still matches stored data as long as its key stays the same.
  static void SerialMembers(auto& m, auto& self) {
    m("timePlayToShowAds", self.timePlayToShowAds);
    m("levelPlayToShowAds", self.levelPlayToShowAds);
    m("levelPlayToShowRewardHint", self.levelPlayToShowRewardHint);
    m("showRateLevel", self.showRateLevel);
    m("isShowRate", self.isShowRate);
    m("isShowAdApplicationPause", self.isShowAdApplicationPause);
    m("isShowAOA", self.isShowAOA);
    m("isShowAdsSetting", self.isShowAdsSetting);
    m("isShowSkipIntro", self.isShowSkipIntro);
    m("isShowHintIngame", self.isShowHintIngame);
    m("isShowInter", self.isShowInter);
    m("isShowReward", self.isShowReward);
    m("isShowBanner", self.isShowBanner);
    m("isShowNative", self.isShowNative);
    m("isShowNativeWinLose", self.isShowNativeWinLose);
    m("showAoaClickInter", self.showAoaClickInter);
    m("showAoaClickInterDone", self.showAoaClickInterDone);
    m("showAoaRewardClick", self.showAoaRewardClick);
    m("showAoaRewardClickDone", self.showAoaRewardClickDone);
    m("showIntro", self.showIntro);
    m("timeSpawnTrailNote", self.timeSpawnTrailNote);
    m("trailNoteRate", self.trailNoteRate);
    m("levelStartCheck", self.levelStartCheck);
    m("levelCountdown", self.levelCountdown);
  }
};
