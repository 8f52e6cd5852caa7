/*
 * Reads and replaces whole data files so that an interrupted write leaves the old content in
 * place. ReplaceDataFile fills a new temporary file beside the target, then renames it over the
 * target and clears leftovers of earlier attempts. ReadDataFile takes only regular files up to a
 * size limit, and SetDataFileAside moves a file to a numbered ".corrupt" name while limiting how
 * many are kept. Failures to read or replace come back as a DataFileResult with a kind and a
 * message.
 */
#include "engine/core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>

namespace engine {
namespace {

using Kind = DataFileResult::Kind;

// Takes the error number as an argument because cleanup calls such as close and unlink can
// overwrite errno; callers save it before they clean up.
DataFileResult Failure(Kind kind, const std::string& what, const std::filesystem::path& path, int error) {
  return {kind, what + " " + path.string() + ": " + std::strerror(error)};
}

// Sole owner of a descriptor, closed on every return path. Close may be called early to learn its
// result; the destructor then finds -1 and does nothing.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int Close() {
    if (fd_ < 0) return 0;
    const int rc = ::close(fd_);
    // Cleared even when close fails: Linux has released the number by then, and a second close
    // could hit a file opened since.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// write may take fewer bytes than asked: if it accepts 6 of 10, the loop advances by 6 and offers
// the other 4. A signal that interrupts it causes a retry; on other errors errno is left for the
// caller.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename is a change to the folder, so flushing the file alone does not make its new name
// durable. Failures are ignored here, since the replacement has already happened.
void SyncFolder(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// The number n of "<file>.corrupt.<n>" (0 for the unnumbered "<file>.corrupt"), or nothing.
std::optional<unsigned long> AsideNumber(const std::string& name, const std::string& stem) {
  // For the stem "save.dat", "save.dat.corrupt.12" gives 12, while "save.dat.corrupt." and
  // "save.dat.corrupt.12a" give nothing. A number too large for unsigned long is also refused,
  // through ec.
  const std::string prefix = stem + ".corrupt";
  if (!name.starts_with(prefix)) return std::nullopt;
  if (name.size() == prefix.size()) return 0;
  if (name[prefix.size()] != '.' || name.size() == prefix.size() + 1) return std::nullopt;
  unsigned long n = 0;
  const char* first = name.data() + prefix.size() + 1;
  const char* last = name.data() + name.size();
  const auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last) return std::nullopt;
  return n;
}

std::vector<std::pair<unsigned long, std::filesystem::path>> Aside(const std::filesystem::path& path) {
  std::vector<std::pair<unsigned long, std::filesystem::path>> found;
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string stem = path.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (auto n = AsideNumber(it->path().filename().string(), stem)) found.emplace_back(*n, it->path());
  }
  // Sorted by number, not by name, so 10 follows 9; SetDataFileAside relies on the highest being
  // last.
  std::sort(found.begin(), found.end());
  return found;
}

// Opens a new file "<path>.tmp.<random>" that did not exist before: never a link, a FIFO or a
// file someone else left there. temp names the file (or the last name tried).
int CreateFresh(const std::filesystem::path& path, std::filesystem::path& temp) {
  // One generator per thread, so concurrent calls need no lock.
  thread_local std::mt19937_64 random{std::random_device{}()};
  constexpr int kTries = 8;
  for (int attempt = 0;; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".tmp.%016llx", static_cast<unsigned long long>(random()));
    temp = path;
    temp += suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    // Only a name already taken is worth another try, up to kTries names. Other errors return at
    // once with errno still set for the caller.
    if (fd >= 0 || errno != EEXIST || attempt + 1 == kTries) return fd;
  }
}

// Regular files and links left by interrupted replacements of path; folders, FIFOs and the like
// stay (they no longer stand in the way).
void RemoveLeftovers(const std::filesystem::path& path) {
  for (const std::filesystem::path& left : TemporaryFilesFor(path)) {
    struct stat info {};
    // lstat looks at a link itself, and unlink removes the link without touching its target.
    if (::lstat(left.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) ::unlink(left.c_str());
  }
}

}  // namespace

DataFileResult ReadDataFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  out.clear();
  // Non-blocking, so that a FIFO at the path cannot hold the caller; cleared once it is known to be a file.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Failure(errno == ENOENT ? Kind::Missing : Kind::Failed, "cannot open", path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Failure(Kind::Failed, "cannot read", path, errno);
  if (!S_ISREG(info.st_mode)) return {Kind::NotRegular, "not a regular file: " + path.string()};
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return {Kind::TooLarge, "the file " + path.string() + " holds " + std::to_string(info.st_size) + " bytes, more than " +
                                std::to_string(maxBytes)};
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  // The spare byte lets an unchanged file finish without growing the buffer: 100 bytes get a
  // buffer of 101, the first read returns 100 and the next returns 0.
  out.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == out.size()) {
      // The buffer may reach maxBytes + 1, and filling that last byte proves the file is too long.
      // With a limit of 5000 and a file of 1000 bytes at first, the buffer goes from 1001 to 5001;
      // once that is full, the result is TooLarge.
      if (out.size() > maxBytes) {
        out.clear();
        return {Kind::TooLarge, "the file " + path.string() + " grew beyond " + std::to_string(maxBytes) + " bytes"};
      }
      out.resize(std::min(out.size() + 4096, maxBytes + 1));
    }
    const ssize_t n = ::read(fd.get(), out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      out.clear();
      return Failure(Kind::Failed, "cannot read", path, error);
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) {
    out.clear();
    return {Kind::TooLarge, "the file " + path.string() + " grew beyond " + std::to_string(maxBytes) + " bytes"};
  }
  out.resize(have);
  return {};
}

// Matches by name only, so folders and other kinds of entry can be in the list; RemoveLeftovers
// checks the type itself. A folder that cannot be read gives an empty list.
std::vector<std::filesystem::path> TemporaryFilesFor(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> found;
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = path.filename().string() + ".tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

DataFileResult ReplaceDataFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, const ReplaceOptions& options) {
  std::filesystem::path temp;
  Fd fd(CreateFresh(path, temp));
  if (fd.get() < 0) return Failure(Kind::Failed, "cannot create", temp, errno);

  std::size_t size = bytes.size();
  // Simulates a write cut short: with 100 bytes and failAfterBytes at 40, only 40 are written. A
  // value of 100 or more changes nothing.
  if (options.failAfterBytes && *options.failAfterBytes < size) size = *options.failAfterBytes;
  const bool written = WriteAll(fd.get(), bytes.data(), size);
  const int writeError = errno;
  if (written && size < bytes.size()) {
    // The partial temporary file is left on disk, as after a real crash, while the target stays
    // untouched. Without crash, the case is cleaned up and reported like a full disk.
    if (options.crash) return {Kind::Failed, "interrupted after " + std::to_string(size) + " bytes"};
    fd.Close();
    ::unlink(temp.c_str());
    return Failure(Kind::Failed, "cannot write", temp, ENOSPC);
  }
  if (!written) {
    fd.Close();
    ::unlink(temp.c_str());
    return Failure(Kind::Failed, "cannot write", temp, writeError);
  }
  // Has to come before the rename; otherwise a power cut could leave the final name pointing at
  // data that never reached the disk.
  if (options.flush && ::fsync(fd.get()) != 0) {
    const int error = errno;
    fd.Close();
    ::unlink(temp.c_str());
    return Failure(Kind::Failed, "cannot flush", temp, error);
  }
  // close can report a delayed write error, so it is checked while the old file is still in place.
  if (fd.Close() != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Failure(Kind::Failed, "cannot close", temp, error);
  }
  // rename swaps the name in one step within a file system, which holds here because temp is path
  // with a suffix and so lies in the same folder.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Failure(Kind::Failed, "cannot replace", path, error);
  }
  if (options.flush) SyncFolder(path);
  // Runs only after success; this call's own temporary file has already taken the final name.
  RemoveLeftovers(path);
  return {};
}

std::optional<std::filesystem::path> SetDataFileAside(const std::filesystem::path& path, std::string* error) {
  auto kept = Aside(path);
  // One above the highest number in use, so gaps are not refilled: 1, 2 and 5 lead to 6. An
  // unnumbered ".corrupt" file counts as 0 and leads to 1.
  const unsigned long next = kept.empty() ? 1 : kept.back().first + 1;
  std::filesystem::path aside = path;
  aside += ".corrupt." + std::to_string(next);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    if (error) *error = "cannot set aside " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  kept.emplace_back(next, aside);
  std::error_code ec;
  // The list runs from oldest to newest, so the front goes first. Adding on the left avoids an
  // unsigned subtraction that would wrap when fewer files exist than may be kept. A failed removal
  // does not change the result.
  for (std::size_t i = 0; i + kKeptAsideFiles < kept.size(); ++i) std::filesystem::remove(kept[i].second, ec);
  return aside;
}

// Returned in number order, lowest first.
std::vector<std::filesystem::path> FilesSetAside(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> out;
  for (auto& [n, p] : Aside(path)) out.push_back(p);
  return out;
}

}  // namespace engine
