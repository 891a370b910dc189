// A tool's output file being written: under a temporary name beside the output, renamed into place only when
// whole, so a failure leaves nothing behind and an existing output is replaced only by a finished file. An
// output that exists and is no regular file (a pipe, a device) is written in one piece at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace outputs {

class OutputFile {
 public:
  explicit OutputFile(const std::string& path);  // throws Error
  ~OutputFile();                                 // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Append(const std::vector<std::uint8_t>& bytes);
  std::uint64_t Size() const { return size_; }
  // Writes `bytes` over the start of the file, then puts the file in place.
  void Commit(const std::vector<std::uint8_t>& start);

  // For a library that writes the file itself: the name it opens (the temporary one, or the output's
  // own when that is a special file), and the commit of what it wrote there.
  const std::string& WritePath() const { return temporary_.empty() ? path_ : temporary_; }
  void CommitWritten();

 private:
  [[noreturn]] void Fail() const;
  std::string path_;
  std::string temporary_;  // empty when writing straight into a special file
  int fd_ = -1;
  std::vector<std::uint8_t> held_;  // the whole file, for a special file
  std::uint64_t size_ = 0;
  bool committed_ = false;
};

}  // namespace outputs
