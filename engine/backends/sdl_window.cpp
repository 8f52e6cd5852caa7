/*
 * Keeps a window, its renderer and the scene drawing together, and translates SDL events into
 * engine input. Layout computes the game area from the renderer's output size and passes it to
 * Screen; both the drawing and the pointer conversion use that area, so they agree on where a
 * pixel lies. A frame goes through PumpEvents, Render and Present in turn. Pointer positions pass
 * from window units through output pixels to the game area before they reach Input, where the
 * mouse and the touches share one set of finger numbers.
 */
#include "engine/backends/sdl_window.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/frame_capture.h"
#include "engine/backends/sdl_keys.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace sdl {

// An output without a size gives an empty rectangle, which Layout takes as a sign to leave Screen
// alone.
SDL_Rect Letterbox(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {0, 0, 0, 0};
  // Width over height is 9 / 16.
  int w = outputWidth, h = static_cast<int>(std::lround(static_cast<double>(outputWidth) * 16.0 / 9.0));
  // The full width is tried first, and the height limits it when that is too tall. An output of
  // 1000 x 1000 would need a height of 1778, so h becomes 1000 and w 563, with the area starting
  // at x = 218.
  if (h > outputHeight) {
    h = outputHeight;
    w = static_cast<int>(std::lround(static_cast<double>(outputHeight) * 9.0 / 16.0));
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

Vector2 ToScreenPoint(Vector2 windowPoint, Vector2 windowSize, Vector2 outputSize, const SDL_Rect& area) {
  // Window units and output pixels differ on high-density displays. With a window of 450 x 800, an
  // output of 900 x 1600 and an area filling it, the point (100, 100) becomes (200, 200) and, with
  // y turned upwards, (200, 1400).
  const float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1;
  const float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1;
  const float x = windowPoint.x * sx - static_cast<float>(area.x);
  const float y = windowPoint.y * sy - static_cast<float>(area.y);
  const float w = static_cast<float>(area.w), h = static_cast<float>(area.h);
  // A pointer over the bars is moved to the nearest edge, so a drag that leaves the game area goes
  // on along its border.
  return {std::clamp(x, 0.0f, w), std::clamp(h - y, 0.0f, h)};
}

}  // namespace sdl

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Owned from here on, so each early return below lets the destructor release what was already
  // made. The constructor is private, which rules out make_unique.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  const std::string title = options.title.empty() ? Application::productName() : options.title;
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
  // Falls back to software drawing where no accelerated renderer can be had.
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  // Needs the renderer for its output size, and gives Screen its size before the scene renderer is
  // built.
  w->Layout();
  w->scene_ = std::make_unique<SceneRenderer>(w->renderer_);
  return w;
}

SdlWindow::~SdlWindow() {
  // The scene's textures belong to the SDL renderer, so they have to go before it does, and the
  // renderer before its window.
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::Layout() {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  area_ = sdl::Letterbox(ow, oh);
  // Screen is set only on a real change, and an empty area keeps the last size, so the engine
  // never sees a screen of zero pixels.
  if (area_.w > 0 && area_.h > 0 && (Screen::width() != area_.w || Screen::height() != area_.h)) {
    Screen::SetSize(area_.w, area_.h, Screen::dpi());
  }
}

Vector2 SdlWindow::FromWindow(float x, float y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  return sdl::ToScreenPoint({x, y}, {static_cast<float>(ww), static_cast<float>(wh)}, {static_cast<float>(ow), static_cast<float>(oh)}, area_);
}

// Gives a touch the lowest free number from 1 up: with 1 and 2 down, lifting 1 lets the next touch
// be 1 again. Without `create` an unknown touch gives -1, which the caller drops.
int SdlWindow::FingerFor(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // Finger 0 is the mouse.
  int next = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == next; })) ++next;
  fingers_[id] = next;
  return next;
}

bool SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  // closeRequested_ is never reset, so this stays false once closing was asked for.
  return !closeRequested_;
}

void SdlWindow::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID == SDL_GetWindowID(window_)) HandleWindow(e.window);
      break;
    case SDL_MOUSEMOTION: {
      // SDL can also report touches as mouse events. Those are skipped here and below, since the
      // finger events already carry them.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // A move with the button held is a drag of finger 0; otherwise it only moves the mouse.
      if (mouseDown_) Input::FeedTouchMove(0, p);
      else Input::FeedMouseMove(p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Drops a change that is already known, such as the release that arrives after a loss of
        // focus has cancelled the touch.
        if (down == mouseDown_) break;
        mouseDown_ = down;
        if (down) Input::FeedTouchDown(0, p);
        else Input::FeedTouchUp(0, p);
        // The left button is fed as a mouse button only when Input does not simulate the mouse
        // from touches; with both, one click would count twice.
        if (!Input::simulateMouseWithTouches()) Input::FeedMouseButton(0, down, p);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        Input::FeedMouseButton(1, down, p);
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        Input::FeedMouseButton(2, down, p);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its values with the opposite sign, so they are turned back.
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::FeedMouseWheel({sign * static_cast<float>(e.wheel.x), sign * static_cast<float>(e.wheel.y)});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      // SDL gives finger positions as fractions of the window, so they are scaled to window units
      // before the common conversion.
      const Vector2 p = FromWindow(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
      const int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (finger < 0) break;
      if (e.type == SDL_FINGERDOWN) Input::FeedTouchDown(finger, p);
      else if (e.type == SDL_FINGERMOTION) Input::FeedTouchMove(finger, p);
      else {
        Input::FeedTouchUp(finger, p);
        // The number is given back only after the release was fed with it.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Only the first press and the release count; repeated characters in typed text come through
      // SDL_TEXTINPUT.
      if (e.key.repeat) break;
      const KeyCode key = sdl::ToKeyCode(e.key.keysym.sym);
      if (key != KeyCode::None) Input::FeedKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT:
      Input::FeedText(e.text.text);
      break;
    default:
      break;
  }
}

void SdlWindow::HandleWindow(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      // Being minimised and being hidden can both be reported for one change. The flag makes Pause
      // follow changes of state and not the number of events.
      if (!minimized_) {
        minimized_ = true;
        Engine::Pause(true);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (minimized_) {
        minimized_ = false;
        Engine::Pause(false);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Engine::Focus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The release may go to another window, so the held finger is cancelled, not lifted, and
      // this happens before the engine hears of the lost focus.
      if (mouseDown_) {
        mouseDown_ = false;
        Input::FeedTouchCancel(0);
      }
      Engine::Focus(false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Layout();
      break;
    default:
      break;
  }
}

// Refits the area first, then clears the whole output to black so that the bars hold nothing old.
// The viewport is left on the game area for the scene.
void SdlWindow::Render() {
  Layout();
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderSetViewport(renderer_, &area_);
  scene_->Draw();
}

// SDL does not promise that the drawn pixels survive presenting, so whatever reads them back
// belongs before this call.
void SdlWindow::Present() { SDL_RenderPresent(renderer_); }

bool SdlWindow::SavePng(const std::filesystem::path& file, std::string& error) const {
  return render::SaveViewportPng(renderer_, file, error);
}

}  // namespace engine
