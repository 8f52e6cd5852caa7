/*
 * Gives engine tests a base fixture that resets the engine's static state before and after each
 * test. A derived SetUp calls the base one first, since it creates the folder that dataDir()
 * returns.
 */
#pragma once
// A clean engine for each test: everything destroyed, clocks at zero, data in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Application::Reset();
    Time::SetTimeScale(1);
    std::random_device rd;
    dataDir_ = std::filesystem::temp_directory_path() / ("oneline-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dataDir_);
    Application::SetPersistentDataPath(dataDir_);
    // Must follow the new data path, so that no preferences carry over from the previous folder.
    Prefs::Reload();
  }
  void TearDown() override {
    Engine::Reset();
    Prefs::Reload();
    // With an error code remove_all reports failure without throwing.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
};

}  // namespace engine::testing
