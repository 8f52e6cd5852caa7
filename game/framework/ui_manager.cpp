/*
 * Runs the UI root around one live instance and a set of static fields that survive it. Awake
 * publishes the instance and makes it the panels' host; Start resets the panel lists, applies
 * platform settings and launches two routines. One of them makes the first record of the UI rect,
 * and LateUpdate stays idle until a record exists. From then on LateUpdate compares uiRect with
 * the record and, on a difference, renews the record, ratio, scaled transforms and orientation
 * before telling listeners.
 */
#include "game/framework/ui_manager.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <sstream>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render2d/camera.h"

ENGINE_COMPONENT(UIManager);

using engine::Vector2;

namespace {

// A squared distance: two vectors count as equal when less than about 0.00001 apart.
constexpr float kSameVectorSqr = 9.99999944e-11f;

bool Same(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < kSameVectorSqr; }

std::string FloatText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

const char* ToString(UIManager::Orientation orientation) {
  switch (orientation) {
    case UIManager::Orientation::Landscape:
      return "Landscape";
    case UIManager::Orientation::Portrait:
      return "Portrait";
    case UIManager::Orientation::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

// An instance already being destroyed counts as none, so callers must handle nullptr.
UIManager* UIManager::Live() {
  UIManager* m = instance.get();
  return m && !m->isDestroying() ? m : nullptr;
}

void UIManager::Awake() {
  instance = this;
  PanelRegistry::SetHost(this, [] { return UIContainer(); });
}

void UIManager::Start() {
  // The lists are static, so fresh empty ones drop the panels a previous scene left in them.
  listScreen = PanelList{};
  listPopup = PanelList{};
  engine::Application::SetTargetFrameRate(60);
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
      // androidList names what must not appear on Android: its objects are switched off here, as
      // those of iOSList are on iOS.
      for (auto& go : androidList) {
        if (go) go->SetActive(false);
      }
      shareUrl = urlAndroid();
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      for (auto& go : iOSList) {
        if (go) go->SetActive(false);
      }
      shareUrl = urlIOS();
      break;
    default:
      break;
  }
  for (auto& text : versionBuildTexts) {
    if (text) text->SetText(appVerstionDetail());
  }
  StartCoroutine(ScreenSizeRoutine());
  StartCoroutine(OrientationRoutine());
}

engine::Routine UIManager::ScreenSizeRoutine() {
  if (firstPass) {
    co_await engine::WaitForEndOfFrame{};
    UpdateUIScreenRect();
    firstPass = false;
  }
  // firstPass is static, so a later scene's root skips the wait and fits the camera right away.
  FitCamera();
}

engine::Routine UIManager::OrientationRoutine() {
  if (currentOrientation != Orientation::Unknown) {
    engine::Debug::Log(std::string("DeviceOrientation_") + ToString(currentOrientation));
  }
  for (int counter = 0; counter <= 1000;) {
    if (currentOrientation != Orientation::Unknown) co_return;
    CheckDeviceOrientation();
    if (currentOrientation != Orientation::Unknown) co_return;
    co_await engine::WaitForNextFrame{};
    ++counter;
  }
}

void UIManager::LateUpdate() {
  if (!uiScreenRect) return;
  // The container is measured only while uiRect has no width; one that has no width yet is
  // measured again next frame.
  if (uiRect.width == 0) {
    if (engine::RectTransform* container = UIContainer()) uiRect = container->rect();
  }
  if (Same({uiRect.width, uiRect.height}, uiScreenRect->size) && Same({uiRect.x, uiRect.y}, uiScreenRect->position)) return;
  // The record is renewed before the event, so that listeners read the new screenRatio and the
  // next frame finds no difference.
  UpdateUIScreenRect();
  CheckDeviceOrientation();
  OnSizeChanged.Invoke();
}

// Half the camera's visible height: fitCameraSize (5) world units on a 16:9 portrait screen, more
// on taller ones.
void UIManager::FitCamera() {
  engine::Camera* camera = engine::Camera::main();
  UIManager* m = Live();
  const float width = static_cast<float>(engine::Screen::width());
  if (!camera || width <= 0) return;
  const float height = static_cast<float>(engine::Screen::height());
  // A 1080 by 1920 screen gives 5 * 1.7778 / 1.7778 = 5; 1080 by 2400 gives 5 * 2.2222 / 1.7778 =
  // 6.25. The visible width is the same on both.
  camera->SetOrthographicSize((m ? m->fitCameraSize : 5.0f) * (height / width) / 1.7777778f);
}

engine::RectTransform* UIManager::UIContainer() {
  UIManager* m = Live();
  if (!m) return nullptr;
  // The scene is searched only while the handle is empty. A transform that is no RectTransform
  // casts to nullptr, so the next call searches again.
  if (!m->uiContainer) {
    if (UIManager* found = engine::Object::FindObjectOfType<UIManager>()) {
      m->uiContainer = dynamic_cast<engine::RectTransform*>(found->transform());
    }
  }
  return m->uiContainer.get();
}

void UIManager::SetUIContainer(engine::RectTransform* container) {
  if (UIManager* m = Live()) m->uiContainer = container;
}

int32_t UIManager::BundleVersion() {
  UIManager* m = Live();
  return m ? m->bundleVersion : 0;
}

std::string UIManager::AppId() {
  UIManager* m = Live();
  return m ? m->appIdDROI : std::string();
}

std::string UIManager::appVersion() { return engine::Application::version(); }

std::string UIManager::appVerstionDetail() { return "ver " + appVersion() + " build " + std::to_string(BundleVersion()); }

std::string UIManager::urlAndroid() const { return std::string(kAndroidStoreHost) + "/store/apps/details?id=" + appIdDROI; }

std::string UIManager::urlIOS() const { return std::string(kIOSStoreHost) + "/app/id" + appIdIOS; }

std::string UIManager::screenshotFileName() {
  std::string name = engine::Application::productName();
  for (char& c : name) {
    // A product named "One Line" gives one_line.png. The unsigned char cast matters because
    // tolower is undefined for negative values.
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name + ".png";
}

void UIManager::ResetAllUIAnimaion(std::function<void()> onDone) {
  for (const std::optional<PanelList>* list : {&listPopup, &listScreen}) {
    if (!*list) continue;
    // Walks a copy, so a hide that changes the shared list cannot break the loop.
    const PanelList panels = **list;
    for (const auto& panel : panels) {
      if (UIAnimation* p = panel.get()) p->Hide();
    }
  }
  if (onDone) onDone();
}

// The factor shrinks as the screen gets taller, up to a ratio of 2.06, and returns to 1 beyond it:
// 4:3 (1.333) gives 1.12, 2:1 gives 0.96, 20:9 (2.222) gives 1.
float UIManager::scaleRatio() {
  const double ratio = screenRatio;
  if (ratio <= 1.0) return 1.22f;
  if (ratio <= 1.34) return 1.12f;
  if (ratio <= 1.67) return 1.02f;
  if (ratio <= 1.78) return 1.0f;
  if (ratio <= 2.0) return 0.96f;
  if (ratio <= 2.06) return 0.95f;
  return 1.0f;
}

Vector2 UIManager::GetPosition(engine::RectTransform* rectangle, Position position) {
  return UIAnimation::FarPosition(rectangle, position, rectangle ? rectangle->name() : std::string("null"));
}

void UIManager::UpdateUIScreenRect() {
  UIManager* m = Live();
  if (!m) return;
  UIScreenRect record;
  record.size = {m->uiRect.width, m->uiRect.height};
  record.position = {m->uiRect.x, m->uiRect.y};
  uiScreenRect = record;
  // Set before scaleRatio, which reads it. A 0 by 0 rect makes it NaN, which fails every
  // comparison there and yields 1.
  screenRatio = record.size.y / record.size.x;
  const float r = scaleRatio();
  for (auto& t : m->scaleRatioTransform) {
    if (t) t->SetLocalScale({r, r, r});
  }
}

void UIManager::CheckDeviceOrientation() {
  // Any value but the two portrait ones leaves Landscape, so detection never yields Unknown.
  Orientation detected = Orientation::Landscape;
  switch (engine::Screen::orientation()) {
    case engine::ScreenOrientation::Portrait:
    case engine::ScreenOrientation::PortraitUpsideDown:
      detected = Orientation::Portrait;
      break;
    default:
      break;
  }
  if (currentOrientation != detected) currentOrientation = detected;
}

void UIManager::ChangeOrientation(Orientation orientation) { currentOrientation = orientation; }

void UIManager::OpenUrl(const std::string& url) {
  try {
    engine::Application::OpenURL(url);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Unable to open URL: ") + e.what());
  }
}

std::string UIManager::escapeURL(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Bytes are read unsigned so that the shift gives an index from 0 to 15. A newline, 0x0A,
  // becomes %0A; a multi-byte UTF-8 character becomes one triple per byte.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void UIManager::Share(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&) {}

void UIManager::CallSocialShareAdvanced(const std::string&, const std::string&, const std::string&, const std::string&) {}

void UIManager::Feedback(const std::string& data) {
  using engine::SystemInfo;
  // Subject and body are escaped because a raw "&" in them would end the field early; email and
  // emailCC go into the link as they are.
  const std::string subject = escapeURL("Feedback from " + engine::Application::productName());
  const std::string body = escapeURL(
      "Please enter your message here\n\n\n\n\n" + data + "!!! Please DO NOT modify this: \n" + appVerstionDetail() +
      "\nDevice Model: " + SystemInfo::deviceModel() + "\nSystem Memory: " + std::to_string(SystemInfo::systemMemorySize()) +
      "\nGraphics Memory: " + std::to_string(SystemInfo::graphicsMemorySize()) + "\nGraphics Name: " +
      SystemInfo::graphicsDeviceName() + "\nGraphics Vendor: " + SystemInfo::graphicsDeviceVendor() +
      "\nGraphics Version: " + SystemInfo::graphicsDeviceVersion());
  std::string link = "mailto:" + email + "?";
  if (!emailCC.empty()) link += "cc=" + emailCC + "&";
  link += "subject=" + subject + "&body=" + body;
  engine::Application::OpenURL(link);
}

// Pythagoras on the pixel sizes divided by dpi: 2400 by 1800 pixels at 300 dpi is 8 by 6 inches,
// so the result is 10, which is also logged as a tablet.
float UIManager::DeviceDiagonalSizeInInches() {
  const float dpi = engine::Screen::dpi();
  const float height = static_cast<float>(engine::Screen::height()) / dpi;
  const float width = static_cast<float>(engine::Screen::width()) / dpi;
  const float inches = std::sqrt(height * height + width * width);
  engine::Debug::Log("Getting device inches: " + FloatText(inches));
  if (inches > 6.5f) engine::Debug::Log("Tablets: " + FloatText(inches));
  return inches;
}

void UIManager::VisitFields(engine::FieldVisitor& v) {
  v("uiContainer", uiContainer);
  v("bundleVersion", bundleVersion);
  v("versionBuildTexts", versionBuildTexts);
  v("appIdDROI", appIdDROI);
  v("appIdIOS", appIdIOS);
  v("email", email);
  v("emailCC", emailCC);
  v("takeScreenshot", takeScreenshot);
  v("androidList", androidList);
  v("iOSList", iOSList);
  v("scaleRatioTransform", scaleRatioTransform);
  v("fitCameraSize", fitCameraSize);
}
