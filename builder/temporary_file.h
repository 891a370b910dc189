// The builder's temporary file beside the output, created under a name no file has.
#pragma once

#include "common/fixed_string.h"
#include "machine/builder_services.h"

struct TemporaryFile {
  FixedString name;
  machine::FileHandle file = machine::kNoFile;
  // True when a free name was found but the file could not be made (the file error state says why).
  bool createFailed = false;
};

// A new program file in the output's directory; file is kNoFile when none could be made.
TemporaryFile CreateTemporaryFile(machine::BuilderMachine& builder, const FixedString& outputName);
