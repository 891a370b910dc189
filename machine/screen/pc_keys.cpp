// Scan codes of the function keys and of the Alt combinations.
#include "machine/screen/pc_keys.h"

#include <string_view>

namespace machine {

std::uint8_t FunctionKeyScan(int n) {
  if (n >= 1 && n <= 10) return static_cast<std::uint8_t>(scan::kF1 + n - 1);
  if (n == 11) return scan::kF11;
  if (n == 12) return scan::kF12;
  return 0;
}

// The letters in the order of their scan codes, row by row of the keyboard: Q is 10h, A 1Eh, Z 2Ch.
std::uint8_t AltScan(char character) {
  struct Row {
    std::string_view letters;
    std::uint8_t first;
  };
  static constexpr Row kRows[] = {{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};
  if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  for (const Row& row : kRows) {
    for (std::size_t at = 0; at < row.letters.size(); ++at) {
      if (row.letters[at] == character) return static_cast<std::uint8_t>(row.first + at);
    }
  }
  // Alt+1..Alt+9 are 78h..80h, Alt+0 81h.
  if (character >= '1' && character <= '9') return static_cast<std::uint8_t>(0x78 + character - '1');
  if (character == '0') return 0x81;
  return 0;
}

}  // namespace machine
