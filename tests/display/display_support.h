// Cards with chosen mode lists, running display procedures on the headless machine, and reading
// the card's call log.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/headless/headless.h"
#include "viewer/records/context.h"

namespace display_test {

inline machine::CardMode Mode(std::uint16_t number, std::uint16_t width, std::uint16_t height,
                              std::uint8_t bitsPerPixel, std::uint16_t granularityKiB = 64) {
  machine::CardMode mode;
  mode.number = number;
  mode.width = width;
  mode.height = height;
  mode.bitsPerPixel = bitsPerPixel;
  mode.granularityKiB = granularityKiB;
  return mode;
}

inline machine::CardConfig CardWith(std::vector<machine::CardMode> modes) {
  machine::CardConfig config;
  config.modes = std::move(modes);
  return config;
}

// Runs `body` as the program, which ends normally when the body returns; the exit code.
inline int RunOn(machine::HeadlessMachine& machine, ViewerContext& ctx,
                 const std::function<void(ViewerContext&)>& body) {
  return machine.Run([&](machine::Machine& m) {
    body(ctx);
    m.Halt(0);
  });
}

// The logged calls with the given AX, in order.
inline std::vector<machine::VideoRegs> CallsWithAx(machine::HeadlessMachine& machine, std::uint16_t ax) {
  std::vector<machine::VideoRegs> calls;
  for (const machine::VideoRegs& call : machine.Card().Log()) {
    if (call.ax == ax) calls.push_back(call);
  }
  return calls;
}

// Window positions (DX) given to the window-control call, in order.
inline std::vector<std::uint16_t> WindowMoves(machine::HeadlessMachine& machine) {
  std::vector<std::uint16_t> moves;
  for (const machine::VideoRegs& call : CallsWithAx(machine, 0x4F05)) moves.push_back(call.dx);
  return moves;
}

}  // namespace display_test
