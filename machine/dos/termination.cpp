/*
 * Records how a program ends and runs its last steps. SetExit or SetRunError must store the
 * outcome before Run, which calls the exit handler and then prints a report if an error location
 * is still set.
 */
#include "machine/dos/termination.h"

#include "common/hex.h"
#include "machine/host_backend.h"

namespace machine {

void Termination::SetExit(std::uint8_t exitCode) {
  exitCode_ = exitCode;
  hasLocation_ = false;
  location_ = {};
}

void Termination::SetRunError(std::uint8_t code, ErrorLocation location) {
  exitCode_ = code;
  hasLocation_ = true;
  location_ = location;
}

ErrorLocation Termination::LocationOf(const void* address) {
  // Subtracting the image base makes the location independent of the load address; offset 0x12345
  // splits into 0001:2345.
  const auto offset =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - host::ImageBase());
  return {static_cast<std::uint16_t>(offset >> 16), static_cast<std::uint16_t>(offset & 0xFFFF)};
}

void Termination::Run(Services& services) {
  if (handler_ != nullptr) {
    const ExitHandler handler = handler_;
    void* const context = context_;
    services.ClearFileError();
    handler_ = nullptr;
    context_ = nullptr;
    handler(context);
  }
  if (hasLocation_) {
    FixedString line("Runtime error ");
    // The code is printed as three digits with leading zeros, so 7 appears as 007.
    line.Append(static_cast<char>('0' + exitCode_ / 100))
        .Append(static_cast<char>('0' + exitCode_ / 10 % 10))
        .Append(static_cast<char>('0' + exitCode_ % 10));
    line.Append(" at ")
        .Append(HexWord(location_.segment))
        .Append(":")
        .Append(HexWord(location_.offset))
        .Append(".");
    services.WriteLine(line);
  }
}

}  // namespace machine
