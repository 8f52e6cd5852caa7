#pragma once
// Keyed elapsed-time trackers driven by the SDK client. Only what the client calls is declared here
// so far: the life-cycle steps and the ad-pause marks.

namespace qev {

class QEVDuration {
 public:
  virtual ~QEVDuration() = default;
  virtual void OnLoadGame();
  virtual void OnAppPause(bool pause);
  virtual void OnAppQuit();
};

class QEVLevelDuration : public QEVDuration {
 public:
  static QEVLevelDuration& GetInstance();
};

class QEVLevelMiniGameDuration : public QEVDuration {
 public:
  static QEVLevelMiniGameDuration& GetInstance();
};

class QEVTaskQuestDuration : public QEVDuration {
 public:
  static QEVTaskQuestDuration& GetInstance();
};

class QEVSessionTime : public QEVDuration {
 public:
  static QEVSessionTime& GetInstance();
  static void Restart();
  static void BeginAdPause();
  static void EndAdPause();
};

class QEVTotalTimePlay : public QEVDuration {
 public:
  static QEVTotalTimePlay& GetInstance();
  static int GetTotalTimePlay();
  static void BeginAdPause();
  static void EndAdPause();
};

class DurationWatcher : public QEVDuration {
 public:
  static DurationWatcher& GetInstance();
};

class SingleDurationWatcher : public QEVDuration {
 public:
  static SingleDurationWatcher& GetInstance();
};

}  // namespace qev
