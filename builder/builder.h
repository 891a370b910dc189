// The builder program: banner, syntax text or the creation of one self-viewing file, on the machine
// interface only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "builder/targets.h"
#include "machine/builder_services.h"

// Writes the self-viewing file named by the command line from the viewer's executable image and the FLIC
// file, then ends the program: exit code 0 on success, without parameters and for --help (the syntax text)
// or --version (the release number alone), 1 after an error line.
// The first of `targets` is the default.
// `version` is the release number --version writes.
[[noreturn]] void RunBuilder(machine::BuilderMachine builder, std::span<const StubTarget> targets,
                             std::string_view version);
