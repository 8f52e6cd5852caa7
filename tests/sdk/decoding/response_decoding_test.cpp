/*
 * Decodes raw answer bytes through QEVSerializer and the response resolver and checks both the
 * value and the error lines logged on the way. The target type decides the format: text is taken
 * as it is, the login answer is MessagePack, and records and the mail list are JSON. An empty body
 * also depends on the type, giving an empty string, an empty list or nothing, and only the login
 * answer logs an error for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "sdk/decoding/qev_serializer.h"
#include "sdk/decoding/response_resolver.h"
#include "sdk/extension/json_helper.h"
#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/models/error_message.h"
#include "sdk/models/update_info.h"
#include "sdk/resolvers/generated_resolver.h"
#include "tests/sdk/wire_bytes.h"

namespace qev {
namespace {

test::Bytes Text(std::string_view text) { return test::Bytes(text.begin(), text.end()); }

class ResponseDecoding : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSdkResolvers(); }

  template <class T>
  Nullable<T> Decode(const test::Bytes& bytes) {
    return QEVSerializer::Deserialize<T>(test::Span(bytes), resolver_);
  }
  // Each comparison adds 0 or 1, so this counts the error lines captured since the last Clear.
  std::size_t ErrorLines() const {
    std::size_t n = 0;
    for (const auto& line : log_.Lines()) n += line.level == engine::LogLevel::Error;
    return n;
  }

  ResponseResolver resolver_{std::make_shared<QEVResponseResolver>()};
  engine::LogCapture log_;
};

TEST_F(ResponseDecoding, TextAnswersNeverFail) {
  EXPECT_EQ(Decode<std::string>({}), "");
  EXPECT_EQ(Decode<std::string>(test::Hex("31 32 33")), "123");
  // The bytes c3 a9 are a valid two-byte character and stay. The byte ff cannot occur in UTF-8 and
  // becomes the replacement character ef bf bd. The literal is split so that "a" is not read as
  // another hex digit of the escape.
  EXPECT_EQ(Decode<std::string>(test::Hex("c3 a9 ff 61")), "\xc3\xa9\xef\xbf\xbd" "a");
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(ResponseDecoding, LoginAnswerIsMessagePack) {
  LoginResponse sent;
  sent.accessToken = "secret-token";
  sent.utcTime = 638400000000000000;
  const auto decoded = Decode<LoginResponse>(MessagePackSerializer::Serialize(sent));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, sent);
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(ResponseDecoding, UndecodableLoginAnswerGivesNothingAndOneLine) {
  struct Case {
    const char* name;
    test::Bytes body;
  };
  // In MessagePack the opening brace of the JSON text is the small integer 123, not an array. The
  // truncated body announces nine elements and then a three-byte string of which one byte is
  // there.
  const Case cases[] = {
      {"json", Text(R"({"accessToken":"x"})")},
      {"empty", {}},
      {"truncated", test::Hex("99 a3 74")},
  };
  for (const auto& c : cases) {
    log_.Clear();
    EXPECT_FALSE(Decode<LoginResponse>(c.body)) << c.name;
    ASSERT_EQ(ErrorLines(), 1u) << c.name;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the detail after it open.
    EXPECT_EQ(log_.Lines()[0].text.rfind("Failed to QEVSerializer Deserialize QEV.Models.LoginResponse error: $", 0), 0u)
        << log_.Lines()[0].text;
  }
}

TEST_F(ResponseDecoding, RecordAnswersUseThePlainJsonReader) {
  // "Version" differs from the member by case alone and is ignored like the unknown "extra"; the
  // absent message stays unset.
  auto info = Decode<UpdateInfo>(Text(R"({"forceUpdate":1,"Version":"9","link":"https://x","extra":[1]})"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->forceUpdate, 1);
  EXPECT_FALSE(info->version);  // member names match with their exact case
  EXPECT_FALSE(info->message);
  EXPECT_EQ(info->link, "https://x");

  // For a record an empty body means no value and is no error, unlike for the login answer.
  EXPECT_FALSE(Decode<UpdateInfo>({}));
  EXPECT_EQ(ErrorLines(), 0u);

  EXPECT_FALSE(Decode<ErrorMessage>(Text("<html>502</html>")));
  ASSERT_EQ(ErrorLines(), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Failed to QEVSerializer Deserialize QEV.Models.ErrorMessage error: $"));
}

TEST_F(ResponseDecoding, MailListIsABareJsonArray) {
  EXPECT_EQ(Decode<std::vector<MailBoxItem>>({}), std::vector<MailBoxItem>{});
  auto mails = Decode<std::vector<MailBoxItem>>(
      Text(R"([{"id":"a","type":2,"createdAt":7,"read":true},{"id":"b","metaData":"m"}])"));
  ASSERT_TRUE(mails);
  ASSERT_EQ(mails->size(), 2u);
  EXPECT_EQ((*mails)[0].id, "a");
  EXPECT_EQ((*mails)[0].type, MailContentType::Reward);
  EXPECT_TRUE((*mails)[0].read);
  EXPECT_EQ((*mails)[1].metaData, "m");
  EXPECT_EQ(ErrorLines(), 0u);

  // An object where the array should be gives nothing, and the logged type name carries the array
  // brackets.
  EXPECT_FALSE(Decode<std::vector<MailBoxItem>>(Text("{\"id\":1}")));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Deserialize QEV.Models.MailBoxItem[] error: $"));
}

TEST_F(ResponseDecoding, NumbersAreNotJsonRecords) {
  // The valid number 5 is not read: the result is 0 together with an error line.
  EXPECT_EQ(Decode<int>(Text("5")), 0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Deserialize System.Int32 error: $"));
}

TEST_F(ResponseDecoding, TableHandsOutItsDecoders) {
  // Text gets a new decoder per request, while the login and mail list decoders are shared.
  EXPECT_NE(resolver_.GetFormatter<std::string>(), resolver_.GetFormatter<std::string>());
  EXPECT_EQ(resolver_.GetFormatter<LoginResponse>(), resolver_.GetFormatter<LoginResponse>());
  EXPECT_EQ(resolver_.GetFormatter<std::vector<MailBoxItem>>(), resolver_.GetFormatter<std::vector<MailBoxItem>>());
  // The lookup by runtime type finds nothing for a plain record; the typed call supplies the JSON
  // decoder instead.
  EXPECT_FALSE(resolver_.GetFormatter(typeid(UpdateInfo)));
  EXPECT_TRUE(std::dynamic_pointer_cast<const formatters::JsonFormatter<UpdateInfo>>(resolver_.GetFormatter<UpdateInfo>()));
}

TEST(JsonHelperTest, ArraysTravelInsideAnItemsObject) {
  EXPECT_TRUE(JsonHelper::ArrayFromJson<MailBoxItem>("[]").empty());
  EXPECT_THROW(JsonHelper::ArrayFromJson<MailBoxItem>("[{]"), engine::json::Error);
  // The text has to be one whole array, so a valid array with more members after it is refused.
  EXPECT_THROW(JsonHelper::ArrayFromJson<MailBoxItem>("[], \"x\": {"), engine::json::Error);
  for (const char* other : {"null", "3", "\"[]\"", "{}", "false"}) {
    EXPECT_THROW(JsonHelper::ArrayFromJson<MailBoxItem>(other), engine::json::Error) << other;
  }

  UpdateInfo a;
  a.forceUpdate = 1;
  UpdateInfo b;
  b.version = "2";
  // Unset members are written as null and a zero forceUpdate is written too; none is left out.
  EXPECT_EQ(JsonHelper::ArrayToJsonString(std::vector<UpdateInfo>{a, b}),
            R"({"Items":[{"forceUpdate":1,"version":null,"message":null,"link":null},)"
            R"({"forceUpdate":0,"version":"2","message":null,"link":null}]})");
}

}  // namespace
}  // namespace qev
