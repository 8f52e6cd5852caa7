#pragma once
// The tokens the backend accepts and whose user each names: the latest `limit` of them, the oldest
// forgotten first, so that a flood of logins cannot grow it without end. Not locked: its owner's lock
// guards it.

#include <cstddef>
#include <iterator>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "backend/kept_records.h"

namespace backend {

class TokenTable {
 public:
  explicit TokenTable(std::size_t limit = KeptRecords<std::string>::kDefaultLimit) : limit_(limit > 0 ? limit : 1) {}

  // Accepts the token for the user from now on, as the newest one.
  void Accept(const std::string& token, const std::string& user) {
    auto it = users_.find(token);
    if (it != users_.end()) {
      order_.splice(order_.end(), order_, it->second.place);
      it->second.user = user;
    } else {
      order_.push_back(token);
      users_.emplace(token, Entry{user, std::prev(order_.end())});
    }
    Trim();
  }
  std::optional<std::string> UserOf(const std::string& token) const {
    auto it = users_.find(token);
    if (it == users_.end()) return std::nullopt;
    return it->second.user;
  }
  bool Accepts(const std::string& token) const { return users_.contains(token); }
  void clear() {
    users_.clear();
    order_.clear();
  }
  void SetLimit(std::size_t limit) {
    limit_ = limit > 0 ? limit : 1;
    Trim();
  }
  std::size_t size() const { return users_.size(); }

 private:
  void Trim() {
    while (order_.size() > limit_) {
      users_.erase(order_.front());
      order_.pop_front();
    }
  }

  std::size_t limit_;
  struct Entry {
    std::string user;
    std::list<std::string>::iterator place;  // in order_
  };
  std::list<std::string> order_;  // oldest first
  std::unordered_map<std::string, Entry> users_;
};

}  // namespace backend
