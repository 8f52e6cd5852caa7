/*
 * Measures, wraps and rasterises text with SDL_ttf, keeping open fonts by pixel size and finished
 * lines by text and size. Layout splits a text into lines, and Render turns one such line into a
 * texture or finds it again. EndFrame moves the frame counter on and destroys the lines that have
 * gone unused for too long. The SDL renderer has to outlive the cache, which destroys textures
 * made with it.
 */
#include "engine/backends/text_cache.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::render {

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFile) : renderer_(renderer), fontFile_(std::move(fontFile)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Debug::LogError(std::string("[Renderer] the font engine did not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, line] : lines_) {
    if (line.texture) SDL_DestroyTexture(line.texture);
  }
  for (auto& [size, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  // Comes last, because fonts have to be closed while the library is still up, and is skipped when
  // TTF_Init failed.
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
  // One failed opening turns text off for every size, so the error is logged once and not for each
  // text in each frame.
  if (!ttfReady_ || fontFailed_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    fontFailed_ = true;
    Debug::LogError("[Renderer] cannot open the font " + fontFile_ + ": " + TTF_GetError() + "; texts are not drawn");
    return nullptr;
  }
  fonts_[pixelSize] = font;
  return font;
}

int TextCache::Width(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextCache::LineSkip(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  // Without a font the pixel size stands in, so callers still get a usable line height.
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

std::vector<std::string> TextCache::Layout(const std::string& text, int pixelSize, float maxWidth) {
  std::vector<std::string> out;
  TTF_Font* font = Font(pixelSize);
  size_t start = 0;
  // The <= lets a final newline count: "a\n" gives "a" and an empty line, and an empty text gives
  // one empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    // Without a font or a positive width there is nothing to wrap against, so only newlines split
    // the text.
    if (!font || maxWidth <= 0 || Width(font, paragraph) <= maxWidth) {
      out.push_back(std::move(paragraph));
    } else {
      std::string line;
      size_t pos = 0;
      while (pos < paragraph.size()) {
        size_t next = paragraph.find(' ', pos);
        if (next == std::string::npos) next = paragraph.size();
        std::string word = paragraph.substr(pos, next - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        // Breaks before the word that would not fit: if "aa bb" fits but "aa bb cc" does not, the
        // lines are "aa bb" and "cc". A word too wide by itself stays whole, since an empty line
        // takes any word.
        if (!line.empty() && Width(font, candidate) > maxWidth) {
          out.push_back(std::move(line));
          line = std::move(word);
        } else {
          line = std::move(candidate);
        }
        pos = next + 1;
      }
      out.push_back(std::move(line));
    }
    start = end + 1;
  }
  return out;
}

const TextCache::Line* TextCache::Render(const std::string& text, int pixelSize) {
  if (text.empty()) return nullptr;
  // Clamped as in Font, so sizes 600 and 512 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(text, pixelSize);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    Line line;
    // Drawn in white, since the key holds no colour; tinting is left to the drawing.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      line.width = surface->w;
      line.height = surface->h;
      SDL_FreeSurface(surface);
      if (line.texture) {
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
      }
    }
    // Stored even when no texture could be made, so a failing line is not tried again every frame.
    it = lines_.emplace(std::move(key), line).first;
  }
  it->second.lastUsed = frame_;
  // The pointer leads into the cache and must not be kept past EndFrame, which may erase the line.
  return it->second.texture ? &it->second : nullptr;
}

void TextCache::EndFrame(int keepFrames) {
  ++frame_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // The counter has already moved on, so a line used in the frame just ended has age 1:
    // keepFrames of 1 keeps it, 0 drops it.
    if (frame_ - it->second.lastUsed > keepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
