/*
 * Measures elapsed whole seconds per key as banked seconds in duration plus the time since the
 * key's stamp in dictStartTime. A key without a stamp is stopped and reports its banked part
 * alone. Pause and quit bank the running intervals, drop the stamps and save; resume stamps the
 * keys again, so time spent paused is not counted. The session and lifetime trackers pass pause
 * events on to an AdPauseCounter after the shared handling and add its seconds when they are read.
 */
#include "sdk/analytics/qev_duration.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <exception>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "sdk/core/qev_client.h"

namespace qev {

namespace {

// One lazily made tracker per type, for the process. A fresh engine (tests) forgets them, as a new
// process would.
template <class T>
T& Single() {
  // The hook is registered once, during the first call, and later calls only rebuild an instance
  // that was reset. A reference kept across an engine reset dangles, so callers fetch the tracker
  // anew each time.
  static std::unique_ptr<T> instance;
  static const bool hooked = [] {
    engine::Engine::AddResetHook([] { instance.reset(); });
    return true;
  }();
  (void)hooked;
  if (!instance) instance = std::make_unique<T>();
  return *instance;
}

}  // namespace

// ---- QEVDuration ----

QEVDuration::QEVDuration(std::string keyDataValue, QEVDurationMode modeValue, bool hasSaveValue)
    : mode(modeValue), keyData(std::move(keyDataValue)), hasSave(hasSaveValue) {}

// Without a client there is no clock: Start then changes nothing, and stamps already taken stay as
// they are.
std::optional<float> QEVDuration::Now() {
  const QEVClient* client = QEVClient::GetInstance();
  if (!client) return std::nullopt;
  return static_cast<float>(client->TimeCount());
}

void QEVDuration::OnLoadGame() { LoadDataFromCache(); }

// Parses into local containers and moves them in only after every entry has passed, so one bad
// entry leaves the tracker as it was.
void QEVDuration::LoadDataFromCache() {
  if (!hasSave) return;
  const std::string text = engine::Prefs::GetString(keyData);
  if (text.empty()) return;
  try {
    const engine::json::Json document = engine::json::Json::parse(text);
    if (!document.is_object()) throw engine::json::Error("the save is not a JSON object");
    std::map<std::string, float> loaded;
    std::vector<std::string> loadedKeys;
    for (const auto& [name, value] : document.items()) {
      if (!value.is_number()) throw engine::json::Error("the seconds of '" + name + "' are not a number");
      const auto seconds = value.get<double>();
      if (!std::isfinite(seconds)) throw engine::json::Error("the seconds of '" + name + "' are not finite");
      if (!loaded.contains(name)) loadedKeys.push_back(name);
      loaded[name] = static_cast<float>(seconds);
    }
    duration = std::move(loaded);
    keys = std::move(loadedKeys);
    // Old stamps go first; without a client InitStartTime sets none, and a loaded key must not be
    // paired with a stamp from before the load.
    dictStartTime.clear();
    InitStartTime();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("QEVDuration From Cache: ") + e.what());
  }
}

// Moves the stamps and leaves the banked seconds alone. An interval still running here is dropped,
// so it has to be banked beforehand, as SaveAllData does at pause.
void QEVDuration::InitStartTime() {
  const std::optional<float> now = Now();
  if (!now) return;
  for (const std::string& key : keys) InitStartTime(key, *now);
}

void QEVDuration::InitStartTime(const std::string& key, float now) { dictStartTime[key] = now; }

bool QEVDuration::Exist(const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void QEVDuration::ClearAll() {
  duration.clear();
  keys.clear();
  dictStartTime.clear();
}

// The client check comes before ClearAll, so a start that cannot read the clock keeps the earlier
// keys.
void QEVDuration::Start(const std::string& key) {
  const std::optional<float> now = Now();
  if (!now) return;
  if (mode == QEVDurationMode::SingleKey) {
    lastKey = key;
    ClearAll();
  }
  // Starting a key that already runs sets it back to 0; the Exist check keeps it listed once.
  duration[key] = 0;
  if (!Exist(key)) keys.push_back(key);
  InitStartTime(key, *now);
}

int QEVDuration::End(const std::string& key) {
  // Read before removal, since removal drops the stamp. Started at counter 100 and ended at 130, a
  // key gives 30, and ending it again gives 0.
  const int seconds = GetDuration(key);
  RemoveKey(key);
  return seconds;
}

// With 12 seconds banked, a stamp of 100 and a counter of 107, the result is 12 + 7 = 19. A
// stopped key needs no client; a running one without a client logs an error and gives 0.
int QEVDuration::GetDuration(const std::string& key) {
  try {
    const auto banked = duration.find(key);
    if (banked == duration.end()) return 0;
    float elapsed = 0;
    if (const auto started = dictStartTime.find(key); started != dictStartTime.end()) {
      const std::optional<float> now = Now();
      if (!now) throw std::runtime_error("no SDK client to read the clock from");
      // A clock that started on another client's counter can lie ahead of this one.
      elapsed = std::max(0.0f, *now - started->second);
    }
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(static_cast<double>(banked->second + elapsed));
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined; the negated form also catches NaN.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw std::out_of_range("duration out of range");
    return static_cast<int>(rounded);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("QEVDuration: ") + e.what());
    return 0;
  }
}

// Clears the key from all three containers, which have to agree; an unknown key is no error.
void QEVDuration::RemoveKey(const std::string& key) {
  std::erase(keys, key);
  duration.erase(key);
  dictStartTime.erase(key);
}

// Writes banked seconds only, and only for names in keys. A running interval is missing from the
// save unless it was banked first.
void QEVDuration::SaveData() {
  if (!hasSave) return;
  try {
    engine::json::Json document = engine::json::Json::object();
    for (const std::string& key : keys) {
      const auto banked = duration.find(key);
      document[key] = banked == duration.end() ? 0.0f : banked->second;
    }
    // The replace handler substitutes invalid UTF-8 in a key, where the strict one would throw and
    // lose the whole save.
    engine::Prefs::SetString(keyData, document.dump(-1, ' ', false, engine::json::Json::error_handler_t::replace));
  } catch (...) {
  }
}

// The seconds passed in already include the running interval, so the stamp moves to now to avoid
// counting it twice. The key is not added to keys; that is up to the caller.
void QEVDuration::Set(const std::string& key, int seconds) {
  duration[key] = static_cast<float>(seconds);
  if (const std::optional<float> now = Now()) InitStartTime(key, *now);
}

void QEVDuration::SaveAllData() {
  // The walk uses a copy because GetDuration and Set are virtual and an override may change keys.
  const std::vector<std::string> current = keys;
  for (const std::string& key : current) Set(key, GetDuration(key));
  // Set has just stamped each key again; dropping the stamps is what stops the clocks until
  // resume.
  dictStartTime.clear();
  SaveData();
}

void QEVDuration::OnAppPause(bool pause) {
  if (pause) {
    SaveAllData();
  } else {
    InitStartTime();
  }
}

// After a pause no stamps are left, so a quit banks the same totals again and adds nothing.
void QEVDuration::OnAppQuit() { SaveAllData(); }

// ---- Levels, mini-game levels, tasks ----

QEVLevelDuration::QEVLevelDuration() : QEVDuration("qev_level_duration", QEVDurationMode::SingleKey, true) {}
QEVLevelDuration& QEVLevelDuration::GetInstance() { return Single<QEVLevelDuration>(); }
void QEVLevelDuration::StartLevel(const std::string& level) { GetInstance().Start(level); }
int QEVLevelDuration::EndLevel(const std::string& level) { return GetInstance().End(level); }

QEVLevelMiniGameDuration::QEVLevelMiniGameDuration()
    : QEVDuration("qev_level_mini_game_duration", QEVDurationMode::SingleKey, true) {}
QEVLevelMiniGameDuration& QEVLevelMiniGameDuration::GetInstance() { return Single<QEVLevelMiniGameDuration>(); }
// EndLevel finds the time only with the same pair that StartLevel got: "puzzle" and "3" give
// "puzzle_3".
std::string QEVLevelMiniGameDuration::GetKey(const std::string& gameName, const std::string& level) {
  return gameName + "_" + level;
}
void QEVLevelMiniGameDuration::StartLevel(const std::string& gameName, const std::string& level) {
  GetInstance().Start(GetKey(gameName, level));
}
int QEVLevelMiniGameDuration::EndLevel(const std::string& gameName, const std::string& level) {
  return GetInstance().End(GetKey(gameName, level));
}

// Tasks overlap, so starting one leaves the others running, unlike levels, where a start drops the
// previous one.
QEVTaskQuestDuration::QEVTaskQuestDuration() : QEVDuration("qev_task_duration", QEVDurationMode::MultipleKey, true) {}
QEVTaskQuestDuration& QEVTaskQuestDuration::GetInstance() { return Single<QEVTaskQuestDuration>(); }
void QEVTaskQuestDuration::StartTask(const std::string& taskname) { GetInstance().Start(taskname); }
int QEVTaskQuestDuration::GetTaskDuration(const std::string& taskname) { return GetInstance().GetDuration(taskname); }
void QEVTaskQuestDuration::RemoveTask(const std::string& taskname) { GetInstance().RemoveKey(taskname); }

// ---- Stopwatches ----

DurationWatcher::DurationWatcher() : QEVDuration("DurationWatcher", QEVDurationMode::MultipleKey, true) {}
DurationWatcher& DurationWatcher::GetInstance() { return Single<DurationWatcher>(); }
void DurationWatcher::StartWatch(const std::string& key) { GetInstance().Start(key); }
int DurationWatcher::StopWatch(const std::string& key) { return GetInstance().End(key); }

// Without saving, load and save return early and the times end with the process.
SingleDurationWatcher::SingleDurationWatcher() : QEVDuration("SingleDurationWatcher", QEVDurationMode::SingleKey, false) {}
SingleDurationWatcher& SingleDurationWatcher::GetInstance() { return Single<SingleDurationWatcher>(); }

// ---- Ad pauses ----

void AdPauseCounter::BeginAdPause(double now) {
  // The mark assigns the next app pause to the ad. If the app is already paused, that pause is
  // taken as the ad's from now on and the mark is used up at once.
  isMarkApplicationPause = true;
  if (isApplicationPaused) {
    timeStartPause = now;
    isMarkApplicationPause = false;
  }
}

// A resume after an ordinary pause finds no stamp and adds nothing. A resume with the mark still
// set keeps it for the pause to come.
void AdPauseCounter::OnPauseChanged(bool pause, double now) {
  if (pause && isMarkApplicationPause) {
    timeStartPause = now;
    isMarkApplicationPause = false;
  } else if (!pause && !isMarkApplicationPause) {
    CaculaTimePause(now);
  }
}

void AdPauseCounter::EndAdPause(double now) {
  // Clearing the mark keeps a later ordinary pause from being counted. If the app is still paused,
  // the stamp stays and the resume adds the span.
  isMarkApplicationPause = false;
  if (!isApplicationPaused) CaculaTimePause(now);
}

int AdPauseCounter::TakeTotalPauseTime() { return std::exchange(totalPauseTime, 0); }

void AdPauseCounter::CaculaTimePause(double now) {
  if (!timeStartPause) return;
  // Fractions are cut: a pause from 10.0 to 25.7 adds 15.
  const double span = std::trunc(now - *timeStartPause);
  // Resume and EndAdPause can both arrive here for one pause; without a stamp the second call adds
  // nothing.
  timeStartPause.reset();
  // Comparing with the room left keeps both the cast and the sum within int.
  if (span > 0 && span < 2147483647.0 - totalPauseTime) totalPauseTime += static_cast<int>(span);
}

// ---- Session ----

QEVSessionTime::QEVSessionTime() : QEVDuration("QEVSessionTime", QEVDurationMode::SingleKey, false) {}
QEVSessionTime& QEVSessionTime::GetInstance() { return Single<QEVSessionTime>(); }

double QEVSessionTime::GetCurrentTime() { return engine::Time::realtimeSinceStartupAsDouble(); }

void QEVSessionTime::StartSession() { GetInstance().Start(key); }

void QEVSessionTime::Restart() {
  // Start does nothing without a client, so the removal makes sure the old session does not run on
  // in that case.
  GetInstance().RemoveKey(key);
  StartSession();
}

int QEVSessionTime::GetDuration() {
  QEVSessionTime& session = GetInstance();
  // The string argument selects the inherited keyed overload. With 120 seconds on the clock and 15
  // of ad pauses the result is 135, and both parts are then spent.
  const int seconds = session.GetDuration(std::string(key)) + session.adPause.TakeTotalPauseTime();
  session.RemoveKey(key);
  return seconds;
}

bool QEVSessionTime::IsFirstSessionTime() {
  constexpr const char* kFirst = "is_first_session_time";
  // The presence of the entry decides, not its value, so the first call answers true and writes
  // it.
  if (engine::Prefs::HasKey(kFirst)) return false;
  engine::Prefs::SetInt(kFirst, 0);
  return true;
}

void QEVSessionTime::OnLoadGame() {
  QEVDuration::OnLoadGame();
  Restart();
}

void QEVSessionTime::OnAppPause(bool pause) {
  adPause.isApplicationPaused = pause;
  QEVDuration::OnAppPause(pause);
  // Runs after the shared handling: the clock stood still during the pause, so the span added here
  // is not counted twice.
  adPause.OnPauseChanged(pause, GetCurrentTime());
}

void QEVSessionTime::BeginAdPause() {
  QEVSessionTime& session = GetInstance();
  session.adPause.BeginAdPause(session.GetCurrentTime());
}

void QEVSessionTime::EndAdPause() {
  QEVSessionTime& session = GetInstance();
  session.adPause.EndAdPause(session.GetCurrentTime());
}

// ---- Lifetime play time ----

QEVTotalTimePlay::QEVTotalTimePlay() : QEVDuration("QEVTotalTimePlay", QEVDurationMode::SingleKey, true) {}
QEVTotalTimePlay& QEVTotalTimePlay::GetInstance() { return Single<QEVTotalTimePlay>(); }

double QEVTotalTimePlay::GetCurrentTime() { return engine::Time::realtimeSinceStartupAsDouble(); }

int QEVTotalTimePlay::GetTotalTimePlay() { return GetInstance().GetCurrentTotalTimePlay(); }

int QEVTotalTimePlay::GetCurrentTotalTimePlay() { return GetDuration(key); }

int QEVTotalTimePlay::GetDuration(const std::string& durationKey) {
  const int seconds = QEVDuration::GetDuration(durationKey);
  if (durationKey != key) return seconds;
  // Taking the pauses zeroes the counter, so they must be banked at once or they would be lost.
  // With 320 seconds and 15 of pauses, 335 is banked and the clock restarts from there.
  const int pauses = adPause.TakeTotalPauseTime();
  if (pauses == 0) return seconds;
  const int sum = seconds + pauses;
  // Set does not list the key, and an unlisted key would be neither saved nor restarted on resume.
  if (!Exist(key)) keys.push_back(key);
  Set(key, sum);
  return sum;
}

void QEVTotalTimePlay::OnLoadGame() {
  QEVDuration::OnLoadGame();
  // Start would reset the total to 0, so it runs only when no saved total was loaded.
  if (!Exist(key)) Start(key);
}

void QEVTotalTimePlay::OnAppPause(bool pause) {
  adPause.isApplicationPaused = pause;
  // On pause this banks and saves ad pauses that have already finished; the one now beginning is
  // added on resume and saved at a later pause or quit.
  QEVDuration::OnAppPause(pause);
  adPause.OnPauseChanged(pause, GetCurrentTime());
}

void QEVTotalTimePlay::BeginAdPause() {
  // This counter is separate from the session's, so an ad has to be announced to both trackers.
  QEVTotalTimePlay& total = GetInstance();
  total.adPause.BeginAdPause(total.GetCurrentTime());
}

void QEVTotalTimePlay::EndAdPause() {
  QEVTotalTimePlay& total = GetInstance();
  total.adPause.EndAdPause(total.GetCurrentTime());
}

}  // namespace qev
