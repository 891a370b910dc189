// Writing one self-viewing file: viewer image, the FLIC file's bytes unchanged, the StubLength trailer.
#pragma once

#include <cstdint>

#include "common/fixed_string.h"
#include "machine/builder_services.h"

struct EmbeddedViewer {
  const std::uint8_t* bytes;
  std::uint32_t length;
};

// Writes the file under a temporary name in the output's directory and renames it into place, so that a
// failure leaves no output behind and an existing file of the output's name unchanged. On failure one
// "Error: " line names the file and the reason; returns false.
bool AssembleSelfViewingFile(machine::BuilderMachine& builder, const EmbeddedViewer& viewer,
                             const FixedString& flicName, const FixedString& outputName,
                             std::uint8_t* copyBuffer, std::uint32_t copyBufferSize);
