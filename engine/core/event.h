#pragma once
// A list of callbacks raised synchronously. Adding or removing during a raise affects the next
// raise only (each raise walks a snapshot).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Add(Callback callback) {
    auto next = std::make_shared<List>(*list_);
    Token token = ++lastToken_;
    next->push_back({token, std::move(callback)});
    list_ = std::move(next);
    return token;
  }
  void Remove(Token token) {
    auto next = std::make_shared<List>();
    for (auto& entry : *list_) {
      if (entry.first != token) next->push_back(entry);
    }
    list_ = std::move(next);
  }
  void Clear() { list_ = std::make_shared<List>(); }
  size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }

  void Invoke(Args... args) const {
    auto snapshot = list_;
    for (auto& entry : *snapshot) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<Token, Callback>>;
  std::shared_ptr<List> list_ = std::make_shared<List>();
  Token lastToken_ = 0;
};

}  // namespace engine
