#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.h"
#include "sdk/models/app_info.h"
#include "sdk/models/config_response.h"
#include "sdk/models/counter_item.h"
#include "sdk/models/user_properties.h"
#include "sdk/resolvers/generated_resolver.h"
#include "sdk/resolvers/qev_request_resolver.h"

namespace qev {
namespace {

TEST(RequestBodies, BatchesAndLoginAreMessagePack) {
  RegisterSdkResolvers();
  const QEVRequestResolver resolver;
  const IQEVRequestResolver& contract = resolver;

  RequestInfo batch("https://a.example/api/analytic/log/event/batch", "POST");
  EventItem event("e");
  event.AddParameter(Parameter("k", "v"));
  contract.Resolve(batch, std::vector<EventItem>{event});
  EXPECT_EQ(batch.contentType, "application/x-msgpack");
  EXPECT_EQ(batch.bodyRaw, (std::vector<std::uint8_t>{0x91, 0x92, 0xa1, 'e', 0x91, 0x92, 0xa1, 'k', 0xa1, 'v'}));
  EXPECT_EQ(batch.GetDataString(), "");

  RequestInfo login("https://a.example/api/auth/sdk/login", "POST");
  LoginInfo info;
  contract.Resolve(login, info);
  EXPECT_EQ(login.contentType, "application/x-msgpack");
  ASSERT_FALSE(login.bodyRaw.empty());
  EXPECT_EQ(login.bodyRaw[0], 0x9d);
}

TEST(RequestBodies, JsonModelsKeepTheContentTypeAndTheirOwnFields) {
  const QEVRequestResolver resolver;
  RequestInfo request("https://a.example/x", "POST");
  const CounterItem counter("Main", 1);
  const ISerializableObject& model = counter;
  resolver.Resolve(request, model);
  EXPECT_EQ(request.contentType, "application/json");
  EXPECT_EQ(request.GetDataString(), R"({"paramterName":"Main","value":1})");

  request.SetContentType("text/plain");
  resolver.Resolve(request, model);
  EXPECT_EQ(request.contentType, "text/plain");
  EXPECT_EQ(request.GetDataString(), "");
}

TEST(JsonBodies, ConfigAnswerThroughTheObjectMapper) {
  std::string error;
  auto config = engine::json::DeserializeObject<ConfigResponse>(
      R"({"environment":1,"data":"d","enableLogError":true,"eventTypes":{"level_log":0,"ads_log":1},)"
      R"("domains":{"game":"https://g.example"},"other":5})",
      &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->environment, Environment::Development);
  EXPECT_EQ(config->data, "d");
  EXPECT_TRUE(config->enableLogError);
  EXPECT_EQ(config->eventTypes.at("level_log"), analytics::EventType::SendNow);
  EXPECT_EQ(config->eventTypes.at("ads_log"), analytics::EventType::SendBatch);
  EXPECT_EQ(config->domains.at("game"), "https://g.example");

  auto defaults = engine::json::DeserializeObject<ConfigResponse>("{}");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->environment, Environment::Production);
  EXPECT_FALSE(defaults->data);
  EXPECT_TRUE(defaults->eventTypes.empty());

  EXPECT_FALSE(engine::json::DeserializeObject<ConfigResponse>(R"({"domains":["x"]})"));
}

TEST(JsonBodies, PlainReaderGivesConfigMapsNoEntries) {
  auto config = engine::json::FromJson<ConfigResponse>(
      R"({"environment":1,"data":"d","enableLogError":true,"eventTypes":{"a":0},"domains":{"game":"https://g.example"}})");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->environment, Environment::Development);
  EXPECT_EQ(config->data, "d");
  EXPECT_TRUE(config->enableLogError);
  EXPECT_TRUE(config->eventTypes.empty());
  EXPECT_TRUE(config->domains.empty());
}

TEST(JsonBodies, UserPropertiesKeepTheServersOrder) {
  auto properties = engine::json::DeserializeObject<UserProperties>(
      R"({"data":{"scene":"Main","lang":"en","coins":3},"iapRevenue":1.5,"iapCount":2,"maxIAP":1,"avgIAP":0.75})");
  ASSERT_TRUE(properties);
  ASSERT_TRUE(properties->data);
  EXPECT_EQ(properties->data->begin()->first, "scene");
  EXPECT_EQ(properties->data->at("coins"), 3);
  EXPECT_DOUBLE_EQ(properties->iapRevenue, 1.5);
  EXPECT_EQ(properties->iapCount, 2);
  EXPECT_DOUBLE_EQ(properties->avgIAP, 0.75);
}

TEST(JsonBodies, TesterReportMembersInOrderWithAbsentPartsAsNull) {
  AppInfo info;
  info.SetMAXInfo(MAXInfo(" key ", "12.1 ", {MAXInfo::MAXAdUnit(" unit ", MAXInfo::MAXAdFormat::Rewarded)}));
  info.SetAdjustInfo(AdjustInfo(" tok ", " sandbox ", " 4.0"));
  info.packageName = "com.x";
  info.keyhash = "";
  EXPECT_EQ(engine::json::SerializeObject(info),
            R"({"adjustInfo":{"appTokenKey":"tok","environment":" sandbox ","sdkVersion":"4.0"},"ironSourceInfo":null,)"
            R"("maxInfo":{"sdkKey":"key","sdkVersion":"12.1","adUnits":[{"adUnitId":"unit","adFormat":5}]},)"
            R"("admobInfo":null,"facebookInfo":null,"packageName":"com.x","keyhash":""})");

  info.SetAdmobInfo(AdmobInfo(" ca-app ", {AdmobInfo::AdmobAdUnit("u2 ", AdmobInfo::AdmobAdFormat::RewardedIntersitial)}));
  info.SetFacebookInfo(FacebookInfo(" id ", " t "));
  info.SetIronSourceInfo(IronSourceInfo(" ik ", "7"));
  const std::string text = engine::json::SerializeObject(info);
  EXPECT_NE(text.find(R"("ironSourceInfo":{"appKey":"ik","sdkVersion":"7"})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("admobInfo":{"admobAppId":"ca-app","adUnits":[{"adUnitId":"u2","adFormat":6}]})"), std::string::npos);
  EXPECT_NE(text.find(R"("facebookInfo":{"appId":" id ","clientToken":" t "})"), std::string::npos);
}

}  // namespace
}  // namespace qev
