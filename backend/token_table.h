#pragma once
// The tokens the backend accepts and whose user each names: the latest `limit` of them, weighing at
// most `budget` bytes together, the oldest forgotten first, so that a flood of logins cannot grow it
// without end. Not locked: its owner's lock guards it.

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
  explicit TokenTable(std::size_t limit = KeptRecords<std::string>::kDefaultLimit,
                      std::size_t budget = KeptRecords<std::string>::kDefaultBudget)
      : limit_(limit > 0 ? limit : 1), budget_(budget) {}

  // Whether a token and user of these lengths fit the budget at all.
  bool Fits(const std::string& token, const std::string& user) const { return Weight(token, user) <= budget_; }
  // Accepts the token for the user from now on, as the newest one (nothing when it does not fit).
  void Accept(const std::string& token, const std::string& user) {
    if (!Fits(token, user)) return;
    auto it = users_.find(token);
    if (it != users_.end()) {
      order_.splice(order_.end(), order_, it->second.place);
      bytes_ -= Weight(token, it->second.user);
      it->second.user = user;
    } else {
      order_.push_back(token);
      users_.emplace(token, Entry{user, std::prev(order_.end())});
    }
    bytes_ += Weight(token, user);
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
    bytes_ = 0;
  }
  void SetLimit(std::size_t limit) {
    limit_ = limit > 0 ? limit : 1;
    Trim();
  }
  std::size_t size() const { return users_.size(); }

 private:
  static std::size_t Weight(const std::string& token, const std::string& user) {
    return 2 * token.size() + user.size() + 128;
  }
  void Trim() {
    while (order_.size() > limit_ || bytes_ > budget_) {
      const auto it = users_.find(order_.front());
      bytes_ -= Weight(it->first, it->second.user);
      users_.erase(it);
      order_.pop_front();
    }
  }

  std::size_t limit_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  struct Entry {
    std::string user;
    std::list<std::string>::iterator place;  // in order_
  };
  std::list<std::string> order_;  // oldest first
  std::unordered_map<std::string, Entry> users_;
};

}  // namespace backend
