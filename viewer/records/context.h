// Every record of one viewer run, passed by reference to the procedures of the viewer so that
// one process can run the viewer many times.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/case_map.h"
#include "common/processor_features.h"
#include "machine/machine.h"
#include "viewer/records/display_state.h"
#include "viewer/records/flic_header.h"
#include "viewer/records/frame_reader.h"
#include "viewer/records/loop_state.h"
#include "viewer/records/pacing_state.h"
#include "viewer/records/settings.h"

inline constexpr std::uint16_t kLineBufferSize = 32000;
inline constexpr std::uint16_t kPaletteChunkBufferSize = 2000;

struct ViewerContext {
  explicit ViewerContext(machine::Machine& m) : machine(m) {}

  machine::Machine& machine;
  std::string_view version;  // the release, for the bare viewer's --version
  CaseMap caseMap;
  PlaybackSettings settings;

  // Heap buffers, allocated once before playback.
  std::uint8_t* LineBuffer = nullptr;
  std::uint8_t* PaletteChunkBuffer = nullptr;
  std::uint8_t* FrameDataBuffer = nullptr;

  AnimationFile file;
  FlicHeader flicHeader;
  FrameHeader frameHeader;
  ChunkHeader chunkHeader;
  LoopState loop;
  PacingState pacing;
  DisplayState display;
  FrameReader reader;
  std::uint8_t PaletteTable[768] = {};
  // Whether the decoders take the processor's AVX-512 paths (delta rows' short packets by
  // byte-masked stores, run-length rows in 64-byte blocks): where it has them, unless a test
  // turns them off to run the other stores.
  bool maskedStores = ProcessorHasMaskedStores();
  // Index of the chunk being decoded (1-based), for the unrecognised-type report.
  std::int16_t chunkIndex = 0;
};
