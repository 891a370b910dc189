// Writing one self-viewing file: a program (viewer image, the FLIC file's bytes unchanged, the
// StubLength trailer) or a web page (the page's text with its title and the FLIC file's bytes in
// base64 at its markers).
#pragma once

#include <cstdint>

#include "common/fixed_string.h"
#include "machine/builder_services.h"

struct EmbeddedViewer {
  const std::uint8_t* bytes;
  std::uint32_t length;
};

enum class Packing : std::uint8_t {
  kProgram,  // viewer | FLIC bytes | StubLength: the program finds its animation behind itself
  kPage,     // one web page: the stub's text, the FLIC's file name at @TITLE@, its bytes in base64 at @FLIC@
};

// Writes the file under a temporary name in the output's directory and renames it into place, so that a
// failure leaves no output behind and an existing file of the output's name unchanged. On failure one
// "Error: " line names the file and the reason; returns false.
bool AssembleSelfViewingFile(machine::BuilderMachine& builder, const EmbeddedViewer& viewer, Packing packing,
                             const FixedString& flicName, const FixedString& outputName,
                             std::uint8_t* copyBuffer, std::uint32_t copyBufferSize);
