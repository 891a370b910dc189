// The self-viewing file is written under a temporary name and renamed into place only when every byte
// has been written; any failure is reported and the temporary file erased.
#include "builder/assembly.h"

#include <string_view>

#include "builder/console_line.h"
#include "builder/temporary_file.h"
#include "common/little_endian.h"

namespace {

using machine::FileHandle;
using machine::kNoFile;

// What one assembly has open; whatever it holds is released by Abandon.
struct AssemblyFiles {
  machine::BuilderMachine& builder;
  FileHandle flic = kNoFile;
  FileHandle output = kNoFile;
  FixedString temporary;  // empty while no temporary file exists
};

void Abandon(AssemblyFiles& files) {
  files.builder.services.Close(files.output);
  files.builder.services.Close(files.flic);
  if (!files.temporary.Empty()) files.builder.files.Erase(files.temporary);
}

// The reason is taken before anything is released, so that clean-up cannot change it.
bool Fail(AssemblyFiles& files, std::string_view what, const FixedString& name, std::string_view reason) {
  Abandon(files);
  (ConsoleLine() << "Error: " << what << name << ": " << reason).WriteTo(files.builder.services);
  return false;
}

bool WriteAll(machine::Services& machine, FileHandle file, const void* bytes, std::uint32_t count) {
  std::uint32_t written = 0;
  machine.Write(file, bytes, count, &written);
  return written == count && !machine.FileErrorState();
}

// The copy of a face without one of its own: reads of up to the buffer's size, each written out,
// until a read delivers nothing.
machine::CopyOutcome CopyInBlocks(machine::Services& machine, FileHandle from, FileHandle to,
                                  std::uint8_t* buffer, std::uint32_t bufferSize) {
  for (;;) {
    std::uint32_t delivered = 0;
    machine.Read(from, buffer, bufferSize, &delivered);
    if (machine.FileErrorState()) return machine::CopyOutcome::kReadFailed;
    if (delivered == 0) return machine::CopyOutcome::kCopied;
    if (!WriteAll(machine, to, buffer, delivered)) return machine::CopyOutcome::kWriteFailed;
  }
}

}  // namespace

bool AssembleSelfViewingFile(machine::BuilderMachine& builder, const EmbeddedViewer& viewer,
                             const FixedString& flicName, const FixedString& outputName,
                             std::uint8_t* copyBuffer, std::uint32_t copyBufferSize) {
  machine::Services& machine = builder.services;
  AssemblyFiles files{builder, kNoFile, kNoFile, {}};
  files.flic = machine.OpenRead(flicName);
  if (files.flic == kNoFile)
    return Fail(files, "cannot open FLIC file ", flicName, machine.LastFileErrorText());
  if (builder.files.SameFile(flicName, outputName)) {
    return Fail(files, "cannot create ", outputName, "it is the FLIC file itself");
  }
  if (builder.files.IsDirectory(outputName))
    return Fail(files, "cannot create ", outputName, "it is a directory");
  const TemporaryFile temporary = CreateTemporaryFile(builder, outputName);
  if (temporary.createFailed) return Fail(files, "cannot create ", outputName, machine.LastFileErrorText());
  if (temporary.file == kNoFile) {
    return Fail(files, "cannot create ", outputName, "no temporary file name free beside it");
  }
  files.output = temporary.file;
  files.temporary = temporary.name;

  if (!WriteAll(machine, files.output, viewer.bytes, viewer.length)) {
    return Fail(files, "cannot write ", outputName, machine.LastFileErrorText());
  }
  // The FLIC file is copied as it is, by the face's own copy where it has one.
  machine::CopyOutcome copied = builder.files.CopyRest(files.flic, files.output);
  if (copied == machine::CopyOutcome::kNotOffered)
    copied = CopyInBlocks(machine, files.flic, files.output, copyBuffer, copyBufferSize);
  if (copied == machine::CopyOutcome::kReadFailed)
    return Fail(files, "cannot read FLIC file ", flicName, machine.LastFileErrorText());
  if (copied == machine::CopyOutcome::kWriteFailed)
    return Fail(files, "cannot write ", outputName, machine.LastFileErrorText());
  std::uint8_t stubLength[4];
  StoreU32(stubLength, viewer.length);
  if (!WriteAll(machine, files.output, stubLength, sizeof stubLength)) {
    return Fail(files, "cannot write ", outputName, machine.LastFileErrorText());
  }
  machine.Close(files.output);
  files.output = kNoFile;
  if (machine.FileErrorState()) return Fail(files, "cannot write ", outputName, machine.LastFileErrorText());
  machine.Close(files.flic);
  files.flic = kNoFile;
  if (!builder.files.Rename(files.temporary, outputName)) {
    return Fail(files, "cannot create ", outputName, machine.LastFileErrorText());
  }
  return true;
}
