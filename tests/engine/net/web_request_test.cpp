// The main-loop HTTP facility against a loopback server, pumped by hand as the frame loop would.
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/net/stall_timer.h"
#include "tests/engine/net/test_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::TestServer;

// One "frame" of the main loop.
void Frame() {
  // Requests advance inside Update, on the calling thread; the short sleep gives the server time
  // and keeps the loop from spinning.
  WebRequest::Update();
  std::this_thread::sleep_for(2ms);
}

// The limit keeps a request that never ends from hanging the test: the loop then stops and false
// is returned. A request that is already done returns true without a frame.
bool PumpUntilDone(WebRequest& request, std::chrono::milliseconds limit = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) Frame();
  return request.isDone();
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Runs after the test body has destroyed its requests, so anything still counted was not
  // released.
  void TearDown() override { EXPECT_EQ(WebRequest::runningCount(), 0u); }
  TestServer server_;
};

TEST_F(WebRequestTest, GetDeliversStatusHeadersAndBody) {
  auto request = WebRequest::Get(server_.Url("/hello"));
  EXPECT_FALSE(request->isDone());
  request->Send();
  ASSERT_TRUE(PumpUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->reasonPhrase(), "OK");
  EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
  EXPECT_EQ(request->downloadHandler()->text(), "hello world");
  EXPECT_TRUE(request->downloadHandler()->isDone());
  EXPECT_EQ(request->downloadProgress(), 1.0f);
}

// A body longer than the request allows ends it as a connection error, whether its length was
// announced or not; without a limit, and under the default one, it arrives whole.
TEST_F(WebRequestTest, BodiesBeyondTheLimitAreRefused) {
  // This request is never sent; it is only made to read the default limit.
  EXPECT_EQ(WebRequest::Get("x")->maxBodyBytes(), WebRequest::kDefaultMaxBodyBytes);
  struct Case {
    const char* what;
    std::string url;
    std::uint64_t limit;
    bool refused;
  };
  const std::vector<std::uint8_t> payload(5000, 'p');
  // "/echo" sends the 5000 bytes back with their length announced, "/chunked" sends 10000 without
  // one. The limit is inclusive: 5000 bytes pass under 5000 and fail under 4999. Zero turns the
  // limit off.
  const Case cases[] = {
      {"announced, over", server_.Url("/echo"), 4999, true},     {"announced, at", server_.Url("/echo"), 5000, false},
      {"chunked, over", server_.Url("/chunked"), 9999, true},    {"chunked, no limit", server_.Url("/chunked"), 0, false},
      {"chunked, default", server_.Url("/chunked"), WebRequest::kDefaultMaxBodyBytes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto request = std::make_unique<WebRequest>(c.url, c.url.ends_with("/echo") ? "POST" : "GET");
    // A request built through the constructor is given its handler here, whereas the ones from
    // WebRequest::Get are used without this step.
    request->SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
    if (c.url.ends_with("/echo")) request->SetBody(payload);
    request->SetMaxBodyBytes(c.limit);
    request->Send();
    ASSERT_TRUE(PumpUntilDone(*request));
    if (c.refused) {
      EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
      EXPECT_NE(request->error().find("larger than the limit of " + std::to_string(c.limit) + " bytes"), std::string::npos) << request->error();
    } else {
      EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
      EXPECT_EQ(request->downloadHandler()->data().size(), c.url.ends_with("/echo") ? 5000u : 10000u);
    }
  }
}

TEST_F(WebRequestTest, MethodsHeadersAndRawBodiesReachTheServer) {
  struct Case {
    const char* method;
    std::string body;
    const char* contentType;
  };
  // The control bytes show that a body travels as raw bytes. The escape \x02 ends before "payload"
  // because "p" is no hex digit; a text starting with a to f would be swallowed into it.
  for (const Case& c : {Case{"POST", "\x01\x02payload", "application/x-msgpack"}, Case{"PUT", "{}", "application/json"},
                        Case{"DELETE", "", "application/json"}, Case{"GET", "", "application/json"}}) {
    WebRequest request(server_.Url("/echo"), c.method);
    request.SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
    // For DELETE and GET this sets an empty body, which must neither fail the request nor keep its
    // Content-Type from arriving.
    request.SetBody(std::vector<std::uint8_t>(c.body.begin(), c.body.end()));
    EXPECT_TRUE(request.SetRequestHeader("X-Test", "value 1"));
    EXPECT_TRUE(request.SetRequestHeader("Content-Type", c.contentType));
    request.Send();
    ASSERT_TRUE(PumpUntilDone(request)) << c.method;
    EXPECT_EQ(request.result(), WebRequestResult::Success) << c.method << " " << request.error();
    EXPECT_EQ(request.GetResponseHeader("X-Method"), c.method);
    EXPECT_EQ(request.GetResponseHeader("X-Test"), "value 1");
    EXPECT_EQ(request.GetResponseHeader("X-Content-Type"), c.contentType);
    EXPECT_EQ(request.downloadHandler()->text(), c.body) << c.method;
  }
}

TEST_F(WebRequestTest, HeadersThatWouldSplitTheRequestAreRefused) {
  // Has to exist before the refused calls, since it is their log output that is checked.
  LogCapture log;
  WebRequest request(server_.Url("/echo"), "GET");
  request.SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
  // A CR LF inside the value would end this header and start another one, so the whole header is
  // refused. The name below fails for its space.
  EXPECT_FALSE(request.SetRequestHeader("X-Test", "a\r\nX-Injected: 1"));
  EXPECT_FALSE(request.SetRequestHeader("Bad Name", "v"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[WebRequest] Header not set"));
  // The log reports the refusal without repeating the refused value.
  EXPECT_FALSE(log.Contains("X-Injected"));
  // A refused header does not spoil the request: it still completes, and the echoed X-Test is
  // empty because nothing was set.
  request.Send();
  ASSERT_TRUE(PumpUntilDone(request));
  EXPECT_EQ(request.GetResponseHeader("X-Test"), "");
}

TEST_F(WebRequestTest, ErrorStatusesAreProtocolErrorsWithTheirBody) {
  for (auto [path, code, text] : {std::tuple{"/missing", 404L, "HTTP/1.1 404 Not Found"},
                                  std::tuple{"/teapot", 418L, "HTTP/1.1 418 I'm a teapot"}}) {
    auto request = WebRequest::Get(server_.Url(path));
    request->Send();
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->responseCode(), code);
    // For an error status the error text is the status line, while the body still reaches the
    // download handler.
    EXPECT_EQ(request->error(), text);
    EXPECT_FALSE(request->downloadHandler()->text().empty());
  }
}

TEST_F(WebRequestTest, TransportFailuresAreConnectionErrors) {
  struct Case {
    std::string url;
    std::chrono::milliseconds timeout;
    const char* error;
  };
  // An empty error text matches any message, as find("") returns 0; those cases rely on the check
  // that the error is not empty. "onnect" fits both "Connect" and "connect".
  const std::vector<Case> cases = {
      {server_.Url("/held"), 200ms, "timed out"},
      {server_.Url("/dropped"), 0ms, ""},
      {"http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", 0ms, "onnect"},
      {"file:///etc/hostname", 0ms, ""},
      {"not a url", 0ms, ""},
  };
  for (const Case& c : cases) {
    auto request = WebRequest::Get(c.url);
    request->SetTimeout(c.timeout);
    request->Send();
    ASSERT_TRUE(PumpUntilDone(*request)) << c.url;
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << c.url;
    EXPECT_FALSE(request->error().empty());
    EXPECT_NE(request->error().find(c.error), std::string::npos) << c.url << ": " << request->error();
  }
}

TEST_F(WebRequestTest, AbortEndsARunningRequestAndReleaseFreesIt) {
  auto request = WebRequest::Get(server_.Url("/held"));
  request->Send();
  // Ten frames let the request get under way, so that Abort() meets a running one.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(WebRequest::runningCount(), 1u);
  request->Abort();
  // No frame is pumped between Abort() and these checks: the request must be done, and out of the
  // running count, as soon as the call returns.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(WebRequest::runningCount(), 0u);
  request->Dispose();
  // One more Update after Dispose() must neither touch the released request nor change its stored
  // error.
  Frame();
  EXPECT_EQ(request->error(), "Request aborted");

  auto dropped = WebRequest::Get(server_.Url("/held"));
  dropped->Send();
  Frame();
  dropped.reset();  // destroying a running request releases it
  EXPECT_EQ(WebRequest::runningCount(), 0u);
}

TEST_F(WebRequestTest, ABodyThatStopsComingStallsWhileASlowSteadyOneDoesNot) {
  const auto run = [&](const std::string& path) {
    auto request = WebRequest::Get(server_.Url(path));
    request->Send();
    // A quarter of a second without new bytes counts as a stall. "/steady" pauses about 30 ms
    // before each part of 10 bytes and stays below that; "/stalled" sends 10 bytes and then waits
    // to be released.
    DownloadStallTimer stall(0.25);
    auto last = std::chrono::steady_clock::now();
    bool stalled = false;
    while (!request->isDone() && !stalled) {
      Frame();
      const auto now = std::chrono::steady_clock::now();
      // Takes the total received so far and the seconds since the previous call, so last has to
      // move on in every round.
      stalled = stall.Update(static_cast<double>(request->downloadedBytes()), std::chrono::duration<double>(now - last).count());
      last = now;
    }
    if (stalled) request->Abort();
    // The byte count stays readable after the abort, which is how the stalled run can report its
    // 10 bytes.
    return std::pair{stalled, request->downloadedBytes()};
  };
  const auto [steadyStalled, steadyBytes] = run("/steady");
  EXPECT_FALSE(steadyStalled);
  EXPECT_EQ(steadyBytes, 50u);
  const auto [stalled, bytes] = run("/stalled");
  EXPECT_TRUE(stalled);
  EXPECT_EQ(bytes, 10u);
}

TEST_F(WebRequestTest, ProgressFollowsTheAnnouncedLength) {
  auto request = WebRequest::Get(server_.Url("/stalled"));
  request->Send();
  // Waits for the first half only. The server holds back the rest, so pumping until the request is
  // done would not work here.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (request->downloadedBytes() < 10 && std::chrono::steady_clock::now() < deadline) Frame();
  // 10 of the 20 announced bytes have arrived.
  EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
  // Must come before the next pump: otherwise the server would hold the second half for up to ten
  // seconds, longer than the pump's five.
  server_.Release();
  ASSERT_TRUE(PumpUntilDone(*request));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->downloadedBytes(), 20u);
}

TEST(DownloadStallTimer, CountsOnlyTimeWithoutProgress) {
  // With a limit of 5 s, the first call counts 4. The second brings progress and drops both that
  // count and its own 4 s, or a later call would stall too early. Then 0 and 4.9 stay below the
  // limit, and the last 0.1 reaches it.
  DownloadStallTimer stall(5.0);
  EXPECT_FALSE(stall.Update(0.0, 4.0));
  EXPECT_FALSE(stall.Update(0.1, 4.0));  // progress resets the clock
  EXPECT_FALSE(stall.Update(0.1, 0.0));  // a paused game adds no time
  EXPECT_FALSE(stall.Update(0.1, 4.9));
  EXPECT_TRUE(stall.Update(0.1, 0.1));
}

TEST_F(WebRequestTest, TexturesAreDecodedByTheInstalledDecoder) {
  std::string seen;
  // Lends its address as a non-null texture pointer. The shared_ptr made from it in the decoder
  // shares ownership of this int, so no Texture2D is ever deleted.
  const auto fake = std::make_shared<int>(7);
  // The decoder is set for the class, not for one request, and refers to the local seen; it
  // therefore has to be removed before this test returns.
  DownloadHandlerTexture::SetDecoder([&](std::span<const std::uint8_t> bytes, std::string& error) -> std::shared_ptr<Texture2D> {
    seen.assign(bytes.begin(), bytes.end());
    if (seen != "IMAGE-BYTES") {
      error = "not an image";
      return nullptr;
    }
    // Stands for a decoded texture; never dereferenced here.
    return std::shared_ptr<Texture2D>(fake, reinterpret_cast<Texture2D*>(fake.get()));
  });
  auto image = WebRequest::GetTexture(server_.Url("/image"));
  image->Send();
  ASSERT_TRUE(PumpUntilDone(*image));
  EXPECT_EQ(image->result(), WebRequestResult::Success);
  EXPECT_NE(static_cast<DownloadHandlerTexture*>(image->downloadHandler())->texture(), nullptr);

  // The transfer itself succeeds with 200, but its bytes are no image: the result is a processing
  // error that carries the decoder's own text.
  auto text = WebRequest::GetTexture(server_.Url("/hello"));
  text->Send();
  ASSERT_TRUE(PumpUntilDone(*text));
  EXPECT_EQ(text->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(text->error(), "not an image");
  EXPECT_EQ(static_cast<DownloadHandlerTexture*>(text->downloadHandler())->texture(), nullptr);

  // Clears the decoder that refers to this test's locals, and sets up the last case: with none
  // installed, even the bytes accepted above end as a processing error.
  DownloadHandlerTexture::SetDecoder(nullptr);
  auto undecoded = WebRequest::GetTexture(server_.Url("/image"));
  undecoded->Send();
  ASSERT_TRUE(PumpUntilDone(*undecoded));
  EXPECT_EQ(undecoded->result(), WebRequestResult::DataProcessingError);
}

}  // namespace
}  // namespace engine
