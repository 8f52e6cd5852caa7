#pragma once
// Text for the 2D renderer: DejaVu Sans through SDL_ttf, one font per pixel size, lines broken to
// a width, and each rendered line kept as a white texture (tinted when drawn) by (text, size).
// Lines not drawn for a while are dropped.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::render {

class TextCache {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  explicit TextCache(SDL_Renderer* renderer, std::string fontFile = kDefaultFont);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int lastUsed = 0;
  };

  // nullptr when the font cannot be opened (logged once).
  TTF_Font* Font(int pixelSize);
  // The lines of `text` at `pixelSize`: its own line breaks, then words wrapped to `maxWidth`
  // pixels (a word longer than that keeps a line of its own). maxWidth <= 0: no wrapping.
  std::vector<std::string> Layout(const std::string& text, int pixelSize, float maxWidth);
  int LineSkip(int pixelSize);
  // The line rendered white; nullptr for an empty line or when it cannot be rendered.
  const Line* Render(const std::string& line, int pixelSize);
  // Ends a frame: lines unused for `keepFrames` frames are dropped.
  void EndFrame(int keepFrames = 120);
  size_t size() const { return lines_.size(); }

 private:
  int Width(TTF_Font* font, const std::string& text);

  SDL_Renderer* renderer_;
  std::string fontFile_;
  bool ttfReady_ = false;
  bool fontFailed_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Line> lines_;
  int frame_ = 0;
};

}  // namespace engine::render
