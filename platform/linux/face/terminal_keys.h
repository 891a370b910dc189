// Bytes typed in a raw-mode terminal turned into PC keys: characters as themselves, the escape
// sequences of arrows, function and editing keys as 0 and their scan code, ESC alone as Esc,
// ESC and a letter or digit as that Alt key, Ctrl+C (03h) as Ctrl-Break.
#pragma once

#include <cstddef>

#include "machine/screen/pc_keys.h"

namespace machine {

class TerminalKeyDecoder {
 public:
  // Bytes wait here until they make whole keys; an escape sequence is far shorter than this.
  static constexpr std::size_t kCapacity = 256;

  // Adds `count` bytes and moves every key they complete into `keys`. An escape sequence still
  // unfinished at the end waits for more bytes; one that fills the whole buffer is none, and
  // its ESC is the Esc key.
  void Take(const char* bytes, std::size_t count, PcKeys& keys);
  // Moves every complete key into `keys`. An escape sequence still unfinished at the end stays
  // for more bytes, unless `flush` says none are coming: then its ESC is the Esc key.
  void Decode(PcKeys& keys, bool flush);
  // An unfinished escape sequence waits for its next bytes.
  bool Pending() const { return length_ > 0; }

 private:
  // Decodes the sequence at `at` (an ESC) into `keys`; returns its length, 0 when unfinished.
  std::size_t DecodeEscape(std::size_t at, PcKeys& keys) const;
  char buffer_[kCapacity];
  std::size_t length_ = 0;
};

}  // namespace machine
