// Input scripts read from JSON and played frame by frame.

#include <gtest/gtest.h>

#include "engine/backends/scripted_input.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render2d/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

// Plays JSON input scripts against a running engine and checks what game code would see through
// Input. Parse() turns the text into a script; Frame() lets the script feed its input, steps the
// engine by 1/60 s and returns the pointer state of that frame. The script has to go first,
// because the step is what makes its input visible. The state being read (Input, Time, Screen,
// Application) is reached through static calls, so nothing is passed between the script and the
// checks. Scripts are played one Frame() call at a time, and an event for frame 3 shows in the
// third call.
class ScriptedInputTest : public EngineTest {
 protected:
  // A parse failure is recorded with its message and an empty script is returned, so the test runs
  // on without reading an empty optional.
  ScriptedInput Parse(const std::string& json) {
    std::string error;
    auto script = ScriptedInput::Parse(json, error);
    EXPECT_TRUE(script) << error;
    return script ? std::move(*script) : ScriptedInput{};
  }
  // Runs one frame of 1/60 s with the script, and says what the pointer did in it.
  struct Seen {
    bool down, held, up;
    Vector3 mouse;
    int touches;
  };
  static Seen Frame(ScriptedInput& script) {
    // The engine has not counted the coming frame yet, so its number and time are worked out
    // ahead. The 1/60 s must match the step below, or timed events would play in the wrong frame.
    script.BeforeFrame(Time::frameCount() + 1, Time::unscaledTimeAsDouble() + 1.0 / 60.0);
    Engine::Step(1.0f / 60.0f);
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::mousePosition(), Input::touchCount()};
  }
};

TEST_F(ScriptedInputTest, RejectsMalformedScriptsSayingWhere) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The messages are fragments searched for in the error. Where a row has events[n], the index
  // counts from 0, so a fault in the second event must be reported as events[1].
  const Case cases[] = {
      {"{", "not JSON"},
      {"[]", "JSON object"},
      {R"({"events": 3})", "\"events\" must be a list"},
      {R"({"pointer": "pen", "events": []})", "\"pointer\""},
      {R"({"events": [{"stroke": [[1, 2]]}]})", "events[0]: give either \"frame\" or \"time\""},
      {R"({"events": [{"frame": 1, "time": 2, "tap": [1, 2]}]})", "events[0]: give either"},
      {R"({"events": [{"frame": 0, "tap": [1, 2]}]})", "\"frame\" must be a whole number from 1"},
      {R"({"events": [{"frame": 1.5, "tap": [1, 2]}]})", "\"frame\" must be"},
      {R"({"events": [{"time": -1, "tap": [1, 2]}]})", "\"time\" must be"},
      {R"({"events": [{"frame": 1, "tap": [1, 2]}, {"frame": 2, "stroke": []}]})", "events[1]: \"stroke\" must be a list"},
      {R"({"events": [{"frame": 1, "stroke": [[1, "2"]]}]})", "\"stroke\" must be a list of [x, y] points"},
      {R"({"events": [{"frame": 1, "tap": [1, 2, 3]}]})", "\"tap\" must be an [x, y] point"},
      {R"({"events": [{"frame": 1, "tap": ""}]})", "\"tap\" must name an object"},
      {R"({"events": [{"frame": 1, "key": "Hyper"}]})", "unknown key \"Hyper\""},
      {R"({"events": [{"frame": 1}]})", "give one of"},
      {R"({"events": [{"frame": 1, "tap": [1, 2], "key": "A"}]})", "give one of"},
      {R"({"events": [{"frame": 1, "tap": [1, 2], "space": "moon"}]})", "\"space\""},
      {R"({"events": [{"frame": 1, "network": "off"}]})", "\"network\" must be true or false"},
      {R"({"events": [{"frame": 1, "network": false, "key": "A"}]})", "give one of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(c.json, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// A missing file and a readable one with bad content must both name the file; in the second case
// the parser's own message follows the name.
TEST_F(ScriptedInputTest, UnreadableFilesSayWhichFile) {
  std::string error;
  EXPECT_FALSE(ScriptedInput::Load(dataDir() / "nope.json", error));
  EXPECT_NE(error.find("nope.json"), std::string::npos);
  WriteText(dataDir() / "bad.json", "{\"events\": [1]}");
  EXPECT_FALSE(ScriptedInput::Load(dataDir() / "bad.json", error));
  EXPECT_NE(error.find("bad.json: events[0]"), std::string::npos) << error;
}

TEST_F(ScriptedInputTest, StrokesStartOnTheirFrameAndMoveAPointAFrame) {
  ScriptedInput script = Parse(R"({"events": [{"frame": 3, "stroke": [[10, 20], [30, 20], [30, 60]]}]})");
  EXPECT_FALSE(Frame(script).held);
  EXPECT_FALSE(Frame(script).held);
  Seen s = Frame(script);  // frame 3: down at the first point
  EXPECT_TRUE(s.down);
  EXPECT_EQ(s.touches, 1);
  EXPECT_EQ(s.mouse, Vector3(10, 20, 0));
  EXPECT_EQ(Frame(script).mouse, Vector3(30, 20, 0));
  EXPECT_EQ(Frame(script).mouse, Vector3(30, 60, 0));
  // The last point has been reached but the pointer is still down. The release takes a frame of
  // its own, and only then is the script finished.
  EXPECT_FALSE(script.finished());
  s = Frame(script);
  EXPECT_TRUE(s.up);
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInputTest, TimesKeysTextAndTheMousePointer) {
  // The tap is listed first but falls due last; it does not hold up the key in frame 1 or the text
  // in frame 3.
  ScriptedInput script = Parse(R"({"pointer": "mouse", "events": [
      {"time": 0.065, "tap": [5, 5]},
      {"frame": 1, "key": "Escape"},
      {"frame": 3, "text": "hé"}]})");
  Frame(script);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // A key is held for a single frame: down in the first, up in the next.
  EXPECT_TRUE(Frame(script).up == false && Input::GetKeyUp(KeyCode::Escape));
  Seen s = Frame(script);
  EXPECT_EQ(Input::inputString(), "hé");
  EXPECT_FALSE(s.down);
  s = Frame(script);  // the fourth frame is the first at 0.065 s or later
  EXPECT_TRUE(s.down);
  // With "pointer" set to "mouse" the tap presses the button without producing a touch; the stroke
  // test, which names no pointer, sees one touch.
  EXPECT_EQ(s.touches, 0);
  EXPECT_TRUE(Frame(script).up);
  EXPECT_TRUE(script.finished());
}

// The network goes and comes back in script order: after the tap queued before it has played.
TEST_F(ScriptedInputTest, NetworkEventsSwitchReachabilityInTurn) {
  ScriptedInput script = Parse(R"({"events": [
      {"frame": 1, "tap": [5, 5]},
      {"frame": 1, "network": false},
      {"frame": 2, "key": "A"},
      {"frame": 6, "network": true}]})");
  auto reachable = [] { return Application::internetReachability() != NetworkReachability::NotReachable; };
  EXPECT_TRUE(Frame(script).down);
  EXPECT_TRUE(reachable());
  EXPECT_TRUE(Frame(script).up);
  EXPECT_TRUE(reachable());
  // Frame 3. The tap took frames 1 and 2 for its press and release, so the switch due in frame 1
  // comes only now. It takes no frame itself, and the key due in frame 2 is pressed in this same
  // frame.
  Frame(script);
  EXPECT_FALSE(reachable());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A)) << "the key waited behind the network change";
  Frame(script);
  Frame(script);
  EXPECT_FALSE(reachable());
  // Nothing is being played, but the event for frame 6 is still waiting.
  EXPECT_FALSE(script.finished());
  Frame(script);
  EXPECT_TRUE(reachable());
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInputTest, WorldPointsGoThroughTheMainCamera) {
  // 200 pixels for 2 x 5 world units makes 20 pixels a unit. The point (1, 5) is level with the
  // camera in x, hence 50, and 5 units above it: 100 + 5 * 20 = 200.
  Screen::SetSize(100, 200);
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({1, 0, -10});
  cam->AddComponent<Camera>()->SetOrthographicSize(5);
  ScriptedInput script = Parse(R"({"events": [{"frame": 1, "tap": [1, 5], "space": "world"}]})");
  const Seen s = Frame(script);
  EXPECT_TRUE(s.down);
  EXPECT_NEAR(s.mouse.x, 50, 1e-3);
  EXPECT_NEAR(s.mouse.y, 200, 1e-3);
}

// Taps by name land on the centre of the one active object so named, on an overlay canvas, a camera
// canvas or in the world; no match or several stop the script with the candidates named.
TEST_F(ScriptedInputTest, TapsByNameFindTheOneActiveObject) {
  Screen::SetSize(1080, 1920);
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 0, -10});
  // 19.2 units over 1920 pixels makes 100 pixels a unit, so the ball at (1, 2) is at (540 + 100,
  // 960 + 200) = (640, 1160).
  cam->AddComponent<Camera>()->SetOrthographicSize(9.6f);
  auto canvasOf = [](const char* name, RenderMode mode) {
    GameObject* go = GameObject::Create(name);
    RectTransform::Ensure(go);
    go->AddComponent<Canvas>()->SetRenderMode(mode);
    return go;
  };
  // Positions count from the parent's centre, and on this screen a canvas unit is one pixel: the
  // overlay's button at (100, -700) has its centre at (640, 260).
  auto rect = [](const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    RectTransform* r = RectTransform::Ensure(go);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return go;
  };
  GameObject* overlay = canvasOf("Overlay", RenderMode::ScreenSpaceOverlay);
  GameObject* intro = rect("Intro", overlay, {0, 0}, {1080, 1920});
  rect("btnNext", intro, {100, -700}, {400, 140});
  GameObject* hud = canvasOf("HUD", RenderMode::ScreenSpaceCamera);
  GameObject* ingame = rect("Ingame", hud, {0, 0}, {1080, 1920});
  // Shares its name with the button on the overlay, so the bare name is ambiguous and a parent's
  // name is needed to pick one.
  rect("btnNext", ingame, {-200, 800}, {140, 140});
  GameObject* hidden = rect("btnHint", ingame, {0, 0}, {140, 140});
  hidden->SetActive(false);
  GameObject::Create("Ball")->transform()->SetPosition({1, 2, 0});
  // No frame has run yet, so the canvases are laid out here before positions are asked for.
  Canvas::ForceUpdateCanvases();

  struct Case {
    const char* path;
    float x, y;
    const char* error;
  };
  // A path may leave out levels: "Overlay/btnNext" matches although Intro lies between them. The
  // order of names still counts, and "Intro/btnHint" finds nothing because that button is under
  // Ingame. A null error marks the rows that must give a point.
  const Case cases[] = {
      {"Intro/btnNext", 640, 260, nullptr},
      {"Overlay/btnNext", 640, 260, nullptr},
      {"HUD/btnNext", 340, 1760, nullptr},
      {"Ingame/btnNext", 340, 1760, nullptr},
      {"Ball", 640, 1160, nullptr},
      {"btnNext", 0, 0, "names 2 active objects: HUD/Ingame/btnNext, Overlay/Intro/btnNext"},
      {"btnHint", 0, 0, "no active object \"btnHint\" (inactive: HUD/Ingame/btnHint)"},
      {"Intro/btnHint", 0, 0, "no active object \"Intro/btnHint\""},
      {"Intro//btnNext", 0, 0, "not a path of names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    std::optional<Vector2> point = ScriptedInput::ScreenPointOf(c.path, error);
    if (c.error) {
      EXPECT_FALSE(point);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(point) << error;
    EXPECT_NEAR(point->x, c.x, 0.5f);
    EXPECT_NEAR(point->y, c.y, 0.5f);
  }

  // Played: the tap lands; a bad name stops the script at that event and plays nothing after it.
  ScriptedInput good = Parse(R"({"events": [{"frame": 1, "tap": "Intro/btnNext"}]})");
  Seen s = Frame(good);
  EXPECT_TRUE(s.down);
  EXPECT_NEAR(s.mouse.x, 640, 0.5f);
  EXPECT_FALSE(good.error());
  // The name fits two active buttons. That is found out when the event plays, not in Parse(),
  // which accepts the script.
  ScriptedInput bad = Parse(R"({"events": [{"frame": 3, "tap": "btnNext"}, {"frame": 4, "tap": [5, 5]}]})");
  for (int i = 0; i < 6; ++i) s = Frame(bad);
  ASSERT_TRUE(bad.error());
  EXPECT_NE(bad.error()->find("scripted event 0"), std::string::npos) << *bad.error();
  EXPECT_FALSE(s.held);
  // A stopped script has an error but never counts as finished, so a loop that waits for
  // finished() must look at error() too.
  EXPECT_FALSE(bad.finished());
}

// Names are case-sensitive: "A" is a key, "a" is not. An unknown name gives KeyCode::None.
TEST(ScriptedInputKeys, NamesMatchTheKeyCodes) {
  EXPECT_EQ(ScriptedInput::KeyByName("A"), KeyCode::A);
  EXPECT_EQ(ScriptedInput::KeyByName("Z"), KeyCode::Z);
  EXPECT_EQ(ScriptedInput::KeyByName("Alpha7"), KeyCode::Alpha7);
  EXPECT_EQ(ScriptedInput::KeyByName("F12"), KeyCode::F12);
  EXPECT_EQ(ScriptedInput::KeyByName("Space"), KeyCode::Space);
  EXPECT_EQ(ScriptedInput::KeyByName("a"), KeyCode::None);
}

}  // namespace
}  // namespace engine::testing
