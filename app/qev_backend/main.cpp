// Runs the stand-in backend on 127.0.0.1 until interrupted (qev_backend --help lists the options).

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "backend/request_log.h"
#include "backend/standin_backend.h"

namespace {

// Written by the signal handler and polled by main. The type volatile sig_atomic_t is one a
// handler may portably write.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag; stopping the server and leaving happen in main, outside the handler.
void OnSignal(int) { stopRequested = 1; }

constexpr const char* kUsage =
    "usage: qev_backend [--port N] [--seed FILE] [--log FILE] [--max-body BYTES] [--quiet]\n"
    "Runs the stand-in QEV backend on 127.0.0.1 until interrupted (Ctrl-C).\n"
    "  --port N    listen on port N (default 8787; 0: a free port, printed at start)\n"
    "  --seed FILE load sample data (mails, ranking events, leaderboards, seasons, gift codes) from\n"
    "              the JSON file FILE (its form is described in backend/game_service.h)\n"
    "  --log FILE  append what arrived to FILE as JSON lines: time, method, path, query, status and\n"
    "              the decoded body (event batches with their parameters in order)\n"
    "  --max-body BYTES  refuse request bodies longer than BYTES with 413 (default 16 MiB)\n"
    "  --quiet     no line per request on standard output\n"
    "  --help      print this and exit\n"
    "Point a game's SDK at the printed address (every QEV_HOST_* setting, or the config answer's\n"
    "hosts, which name this server).\n";

}  // namespace

int main(int argc, char** argv) {
  int port = 8787;
  std::string logFile;
  std::string seedFile;
  bool quiet = false;
  std::size_t maxBody = backend::StandInServer::kDefaultMaxBodyBytes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The options with a value need a following argument. Given last without one, the test fails
    // and the option ends in the unknown-option branch.
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      // Refuses text with no digits at its start, trailing characters as in "80x", and numbers
      // outside 0 to 65535. Zero passes because it asks for a free port.
      if (end == argv[i] || *end != '\0' || value < 0 || value > 65535) {
        std::fprintf(stderr, "qev_backend: bad port '%s'\n", argv[i]);
        return 2;
      }
      port = static_cast<int>(value);
    } else if (std::strcmp(argv[i], "--max-body") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(argv[++i], &end, 10);
      // strtoull accepts a minus sign and wraps the number round, so "-1" would become the largest
      // value; the sign is therefore tested separately.
      if (end == argv[i] || *end != '\0' || argv[i][0] == '-' || value == 0) {
        std::fprintf(stderr, "qev_backend: bad body size '%s'\n", argv[i]);
        return 2;
      }
      maxBody = static_cast<std::size_t>(value);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seedFile = argv[++i];
    } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      logFile = argv[++i];
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      quiet = true;
    } else {
      std::fprintf(stderr, "qev_backend: unknown option '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }

  // Declared before the backend it is attached to, so it is destroyed after it.
  backend::RequestLog log;
  std::string error;
  // A null stream turns off the lines on standard output; the log file is independent of --quiet.
  if (!log.Open(quiet ? nullptr : stdout, logFile, error)) {
    std::fprintf(stderr, "qev_backend: %s\n", error.c_str());
    return 1;
  }
  backend::StandInBackend standIn;
  standIn.server().SetMaxBodyBytes(maxBody);
  log.Attach(standIn.server());
  // Seeding comes before Start, so the first request already finds the sample data.
  if (!seedFile.empty() && !standIn.SeedFromFile(seedFile, &error)) {
    std::fprintf(stderr, "qev_backend: %s\n", error.c_str());
    return 1;
  }
  // A result of 0 means that listening failed, even when port 0 was asked for.
  if (standIn.Start(port) == 0) {
    std::fprintf(stderr, "qev_backend: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("qev_backend listening on %s\n", standIn.BaseUrl().c_str());
  // Output to a pipe is buffered; flushing lets a program that started this one read the address
  // at once.
  std::fflush(stdout);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Reached within about 100 ms of a signal, the length of one sleep in the loop above.
  standIn.Stop();
  return 0;
}
