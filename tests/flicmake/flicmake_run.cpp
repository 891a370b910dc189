/*
 * Runs flicmake in a scratch directory and takes its output apart for the tests. ShownFrames plays
 * the file through the export tool's own code, while Records walks the raw bytes, so pictures and
 * layout are checked by separate paths. AsDac and As555 bring input colours to the precision at
 * which played frames come back.
 */
#include "tests/flicmake/flicmake_run.h"

#include <algorithm>

#include "common/little_endian.h"
#include "machine/video/pixel_formats.h"
#include "tools/flicexport/export_session.h"

namespace flicmaketest {

ProcessResult RunFlicmake(const std::vector<std::string>& arguments, const ScratchDir& dir) {
  return exporttest::Run(ANIPAK_BIN_DIR "/flicmake", arguments, dir.Path().string());
}

std::vector<Bytes> ShownFrames(const Bytes& flic) {
  flicexport::PlayRequest request;
  request.flic = flic;
  // The header's frame count leaves out the ring frame, so playing stops before it.
  request.maxFrames = LoadU16(flic.data() + 6);
  std::vector<Bytes> frames;
  flicexport::Play(request, [&](const flicexport::ShownFrame& f) { frames.push_back(f.RgbBytes(false)); });
  return frames;
}

// 200 to 203 all become 50 in 6 bits, and so the same output value.
Bytes AsDac(const Bytes& rgb) {
  Bytes out(rgb.size());
  std::transform(rgb.begin(), rgb.end(), out.begin(),
                 [](std::uint8_t c) { return machine::Expand6(static_cast<std::uint8_t>(c >> 2)); });
  return out;
}

Bytes As555(const Bytes& rgb) {
  Bytes out(rgb.size());
  std::transform(rgb.begin(), rgb.end(), out.begin(),
                 [](std::uint8_t c) { return machine::Expand5(static_cast<std::uint8_t>(c >> 3)); });
  return out;
}

std::vector<Record> Records(const Bytes& flic) {
  std::vector<Record> records;
  std::size_t at = LoadU16(flic.data() + 4) == 0xAF11 ? 128 : LoadU32(flic.data() + 80);
  const std::size_t count = LoadU16(flic.data() + 6) + 1u;
  // A cut file gives a shorter list rather than a read past its end, so callers check the number
  // of records.
  while (records.size() < count && at + 16 <= flic.size()) {
    Record r;
    r.size = LoadU32(flic.data() + at);
    std::size_t chunk = at + 16;
    for (unsigned i = 0; i < LoadU16(flic.data() + at + 6) && chunk + 6 <= flic.size(); ++i) {
      r.chunkTypes.push_back(LoadU16(flic.data() + chunk + 4));
      chunk += LoadU32(flic.data() + chunk);
    }
    records.push_back(r);
    // A size below the 16-byte header cannot lead to a next record.
    if (r.size < 16) break;
    at += r.size;
  }
  return records;
}

std::vector<std::string> FilesIn(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name != ".stderr") names.push_back(name);
  }
  // Directory order is unspecified; sorting makes two listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace flicmaketest
