// Runs the stand-in backend on 127.0.0.1 until interrupted: qev_backend [--port N] (0: a free port).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "backend/standin_backend.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  int port = 8787;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || value < 0 || value > 65535) {
        std::fprintf(stderr, "qev_backend: bad port '%s'\n", argv[i]);
        return 2;
      }
      port = static_cast<int>(value);
    } else {
      std::fprintf(stderr, "usage: qev_backend [--port N]\n");
      return 2;
    }
  }

  backend::StandInBackend standIn;
  if (standIn.Start(port) == 0) {
    std::fprintf(stderr, "qev_backend: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("qev_backend listening on %s\n", standIn.BaseUrl().c_str());
  std::fflush(stdout);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  standIn.Stop();
  return 0;
}
