/*
 * Runs levels from start to judgement without a scene file. GameTest writes art and level JSON to
 * disk, creates the managers by hand and steps the engine itself, so a test controls each frame. A
 * test calls WriteLevel or WriteLevels, then BuildWorld, then StartGame, because stages are
 * matched to templates by name once frames run. From there Stroke turns world points into scripted
 * screen input and pumps until the judge has answered. The analytics service and the input script
 * outlive a single test, so the fixture resets both.
 */
#pragma once
// A small game world for tests: a 9:16 screen, the main camera, the managers of the puzzle with a
// level set built in code, and level templates written into a temporary assets folder. Every
// template has a 2 x 2 answer picture at the origin (area 4), a hint area (1 x 1) at `hint` and a
// wall (1 x 1) at `wall`.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/input_script.h"
#include "engine/render2d/camera.h"
#include "engine/render2d/line_renderer.h"
#include "engine/render2d/sprite_renderer.h"
#include "game/core/data_manager.h"
#include "game/core/effect_manager.h"
#include "game/core/game_core_manager.h"
#include "game/core/level_manager.h"
#include "game/core/shape_detect.h"
#include "game/monetization/firebase_manager.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace game_testing {

using engine::Vector2;

// The defaults keep the two areas apart: the hint box spans -0.5 to 0.5 on both axes, the wall
// spans x -2.5 to -1.5 and y 2.5 to 3.5. A small stroke around the origin therefore meets the hint
// and no wall.
struct LevelSpec {
  std::string name;
  Vector2 hint{0, 0};
  Vector2 wall{-2, 3};
  int hintMarks = 2;
  std::string content = "Draw a line";
};

// Stages "Level_1".."Level_n" with levels 1..n, the first unlocked and selected. Strokes whose box
// covers between 0.2 and 2 square units pass (against the answer's 4).
inline std::vector<StageData> Stages(int count, float minArea = 0.05f, float maxArea = 0.5f) {
  std::vector<StageData> out;
  for (int i = 0; i < count; ++i) {
    StageData s;
    s.name = s.id = "Level_" + std::to_string(i + 1);
    // index counts from 0 and level from 1, so "Level_3" has index 2 and level 3.
    s.index = i;
    s.level = i + 1;
    s.minArea = minArea;
    s.maxArea = maxArea;
    s.isUnlocked = s.isSelected = i == 0;
    out.push_back(s);
  }
  return out;
}

class GameTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The service is one instance for the whole process, so events logged by an earlier test would
    // otherwise show up in EventNames.
    platform::AnalyticsService::Instance().Reset();
    engine::Screen::SetSize(1080, 1920);
    // At 100 pixels to the unit, 200 pixels give the 2 x 2 answer whose area of 4 is the divisor
    // for every area ratio in the tests.
    engine::testing::WriteText(assets / "Art/answer.svg",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200'><rect width='200' height='200' fill='#000'/></svg>");
    engine::testing::WriteText(assets / "Art/hint.svg",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><circle cx='10' cy='10' r='10' fill='#f00'/></svg>");
  }
  void TearDown() override {
    // The reset comes after the engine is down, so events logged during the teardown are dropped
    // as well.
    EngineTest::TearDown();
    platform::AnalyticsService::Instance().Reset();
    engine::InputScript::Clear();
  }

  // The file name must equal the stage name, since that is how a level finds its template. The ids
  // "level", "answer" and "hints" exist only for the "ref" entries that tie the components
  // together.
  void WriteLevel(const LevelSpec& layout) {
    engine::Json marks = engine::Json::array();
    // Marks stack upwards from the hint in steps of 0.3: with two marks at the default hint they
    // sit at y 0 and 0.3.
    for (int i = 0; i < layout.hintMarks; ++i) {
      marks.push_back({{"name", "Mark_" + std::to_string(i)},
                       {"transform", {{"position", {layout.hint.x, layout.hint.y + 0.3f * static_cast<float>(i), 0}}}},
                       {"components", {{{"type", "SpriteRenderer"}, {"sprite", "Art/hint"}, {"color", {1, 0, 0, 1}}}}}});
    }
    // Brace depth decides the JSON shape: a list of pairs that each start with a string becomes an
    // object, and one more pair of braces around it makes an array. "components" and "children"
    // need that extra pair even for a single entry.
    engine::Json level = {
        {"name", layout.name},
        {"components",
         {{{"type", "Level"}, {"id", "level"}, {"drawObject", {{"ref", "answer"}}}, {"hintGroup", {{"ref", "hints"}}}, {"content", layout.content}}}},
        {"children",
         {{{"name", "Answer"}, {"id", "answer"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "Art/answer"}}}}},
          {{"name", "Hints"}, {"id", "hints"}, {"children", marks}},
          {{"name", "HintArea"},
           {"tag", "Hint"},
           {"transform", {{"position", {layout.hint.x, layout.hint.y, 0}}}},
           {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, 1}}}}}},
          {{"name", "Wall"},
           {"tag", "Wall"},
           {"transform", {{"position", {layout.wall.x, layout.wall.y, 0}}}},
           {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, 1}}},
                           {{"type", "Wall"}, {"level", {{"ref", "level"}}}}}}}}}};
    engine::testing::WriteText(assets / ("Level/" + layout.name + ".json"), level.dump(2));
  }
  void WriteLevels(int count) {
    // Counts from 1 to match the names made by Stages. Writing fewer templates than there are
    // stages leaves the later stages without one.
    for (int i = 1; i <= count; ++i) WriteLevel({"Level_" + std::to_string(i)});
  }

  // The scene's managers; nothing runs before the first frame.
  void BuildWorld(const std::vector<StageData>& first, const std::vector<StageData>& second) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();

    firebase = engine::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Both sets are in place before the first frame, so the managers find them when they start.
    data->stagesAsset = std::make_shared<StagesAsset>(first);
    data->stagesAsset2 = std::make_shared<StagesAsset>(second);
    core = engine::GameObject::Create("GameCoreManager")->AddComponent<GameCoreManager>();
    levels = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();

    engine::GameObject* effectObject = engine::GameObject::Create("EffectManager");
    engine::GameObject* efx = engine::GameObject::Create("EfxWin", effectObject->transform());
    // Inactive before HideAfterPlay is added, so its one second does not begin until the effect is
    // shown.
    efx->SetActive(false);
    efx->AddComponent<HideAfterPlay>()->duration = 1;
    effectObject->AddComponent<EffectManager>()->efxWin = efx;

    engine::GameObject* draw = engine::GameObject::Create("Draw");
    engine::GameObject* lineTemplate = engine::GameObject::Create("Line", draw->transform());
    lineTemplate->AddComponent<engine::LineRenderer>();
    // Serves as a pattern for strokes and stays inactive so that it is not drawn itself.
    lineTemplate->SetActive(false);
    engine::GameObject* pencil = engine::GameObject::Create("Pencil", draw->transform());
    pencil->AddComponent<engine::SpriteRenderer>();
    shape = draw->AddComponent<ShapeDetect>();
    shape->lineTemplate = lineTemplate;
    shape->pencil = pencil;
  }
  // Stages runs once for each set, so the two sets start equal but are built from separate lists.
  void BuildWorld(int levelCount) { BuildWorld(Stages(levelCount), Stages(levelCount)); }

  // Frames, letting the analytics service's answers through between them.
  void Pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform::AnalyticsService::Instance().WaitIdle();
      engine::Engine::Step(1.0f / 60.0f);
    }
  }
  // Adding 0.5 rounds to the nearest frame: 4.1 s gives 246 frames even if the float product lands
  // slightly below 246.
  void Seconds(float seconds) { Pump(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // From the first frame to the first level on screen: remote configuration, then 4 s.
  void StartGame() {
    Pump(10);
    // The extra 0.1 s is six frames of margin over the 4 s wait.
    Seconds(4.1f);
  }

  Vector2 Screen(Vector2 world) const {
    const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Draws a stroke through world points and lets it be judged.
  void Stroke(const std::vector<Vector2>& world) {
    std::vector<Vector2> screen;
    for (Vector2 p : world) screen.push_back(Screen(p));
    engine::InputScript::Stroke(screen);
    // The frame budget grows with the stroke: five points get eight frames, which lets the input
    // finish and the judgement run before this returns.
    Pump(static_cast<int>(world.size()) + 3);
  }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : platform::AnalyticsService::Instance().events()) names.push_back(e.name);
    return names;
  }

  // As a fixture member it is built before SetUp and destroyed after TearDown, so the files exist
  // for as long as the engine may read them.
  engine::testing::TempAssets assets;
  // Null until BuildWorld fills them. The fixture does not own these objects and never deletes
  // them.
  engine::Camera* camera = nullptr;
  FirebaseManager* firebase = nullptr;
  DataManager* data = nullptr;
  GameCoreManager* core = nullptr;
  LevelManager* levels = nullptr;
  ShapeDetect* shape = nullptr;
};

}  // namespace game_testing
