#pragma once
// A process-wide list of callbacks: handlers may be added and removed from any thread (the list is
// replaced whole under a lock); a raise walks the snapshot taken when it starts.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qev {

template <class... Args>
class StaticEvent {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Add(Callback callback) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    const Token token = ++lastToken_;
    next->emplace_back(token, std::move(callback));
    list_ = std::move(next);
    return token;
  }
  void Remove(Token token) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>();
    for (const auto& entry : *list_) {
      if (entry.first != token) next->push_back(entry);
    }
    list_ = std::move(next);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    list_ = std::make_shared<List>();
  }
  bool empty() const { return Snapshot()->empty(); }
  std::size_t size() const { return Snapshot()->size(); }

  // Calls every handler in order; an exception of a handler stops the raise and reaches the caller.
  void Invoke(Args... args) const {
    const auto snapshot = Snapshot();
    for (const auto& entry : *snapshot) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<Token, Callback>>;
  std::shared_ptr<const List> Snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
  Token lastToken_ = 0;
};

}  // namespace qev
