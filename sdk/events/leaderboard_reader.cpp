/*
 * Reads the plain form of a leaderboard answer in one forward pass, without building a JSON tree.
 * ReadPlainLeaderboard drives a Scanner over the text, member by member, and gives up with nullopt
 * at the first thing outside that form. Row texts are collected as views and become leaderboard
 * items only after the whole text has been accepted. The views point into the caller's text or
 * into the scanner's own storage, so both must outlive them.
 */
#include "sdk/events/leaderboard_reader.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "sdk/utilities/text.h"

namespace qev::detail {

namespace {

// A cursor over JSON text. Take and Literal move past nothing but blanks when they do not match,
// so another form may be tried next; after a failed String or Integer the position may lie inside
// the token, and the caller has to stop.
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
  // Gives '\0' at the end of the text, which matches none of the value starts the caller tests
  // for.
  char Peek() {
    SkipBlanks();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  // A string of valid UTF-8 and no control characters. Escaped text is decoded into storage of the
  // scanner's own, which lives as long as the scanner.
  std::optional<std::string_view> String() {
    if (!Take('"')) return std::nullopt;
    const std::size_t start = at_;
    // A string without escapes is returned as a view of the input, with no copy; decoded storage
    // is taken only at the first backslash.
    std::string* decoded = nullptr;  // from the first escape on
    std::size_t plain = start;       // the run not yet copied into `decoded`
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        if (!decoded) return text_.substr(start, at_++ - start);
        decoded->append(text_.substr(plain, at_++ - plain));
        return *decoded;
      }
      if (c == '\\') {
        if (!decoded) decoded = &decoded_.emplace_back();
        // Copies the plain run before the escape; `plain` then restarts behind it. For a\nb this
        // appends "a", then the newline, and "b" at the closing quote.
        decoded->append(text_.substr(plain, at_ - plain));
        if (!Escape(*decoded)) return std::nullopt;
        plain = at_;
        continue;
      }
      // A raw control character is refused, but its escaped form is accepted by the branch above.
      if (c < 0x20) return std::nullopt;
      if (c < 0x80) {
        ++at_;
        continue;
      }
      // Steps over a whole multi-byte sequence at once, so its continuation bytes are never
      // examined as starts; a length of 0 refuses the string.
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
      // Tests before multiplying, so the unsigned value cannot wrap. With the maximum
      // 18446744073709551615 and digit 5, a value up to 1844674407370955161 passes; with digit 6
      // the bound is one lower.
      if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
      ++at_;
    }
    const std::size_t digits = at_ - start;
    // Refuses a lone "-" and leading zeros such as "07", while "0" and "-0" pass.
    if (digits == 0 || (digits > 1 && text_[start] == '0')) return std::nullopt;
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return std::nullopt;
    // The negative side reaches one further: 9223372036854775808 is accepted only with a minus
    // sign.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (value > limit) return std::nullopt;
    // Negates in unsigned arithmetic, because the magnitude of the smallest int64 does not fit the
    // signed type.
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
  }
  // Does not check what follows the word: "nullx" matches here and is refused when the caller
  // finds no comma or closing brace.
  bool Literal(std::string_view word) {
    SkipBlanks();
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

 private:
  // One escape at the backslash, appended decoded; false for one JSON does not know or a lone surrogate.
  bool Escape(std::string& out) {
    if (at_ + 1 >= text_.size()) return false;
    const char kind = text_[at_ + 1];
    at_ += 2;
    switch (kind) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    const std::optional<std::uint32_t> unit = Hex4();
    // A low surrogate may only come second, so one found first is refused.
    if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF)) return false;
    std::uint32_t code = *unit;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (text_.substr(at_, 2) != "\\u") return false;
      at_ += 2;
      const std::optional<std::uint32_t> low = Hex4();
      if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
      // Each half carries ten bits above 0x10000. For D83D DE00: 0x3D << 10 is 0xF400, plus 0x200
      // and 0x10000 gives 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }
  // Reads exactly four hex digits of either case, and moves on only when all four are valid.
  std::optional<std::uint32_t> Hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text_.substr(at_, 4)) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    at_ += 4;
    return value;
  }
  // Writes one to four bytes by the size of the code, six bits to each continuation byte: 0xE9
  // gives C3 A9, 0x20AC gives E2 82 AC. Escape has already ruled out surrogates.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::deque<std::string> decoded_;  // a deque: earlier texts stay where they are
};

// Narrows without wrapping: 2147483648 gives nothing, and so does an already empty value.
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
  // One bit for each known member; a second occurrence returns false, and the whole text is then
  // left to the general reader.
  auto once = [&seen](unsigned bit) {
    if (seen & bit) return false;
    seen |= bit;
    return true;
  };
  // null clears the field and counts as read. The text is copied, since the view ends with the
  // scanner.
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
    // A comma must be followed by another member, so a trailing comma fails at the next String.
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
        // Objects, arrays, fractions and exponents fail here, which refuses the whole text rather
        // than just the member.
        const bool skipped = next == '"'                     ? in.String().has_value()
                             : next == '-' || (next >= '0' && next <= '9') ? in.Integer().has_value()
                                                              : in.Literal("null") || in.Literal("true") || in.Literal("false");
        if (!skipped) return std::nullopt;
      }
    } while (in.Take(','));
    if (!in.Take('}')) return std::nullopt;
  }
  // Anything but blanks after the closing brace refuses the text.
  if (!in.AtEnd()) return std::nullopt;

  // Items are built this late so that a text refused further on never reaches the LeaderboardItem
  // constructor, which throws for short rows.
  info.leaderboard.reserve(rows.size());
  std::string row;
  for (const std::string_view piece : rows) {
    row.assign(piece);
    info.leaderboard.emplace_back(row);
  }
  return info;
}

}  // namespace qev::detail
