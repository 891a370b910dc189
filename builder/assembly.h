// Writing one self-viewing file: a program (viewer image, the FLIC file's bytes unchanged, the
// StubLength trailer) or a web page (the page with its title and the FLIC file's bytes in base64).
#pragma once

#include <cstdint>

#include "builder/targets.h"
#include "common/fixed_string.h"
#include "machine/machine.h"

// Writes the file under a temporary name in the output's directory and renames it into place, so that a
// failure leaves no output behind and an existing file of the output's name unchanged. On failure one
// "Error: " line names the file and the reason; returns false.
bool AssembleSelfViewingFile(machine::Machine& machine, const Target& target, const FixedString& flicName,
                             const FixedString& outputName, std::uint8_t* copyBuffer,
                             std::uint32_t copyBufferSize);
