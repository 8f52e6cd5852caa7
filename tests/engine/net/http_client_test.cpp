// The thread-usable HTTP client against a loopback server, also from several threads at once.
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <span>
#include <thread>

#include "tests/engine/net/test_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::TestServer;

// Runs HttpClient against loopback servers and checks what a caller sees of each exchange. An
// answer of whatever status counts as answered(). An exchange that is refused, cut off or too slow
// instead carries a failure and an error text. Most tests give Send one message and a server of
// their own. The last one goes through SendAll with an HttpConnections object that lives across
// calls, which is what lets a connection be used again.
TEST(HttpClient, ReturnsStatusReasonHeadersAndBodyOfEveryAnswer) {
  TestServer server;
  HttpClient client(5s);
  struct Case {
    std::string path;
    long status;
    const char* reason;
    const char* body;
    bool success;
  };
  for (const Case& c : {Case{"/hello", 200, "OK", "hello world", true},
                        Case{"/missing", 404, "Not Found", R"({"Message":"no such thing"})", false},
                        Case{"/teapot", 418, "I'm a teapot", "short and stout", false}}) {
    HttpResponse response = client.Send({"GET", server.Url(c.path), {}, {}});
    ASSERT_TRUE(response.answered()) << response.error;
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.reasonPhrase, c.reason);
    EXPECT_EQ(response.text(), c.body);
    EXPECT_EQ(response.isSuccessStatus(), c.success);
  }
  HttpResponse hello = client.Send({"GET", server.Url("/hello"), {}, {}});
  // The server sets "X-Reply", so this lookup also shows that header names match in any case.
  EXPECT_EQ(hello.header("x-reply"), "yes");
}

TEST(HttpClient, BodiesBeyondTheLimitAreRefused) {
  TestServer server;
  EXPECT_EQ(HttpClient().maxBodyBytes(), HttpClient::kDefaultMaxBodyBytes);
  // "/chunked" announces no length, so its limit can only be hit while reading; "/hello" is 11
  // bytes, one over the limit of 10.
  for (const char* path : {"/chunked", "/hello"}) {
    SCOPED_TRACE(path);
    HttpResponse refused = HttpClient(5s, 10).Send({"GET", server.Url(path), {}, {}});
    EXPECT_FALSE(refused.answered());
    EXPECT_NE(refused.error.find("larger than the limit of 10 bytes"), std::string::npos) << refused.error;
  }
  HttpResponse whole = HttpClient(5s).Send({"GET", server.Url("/chunked"), {}, {}});
  ASSERT_TRUE(whole.answered()) << whole.error;
  EXPECT_EQ(whole.body.size(), 10000u);
}

TEST(HttpClient, SendsFromManyThreadsAtOnce) {
  TestServer server;
  const HttpClient client(5s);
  std::vector<std::thread> threads;
  // Sized before the threads start: each thread writes its own element and the vector never
  // reallocates, so no lock is needed.
  std::vector<std::string> answers(8);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // i is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, i] {
      HttpRequestMessage message;
      message.method = "POST";
      message.url = server.Url("/echo");
      message.headers = {{"Content-Type", "application/x-msgpack"}, {"X-Test", std::to_string(i)}};
      const std::string body = "batch " + std::to_string(i);
      message.body.assign(body.begin(), body.end());
      HttpResponse response = client.Send(message);
      // Thread 3 should store "batch 3|3|application/x-msgpack"; an answer handed to the wrong
      // thread, or a lost header, changes the text.
      answers[i] = response.text() + "|" + response.header("X-Test").value_or("") + "|" + response.header("X-Content-Type").value_or("");
    });
  }
  // Joining comes before reading the answers, and also before the server and client the threads
  // refer to are destroyed.
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i], "batch " + std::to_string(i) + "|" + std::to_string(i) + "|application/x-msgpack");
  }
}

TEST(HttpClient, FailsWhenNoAnswerComes) {
  TestServer server;
  // "/held" waits up to ten seconds for a release, far beyond the 200 ms allowed here.
  HttpResponse late = HttpClient(200ms).Send({"GET", server.Url("/held"), {}, {}});
  EXPECT_EQ(late.failure, HttpResponse::Failure::Timeout);
  EXPECT_FALSE(late.answered());

  struct Case {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  // A body cut off after 100 of 1000 announced bytes, a port nobody listens on, and a header value
  // with a line break all end as Connection.
  for (const Case& c : {Case{server.Url("/dropped"), {}},
                        Case{"http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", {}},
                        Case{server.Url("/hello"), {{"X-Test", "a\nb"}}}}) {
    HttpResponse response = HttpClient(2s).Send({"GET", c.url, c.headers, {}});
    EXPECT_EQ(response.failure, HttpResponse::Failure::Connection) << c.url;
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(response.status, 0);
  }
}

TEST(HttpClient, KeptConnectionsAreReusedAndOnesTheServerClosedAreReplaced) {
  // A server that keeps connections open tells the client's port of each request.
  httplib::Server keeping;
  std::mutex mutex;
  std::set<int> ports;
  keeping.Get("/port", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    ports.insert(req.remote_port);
    res.set_content("ok", "text/plain");
  });
  const int port = keeping.bind_to_any_port("127.0.0.1");
  std::thread listening([&] { keeping.listen_after_bind(); });
  while (!keeping.is_running()) std::this_thread::sleep_for(1ms);
  {
    // Outlives the single calls, yet is destroyed at the end of this block, before keeping.stop().
    HttpConnections connections;
    const HttpClient client(5s);
    const HttpRequestMessage kept{"GET", "http://127.0.0.1:" + std::to_string(port) + "/port", {}, {}};
    for (int i = 0; i < 4; ++i) {
      const HttpResponse response = client.SendAll(std::span(&kept, 1), nullptr, &connections).front();
      EXPECT_TRUE(response.answered()) << response.error;
      EXPECT_EQ(response.status, 200);
    }
    {
      std::lock_guard lock(mutex);
      // A new connection would normally come from another client port, so a single port means the
      // first connection served all four requests.
      EXPECT_EQ(ports.size(), 1u) << "one connection for all four";
    }
    // The test server closes each connection after its answer: every exchange still gets one.
    TestServer closing;
    const HttpRequestMessage closed{"GET", closing.Url("/hello"), {}, {}};
    for (int i = 0; i < 3; ++i) {
      const HttpResponse response = client.SendAll(std::span(&closed, 1), nullptr, &connections).front();
      EXPECT_TRUE(response.answered()) << response.error;
      EXPECT_EQ(response.text(), "hello world");
    }
  }
  // stop() makes listen_after_bind() return; without it the join would wait forever.
  keeping.stop();
  listening.join();
}

}  // namespace
}  // namespace engine
