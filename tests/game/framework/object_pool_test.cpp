/*
 * Checks that the object pool lends copies of a template, takes them back and reuses them, driving
 * the engine by hand with Engine::Step and Engine::Advance. A test usually builds a template,
 * registers it with CreatePool, then moves copies between the idle list and the spawned record
 * with Spawn and Recycle, and reads both sides through the count and list calls. The pool is
 * reached through static calls that share one instance, so the engine fixture and the marker's
 * static hook have to be reset between tests.
 */
#include "game/framework/object_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "game/framework/self_recycle.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Vector3;

// A marker component on templates; its OnDisable can run a hook.
class PoolMarker : public engine::Component {
 public:
  // Static, so it outlives the test that sets it; TearDown has to clear it.
  static inline std::function<void(PoolMarker*)> onDisable;
  void OnDisable() override {
    if (onDisable) onDisable(this);
  }
};
ENGINE_COMPONENT(PoolMarker);

class ObjectPoolTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // Cleared before the base teardown, so that an OnDisable raised while the scene goes away
    // cannot run a lambda holding this test's pointers.
    PoolMarker::onDisable = nullptr;
    EngineTest::TearDown();
  }
  // The marker gives the component overloads something to look up and lets a test react when a
  // copy is disabled.
  static GameObject* Template(const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<PoolMarker>();
    go->SetActive(active);
    return go;
  }
  // Looks up by id because a pointer to a destroyed object must not be dereferenced; callers save
  // the id before the object goes.
  static bool Alive(engine::ObjectId id) { return Object::Find(id) != nullptr; }

  // Two pooled templates, "Row" and "Cell", with copies of each handed out.
  struct Scene {
    GameObject* row;
    GameObject* cell;
    std::vector<GameObject*> rows;
    std::vector<GameObject*> cells;
  };
  // Both pools start at size 0, so each copy is created by Spawn and recorded as handed out.
  // RowsAndCells(2, 1) therefore leaves nothing idle, two rows out and one cell out.
  static Scene RowsAndCells(int rows, int cells) {
    Scene s{Template("Row"), Template("Cell"), {}, {}};
    ObjectPool::CreatePool(s.row, 0);
    ObjectPool::CreatePool(s.cell, 0);
    for (int i = 0; i < rows; ++i) s.rows.push_back(ObjectPool::Spawn(s.row));
    for (int i = 0; i < cells; ++i) s.cells.push_back(ObjectPool::Spawn(s.cell));
    return s;
  }
};

TEST_F(ObjectPoolTest, TheFirstUseFindsTheScenePoolOrMakesOne) {
  GameObject* placed = GameObject::Create("Pools");
  ObjectPool* scenePool = placed->AddComponent<ObjectPool>();
  EXPECT_EQ(ObjectPool::instance(), scenePool);
  // Destroying the scene's pool forces the next instance() call to notice that its earlier answer
  // is gone and to build a replacement.
  Object::DestroyImmediate(placed);
  ObjectPool* made = ObjectPool::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "ObjectPool");
  EXPECT_EQ(made->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(ObjectPool::instance(), made);
}

TEST_F(ObjectPoolTest, CreatePoolFillsWithInactiveCopiesAndLeavesTheTemplateAsItWas) {
  for (bool active : {true, false}) {
    GameObject* row = Template(active ? "Active" : "Inactive", active);
    ObjectPool::CreatePool(row, 3);
    EXPECT_EQ(row->activeSelf(), active);
    std::vector<GameObject*> idle = ObjectPool::GetPooled(row);
    ASSERT_EQ(idle.size(), 3u);
    for (GameObject* copy : idle) {
      EXPECT_FALSE(copy->activeSelf());
      EXPECT_EQ(copy->transform()->parent(), ObjectPool::instance()->transform());
    }
    // A template that already has a pool keeps it at its first size: asking for 5 after 3 still
    // leaves 3. With two templates that makes 6 idle copies in total.
    ObjectPool::CreatePool(row, 5);
    EXPECT_EQ(ObjectPool::CountPooled(row), 3);
  }
  EXPECT_EQ(ObjectPool::CountAllPooled(), 6);
}

// The idle list works as a queue. From [0, 1, 2] two spawns take 0 and 1, recycling copy 0 gives
// [2, 0], and the next two spawns return 2 and then 0.
TEST_F(ObjectPoolTest, SpawnHandsOutTheOldestIdleCopyAndRecycleQueuesItLast) {
  GameObject* row = Template("Row");
  ObjectPool::CreatePool(row, 3);
  // This vector is a snapshot, so it still names the copies in their first order after the spawns
  // below shorten the pool.
  std::vector<GameObject*> idle = ObjectPool::GetPooled(row);
  GameObject* first = ObjectPool::Spawn(row);
  GameObject* second = ObjectPool::Spawn(row);
  EXPECT_EQ(first, idle[0]);
  EXPECT_EQ(second, idle[1]);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(ObjectPool::IsSpawned(first));
  EXPECT_EQ(ObjectPool::CountSpawned(row), 2);
  EXPECT_EQ(ObjectPool::GetSpawned(row), (std::vector<GameObject*>{first, second}));

  ObjectPool::Recycle(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(ObjectPool::IsSpawned(first));
  EXPECT_EQ(ObjectPool::GetPooled(row), (std::vector<GameObject*>{idle[2], first}));
  EXPECT_EQ(ObjectPool::Spawn(row), idle[2]);
  EXPECT_EQ(ObjectPool::Spawn(row), first);
}

TEST_F(ObjectPoolTest, SpawnPlacesTheCopy) {
  GameObject* row = Template("Row");
  // The template's scale of 3 must not reach the copies: both spawns below expect a local scale of
  // one.
  row->transform()->SetLocalScale({3, 3, 3});
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  ObjectPool::CreatePool(row, 1);
  // The position and angles are local to the given parent. With the parent at x = 10 the copy
  // still reports a local position of (1, 2, 0).
  GameObject* copy = ObjectPool::Spawn(row, parent->transform(), Vector3{1, 2, 0}, Vector3{0, 0, 90});
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->transform()->localPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(copy->transform()->localEulerAngles(), (Vector3{0, 0, 90}));
  EXPECT_EQ(copy->transform()->localScale(), Vector3::one());

  // The pool's single copy is already out, so this spawn has to create one. The placement rules
  // must hold on that path as well as for a reused copy.
  GameObject* loose = ObjectPool::Spawn(row, Vector3{4, 5, 0});
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_EQ(loose->transform()->position(), (Vector3{4, 5, 0}));
  EXPECT_EQ(loose->transform()->localScale(), Vector3::one());
}

// Without CreatePool there is no record to lead the copy back to a pool, so Recycle destroys it.
// The step gives the destruction a frame to take effect before the id is looked up.
TEST_F(ObjectPoolTest, WithoutAPoolSpawnMakesAnUnrecordedCopyThatRecycleDestroys) {
  GameObject* row = Template("Row");
  GameObject* copy = ObjectPool::Spawn(row);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_FALSE(ObjectPool::IsSpawned(copy));
  engine::ObjectId id = copy->id();
  ObjectPool::Recycle(copy);
  Engine::Step(0.016f);
  EXPECT_FALSE(Alive(id));
  EXPECT_EQ(ObjectPool::CountPooled(row), 0);
}

// A pool of size 0 differs from no pool: the new copy is recorded, so Recycle can queue it and the
// next Spawn returns the same object.
TEST_F(ObjectPoolTest, AnEmptyPoolRecordsNewCopiesAndGrowsWhenTheyComeBack) {
  GameObject* row = Template("Row");
  ObjectPool::CreatePool(row, 0);
  EXPECT_EQ(ObjectPool::CountPooled(row), 0);
  GameObject* copy = ObjectPool::Spawn(row);
  EXPECT_TRUE(ObjectPool::IsSpawned(copy));
  ObjectPool::Recycle(copy);
  EXPECT_EQ(ObjectPool::CountPooled(row), 1);
  EXPECT_EQ(ObjectPool::Spawn(row), copy);
}

TEST_F(ObjectPoolTest, RecyclingTwice) {
  GameObject* row = Template("Row");
  ObjectPool::CreatePool(row, 0);
  ObjectPool::Recycle(nullptr);

  // Through (obj, template): the copy stays once in the idle list.
  GameObject* copy = ObjectPool::Spawn(row);
  ObjectPool::Recycle(copy, row);
  ObjectPool::Recycle(copy, row);
  EXPECT_EQ(ObjectPool::CountPooled(row), 1);

  // Through (obj): an idle copy is not recorded, so it is destroyed; the next spawn drops its entry.
  engine::ObjectId id = copy->id();
  ObjectPool::Recycle(copy);
  Engine::Step(0.016f);
  EXPECT_FALSE(Alive(id));
  // The destroyed copy's entry is still counted here, so CountPooled can exceed the number of live
  // idle copies until Spawn reaches the dead entry.
  EXPECT_EQ(ObjectPool::CountPooled(row), 1);
  GameObject* fresh = ObjectPool::Spawn(row);
  ASSERT_NE(fresh, nullptr);
  // Compares ids, since a new object could be allocated at the old address.
  EXPECT_NE(fresh->id(), id);
  EXPECT_EQ(ObjectPool::CountPooled(row), 0);
}

TEST_F(ObjectPoolTest, RecycleAllTakesBackOneTemplateOrEverything) {
  Scene s = RowsAndCells(2, 1);
  ObjectPool::RecycleAll(s.row);
  EXPECT_EQ(ObjectPool::CountPooled(s.row), 2);
  EXPECT_FALSE(s.rows[0]->activeSelf());
  EXPECT_FALSE(s.rows[1]->activeSelf());
  EXPECT_TRUE(s.cells[0]->activeSelf());
  // Puts one row back out, so the call without a template has a row and a cell to collect: 1 idle
  // row plus 2 returned copies makes 3.
  ObjectPool::Spawn(s.row);
  ObjectPool::RecycleAll();
  EXPECT_EQ(ObjectPool::CountAllPooled(), 3);
  EXPECT_EQ(ObjectPool::CountSpawned(s.row) + ObjectPool::CountSpawned(s.cell), 0);
}

TEST_F(ObjectPoolTest, RecycleAllCopesWithCopiesThatRecycleOthersOrDie) {
  Scene s = RowsAndCells(3, 2);
  // Leaves a dead object among the three recorded rows, so just two can come back. The hook is not
  // set yet, so this destruction does not return the cells.
  Object::DestroyImmediate(s.rows[2]);
  // A row's OnDisable returns every cell, as a container emptying itself would.
  PoolMarker::onDisable = [cell = s.cell](PoolMarker* m) {
    // The name check keeps the cells' own OnDisable from calling RecycleAll again. The nested call
    // runs while the outer one is still going through the rows, so the outer walk must tolerate
    // changes to the spawned record. The second row repeats the call when no cells are left out.
    if (m->gameObject()->name() == "Row(Clone)") ObjectPool::RecycleAll(cell);
  };
  ObjectPool::RecycleAll(s.row);
  EXPECT_FALSE(s.rows[0]->activeSelf());
  EXPECT_FALSE(s.rows[1]->activeSelf());
  EXPECT_EQ(ObjectPool::CountPooled(s.row), 2);
  EXPECT_EQ(ObjectPool::CountPooled(s.cell), 2);
  EXPECT_EQ(ObjectPool::CountSpawned(s.row), 0);
}

TEST_F(ObjectPoolTest, ComponentFormsMapBackToTheComponent) {
  GameObject* row = Template("Row");
  PoolMarker* marker = row->GetComponent<PoolMarker>();
  ObjectPoolExtensions::CreatePool(marker, 2);
  EXPECT_EQ(ObjectPoolExtensions::CountPooled(marker), 2);
  // Spawning through a component returns the matching component on the copy, not the template's.
  PoolMarker* spawned = ObjectPoolExtensions::Spawn(marker, Vector3{1, 1, 0});
  ASSERT_NE(spawned, nullptr);
  EXPECT_NE(spawned, marker);
  EXPECT_EQ(ObjectPoolExtensions::GetSpawned(marker), (std::vector<PoolMarker*>{spawned}));
  std::vector<PoolMarker*> list{marker};
  // With true the result is appended: the marker already in the list plus the one idle copy gives
  // 2.
  ObjectPoolExtensions::GetPooled(marker, list, true);
  EXPECT_EQ(list.size(), 2u);
  ObjectPoolExtensions::Recycle(spawned);
  EXPECT_EQ(ObjectPoolExtensions::CountPooled(marker), 2);
  EXPECT_EQ(ObjectPoolExtensions::CountSpawned(row), 0);
  // The cast selects the component overload, and the call just has to return when given null.
  ObjectPool::RecycleAll(static_cast<PoolMarker*>(nullptr));
}

TEST_F(ObjectPoolTest, StartupPoolsAreMadeOnceAtTheirMoment) {
  struct Case {
    ObjectPool::StartupPoolMode mode;
    int afterCreation;
    int afterFirstFrame;
  };
  // Each case gives the idle count right after activation and after one frame: 2 and 2, 0 and 2,
  // or 0 and 0.
  for (const Case& c : {Case{ObjectPool::StartupPoolMode::OnCreation, 2, 2}, Case{ObjectPool::StartupPoolMode::OnFirstFrame, 0, 2},
                        Case{ObjectPool::StartupPoolMode::CallManually, 0, 0}}) {
    // The fixture sets up once for the whole test, so each case needs its own reset to start
    // without the previous pool instance.
    Engine::Reset();
    GameObject* row = Template("Row");
    GameObject* holder = GameObject::Create("Pools");
    // Held inactive while the mode and list are filled in, so that activation finds them already
    // set.
    holder->SetActive(false);
    auto* pool = holder->AddComponent<ObjectPool>();
    pool->startupPoolMode = c.mode;
    pool->startupPools = {ObjectPool::StartupPool{2, row}};
    holder->SetActive(true);
    EXPECT_EQ(ObjectPool::CountPooled(row), c.afterCreation);
    Engine::Step(0.016f);
    EXPECT_EQ(ObjectPool::CountPooled(row), c.afterFirstFrame);
    // The new size tells a late creation from an earlier one. Pools made at startup stay at 2,
    // while the manual case now gets 4, and the second call adds nothing.
    pool->startupPools[0].size = 4;
    ObjectPool::CreateStartupPools();
    ObjectPool::CreateStartupPools();
    EXPECT_EQ(ObjectPool::CountPooled(row), c.afterFirstFrame == 0 ? 4 : 2);
  }
}

// Matching is by part of the name, so "Row" also covers MyRow2 but not Cell. One idle Row copy and
// one idle MyRow2 copy give the count of 2 seen in the lookup and in the log line.
TEST_F(ObjectPoolTest, RemovePooledByNameDropsEveryMatchingPoolAfterAShortWait) {
  GameObject* row = Template("Row");
  GameObject* myRow = Template("MyRow2");
  GameObject* cell = Template("Cell");
  ObjectPool::CreatePool(row, 2);
  ObjectPool::CreatePool(myRow, 1);
  ObjectPool::CreatePool(cell, 1);
  GameObject* out = ObjectPool::Spawn(row);
  EXPECT_EQ(ObjectPool::GetPooledByName("Row").size(), 2u);

  engine::LogCapture log;
  ObjectPool::RemovePooledByName("Row");
  // After 0.03 s the removal is still pending, so the idle Row copy is counted; the further 0.05 s
  // completes it.
  Engine::Step(0.03f);
  EXPECT_EQ(ObjectPool::CountPooled(row), 1);
  Engine::Advance(0.05f, 0.03f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "--RemovePooledByName 'Row' realObj: 2   poolObj: 2"));
  EXPECT_EQ(ObjectPool::CountPooled(row), 0);
  EXPECT_EQ(ObjectPool::CountPooled(myRow), 0);
  EXPECT_EQ(ObjectPool::CountPooled(cell), 1);
  EXPECT_TRUE(ObjectPool::GetPooledByName("Row").empty());
  // Removing the pool leaves a copy that is already handed out alive and still recorded as
  // spawned.
  EXPECT_TRUE(Alive(out->id()));
  EXPECT_TRUE(ObjectPool::IsSpawned(out));
  // Without its pool the copy comes back as an orphan and is not queued anywhere.
  ObjectPool::Recycle(out);
  EXPECT_EQ(ObjectPool::CountPooled(row), 0);
}

TEST_F(ObjectPoolTest, SelfRecycleCountsDownInGameTime) {
  // Inactive templates: an active one would count down and go back itself.
  GameObject* spark = Template("Spark", false);
  // A lifetime of 0 sends the copy back on the first frame after it is spawned.
  spark->AddComponent<SelfRecycle>()->timeExist = 0;
  GameObject* smoke = Template("Smoke", false);
  smoke->AddComponent<SelfRecycle>()->timeExist = 0.5f;
  ObjectPool::CreatePool(spark, 1);
  ObjectPool::CreatePool(smoke, 1);

  GameObject* s1 = ObjectPool::Spawn(spark);
  GameObject* s2 = ObjectPool::Spawn(smoke);
  Engine::Step(0.016f);
  EXPECT_FALSE(s1->activeSelf());
  EXPECT_EQ(ObjectPool::CountPooled(spark), 1);

  // At time scale 0 two seconds of stepping must not use up the 0.5 s lifetime. Once the scale is
  // 1 again, 0.6 s is enough to finish it.
  engine::Time::SetTimeScale(0);
  Engine::Advance(2);
  EXPECT_TRUE(s2->activeSelf());
  engine::Time::SetTimeScale(1);
  Engine::Advance(0.6f);
  EXPECT_FALSE(s2->activeSelf());
  EXPECT_EQ(ObjectPool::CountPooled(smoke), 1);

  // Spawned again, the countdown starts over.
  ObjectPool::Spawn(smoke);
  // The pool holds one smoke copy, so s2 is the one in use again. 0.3 s is below 0.5 s; time
  // carried over from the first run would have sent it back already.
  Engine::Advance(0.3f);
  EXPECT_TRUE(s2->activeSelf());
}

}  // namespace
