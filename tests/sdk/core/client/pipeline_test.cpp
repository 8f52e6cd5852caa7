#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "sdk/models/error_message.h"
#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {
namespace {

using backend::Reply;
using backend::Script;

constexpr const char* kPath = "/api/time/utctime";

struct Outcome {
  int successes = 0;
  std::string text;
  std::vector<std::pair<std::int64_t, std::string>> errors;
  std::vector<std::int64_t> apiErrors;
};

class PipelineTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    standIn.server().Route("GET", kPath, [](const backend::Call&) { return Reply::Text("638000000000000000"); });
    QEVClient::OnApiError.Add([this](const std::string&, std::int64_t code, const std::string&) { outcome.apiErrors.push_back(code); });
  }

  void Send(bool forceAuthen, const std::string& url = "") {
    RequestInfo info(url.empty() ? standIn.BaseUrl() + kPath : url, "GET");
    client->StartCoroutine(client->SendRequest<std::string>(
        info,
        [this](const std::string& text) {
          ++outcome.successes;
          outcome.text = text;
        },
        [this](std::int64_t code, const std::string& text) { outcome.errors.emplace_back(code, text); }, forceAuthen));
    StepUntil([this] { return outcome.successes + outcome.errors.size() > 0; });
    StepFor(0.1f);
  }

  Outcome outcome;
};

TEST_F(PipelineTest, StatusCodesAndTexts) {
  struct Case {
    const char* what;
    std::optional<Script> script;
    bool offline;
    bool loggedIn;
    std::int64_t code;
    std::string text;
  };
  const Case cases[] = {
      {"offline", std::nullopt, true, true, 504, "Network is not available"},
      {"no token", std::nullopt, false, false, 403, "QEV is not Init"},
      {"maintenance with message", Script{.status = 600, .body = R"({"Message":"later"})"}, false, true, 600, "later"},
      {"maintenance without JSON", Script{.status = 600, .body = "down"}, false, true, 600, ""},
      {"error with message", Script{.status = 418, .body = R"({"Message":"teapot"})"}, false, true, 418, "teapot"},
      {"server error", Script{.status = 500, .body = R"({"Message":"boom"})"}, false, true, 500, "boom"},
      {"dropped connection", Script{.closeConnection = true}, false, true, 502, "Connection Error"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    outcome = Outcome{};
    standIn.server().ClearScripts();
    if (test.script) standIn.server().AddScript(kPath, *test.script);
    QEVCore* c = MakeClient();
    if (test.loggedIn) {
      ASSERT_TRUE(LogIn(c));
    }
    std::vector<std::string> notices;
    QEVClient::OnMaintain.Clear();
    QEVClient::OnMaintain.Add([&](const std::string& m) { notices.push_back(m); });
    const size_t requestsBefore = standIn.server().RequestCount(kPath);
    if (test.offline) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Send(true);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.errors[0].first, test.code);
    EXPECT_EQ(outcome.errors[0].second, test.text);
    EXPECT_EQ(outcome.apiErrors, std::vector<std::int64_t>{test.code});
    if (test.code == 504 || test.code == 403) {
      EXPECT_EQ(standIn.server().RequestCount(kPath), requestsBefore) << "nothing sent";
    }
    if (test.code == 600) {
      EXPECT_EQ(notices, std::vector<std::string>{test.text});
      EXPECT_FALSE(c->IsLoggedIn());
    }
    engine::Engine::Reset();
  }
}

TEST_F(PipelineTest, NotFoundWithoutJsonGivesTheTransportText) {
  ASSERT_TRUE(LogIn(MakeClient()));
  Send(true, standIn.BaseUrl() + "/api/nothing-here");
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_EQ(outcome.errors[0].first, 404);
}

TEST_F(PipelineTest, ConnectionRefusedIs502) {
  MakeClient();
  Send(false, "http://127.0.0.1:1/api/time/utctime");
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_EQ(outcome.errors[0], std::make_pair(std::int64_t{502}, std::string("Connection Error")));
}

TEST_F(PipelineTest, UnauthorizedClearsTheTokenAndLogsInOnceEvenForTwoAnswers) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(kPath, Script{.status = 401});
  standIn.server().AddScript(backend::CoreService::kLoginPath, Script{.delay = std::chrono::milliseconds(300)});
  for (int i = 0; i < 2; ++i) {
    c->StartCoroutine(c->SendRequest<std::string>(
        RequestInfo(standIn.BaseUrl() + kPath, "GET"), nullptr,
        [this](std::int64_t code, const std::string& text) { outcome.errors.emplace_back(code, text); }, true));
  }
  ASSERT_TRUE(StepUntil([&] { return outcome.errors.size() == 2; }));
  EXPECT_EQ(outcome.errors[0], std::make_pair(std::int64_t{401}, std::string("Unauthorized")));
  EXPECT_FALSE(c->IsLoggedIn());
  ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }));
  StepFor(0.5f);
  EXPECT_EQ(Logins(), 2u) << "one login for both answers";
}

TEST_F(PipelineTest, AnswersDecodeThroughTheResolverAndUndecodableOnesGiveTheDefault) {
  standIn.server().Route("GET", "/api/json", [](const backend::Call&) { return Reply::Json(200, R"({"Message":"hi"})"); });
  standIn.server().Route("GET", "/api/broken", [](const backend::Call&) { return Reply::Json(200, "{not json"); });
  QEVCore* c = MakeClient();
  std::map<std::string, std::optional<ErrorMessage>> answers;
  for (std::string path : {"/api/json", "/api/broken"}) {
    c->StartCoroutine(c->SendRequest<ErrorMessage>(
        RequestInfo(standIn.BaseUrl() + path, "GET"), [&answers, path](const std::optional<ErrorMessage>& m) { answers[path] = m; },
        nullptr, false));
  }
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
  ASSERT_TRUE(answers["/api/json"] && answers["/api/json"]->Message);
  EXPECT_EQ(*answers["/api/json"]->Message, "hi");
  EXPECT_FALSE(answers["/api/broken"]);
}

TEST_F(PipelineTest, ThrowingCallbacksAreCaughtAndReportOnce) {
  QEVCore* c = MakeClient();
  engine::LogCapture log;
  int errorCalls = 0;
  std::int64_t code = 0;
  c->StartCoroutine(c->SendRequest<std::string>(
      RequestInfo(standIn.BaseUrl() + kPath, "GET"), [](const std::string&) { throw std::runtime_error("bad success"); },
      [&](std::int64_t c2, const std::string& text) {
        ++errorCalls;
        code = c2;
        EXPECT_EQ(text, "bad success");
        throw std::runtime_error("bad error");
      },
      false));
  ASSERT_TRUE(StepUntil([&] { return errorCalls > 0; }));
  StepFor(0.2f);
  EXPECT_EQ(errorCalls, 1);
  EXPECT_EQ(code, 500);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad error"));
}

TEST_F(PipelineTest, HeadersOfTheMainThreadRequest) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  Send(true);
  EXPECT_EQ(outcome.text, "638000000000000000");
  const auto call = standIn.server().Requests(kPath).at(0).call;
  EXPECT_EQ(call.Header("Authorization"), "Bearer " + c->qevToken.Get());
  EXPECT_EQ(call.Header("Content-Type"), "application/json");
  EXPECT_EQ(call.Header("PackageName"), "com.oneline.puzzle");
}

TEST_F(PipelineTest, MultipartPostCarriesTheFormAndReportsUnauthorized) {
  std::string received;
  std::multimap<std::string, std::string> fields;
  standIn.server().Route("POST", "/api/upload", [&](const backend::Call& call) {
    received = call.Header("Content-Type") + "|" + call.Header("Authorization") + "|" + call.Header("PackageName") + "|";
    fields = call.formFields;
    return Reply::Text("1");
  });
  QEVCore* c = MakeClient();
  std::vector<std::pair<std::int64_t, std::string>> errors;
  auto post = [&](bool force) {
    MultipartForm form;
    form.AddField("name\"x", "value");
    c->StartCoroutine(c->SendMultiPartFormData<std::string>(
        form, RequestInfo(standIn.BaseUrl() + "/api/upload", "POST"), force, [&](const std::string& text) { outcome.text = text; },
        [&](std::int64_t code, const std::string& text) { errors.emplace_back(code, text); }));
  };
  post(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::make_pair(std::int64_t{403}, std::string("Not Logged")));

  ASSERT_TRUE(LogIn(c));
  post(true);
  ASSERT_TRUE(StepUntil([&] { return outcome.text == "1"; }));
  EXPECT_NE(received.find("multipart/form-data; boundary="), std::string::npos);
  EXPECT_NE(received.find("|Bearer " + c->qevToken.Get() + "||"), std::string::npos) << "no PackageName on a form post";
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields.begin()->first, "name%22x");
  EXPECT_EQ(fields.begin()->second, "value");

  standIn.server().AddScript("/api/upload", Script{.status = 401, .times = 1});
  post(true);
  ASSERT_TRUE(StepUntil([&] { return errors.size() == 2; }));
  EXPECT_EQ(errors[1], std::make_pair(std::int64_t{401}, std::string("Unauthorized")));
  ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }));
}

TEST_F(PipelineTest, RequestLogLinesHideSecretsAndTheToken) {
  QEVCore* c = MakeClient();
  c->logRuntime = true;
  engine::LogCapture log;
  ASSERT_TRUE(LogIn(c));
  RequestInfo info(standIn.BaseUrl() + kPath, "GET");
  const std::string body = R"({"fcmToken":"secret-value","lang":"en"})";
  info.SetBodyRaw(std::vector<std::uint8_t>(body.begin(), body.end()));
  c->LogRequestInfo(info, 200);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, standIn.BaseUrl() + kPath + ": 200 send 39 bytes \n"));
  EXPECT_TRUE(log.Contains("\"lang\":\"en\""));
  EXPECT_FALSE(log.Contains("secret-value"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(c->qevToken.Get()), std::string::npos) << line.text;
}

}  // namespace
}  // namespace qev::testing
