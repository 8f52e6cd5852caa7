/*
 * Replaces a file in one step, so that readers find either the old contents or the new, and reads
 * whole files back. A write goes to a sibling temporary file, which is flushed if asked, closed
 * and renamed over the target; a failure up to and including the rename leaves the target as it
 * was.
 */
#include "engine/serial/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::serial {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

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
    // Makes a second call, such as the destructor's, do nothing; the number may by then belong to
    // another file.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take less than asked: if 4 of 10 bytes go out, the next round starts at byte 4
    // with 6 left.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename is a change to the folder, so the folder itself is flushed. A failure is not
  // reported, as the file is already replaced.
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  // Appended, not swapped for the extension: a.json gives a.json.tmp. Staying in the same folder
  // lets rename work, which cannot cross file systems.
  temp += ".tmp";
  return temp;
}

std::filesystem::path CorruptPathFor(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += ".corrupt";
  return aside;
}

FileResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options) {
  const std::filesystem::path temp = TemporaryPathFor(path);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return {Describe("cannot create", temp, errno)};

  std::size_t size = bytes.size();
  if (options.failAfterBytes && *options.failAfterBytes < size) size = *options.failAfterBytes;
  const bool written = WriteAll(fd.get(), bytes.data(), size);
  // Saved now, because Close and unlink may overwrite errno.
  const int writeError = errno;
  if (written && size < bytes.size()) {
    // Leaves the partial temporary file behind, as a killed process would.
    if (options.crash) return {"interrupted after " + std::to_string(size) + " bytes"};
    fd.Close();
    ::unlink(temp.c_str());
    return {Describe("cannot write", temp, ENOSPC)};
  }
  if (!written) {
    fd.Close();
    ::unlink(temp.c_str());
    return {Describe("cannot write", temp, writeError)};
  }
  // Done before the rename, or a power loss could leave the final name on incomplete data.
  if (options.flush && ::fsync(fd.get()) != 0) {
    const int error = errno;
    fd.Close();
    ::unlink(temp.c_str());
    return {Describe("cannot flush", temp, error)};
  }
  // Closed explicitly, since close can report a write error that the destructor would drop.
  if (fd.Close() != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return {Describe("cannot close", temp, error)};
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return {Describe("cannot replace", path, error)};
  }
  if (options.flush) SyncFolder(path);
  return {};
}

FileResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return {Describe("cannot open", path, errno)};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return {Describe("cannot read", path, errno)};
  if (!S_ISREG(info.st_mode)) return {"not a file: " + path.string()};
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t have = 0;
  for (;;) {
    // A full buffer must grow, because a read into no space returns 0 and looks like the end. A 10
    // byte file fills 10, grows to 4106, reads 0 and is cut back to 10.
    if (have == out.size()) out.resize(out.size() + 4096);
    const ssize_t n = ::read(fd.get(), out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      out.clear();
      return {Describe("cannot read", path, error)};
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  out.resize(have);
  return {};
}

FileResult SetFileAside(const std::filesystem::path& path) {
  const std::filesystem::path aside = CorruptPathFor(path);
  // Replaces a file set aside earlier under the same name.
  if (::rename(path.c_str(), aside.c_str()) != 0) return {Describe("cannot set aside", path, errno)};
  return {};
}

}  // namespace engine::serial
