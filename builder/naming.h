// The builder's output-name rule: the extension test, the forced extension and the upper-casing of the
// file-name part. Linux adaptation: "/" separates directories like "\", and only the part behind the last
// separator is upper-cased, so directory names keep their case on a case-sensitive file system.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/case_map.h"
#include "common/fixed_string.h"
#include "machine/builder_services.h"
#include "machine/services.h"

struct ExtensionDot {
  bool found = false;
  std::uint16_t position = 0;  // counting from 1; 0 when the name has no "."
};

bool IsDirectorySeparator(char c);
ExtensionDot FindExtensionDot(const FixedString& name);
// Replaces or adds the extension, cut to its first 4 characters.
FixedString ForceExtension(const FixedString& name, const FixedString& extension);
// Length of the directory part: up to and including the last separator, 0 when there is none.
std::uint16_t DirectoryPartLength(const FixedString& name, bool backslashSeparates);
// ForceExtension to the target's extension ("EXE"), then UpperCase of the file-name part.
FixedString OutputName(machine::Services& machine, const CaseMap& map, const FixedString& name,
                       std::string_view extension);
// An exec-filename meant as a directory, as cp takes it: it ends in a separator or is an existing
// directory. The program is then written there under the name the FLIC's file-name part gives.
bool NamesDirectory(machine::BuilderFiles& files, const FixedString& name);
FixedString OutputNameInDirectory(machine::Services& machine, const CaseMap& map,
                                  const FixedString& directory, const FixedString& flicName,
                                  std::string_view extension);
