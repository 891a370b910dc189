#include "platform/linux/face/message_box.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/linux/face/sdl_library.h"

namespace machine {

namespace {

bool Named(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Standard output reaches no one: not a terminal, a pipe or a file (a desktop session gives a
// program it starts /dev/null, a socket or nothing), and no terminal is on the other two either.
bool NobodyReads() {
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::isatty(descriptor) == 1) return false;
  }
  struct stat out {};
  if (::fstat(STDOUT_FILENO, &out) != 0) return true;
  return !S_ISFIFO(out.st_mode) && !S_ISREG(out.st_mode);
}

// A display SDL can show a box on, named as the window's is found.
bool DisplayNamed() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return false;
  return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

}  // namespace

void LineBox::Hold(std::string_view line) {
  if (length_ + line.size() + 1 > kCapacity) return;
  std::memcpy(text_ + length_, line.data(), line.size());
  length_ += line.size();
  text_[length_++] = '\n';
  text_[length_] = '\0';
}

void LineBox::ShowIfUnread(int exitCode, std::string_view ownFile) {
  if (exitCode == 0 || length_ == 0 || !NobodyReads() || !DisplayNamed()) return;
  const SdlLibrary* sdl = LoadSdl();
  if (sdl == nullptr) return;
  text_[length_ - 1] = '\0';  // the last line's end
  // The name behind the last "/" ends where the NUL-terminated path does.
  const std::size_t slash = ownFile.rfind('/');
  const char* title = ownFile.data() + (slash == std::string_view::npos ? 0 : slash + 1);
  sdl->ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text_, nullptr);
}

}  // namespace machine
