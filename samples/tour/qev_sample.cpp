/*
 * Tours the SDK's services and prints most results on the sample console. Awake hooks the
 * maintenance event and the Sample button; Start requests the config, whose answer sets the
 * environment and runs Init. From then on keys drive the event services through Update, while the
 * button fires the numbered calls of Sample in one go. Callbacks that need the component resolve a
 * Handle when they run; the others capture plain values or nothing. No call in Sample waits for an
 * earlier answer, so console lines may come in a different order from the calls.
 */
#include "samples/tour/qev_sample.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/device/local_notifications.h"
#include "engine/input/input.h"
#include "engine/json/json.h"
#include "samples/console/sample_console.h"
#include "samples/main/bind_click.h"
#include "sdk/analytics/qev_analytics.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/core/qev_core.h"
#include "sdk/events/qev_leaderboard.h"
#include "sdk/extension/json_helper.h"
#include "sdk/mails/qev_mail_box.h"
#include "sdk/models/counter_item.h"
#include "sdk/models/property.h"
#include "sdk/users/qev_user.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/qev_time.h"
#include "sdk/validator/validator_gift_code.h"

namespace samples {
namespace {

using qev::QEVAnalytics;
using qev::analytics::AdActionType;
using qev::analytics::FlowType;
using qev::analytics::LevelTrackingStatus;
using qev::analytics::TaskQuestStatus;

// The tour leaves these failures out.
void Ignore(std::int64_t, const std::string&) {}

}  // namespace

// The flag is set once the token is stored, so OnDestroy passes Remove a token that Add really
// returned.
void QEVSample::Awake() {
  const engine::Handle<QEVSample> self(this);
  maintainToken_ = qev::QEVClient::OnMaintain.Add([self](const std::string& message) {
    if (self.get()) SampleConsole::Log("Main tain: " + message);
  });
  subscribed_ = true;
  BindClick(btnSample, this, &QEVSample::Sample);
}

// The maintenance handler goes with the component: a later scene never hears through a destroyed one.
void QEVSample::OnDestroy() {
  if (subscribed_) qev::QEVClient::OnMaintain.Remove(maintainToken_);
  subscribed_ = false;
}

void QEVSample::Start() { StartCoroutine(StartSession()); }

// Nothing is awaited here: co_return is what makes the function a coroutine, as StartCoroutine
// needs. The session goes on in the config callback, which sets the environment before Init and
// does not touch the component.
engine::Routine QEVSample::StartSession() {
  qev::QEVCore::Instance()->GetConfig([](const qev::ConfigResponse& response) {
    qev::QEVCore* client = qev::QEVCore::Instance();
    client->SetEnvironment(response.environment);
    client->Init();
  });
  co_return;
}

// Predicts what the SDK will do with a score, without sending it. The null check must come first
// because the later tests read the client; then the login is tested, and last the pace.
std::string QEVSample::ScorePace(int score) {
  const qev::QEVClient* client = qev::QEVClient::GetInstance();
  if (!client) return "Score " + std::to_string(score) + " not sent: no SDK client";
  if (!client->IsLoggedIn()) return "Score " + std::to_string(score) + " not sent: not logged in yet";
  if (client->IsAllowSendScore()) return "Score " + std::to_string(score) + " sent";
  // The remaining time is rounded up to whole seconds and kept at 1 or more. With a delay of 30
  // and 12.4 on the timer, 17.6 becomes 18; a remainder of 0 is shown as 1, not "in 0 s".
  const int wait = std::max(1, static_cast<int>(std::ceil(static_cast<float>(qev::Constants::DelayTimeSendScore()) - client->timeSendScore)));
  return "Score " + std::to_string(score) + " not sent: the SDK sends one score every " +
         std::to_string(qev::Constants::DelayTimeSendScore()) + " s, the next in " + std::to_string(wait) + " s";
}

// Both parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle by the time the wait ends. An empty action is skipped after the wait.
engine::Routine QEVSample::DelayRun(std::function<void()> action, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (action) action();
}

engine::Routine QEVSample::IEDelay() {
  co_await engine::WaitForSeconds{1};
  qev::QEVUser::SetUserProperties({qev::Property(qev::PropertyPreset::receiveData, "")});
}

void QEVSample::Update() {
  using engine::Input;
  using engine::KeyCode;
  // The keys form one chain, so a frame handles the first match in the order Escape, Backspace,
  // Return, S, E.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // The pace is read before UpdateScore, which could change the client's state that the message
    // describes.
    SampleConsole::Log(ScorePace(score));
    qev::QEVEventProgress::UpdateScore(kProgressEventId, score);
    // The score grows whether or not the SDK sent it, so the next press tries a higher one.
    ++score;
  } else if (Input::GetKeyDown(KeyCode::Backspace)) {
    qev::QEVEventProgress::GetEventData(
        "level7", [](const qev::QEVEventProgress::EventData& event) { SampleConsole::Log("Event Progress " + engine::json::ToJson(event)); },
        Ignore);
    qev::QEVEventTimeline::GetActiveEventsData(
        20.0,
        [](const std::vector<qev::QEVEventTimeline::EventData>& events) {
          // Each active event starts its own leaderboard request: three events mean three
          // requests, whose answers may come back in any order. The event is printed first, so its
          // line precedes its leaderboard.
          for (const auto& event : events) {
            SampleConsole::Log(engine::json::ToJson(event));
            qev::QEVEventTimeline::UpdateScoreAndGetLeaderBoard(
                event.id, 250,
                [](const std::vector<qev::QEVEventTimeline::UserData>& rows) {
                  SampleConsole::Log(qev::JsonHelper::ArrayToJsonString(rows));
                },
                Ignore);
          }
        },
        Ignore);
  } else if (Input::GetKeyDown(KeyCode::Return)) {
    // These answers call methods that start coroutines on the component, so it must still exist
    // when they arrive.
    const engine::Handle<QEVSample> self(this);
    qev::QEVEventProgress::GetFinishEvents(
        [self](const std::vector<qev::QEVEventProgress::EventFinishedData>& events) {
          if (QEVSample* sample = self.get()) sample->OnProgressEventsFinished(events);
        },
        Ignore);
    qev::QEVEventTimeline::GetFinishEvents(
        [self](const std::vector<qev::QEVEventTimeline::EventFinishedData>& events) {
          if (QEVSample* sample = self.get()) sample->OnTimelineEventsFinished(events);
        },
        Ignore);
  } else if (Input::GetKeyDown(KeyCode::S)) {
    // S and E work as a pair through the shared name "map_1"; changing it in one place means
    // changing it in the other.
    qev::DurationWatcher::StartWatch("map_1");
  } else if (Input::GetKeyDown(KeyCode::E)) {
    SampleConsole::Log("Duration: " + std::to_string(qev::DurationWatcher::StopWatch("map_1")));
  }
}

namespace {

// Lets both event services share one claim routine, as long as each offers a static ClaimReward
// with these callbacks. Api cannot be deduced from the id, so callers have to name it.
template <class Api>
void Claim(const std::string& id) {
  Api::ClaimReward(
      id, [] { SampleConsole::Log("Claim reward succeeded"); },
      [](std::int64_t, const std::string&) { SampleConsole::Log("Claim reward failed"); });
}

}  // namespace

// Claims each finished event at once and again 3 seconds later, so two events lead to four claims.
// The second claim runs as a coroutine of this component.
void QEVSample::OnProgressEventsFinished(const std::vector<qev::QEVEventProgress::EventFinishedData>& events) {
  for (const auto& event : events) {
    SampleConsole::Log(engine::json::ToJson(event));
    Claim<qev::QEVEventProgress>(event.id);
    // The lambda copies the id because the event list belongs to the answer and may be gone when
    // the delay ends.
    StartCoroutine(DelayRun([id = event.id] { Claim<qev::QEVEventProgress>(id); }, 3));
  }
}

// The same two claims as for progress events, kept as a separate method because the two services
// have different event types.
void QEVSample::OnTimelineEventsFinished(const std::vector<qev::QEVEventTimeline::EventFinishedData>& events) {
  for (const auto& event : events) {
    SampleConsole::Log(engine::json::ToJson(event));
    Claim<qev::QEVEventTimeline>(event.id);
    StartCoroutine(DelayRun([id = event.id] { Claim<qev::QEVEventTimeline>(id); }, 3));
  }
}

void QEVSample::Sample() {
  using qev::PropertyPreset;
  // 1, 2: user properties.
  qev::QEVUser::GetProperties(
      std::vector<PropertyPreset>{PropertyPreset::name},
      [](const std::string& text) {
        SampleConsole::Log("User Properties: " + text);
        const auto answer = engine::json::DeserializeObject<engine::json::Json>(text);
        // Text that does not parse, JSON that is not an object and an object without the key all
        // print "(none)". The key must be confirmed before it is indexed below, since the answer
        // is const and indexing cannot add a missing key.
        if (!answer || !answer->is_object() || !answer->contains("name")) {
          SampleConsole::Log("name: (none)");
          return;
        }
        const engine::json::Json& name = (*answer)["name"];
        // A string is printed without its JSON quotes; another type is printed as JSON, so a null
        // name shows as "null".
        SampleConsole::Log("name: " + (name.is_string() ? name.get<std::string>() : name.dump()));
      },
      Ignore);
  qev::QEVUser::GetProperties(
      std::vector<PropertyPreset>{PropertyPreset::name, PropertyPreset::avatar, PropertyPreset::facebookId,
                                  PropertyPreset::email, PropertyPreset::scene},
      [](const std::string& text) { SampleConsole::Log("User Properties: " + text); }, Ignore);

  // 3: levels.
  const std::pair<const char*, LevelTrackingStatus> levels[] = {
      {"1_1_1", LevelTrackingStatus::start}, {"1_1_1", LevelTrackingStatus::win},  {"1_2_1", LevelTrackingStatus::start},
      {"1_2_1", LevelTrackingStatus::win},   {"1_3_1", LevelTrackingStatus::start}, {"1_3_1", LevelTrackingStatus::win},
      {"1_4_1", LevelTrackingStatus::start}, {"1_4_1", LevelTrackingStatus::win},  {"2_1_1", LevelTrackingStatus::start},
      {"2_1_1", LevelTrackingStatus::win},   {"2_2_1", LevelTrackingStatus::start}, {"2_2_1", LevelTrackingStatus::lose}};
  // Twelve entries for six levels, each a start followed by its result; the first five levels are
  // won and "2_2_1" is lost.
  for (const auto& [level, status] : levels) QEVAnalytics::LevelLog(level, status, "A", "2", "");

  // 4: mini-game levels.
  const LevelTrackingStatus miniStatuses[] = {LevelTrackingStatus::start, LevelTrackingStatus::win,
                                              LevelTrackingStatus::start, LevelTrackingStatus::lose,
                                              LevelTrackingStatus::start, LevelTrackingStatus::quit};
  for (const char* level : {"1_1_1", "1_2_1", "1_3_1", "1_4_1", "1_5_1", "1_5_2", "1_5_3", "2_1_1", "2_2_1", "2_2_2"}) {
    // Every level goes through three rounds, won, lost and quit: 10 levels with 6 statuses make 60
    // entries per click.
    for (LevelTrackingStatus status : miniStatuses) QEVAnalytics::LevelLogForMiniGame("miniGame1", level, status, "", "", "", "n/a");
  }

  // 5: tasks.
  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::start, "A", "2", "");
  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::candone, "A", "2", "");
  // The done entries use the overload with an extra number, 240 here and 500 in the second round;
  // the start and candone entries leave it out.
  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::done, 240, "A", "2", "");
  QEVAnalytics::TaskQuestLog("3", "q_1", 2, TaskQuestStatus::start, "A", "2", "");
  QEVAnalytics::TaskQuestLog("3", "q_1", 2, TaskQuestStatus::candone, "A", "2", "");
  QEVAnalytics::TaskQuestLog("3", "q_1", 2, TaskQuestStatus::done, 500, "A", "2", "");

  // 6: resources.
  struct Resource {
    const char* level;
    FlowType flow;
    const char* currency;
    const char* detail;
    std::int64_t amount;
  };
  const Resource resources[] = {{"1_1_1", FlowType::spend, "gem", "buy_item_t_01", 5},
                                {"1_2_1", FlowType::earn, "gem", "ads_relax", 5},
                                {"1_3_1", FlowType::spend, "energy", "r_04", 6},
                                {"1_4_1", FlowType::earn, "energy", "r_46", 50},
                                {"1_5_1", FlowType::spend, "coin", "decoration_d_03", 200},
                                {"1_6_1", FlowType::earn, "coin", "b_2", 20}};
  // The direction lies in the flow type, not in the sign: spending 5 gems is logged as spend with
  // amount 5.
  for (const auto& r : resources) QEVAnalytics::ResourceLog(r.level, r.flow, r.currency, "map_1", r.detail, r.amount, "A", "2", "");

  // 7, 8: ads.
  QEVAnalytics::AdImpressionLog("1_1_1", qev::analytics::AdPlatform::Ironsource, "facebook", "rewarded_video", 0.018829, "A", "2", "");
  const std::pair<const char*, AdActionType> ads[] = {
      {"1_1_1", AdActionType::show}, {"1_2_1", AdActionType::click}, {"1_3_1", AdActionType::view}};
  for (const auto& [level, action] : ads) {
    QEVAnalytics::AdsLog(level, qev::analytics::AdType::videoReward, "pearl_gem", "A", "2", action, "");
  }

  // 9: a funnel.
  for (int n = 1; n <= 6; ++n) QEVAnalytics::FunnelLog("tutorial_funnel", n, "step " + std::to_string(n), "A", "", "");

  // 10, 11: server time and a gift code.
  qev::QEVTime::GetUTCTime(
      [](qev::DateTime time) {
        // The server's UTC date and time, written as the engine writes date-times.
        const auto since = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch());
        // The time since the epoch is wrapped again with no zone offset added, so the printed
        // clock stays in UTC. The cast to microseconds cuts off finer fractions.
        SampleConsole::Log("Time: " + engine::FormatDateTime(engine::LocalDateTime(since)));
      },
      [](const std::string&) {});
  // The error arrives as text and is wrapped in a runtime_error, because it is logged as an
  // exception.
  qev::ValidatorGiftCode::RedeemGiftCode(
      "test2", [](const std::string& text) { SampleConsole::Log("Gift code result: \n" + text); },
      [](const std::string& error) { SampleConsole::LogException(std::runtime_error(error)); });

  // 12 to 15: the mail box.
  qev::QEVMailBox::ActivatedTriggerPoint(
      "level7", [] { SampleConsole::Log("Active TriggerPoint level7 success"); },
      [](std::int64_t, const std::string&) { SampleConsole::Log("Active TriggerPoint level7 false"); });
  qev::QEVMailBox::GetMailCount([](std::int64_t count) { SampleConsole::Log("Mail Count: " + std::to_string(count)); }, Ignore);
  qev::QEVMailBox::GetMailNumber(
      [](const std::optional<qev::QEVMailBox::MailNumnberInfo>& number) {
        // An empty or unreadable answer carries no counts.
        if (!number) {
          SampleConsole::LogWarning("Mail Reward: no answer");
          return;
        }
        SampleConsole::Log("Mail Reward: " + std::to_string(number->Reward));
      },
      Ignore);
  qev::QEVMailBox::GetMails(
      [](const std::optional<std::vector<qev::MailBoxItem>>& mails) {
        // A missing list warns, whereas an empty one passes this check and prints nothing.
        if (!mails) {
          SampleConsole::LogWarning("Mails: no readable answer");
          return;
        }
        for (const qev::MailBoxItem& mail : *mails) {
          SampleConsole::Log(engine::json::ToJson(mail));
          const std::string id = mail.id.value_or("");
          const std::string title = mail.title.value_or("");
          // Every listed mail is marked as read. The title is copied into both callbacks, because
          // the list may be gone before the answer comes.
          qev::QEVMailBox::ReadMail(
              id, [title] { SampleConsole::Log("Read mail '" + title + "' success"); },
              [title](std::int64_t, const std::string&) { SampleConsole::LogWarning("Read mail '" + title + "' error"); });
          // Input is submitted only for a mail that asks for it and has not been used yet. The
          // request does not wait for ReadMail to finish.
          if (mail.type == qev::MailContentType::Input && !mail.used) {
            qev::QEVMailBox::SubmitInput(id, kSampleEmail, [] { SampleConsole::Log("Submit Email success"); }, Ignore);
          }
        }
      },
      "vi", Ignore);

  // 16: invites.
  qev::QEVUser::GetInviteCount([](std::int32_t count) { SampleConsole::Log("Inivte Count: " + std::to_string(count)); });

  // 17, 18: the all-time leaderboards.
  qev::QEVLeaderboard::UpdateScore(1000, [] { SampleConsole::Log("Update Score Leaderboard Success"); }, Ignore);
  // The two leaderboard answers are received and dropped; success prints nothing, and neither does
  // failure.
  qev::QEVLeaderboard::GetLeaderBoardGlobal([](const qev::LeaderboardInfo&) {}, Ignore);
  qev::QEVLeaderboard::GetLeaderBoardInCountry([](const qev::LeaderboardInfo&) {}, Ignore);

  // 19: the first active season.
  qev::QEVLeaderboadSeason::GetActiveEventsData(
      [](const std::vector<qev::QEVLeaderboadSeason::EventData>& events) {
        // Without an active season the step ends here; front() on an empty list would be
        // undefined.
        if (events.empty()) return;
        const auto& season = events.front();
        SampleConsole::Log("Event Leaderboard Season: " + engine::json::SerializeObject(season));
        // The score update and the leaderboard request below are sent one after the other without
        // waiting, so the leaderboard may not include the new score yet.
        qev::QEVLeaderboadSeason::UpdateScore(season.id, 1000, [] { SampleConsole::Log("Update Score Leaderboard Season Success"); },
                                              Ignore);
        qev::QEVLeaderboadSeason::GetLeaderBoard(season.id, [](const qev::LeaderboardInfo&) {}, Ignore);
      },
      Ignore);

  // 20: counters; the API sums "2.ClickBuy".
  QEVAnalytics::CounterLog({{"0.Show", 1},
                            {"1.Quit", 1},
                            {"2.ClickBuy", 1},
                            {"3.Success", 1},
                            {"4.Failed", 1},
                            {"4.0PurchasingUnavailable", 5},
                            {"4.1ExistingPurchasePending", 2},
                            {"4.2ProductUnavailable", 2},
                            {"2.ClickBuy", 1}},
                           "inapp_tracking", "auto", "pigy_bank", "3", "7");
}

void QEVSample::VisitFields(engine::FieldVisitor& v) {
  v("score", score);
  v("btnSample", btnSample);
}

ENGINE_COMPONENT(QEVSample);

}  // namespace samples
