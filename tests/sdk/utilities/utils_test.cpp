#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/application.h"
#include "sdk/utilities/scene_utils.h"
#include "sdk/utilities/utils.h"

namespace qev {
namespace {

using namespace std::chrono;

class UtilsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Application::Reset();
    Utilities::AndroidPackageSignatures::SetProvider(nullptr);
  }
};

TEST_F(UtilsTest, HexAndDigests) {
  const std::uint8_t bytes[] = {0, 15, 255};
  EXPECT_EQ(Utilities::Utils::ToHexString(bytes), "000fff");
  EXPECT_EQ(Utilities::Utils::ToHexString({}), "");
  EXPECT_EQ(Utilities::Utils::GetSignValidString({}), "d41d8cd98f00b204e9800998ecf8427e");
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(Utilities::Utils::GetSignValidString(abc), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(UtilsTest, PackageNameAndKeyHash) {
  engine::Application::SetIdentity("com.oneline.k", "1", "K");
  EXPECT_EQ(Utilities::Utils::GetPackageName(), "com.oneline.k");
  engine::Application::SetPlatform(engine::RuntimePlatform::WebGLPlayer);
  EXPECT_EQ(Utilities::Utils::GetPackageName(), "");

  std::string askedFor;
  Utilities::AndroidPackageSignatures::SetProvider([&](const std::string& package) {
    askedFor = package;
    return std::vector<std::vector<std::uint8_t>>{{'a', 'b', 'c'}, {'x'}};
  });
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Utilities::Utils::GetKeyhash(), "");
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  EXPECT_EQ(Utilities::Utils::GetKeyhash(), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(askedFor, "com.oneline.k");

  Utilities::AndroidPackageSignatures::SetProvider([](const std::string&) { return std::vector<std::vector<std::uint8_t>>{}; });
  EXPECT_EQ(Utilities::Utils::GetKeyhash(), "");
  Utilities::AndroidPackageSignatures::SetProvider(nullptr);
  EXPECT_EQ(Utilities::Utils::GetKeyhash(), "");
}

TEST_F(UtilsTest, TimeFormats) {
  struct Case {
    int value;
    const char* minutes;
    const char* seconds;
  };
  const Case cases[] = {
      {0, "00:00", "00:00"},     {5, "05:00", "00:05"},     {59, "59:00", "00:59"},
      {60, "1:00:00", "01:00"},  {75, "1:15:00", "01:15"},  {3599, "59:59:00", "59:59"},
      {3600, "60:00:00", "1:00:00"}, {3725, "62:05:00", "1:02:05"}, {-5, "-05:00", "00:-05"},
      {-75, "-1:-15:00", "-01:-15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::FormatTime(c.value), c.minutes) << c.value;
    EXPECT_EQ(Utils::FormatTimeSecond(c.value), c.seconds) << c.value;
  }
  EXPECT_EQ(Utils::FormatTimeSecond(std::numeric_limits<std::int32_t>::min()), "-596523:-14:-08");
}

TEST_F(UtilsTest, HoursMinutesSeconds) {
  EXPECT_EQ(Utils::GetHours(7325.5f), 2);
  EXPECT_EQ(Utils::GetMinutes(7325.5f), 2);
  EXPECT_EQ(Utils::GetSeconds(7325.5f), 5);
  EXPECT_EQ(Utils::GetHours(-7325.5f), -2);
  EXPECT_EQ(Utils::GetSeconds(-65.0f), -5);
  EXPECT_EQ(Utils::GetHours(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Utils::GetSeconds(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(Utils::GetHours(std::numeric_limits<float>::infinity()), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Utils::GetHours(-1e30f), std::numeric_limits<std::int32_t>::min());
}

TEST_F(UtilsTest, SecondsFromTheYear2000) {
  const DateTime jan2 = time_point_cast<Ticks>(sys_days(year(2000) / 1 / 2));
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(jan2), 86400.0);
  EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(time_point_cast<Ticks>(sys_days(year(1970) / 1 / 1))), -946684800.0);
  EXPECT_EQ(Utils::ConvertFromUnixTime(0), time_point_cast<Ticks>(sys_days(year(2000) / 1 / 1)));
  EXPECT_EQ(Utils::ConvertFromUnixTime(86400.5), jan2 + milliseconds(500));
  for (double bad : {-7e10, 3e11, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(Utils::ConvertFromUnixTime(bad), std::out_of_range) << bad;
  }
}

TEST_F(UtilsTest, XorIsItsOwnInverse) {
  const std::u16string input = u"Hello, \u00e9\u4e2d!";
  const std::u16string key = u"k3y";
  const std::u16string once = Utils::XOROperator(input, key);
  EXPECT_NE(once, input);
  EXPECT_EQ(once.size(), input.size());
  EXPECT_EQ(once[0], u'H' ^ u'k');
  EXPECT_EQ(once[3], u'l' ^ u'k');
  EXPECT_EQ(Utils::XOROperator(once, key), input);
  EXPECT_EQ(Utils::XOROperator(input, u""), input);
}

TEST_F(UtilsTest, RandomStrings) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  for (int i = 0; i < 300; ++i) {
    const std::string one = Utils::GenerateRandomString(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(alphabet.find(one[0]), std::string::npos);
    EXPECT_NE(one[0], 'W');
  }
  EXPECT_EQ(Utils::GenerateRandomString(100).size(), 100u);
  for (int bad : {0, -3}) {
    try {
      Utils::GenerateRandomString(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
    }
  }
}

}  // namespace
}  // namespace qev
