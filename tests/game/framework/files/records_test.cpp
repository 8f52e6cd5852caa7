// The settings record and the unlockable-item record: defaults, the full constructor, and the
// shape they take in a save stream (member names and order, the enum's stored value).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/graph_io.h"
#include "engine/serial/record.h"
#include "game/framework/game_config.h"
#include "game/framework/save_data.h"

namespace {

using engine::serial::ClassObject;

// Together with the stream test below this covers the whole record: four leading integers,
// isShowRate, the fifteen switches, two floats and two integers make the 24 members expected
// there. A new field needs a check here and a new count in that test.
TEST(GameConfigTest, FreshRecordHoldsTheBuiltInDefaults) {
  const GameConfig c;
  EXPECT_EQ(c.timePlayToShowAds, 20);
  EXPECT_EQ(c.levelPlayToShowAds, 5);
  EXPECT_EQ(c.levelPlayToShowRewardHint, 21);
  EXPECT_EQ(c.showRateLevel, 3);
  EXPECT_FALSE(c.isShowRate);
  // isShowRate is the one flag that starts false, so it is checked by itself and left out of this
  // list.
  const bool switches[] = {c.isShowAdApplicationPause, c.isShowAOA,          c.isShowAdsSetting,      c.isShowSkipIntro,
                           c.isShowHintIngame,         c.isShowInter,        c.isShowReward,          c.isShowBanner,
                           c.isShowNative,             c.isShowNativeWinLose, c.showAoaClickInter,    c.showAoaClickInterDone,
                           c.showAoaRewardClick,       c.showAoaRewardClickDone, c.showIntro};
  // The index goes into the message because a failure would otherwise print just "switches[i]",
  // with no hint of which flag was off.
  for (std::size_t i = 0; i < std::size(switches); ++i) EXPECT_TRUE(switches[i]) << "switch " << i;
  EXPECT_FLOAT_EQ(c.timeSpawnTrailNote, 3.0f);
  EXPECT_FLOAT_EQ(c.trailNoteRate, 0.1f);
  EXPECT_EQ(c.levelStartCheck, 10);
  EXPECT_EQ(c.levelCountdown, 3);
}

// Four fields of three types move away from their defaults, so a reader that skipped a member and
// kept its default would show. levelCountdown stays at 3 to show that unchanged fields are stored
// too.
TEST(GameConfigTest, StreamKeepsEveryFieldInDeclaredOrder) {
  GameConfig changed;
  changed.timePlayToShowAds = 45;
  changed.isShowRate = true;
  changed.showIntro = false;
  // 0.25 has an exact binary form, so the comparison after the round trip does not depend on
  // rounding.
  changed.trailNoteRate = 0.25f;
  const auto stream = engine::serial::Serialize(changed);
  const auto read = engine::serial::ReadGraph(stream.bytes);
  // The fatal form stops the test here, since the root and its layout mean nothing after a failed
  // read.
  ASSERT_TRUE(read.ok()) << read.error;
  const ClassObject* root = read.graph.root.AsClass();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layout().name, "GameConfig");
  ASSERT_EQ(root->layout().memberNames.size(), 24u);
  EXPECT_EQ(root->layout().memberNames.front(), "timePlayToShowAds");
  // These two positions pin the middle of the order. Four integers fill 0 to 3, isShowRate takes
  // 4, and the other fifteen flags run from 5 to 19. A member inserted near the front would move
  // isShowRate to 5 and fail here.
  EXPECT_EQ(root->layout().memberNames[4], "isShowRate");
  EXPECT_EQ(root->layout().memberNames[19], "showIntro");
  EXPECT_EQ(root->layout().memberNames.back(), "levelCountdown");

  // The first read looked at the raw graph; this one goes through the typed reader, which must map
  // the same names back to fields.
  const auto back = engine::serial::Deserialize<GameConfig>(stream.bytes);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.value->timePlayToShowAds, 45);
  EXPECT_TRUE(back.value->isShowRate);
  EXPECT_FALSE(back.value->showIntro);
  EXPECT_FLOAT_EQ(back.value->trailNoteRate, 0.25f);
  EXPECT_EQ(back.value->levelCountdown, 3);
}

TEST(SaveDataTest, FreshItemUnlocksWithOneStar) {
  const SaveData item;
  EXPECT_EQ(item.unlockType, UnlockType::Star);
  // The number matters as well as the name, because the enum is stored by value. StoredUnlockType
  // checks the same 4 in the stream.
  EXPECT_EQ(static_cast<int>(item.unlockType), 4);
  EXPECT_EQ(item.unlockPrice, 1);
  EXPECT_FALSE(item.isUnlocked);
  EXPECT_FALSE(item.isSelected);
  EXPECT_EQ(item.index, 0);
  EXPECT_EQ(item.count, 0);
  EXPECT_EQ(item.countHit, 0);
  EXPECT_EQ(item.unlockPay, 0);
  EXPECT_TRUE(item.name.empty() && item.id.empty() && item.idThumb.empty() && item.description.empty());
}

// The arguments run index, id, name, description, isSelected, isUnlocked, price, type. Id comes
// before name here although the stream stores name first, and the two strings differ so that a
// swap shows.
TEST(SaveDataTest, FullConstructorSetsItsEightFieldsOnly) {
  const SaveData item(7, "Level_8", "Level 8", "the eighth", true, true, 30, UnlockType::Gem);
  EXPECT_EQ(item.index, 7);
  EXPECT_EQ(item.id, "Level_8");
  EXPECT_EQ(item.name, "Level 8");
  EXPECT_EQ(item.description, "the eighth");
  EXPECT_TRUE(item.isSelected);
  EXPECT_TRUE(item.isUnlocked);
  EXPECT_EQ(item.unlockPrice, 30);
  EXPECT_EQ(item.unlockType, UnlockType::Gem);
  EXPECT_EQ(item.idThumb, "");
  EXPECT_EQ(item.count, 0);
  EXPECT_EQ(item.countHit, 0);
  EXPECT_EQ(item.unlockPay, 0);
}

// Neither the unlocked flag, the type nor a price of 1000000 changes the answer, and the member
// and the ItemExtend helper must agree on it.
TEST(SaveDataTest, EveryItemCanUnlock) {
  const SaveData locked;
  const SaveData unlocked(0, "a", "a", "", false, true, 0, UnlockType::None);
  const SaveData dear(1, "b", "b", "", false, false, 1000000, UnlockType::All);
  for (const SaveData* item : {&locked, &unlocked, &dear}) {
    EXPECT_TRUE(item->isCanUnlock());
    EXPECT_TRUE(ItemExtend::IsCanUnlock(*item));
  }
}

// The unlock kind as the stream holds it: an inline class UnlockType with value__.
std::int64_t StoredUnlockType(UnlockType type) {
  SaveData item;
  item.unlockType = type;
  const auto read = engine::serial::ReadGraph(engine::serial::Serialize(item).bytes);
  EXPECT_TRUE(read.ok()) << read.error;
  const ClassObject* root = read.graph.root.AsClass();
  const ClassObject* boxed = root ? root->Find("unlockType")->AsClass() : nullptr;
  EXPECT_NE(boxed, nullptr);
  // Fatal assertions need a void function, so the null case returns by hand. No case in the table
  // expects -1, so the caller's comparison fails as well.
  if (!boxed) return -1;
  EXPECT_EQ(boxed->layout().name, "UnlockType");
  return boxed->Find("value__")->AsInteger().value_or(-1);
}

TEST(SaveDataTest, UnlockTypesStoreTheirValues) {
  // The first five values are consecutive but All jumps to 9999, so a stored value cannot be taken
  // from an enumerator's position.
  const std::pair<UnlockType, std::int64_t> cases[] = {{UnlockType::None, 0}, {UnlockType::Gold, 1}, {UnlockType::Gem, 2},
                                                       {UnlockType::Ads, 3},  {UnlockType::Star, 4}, {UnlockType::All, 9999}};
  for (const auto& [type, stored] : cases) EXPECT_EQ(StoredUnlockType(type), stored);
}

TEST(SaveDataTest, StreamNamesTheMembersInStoredOrderAndReadsBack) {
  SaveData item(3, "Level_4", "Level_4", "desc", true, true, 2, UnlockType::All);
  // The constructor does not take these four. Setting them leaves no member at its default, and
  // the numbers 3, 2, 5, 6 and 7 all differ, so crossed fields would be noticed.
  item.idThumb = "thumb";
  item.count = 5;
  item.countHit = 6;
  item.unlockPay = 7;
  const auto stream = engine::serial::Serialize(item);
  const auto read = engine::serial::ReadGraph(stream.bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  const ClassObject* root = read.graph.root.AsClass();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layout().name, "SaveData");
  EXPECT_EQ(root->layout().library, kGameLibrary);
  // Comparing the whole list checks spelling, order and count in one step.
  EXPECT_EQ(root->layout().memberNames,
            (std::vector<std::string>{"name", "id", "idThumb", "index", "description", "unlockType", "unlockPrice", "isUnlocked",
                                      "isSelected", "count", "countHit", "unlockPay"}));

  const auto back = engine::serial::Deserialize<SaveData>(stream.bytes);
  ASSERT_TRUE(back.ok()) << back.error;
  const SaveData& b = *back.value;
  EXPECT_EQ(b.name, "Level_4");
  EXPECT_EQ(b.id, "Level_4");
  EXPECT_EQ(b.idThumb, "thumb");
  EXPECT_EQ(b.index, 3);
  EXPECT_EQ(b.description, "desc");
  EXPECT_EQ(b.unlockType, UnlockType::All);
  EXPECT_EQ(b.unlockPrice, 2);
  EXPECT_TRUE(b.isUnlocked);
  EXPECT_TRUE(b.isSelected);
  EXPECT_EQ(b.count, 5);
  EXPECT_EQ(b.countHit, 6);
  EXPECT_EQ(b.unlockPay, 7);
}

}  // namespace
