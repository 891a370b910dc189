// The builder's machine on the real DOS: the services of every program and the builder's file
// operations (create new, rename, erase, same file, directory test) through INT 21h.
#pragma once

#include <string_view>

#include "machine/builder_services.h"
#include "platform/dos/face/real_dos.h"

namespace dos {

class DosBuilder : public RealDos<machine::Services>, public machine::BuilderFiles {
 public:
  // INT 21h 5Bh: refuses a name that exists.
  machine::FileHandle CreateNewExecutable(std::string_view name) override;
  // DOS renames only to a name that does not exist.
  bool Rename(std::string_view from, std::string_view to) override;
  bool Erase(std::string_view name) override;
  // Both names exist and have one canonical name (INT 21h 60h, DOS 3+).
  bool SameFile(std::string_view a, std::string_view b) override;
  bool IsDirectory(std::string_view name) override;

 protected:
  FixedString ProgramName() override;
};

}  // namespace dos
