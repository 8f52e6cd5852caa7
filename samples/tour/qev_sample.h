#pragma once
// The SDK API tour: starts the SDK session when its scene starts, binds keys to the ranking-event
// and stopwatch APIs, and, from its scene's button, calls every analytics log kind and the user,
// time, gift-code, mail-box, leaderboard and season APIs one after the other with sample arguments,
// writing every answer to the console.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/local_clock.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "sdk/events/qev_event_progress.h"
#include "sdk/events/qev_event_timeline.h"
#include "sdk/events/qev_leaderboad_season.h"

namespace samples {

class QEVSample : public engine::Component {
 public:
  // The sample app's progress event at the backend, and the address an input mail is answered with.
  static constexpr const char* kProgressEventId = "65f1c2a9e4b0d3a7c8e91b20";
  static constexpr const char* kSampleEmail = "player@example.com";

  int score = 700;
  // The scene's button that runs the tour.
  engine::Handle<engine::Button> btnSample;

  engine::Routine DelayRun(std::function<void()> action, float delay);
  // What the SDK's score pace does to a score sent now.
  static std::string ScorePace(int score);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Sample();
  engine::Routine IEDelay();
  engine::Routine StartSession();
  void OnProgressEventsFinished(const std::vector<qev::QEVEventProgress::EventFinishedData>& events);
  void OnTimelineEventsFinished(const std::vector<qev::QEVEventTimeline::EventFinishedData>& events);

  std::uint64_t maintainToken_ = 0;
  bool subscribed_ = false;
};

}  // namespace samples
