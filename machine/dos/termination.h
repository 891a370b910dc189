// The program end of a DOS program: the exit code, the installed exit handler that runs once, and
// the location of a run-time error with the run-time's default report.
#pragma once

#include <cstdint>

#include "machine/services.h"

namespace machine {

class Termination {
 public:
  void Install(ExitHandler handler, void* context) {
    handler_ = handler;
    context_ = context;
  }
  std::uint8_t ExitCode() const { return exitCode_; }
  bool HasLocation() const { return hasLocation_; }
  ErrorLocation Location() const { return location_; }
  // A fresh start: no handler, exit code 0, no error location.
  void Reset() { *this = {}; }

  // An end with an exit code and no error location.
  void SetExit(std::uint8_t exitCode);
  void SetRunError(std::uint8_t code, ErrorLocation location);
  // The location of code at `address`: its offset in the program image, split into two words.
  static ErrorLocation LocationOf(const void* address);

  // The handler runs once, uninstalled first, with the file error state cleared; a Halt inside
  // it runs the sequence again without a handler. A location still present afterwards gets the
  // run-time's default report. The caller then ends the process with ExitCode().
  void Run(Services& services);

 private:
  ExitHandler handler_ = nullptr;
  void* context_ = nullptr;
  std::uint8_t exitCode_ = 0;
  bool hasLocation_ = false;
  ErrorLocation location_;
};

}  // namespace machine
