// The builder's output-name rule: the extension test, the forced extension and the upper-casing,
// under the face's rules of names: which characters separate directories, and whether the whole
// name or only its file-name part is upper-cased.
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

// `separators` are the characters that end a directory part ("\" on DOS).
ExtensionDot FindExtensionDot(const FixedString& name, std::string_view separators);
// Replaces or adds the extension, cut to its first 4 characters.
FixedString ForceExtension(const FixedString& name, const FixedString& extension,
                           std::string_view separators);
// Length of the directory part: up to and including the last separator, 0 when there is none.
std::uint16_t DirectoryPartLength(const FixedString& name, std::string_view separators);
// ForceExtension to the target's extension ("EXE"), then UpperCase of the whole name or of its
// file-name part, as the rules say.
FixedString OutputName(machine::Services& machine, const CaseMap& map, const machine::BuilderRules& rules,
                       const FixedString& name, std::string_view extension);
