// The builder's machine on the real DOS: the services of every program and the builder's file
// operations (temporary file, replacement, erase, same file, directory test) through INT 21h,
// under the design's own rules of names.
#pragma once

#include <string_view>

#include "machine/builder_services.h"
#include "platform/dos/face/real_dos.h"

namespace dos {

class DosBuilder : public RealDos<machine::Services>, public machine::BuilderFiles {
 public:
  // "\" is the only separator, and the whole name is upper-cased.
  const machine::BuilderRules& Rules() override;
  // INT 21h 5Ah: DOS picks a free name in the directory and makes the file.
  machine::TemporaryFile CreateTemporaryBeside(const FixedString& name, bool executable) override;
  // DOS renames only to a name no file has: the old output is erased first.
  bool Replace(std::string_view output, std::string_view temporary) override;
  bool Erase(std::string_view name) override;
  // Both names exist and have one canonical name (INT 21h 60h, DOS 3+).
  bool SameFile(std::string_view a, std::string_view b) override;
  bool IsDirectory(std::string_view name) override;

 protected:
  FixedString ProgramName() override;
};

}  // namespace dos
