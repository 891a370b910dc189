// Output-name rule of the builder.
#include "builder/naming.h"

namespace {

// Only this much of the text behind the dot is searched for a directory separator.
constexpr std::uint16_t kExtensionScan = 64;
constexpr std::uint16_t kExtensionLength = 4;

}  // namespace

bool IsDirectorySeparator(char c) { return c == '\\' || c == '/'; }

ExtensionDot FindExtensionDot(const FixedString& name) {
  ExtensionDot dot;
  for (std::uint16_t i = name.Length(); i > 0 && dot.position == 0; --i) {
    if (name[i - 1] == '.') dot.position = i;
  }
  if (dot.position == 0) return dot;
  dot.found = true;
  const FixedString behind = name.Substring(dot.position, kExtensionScan);
  for (std::uint16_t i = 0; i < behind.Length(); ++i) {
    if (IsDirectorySeparator(behind[i])) dot.found = false;
  }
  return dot;
}

FixedString ForceExtension(const FixedString& name, const FixedString& extension) {
  const FixedString ext = extension.Substring(0, kExtensionLength);
  const ExtensionDot dot = FindExtensionDot(name);
  if (dot.found) return name.Substring(0, dot.position).Append(ext.View());
  if (name.Empty()) return {};
  return FixedString(name).Append('.').Append(ext.View());
}

std::uint16_t DirectoryPartLength(const FixedString& name, bool backslashSeparates) {
  for (std::uint16_t i = name.Length(); i > 0; --i) {
    const char c = name[i - 1];
    if (c == '/' || (backslashSeparates && c == '\\')) return i;
  }
  return 0;
}

FixedString OutputName(machine::Services& machine, const CaseMap& map, const FixedString& name,
                       std::string_view extension) {
  const FixedString forced = ForceExtension(name, FixedString(extension));
  const std::uint16_t directory = DirectoryPartLength(forced, true);
  const FixedString fileName = forced.Substring(directory, FixedString::kCapacity);
  return forced.Substring(0, directory).Append(UpperCase(machine, map, fileName).View());
}

bool NamesDirectory(machine::BuilderFiles& files, const FixedString& name) {
  if (name.Empty()) return false;
  return IsDirectorySeparator(name[name.Length() - 1]) || files.IsDirectory(name);
}

FixedString OutputNameInDirectory(machine::Services& machine, const CaseMap& map,
                                  const FixedString& directory, const FixedString& flicName,
                                  std::string_view extension) {
  const std::uint16_t flicDirectory = DirectoryPartLength(flicName, true);
  const FixedString program =
      OutputName(machine, map, flicName.Substring(flicDirectory, FixedString::kCapacity), extension);
  const std::uint16_t separatorEnd = DirectoryPartLength(directory, true);
  if (separatorEnd == directory.Length()) return FixedString(directory).Append(program.View());
  // The separator the name already uses; "/" for a bare directory name.
  const char separator = separatorEnd > 0 ? directory[separatorEnd - 1] : '/';
  return FixedString(directory).Append(separator).Append(program.View());
}
