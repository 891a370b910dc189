#include "platform/linux/face/sdl_window.h"

#include <cstdlib>
#include <string_view>

#include "machine/screen/screen_converter.h"
#include "machine/screen/screen_fit.h"
#include "platform/linux/face/monotonic_clock.h"
#include "platform/linux/face/sdl_keys.h"

namespace machine {

namespace {
// The window's size until the desktop's is known.
constexpr int kWindowedWidth = 640;
constexpr int kWindowedHeight = 480;
bool Named(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// With only one kind of display named, SDL tries only its driver, so a stale DISPLAY does not
// wake the other drivers (and their messages).
void AskForTheNamedDisplay(const SdlLibrary& sdl) {
  if (Named("SDL_VIDEODRIVER")) return;
  if (Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) sdl.SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (Named("WAYLAND_DISPLAY") && !Named("DISPLAY")) sdl.SetHint(SDL_HINT_VIDEODRIVER, "wayland");
}

// A driver that shows nothing, which SDL falls back to when no display answers (a stale
// DISPLAY), is no display: only a driver asked for by name plays there.
bool ShowsPicture(const SdlLibrary& sdl) {
  const char* current = sdl.GetCurrentVideoDriver();
  if (current == nullptr) return false;
  const std::string_view driver(current);
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && std::string_view(asked).find(driver) != std::string_view::npos;
}

}  // namespace

std::unique_ptr<WindowScreen> WindowScreen::Open(const VideoCard& card, bool windowed, const char* title) {
  const SdlLibrary* sdl = LoadSdl();
  if (sdl == nullptr) return nullptr;
  // Ctrl+C in the terminal is the machine's Ctrl-Break, not SDL's quit request. Environment
  // variables of the same names still override these hints.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  sdl->SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  AskForTheNamedDisplay(*sdl);
  // SDL's video stays initialised until the process ends: quitting it would unload the graphics
  // drivers and their libraries for nothing, leaving what they allocated unaccounted for.
  if (sdl->WasInit(SDL_INIT_VIDEO) == 0 && sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  if (!ShowsPicture(*sdl)) return nullptr;
  std::unique_ptr<WindowScreen> screen(new WindowScreen(*sdl, card));
  if (!screen->Create(windowed, title)) return nullptr;
  screen->Present();
  return screen;
}

// The window covers the desktop (also where no window manager makes it full screen), or is
// 4:3, three quarters of the desktop's height, in its middle.
bool WindowScreen::Create(bool windowed, const char* title) {
  fullScreen_ = !windowed;
  const SDL_Rect area = WindowArea(0);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                       (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : 0);
  window_ = sdl_.CreateWindow(title, area.x, area.y, area.w, area.h, flags);
  if (window_ == nullptr) return false;
  // The renderer may make the window anew for its graphics library: it is shown only then.
  renderer_ = sdl_.CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) return false;
  sdl_.ShowWindow(window_);
  sdl_.ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
  sdl_.StopTextInput();  // keys are taken from key presses, so no input method gets in between
  return true;
}

SDL_Rect WindowScreen::WindowArea(int display) const {
  SDL_Rect desktop{0, 0, kWindowedWidth * 4 / 3, kWindowedHeight * 4 / 3};
  sdl_.GetDisplayBounds(display, &desktop);
  if (fullScreen_) return desktop;
  const int height = desktop.h * 3 / 4;
  return {static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
          static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), height * 4 / 3, height};
}

void WindowScreen::Place() {
  const int display = sdl_.GetWindowDisplayIndex(window_);
  const SDL_Rect area = WindowArea(display < 0 ? 0 : display);
  if (!fullScreen_) sdl_.SetWindowFullscreen(window_, 0);
  sdl_.SetWindowBordered(window_, fullScreen_ ? SDL_FALSE : SDL_TRUE);
  sdl_.SetWindowSize(window_, area.w, area.h);
  sdl_.SetWindowPosition(window_, area.x, area.y);
  if (fullScreen_) sdl_.SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  sdl_.ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
}

WindowScreen::~WindowScreen() {
  if (texture_ != nullptr) sdl_.DestroyTexture(texture_);
  if (renderer_ != nullptr) sdl_.DestroyRenderer(renderer_);
  if (window_ != nullptr) sdl_.DestroyWindow(window_);
}

bool WindowScreen::TextureFor(int width, int height) {
  if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_) return true;
  if (texture_ != nullptr) sdl_.DestroyTexture(texture_);
  texture_ =
      sdl_.CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  textureWidth_ = width;
  textureHeight_ = height;
  return texture_ != nullptr;
}

void WindowScreen::Present() {
  const ScreenConverter screen(card_);
  if (screen.Width() == 0 || screen.Height() == 0 || !TextureFor(screen.Width(), screen.Height())) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (sdl_.LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  auto* row = static_cast<std::uint8_t*>(pixels);
  for (std::uint16_t y = 0; y < screen.Height(); ++y, row += pitch) {
    screen.ConvertRow(y, reinterpret_cast<std::uint32_t*>(row));
  }
  sdl_.UnlockTexture(texture_);
  Show();
}

int WindowScreen::RefreshRate() {
  SDL_DisplayMode mode{};
  const int display = sdl_.GetWindowDisplayIndex(window_);
  if (sdl_.GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void WindowScreen::Show() {
  int width = 0;
  int height = 0;
  if (sdl_.GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  const FitRect fit = FitFourByThree(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  sdl_.SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_.RenderClear(renderer_);
  if (texture_ != nullptr) sdl_.RenderCopy(renderer_, texture_, nullptr, &target);
  sdl_.RenderPresent(renderer_);
}

void WindowScreen::Pump(PcKeys& keys) {
  SDL_Event event;
  while (sdl_.PollEvent(&event) == 1) Handle(event, keys);
}

// SDL's event wait resumes after signals, so it waits in slices short enough for a Ctrl+C in the
// terminal to be seen at once.
// SDL waits for events in whole milliseconds: the fraction of one left at the end is slept.
void WindowScreen::Wait(std::int64_t untilUs, PcKeys& keys) {
  constexpr std::int64_t kSliceMs = 50;
  for (std::int64_t leftMs = (untilUs - MonotonicUs()) / 1000; leftMs > 0 && !EndsWait(keys);
       leftMs = (untilUs - MonotonicUs()) / 1000) {
    SDL_Event event;
    if (sdl_.WaitEventTimeout(&event, static_cast<int>(leftMs < kSliceMs ? leftMs : kSliceMs)) == 1) {
      Handle(event, keys);
    }
  }
  if (!EndsWait(keys)) SleepUntil(untilUs);
  Pump(keys);
}

// Linux adaptation: closing the window is the user's way to stop, so it acts as Esc.
// Alt+Enter belongs to the window (full screen or not) and is not passed on.
void WindowScreen::Handle(const SDL_Event& event, PcKeys& keys) {
  switch (event.type) {
    case SDL_QUIT:
      keys.Key(kEscKey);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) ToggleFullScreen();
      } else {
        SdlKeyToPc(event.key.keysym.sym, event.key.keysym.mod, keys);
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Show();
      }
      break;
    case SDL_RENDER_DEVICE_RESET:  // the texture is gone with the device
      sdl_.DestroyTexture(texture_);
      texture_ = nullptr;
      Present();
      break;
    default:
      break;
  }
}

void WindowScreen::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  Place();
  Show();
}

}  // namespace machine
