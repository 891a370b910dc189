// PC keys from the two key sources: SDL key presses and the bytes a raw terminal sends.
#include <gtest/gtest.h>

#include <string>

#include "machine/screen/pc_keys.h"
#include "platform/linux/face/sdl_keys.h"
#include "platform/linux/face/terminal_keys.h"

namespace machine {
namespace {

// A key without a character is a zero byte followed by its scan code: Extended(0x48) is the two
// bytes 00 48. The zero comes from a count and a character, because a "\0" literal read as a C
// string would be empty.
std::string Extended(std::uint8_t scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

TEST(PcKeys, AltLettersAndDigitsHaveTheKeyboardsScanCodes) {
  // Letters give the same code in either case, as 'L' shows. A character with no Alt code, such as
  // the comma, gives 0.
  const struct {
    char character;
    std::uint8_t scan;
  } cases[] = {{'q', 0x10}, {'p', 0x19}, {'a', 0x1E}, {'L', 0x26}, {'z', 0x2C}, {'b', 0x30},
               {'m', 0x32}, {'1', 0x78}, {'9', 0x80}, {'0', 0x81}, {',', 0},    {'\0', 0}};
  for (const auto& c : cases) EXPECT_EQ(AltScan(c.character), c.scan) << c.character;
}

// F1 to F10 are consecutive, so F10 is 0x3B + 9 = 0x44. F11 and F12 lie outside that run, and a
// number past 12 gives 0.
TEST(PcKeys, FunctionKeysRunFrom3BhWithF11AndF12Apart) {
  EXPECT_EQ(FunctionKeyScan(1), 0x3B);
  EXPECT_EQ(FunctionKeyScan(10), 0x44);
  EXPECT_EQ(FunctionKeyScan(11), 0x85);
  EXPECT_EQ(FunctionKeyScan(12), 0x86);
  EXPECT_EQ(FunctionKeyScan(13), 0);
}

// A case with empty bytes and ctrlBreak false is a key that delivers nothing by itself, such as
// Shift or Caps Lock.
struct SdlCase {
  SDL_Keycode sym;
  std::uint16_t mod;
  std::string bytes;
  bool ctrlBreak;
};

TEST(SdlKeys, KeyPressesBecomeTheKeysAPcKeyboardDelivers) {
  // Caps Lock and Shift cancel each other on a letter, so both together give "a". Ctrl with a
  // letter gives its place in the alphabet, 1 for A, but Ctrl+C and Ctrl+Pause set the flag and
  // leave no byte.
  const SdlCase cases[] = {
      {SDLK_9, KMOD_NONE, "9", false},
      {SDLK_0, KMOD_NONE, "0", false},
      {SDLK_KP_5, KMOD_NONE, "5", false},
      {SDLK_KP_0, KMOD_NUM, "0", false},
      {SDLK_ESCAPE, KMOD_NONE, "\x1B", false},
      {SDLK_RETURN, KMOD_NONE, "\r", false},
      {SDLK_BACKSPACE, KMOD_NONE, "\b", false},
      {SDLK_a, KMOD_NONE, "a", false},
      {SDLK_a, KMOD_LSHIFT, "A", false},
      {SDLK_a, KMOD_CAPS, "A", false},
      {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, "a", false},
      {SDLK_1, KMOD_LSHIFT, "!", false},
      {SDLK_SLASH, KMOD_RSHIFT, "?", false},
      {SDLK_SPACE, KMOD_NONE, " ", false},
      {SDLK_UP, KMOD_NONE, Extended(0x48), false},
      {SDLK_DOWN, KMOD_NONE, Extended(0x50), false},
      {SDLK_LEFT, KMOD_NONE, Extended(0x4B), false},
      {SDLK_RIGHT, KMOD_NONE, Extended(0x4D), false},
      {SDLK_HOME, KMOD_NONE, Extended(0x47), false},
      {SDLK_END, KMOD_NONE, Extended(0x4F), false},
      {SDLK_PAGEUP, KMOD_NONE, Extended(0x49), false},
      {SDLK_PAGEDOWN, KMOD_NONE, Extended(0x51), false},
      {SDLK_INSERT, KMOD_NONE, Extended(0x52), false},
      {SDLK_DELETE, KMOD_NONE, Extended(0x53), false},
      {SDLK_F1, KMOD_NONE, Extended(0x3B), false},
      {SDLK_F10, KMOD_NONE, Extended(0x44), false},
      {SDLK_F12, KMOD_NONE, Extended(0x86), false},
      {SDLK_b, KMOD_LALT, Extended(0x30), false},
      {SDLK_1, KMOD_RALT, Extended(0x78), false},
      {SDLK_c, KMOD_LCTRL, "", true},
      {SDLK_PAUSE, KMOD_RCTRL, "", true},
      {SDLK_a, KMOD_LCTRL, "\x01", false},
      {SDLK_LSHIFT, KMOD_LSHIFT, "", false},
      {SDLK_CAPSLOCK, KMOD_NONE, "", false},
  };
  for (const SdlCase& c : cases) {
    // New for each case, so that bytes or a flag from one key cannot reach the next check.
    PcKeys keys;
    SdlKeyToPc(c.sym, c.mod, keys);
    EXPECT_EQ(keys.Bytes(), c.bytes) << SDL_GetKeyName(c.sym) << " with " << c.mod;
    EXPECT_EQ(keys.ctrlBreak, c.ctrlBreak) << SDL_GetKeyName(c.sym) << " with " << c.mod;
  }
}

struct TerminalCase {
  std::string typed;
  std::string bytes;
};

// Feeds the whole input in one go, then flushes with Decode(keys, true). Without the flush an Esc
// at the end would stay in the decoder, waiting for the rest of a sequence.
PcKeys DecodeAll(const std::string& typed) {
  TerminalKeyDecoder decoder;
  PcKeys keys;
  decoder.Take(typed.data(), typed.size(), keys);
  decoder.Decode(keys, true);
  return keys;
}

TEST(TerminalKeys, EscapeSequencesBecomeExtendedKeys) {
  // The Alt+B input is split into two literals because b is a hex digit and would otherwise join
  // the \x1B escape. An unknown but complete sequence such as ESC [ 99 ~ is swallowed whole, while
  // keys that follow a known one are kept: ESC [ A 9 ESC gives Up, 9 and Esc.
  const TerminalCase cases[] = {
      {"5", "5"},
      {"19", "19"},
      {"\x1B", "\x1B"},
      {"\x1B\x1B", "\x1B\x1B"},
      {"\x1B[A", Extended(0x48)},
      {"\x1B[B", Extended(0x50)},
      {"\x1B[C", Extended(0x4D)},
      {"\x1B[D", Extended(0x4B)},
      {"\x1BOA", Extended(0x48)},
      {"\x1B[1;5C", Extended(0x4D)},
      {"\x1B[H", Extended(0x47)},
      {"\x1B[F", Extended(0x4F)},
      {"\x1B[1~", Extended(0x47)},
      {"\x1B[4~", Extended(0x4F)},
      {"\x1B[2~", Extended(0x52)},
      {"\x1B[3~", Extended(0x53)},
      {"\x1B[5~", Extended(0x49)},
      {"\x1B[6~", Extended(0x51)},
      {"\x1BOP", Extended(0x3B)},
      {"\x1BOS", Extended(0x3E)},
      {"\x1B[15~", Extended(0x3F)},
      {"\x1B[21~", Extended(0x44)},
      {"\x1B[24~", Extended(0x86)},
      {"\x1B[[A", Extended(0x3B)},
      {"\x1B[Z", Extended(0x0F)},
      {"\x1B"
       "b",
       Extended(0x30)},
      {"\x1B[99~", ""},
      {"\x1B[A9\x1B", Extended(0x48) + "9\x1B"},
      {"\x7F", "\b"},
      {"\r", "\r"},
  };
  for (const TerminalCase& c : cases)
    EXPECT_EQ(DecodeAll(c.typed).Bytes(), c.bytes) << testing::PrintToString(c.typed);
}

TEST(TerminalKeys, CtrlCByteIsCtrlBreak) {
  // The byte 3 raises the flag and is not itself delivered; the key before it stays in the bytes.
  const PcKeys keys = DecodeAll("1\x03");
  EXPECT_EQ(keys.Bytes(), "1");
  EXPECT_TRUE(keys.ctrlBreak);
}

TEST(TerminalKeys, LoneEscWaitsForTheRestOfASequenceUntilFlushed) {
  TerminalKeyDecoder decoder;
  PcKeys keys;
  // One ESC byte may be the Esc key or the start of a sequence, so Take delivers nothing yet and
  // Pending reports the byte held.
  decoder.Take("\x1B", 1, keys);
  EXPECT_EQ(keys.Bytes(), "");
  EXPECT_TRUE(decoder.Pending());
  decoder.Decode(keys, true);
  EXPECT_EQ(keys.Bytes(), "\x1B");
  EXPECT_FALSE(decoder.Pending());
}

TEST(TerminalKeys, SequenceSplitAcrossReadsIsOneKey) {
  TerminalKeyDecoder decoder;
  PcKeys keys;
  // The 7 is delivered at once; only the unfinished ESC [ is held between calls. The later reads
  // complete it to ESC [ 17 ~, which is F6: 0x3B + 5 = 0x40.
  decoder.Take("7\x1B[", 3, keys);
  EXPECT_EQ(keys.Bytes(), "7");
  decoder.Take("1", 1, keys);
  decoder.Take("7~", 2, keys);
  EXPECT_EQ(keys.Bytes(), "7" + Extended(0x40));
  EXPECT_FALSE(decoder.Pending());
}

// A sequence that never ends (parameter bytes without a final byte) cannot hold the keys behind
// it back: once it fills the decoder, its bytes are plain characters.
TEST(TerminalKeys, EndlessSequenceGivesWayToTheKeysAfterIt) {
  TerminalKeyDecoder decoder;
  PcKeys keys;
  // Longer than the decoder can hold, so it fills up within this single Take.
  const std::string endless = "\x1B[" + std::string(TerminalKeyDecoder::kCapacity + 40, '1');
  decoder.Take(endless.data(), endless.size(), keys);
  decoder.Take("x\x1B[A", 4, keys);
  EXPECT_EQ(keys.Bytes(), endless + "x" + Extended(0x48));
  EXPECT_FALSE(decoder.Pending());
}

}  // namespace
}  // namespace machine
