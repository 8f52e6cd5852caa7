#pragma once
// The HTTP library's server with a deadline on reading each request: the library times each read
// alone, so a client that sends a byte now and then holds a worker for as long as it likes; here a
// request must arrive whole within the read time (its head and body together) or its connection is
// closed. Writing an answer is bounded the same way, and an answer that says "Connection: close"
// closes it (the library reads on, taking the rest of a refused body for the next request).

#include <atomic>
#include <chrono>

#include <httplib.h>

namespace backend {

class DeadlineServer : public httplib::Server {
 public:
  // Each applies from the next request on.
  void SetReadTime(std::chrono::milliseconds time) { readTime_.store(time); }
  void SetWriteTime(std::chrono::milliseconds time) { writeTime_.store(time); }
  // How long an open connection may wait idle for its next request.
  void SetIdleTime(std::chrono::milliseconds time) { idleTime_.store(time); }

 private:
  bool process_and_close_socket(socket_t sock) override;

  std::atomic<std::chrono::milliseconds> readTime_{std::chrono::seconds(5)};
  std::atomic<std::chrono::milliseconds> writeTime_{std::chrono::seconds(10)};
  std::atomic<std::chrono::milliseconds> idleTime_{std::chrono::seconds(1)};
};

}  // namespace backend
