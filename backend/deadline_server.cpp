#include "backend/deadline_server.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events` or the time point passes.
bool WaitUntil(socket_t sock, short events, Clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{sock, events, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
    if (ready > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    if (ready < 0 && errno != EINTR) return false;
  }
}

void Address(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
  char host[NI_MAXHOST] = {};
  char service[NI_MAXSERV] = {};
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

// One connection's stream: reads are buffered (a request's head is read a byte at a time) and bounded
// by the current request's read deadline; writes by a write deadline that starts at the first write
// after the last read (an interim "100 Continue" does not spend the answer's time).
class DeadlineStream final : public httplib::Stream {
 public:
  explicit DeadlineStream(socket_t sock) : sock_(sock) {}

  void StartRequest(Clock::time_point readDeadline, std::chrono::milliseconds writeTime) {
    readDeadline_ = readDeadline;
    writeTime_ = writeTime;
    writeDeadline_.reset();
  }
  bool HasBuffered() const { return at_ < size_; }

  bool is_readable() const override { return HasBuffered() || WaitUntil(sock_, POLLIN, readDeadline_); }
  bool is_writable() const override {
    if (!writeDeadline_) writeDeadline_ = Clock::now() + writeTime_;
    return WaitUntil(sock_, POLLOUT, *writeDeadline_);
  }
  ssize_t read(char* ptr, size_t size) override {
    writeDeadline_.reset();
    if (!HasBuffered()) {
      if (!is_readable()) return -1;
      const ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, 0);
      if (n <= 0) return n;
      at_ = 0;
      size_ = static_cast<std::size_t>(n);
    }
    const std::size_t taken = std::min(size, size_ - at_);
    std::memcpy(ptr, buffer_ + at_, taken);
    at_ += taken;
    return static_cast<ssize_t>(taken);
  }
  ssize_t write(const char* ptr, size_t size) override {
    // The answer's head leaves in one write, first after the request's reads.
    if (!writeDeadline_) {
      std::string_view head(ptr, size);
      if (const auto end = head.find("\r\n\r\n"); end != head.npos) head = head.substr(0, end + 2);
      closing_ = closing_ || head.find("\r\nConnection: close\r\n") != head.npos;
    }
    if (!is_writable()) return -1;
    return ::send(sock_, ptr, size, MSG_NOSIGNAL);
  }
  // The last answer said it closes the connection.
  bool Closing() const { return closing_; }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, length, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) Address(address, length, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  socket_t sock_;
  Clock::time_point readDeadline_{};
  std::chrono::milliseconds writeTime_{};
  mutable std::optional<Clock::time_point> writeDeadline_;
  char buffer_[4096];
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  bool closing_ = false;
};

}  // namespace

bool DeadlineServer::process_and_close_socket(socket_t sock) {
  DeadlineStream stream(sock);
  bool ok = false;
  for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
    // Idle between requests in short waits, so that a stopping server lets the connection go soon.
    const auto idleUntil = Clock::now() + idleTime_.load();
    bool arrived = stream.HasBuffered();
    while (!arrived && svr_sock_ != INVALID_SOCKET && Clock::now() < idleUntil) {
      arrived = WaitUntil(sock, POLLIN, std::min(idleUntil, Clock::now() + std::chrono::milliseconds(50)));
    }
    if (!arrived || svr_sock_ == INVALID_SOCKET) break;
    stream.StartRequest(Clock::now() + readTime_.load(), writeTime_.load());
    bool closed = false;
    ok = process_request(stream, left == 1, closed, nullptr);
    if (!ok || closed || stream.Closing()) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace backend
