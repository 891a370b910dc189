/*
 * Runs ffmpeg as a child process and cuts its raw output into frames of equal size. The FLIC goes
 * in through a temporary file, the pixels come back over a pipe, and ffmpeg's messages go to a
 * second temporary file so that they cannot mix with the pixels. A failure comes back as text in
 * the result, with no frames beside it.
 */
#include "tests/oracle/ffmpeg_decoder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace oracle {

bool FfmpegAvailable() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry, as in "/bin::/usr/bin", would otherwise become "/ffmpeg" and test the root
    // directory.
    if (dir.empty()) continue;
    if (access((dir + "/ffmpeg").c_str(), X_OK) == 0) return true;
  }
  return false;
}

namespace {

// A temporary file that holds `bytes` for as long as the value lives.
class TempFile {
 public:
  TempFile(const Bytes& bytes, const std::string& suffix) {
    std::string pattern = std::filesystem::temp_directory_path() / ("oracle-XXXXXX" + suffix);
    // mkstemps fills in the six X's in place and needs the suffix length to find them, 4 for
    // ".flc". On failure path_ stays empty, which is how the caller learns of it.
    const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return;
    close(fd);
    path_ = pattern;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) path_.clear();
  }
  ~TempFile() {
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

FfmpegFrames DecodeWithFfmpeg(const Bytes& flic, const std::string& pixelFormat, std::size_t frameBytes) {
  FfmpegFrames result;
  const TempFile input(flic, ".flc");
  const TempFile messages(Bytes{}, ".txt");
  if (input.Path().empty() || messages.Path().empty()) {
    result.error = "cannot write a temporary file";
    return result;
  }
  // Every decoded frame is passed on as it is: no frame is dropped or repeated for a frame rate.
  const std::string command = "ffmpeg -nostdin -v error -i '" + input.Path() +
                              "' -fps_mode passthrough -f rawvideo -pix_fmt " + pixelFormat + " - 2>'" +
                              messages.Path() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    result.error = "cannot run ffmpeg";
    return result;
  }
  Bytes output;
  std::uint8_t block[65536];
  std::size_t got = 0;
  // The pipe is drained before pclose, which waits for ffmpeg to exit; a short last block is kept
  // too.
  while ((got = std::fread(block, 1, sizeof block, pipe)) > 0)
    output.insert(output.end(), block, block + got);
  const int status = pclose(pipe);
  const std::string text = ReadText(messages.Path());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.error = "ffmpeg failed: " + text;
    return result;
  }
  // The zero test comes first because it guards the modulo. With frames of 1536 bytes, 3072 bytes
  // make two frames and 3000 are an error. Empty output passes and gives no frames, so callers
  // must check the count.
  if (frameBytes == 0 || output.size() % frameBytes != 0) {
    result.error = "ffmpeg wrote " + std::to_string(output.size()) + " bytes, not whole frames of " +
                   std::to_string(frameBytes) + (text.empty() ? "" : ": " + text);
    return result;
  }
  for (std::size_t at = 0; at < output.size(); at += frameBytes)
    result.frames.emplace_back(output.begin() + static_cast<std::ptrdiff_t>(at),
                               output.begin() + static_cast<std::ptrdiff_t>(at + frameBytes));
  return result;
}

}  // namespace oracle
