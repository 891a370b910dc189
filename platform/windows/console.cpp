#include "platform/windows/console.h"

#include "platform/windows/process.h"
#include "platform/windows/wide_text.h"

namespace windows {

namespace {

// The state of the one console of the process.
struct ConsoleState {
  ConsoleUse use = ConsoleUse::kViewer;
  bool toMessageBox = false;  // double-clicked, or without any output: lines go to the message box
  HANDLE breakEvent = nullptr;
  volatile LONG breaks = 0;
  int heldLength = 0;
};

ConsoleState console;
// The lines held for the message box, CR LF separated; what does not fit is dropped.
constexpr int kHeldCapacity = 4096;
wchar_t held[kHeldCapacity];

BOOL WINAPI OnBreak(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (console.use == ConsoleUse::kBuilder) ExitProcess(255);
  InterlockedIncrement(&console.breaks);
  SetEvent(console.breakEvent);
  return TRUE;
}

void Hold(const wchar_t* line, int length) {
  if (console.heldLength + length >= kHeldCapacity) return;
  for (int i = 0; i < length; ++i) held[console.heldLength++] = line[i];
}

}  // namespace

// A console whose only process is this one was made for it: the program was not started from a
// shell, and nobody reads that console. A program started without a console or any standard
// output (by a launcher that gives it none) has nowhere else to show its lines either.
void StartConsole(ConsoleUse use) {
  console.use = use;
  DWORD processes[1];
  const bool ownConsole = GetConsoleProcessList(processes, 1) == 1;
  if (ownConsole) ShowWindow(GetConsoleWindow(), SW_HIDE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  console.toMessageBox = ownConsole || out == nullptr || out == INVALID_HANDLE_VALUE;
  console.breakEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnBreak, TRUE);
}

namespace {

// A console shows UTF-16 text whatever its code page; a pipe or a file gets the UTF-8 bytes.
void PutText(std::string_view text, bool endLine) {
  constexpr int kLineCapacity = 32767;  // a part of a line may be the longest path Windows has
  wchar_t line[kLineCapacity + 2];
  int length = text.empty() ? 0
                            : MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                  line, kLineCapacity);
  if (endLine) {
    line[length++] = L'\r';
    line[length++] = L'\n';
  }
  if (console.toMessageBox) return Hold(line, length);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, line, static_cast<DWORD>(length), &written, nullptr);
    return;
  }
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  if (endLine) WriteFile(out, "\r\n", 2, &written, nullptr);
}

}  // namespace

void WriteConsoleText(std::string_view text) { PutText(text, false); }

void WriteConsoleLine(std::string_view text) { PutText(text, true); }

bool TakeBreak() {
  if (console.breaks == 0) return false;
  InterlockedDecrement(&console.breaks);
  return true;
}

HANDLE BreakEvent() { return console.breakEvent; }

void EndConsoleProgram(std::uint8_t exitCode) {
  const bool show = console.use == ConsoleUse::kBuilder || exitCode != 0;
  if (console.toMessageBox && show && console.heldLength > 0) {
    held[console.heldLength] = L'\0';
    const UINT icon = exitCode != 0 ? MB_ICONERROR : MB_ICONINFORMATION;
    // Titled by the program's file name, as its window is.
    const WideName title(FileNamePart(OwnExecutable()));
    MessageBoxW(nullptr, held, title.c_str(), MB_OK | icon | MB_SETFOREGROUND);
  }
  ExitProcess(exitCode);
}

}  // namespace windows
