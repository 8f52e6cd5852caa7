#pragma once
// Small samples of one SDK service each: task durations driven by the keyboard, the device facts
// the SDK reads, and an event-batch tester with two buttons. CustomObject is a plain record that
// shows which field kinds a game's own records may hold; nothing reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/local_clock.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"

namespace samples {

class QEVDurationSample : public engine::Component {
 public:
  std::string currentLevel = "1";
  std::vector<std::string> taskNames{"quest_1", "quest_2", "quest_3"};

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pauseStatus) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine WaitForLogin();
  void LogDuration(const std::string& task);
};

// Writes the device facts to the console on its first frame.
class Test : public engine::Component {
 public:
  void Start() override;
};

// Logs in and queues two level events on its buttons, and says on the console what came of it: the
// login or its failure, the events queued and waiting, the events that left the queue, failed requests.
class TestEventBatch : public engine::Component {
 public:
  engine::Handle<engine::Button> btnLogin;
  engine::Handle<engine::Button> btnSendEvent;

  void Login();
  void SendEvent();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // Events in the client's queues, waiting to be sent.
  static std::size_t WaitingEvents();

  std::uint64_t loginToken_ = 0;
  std::uint64_t apiErrorToken_ = 0;
  bool subscribed_ = false;
  std::size_t waiting_ = 0;
};

class CustomObject {
 public:
  const std::string& GetAddress() const { return address_; }
  void SetAddress(std::string value) { address_ = std::move(value); }
  std::int32_t GetAge() const { return age_; }
  void SetAge(std::int32_t value) { age_ = value; }
  engine::LocalDateTime GetBirthDay() const { return birthDay_; }
  void SetBirthDay(engine::LocalDateTime value) { birthDay_ = value; }
  bool GetIsMale() const { return isMale_; }
  void SetIsMale(bool value) { isMale_ = value; }
  std::int64_t GetUpdateTime() const { return updateTime_; }
  void SetUpdateTime(std::int64_t value) { updateTime_ = value; }
  const std::vector<std::int32_t>& GetProgress() const { return progress_; }
  void SetProgress(std::vector<std::int32_t> value) { progress_ = std::move(value); }

 private:
  std::string address_;
  std::int32_t age_ = 0;
  engine::LocalDateTime birthDay_{};
  bool isMale_ = false;
  std::int64_t updateTime_ = 0;
  std::vector<std::int32_t> progress_;
};

}  // namespace samples
