#include "sdk/events/leaderboard_reader.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "sdk/utilities/text.h"

namespace qev::detail {

namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  char Peek() {
    SkipBlanks();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  // A string without escapes, of valid UTF-8 and no control characters.
  std::optional<std::string_view> String() {
    if (!Take('"')) return std::nullopt;
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') return text_.substr(start, at_++ - start);
      if (c == '\\' || c < 0x20) return std::nullopt;
      if (c < 0x80) {
        ++at_;
        continue;
      }
      const std::size_t length =
          Utf8SequenceLength(std::span(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size()), at_);
      if (length == 0) return std::nullopt;
      at_ += length;
    }
    return std::nullopt;
  }
  // -?(0|[1-9][0-9]*) that fits 64 bits, not followed by a fraction or exponent.
  std::optional<std::int64_t> Integer() {
    SkipBlanks();
    const bool negative = at_ < text_.size() && text_[at_] == '-';
    if (negative) ++at_;
    const std::size_t start = at_;
    std::uint64_t value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      const auto digit = static_cast<std::uint64_t>(text_[at_] - '0');
      if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
      ++at_;
    }
    const std::size_t digits = at_ - start;
    if (digits == 0 || (digits > 1 && text_[start] == '0')) return std::nullopt;
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return std::nullopt;
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (value > limit) return std::nullopt;
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
  }
  bool Literal(std::string_view word) {
    SkipBlanks();
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<std::int32_t> Int32(std::optional<std::int64_t> value) {
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

}  // namespace

std::optional<LeaderboardInfo> ReadPlainLeaderboard(std::string_view text) {
  Scanner in(text);
  LeaderboardInfo info;
  std::vector<std::string_view> rows;
  unsigned seen = 0;
  auto once = [&seen](unsigned bit) {
    if (seen & bit) return false;
    seen |= bit;
    return true;
  };
  auto optionalText = [&in](std::optional<std::string>& field) {
    if (in.Literal("null")) {
      field.reset();
      return true;
    }
    const auto value = in.String();
    if (!value) return false;
    field = std::string(*value);
    return true;
  };

  if (!in.Take('{')) return std::nullopt;
  if (!in.Take('}')) {
    do {
      const auto name = in.String();
      if (!name || !in.Take(':')) return std::nullopt;
      if (*name == "username") {
        if (!once(1) || !optionalText(info.username)) return std::nullopt;
      } else if (*name == "avatar") {
        if (!once(2) || !optionalText(info.avatar)) return std::nullopt;
      } else if (*name == "score") {
        const auto value = in.Integer();
        if (!once(4) || !value) return std::nullopt;
        info.score = *value;
      } else if (*name == "rank") {
        const auto value = Int32(in.Integer());
        if (!once(8) || !value) return std::nullopt;
        info.rank = *value;
      } else if (*name == "limit") {
        const auto value = Int32(in.Integer());
        if (!once(16) || !value) return std::nullopt;
        info.limit = *value;
      } else if (*name == "leaderboard") {
        if (!once(32) || !in.Take('[')) return std::nullopt;
        if (!in.Take(']')) {
          do {
            const auto row = in.String();
            if (!row) return std::nullopt;
            rows.push_back(*row);
          } while (in.Take(','));
          if (!in.Take(']')) return std::nullopt;
        }
      } else {
        // Another member: passed over when it is a plain value.
        const char next = in.Peek();
        const bool skipped = next == '"'                     ? in.String().has_value()
                             : next == '-' || (next >= '0' && next <= '9') ? in.Integer().has_value()
                                                              : in.Literal("null") || in.Literal("true") || in.Literal("false");
        if (!skipped) return std::nullopt;
      }
    } while (in.Take(','));
    if (!in.Take('}')) return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;

  info.leaderboard.reserve(rows.size());
  std::string row;
  for (const std::string_view piece : rows) {
    row.assign(piece);
    info.leaderboard.emplace_back(row);
  }
  return info;
}

}  // namespace qev::detail
