#include "platform/windows/gdi_window.h"

#include "machine/host_backend.h"
#include "machine/screen/screen_converter.h"
#include "machine/screen/screen_fit.h"
#include "platform/windows/windows_keys.h"

namespace windows {

namespace {

constexpr wchar_t kClassName[] = L"ANIVU";
constexpr DWORD kFullScreenStyle = WS_POPUP;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;

// Alt+Enter: the Return key with Alt held (context bit 29), not repeated (bit 30).
bool IsAltEnter(UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_SYSKEYDOWN && wParam == VK_RETURN && (lParam & (1 << 29)) != 0 &&
         (lParam & (1 << 30)) == 0;
}

void FillBlack(HDC dc, int left, int top, int right, int bottom) {
  if (right > left && bottom > top) PatBlt(dc, left, top, right - left, bottom - top, BLACKNESS);
}

}  // namespace

void GdiWindow::Close() {
  if (window_ == nullptr) return;
  DestroyWindow(window_);
  window_ = nullptr;
  width_ = height_ = 0;
}

bool GdiWindow::Open() {
  // The window's pixels are the monitor's, also where the desktop is scaled: no blurred
  // stretching by the system on top of the 4:3 fit.
  SetProcessDPIAware();
  // The program's module handle is its load address.
  const auto instance = reinterpret_cast<HINSTANCE>(machine::host::ImageBase());
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);  // fails harmlessly when a window before this one registered it
  // Made hidden, then placed on the monitor it is on and shown.
  window_ = CreateWindowExW(0, kClassName, L"ANIVU", kFullScreenStyle, 0, 0, 640, 480, nullptr, nullptr,
                            instance, this);
  if (window_ == nullptr) return false;
  Place();
  SetForegroundWindow(window_);
  Present();
  return true;
}

RECT GdiWindow::Area() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor))
    monitor.rcMonitor = RECT{0, 0, 1024, 768};
  const RECT screen = monitor.rcMonitor;
  if (fullScreen_) return screen;
  // A client area of three quarters of the monitor's height at 4:3, in its middle.
  const int height = (screen.bottom - screen.top) * 3 / 4;
  const int width = height * 4 / 3;
  RECT area{0, 0, width, height};
  AdjustWindowRect(&area, kWindowedStyle, FALSE);
  const int outerWidth = area.right - area.left;
  const int outerHeight = area.bottom - area.top;
  const int left = screen.left + (screen.right - screen.left - outerWidth) / 2;
  const int top = screen.top + (screen.bottom - screen.top - outerHeight) / 2;
  return RECT{left, top, left + outerWidth, top + outerHeight};
}

void GdiWindow::Place() {
  SetWindowLongPtrW(window_, GWL_STYLE, fullScreen_ ? kFullScreenStyle : kWindowedStyle);
  const RECT area = Area();
  SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  InvalidateRect(window_, nullptr, FALSE);
}

bool GdiWindow::Reserve(std::uint32_t pixels) {
  if (pixels <= capacity_) return true;
  machine::host::Release(pixels_);
  pixels_ = static_cast<std::uint32_t*>(machine::host::AllocateZeroed(pixels * sizeof(std::uint32_t)));
  capacity_ = pixels_ != nullptr ? pixels : 0;
  return pixels_ != nullptr;
}

void GdiWindow::Present() {
  const machine::ScreenConverter screen(card_);
  if (!Reserve(std::uint32_t{screen.Width()} * screen.Height())) return;
  width_ = screen.Width();
  height_ = screen.Height();
  for (std::uint16_t y = 0; y < screen.Height(); ++y)
    screen.ConvertRow(y, pixels_ + std::uint32_t{y} * width_);
  const HDC dc = GetDC(window_);
  Draw(dc);
  ReleaseDC(window_, dc);
}

void GdiWindow::Draw(HDC dc) {
  RECT client;
  GetClientRect(window_, &client);
  const machine::FitRect fit = machine::FitFourByThree(client.right, client.bottom);
  // The picture is centred: the bars are left and right of it, or above and below.
  FillBlack(dc, 0, 0, fit.x > 0 ? fit.x : client.right, fit.x > 0 ? client.bottom : fit.y);
  FillBlack(dc, fit.x > 0 ? fit.x + fit.width : 0, fit.x > 0 ? 0 : fit.y + fit.height, client.right,
            client.bottom);
  if (width_ == 0 || height_ == 0) {
    FillBlack(dc, fit.x, fit.y, fit.x + fit.width, fit.y + fit.height);
    return;
  }
  // 0x00RRGGBB words are the 32-bit DIB's blue, green, red, unused bytes; rows top-down.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, fit.x, fit.y, fit.width, fit.height, 0, 0, width_, height_, pixels_, &info,
                DIB_RGB_COLORS, SRCCOPY);
}

void GdiWindow::Pump(machine::PcKeys& keys) {
  keys_ = &keys;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  keys_ = nullptr;
}

void GdiWindow::Wait(HANDLE timer, HANDLE wake, machine::PcKeys& keys) {
  const HANDLE handles[2] = {wake, timer};
  while (MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 2) {
    Pump(keys);
    if (keys.count > 0 || keys.ctrlBreak) return;
  }
  Pump(keys);
}

LRESULT CALLBACK GdiWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<GdiWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<GdiWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

// Windows adaptation: closing the window is the user's way to stop, so it acts as Esc.
// Alt+Enter belongs to the window (full screen or not) and is not passed on.
LRESULT GdiWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsAltEnter(message, wParam, lParam)) {
    fullScreen_ = !fullScreen_;
    Place();
    return 0;
  }
  // Keys come in a Pump; outside one (while a window call dispatches messages itself) they get
  // the default handling.
  if (keys_ != nullptr && TranslateKeyMessage(message, wParam, *keys_)) return 0;
  switch (message) {
    case WM_CLOSE:
      if (keys_ != nullptr) keys_->Key(machine::kEscKey);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window_, &paint);
      Draw(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // Draw covers every pixel
    case WM_SETCURSOR:
      if (fullScreen_ && LOWORD(lParam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_SYSCHAR:
      if (wParam == '\r') return 0;  // the character of Alt+Enter, which would beep
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace windows
