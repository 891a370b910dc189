// The option pass over the command line and the number syntax of the numeric options.
#include "viewer/startup/options.h"

#include <string_view>

#include "viewer/shared/error_exit.h"
#include "viewer/shared/messages.h"

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Digits from `start` to the end of `text` in the given base; false when there are none, when
// another character appears, or when the value passes `limit`.
bool ParseDigits(const FixedString& text, std::uint16_t start, std::uint32_t base, std::uint64_t limit,
                 std::uint64_t& value) {
  if (start >= text.Length()) return false;
  value = 0;
  for (std::uint16_t i = start; i < text.Length(); ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) return false;
    value = value * base + static_cast<std::uint32_t>(digit);
    if (value > limit) return false;
  }
  return true;
}

// The option a parameter names, by its first two (or three) upper-cased characters.
// "/?" is the DOS convention for help, which the design leaves unused.
enum class Option { kHelp, kQuiet, kTimer, kZ, kB, kSpeed, kAd, kLoops, kFs, kIllegal };

Option Recognise(ViewerContext& ctx, const FixedString& parameter) {
  if (parameter == "/?") return Option::kHelp;
  const FixedString three = UpperCase(ctx.machine, ctx.caseMap, parameter.Substring(0, 3));
  const FixedString two = three.Substring(0, 2);
  if (two == "/Q") return Option::kQuiet;
  if (two == "/T") return Option::kTimer;
  if (two == "/Z") return Option::kZ;
  if (two == "/B") return Option::kB;
  if (two == "/S") return Option::kSpeed;
  if (three == "/AD") return Option::kAd;
  if (two == "/L") return Option::kLoops;
  if (three == "/FS") return Option::kFs;
  return Option::kIllegal;
}

// The option's number, or -1 (none) when it is not valid.
std::int32_t NumberOrNone(const FixedString& parameter) {
  std::int32_t value = -1;
  if (!ParseOptionNumber(OptionTail(parameter), value)) value = -1;
  return value;
}

void ApplyOption(ViewerContext& ctx, const FixedString& parameter) {
  std::int32_t unused = 0;
  switch (Recognise(ctx, parameter)) {
    case Option::kHelp:
      ctx.settings.HelpAsked = true;
      break;
    case Option::kQuiet:
    case Option::kAd:
    case Option::kFs:
      break;
    case Option::kTimer:
      ctx.settings.ShowTimer = true;
      break;
    case Option::kZ:
    case Option::kB:
      if (!ParseOptionNumber(OptionTail(parameter), unused)) BadParameter(ctx, parameter);
      break;
    case Option::kSpeed:
      ctx.settings.SpeedOverride = NumberOrNone(parameter);
      break;
    case Option::kLoops:
      ctx.settings.LoopLimit = NumberOrNone(parameter);
      break;
    case Option::kIllegal: {
      FixedString line("Illegal parameter: ");
      line.Append(parameter);
      ctx.machine.WriteLine(line);
      ExitWithError(ctx.machine);
    }
  }
}

}  // namespace

bool ParseOptionNumber(const FixedString& text, std::int32_t& value) {
  std::uint16_t i = 0;
  while (i < text.Length() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.Length() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::uint64_t magnitude = 0;
  if (i < text.Length() && text[i] == '$') {
    if (!ParseDigits(text, i + 1, 16, 0xFFFFFFFFu, magnitude)) return false;
  } else {
    // The negative range reaches one further than the positive one.
    const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (!ParseDigits(text, i, 10, limit, magnitude)) return false;
  }
  // A hexadecimal value is a 32-bit pattern; the sign negates it in 32-bit arithmetic.
  std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
  if (negative) pattern = 0u - pattern;
  value = static_cast<std::int32_t>(pattern);
  return true;
}

FixedString OptionTail(const FixedString& parameter) {
  if (parameter.Length() < 3) return FixedString();
  return parameter.Substring(2, parameter.Length() - 2);
}

void ApplyOptions(ViewerContext& ctx, std::uint16_t first) {
  const std::uint32_t count = ctx.machine.ParamCount();
  for (std::uint32_t index = first; index <= count && !ctx.settings.HelpAsked; ++index) {
    ApplyOption(ctx, ctx.machine.ParamStr(static_cast<std::uint16_t>(index)));
  }
}
