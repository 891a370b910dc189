/*
 * Decides whether an existing output may be overwritten by comparing its first bytes with the
 * signature of the format about to be written. GuardOutput reads up to 128 bytes and hands them to
 * IsOfFormat together with the file's full length, which the FLIC test needs. A match returns
 * quietly and a mismatch throws, so the call belongs before the output is opened for writing.
 */
#include "tools/outputs/output_guard.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "common/little_endian.h"
#include "tools/outputs/error.h"

namespace outputs {
namespace {

constexpr std::size_t kFlicHeaderBytes = 128;

struct Signature {
  Written format;
  const char* name;
};

constexpr Signature kNames[] = {{Written::kFlic, "FLIC"}, {Written::kGif, "GIF"},
                                {Written::kPng, "PNG"},   {Written::kWebp, "WebP"},
                                {Written::kMp4, "MP4"},   {Written::kMatroska, "WebM or Matroska"}};

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text,
                std::size_t length) {
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

bool IsOfFormat(const std::vector<std::uint8_t>& start, std::uint64_t length, Written format) {
  switch (format) {
    case Written::kFlic:
      // `length` is the whole file's size, not that of `start`, so the bytes at hand are checked
      // separately before the header is read.
      return start.size() >= kFlicHeaderBytes &&
             LooksLikeFlic(start.data(), static_cast<std::size_t>(length));
    case Written::kGif:
      return StartsWith(start, 0, "GIF87a", 6) || StartsWith(start, 0, "GIF89a", 6);
    case Written::kPng:
      return StartsWith(start, 0, "\x89PNG\r\n\x1a\n", 8);
    case Written::kWebp:
      // RIFF also opens WAV and AVI files; the form type at byte 8 tells WebP apart.
      return StartsWith(start, 0, "RIFF", 4) && StartsWith(start, 8, "WEBP", 4);
    case Written::kMp4:
      // The first four bytes are the box's size, which varies.
      return StartsWith(start, 4, "ftyp", 4);
    case Written::kMatroska:
      return StartsWith(start, 0, "\x1a\x45\xdf\xa3", 4);
  }
  return false;
}

}  // namespace

bool LooksLikeFlic(const std::uint8_t* bytes, std::size_t length) {
  if (length < kFlicHeaderBytes) return false;
  const std::uint16_t magic = LoadU16(bytes + 4);
  return magic == 0xAF11 || magic == 0xAF12 || (magic == 0 && LoadU32(bytes) == length);
}

void GuardOutput(const std::string& path, Written format, bool force) {
  struct stat s;
  if (force || stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_size == 0) return;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> start(kFlicHeaderBytes);
  in.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
  // Keeps only the bytes that were read. A file that cannot be opened leaves none, matches no
  // format and is refused.
  start.resize(static_cast<std::size_t>(in.gcount()));
  if (IsOfFormat(start, static_cast<std::uint64_t>(s.st_size), format)) return;
  const char* name = "";
  for (const Signature& n : kNames)
    if (n.format == format) name = n.name;
  throw Error(path + ": exists and is not a " + std::string(name) + " file; --force replaces it");
}

}  // namespace outputs
