// Output-name rule of the builder.
#include "builder/naming.h"

namespace {

// Only this much of the text behind the dot is searched for a directory separator.
constexpr std::uint16_t kExtensionScan = 64;
constexpr std::uint16_t kExtensionLength = 4;

bool IsSeparator(std::string_view separators, char c) {
  for (char separator : separators) {
    if (c == separator) return true;
  }
  return false;
}

}  // namespace

ExtensionDot FindExtensionDot(const FixedString& name, std::string_view separators) {
  ExtensionDot dot;
  // Scans from the end, so the last dot wins: "a.b.c" gives position 4.
  for (std::uint16_t i = name.Length(); i > 0 && dot.position == 0; --i) {
    if (name[i - 1] == '.') dot.position = i;
  }
  if (dot.position == 0) return dot;
  dot.found = true;
  // Counted from 1, the dot's position is also the index of the character behind it. A separator
  // there puts the dot in a directory name: for "a.b/c" with "/" the position stays 2 but found
  // becomes false.
  const FixedString behind = name.Substring(dot.position, kExtensionScan);
  for (std::uint16_t i = 0; i < behind.Length(); ++i) {
    if (IsSeparator(separators, behind[i])) dot.found = false;
  }
  return dot;
}

FixedString ForceExtension(const FixedString& name, const FixedString& extension,
                           std::string_view separators) {
  const FixedString ext = extension.Substring(0, kExtensionLength);
  const ExtensionDot dot = FindExtensionDot(name, separators);
  // The kept part includes the dot, so only the extension itself is appended.
  if (dot.found) return name.Substring(0, dot.position).Append(ext.View());
  // An empty name stays empty instead of becoming a bare extension.
  if (name.Empty()) return {};
  return FixedString(name).Append('.').Append(ext.View());
}

std::uint16_t DirectoryPartLength(const FixedString& name, std::string_view separators) {
  for (std::uint16_t i = name.Length(); i > 0; --i) {
    if (IsSeparator(separators, name[i - 1])) return i;
  }
  return 0;
}

FixedString OutputName(machine::Services& machine, const CaseMap& map, const machine::BuilderRules& rules,
                       const FixedString& name, std::string_view extension) {
  const FixedString forced = ForceExtension(name, FixedString(extension), rules.separators);
  // Length 0 sends the whole name through UpperCase. Otherwise the directory keeps its case: with
  // "/" and "EXE", "dir/a.fli" is forced to "dir/a.EXE", the directory is 4 long, and the result
  // is "dir/A.EXE".
  const std::uint16_t directory =
      rules.upperCaseWholeName ? 0 : DirectoryPartLength(forced, rules.separators);
  const FixedString fileName = forced.Substring(directory, FixedString::kCapacity);
  return forced.Substring(0, directory).Append(UpperCase(machine, map, fileName).View());
}
