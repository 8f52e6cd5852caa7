// Entry points of SDK services that the client calls but that are not in this library yet. Each does
// nothing; a service that lands removes its lines here.

#include "sdk/analytics/qev_analytics.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/apps/qev_tester.h"
#include "sdk/users/qev_user.h"

namespace qev {

// Gives the client's calls to analytics, duration, user and tester services something to link to.
// The GetInstance methods all go through Single, which hands out one shared object per type; the
// other methods have empty bodies or return a neutral value, such as the empty event map here. No
// call keeps any state or depends on an earlier one.
std::map<std::string, analytics::EventType> QEVAnalytics::InitEventType() { return {}; }
void QEVAnalytics::CounterLog(const std::vector<CounterItem>&, const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&) {}
void QEVAnalytics::SessionTimeLog(bool) {}
void QEVAnalytics::TimePlayRealTimeLog(float) {}

void QEVDuration::OnLoadGame() {}
void QEVDuration::OnAppPause(bool) {}
void QEVDuration::OnAppQuit() {}

// Each T gets its own static, built on the first call and returned by reference ever after. C++
// makes that first construction happen once even when threads race for it.
template <class T>
static T& Single() {
  static T instance;
  return instance;
}
QEVLevelDuration& QEVLevelDuration::GetInstance() { return Single<QEVLevelDuration>(); }
QEVLevelMiniGameDuration& QEVLevelMiniGameDuration::GetInstance() { return Single<QEVLevelMiniGameDuration>(); }
QEVTaskQuestDuration& QEVTaskQuestDuration::GetInstance() { return Single<QEVTaskQuestDuration>(); }
QEVSessionTime& QEVSessionTime::GetInstance() { return Single<QEVSessionTime>(); }
void QEVSessionTime::Restart() {}
void QEVSessionTime::BeginAdPause() {}
void QEVSessionTime::EndAdPause() {}
QEVTotalTimePlay& QEVTotalTimePlay::GetInstance() { return Single<QEVTotalTimePlay>(); }
// QEVClient::GetTotalTimePlay passes this 0 on unchanged.
int QEVTotalTimePlay::GetTotalTimePlay() { return 0; }
void QEVTotalTimePlay::BeginAdPause() {}
void QEVTotalTimePlay::EndAdPause() {}
DurationWatcher& DurationWatcher::GetInstance() { return Single<DurationWatcher>(); }
SingleDurationWatcher& SingleDurationWatcher::GetInstance() { return Single<SingleDurationWatcher>(); }

void QEVUser::SetUserProperties(const std::vector<Property>&) {}

void QEVTester::SendAppInfo(AppInfo&) {}

}  // namespace qev
