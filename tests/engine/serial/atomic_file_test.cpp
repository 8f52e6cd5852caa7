// Save-file replacement: interrupted and failed saves keep the previous file readable, and an
// unreadable file is kept aside.
#include "engine/serial/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/serial/record.h"

namespace engine::serial {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLib = "Game";

struct Progress {
  std::vector<std::int32_t> levels;
  std::string note;
  static constexpr TypeName kSerialType{"Progress", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("levels", self.levels);
    m("note", self.note);
  }
};

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "GameData.gd";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<std::uint8_t> Bytes(int levels) {
    Progress p;
    for (int i = 0; i < levels; ++i) p.levels.push_back(i);
    p.note = "saved with " + std::to_string(levels);
    return Serialize(p).bytes;
  }

  std::vector<std::uint8_t> Contents(const fs::path& path) const {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes).ok());
    return bytes;
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(AtomicFile, ReplacesALongerFileWholly) {
  ASSERT_TRUE(WriteFileAtomically(path_, Bytes(40)).ok());
  const auto small = Bytes(1);
  ASSERT_TRUE(WriteFileAtomically(path_, small).ok());
  EXPECT_EQ(Contents(path_), small);
  EXPECT_TRUE(TemporaryFilesFor(path_).empty());
}

TEST_F(AtomicFile, ASaveInterruptedAtAnyByteLeavesThePreviousFileReadable) {
  const auto old = Bytes(2);
  const auto fresh = Bytes(9);
  ASSERT_TRUE(WriteFileAtomically(path_, old).ok());
  for (std::size_t n = 0; n < fresh.size(); ++n) {
    for (bool crash : {false, true}) {
      AtomicWriteOptions fault;
      fault.flush = false;
      fault.failAfterBytes = n;
      fault.crash = crash;
      EXPECT_FALSE(WriteFileAtomically(path_, fresh, fault).ok());
      const auto now = Contents(path_);
      ASSERT_EQ(now, old) << "interrupted after " << n << " bytes";
      LoadResult<Progress> load = Deserialize<Progress>(now);
      ASSERT_TRUE(load.ok()) << load.error;
      EXPECT_EQ(load.value->note, "saved with 2");
      EXPECT_EQ(TemporaryFilesFor(path_).size(), crash ? n + 1 : n) << "left by crashes";
    }
  }
  // A leftover temporary file from a crash does not stand in the way of the next save.
  ASSERT_TRUE(WriteFileAtomically(path_, fresh).ok());
  EXPECT_EQ(Contents(path_), fresh);
  EXPECT_TRUE(TemporaryFilesFor(path_).empty());
}

// Each unreadable file goes aside under a name of its own; only the latest few are kept, and an
// older unnumbered one counts as the oldest.
TEST_F(AtomicFile, UnreadableFilesAreKeptAsideEachUnderItsOwnName) {
  fs::path legacy = path_;
  legacy += ".corrupt";
  std::ofstream(legacy, std::ios::binary) << "older";
  std::vector<std::string> names;
  for (int i = 1; i <= kKeptAsideFiles + 1; ++i) {
    std::ofstream(path_, std::ios::binary) << "bad " << i;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes).ok());
    ASSERT_FALSE(Deserialize<Progress>(bytes).ok());
    const auto aside = SetDataFileAside(path_);
    ASSERT_TRUE(aside.has_value());
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(aside->filename().string(), "GameData.gd.corrupt." + std::to_string(i));
    const auto kept = Contents(*aside);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "bad " + std::to_string(i));
  }
  std::vector<std::string> kept;
  for (const fs::path& p : FilesSetAside(path_)) kept.push_back(p.filename().string());
  std::vector<std::string> latest;
  for (int i = 2; i <= kKeptAsideFiles + 1; ++i) latest.push_back("GameData.gd.corrupt." + std::to_string(i));
  EXPECT_EQ(kept, latest);

  ASSERT_TRUE(WriteFileAtomically(path_, Bytes(3)).ok());
  EXPECT_EQ(FilesSetAside(path_).size(), static_cast<std::size_t>(kKeptAsideFiles));
}

// Only regular files are read: a FIFO (which would block an open for ever), a device and a folder
// are refused at once, and a file beyond the limit is refused before its content is read.
TEST_F(AtomicFile, OnlyRegularFilesWithinTheLimitAreRead) {
  const fs::path fifo = dir_ / "fifo.gd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    fs::path path;
    DataFileResult::Kind kind;
  } cases[] = {
      {"fifo", fifo, DataFileResult::Kind::NotRegular},
      {"device", "/dev/zero", DataFileResult::Kind::NotRegular},
      {"folder", dir_, DataFileResult::Kind::NotRegular},
      {"missing", dir_ / "none.gd", DataFileResult::Kind::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes{1};
    const FileResult read = ReadWholeFile(c.path, bytes);
    EXPECT_EQ(read.kind, c.kind) << read.error;
    EXPECT_TRUE(bytes.empty());
  }

  // A sparse file of 300 MB: refused by its size, not after reading it.
  const fs::path huge = dir_ / "huge.gd";
  std::ofstream(huge, std::ios::binary) << "x";
  fs::resize_file(huge, std::uintmax_t{300} << 20);
  std::vector<std::uint8_t> bytes;
  const FileResult read = ReadWholeFile(huge, bytes);
  EXPECT_EQ(read.kind, DataFileResult::Kind::TooLarge) << read.error;
  EXPECT_LT(bytes.capacity(), std::size_t{1} << 20);

  const auto atLimit = std::vector<std::uint8_t>(64, 7);
  ASSERT_TRUE(WriteFileAtomically(path_, atLimit).ok());
  EXPECT_TRUE(ReadWholeFile(path_, bytes, 64).ok());
  EXPECT_EQ(bytes, atLimit);
  EXPECT_EQ(ReadWholeFile(path_, bytes, 63).kind, DataFileResult::Kind::TooLarge);
}

TEST_F(AtomicFile, FailuresAreReportedAndCreateNothing) {
  const fs::path missingFolder = dir_ / "no" / "GameData.gd";
  FileResult write = WriteFileAtomically(missingFolder, Bytes(1));
  EXPECT_FALSE(write.ok());
  EXPECT_NE(write.error.find("cannot create"), std::string::npos) << write.error;
  EXPECT_FALSE(fs::exists(dir_ / "no"));

  std::vector<std::uint8_t> bytes{1, 2};
  EXPECT_FALSE(ReadWholeFile(path_, bytes).ok());
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadWholeFile(dir_, bytes).ok());
  EXPECT_FALSE(SetDataFileAside(path_).has_value());

  // The target is a folder: the rename fails and the temporary file goes.
  fs::create_directory(path_);
  EXPECT_FALSE(WriteFileAtomically(path_, Bytes(1)).ok());
  EXPECT_TRUE(TemporaryFilesFor(path_).empty());
}

// Whatever was left at a temporary name beside the save is neither written through nor in the way:
// a link to another file (or to nowhere), a folder, a FIFO.
TEST_F(AtomicFile, WhatSitsAtATemporaryNameIsNeverWrittenThroughNorInTheWay) {
  const fs::path other = dir_ / "other.txt";
  fs::path old = path_;
  old += ".tmp";
  struct Case {
    const char* what;
    std::function<void()> make;
    bool staysBeside;  // a folder or FIFO is not ours to remove
  } cases[] = {
      {"link to another file", [&] { fs::create_symlink(other, old); }, false},
      {"link to nowhere", [&] { fs::create_symlink(dir_ / "nowhere", old); }, false},
      {"folder", [&] { fs::create_directories(old / "inside"); }, true},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(old.c_str(), 0600), 0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(other, std::ios::binary | std::ios::trunc) << "not the save";
    c.make();
    for (int levels : {3, 4}) {
      const FileResult write = WriteFileAtomically(path_, Bytes(levels));
      ASSERT_TRUE(write.ok()) << write.error;
      EXPECT_FALSE(fs::is_symlink(path_));
      EXPECT_EQ(Contents(path_), Bytes(levels));
    }
    const auto kept = Contents(other);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "not the save");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_EQ(TemporaryFilesFor(path_), c.staysBeside ? std::vector<fs::path>{old} : std::vector<fs::path>{});
    fs::remove_all(old);
  }
}

}  // namespace
}  // namespace engine::serial
