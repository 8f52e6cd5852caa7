#pragma once
// A loopback HTTP server for the tests, on a free port, with the answers the tests need: plain
// and error statuses, an echo, answers that wait for the test to release them, a dropped body
// and a steady slow body.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing {

class TestServer {
 public:
  // moreRoutes adds a test's own answers before the server starts.
  explicit TestServer(const std::function<void(httplib::Server&)>& moreRoutes = {}) {
    using namespace std::chrono_literals;
    if (moreRoutes) moreRoutes(server_);
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content("hello world", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(R"({"Message":"no such thing"})", "application/json");
    });
    server_.Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
      res.status = 418;
      res.set_content("short and stout", "text/plain");
    });
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Method", req.method);
      res.set_header("X-Test", req.get_header_value("X-Test"));
      res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/octet-stream");
    };
    server_.Post("/echo", echo);
    server_.Put("/echo", echo);
    server_.Delete("/echo", echo);
    server_.Get("/echo", echo);
    // Ten parts of 1000 bytes without an announced length.
    server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 10000) {
          sink.done();
          return true;
        }
        sink.write(std::string(1000, 'c').data(), 1000);
        return true;
      });
    });
    server_.Get("/image", [](const httplib::Request&, httplib::Response& res) { res.set_content("IMAGE-BYTES", "image/png"); });
    server_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      WaitForRelease();
      res.set_content("late", "text/plain");
    });
    server_.Get("/dropped", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;  // the connection goes after the first part
        sink.write(std::string(100, 'x').data(), 100);
        return true;
      });
    });
    server_.Get("/stalled", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(20, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) {
          sink.write("0123456789", 10);
          return true;
        }
        WaitForRelease();
        sink.write("0123456789", 10);
        return true;
      });
    });
    server_.Get("/steady", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(50, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(30ms);
        sink.write("0123456789", 10);
        return true;
      });
    });
    server_.set_keep_alive_max_count(1);  // connections close after each answer, so stop() never waits
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }

  ~TestServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

  // Until an answer is held back waiting for Release (bounded); false if none came in time.
  bool WaitUntilHolding(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, limit, [this] { return holding_ > 0; });
  }

  // Lets the waiting answers go on.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  void WaitForRelease() {
    std::unique_lock lock(mutex_);
    ++holding_;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  int holding_ = 0;
};

// A port on loopback where nothing listens.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace engine::testing
