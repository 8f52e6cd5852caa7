// Redirects: the main-loop requests follow them only as their policy allows; the thread client
// never follows them; a cancelled exchange ends at once.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/net/curl_support.h"
#include "engine/net/http_client.h"
#include "engine/net/web_request.h"
#include "tests/engine/net/test_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::TestServer;

// Checks redirects from both sides: WebRequest, which follows them under a RedirectPolicy, and
// HttpClient, which hands them back. RedirectRoutes gives a server a redirecting and an echoing
// route, and To builds the address that sends a request from the first to a chosen target. A
// WebRequest moves on through WebRequest::Update, so PumpUntilDone calls it until the request is
// done or the limit passes, and returns false in the latter case. HttpClient blocks instead, which
// is why its cancel test sends from a second thread.
bool PumpUntilDone(WebRequest& request, std::chrono::milliseconds limit = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
    WebRequest::Update();
    std::this_thread::sleep_for(2ms);
  }
  return request.isDone();
}

// "/to?url=U&code=C" answers C with Location U; "/seen" echoes what reached it.
void RedirectRoutes(httplib::Server& server) {
  server.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.get_param_value("code"));
    res.set_header("Location", req.get_param_value("url"));
  });
  server.Post("/to", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.get_param_value("code"));
    res.set_header("Location", req.get_param_value("url"));
  });
  const auto seen = [](const httplib::Request& req, httplib::Response& res) {
    // Reads as method|body|Authorization, with a missing header leaving its part empty:
    // "GET||Bearer t" is a get without a body that still carried its credentials.
    res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("Authorization"), "text/plain");
  };
  server.Get("/seen", seen);
  server.Post("/seen", seen);
}

std::string To(const TestServer& server, const std::string& target, int code) {
  // The target is encoded so that its own "?" and "&" stay inside the url parameter. Without that,
  // a nested To() would spill its code and url into the outer query.
  return server.Url("/to?code=" + std::to_string(code) + "&url=" + httplib::detail::encode_query_param(target));
}

class RedirectTest : public ::testing::Test {
 protected:
  // Requests are locals of the test body and are gone by now, so a count above zero means one
  // stayed registered after its destruction.
  void TearDown() override { EXPECT_EQ(WebRequest::runningCount(), 0u); }
  TestServer home_{RedirectRoutes};
  TestServer other_{RedirectRoutes};
};

TEST_F(RedirectTest, FollowedOnlyAsThePolicyAllows) {
  struct Case {
    const char* what;
    int maxRedirects;
    bool allowOther;
    bool toOther;
    int code;
    const char* method;
    WebRequestResult result;
    std::string seen;  // what the target received
  };
  const Case cases[] = {
      {"no policy: the 3xx is a failure", 0, false, false, 302, "GET", WebRequestResult::ProtocolError, ""},
      {"same origin allowed", 2, false, false, 302, "GET", WebRequestResult::Success, "GET||Bearer t"},
      {"another host without a rule", 2, false, true, 302, "GET", WebRequestResult::ProtocolError, ""},
      {"another host the rule allows, credentials kept back", 2, true, true, 302, "GET", WebRequestResult::Success, "GET||"},
      {"302 turns a post into a bodiless get", 2, false, false, 302, "POST", WebRequestResult::Success, "GET||Bearer t"},
      {"307 keeps the post and its body", 2, false, false, 307, "POST", WebRequestResult::Success, "POST|body|Bearer t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = (c.toOther ? other_ : home_).Url("/seen");
    WebRequest request(To(home_, target, c.code), c.method);
    request.SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
    request.SetRequestHeader("Authorization", "Bearer t");
    if (std::string(c.method) == "POST") request.SetBody({'b', 'o', 'd', 'y'});
    RedirectPolicy policy;
    policy.maxRedirects = c.maxRedirects;
    // The prefix ends in "/" after the port, so a rule for port 5000 does not also match 50001.
    // Left empty, allowTarget means there is no rule for other origins.
    if (c.allowOther) policy.allowTarget = [&](const std::string& url) { return url.starts_with(other_.Url("/")); };
    request.SetRedirectPolicy(policy);
    request.Send();
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.result(), c.result) << request.error();
    if (c.result == WebRequestResult::Success) {
      EXPECT_EQ(request.downloadHandler()->text(), c.seen);
      EXPECT_EQ(request.finalUrl(), target);
    } else {
      // A redirect that is not followed leaves its own 3xx as the response.
      EXPECT_EQ(request.responseCode(), c.code);
      EXPECT_NE(request.error().find("Redirect not followed"), std::string::npos) << request.error();
    }
  }
}

TEST_F(RedirectTest, ChainsStopAtTheLimit) {
  const std::string last = home_.Url("/seen");
  // Two hops are needed to reach "/seen", the first "/to" leading to a second. The limit of 1 is
  // spent on reaching the second, whose 302 is then the final response.
  WebRequest request(To(home_, To(home_, last, 302), 302), "GET");
  request.SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
  RedirectPolicy policy;
  policy.maxRedirects = 1;
  request.SetRedirectPolicy(policy);
  request.Send();
  ASSERT_TRUE(PumpUntilDone(request));
  EXPECT_EQ(request.result(), WebRequestResult::ProtocolError);
  EXPECT_EQ(request.responseCode(), 302);
}

TEST(RedirectRules, NeverDownToHttpNorOutsideTheRule) {
  // Accepts every target, so the cases refused with this rule in place are refused for their
  // scheme: https down to http, ftp and file.
  const std::function<bool(const std::string&)> anyHost = [](const std::string&) { return true; };
  struct Case {
    const char* from;
    const char* to;
    bool withRule;
    bool allowed;
  };
  for (const Case& c : {Case{"https://a.test/x", "http://a.test/y", true, false}, Case{"https://a.test/x", "https://b.test/y", true, true},
                        Case{"http://a.test/x", "https://a.test/y", false, false}, Case{"http://a.test/x", "http://a.test:80/y", false, true},
                        Case{"http://a.test/x", "http://b.test/y", false, false}, Case{"http://a.test/x", "ftp://a.test/y", true, false},
                        Case{"http://a.test/x", "file:///etc/passwd", true, false}}) {
    EXPECT_EQ(net_detail::RedirectAllowed(c.from, c.to, c.withRule ? anyHost : std::function<bool(const std::string&)>()), c.allowed) << c.from << " -> " << c.to;
  }
}

TEST(HttpClientRedirects, AreReturnedAsTheyCame) {
  TestServer home(RedirectRoutes);
  // "/seen" would answer 200, so a 307 here proves the client did not go there.
  const HttpResponse response = HttpClient(5s).Send({"POST", To(home, home.Url("/seen"), 307), {}, {'x'}});
  ASSERT_TRUE(response.answered()) << response.error;
  EXPECT_EQ(response.status, 307);
  EXPECT_FALSE(response.isSuccessStatus());
}

TEST(HttpClientCancel, EndsAHeldExchangeAtOnceAndRefusesLaterOnes) {
  TestServer server;
  HttpCancel cancel;
  // Atomic because this thread reads it while the sender may write it; held is plain and is read
  // only after the join.
  std::atomic<bool> ended{false};
  HttpResponse held;
  std::thread sender([&] {
    held = HttpClient(30s).Send({"GET", server.Url("/held"), {}, {}}, &cancel);
    ended = true;
  });
  // Waits until the handler is really holding the request, so that Cancel() meets a running
  // exchange and not one still to start.
  EXPECT_TRUE(server.WaitUntilHolding());
  EXPECT_FALSE(ended);
  cancel.Cancel();
  sender.join();
  // Neither the 30 s timeout nor a late answer gives this result; only the cancel does.
  EXPECT_EQ(held.failure, HttpResponse::Failure::Cancelled);
  server.Release();
  // The same cancel object stays cancelled: "/hello" would answer at once, yet the exchange is
  // refused.
  const HttpResponse later = HttpClient(30s).Send({"GET", server.Url("/hello"), {}, {}}, &cancel);
  EXPECT_EQ(later.failure, HttpResponse::Failure::Cancelled);
}

}  // namespace
}  // namespace engine
