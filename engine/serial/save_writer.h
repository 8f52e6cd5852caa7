#pragma once
// One background thread that replaces save files, so that the flushes to the device never hold
// the frame. Writes run in the order they were handed in; a newer write of a path replaces one of
// the same path that has not started yet (the older one is dropped, with its callback). Writes
// still pending when the process ends are finished first.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/data_file.h"

namespace engine::serial {

class SaveWriter {
 public:
  // Runs on the writer thread once the file is replaced or the replacement failed; `existed` tells
  // whether a file was at the path before.
  using Done = std::function<void(const DataFileResult& result, bool existed)>;

  static SaveWriter& Instance();

  void Submit(std::filesystem::path path, std::vector<std::uint8_t> bytes, ReplaceOptions options, Done done);
  // Blocks until every write handed in so far has finished.
  void WaitIdle();
  // Tests: while held, the writer starts no new write (a write already running finishes).
  void SetHeld(bool held);
  // Writes handed in and not started yet.
  std::size_t pendingCount() const;

  SaveWriter() = default;
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

 private:
  struct Job {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    ReplaceOptions options;
    Done done;
  };
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool held_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine::serial
