// The text of /? (and of the bare viewer's --help): the program's name, its options and keys.
#include "viewer/help.h"

#include <string_view>

#include "viewer/container/self_location.h"

namespace {

// On DOS, Ctrl+C reaches the program as a key like any other; Ctrl-Break ends it.
#if defined(ANIPAK_DOS_CONSOLE)
constexpr std::string_view kBreakKey = "Ctrl-Break";
#else
constexpr std::string_view kBreakKey = "Ctrl+C";
#endif

constexpr std::string_view kOptions =
    "/T timer, /S<ms> frame delay, /L<n> passes, /? this; /Q /AD /FS /Z /B no effect";

// The file's name behind its last folder separator, up to its last ".".
std::string_view ProgramName(std::string_view path) {
  std::size_t start = 0;
  std::size_t end = path.size();
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '/' || path[i] == '\\' || path[i] == ':') {
      start = i + 1;
      end = path.size();
    } else if (path[i] == '.' && i > start) {
      end = i;
    }
  }
  return std::string_view(path.data() + start, end - start);
}

}  // namespace

void WriteHelp(machine::Machine& machine) {
  if (OwnFileHoldsAnimation(machine)) {
    machine.WriteText(ProgramName(machine.OwnFileName()));
    machine.WriteLine(" [options]");
  } else {
    machine.WriteLine("anivu FILE [options]");
  }
  machine.WriteLine(kOptions);
  machine.WriteText("Keys: Esc stop, Space pause, 1-9 speed, 0 own speed, ");
  machine.WriteText(kBreakKey);
  machine.WriteLine(" end");
}
