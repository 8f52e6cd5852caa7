// The backend a run's SDK talks to: a named one, or the stand-in started in the process.

#include <gtest/gtest.h>

#include "app/runner/sdk_backend.h"
#include "backend/standin_backend.h"
#include "sdk/utilities/domain_helper.h"

namespace app {
namespace {

class SdkBackendTest : public ::testing::Test {
 protected:
  // The domains are static members of DomainHelper, shared by the whole process, so a test that
  // redirected them must put them back or later tests would see its address.
  void TearDown() override { qev::DomainHelper::ResetToBuiltIn(); }
};

TEST_F(SdkBackendTest, ANamedBackendTakesEveryHostAndNoStandInStarts) {
  SdkBackend b;
  std::string error;
  ASSERT_TRUE(b.Use("http://127.0.0.1:4100", nullptr, error)) << error;
  EXPECT_EQ(b.standIn(), nullptr);
  EXPECT_EQ(std::string(qev::DomainHelper::domainAnalytic), "http://127.0.0.1:4100");
  EXPECT_EQ(std::string(qev::DomainHelper::domainQEVConfig), "http://127.0.0.1:4100");
  b.Stop();
  // Stop must take the redirection back; otherwise the domain would still name this backend after
  // the run.
  EXPECT_NE(std::string(qev::DomainHelper::domainQEVConfig), "http://127.0.0.1:4100");
}

TEST_F(SdkBackendTest, ABackendOutsideTheHostRulesIsRefused) {
  // A plain http name that is not loopback, a scheme other than http or https, and an https
  // address with a path after the host.
  for (const char* url : {"http://backend.test", "ftp://127.0.0.1", "https://backend.test/path"}) {
    SdkBackend b;
    std::string error;
    EXPECT_FALSE(b.Use(url, nullptr, error)) << url;
    EXPECT_NE(error.find(url), std::string::npos) << error;
  }
}

TEST_F(SdkBackendTest, TheStandInIsSeededThenServesOnLoopback) {
  SdkBackend b;
  std::string error;
  bool seeded = false;
  ASSERT_TRUE(b.Use(std::nullopt,
                    [&](backend::StandInBackend&, std::string&) {
                      seeded = true;
                      return true;
                    },
                    error))
      << error;
  ASSERT_NE(b.standIn(), nullptr);
  EXPECT_TRUE(seeded);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the port open.
  EXPECT_EQ(b.baseUrl().rfind("http://127.0.0.1:", 0), 0u) << b.baseUrl();
  EXPECT_EQ(std::string(qev::DomainHelper::domainQEV), b.baseUrl());

  SdkBackend refused;
  EXPECT_FALSE(refused.Use(std::nullopt,
                           [](backend::StandInBackend&, std::string& why) {
                             why = "no seed file";
                             return false;
                           },
                           error));
  EXPECT_NE(error.find("no seed file"), std::string::npos) << error;
  EXPECT_EQ(refused.standIn(), nullptr);
}

}  // namespace
}  // namespace app
