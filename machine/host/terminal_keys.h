// Bytes typed in a raw-mode terminal turned into PC keys: characters as themselves, the escape
// sequences of arrows, function and editing keys as 0 and their scan code, ESC alone as Esc,
// ESC and a letter or digit as that Alt key, Ctrl+C (03h) as Ctrl-Break.
#pragma once

#include <cstddef>
#include <string>

#include "machine/host/pc_keys.h"

namespace machine {

class TerminalKeyDecoder {
 public:
  void Feed(const char* bytes, std::size_t count) { buffer_.append(bytes, count); }
  // Moves every complete key into `keys`. An escape sequence still unfinished at the end stays
  // for more bytes, unless `flush` says none are coming: then its ESC is the Esc key.
  void Decode(PcKeys& keys, bool flush);
  // An unfinished escape sequence waits for its next bytes.
  bool Pending() const { return !buffer_.empty(); }

 private:
  // Decodes the sequence at `at` (an ESC) into `keys`; returns its length, 0 when unfinished.
  std::size_t DecodeEscape(std::size_t at, PcKeys& keys) const;
  std::string buffer_;
};

}  // namespace machine
