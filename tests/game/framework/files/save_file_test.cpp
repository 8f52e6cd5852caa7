// Save files in the data folder: round trips with their log lines, replacement without leftovers,
// trailing bytes, wrong roots, unreadable files kept aside, saves cut off at every byte, deletion
// and the raw byte writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/record.h"
#include "engine/serial/save_writer.h"
#include "game/framework/file_extend.h"
#include "game/framework/game_config.h"
#include "game/framework/save_data.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

// Shaped as a saved game: a list of items, a nested record and a number.
struct SavedItems {
  std::vector<SaveData> items;
  GameConfig config;
  int typeMap = -1;
  static constexpr engine::serial::TypeName kSerialType{"SavedItems", kGameLibrary};
  // The strings are the member names in the stream and the order of the calls is the stored order.
  // Because self is a deduced reference, one list accepts both a const object and one being
  // filled.
  static void SerialMembers(auto& m, auto& self) {
    m("items", self.items);
    m("config", self.config);
    m("typeMap", self.typeMap);
  }
};

// Builds a save that can be recognised by its tag. Items(3, "first") holds ids first0 to first2
// named Level_1 to Level_3, with the last one selected and timePlayToShowAds set to 3.
SavedItems Items(int count, const std::string& tag) {
  SavedItems saved;
  for (int i = 0; i < count; ++i) {
    saved.items.emplace_back(i, tag + std::to_string(i), "Level_" + std::to_string(i + 1), "", i == count - 1, true, 1,
                             UnlockType::Star);
  }
  saved.config.timePlayToShowAds = count;
  return saved;
}

std::vector<std::string> Ids(const SavedItems& saved) {
  std::vector<std::string> ids;
  for (const SaveData& item : saved.items) ids.push_back(item.id);
  return ids;
}

// The exact bytes a save should hold. Comparing files with it relies on equal values serializing
// to equal bytes.
std::vector<std::uint8_t> Stream(const SavedItems& saved) { return engine::serial::Serialize(saved).bytes; }

std::vector<std::uint8_t> Contents(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(engine::serial::ReadWholeFile(path, bytes).ok()) << path;
  return bytes;
}

// Goes straight to the disk, past the writer thread and its options, so that a test can plant any
// content at a path.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted to allow comparison with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// A save as the game makes it, waited for: the writer thread has logged its outcome on return.
template <class T>
void SaveNow(const std::string& name, const T& data) {
  FileExtend::SaveData(name, data);
  // SaveData may return before the file exists. Without this wait the checks that follow would
  // race the writer thread.
  FileExtend::WaitForSaves();
}

struct Note {
  std::string title;
  int count = 0;
  std::vector<std::string> tags;
  ENGINE_JSON_FIELDS(title, count, tags)
};

std::string Text(const fs::path& path) {
  const auto bytes = Contents(path);
  return std::string(bytes.begin(), bytes.end());
}

class SaveFileTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // A test that stops early may leave the writer held with saves pending. It is released before
    // the wait so that they can finish.
    engine::serial::SaveWriter::Instance().SetHeld(false);
    FileExtend::WaitForSaves();
    // The options are static and outlive the test, so a byte limit left here would cut off the
    // saves of the next one. They are reset after the wait, when no save is pending.
    FileExtend::saveWriteOptions = {};
    EngineTest::TearDown();
  }
  fs::path SavePath() const { return dataDir() / "GameData.gd"; }
};

// The name is taken whole, extension included, while SaveData and LoadData get "GameData" and use
// GameData.gd.
TEST_F(SaveFileTest, PathsJoinTheDataFolder) {
  EXPECT_EQ(FileExtend::FileNameToPath("GameData.gd"), (dataDir() / "GameData.gd").string());
  EXPECT_EQ(FileExtend::FileNameToPath("sub/file.bin"), (dataDir() / "sub" / "file.bin").string());
}

TEST_F(SaveFileTest, MissingFileWarnsOnceAndCreatesNothing) {
  LogCapture log;
  EXPECT_EQ(FileExtend::LoadData<SavedItems>("GameData"), std::nullopt);
  EXPECT_EQ(log.Count("[LoadData] Error GameData NOT found"), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[LoadData] Error GameData NOT found"));
  EXPECT_TRUE(FilesIn(dataDir()).empty());
}

TEST_F(SaveFileTest, SaveAndLoadRoundTripWithTheirLogLines) {
  LogCapture log;
  SaveNow("GameData", Items(3, "first"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[SaveData] Done: GameData\n" + SavePath().string()));
  EXPECT_EQ(Contents(SavePath()), Stream(Items(3, "first")));  // the stream and nothing else

  log.Clear();
  SaveNow("GameData", Items(2, "second"));
  const auto lines = log.Lines();
  // Replacing a file must log one line, just as creating it does, with no extra line about the old
  // file.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  // Replacing a file adds the local date and time before the path.
  EXPECT_TRUE(lines[0].text.starts_with("[SaveData] Done: GameData 2")) << lines[0].text;
  EXPECT_TRUE(lines[0].text.ends_with("\n" + SavePath().string())) << lines[0].text;

  log.Clear();
  const auto loaded = FileExtend::LoadData<SavedItems>("GameData");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(Ids(*loaded), (std::vector<std::string>{"second0", "second1"}));
  EXPECT_TRUE(loaded->items[1].isSelected);
  EXPECT_EQ(loaded->config.timePlayToShowAds, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[LoadData] Done: GameData"));
  // After a replacement the save is the only entry, so no temporary or backup file stays behind.
  EXPECT_EQ(FilesIn(dataDir()), (std::vector<std::string>{"GameData.gd"}));
}

TEST_F(SaveFileTest, SmallerGraphReplacesALargerOneWhole) {
  SaveNow("GameData", Items(40, "long"));
  SaveNow("GameData", Items(1, "short"));
  // The bytes are compared, not just the loaded items: the loader ignores anything after the end
  // of the message, so leftovers of the 40-item file would not show in a load.
  EXPECT_EQ(Contents(SavePath()), Stream(Items(1, "short")));
  EXPECT_EQ(Ids(*FileExtend::LoadData<SavedItems>("GameData")), (std::vector<std::string>{"short0"}));
}

TEST_F(SaveFileTest, BytesAfterTheMessageEndAreIgnored) {
  std::vector<std::uint8_t> bytes = Stream(Items(2, "tail"));
  bytes.insert(bytes.end(), {0x0B, 0x00, 0xFF, 'j', 'u', 'n', 'k'});
  WriteFile(SavePath(), bytes);
  const auto loaded = FileExtend::LoadData<SavedItems>("GameData");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(Ids(*loaded), (std::vector<std::string>{"tail0", "tail1"}));
  // Trailing bytes do not make a file unreadable, so it must not be moved away either.
  EXPECT_TRUE(engine::serial::FilesSetAside(SavePath()).empty());
}

// Each round plants a damaged file, loads it, finds it under a new name with its bytes unchanged,
// and then saves and loads normally at the old path.
TEST_F(SaveFileTest, UnreadableFilesAreKeptAsideBeforeTheNextSave) {
  const std::vector<std::uint8_t> stream = Stream(Items(3, "kept"));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> flipped = stream;
  flipped[0] = 0x42;
  // The cases run from nothing at all to a stream that lacks just its last byte. Extra bytes after
  // the end are accepted, but a missing end is not.
  const Case cases[] = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}},
      {"truncated", std::vector<std::uint8_t>(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2))},
      {"no message end", std::vector<std::uint8_t>(stream.begin(), stream.end() - 1)},
      {"bad header", flipped},
  };
  std::vector<fs::path> previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(SavePath(), c.bytes);
    LogCapture log;
    EXPECT_EQ(FileExtend::LoadData<SavedItems>("GameData"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[LoadData]: Exception: GameData ")) << c.what;
    EXPECT_FALSE(fs::exists(SavePath()));
    const std::vector<fs::path> aside = engine::serial::FilesSetAside(SavePath());
    ASSERT_FALSE(aside.empty());
    // The last entry of the list is taken as the newest, so it must hold what this round planted.
    EXPECT_EQ(Contents(aside.back()), c.bytes);
    // The one kept before is still there under its own name.
    if (!previous.empty()) {
      EXPECT_NE(aside.back(), previous.back());
      EXPECT_TRUE(fs::exists(previous.back()));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept aside as " + aside.back().string()));

    SaveNow("GameData", Items(1, "fresh"));
    EXPECT_EQ(Contents(aside.back()), c.bytes);  // the fresh save leaves the old file alone
    ASSERT_TRUE(FileExtend::LoadData<SavedItems>("GameData").has_value());
    previous = aside;
  }
  // Five files were set aside, one per case, and the number left must equal the limit. This holds
  // only while kKeptAsideFiles is not above five; a higher limit needs more cases.
  EXPECT_EQ(engine::serial::FilesSetAside(SavePath()).size(), static_cast<std::size_t>(engine::kKeptAsideFiles));
}

// Asking for another root type is the caller's mistake: the sound file stays where it is.
TEST_F(SaveFileTest, WrongRootNamesTheClassFoundAndKeepsTheFile) {
  // A valid file with another root type, so the load fails because of the type asked for and not
  // because of the content.
  SaveNow("GameData", GameConfig{});
  LogCapture log;
  EXPECT_EQ(FileExtend::LoadData<SavedItems>("GameData"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[LoadData]: Exception: GameData the root is a GameConfig"));
  EXPECT_TRUE(fs::exists(SavePath()));
  EXPECT_TRUE(engine::serial::FilesSetAside(SavePath()).empty());
  EXPECT_TRUE(FileExtend::LoadData<GameConfig>("GameData").has_value());
}

// The first part cuts a save where no file exists, the second cuts one at every possible length
// over a good file. Both run with and without the simulated crash.
TEST_F(SaveFileTest, SavesCutOffAtAnyByteLeaveTheLastGoodFile) {
  const SavedItems before = Items(2, "before");
  const SavedItems after = Items(3, "after");
  const std::size_t size = Stream(after).size();
  LogCapture quiet;

  // No earlier file: a cut-off first save leaves no file at all, never a broken one.
  for (bool crash : {false, true}) {
    // Half the stream gives a cut well inside the data. The writer uses these options, so they are
    // set before the save is queued.
    FileExtend::saveWriteOptions = {.flush = false, .failAfterBytes = size / 2, .crash = crash};
    LogCapture log;
    SaveNow("GameData", after);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveData] Exception: GameData "));
    EXPECT_FALSE(fs::exists(SavePath()));
  }

  FileExtend::saveWriteOptions = {.flush = false, .failAfterBytes = std::nullopt, .crash = false};
  SaveNow("GameData", before);
  // The cut runs from 0 to size - 1, so at least one byte is missing each time and no attempt may
  // count as complete.
  for (std::size_t cut = 0; cut < size; ++cut) {
    for (bool crash : {false, true}) {
      FileExtend::saveWriteOptions = {.flush = false, .failAfterBytes = cut, .crash = crash};
      SaveNow("GameData", after);
      // SaveNow has already waited, so changing the options here cannot affect the save that was
      // just cut off.
      FileExtend::saveWriteOptions = {.flush = false, .failAfterBytes = std::nullopt, .crash = false};
      const auto loaded = FileExtend::LoadData<SavedItems>("GameData");
      // The fatal form ends the test at the first bad cut, and the message names it; otherwise one
      // fault could repeat for thousands of lengths.
      ASSERT_TRUE(loaded.has_value()) << "cut after " << cut << " bytes, crash " << crash;
      ASSERT_EQ(Ids(*loaded), Ids(before)) << "cut after " << cut;
    }
  }
  // The loads above would have set a broken file aside, so an empty list shows that no partial
  // file reached the save's path.
  EXPECT_TRUE(engine::serial::FilesSetAside(SavePath()).empty());

  // With the limit gone the same save succeeds, so the many failed attempts have not blocked the
  // path.
  SaveNow("GameData", after);
  EXPECT_EQ(Ids(*FileExtend::LoadData<SavedItems>("GameData")), Ids(after));
}

TEST_F(SaveFileTest, DeleteDataTakesThePathAsGiven) {
  SaveNow("GameData", Items(1, "x"));
  LogCapture log;
  FileExtend::DeleteData("GameData");  // a path relative to the working folder, not the save
  EXPECT_TRUE(fs::exists(SavePath()));
  FileExtend::Delete(FileExtend::FileNameToPath("GameData.gd"));
  EXPECT_FALSE(fs::exists(SavePath()));
  FileExtend::Delete(FileExtend::FileNameToPath("GameData.gd"));  // nothing there: nothing happens
  FileExtend::Delete(dataDir().string());                          // a folder is no file
  EXPECT_TRUE(fs::exists(dataDir()));
  // Deleting is silent in all four calls, whether or not there was a file to remove.
  EXPECT_TRUE(log.Lines().empty());
}

// The raw writer reports before it returns: the statuses and the file are checked with no
// WaitForSaves, unlike the queued saves.
TEST_F(SaveFileTest, RawSaveCreatesFoldersAndReplacesTheFile) {
  const fs::path path = dataDir() / "cache" / "deep" / "blob.bin";
  std::vector<FileStatus> statuses;
  const auto record = [&](FileStatus s) { statuses.push_back(s); };
  LogCapture log;
  // 100 bytes followed by 3 makes any remainder of the first write visible in the file.
  const std::vector<std::uint8_t> longer(100, 0xAA);
  const std::vector<std::uint8_t> shorter = {1, 2, 3};
  FileExtend::Save(record, path.string(), longer);
  FileExtend::Save(record, path.string(), shorter);
  FileExtend::Save(nullptr, path.string(), shorter);  // no status to call
  EXPECT_EQ(statuses, (std::vector<FileStatus>{FileStatus::Success, FileStatus::Success}));
  EXPECT_EQ(Contents(path), shorter);
  std::string shown = path.string();
  // The log line shows the path with backslashes, so the expected text is converted the same way.
  std::replace(shown.begin(), shown.end(), '/', '\\');
  // Three lines for two statuses: the call without a callback still writes and logs.
  EXPECT_EQ(log.Count("Saved Data to: " + shown), 3u);
}

TEST_F(SaveFileTest, RawSaveReportsAWriteFailure) {
  const fs::path folder = dataDir() / "taken";
  fs::create_directories(folder / "inside");  // a non-empty folder where the file should go
  std::vector<FileStatus> statuses;
  LogCapture log;
  FileExtend::Save([&](FileStatus s) { statuses.push_back(s); }, folder.string(), std::vector<std::uint8_t>{1});
  // NotFound is the status for a failed write too, not just for a missing file.
  EXPECT_EQ(statuses, (std::vector<FileStatus>{FileStatus::NotFound}));
  std::string shown = folder.string();
  std::replace(shown.begin(), shown.end(), '/', '\\');
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed To Save Data to: " + shown));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Error: "));
  EXPECT_TRUE(fs::is_directory(folder));
}

// Here the parent folder cannot be made because a plain file has its name. That error is thrown
// and the callback stays silent, while a failure of the write itself becomes a status.
TEST_F(SaveFileTest, RawSaveLetsAFolderFailureReachTheCaller) {
  const fs::path blocker = dataDir() / "plain-file";
  WriteFile(blocker, {1});
  bool called = false;
  EXPECT_THROW(FileExtend::Save([&](FileStatus) { called = true; }, (blocker / "sub" / "x.bin").string(), std::vector<std::uint8_t>{1}),
               std::filesystem::filesystem_error);
  EXPECT_FALSE(called);
}

}  // namespace

namespace {

TEST_F(SaveFileTest, JsonFileIsIndentedAndReplaced) {
  const fs::path path = dataDir() / "note.json";
  LogCapture log;
  // The longer note goes first, so text left over from it would break the exact comparison with
  // the shorter one.
  FileExtend::SaveItemJson(Note{"a long title that goes on", 12, {"x", "y", "z"}}, path.string());
  const Note shorter{"t", 1, {}};
  FileExtend::SaveItemJson(shorter, path.string());
  EXPECT_EQ(Text(path), engine::json::ToJson(shorter, true));
  // Fixes the layout: four spaces of indent, and members in the order in which ENGINE_JSON_FIELDS
  // lists them.
  EXPECT_TRUE(Text(path).starts_with("{\n    \"title\": \"t\","));
  EXPECT_EQ(log.Count("File created: " + path.string()), 2u);
  const auto back = engine::json::FromJson<Note>(Text(path));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->count, 1);
}

TEST_F(SaveFileTest, JsonFileFailureReachesTheCaller) {
  // Unlike the raw Save, this call does not create missing folders; it throws.
  EXPECT_THROW(FileExtend::SaveItemJson(Note{}, (dataDir() / "no-such-folder" / "note.json").string()), std::runtime_error);
}

}  // namespace

namespace {

// Saves are written by one background writer: a newer save of a name replaces one still waiting,
// the others keep their order, and the main thread never waits for the disk.
TEST_F(SaveFileTest, TheWriterKeepsOnlyTheNewestPendingSaveOfAName) {
  engine::serial::SaveWriter& writer = engine::serial::SaveWriter::Instance();
  LogCapture log;
  // Holding the writer keeps all three requests queued. Otherwise the first could reach the disk
  // before the third arrives, and the result would depend on timing.
  writer.SetHeld(true);
  FileExtend::SaveData("GameData", Items(1, "first"));
  FileExtend::SaveData("Other", Items(2, "other"));
  FileExtend::SaveData("GameData", Items(3, "third"));
  // Three saves under two names leave two entries, as the third takes the place of the first.
  EXPECT_EQ(writer.pendingCount(), 2u);
  EXPECT_FALSE(fs::exists(SavePath()));  // nothing written on the caller's thread
  writer.SetHeld(false);
  FileExtend::WaitForSaves();

  EXPECT_EQ(Ids(*FileExtend::LoadData<SavedItems>("GameData")), Ids(Items(3, "third")));
  EXPECT_EQ(Ids(*FileExtend::LoadData<SavedItems>("Other")), Ids(Items(2, "other")));
  std::vector<std::string> done;
  for (const auto& line : log.Lines()) {
    // The prefix is 17 characters long and the name starts right after it. It ends at a newline
    // for a new file or at the space before the date for a replaced one, so "[SaveData] Done:
    // Other\n..." gives "Other".
    if (line.text.starts_with("[SaveData] Done: ")) done.push_back(line.text.substr(17, line.text.find_first_of(" \n", 17) - 17));
  }
  // The newer GameData goes to the back of the queue instead of taking the first one's place, so
  // Other is written first.
  EXPECT_EQ(done, (std::vector<std::string>{"Other", "GameData"}));
}

TEST_F(SaveFileTest, AFailedBackgroundWriteIsStillLogged) {
  // The inner folder keeps the outer one from being empty, so a file cannot simply take its place.
  fs::create_directories(SavePath() / "inside");  // a folder where the save should go
  LogCapture log;
  SaveNow("GameData", Items(1, "x"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveData] Exception: GameData "));
  EXPECT_TRUE(fs::is_directory(SavePath()));
}

// A FIFO, device node or folder at the save's path, or a file far larger than any save, is refused
// at once with a log line; the load returns nothing and the next save works.
TEST_F(SaveFileTest, OnlyARegularSaveFileOfASaneSizeIsRead) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    // Whether the load moves the entry away. The FIFO and the huge file are set aside and free the
    // path, but a folder stays where it is.
    bool movedAside;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, false},
      {"300 MB", [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "x";
         // Growing the file sets its size to 314572800 bytes without writing that much data.
         fs::resize_file(p, std::uintmax_t{300} << 20);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(SavePath());
    LogCapture log;
    EXPECT_EQ(FileExtend::LoadData<SavedItems>("GameData"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[LoadData]: Exception: GameData "));
    EXPECT_EQ(fs::exists(SavePath()), !c.movedAside);
    if (!c.movedAside) {
      // The folder still occupies the path and would get in the way of the next case, so the test
      // removes it itself.
      fs::remove_all(SavePath());
      continue;
    }
    SaveNow("GameData", Items(2, "after"));
    EXPECT_EQ(Ids(*FileExtend::LoadData<SavedItems>("GameData")), Ids(Items(2, "after")));
    // Clears the fresh save, since the next case has to create its own kind of entry at this path.
    fs::remove(SavePath());
  }
}

TEST_F(SaveFileTest, NamesThatLeaveTheDataFolderAreRefused) {
  // An absolute path, a direct step up, a path that starts inside and then climbs out, and the
  // bare parent. The third shows that looking at the first component is not enough.
  for (const char* name : {"/etc/passwd", "../outside.gd", "sub/../../outside.gd", ".."}) {
    SCOPED_TRACE(name);
    LogCapture log;
    // An empty string is the sign of refusal, so callers must check for it before they use the
    // path.
    EXPECT_EQ(FileExtend::FileNameToPath(name), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused the file name"));
  }
  LogCapture log;
  // The queued save must refuse such a name as well, and it reports this through the same log line
  // as a failed write.
  SaveNow("../escape", Items(1, "x"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveData] Exception: ../escape "));
  // This is where the file would land if the name were joined to the data folder and given its
  // extension.
  EXPECT_FALSE(fs::exists(dataDir().parent_path() / "escape.gd"));
}

}  // namespace
