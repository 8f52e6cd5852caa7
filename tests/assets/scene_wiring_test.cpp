// The game's and the samples' scenes give every component the objects it is meant to get from the
// scene: a reference field left empty fails, naming the object and the field, unless it is one of
// the few that may stay empty (each with its reason).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/core/engine_fixture.h"
#include "tests/support/scene_references.h"

namespace {

using testing_support::EmptyReference;
using testing_support::SceneReferences;

// One exemption, matched by component type and field name. It names no object or scene, so it
// excuses that field wherever the component appears.
struct MayStayEmpty {
  std::set<std::string> components;  // empty: any component with that field
  std::string field;
  // For the reader of the table; IsAllowed does not look at it.
  const char* reason;
};

// Built on the first call and shared afterwards. An entry that no longer matches any empty field
// does not fail a test, so entries have to be pruned by hand.
const std::vector<MayStayEmpty>& Allowed() {
  static const std::vector<MayStayEmpty> allowed = {
      {{"GameCoreManager"}, "currentLevel", "run-time state: the level being played"},
      {{"LevelManager"}, "levelInstance", "run-time state: the level on screen"},
      {{"LevelManager"}, "levelTemplate", "run-time state: the current level's template"},
      {{"LevelManager"}, "listLevel", "run-time state: the template cache, made empty on the first frame"},
      {{"ShapeDetect"}, "currentLine", "run-time state: the stroke being drawn"},
      {{"ShapeDetect"}, "lineRenderer", "run-time state: the line of the stroke being drawn"},
      {{}, "anim", "a panel's animator is the one on its own object when the scene names none"},
      {{"UIManager"}, "uiContainer", "found on demand: the layout rectangle of the UI manager"},
      {{"UIManager"}, "takeScreenshot", "not used by any code"},
      {{"UIManager"}, "androidList", "empty by default: nothing to switch off on Android"},
      {{"UIManager"}, "iOSList", "empty by default: nothing to switch off on iOS"},
      {{"UIManager"}, "versionBuildTexts", "empty by default: the settings show the version themselves"},
      {{"UIManager"}, "scaleRatioTransform", "none by default: nothing is scaled with the screen ratio"},
      {{"UIToggle", "UIVibrate"}, "status", "a status label that no operation writes"},
      {{"Toggle"}, "graphic", "the settings toggles show their state through UIToggle's on and off objects"},
      {{"UILevel"}, "unlock", "not used by the code"},
      {{"AdsManager"}, "videoRewarded", "an optional debug button"},
      {{"AdsManager"}, "isRemoveAds", "an optional remove-ads toggle; the game has none"},
      {{"FirebaseManager"}, "objNative",
       "the game screen has no standing native-ad panel: its native ad shows on the win screen (UIIngame.nativeAds)"},
      {{"FirebaseManager"}, "rectTransform", "no game area makes room for a standing native-ad panel (see objNative)"},
  };
  return allowed;
}

bool IsAllowed(const EmptyReference& empty) {
  for (const MayStayEmpty& a : Allowed()) {
    // The field must match exactly, and the component must be listed unless the set is empty. So
    // "anim" passes for any component, while "status" passes for UIToggle and UIVibrate but is
    // still an error on another type.
    if (a.field == empty.field && (a.components.empty() || a.components.count(empty.component))) return true;
  }
  return false;
}

class SceneWiringTest : public engine::testing::EngineTest {
 protected:
  static std::filesystem::path Assets() { return std::filesystem::path(ONELINE_SOURCE_DIR) / "assets"; }
};

// Checks the finder itself on a small scene, since the test of the real scenes would pass without
// proving anything if empty references went unnoticed.
TEST_F(SceneWiringTest, AnEmptyReferenceIsFoundAndNamed) {
  const auto file = dataDir() / "Wiring.json";
  // Holds three kinds of empty reference: a null field, an empty list and a list with a null among
  // its elements. objIntro points at an existing id and must not be reported. The temporary stream
  // closes at the end of the statement, so the file is complete before it is read.
  std::ofstream(file) << R"({"objects": [
      {"name": "Ads", "children": [
        {"name": "MaxHelper", "components": [{"type": "MaxHelper", "objIntro": {"ref": "intro"}, "objSkip": null}]}]},
      {"name": "Intro", "id": "intro",
       "components": [{"type": "IntroManager", "lstAnim": [], "lstObjAnim": [{"ref": "intro"}, null]}]}]})";
  std::vector<std::string> found;
  for (const EmptyReference& e : SceneReferences::Empty(file)) {
    // Keeps whatever is found on MaxHelper, but on other components only fields starting with
    // "lst", so other empty fields of IntroManager do not affect the result.
    if (e.component == "MaxHelper" || e.field.rfind("lst", 0) == 0) found.push_back(e.object + " " + e.component + "." + e.field);
  }
  // Vectors compare in order, so the finds must come in scene order. A nested object is named by
  // its path, as in Ads/MaxHelper, and a list with one null is reported once, under the field's
  // name.
  EXPECT_EQ(found, (std::vector<std::string>{"Ads/MaxHelper MaxHelper.objSkip", "Intro IntroManager.lstAnim",
                                             "Intro IntroManager.lstObjAnim"}));
}

TEST_F(SceneWiringTest, EveryReferenceTheScenesShouldSetIsSet) {
  std::vector<std::filesystem::path> scenes = {Assets() / "scenes/Game.json"};
  // Sample scenes are picked up from the folder itself, not its subfolders, so a new one is
  // checked without a change here.
  for (const auto& entry : std::filesystem::directory_iterator(Assets() / "samples/scenes")) {
    if (entry.path().extension() == ".json") scenes.push_back(entry.path());
  }
  // Game.json is already in the list, so more than one proves that at least one sample scene was
  // found.
  ASSERT_GT(scenes.size(), 1u);
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.filename().string());
    for (const EmptyReference& e : SceneReferences::Empty(scene)) {
      // An expectation rather than an assertion, so one run lists every wrongly empty field in all
      // the scenes.
      EXPECT_TRUE(IsAllowed(e)) << e.object << ": " << e.component << "." << e.field << " is empty";
    }
  }
}

}  // namespace
