// Running the built flicmake and looking at what it wrote: the frames the viewer shows of it, and its
// frame records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/flicexport/export_process.h"

namespace flicmaketest {

using Bytes = std::vector<std::uint8_t>;
using exporttest::ProcessResult;
using exporttest::ScratchDir;

ProcessResult RunFlicmake(const std::vector<std::string>& arguments, const ScratchDir& dir);

// The viewer's first pass (records 0 to frames - 1) as 8-bit RGB pictures, as flicexport --png writes them.
std::vector<Bytes> ShownFrames(const Bytes& flic);

// Colours as the export tool shows them after the file's reduction: 6-bit DAC values (8-bit files)
// or 5-bit components (RGB555 files), expanded back to 8 bits.
Bytes AsDac(const Bytes& rgb);
Bytes As555(const Bytes& rgb);

struct Record {
  std::uint32_t size = 0;
  std::vector<std::uint16_t> chunkTypes;
};
// Every frame record from oframe1 (FLC) or offset 128 (FLI) on, ring frame included.
std::vector<Record> Records(const Bytes& flic);

// Names of the files in `dir`, the test runner's own left aside.
std::vector<std::string> FilesIn(const ScratchDir& dir);

}  // namespace flicmaketest
