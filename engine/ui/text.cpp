/*
 * Estimates a label's size from its characters and font size, without glyph metrics. Both
 * estimates measure what visibleText() leaves, so recognised markup adds no size, and they rescan
 * the string on each call.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/registry.h"

namespace engine {

ENGINE_COMPONENT(Text);

namespace {

// Expects `open` at a '<' and `close` at a later '>'. "</color>" and "<color=#fff>" both reduce to
// "color"; the match is exact, so "<B>" stays plain text.
bool IsMarkupTag(const std::string& s, size_t open, size_t close) {
  std::string tag = s.substr(open + 1, close - open - 1);
  if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
  std::string name = tag.substr(0, tag.find('='));
  static const char* const kTags[] = {"b", "i", "color", "size", "material", "quad"};
  return std::any_of(std::begin(kTags), std::end(kTags), [&](const char* k) { return name == k; });
}

}  // namespace

std::string Text::visibleText() const {
  if (!richText_) return text_;
  std::string out;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '<') {
      size_t close = text_.find('>', i);
      if (close != std::string::npos && IsMarkupTag(text_, i, close)) {
        i = close;
        continue;
      }
    }
    out += text_[i];
  }
  return out;
}

// The longest line decides: "ab\ncde" at size 14 gives 3 * 14 * 0.5 = 21.
float Text::preferredWidth() const {
  size_t longest = 0, current = 0;
  for (unsigned char c : visibleText()) {
    if (c == '\n') {
      longest = std::max(longest, current);
      current = 0;
    } else if ((c & 0xC0) != 0x80) {  // count code points, not bytes
      ++current;
    }
  }
  longest = std::max(longest, current);
  return static_cast<float>(longest) * static_cast<float>(fontSize_) * 0.5f;
}

float Text::preferredHeight() const {
  std::string shown = visibleText();
  if (shown.empty()) return 0;
  // A trailing line break counts as a further line: "a\n" at size 14 and spacing 1 gives 2 * 14 *
  // 1.2 = 33.6.
  size_t lines = 1 + static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n'));
  return static_cast<float>(lines) * static_cast<float>(fontSize_) * 1.2f * lineSpacing_;
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("text", text_);
  v("fontSize", fontSize_);
  v("alignment", alignment_);
  v("richText", richText_);
  v("lineSpacing", lineSpacing_);
}

}  // namespace engine
