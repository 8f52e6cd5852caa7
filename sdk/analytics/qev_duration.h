#pragma once
// Keyed elapsed-time trackers in whole seconds on the SDK client's one-second counter: levels,
// mini-game levels, tasks, the session, the lifetime play time and free stopwatches. Clocks stand
// still while the app is paused; saved trackers write their seconds to the preferences at pause and
// quit and read them back on the client's first frame. The session and lifetime trackers also add
// back the app pauses that a full-screen ad caused.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qev {

enum class QEVDurationMode { MultipleKey = 1, SingleKey = 2 };

class QEVDuration {
 public:
  QEVDuration(std::string keyData, QEVDurationMode mode, bool hasSave);
  virtual ~QEVDuration() = default;

  virtual void OnLoadGame();

 protected:
  virtual void LoadDataFromCache();
  // Restarts every key's clock now.
  virtual void InitStartTime();

 public:
  virtual bool Exist(const std::string& key);

 protected:
  virtual void ClearAll();

 public:
  // Starts the key from 0 (in SingleKey mode every other key is dropped).
  virtual void Start(const std::string& key);
  // The key's seconds; the key is forgotten.
  virtual int End(const std::string& key);
  // Banked plus running seconds, rounded half to even; 0 for an unknown key.
  virtual int GetDuration(const std::string& key);
  virtual void RemoveKey(const std::string& key);

 protected:
  virtual void SaveData();
  // Banks the seconds and restarts the key's clock now.
  virtual void Set(const std::string& key, int seconds);
  // Banks every running interval, stops every clock and saves.
  virtual void SaveAllData();

 public:
  virtual void OnAppPause(bool pause);
  virtual void OnAppQuit();

  const std::vector<std::string>& Keys() const { return keys; }

 protected:
  // The client's one-second counter; nothing while no client exists.
  static std::optional<float> Now();

  std::map<std::string, float> duration;
  std::vector<std::string> keys;
  std::map<std::string, float> dictStartTime;
  QEVDurationMode mode = QEVDurationMode::MultipleKey;
  std::string keyData;
  std::string lastKey;
  bool hasSave = false;

 private:
  void InitStartTime(const std::string& key, float now);
};

class QEVLevelDuration : public QEVDuration {
 public:
  QEVLevelDuration();
  static QEVLevelDuration& GetInstance();
  static void StartLevel(const std::string& level);
  static int EndLevel(const std::string& level);
};

class QEVLevelMiniGameDuration : public QEVDuration {
 public:
  QEVLevelMiniGameDuration();
  static QEVLevelMiniGameDuration& GetInstance();
  static void StartLevel(const std::string& gameName, const std::string& level);
  static int EndLevel(const std::string& gameName, const std::string& level);

 private:
  static std::string GetKey(const std::string& gameName, const std::string& level);
};

class QEVTaskQuestDuration : public QEVDuration {
 public:
  QEVTaskQuestDuration();
  static QEVTaskQuestDuration& GetInstance();
  static void StartTask(const std::string& taskname);
  // The running seconds; the task keeps running.
  static int GetTaskDuration(const std::string& taskname);
  static void RemoveTask(const std::string& taskname);
};

// The session and lifetime trackers count the app pauses that began during a full-screen ad. Those
// pauses are measured on the engine's real-time clock, which never jumps with the wall clock, and a
// span is never negative.
class AdPauseCounter {
 public:
  void BeginAdPause(double now);
  // Called after the tracker's own pause handling: on pause with the mark set the stamp is taken, on
  // resume without it the pause is folded.
  void OnPauseChanged(bool pause, double now);
  void EndAdPause(double now);
  // Seconds of finished ad pauses not yet taken; zeroed.
  int TakeTotalPauseTime();

  bool isApplicationPaused = false;
  bool isMarkApplicationPause = false;
  std::optional<double> timeStartPause;  // empty: no stamp
  int totalPauseTime = 0;

 private:
  void CaculaTimePause(double now);
};

class QEVSessionTime : public QEVDuration {
 public:
  static constexpr const char* key = "session_time";

  QEVSessionTime();
  static QEVSessionTime& GetInstance();
  static void StartSession();
  static void Restart();
  // The session's seconds with its ad pauses; ends the session.
  static int GetDuration();
  // True only the first time on a device.
  static bool IsFirstSessionTime();
  static void BeginAdPause();
  static void EndAdPause();

  using QEVDuration::GetDuration;
  void OnLoadGame() override;
  void OnAppPause(bool pause) override;

 protected:
  // The clock of the ad pauses, in seconds.
  virtual double GetCurrentTime();

 private:
  AdPauseCounter adPause;
};

class QEVTotalTimePlay : public QEVDuration {
 public:
  QEVTotalTimePlay();
  static QEVTotalTimePlay& GetInstance();
  static int GetTotalTimePlay();
  static void BeginAdPause();
  static void EndAdPause();

  void OnLoadGame() override;
  void OnAppPause(bool pause) override;
  int GetDuration(const std::string& durationKey) override;

  const std::string key = "time_play_no_pause";

 protected:
  virtual double GetCurrentTime();

 private:
  int GetCurrentTotalTimePlay();
  AdPauseCounter adPause;
};

class DurationWatcher : public QEVDuration {
 public:
  DurationWatcher();
  static DurationWatcher& GetInstance();
  // The key's stopwatch from 0.
  static void StartWatch(const std::string& key);
  // The key's seconds (0 when unknown); the key is forgotten.
  static int StopWatch(const std::string& key);
};

class SingleDurationWatcher : public QEVDuration {
 public:
  SingleDurationWatcher();
  static SingleDurationWatcher& GetInstance();
};

}  // namespace qev
