#include <gtest/gtest.h>

#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {
namespace {

class LifecycleTest : public ClientTest {};

TEST_F(LifecycleTest, ClientCountsRealSecondsAndChoosesMessagePack) {
  QEVCore* c = MakeClient();
  EXPECT_EQ(QEVClient::GetInstance(), c);
  EXPECT_EQ(QEVCore::Instance(), c);
  EXPECT_EQ(c->GetRequestContentType(), RequestContentType::MessagePack);
  engine::Time::SetTimeScale(0);
  StepFor(3.05f);
  EXPECT_EQ(c->TimeCount(), 3);
  EXPECT_EQ(QEVClient::GetSDKVersion(), "1.2.1.1");
}

TEST_F(LifecycleTest, ASecondClientDestroysItselfAndTheFirstKeepsItsState) {
  QEVCore* first = MakeClient();
  ASSERT_TRUE(LogIn(first));
  first->AddLogRequestToQueue(Event("e", 1));
  engine::GameObject* other = engine::GameObject::Create("QEVObject");
  other->AddComponent<QEVCore>();
  const engine::Handle<engine::GameObject> otherHandle(other);
  engine::Engine::Step(1.0f / 60.0f);
  EXPECT_EQ(otherHandle.get(), nullptr);
  EXPECT_EQ(QEVClient::GetInstance(), first);
  EXPECT_TRUE(first->IsLoggedIn());
  EXPECT_EQ(first->requestQueue.Count(), 1u);
}

TEST_F(LifecycleTest, InstanceWithoutAClientMakesADecoyThatARealClientReplaces) {
  engine::LogCapture log;
  QEVCore* decoy = QEVCore::Instance();
  ASSERT_NE(decoy, nullptr);
  EXPECT_TRUE(decoy->isDecoy);
  EXPECT_EQ(decoy->gameObject()->name(), "QEV Decoy");
  EXPECT_EQ(log.Count("QEV is NOT set up!!! Please drag QEVObject to the scene and fill in appId"), 1u);
  EXPECT_EQ(QEVCore::Instance(), decoy);
  decoy->Init();
  StepFor(1.1f);
  EXPECT_EQ(Logins(), 0u) << "a decoy has no appId";
  EXPECT_GE(decoy->TimeCount(), 1);

  const engine::Handle<engine::GameObject> decoyObject(decoy->gameObject());
  QEVCore* real = MakeClient();
  engine::Engine::Step(1.0f / 60.0f);
  EXPECT_EQ(decoyObject.get(), nullptr);
  EXPECT_EQ(QEVCore::Instance(), real);
  EXPECT_FALSE(real->isDecoy);
  ASSERT_TRUE(LogIn(real));
}

TEST_F(LifecycleTest, FixedStepsAdvanceTheScoreTimerAndTheOptionalPlayTimer) {
  QEVCore* c = MakeClient();
  StepFor(21);
  EXPECT_TRUE(c->IsAllowSendScore());
  c->ResetTimeSendScore();
  EXPECT_FALSE(c->IsAllowSendScore());
  EXPECT_EQ(c->timePlay, 0) << "off while DelaySendTimePlay is 0";
  Constants::SetDelaySendTimePlay(5);
  StepFor(3);
  EXPECT_GT(c->timePlay, 2.5f);
  StepFor(2.5f);
  EXPECT_LT(c->timePlay, 1.0f) << "reset once the period is reached";
  Constants::SetDelaySendTimePlay(0);
}

TEST_F(LifecycleTest, AttributionIdIsAskedAtMostSixTimes) {
  QEVCore* c = MakeClient();
  int asked = 0;
  c->SetFunctionGetAdjustId([&] {
    ++asked;
    return std::string();
  });
  StepFor(29, 0.25f);
  EXPECT_EQ(asked, 0);
  StepFor(200, 0.25f);
  EXPECT_EQ(asked, 6);
  EXPECT_EQ(c->GetAdjustId(), "");
}

TEST_F(LifecycleTest, DestroyedClientJoinsItsSendersAndStopsHearingSceneLoads) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(backend::CoreService::kEventBatchPath, backend::Script{.delay = std::chrono::milliseconds(300)});
  for (int i = 0; i < 30; ++i) c->AddLogRequestToQueue(Event("e", i));
  const auto start = std::chrono::steady_clock::now();
  engine::Object::DestroyImmediate(c->gameObject());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(QEVClient::GetInstance(), nullptr);
  EXPECT_EQ(engine::SceneManager::sceneLoaded.size(), 0u);
}

}  // namespace
}  // namespace qev::testing
