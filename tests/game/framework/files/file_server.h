#pragma once
// A loopback HTTP server for the download tests, on a free port: any status by path, a body that
// stops halfway until released, a body without a length that keeps trickling in, and fixed bodies
// the test sets before it starts.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace files_test {

class FileServer {
 public:
  // path -> (content type, body), answered with 200.
  using Bodies = std::map<std::string, std::pair<std::string, std::string>>;

  explicit FileServer(Bodies bodies = {}) {
    using namespace std::chrono_literals;
    for (const auto& [path, answer] : bodies) {
      server_.Get(path, [answer](const httplib::Request&, httplib::Response& res) { res.set_content(answer.second, answer.first); });
    }
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1].str());
      res.set_content("status " + req.matches[1].str(), "text/plain");
    });
    server_.Get("/stalled", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(20, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) WaitForRelease();
        sink.write("0123456789", 10);
        return true;
      });
    });
    server_.Get("/unsized", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
        std::string piece;
        {
          std::lock_guard lock(mutex_);
          if (offset < trickle_.size()) piece = trickle_.substr(offset, trickleStep_);
        }
        if (piece.empty()) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(20ms);
        sink.write(piece.data(), piece.size());
        return true;
      });
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }

  ~FileServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // The body of /unsized and how many bytes go out every 20 ms; set before any request.
  void SetTrickle(std::string body, std::size_t step) {
    std::lock_guard lock(mutex_);
    trickle_ = std::move(body);
    trickleStep_ = step;
  }

  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  void WaitForRelease() {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  std::string trickle_ = std::string(300, 'x');
  std::size_t trickleStep_ = 10;
};

}  // namespace files_test
