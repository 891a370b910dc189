// The terminal as the screen when there is no graphical display: the picture drawn in coloured
// half-block cells on the alternate screen, fitted to the terminal's size, keys read raw.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/linux/face/host_screen.h"
#include "platform/linux/face/terminal_keys.h"
#include "platform/linux/face/terminal_picture.h"

namespace machine {

class TerminalScreen final : public HostScreen {
 public:
  // Null when standard output is not a terminal that can be taken over.
  static std::unique_ptr<TerminalScreen> Open(const VideoCard& card);
  // Gives the terminal back as it was; the held console lines follow.
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void Present() override;
  void Pump(PcKeys& keys) override;
  void Wait(std::int64_t untilUs, PcKeys& keys) override;
  bool HoldLine(std::string_view line) override;

 private:
  TerminalScreen(const VideoCard& card, int inputFd, bool ownInput)
      : card_(card), inputFd_(inputFd), ownInput_(ownInput) {}
  // Fits the picture to the terminal's size as it is now.
  void Measure();
  // Reads whatever the terminal has sent into `keys`; false when its input has closed.
  bool ReadInput(PcKeys& keys);
  void DropInput();

  // The drawing's text, written to the terminal in large pieces.
  class Output final : public TextSink {
   public:
    void Append(std::string_view text) override;
    void Flush();

   private:
    static constexpr std::size_t kCapacity = 65536;
    char buffer_[kCapacity];
    std::size_t length_ = 0;
  };

  const VideoCard& card_;
  int inputFd_;
  bool ownInput_;
  TerminalPicture picture_;
  TerminalKeyDecoder decoder_;
  static constexpr std::int64_t kNoEscape = -1;
  std::int64_t escapeSince_ = kNoEscape;  // when a lone ESC arrived, in milliseconds
  Output output_;
};

}  // namespace machine
