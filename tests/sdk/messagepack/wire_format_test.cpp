#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/resolvers/generated_formatters.h"
#include "sdk/resolvers/generated_resolver.h"
#include "sdk/utilities/constants.h"
#include "tests/sdk/wire_bytes.h"

namespace qev {
namespace {

using test::Bytes;
using test::Hex;
using test::ToHex;

class WireFormat : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSdkResolvers(); }
  void TearDown() override {
    Constants::SetLogBatchSize(10);
    Constants::SetDelayTimeSendScore(20);
    Constants::SetDelaySendTimePlay(0);
  }

  template <class T>
  static std::string Encode(const T& value) {
    return ToHex(MessagePackSerializer::Serialize(value));
  }
  template <class T>
  static std::optional<T> Decode(const Bytes& bytes) {
    return MessagePackSerializer::Deserialize<T>(test::Span(bytes));
  }
};

LoginInfo SampleLoginInfo() {
  LoginInfo info;
  info.appId = "app";
  info.deviceId = "dev-1";
  info.version = "1.0.3";
  info.os = 1;
  info.pkName = "com.x.y";
  info.sdkVersion = "1.2.1.1";
  info.deviceName = "phone";
  info.deviceModel = "M1";
  info.deviceType = "Handheld";
  info.operatingSystemFamily = "Other";
  info.processorType = "ARMv7";
  info.processorCount = 8;
  info.systemMemorySize = 3712;
  return info;
}

TEST_F(WireFormat, EventBatchesAreNestedPositionalArrays) {
  EventItem one("e");
  one.AddParameter(Parameter("k", "v"));
  EXPECT_EQ(Encode(std::vector<EventItem>{one}), "91 92 a1 65 91 92 a1 6b a1 76");
  EXPECT_EQ(Encode(EventItem("e")), "92 a1 65 90");
  EXPECT_EQ(Encode(EventItem("e", std::nullopt)), "92 a1 65 c0");
  EXPECT_EQ(Encode(std::vector<EventItem>{}), "90");
}

TEST_F(WireFormat, BatchesOfTenAndFifty) {
  for (std::size_t count : {10u, 50u}) {
    std::vector<EventItem> batch;
    Bytes expected = test::ArrayHeader(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = "level_log" + std::to_string(i);
      EventItem event(name);
      event.AddParameter(Parameter("targetLevel", static_cast<std::int64_t>(i)));
      event.AddParameter(Parameter("utcTime", "638400000000000000"));
      batch.push_back(event);
      test::Append(expected, test::ArrayHeader(2));
      test::Append(expected, test::FixStr(name));
      test::Append(expected, test::ArrayHeader(2));
      test::Append(expected, test::ArrayHeader(2));
      test::Append(expected, test::FixStr("targetLevel"));
      test::Append(expected, test::FixStr(std::to_string(i)));
      test::Append(expected, test::ArrayHeader(2));
      test::Append(expected, test::FixStr("utcTime"));
      test::Append(expected, test::FixStr("638400000000000000"));
    }
    const Bytes actual = MessagePackSerializer::Serialize(batch);
    EXPECT_EQ(ToHex(actual), ToHex(expected)) << count;
    EXPECT_EQ(Decode<std::vector<EventItem>>(actual), batch);
  }
}

TEST_F(WireFormat, LoginInfoIsThirteenElements) {
  EXPECT_EQ(Encode(SampleLoginInfo()),
            "9d a3 61 70 70 a5 64 65 76 2d 31 a5 31 2e 30 2e 33 01 a7 63 6f 6d 2e 78 2e 79 "
            "a7 31 2e 32 2e 31 2e 31 a5 70 68 6f 6e 65 a2 4d 31 a8 48 61 6e 64 68 65 6c 64 "
            "a5 4f 74 68 65 72 a5 41 52 4d 76 37 08 cd 0e 80");
}

TEST_F(WireFormat, LoginResponseWithCurrentTicksUsesUint64) {
  LoginResponse response;
  response.accessToken = "tok";
  response.utcTime = 638400000000000000;
  response.userId = "u1";
  response.isNew = true;
  response.allowTracking = true;
  const std::string bytes = "99 a3 74 6f 6b cf 08 dc 0d 6a e8 9c 00 00 a2 75 31 0a 14 00 c2 c3 c3";
  EXPECT_EQ(Encode(response), bytes);
  EXPECT_EQ(Decode<LoginResponse>(Hex(bytes)), response);
}

TEST_F(WireFormat, IntegersTakeTheirShortestForm) {
  struct Case {
    std::int64_t value;
    const char* bytes;
  };
  const Case cases[] = {
      {0, "00"},
      {127, "7f"},
      {128, "cc 80"},
      {255, "cc ff"},
      {256, "cd 01 00"},
      {65535, "cd ff ff"},
      {65536, "ce 00 01 00 00"},
      {4294967295, "ce ff ff ff ff"},
      {4294967296, "cf 00 00 00 01 00 00 00 00"},
      {-1, "ff"},
      {-32, "e0"},
      {-33, "d0 df"},
      {-128, "d0 80"},
      {-129, "d1 ff 7f"},
      {-32768, "d1 80 00"},
      {-32769, "d2 ff ff 7f ff"},
      {-2147483648LL, "d2 80 00 00 00"},
      {-2147483649LL, "d3 ff ff ff ff 7f ff ff ff"},
  };
  for (const auto& c : cases) {
    LoginResponse response;
    response.accessToken = "";
    response.utcTime = c.value;
    const Bytes bytes = MessagePackSerializer::Serialize(response);
    const std::string hex = ToHex(bytes);
    // 99 a0 <utcTime> a0 0a 14 00 c2 c2 c2
    EXPECT_EQ(hex, std::string("99 a0 ") + c.bytes + " a0 0a 14 00 c2 c2 c2") << c.value;
    EXPECT_EQ(Decode<LoginResponse>(bytes)->utcTime, c.value);
  }
}

TEST_F(WireFormat, TextsTakeTheirShortestForm) {
  struct Case {
    std::size_t length;
    const char* header;
  };
  const Case cases[] = {{0, "a0"}, {31, "bf"}, {32, "d9 20"}, {255, "d9 ff"}, {256, "da 01 00"}, {65536, "db 00 01 00 00"}};
  for (const auto& c : cases) {
    const Parameter parameter("", std::string(c.length, 'x'));
    const Bytes bytes = MessagePackSerializer::Serialize(parameter);
    const std::string header = ToHex(Bytes(bytes.begin() + 2, bytes.begin() + 2 + static_cast<long>(Hex(c.header).size())));
    EXPECT_EQ(header, c.header) << c.length;
    EXPECT_EQ(bytes.size(), 2 + Hex(c.header).size() + c.length);
    EXPECT_EQ(Decode<Parameter>(bytes), parameter);
  }
}

// Short texts are copied in pieces by their length: every length up to past the largest piece.
TEST_F(WireFormat, TextsOfEveryShortLengthKeepTheirBytes) {
  for (std::size_t length = 0; length <= 80; ++length) {
    const Parameter parameter(test::Varied(length), test::Varied(length + 1));
    Bytes expected = test::ArrayHeader(2);
    test::Append(expected, test::Str(parameter.name));
    test::Append(expected, test::Str(parameter.value));
    const Bytes bytes = MessagePackSerializer::Serialize(parameter);
    EXPECT_EQ(ToHex(bytes), ToHex(expected)) << length;
    EXPECT_EQ(Decode<Parameter>(bytes), parameter) << length;
  }
}

TEST_F(WireFormat, MailBoxItemHasSevenElements) {
  MailBoxItem mail;
  mail.id = "m";
  mail.type = MailContentType::Reward;
  mail.createdAt = 300;
  mail.read = true;
  mail.metaData = "not sent";
  EXPECT_EQ(Encode(mail), "97 a1 6d c0 c0 02 c0 c0 cd 01 2c");
  auto back = Decode<MailBoxItem>(Hex("97 a1 6d c0 c0 02 c0 c0 cd 01 2c"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, "m");
  EXPECT_FALSE(back->title);
  EXPECT_EQ(back->type, MailContentType::Reward);
  EXPECT_EQ(back->createdAt, 300);
  EXPECT_FALSE(back->read);
  EXPECT_EQ(back->metaData, "");
  EXPECT_EQ(Decode<std::vector<MailBoxItem>>(Hex("92 97 a1 61 c0 c0 01 c0 c0 00 c0"))->size(), 1u);
}

TEST_F(WireFormat, ShortLoginResponseKeepsTheDefaultsOfConstants) {
  Constants::SetLogBatchSize(25);
  auto response = Decode<LoginResponse>(Hex("93 a3 74 6f 6b 05 a1 75"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->accessToken, "tok");
  EXPECT_EQ(response->utcTime, 5);
  EXPECT_EQ(response->userId, "u");
  EXPECT_EQ(response->logBatchSize, 25);
  EXPECT_EQ(response->delayTimeSendScore, 20);
  EXPECT_EQ(response->delaySendTimePlay, 0);
  EXPECT_FALSE(response->isTest || response->isNew || response->allowTracking);
}

TEST_F(WireFormat, ExtraElementsAreSkippedWhole) {
  // Ten elements, the tenth a nested array; then the next batch element still reads.
  auto response = Decode<LoginResponse>(Hex("9a a0 00 a0 01 02 03 c3 c2 c3 92 91 01 a1 78"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->logBatchSize, 1);
  EXPECT_TRUE(response->isTest);
  EXPECT_TRUE(response->allowTracking);

  auto batch = Decode<std::vector<EventItem>>(Hex("92 93 a1 61 90 92 01 02 92 a1 62 c0"));
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->size(), 2u);
  EXPECT_EQ((*batch)[0].eventName(), "a");
  EXPECT_EQ((*batch)[1].eventName(), "b");
  EXPECT_FALSE((*batch)[1].parameters);
}

TEST_F(WireFormat, TicksReadFromEveryIntegerForm) {
  for (const char* ticks : {"cf 08 dc 0d 6a e8 9c 00 00", "d3 08 dc 0d 6a e8 9c 00 00"}) {
    auto response = Decode<LoginResponse>(Hex(std::string("92 a0 ") + ticks));
    ASSERT_TRUE(response) << ticks;
    EXPECT_EQ(response->utcTime, 638400000000000000) << ticks;
  }
  EXPECT_EQ(Decode<LoginResponse>(Hex("94 a0 00 a0 d0 fb"))->logBatchSize, -5);
  EXPECT_EQ(Decode<LoginResponse>(Hex("94 a0 00 a0 cc 19"))->logBatchSize, 25);
}

TEST_F(WireFormat, NilValuesReadAsAbsentOrEmpty) {
  EXPECT_EQ(Decode<Parameter>(Hex("92 a1 6b c0")), Parameter("k", ""));
  EXPECT_FALSE(Decode<LoginResponse>(Hex("c0")));
  EXPECT_FALSE(Decode<std::vector<EventItem>>(Hex("c0")));
  // A nil record inside a list is dropped.
  EXPECT_EQ(Decode<std::vector<Parameter>>(Hex("92 c0 92 a1 61 a1 62"))->size(), 1u);
}

TEST_F(WireFormat, WrongTypesAndBrokenInputAreErrors) {
  const char* cases[] = {
      "",                                  // nothing at all
      "99 a3 74 6f",                       // truncated text
      "99 a3 74 6f 6b cf 08 dc",           // truncated integer
      "92 c4 01 61 00",                    // bin where a text belongs
      "92 a0 a1 31",                       // text where an integer belongs
      "92 a0 cb 3f f0 00 00 00 00 00 00",  // float where an integer belongs
      "97 a0 00 a0 00 00 00 01",           // integer where a flag belongs
      "94 a0 00 a0 cf 00 00 00 01 00 00 00 00",  // does not fit the 32-bit field
      "92 a0 cf 80 00 00 00 00 00 00 00",  // does not fit the 64-bit field
      "a3 74 6f 6b",                       // not an array
      "dd ff ff ff ff",                    // array count far beyond the input
      "db ff ff ff ff 61",                 // text length far beyond the input
      "81 a0 a0",                          // a map where a record belongs
  };
  for (const char* hex : cases) {
    EXPECT_THROW(Decode<LoginResponse>(Hex(hex)), MessagePackSerializationException) << hex;
  }
  EXPECT_THROW(Decode<LoginInfo>(Hex("91 c0")), MessagePackSerializationException);  // appId is required
  EXPECT_THROW(Decode<EventItem>(Hex("92 a1 65 a1 78")), MessagePackSerializationException);
}

TEST_F(WireFormat, DeepNestingIsRefused) {
  Bytes deep(100000, 0x91);
  deep.push_back(0xc0);
  EXPECT_THROW(Decode<std::vector<EventItem>>(deep), MessagePackSerializationException);
  // Nested records within the limit still read.
  EXPECT_TRUE(Decode<std::vector<EventItem>>(Hex("91 92 a1 65 91 92 a1 6b a1 76")));
}

TEST_F(WireFormat, LoginInfoReadKeepsTheSendersIdentityOnly) {
  const LoginInfo sent = SampleLoginInfo();
  auto read = Decode<LoginInfo>(MessagePackSerializer::Serialize(sent));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->appId, "app");
  EXPECT_EQ(read->deviceId, "dev-1");
  EXPECT_EQ(read->version, "1.0.3");
  EXPECT_EQ(read->os, 1);
  EXPECT_EQ(read->pkName, "com.x.y");
  EXPECT_EQ(read->deviceName, LoginInfo::GetDeviceName());
  EXPECT_EQ(read->deviceModel, LoginInfo::GetDeviceModel());
  EXPECT_EQ(read->processorCount, LoginInfo::GetProcessorCount());
  EXPECT_EQ(read->systemMemorySize, LoginInfo::GetSystemMemorySize());
  EXPECT_EQ(read->sdkVersion, "1.2.1.1");
}

TEST_F(WireFormat, StandardOptionsAloneDoNotKnowTheSdkRecords) {
  const Bytes bytes = Hex("91 a0");
  EXPECT_THROW(MessagePackSerializer::Deserialize<LoginResponse>(test::Span(bytes), MessagePackSerializerOptions::Standard()),
               MessagePackSerializationException);
  EXPECT_EQ(MessagePackSerializer::Deserialize<std::vector<std::string>>(test::Span(bytes), MessagePackSerializerOptions::Standard()),
            std::vector<std::string>{""});
}

}  // namespace
}  // namespace qev
