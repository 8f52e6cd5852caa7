// Preferences: unusual keys and texts, and data folders that cannot be written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

using PrefsFiles = testing::EngineTest;

std::string TextOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(PrefsFiles, UnusualKeysAndTextsSurviveARestart) {
  const std::string cases[] = {"", "a.b", "level/3", "with space", "quote\"and\\slash", "line\nbreak", "ünïcödé ✓",
                               std::string("nul\0inside", 10), "\x01\x1f control", "{\"i\": 1}"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    Prefs::SetInt(cases[i], static_cast<int>(i));
    Prefs::SetString("text:" + cases[i], cases[i]);
  }
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i]);
    EXPECT_EQ(Prefs::GetInt(cases[i], -1), static_cast<int>(i));
    EXPECT_EQ(Prefs::GetString("text:" + cases[i]), cases[i]);
  }
}

TEST_F(PrefsFiles, TextThatIsNotUtf8DoesNotStopTheSave) {
  LogCapture log;
  Prefs::SetInt("score", 42);
  Prefs::SetString("name", "caf\xe9");        // Latin-1, not UTF-8
  Prefs::SetInt(std::string("k\xff\xfe"), 3);  // a key of raw bytes
  bool saved = false;
  EXPECT_NO_THROW(saved = Prefs::Save());
  EXPECT_TRUE(saved);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid UTF-8"));
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("score"), 42) << "the other values are kept";
  EXPECT_TRUE(Prefs::HasKey("name"));
  EXPECT_NO_THROW(Engine::Pause(true));
}

TEST_F(PrefsFiles, AFolderThatCannotBeWrittenFailsTheSaveWithALogLine) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& dir)> spoil;
  } cases[] = {
      // A data folder below a plain file can never be made (this holds for root too).
      {"data folder below a file", [](const std::filesystem::path& dir) {
         std::ofstream(dir / "plain") << "x";
         Application::SetPersistentDataPath(dir / "plain" / "data");
       }},
      {"preferences file is a folder", [](const std::filesystem::path& dir) {
         std::filesystem::create_directories(dir / "prefs.json" / "inside");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Application::SetPersistentDataPath(dataDir());
    Prefs::Reload();
    Prefs::SetInt("coins", 5);
    c.spoil(dataDir());
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Prefs]"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "prefs.json.tmp")) << "no temporary file is left behind";
    // A pause and two quits in a row: each tries again, none throws.
    EXPECT_NO_THROW(Engine::Pause(true));
    EXPECT_NO_THROW(Engine::Quit());
    EXPECT_NO_THROW(Engine::Quit());
    EXPECT_EQ(Prefs::GetInt("coins"), 5) << "the values stay in memory";
    std::filesystem::remove_all(dataDir() / "prefs.json");
    std::filesystem::remove(dataDir() / "plain");
  }
  Application::SetPersistentDataPath(dataDir());
  EXPECT_TRUE(Prefs::Save()) << "once the folder can be written the pending values are saved";
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

// Whatever sits at the preferences path, the start goes on: a FIFO (whose open would block), a
// folder and a file far beyond any real one are refused at once; all but the folder are set aside.
TEST_F(PrefsFiles, OnlyARegularFileOfASaneSizeIsRead) {
  const std::filesystem::path path = dataDir() / "prefs.json";
  struct Case {
    const char* name;
    std::function<void()> make;
    bool setAside;
  } cases[] = {
      {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true},
      {"folder", [&] { std::filesystem::create_directories(path); }, false},
      {"300 MB", [&] {
         std::ofstream(path) << "{}";
         std::filesystem::resize_file(path, std::uintmax_t{300} << 20);
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    Prefs::Reload();
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Prefs]"));
    EXPECT_EQ(std::filesystem::exists(dataDir() / "prefs.json.corrupt.1"), c.setAside);
    std::filesystem::remove_all(path);
    std::filesystem::remove(dataDir() / "prefs.json.corrupt.1");
  }
  Prefs::SetInt("coins", 7);
  EXPECT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("coins"), 7);
}

// A file that could not be read is never written over: it goes aside as it was, and the next save
// writes fresh preferences beside it.
TEST_F(PrefsFiles, UnreadablePreferencesAreKeptAsideNotOverwritten) {
  const std::filesystem::path path = dataDir() / "prefs.json";
  const std::filesystem::path aside = dataDir() / "prefs.json.corrupt.1";
  const std::string saved = R"({"FistOpen":{"i":1},"total":{"i":5400})";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<void()> kept;  // checks what was set aside
    bool needsNonRoot;
  } cases[] = {
      {"no read permission",
       [&] {
         std::ofstream(path) << saved;
         std::filesystem::permissions(path, std::filesystem::perms::none);
       },
       [&] {
         std::filesystem::permissions(aside, std::filesystem::perms::owner_read);
         EXPECT_EQ(TextOf(aside), saved);
       },
       true},
      {"link that loops", [&] { std::filesystem::create_symlink(path, path); },
       [&] { EXPECT_EQ(std::filesystem::read_symlink(aside), path); }, false},
      {"not JSON", [&] { std::ofstream(path) << saved.substr(0, 20); },
       [&] {
         EXPECT_EQ(TextOf(aside), saved.substr(0, 20));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads whatever the permissions say
    c.make();
    Prefs::Reload();
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("FistOpen", -1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Prefs]"));
    Prefs::SetInt("coins", 3);
    EXPECT_TRUE(Prefs::Save());
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
    c.kept();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 3);
    std::filesystem::remove(path);
    std::filesystem::remove(aside);
  }
}

}  // namespace
}  // namespace engine
