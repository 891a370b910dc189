// One progress line on standard error, rewritten in place, when standard error is a terminal; nothing
// otherwise.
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
};

}  // namespace flicmake
