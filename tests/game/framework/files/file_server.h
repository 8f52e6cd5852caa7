#pragma once
// The loopback test server with the answers the file downloads need beside its own (among them
// "/stalled": half a body, the rest once released): fixed bodies by path, any status by path, and
// "/unsized", a body without a length that trickles in.

#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "tests/engine/net/test_server.h"

namespace files_test {

class FileServer {
 public:
  // path -> (content type, body), answered with 200.
  using Bodies = std::map<std::string, std::pair<std::string, std::string>>;

  explicit FileServer(const Bodies& bodies = {})
      : server_([this, &bodies](httplib::Server& s) { AddRoutes(s, bodies); }) {}

  std::string Url(const std::string& path) const { return server_.Url(path); }
  void Release() { server_.Release(); }

  // The body of "/unsized" and how many bytes of it go out every 20 ms.
  void SetTrickle(std::string body, std::size_t step) {
    std::lock_guard lock(trickle_->mutex);
    trickle_->body = std::move(body);
    trickle_->step = step;
  }

 private:
  struct Trickle {
    std::mutex mutex;
    std::string body = std::string(300, 'x');
    std::size_t step = 10;
  };

  void AddRoutes(httplib::Server& s, const Bodies& bodies) {
    for (const auto& [path, answer] : bodies) {
      s.Get(path, [answer = answer](const httplib::Request&, httplib::Response& res) { res.set_content(answer.second, answer.first); });
    }
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1].str());
      res.set_content("status " + req.matches[1].str(), "text/plain");
    });
    s.Get("/unsized", [trickle = trickle_](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [trickle](size_t offset, httplib::DataSink& sink) {
        std::string piece;
        {
          std::lock_guard lock(trickle->mutex);
          if (offset < trickle->body.size()) piece = trickle->body.substr(offset, trickle->step);
        }
        if (piece.empty()) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sink.write(piece.data(), piece.size());
        return true;
      });
    });
  }

  std::shared_ptr<Trickle> trickle_ = std::make_shared<Trickle>();
  engine::testing::TestServer server_;
};

}  // namespace files_test
