/*
 * Answers questions about the application, its screen and the machine, largely from one
 * process-wide AppState that setters overwrite and Application::Reset restores. Reachability lives
 * apart in an atomic, so that other threads can read it while the main thread works on the rest.
 * Several SystemInfo getters ask the operating system on each call and fall back to a fixed value
 * when it gives no answer.
 */
#include "engine/core/application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

// The initialisers here are the defaults that Reset restores by assigning a fresh AppState, so a
// field added with its initialiser is reset without further code.
struct AppState {
  std::filesystem::path dataPath;
  std::string dataFolderName;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string identifier = "com.example.app";
  std::string version = "1.0.0";
  std::string productName = "App";
  std::string companyName;
  int targetFrameRate = -1;
  std::vector<std::string> openedUrls;
  std::function<void(const std::string&)> opener;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 420.0f;
  int sleepTimeout = Screen::SystemSetting;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  DeviceOrientation deviceOrientation = DeviceOrientation::Portrait;
  std::string advertisingId;
  bool trackingEnabled = false;
};

// A function-local static is built on first use, so static initialisers in other files can already
// call the setters. C++ guards only the construction; later access to the fields has no lock.
AppState& State() {
  static AppState state;
  return state;
}

// Kept out of AppState because std::atomic cannot be assigned from another atomic, which Reset's
// whole-struct assignment would need. The enum is held as an int and cast in the getter and
// setter.
std::atomic<int> g_reachability{static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork)};

// Without a name set, the target of /proc/self/exe supplies it: a program at /opt/demo/bin/demo
// gives "demo". An unreadable link gives "app".
std::string DataFolderName() {
  if (!State().dataFolderName.empty()) return State().dataFolderName;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec || exe.filename().empty() ? std::string("app") : exe.filename().string();
}

// An environment variable that is set but empty counts as unset. With no XDG_DATA_HOME,
// HOME=/home/user and the name "demo", the result is /home/user/.local/share/demo; the temporary
// folder is the last resort.
std::filesystem::path DefaultDataPath() {
  const std::string name = DataFolderName();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share" / name;
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace

// The path is worked out and the folder created on every call, so a later setter takes effect at
// once and a folder deleted meanwhile comes back. When creation fails the path is still returned,
// so callers must handle their own file errors.
std::filesystem::path Application::persistentDataPath() {
  std::filesystem::path path;
  if (!State().dataPath.empty()) {
    path = State().dataPath;
  } else {
    path = DefaultDataPath();
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Debug::LogError("[Application] cannot create the data folder " + path.string() + ": " + ec.message());
  return path;
}

void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }
void Application::SetDataFolderName(std::string name) { State().dataFolderName = std::move(name); }

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
// WebGLPlayer counts as not mobile, as do both Linux values.
bool Application::isMobilePlatform() {
  return State().platform == RuntimePlatform::Android || State().platform == RuntimePlatform::IPhonePlayer;
}

// These getters return references into the shared state: SetIdentity and Reset change the string
// behind them, so copy it to keep an old value.
const std::string& Application::identifier() { return State().identifier; }
const std::string& Application::version() { return State().version; }
const std::string& Application::productName() { return State().productName; }
const std::string& Application::companyName() { return State().companyName; }
// Replaces all four values together; leaving out the company name clears an earlier one.
void Application::SetIdentity(std::string identifier, std::string version, std::string productName, std::string companyName) {
  State().identifier = std::move(identifier);
  State().version = std::move(version);
  State().productName = std::move(productName);
  State().companyName = std::move(companyName);
}

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

NetworkReachability Application::internetReachability() {
  // Acquire pairs with the release store in the setter: a thread that sees the new value also sees
  // what the setting thread wrote before it.
  return static_cast<NetworkReachability>(g_reachability.load(std::memory_order_acquire));
}
void Application::SetInternetReachability(NetworkReachability reachability) {
  g_reachability.store(static_cast<int>(reachability), std::memory_order_release);
}

void Application::OpenURL(const std::string& url) {
  // Recorded before the opener runs, so an opener that looks at openedUrls() finds this URL last.
  // With no opener set, recording is all that happens.
  State().openedUrls.push_back(url);
  if (State().opener) State().opener(url);
}
const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { State().opener = std::move(opener); }

void Application::RequestAdvertisingIdentifier(
    const std::function<void(const std::string&, bool, const std::string&)>& done) {
  if (!done) return;
  const AppState& s = State();
  // The error text depends on the id alone: an id with tracking off is passed on with an empty
  // error. The id is handed over by reference to the shared state, so a callback that keeps it
  // must copy it.
  done(s.advertisingId, s.trackingEnabled, s.advertisingId.empty() ? "no advertising identifier on this platform" : "");
}

void Application::SetAdvertisingIdentifier(std::string advertisingId, bool trackingEnabled) {
  State().advertisingId = std::move(advertisingId);
  State().trackingEnabled = trackingEnabled;
}

void Application::Reset() {
  // Also forgets the URL opener, the recorded URLs and the data folder settings. Reachability is
  // outside the struct and needs its own call.
  State() = AppState{};
  SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

int Screen::width() { return State().screenWidth; }
int Screen::height() { return State().screenHeight; }
float Screen::dpi() { return State().dpi; }
// Leaving out dpi sets it back to 420 instead of keeping the present value.
void Screen::SetSize(int width, int height, float dpi) {
  State().screenWidth = width;
  State().screenHeight = height;
  State().dpi = dpi;
}
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }
ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

std::string SystemInfo::deviceModel() {
  utsname u{};
  if (uname(&u) == 0) return std::string("Linux ") + u.machine;
  return "Linux";
}
std::string SystemInfo::deviceName() {
  char host[256] = {};
  // The buffer starts zeroed and its last byte is held back, so even a name cut at 255 characters
  // ends in a null.
  if (gethostname(host, sizeof(host) - 1) == 0) return host;
  return "desktop";
}
std::string SystemInfo::deviceUniqueIdentifier() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  // Extraction stops at whitespace, so the file's closing newline does not become part of the id.
  if (in >> id && !id.empty()) return id;
  return "00000000000000000000000000000000";
}
std::string SystemInfo::operatingSystem() {
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
  return "Linux";
}
int SystemInfo::systemMemorySize() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long size = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot determine; the result is then 0, meaning unknown.
  if (pages <= 0 || size <= 0) return 0;
  // Multiplied in 64 bits before dividing: 4194304 pages of 4096 bytes are 17179869184 bytes, too
  // many for an int, but come out as 16384 MiB.
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}
int SystemInfo::graphicsMemorySize() { return 0; }
std::string SystemInfo::graphicsDeviceName() { return "software"; }
std::string SystemInfo::graphicsDeviceVendor() { return "software"; }
std::string SystemInfo::graphicsDeviceVersion() { return "software 1.0"; }
std::string SystemInfo::processorType() {
  utsname u{};
  if (uname(&u) == 0) return u.machine;
  return "unknown";
}
// The standard library may return 0 when it cannot tell the count, so callers should not divide by
// this unchecked.
int SystemInfo::processorCount() { return static_cast<int>(std::thread::hardware_concurrency()); }
DeviceOrientation SystemInfo::deviceOrientation() { return State().deviceOrientation; }
void SystemInfo::SetDeviceOrientation(DeviceOrientation orientation) { State().deviceOrientation = orientation; }

}  // namespace engine
