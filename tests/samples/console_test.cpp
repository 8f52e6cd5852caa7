// The samples' console: lines wrapped into rows, one console per scene, and scrolling through its
// history with the wheel and a drag over it.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backends/scripted_input.h"
#include "engine/input/input_script.h"
#include "tests/samples/samples_fixture.h"

namespace samples::testing {
namespace {

using engine::LogLevel;
using engine::LogLine;

TEST(SampleConsoleView, RowsWrapAtSpacesAndNeverSplitACharacter) {
  struct Case {
    const char* what;
    std::vector<LogLine> lines;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"marks and line breaks", {{LogLevel::Info, "one"}, {LogLevel::Warning, "two\nthree"}}, {"one", "? two", "three"}},
      {"at the last space that fits", {{LogLevel::Info, "the quick brown fox"}}, {"the quick", "brown fox"}},
      {"a word longer than a row", {{LogLevel::Error, "abcdefghijkl"}}, {"! abcdefgh", "ijkl"}},
      {"a space early in the row is no place to cut", {{LogLevel::Info, "a bcdefghijklmn"}}, {"a bcdefghi", "jklmn"}},
      {"within a character", {{LogLevel::Info, "abcdefghi\xC3\xA9z"}}, {"abcdefghi", "\xC3\xA9z"}},
      {"an empty line", {{LogLevel::Info, ""}}, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SampleConsoleView::Rows(c.lines, 10), c.rows) << c.what;
  }
}

class ConsoleTest : public SamplesTest {
 protected:
  static std::string Shown() { return TextOf("ConsoleText"); }
  static SampleConsoleView* View() {
    engine::GameObject* go = Obj("Console");
    return go ? go->GetComponent<SampleConsoleView>() : nullptr;
  }
  static engine::Vector2 ConsolePoint() {
    std::string error;
    const auto point = engine::ScriptedInput::ScreenPointOf("Console", error);
    EXPECT_TRUE(point) << error;
    return point.value_or(engine::Vector2{});
  }
  static void Wheel(engine::Vector2 at, float notches) {
    engine::Input::FeedMouseMove(at);
    engine::Input::FeedMouseWheel({0, notches});
    engine::Engine::StepFrames(2);
  }
  // A drag of `dy` screen pixels (up for dy > 0) that starts over the console.
  static void Drag(float dy) {
    const engine::Vector2 from = ConsolePoint();
    std::vector<engine::Vector2> path{from};
    for (int i = 1; i <= 10; ++i) path.push_back(from + engine::Vector2{0, dy * static_cast<float>(i) / 10});
    engine::InputScript::Stroke(path);
    engine::Engine::StepFrames(static_cast<int>(path.size()) + 2);
  }
};

TEST_F(ConsoleTest, EverySceneOpensOnItsOwnConsole) {
  Load("QEVSampleScene");
  SampleConsole::Log("a line of the tour");
  engine::Engine::Step(1.0f / 60);
  EXPECT_NE(Shown().find("a line of the tour"), std::string::npos) << Shown();

  // The duration sample writes the data folder while its scene is built: that line stays, the
  // tour's goes.
  Load("DurationSampleScene");
  EXPECT_EQ(Shown().find("a line of the tour"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find(dataDir().string().substr(0, 20)), std::string::npos) << Shown();
  EXPECT_FALSE(Wrote("a line of the tour"));

  Press("btnBack");
  engine::Engine::Step(1.0f / 60);
  EXPECT_FALSE(Wrote("deviceModel: "));
  EXPECT_EQ(Shown().find("deviceModel: "), std::string::npos) << Shown();
}

TEST_F(ConsoleTest, TheWheelAndADragScrollTheHistoryAndNewLinesLeaveAScrolledViewAlone) {
  Load("TestNotification");
  for (int i = 0; i < 100; ++i) SampleConsole::Log("line " + std::to_string(i));
  engine::Engine::Step(1.0f / 60);
  SampleConsoleView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(Shown().find("line 99"), std::string::npos);
  EXPECT_EQ(Shown().find("line 0\n"), std::string::npos);
  const int rows = view->maxLines;

  // A wheel away from the console scrolls nothing.
  Wheel({5, 5}, 4);
  EXPECT_EQ(view->scrolledBack(), 0);

  // Dragging down brings older rows in; the last row says how many lie below.
  Drag(-12.5f * 28 * 1.2f);
  const int back = view->scrolledBack();
  EXPECT_GE(back, 10);
  EXPECT_LE(back, 13);
  EXPECT_EQ(Shown().find("line 99"), std::string::npos);
  EXPECT_NE(Shown().find("-- " + std::to_string(back) + " newer rows below --"), std::string::npos) << Shown();
  const std::string still = Shown();
  SampleConsole::Log("line 100");
  engine::Engine::Step(1.0f / 60);
  EXPECT_EQ(Shown().substr(0, Shown().rfind('\n')), still.substr(0, still.rfind('\n')));

  // The wheel towards the user goes back to the newest rows, and the view follows new lines again.
  Wheel(ConsolePoint(), -20);
  EXPECT_EQ(view->scrolledBack(), 0);
  EXPECT_NE(Shown().find("line 100"), std::string::npos);
  EXPECT_EQ(Shown().find("newer rows below"), std::string::npos);

  // Far up, the history's first row is in sight and the view never scrolls past it.
  Wheel(ConsolePoint(), 200);
  const std::string top = Shown();
  EXPECT_EQ(top.rfind("line 0\n", 0), 0u) << top;
  EXPECT_EQ(static_cast<int>(std::count(top.begin(), top.end(), '\n')) + 1, rows);
  Drag(5 * 28 * 1.2f * 3);
  EXPECT_EQ(Shown().rfind("line 0\n", 0), std::string::npos) << "a drag up brings newer rows back";
}

}  // namespace
}  // namespace samples::testing
