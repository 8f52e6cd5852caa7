/*
 * Schedules local notifications whose text is drawn from static format lists and filled with the
 * current stage's position. Start has to run first: it registers the channel and fills the lists,
 * and until then SetupPushNotify finds no format and schedules nothing. The scheduling methods are
 * static and need no manager object, only those lists. Each notification keeps a fixed id, so
 * scheduling it again updates the pending one instead of adding a second.
 */
#include "game/monetization/notification_manager.h"

#include <algorithm>
#include <optional>
#include <random>

#include "engine/core/application.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/core/data_manager.h"

ENGINE_COMPONENT(NotificationManager);

namespace {

constexpr const char* kPlaceholder = "{0}";

std::string Fill(std::string format, const std::string& value) {
  // The search resumes behind the inserted text, so a value that itself held the placeholder could
  // not cause an endless loop. The 3 in the replacement is the length of the placeholder and must
  // change with it.
  for (auto at = format.find(kPlaceholder); at != std::string::npos; at = format.find(kPlaceholder, at + value.size()))
    format.replace(at, 3, value);
  return format;
}

// The current stage's 0-based position, or none while no stage is current.
std::optional<int> CurrentIndex() {
  DataManager* data = DataManager::Existing();
  if (!data) return std::nullopt;
  const auto& stage = data->CurrentStage();
  if (!stage) return std::nullopt;
  return stage->index;
}

}  // namespace

// SetupPushNotify sends under this same id. Android keeps the importance and vibration of a
// channel that already exists, so changed values here do not reach installs that have it.
engine::NotificationChannel NotificationManager::NotificationChannel() {
  engine::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = engine::NotificationImportance::Default;
  channel.enableVibration = true;
  channel.enableLights = false;
  channel.canShowBadge = false;
  channel.canBypassDnd = false;
  channel.lockScreenVisibility = engine::LockScreenVisibility::Private;
  return channel;
}

void NotificationManager::Awake() {
  try {
    // A later manager does not replace one that is still alive.
    if (!instance_.get()) instance_ = this;
    if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[FirebaseHelper] Exception: ") + e.what());
  }
}

void NotificationManager::OnDestroy() {
  // Only the manager that holds the slot clears it; the end of a second one leaves the first
  // reachable.
  if (instance_.get() == this) instance_.reset();
}

void NotificationManager::Start() {
  Initialize();
  using namespace Mobile_Notification;
  normalCotent = {content_1, content_2, content_3};
  dailyrewardCotent = {content_1, content_3};
}

void NotificationManager::Initialize() {
  engine::LocalNotifications::Initialize();
  engine::LocalNotifications::RegisterChannel(NotificationChannel());
  // A player who returns on day 2 loses the pending day-3 and day-7 messages here; they come back
  // when SetupLocalPush next runs.
  engine::LocalNotifications::CancelAllScheduled();
}

void NotificationManager::SetupLocalPush() {
  SetupPushNotify(Mobile_Notification::D1_Push_Id, 1, 8, 0);
  SetupPushNotify(Mobile_Notification::D3_Push_Id, 3, 8, 0);
  SetupPushNotify(Mobile_Notification::D7_Push_Id, 7, 8, 0);
}

void NotificationManager::SetupPushNotify(int notificationId, int days, int hours, int minutes) {
  const std::optional<int> index = CurrentIndex();
  // A format that names the level needs a current stage; without one only the others can be drawn.
  std::vector<std::string> formats;
  // With no current stage, content_1 drops out because it names the level: two formats remain for
  // ids 10001 to 10003 and one for 10004.
  for (const auto& f : notificationId == Mobile_Notification::Daily_Push_Id ? dailyrewardCotent : normalCotent) {
    if (index || f.find(kPlaceholder) == std::string::npos) formats.push_back(f);
  }
  if (formats.empty()) {
    engine::Debug::LogWarning("[Notify] no message for " + std::to_string(notificationId) + "; nothing scheduled");
    return;
  }
  static std::mt19937 rng{std::random_device{}()};
  std::shuffle(formats.begin(), formats.end(), rng);
  const std::string text = Fill(formats.front(), index ? std::to_string(*index) : "");

  // Calendar arithmetic on the local date: "in 3 days at 08:00" stays 08:00 across a clock change.
  using namespace std::chrono;
  // Flooring to midnight makes the result independent of the time of the call. At 21:30 on 10
  // March, days 1 and hours 8 give 11 March 08:00, not 24 hours or more ahead.
  const auto today = floor<std::chrono::days>(engine::LocalClock::Now());
  engine::LocalNotification notification;
  notification.title = engine::Application::productName();
  notification.text = text;
  notification.smallIcon = "icon_0";
  notification.largeIcon = "icon_1";
  notification.fireTime = engine::LocalDateTime(today + std::chrono::days(days)) + std::chrono::hours(hours) +
                          std::chrono::minutes(minutes);

  const std::string when = engine::FormatDateTime(notification.fireTime);
  const std::string id = std::to_string(notificationId);
  switch (const auto status = engine::LocalNotifications::StatusOf(notificationId)) {
    case engine::NotificationStatus::Unknown:
      engine::LocalNotifications::SendWithExplicitId(notification, kChannelId, notificationId);
      engine::Debug::LogWarning("[Notify] SendWithExplicitID " + id + ": " + text + " " + when);
      break;
    case engine::NotificationStatus::Scheduled:
      engine::LocalNotifications::UpdateScheduled(notificationId, notification, kChannelId);
      engine::Debug::LogWarning("[Notify] UpdateScheduled " + id + ": " + text + " " + when);
      break;
    // In any other state nothing is sent or updated; the status is only logged.
    default:
      engine::Debug::LogWarning("[Notify] Status of " + id + ": " + engine::ToString(status));
      break;
  }
}

void NotificationManager::VisitFields(engine::FieldVisitor& v) { v("dontDestroyOnLoad", dontDestroyOnLoad); }
