/*
 * Keeps a mutex-guarded queue of callbacks that other threads append to and Drain empties, running
 * them in posting order. An atomic thread id records which thread is main; while it is unset,
 * IsMainThread answers true on whatever thread asks.
 */
#include "engine/core/main_thread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::atomic<std::thread::id> g_main{};

}  // namespace

void MainThread::Post(std::function<void()> action) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(action));
}

size_t MainThread::Drain() {
  if (g_main.load() == std::thread::id{}) BindToCurrentThread();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    // Swapping under the lock and running after it is released lets an action call Post without
    // deadlocking; what it posts waits for the next Drain.
    batch.swap(g_queue);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("[Engine] a main-thread action failed: ") + e.what());
    } catch (...) {
      Debug::LogError("[Engine] a main-thread action failed");
    }
  }
  return batch.size();
}

bool MainThread::IsMainThread() {
  auto main = g_main.load();
  return main == std::thread::id{} || main == std::this_thread::get_id();
}

void MainThread::BindToCurrentThread() { g_main.store(std::this_thread::get_id()); }

void MainThread::Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

}  // namespace engine
