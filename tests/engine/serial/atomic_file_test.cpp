// Save-file replacement: interrupted and failed saves keep the previous file readable, and an
// unreadable file is kept aside.
#include "engine/serial/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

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
  EXPECT_FALSE(fs::exists(TemporaryPathFor(path_)));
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
      EXPECT_EQ(fs::exists(TemporaryPathFor(path_)), crash);
    }
  }
  // A leftover temporary file from a crash does not stand in the way of the next save.
  ASSERT_TRUE(WriteFileAtomically(path_, fresh).ok());
  EXPECT_EQ(Contents(path_), fresh);
  EXPECT_FALSE(fs::exists(TemporaryPathFor(path_)));
}

TEST_F(AtomicFile, AFileThatCannotBeReadIsKeptAside) {
  {
    std::ofstream(path_, std::ios::binary) << "not a save";
  }
  std::ofstream(CorruptPathFor(path_), std::ios::binary) << "older";
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(path_, bytes).ok());
  ASSERT_FALSE(Deserialize<Progress>(bytes).ok());
  ASSERT_TRUE(SetFileAside(path_).ok());
  EXPECT_FALSE(fs::exists(path_));
  const auto aside = Contents(CorruptPathFor(path_));
  EXPECT_EQ(std::string(aside.begin(), aside.end()), "not a save");

  ASSERT_TRUE(WriteFileAtomically(path_, Bytes(3)).ok());
  EXPECT_EQ(fs::file_size(CorruptPathFor(path_)), 10u);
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
  EXPECT_FALSE(SetFileAside(path_).ok());

  // The target is a folder: the rename fails and the temporary file goes.
  fs::create_directory(path_);
  EXPECT_FALSE(WriteFileAtomically(path_, Bytes(1)).ok());
  EXPECT_FALSE(fs::exists(TemporaryPathFor(path_)));
}

}  // namespace
}  // namespace engine::serial
