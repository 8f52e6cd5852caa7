/*
 * Keeps notification channels and scheduled notifications in one shared state, and mirrors the
 * scheduled list to a JSON file once a data folder is set. Public methods that touch the state
 * take its mutex, while the helpers above them expect it to be held already; the mutex is not
 * recursive, so code under the lock must not call those methods again. UseDataFolder replaces the
 * list with what the file holds, and later sends, updates and cancels write the whole list back.
 */
#include "engine/device/local_notifications.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"

namespace engine {
namespace {

constexpr const char* kFile = "notifications.json";
constexpr const char* kLaunchFile = "notification_launch.json";

struct State {
  std::mutex mutex;
  bool initialized = false;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  // A copy, so cancelling or updating scheduled notifications leaves it unchanged.
  std::optional<ScheduledNotification> launch;
  // Empty until UseDataFolder is called; while it is, Persist writes nothing.
  std::filesystem::path folder;
};

State& S() {
  static State state;
  static std::once_flag hooked;
  // The hook is added once however many threads get here first, so an engine reset also clears
  // this state.
  std::call_once(hooked, [] { Engine::AddResetHook([] { LocalNotifications::Reset(); }); });
  return state;
}

std::optional<LocalDateTime> ParseDateTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // All six numbers are required: "2026-12-31" alone yields three and is refused.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
  return LocalClock::FromDate(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, s);
}

nlohmann::ordered_json ToJson(const ScheduledNotification& n) {
  nlohmann::ordered_json j;
  j["id"] = n.id;
  j["channel"] = n.channel;
  j["title"] = n.notification.title;
  j["text"] = n.notification.text;
  j["smallIcon"] = n.notification.smallIcon;
  j["largeIcon"] = n.notification.largeIcon;
  j["intentData"] = n.notification.intentData;
  j["group"] = n.notification.group;
  j["fireTime"] = FormatDateTime(n.notification.fireTime);
  // Left out when there is no repeat, so that FromJson reads the missing key back as no interval.
  if (n.notification.repeatInterval) j["repeatSeconds"] = n.notification.repeatInterval->count();
  return j;
}

std::optional<ScheduledNotification> FromJson(const nlohmann::json& j) {
  // The key is checked first because operator[] on a const JSON object requires it to exist.
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) return std::nullopt;
  ScheduledNotification n;
  n.id = j["id"].get<int>();
  // Missing or mistyped text becomes an empty string, so one bad field does not cost the whole
  // entry.
  auto text = [&](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string(); };
  n.channel = text("channel");
  n.notification.title = text("title");
  n.notification.text = text("text");
  n.notification.smallIcon = text("smallIcon");
  n.notification.largeIcon = text("largeIcon");
  n.notification.intentData = text("intentData");
  n.notification.group = text("group");
  auto fire = ParseDateTime(text("fireTime"));
  // The fire time is the exception: a missing one arrives here as empty text, fails to parse and
  // drops the entry.
  if (!fire) return std::nullopt;
  n.notification.fireTime = *fire;
  if (j.contains("repeatSeconds") && j["repeatSeconds"].is_number_integer())
    n.notification.repeatInterval = std::chrono::seconds(j["repeatSeconds"].get<long long>());
  return n;
}

// Writes the scheduled list; the caller holds the lock.
void Persist(const State& s) {
  if (s.folder.empty()) return;
  nlohmann::ordered_json j;
  j["scheduled"] = nlohmann::ordered_json::array();
  for (const auto& n : s.scheduled) j["scheduled"].push_back(ToJson(n));
  const std::string text = j.dump(2);
  auto result = serial::WriteFileAtomically(s.folder / kFile,
                                            {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  // A failed write is only logged; the list in memory keeps the change.
  if (!result.ok()) Debug::LogError(std::string("[Notifications] cannot write ") + kFile + ": " + result.error);
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path) {
  std::error_code ec;
  // No file is a normal first start, so it is not logged; the error_code overload reports failures
  // without throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (!serial::ReadWholeFile(path, bytes).ok()) return std::nullopt;
  // With exceptions turned off, bad input comes back as a discarded value, tested next.
  auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded()) {
    Debug::LogError("[Notifications] " + path.filename().string() + " is not JSON; ignoring it");
    return std::nullopt;
  }
  return j;
}

// The pointer leads into the vector, so use it under the lock and before anything is added or
// removed.
ScheduledNotification* Find(State& s, int id) {
  auto it = std::find_if(s.scheduled.begin(), s.scheduled.end(), [id](const auto& n) { return n.id == id; });
  return it == s.scheduled.end() ? nullptr : &*it;
}

bool HasChannel(const State& s, const std::string& id) {
  return std::any_of(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == id; });
}

}  // namespace

const char* ToString(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable: return "Unavailable";
    case NotificationStatus::Unknown: return "Unknown";
    case NotificationStatus::Scheduled: return "Scheduled";
    case NotificationStatus::Delivered: return "Delivered";
  }
  return "Unknown";
}

std::string FormatDateTime(LocalDateTime time) {
  using namespace std::chrono;
  // Splits the time into midnight and the rest: 2026-12-31 08:00:00 becomes that day plus 8 hours.
  // Flooring also keeps the rest non-negative for times before the epoch.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02ld:%02ld:%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<long>(clock.hours().count()),
                static_cast<long>(clock.minutes().count()), static_cast<long long>(clock.seconds().count()));
  return buffer;
}

bool LocalNotifications::Initialize() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.initialized = true;
  return true;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == channel.id; });
  // Registering a known id again replaces its settings, so ids stay unique in the list.
  if (it != s.channels.end()) *it = channel;
  else s.channels.push_back(channel);
}

void LocalNotifications::CancelAllScheduled() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.scheduled.clear();
  Persist(s);
}

NotificationStatus LocalNotifications::StatusOf(int id) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Checked before the lookup, so even an id loaded from the file reads as Unavailable until
  // Initialize has run.
  if (!s.initialized) return NotificationStatus::Unavailable;
  const ScheduledNotification* n = Find(s, id);
  if (!n) return NotificationStatus::Unknown;
  // Delivery is derived from the clock and not stored: with a fire time of 08:00:00 the status is
  // Scheduled at 07:59:59 and Delivered from 08:00:00 on.
  return n->notification.fireTime > LocalClock::Now() ? NotificationStatus::Scheduled : NotificationStatus::Delivered;
}

void LocalNotifications::SendWithExplicitId(const LocalNotification& notification, const std::string& channel, int id) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Only a warning: the notification is stored all the same.
  if (!HasChannel(s, channel)) Debug::LogWarning("[Notifications] channel \"" + channel + "\" is not registered");
  // Sending an id already in the list overwrites that entry in place instead of adding a second
  // one.
  if (ScheduledNotification* n = Find(s, id)) *n = {id, channel, notification};
  else s.scheduled.push_back({id, channel, notification});
  Persist(s);
}

void LocalNotifications::UpdateScheduled(int id, const LocalNotification& notification, const std::string& channel) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  ScheduledNotification* n = Find(s, id);
  // Unlike SendWithExplicitId, an unknown id is not added here, and the file is left untouched.
  if (!n) {
    Debug::LogWarning("[Notifications] no notification " + std::to_string(id) + " to update");
    return;
  }
  *n = {id, channel, notification};
  Persist(s);
}

std::optional<ScheduledNotification> LocalNotifications::LastNotificationIntent() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.launch;
}

void LocalNotifications::UseDataFolder(std::filesystem::path folder) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(folder);
  // Cleared before reading, so entries of an earlier folder, or sent before a folder was set, do
  // not carry over even if the new folder has no file.
  s.scheduled.clear();
  if (auto j = ReadJson(s.folder / kFile); j && j->is_object() && j->contains("scheduled") && (*j)["scheduled"].is_array()) {
    for (const auto& item : (*j)["scheduled"]) {
      if (auto n = FromJson(item)) s.scheduled.push_back(std::move(*n));
      else Debug::LogWarning("[Notifications] skipping a malformed entry of notifications.json");
    }
  }
  // Must follow the loading above, since the launch file holds just an id that is looked up in the
  // scheduled list. Without such a file an earlier launch value stays.
  if (auto j = ReadJson(s.folder / kLaunchFile); j && j->is_object() && j->contains("id") && (*j)["id"].is_number_integer()) {
    const int id = (*j)["id"].get<int>();
    if (const ScheduledNotification* n = Find(s, id)) s.launch = *n;
    else Debug::LogWarning("[Notifications] the launching notification " + std::to_string(id) + " is not scheduled");
  }
}

void LocalNotifications::SetLaunchNotification(std::optional<ScheduledNotification> notification) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.launch = std::move(notification);
}

std::vector<ScheduledNotification> LocalNotifications::scheduled() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Returns a copy made under the lock, so callers can walk it while other threads change the
  // list.
  return s.scheduled;
}

std::vector<NotificationChannel> LocalNotifications::channels() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.channels;
}

void LocalNotifications::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.initialized = false;
  s.channels.clear();
  s.scheduled.clear();
  s.launch.reset();
  // Forgetting the folder without calling Persist leaves the file as it was, and later changes
  // stay in memory until UseDataFolder is called again.
  s.folder.clear();
}

}  // namespace engine
