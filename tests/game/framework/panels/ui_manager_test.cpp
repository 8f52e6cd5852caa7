/*
 * Tests the UI root that adapts the interface to the device: scale by aspect ratio, camera fit,
 * orientation, platform objects, and links to mail and web. Much of UIManager's state is static
 * and outlives a root, so a test either calls ResetRootState to act as the first scene or keeps
 * that state to act as a later one. MakeRoot builds a root that has not run yet; the first engine
 * step then does its setup, and the second measures the container.
 */
#include "game/framework/ui_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render2d/camera.h"
#include "engine/ui/text.h"
#include "tests/game/framework/panels/panel_fixture.h"

namespace panels_test {
namespace {

using engine::Application;
using engine::Engine;
using engine::LogCapture;
using engine::Screen;
using Orientation = UIManager::Orientation;

class UIManagerTest : public PanelTest {
 protected:
  // A fresh UI root whose first frame has not run, over a container of the given size.
  UIManager* MakeRoot(engine::Vector2 containerSize) {
    // The fixture's root is removed at once, so only one root is alive when the new one is added.
    engine::Object::DestroyImmediate(root);
    container = MakeRect("container", canvas, {}, containerSize);
    root = MakeRect("UIRoot", canvas)->gameObject()->AddComponent<UIManager>();
    root->uiContainer = container;
    scaled = engine::GameObject::Create("scaled")->transform();
    // This transform stands for content that the root scales, so its scale shows whether a ratio
    // was applied.
    root->scaleRatioTransform.emplace_back(scaled);
    root->AddOnSizeChanged([this] { ++sizeChanges; });
    return root;
  }

  engine::RectTransform* container = nullptr;
  engine::Transform* scaled = nullptr;
  // Keeps counting over all the roots made in one test, so it is set back to 0 before the next
  // root is built.
  int sizeChanges = 0;
};

// Walks the bands from both sides. Each upper bound belongs to its own band: 1.0 still gives 1.22,
// and 1.0001 gives 1.12. Above the last bound the factor returns to 1.
TEST_F(UIManagerTest, ScaleFactorTableAtItsBounds) {
  struct Case {
    float ratio;
    float factor;
  };
  // The float ratio is compared as a double: 1.34f lies above 1.34, 1.67f and 2.06f below their bounds.
  const Case cases[] = {
      {0.5f, 1.22f},  {1.0f, 1.22f},  {1.0001f, 1.12f}, {1.3399f, 1.12f}, {1.34f, 1.02f}, {1.67f, 1.02f},
      {1.6701f, 1.0f}, {1.78f, 1.0f}, {1.7801f, 0.96f}, {2.0f, 0.96f},    {2.06f, 0.95f}, {2.0601f, 1.0f},
      {2.1667f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ratio);
    // The ratio is static and written directly, so the table is tested without a container or a
    // frame.
    UIManager::screenRatio = c.ratio;
    // NaN compares false with every bound, so it ends at the neutral factor 1. That matters
    // because the first frame really does produce a NaN ratio.
    EXPECT_EQ(UIManager::scaleRatio(), c.factor);
  }
}

TEST_F(UIManagerTest, FirstFrameSetsTheDeviceAndThePlatformObjects) {
  struct Case {
    engine::RuntimePlatform platform;
    bool androidActive, iosActive;
    std::string shareUrl;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::LinuxPlayer, true, true, "https://play.google.com/store/apps/"},
      {engine::RuntimePlatform::Android, false, true, "https://play.google.com/store/apps/details?id=com.oneline.test"},
      {engine::RuntimePlatform::IPhonePlayer, true, false, "https://apps.apple.com/app/id123456789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    // Clears the static state left by the previous case, so that each platform is set up as a
    // first scene.
    ResetRootState();
    // Platform and identity are set before the step, because the root reads them in its first
    // frame.
    Application::SetPlatform(c.platform);
    Application::SetIdentity("com.oneline.puzzle", "1.2.3", "One Line");
    UIManager* m = MakeRoot({1080, 1920});
    engine::GameObject* androidOnly = engine::GameObject::Create("android");
    engine::GameObject* iosOnly = engine::GameObject::Create("ios");
    m->androidList.emplace_back(androidOnly);
    m->iOSList.emplace_back(iosOnly);
    m->bundleVersion = 42;
    auto* version = MakeRect("version", canvas)->gameObject()->AddComponent<engine::Text>();
    m->versionBuildTexts.emplace_back(version);
    // A null entry in the list must not upset the first frame.
    m->versionBuildTexts.emplace_back(nullptr);
    Engine::Step(kFrame);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    // The lists name what to switch off: an androidList object goes inactive on Android, an
    // iOSList object on the iPhone. On Linux both stay active.
    EXPECT_EQ(androidOnly->activeSelf(), c.androidActive);
    EXPECT_EQ(iosOnly->activeSelf(), c.iosActive);
    EXPECT_EQ(UIManager::shareUrl, c.shareUrl);
    EXPECT_EQ(version->text(), "ver 1.2.3 build 42");
    ASSERT_TRUE(UIManager::listScreen && UIManager::listPopup);
    EXPECT_TRUE(UIManager::listScreen->empty());
  }
}

// The measurement takes two frames. The first records an empty area, the second reads the
// container, applies the scale and raises the size event once.
TEST_F(UIManagerTest, AspectRatioIsMeasuredOnceTheContainerIsRead) {
  ResetRootState();
  MakeRoot({1080, 2160});
  Engine::Step(kFrame);
  // End of the first frame: an empty area is recorded.
  ASSERT_TRUE(UIManager::uiScreenRect.has_value());
  EXPECT_EQ(UIManager::uiScreenRect->size, engine::Vector2(0, 0));
  // An empty area makes the ratio 0 / 0, which is NaN. The scaled object must keep its scale of 1
  // at this point.
  EXPECT_TRUE(std::isnan(UIManager::screenRatio));
  EXPECT_EQ(scaled->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_FALSE(UIManager::firstPass);
  EXPECT_EQ(sizeChanges, 0);
  Engine::Step(kFrame);
  // 2160 / 1080 = 2.0, which lies in the band with factor 0.96.
  EXPECT_FLOAT_EQ(UIManager::screenRatio, 2.0f);
  EXPECT_EQ(scaled->localScale(), engine::Vector3(0.96f, 0.96f, 0.96f));
  EXPECT_EQ(UIManager::uiScreenRect->size, engine::Vector2(1080, 2160));
  // The rectangle is centred on its pivot, so its corner is at minus half the size: -1080 / 2 and
  // -2160 / 2.
  EXPECT_EQ(UIManager::uiScreenRect->position, engine::Vector2(-540, -1080));
  EXPECT_EQ(UIManager::currentOrientation, Orientation::Portrait);
  EXPECT_EQ(sizeChanges, 1);
  // The container is read only once.
  container->SetSizeDelta({1080, 1080});
  Engine::StepFrames(5);
  EXPECT_EQ(sizeChanges, 1);
  EXPECT_FLOAT_EQ(UIManager::screenRatio, 2.0f);
}

// The last area is static and carries over to the next scene's root. Only a different area
// rescales the objects and raises the event.
TEST_F(UIManagerTest, LaterSceneWithTheSameAreaKeepsScalesAndRaisesNothing) {
  ResetRootState();
  MakeRoot({1080, 2340});
  Engine::StepFrames(3);
  EXPECT_EQ(sizeChanges, 1);
  // 2340 / 1080 is about 2.167, above the last bound, so the factor is 1.
  EXPECT_EQ(scaled->localScale(), engine::Vector3(1, 1, 1));

  sizeChanges = 0;
  MakeRoot({1080, 2340});
  // No band yields 3, so finding it again later proves that the root did not touch the scale.
  scaled->SetLocalScale({3, 3, 3});
  Engine::StepFrames(3);
  EXPECT_EQ(sizeChanges, 0);
  EXPECT_EQ(scaled->localScale(), engine::Vector3(3, 3, 3));

  sizeChanges = 0;
  MakeRoot({1080, 1440});
  Engine::StepFrames(3);
  EXPECT_EQ(sizeChanges, 1);
  // 1440 / 1080 is about 1.333, just under the bound of 1.34, which gives 1.12.
  EXPECT_EQ(scaled->localScale(), engine::Vector3(1.12f, 1.12f, 1.12f));
}

TEST_F(UIManagerTest, CameraFitsTheScreenAtTheFirstFrameEnd) {
  struct Case {
    int width, height;
    bool firstPass;
    float size;
  };
  // The size is 5 at 1920 / 1080 and grows with height over width, which keeps the visible width
  // constant. For 1080 x 2400 it is 5 x 2400 / 1920 = 6.25; for 1440 x 1920 it is 5 x 1080 / 1440
  // = 3.75. Whether the scene is the first makes no difference.
  const Case cases[] = {{1080, 1920, true, 5}, {1080, 2400, true, 6.25f}, {1080, 2400, false, 6.25f}, {1440, 1920, false, 3.75f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + (c.firstPass ? " first scene" : " later scene"));
    ResetRootState();
    UIManager::firstPass = c.firstPass;
    Screen::SetSize(c.width, c.height);
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    // The root looks for the main camera by this tag.
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    MakeRoot({1080, 1920});
    Engine::Step(kFrame);
    EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-5);
    // Removed so that the next case finds its own camera and the run after the loop finds none.
    engine::Object::DestroyImmediate(go);
  }
  // Without a camera the fit is skipped.
  ResetRootState();
  MakeRoot({1080, 1920});
  Engine::Step(kFrame);
  // The flag is cleared even without a camera, so the end of the frame still ran to completion.
  EXPECT_FALSE(UIManager::firstPass);
}

TEST_F(UIManagerTest, OrientationClasses) {
  struct Case {
    engine::ScreenOrientation screen;
    Orientation expected;
  };
  const Case cases[] = {
      {engine::ScreenOrientation::Portrait, Orientation::Portrait},
      {engine::ScreenOrientation::PortraitUpsideDown, Orientation::Portrait},
      {engine::ScreenOrientation::LandscapeLeft, Orientation::Landscape},
      {engine::ScreenOrientation::LandscapeRight, Orientation::Landscape},
      {engine::ScreenOrientation::AutoRotation, Orientation::Landscape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.screen));
    Screen::SetOrientation(c.screen);
    // Starting from Unknown makes sure the result comes from this call and not from the previous
    // case. Of the values tried, the two portrait ones map to Portrait and the rest, AutoRotation
    // included, to Landscape.
    UIManager::currentOrientation = Orientation::Unknown;
    UIManager::CheckDeviceOrientation();
    EXPECT_EQ(UIManager::currentOrientation, c.expected);
  }
}

TEST_F(UIManagerTest, OrientationIsLoggedOnlyInALaterScene) {
  EXPECT_EQ(UIManager::currentOrientation, Orientation::Portrait) << "detected by the first root's first frame";
  LogCapture log;
  // The fixture's root has already used up the first scene, so this one counts as a later scene
  // and logs.
  MakeRoot({1080, 1920});
  Engine::Step(kFrame);
  EXPECT_EQ(log.Count("DeviceOrientation_Portrait"), 1u);

  // After the reset the next root is a first scene again and detects its orientation without a log
  // line.
  ResetRootState();
  log.Clear();
  MakeRoot({1080, 1920});
  Engine::Step(kFrame);
  EXPECT_EQ(log.Count("DeviceOrientation_"), 0u);
}

TEST_F(UIManagerTest, FeedbackMailLinkWithAndWithoutCopy) {
  Application::SetIdentity("com.oneline.puzzle", "1.0", "One Line");
  root->bundleVersion = 7;
  root->email = "support@example.com";
  // Device values come from the same SystemInfo calls that the root uses, so the expected text
  // holds on any machine.
  const std::string body =
      UIManager::escapeURL("Please enter your message here\n\n\n\n\nlevel 3&cc=x@evil.test!!! Please DO NOT modify this: \n"
                           "ver 1.0 build 7\nDevice Model: " + engine::SystemInfo::deviceModel() + "\nSystem Memory: " +
                           std::to_string(engine::SystemInfo::systemMemorySize()) + "\nGraphics Memory: " +
                           std::to_string(engine::SystemInfo::graphicsMemorySize()) + "\nGraphics Name: " +
                           engine::SystemInfo::graphicsDeviceName() + "\nGraphics Vendor: " +
                           engine::SystemInfo::graphicsDeviceVendor() + "\nGraphics Version: " +
                           engine::SystemInfo::graphicsDeviceVersion());
  // The message contains characters that separate fields in a mail link. Once escaped, its &
  // becomes %26 and stays part of the body, so it cannot add a second cc.
  root->Feedback("level 3&cc=x@evil.test");
  root->emailCC = "lead@example.com";
  // The same message with emailCC set: the cc field appears ahead of the subject and the body is
  // unchanged.
  root->Feedback("level 3&cc=x@evil.test");
  ASSERT_EQ(Application::openedUrls().size(), 2u);
  EXPECT_EQ(Application::openedUrls()[0], "mailto:support@example.com?subject=Feedback%20from%20One%20Line&body=" + body);
  EXPECT_EQ(Application::openedUrls()[1],
            "mailto:support@example.com?cc=lead@example.com&subject=Feedback%20from%20One%20Line&body=" + body);
  // Looks for leftover separators in the expected body itself, which guards against escapeURL and
  // the expectation sharing one mistake.
  EXPECT_EQ(body.find_first_of("&=?+ \n@"), std::string::npos) << body;
}

TEST_F(UIManagerTest, EscapeKeepsOnlyUnreservedBytes) {
  struct Case {
    std::string text, escaped;
  };
  const Case cases[] = {
      {"Az09-_.~", "Az09-_.~"}, {"a b", "a%20b"},        {"a+b", "a%2Bb"},   {"&=?#%", "%26%3D%3F%23%25"},
      {"line\n", "line%0A"},    {"\xC3\xA9", "%C3%A9"}, {"", ""},           {"!*'()", "%21%2A%27%28%29"},
  };
  // Escaping works byte by byte with upper-case hex, so a two-byte UTF-8 letter becomes two
  // groups. A space turns into %20 and not a plus sign, and a real plus becomes %2B.
  for (const auto& c : cases) EXPECT_EQ(UIManager::escapeURL(c.text), c.escaped) << c.text;
}

TEST_F(UIManagerTest, OpenUrlLogsAFailingOpener) {
  // OpenUrl has to catch what the opener throws and log its message; an exception that got out
  // would fail the test.
  Application::SetUrlOpener([](const std::string&) { throw std::runtime_error("no browser"); });
  LogCapture log;
  root->OpenUrl("https://example.com/");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to open URL: no browser"));
  // The opener is global, so the default is put back for the tests that follow.
  Application::SetUrlOpener(nullptr);
}

TEST_F(UIManagerTest, ResetAllRunsItsActionBeforeThePanelsHaveHidden) {
  UIAnimation* screen = MakePanel("screen", canvas);
  UIAnimation* popup = MakePanel("popup", canvas);
  screen->navigation = UIAnimation::NavigationType::Screen;
  popup->navigation = UIAnimation::NavigationType::Popup;
  screen->Show();
  popup->Show();
  Engine::Advance(1);
  std::vector<UIAnimStatus> atDone;
  UIManager::ResetAllUIAnimaion([&] { atDone = {popup->Status(), screen->Status()}; });
  // No frame has run since the call, so the action ran inside it, with both hides started and
  // neither finished. Code passed here must not assume that the panels are gone.
  EXPECT_EQ(atDone, (std::vector<UIAnimStatus>{UIAnimStatus::IsAnimationHide, UIAnimStatus::IsAnimationHide}));
  Engine::Advance(1);
  EXPECT_EQ(screen->Status(), UIAnimStatus::IsHide);
  EXPECT_EQ(popup->Status(), UIAnimStatus::IsHide);
}

TEST_F(UIManagerTest, DiagonalInInchesAndTabletLine) {
  LogCapture log;
  Screen::SetSize(1080, 1920, 420);
  // The square root of 1080² + 1920² is about 2202.9 pixels; divided by 420 dpi that is 5.245
  // inches, too small for the tablet line.
  EXPECT_NEAR(UIManager::DeviceDiagonalSizeInInches(), 5.2450, 1e-3);
  EXPECT_FALSE(log.Contains("Tablets: "));
  Screen::SetSize(1536, 2048, 264);
  // The square root of 1536² + 2048² is exactly 2560 pixels; divided by 264 dpi that is about
  // 9.697 inches. The log checks use only the leading digits, so rounding further on does not
  // matter.
  EXPECT_NEAR(UIManager::DeviceDiagonalSizeInInches(), 9.6970, 1e-3);
  EXPECT_TRUE(log.Contains("Getting device inches: 9.69"));
  EXPECT_TRUE(log.Contains("Tablets: 9.69"));
}

TEST_F(UIManagerTest, ContainerFallsBackToTheRootsOwnRectangle) {
  // With no uiContainer assigned, the root's own rectangle is used, which here is the canvas.
  EXPECT_EQ(UIManager::UIContainer(), canvas->GetComponent<engine::RectTransform>());
  engine::Object::DestroyImmediate(root);
  EXPECT_EQ(UIManager::UIContainer(), nullptr);
  // Without a root there is nothing to run a routine on, so the call reports failure and does not
  // crash.
  EXPECT_FALSE(UIManager::DoStartRoutine(engine::Routine{}));
}

}  // namespace
}  // namespace panels_test
