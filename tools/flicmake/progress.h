// One progress line on standard error, rewritten in place, when standard error is a terminal: the
// stage, frames done of the total and the time left at the stage's pace so far; nothing otherwise.
#pragma once

#include <chrono>
#include <cstddef>

namespace flicmake {

class Progress {
 public:
  Progress();
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void Show(const char* stage, std::size_t done, std::size_t total);
  void Clear();

 private:
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
  const char* stage_ = nullptr;
  std::chrono::steady_clock::time_point begun_{};
};

}  // namespace flicmake
