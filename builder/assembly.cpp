// The self-viewing file is written under a temporary name and renamed into place only when every byte
// has been written; any failure is reported and the temporary file erased.
#include "builder/assembly.h"

#include <cstring>
#include <string_view>

#include "builder/base64.h"
#include "builder/console_line.h"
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

// One assembly's files and names, for the writing steps and their error lines.
struct Assembly {
  AssemblyFiles& files;
  const FixedString& flicName;
  const FixedString& outputName;

  bool Write(const void* bytes, std::uint32_t count) {
    machine::Services& machine = files.builder.services;
    if (WriteAll(machine, files.output, bytes, count)) return true;
    return Fail(files, "cannot write ", outputName, machine.LastFileErrorText());
  }
  bool Write(std::string_view text) { return Write(text.data(), static_cast<std::uint32_t>(text.size())); }
};

// Base64 text is written in pieces of this many bytes' worth.
constexpr std::uint32_t kBase64Piece = 768;

bool WriteBase64(Assembly& assembly, const std::uint8_t* bytes, std::uint32_t count) {
  char text[Base64Length(kBase64Piece)];
  for (std::uint32_t done = 0; done < count; done += kBase64Piece) {
    const std::uint32_t piece = count - done < kBase64Piece ? count - done : kBase64Piece;
    EncodeBase64(bytes + done, piece, text);
    if (!assembly.Write(text, Base64Length(piece))) return false;
  }
  return true;
}

// The FLIC file is read through in reads of up to the buffer's size until a read delivers nothing.
// As base64, the bytes of an incomplete group of three wait at the buffer's start for the next read.
bool CopyFlic(Assembly& assembly, std::uint8_t* buffer, std::uint32_t size, bool base64) {
  machine::Services& machine = assembly.files.builder.services;
  std::uint32_t waiting = 0;
  for (;;) {
    std::uint32_t delivered = 0;
    machine.Read(assembly.files.flic, buffer + waiting, size - waiting, &delivered);
    if (machine.FileErrorState())
      return Fail(assembly.files, "cannot read FLIC file ", assembly.flicName, machine.LastFileErrorText());
    if (delivered == 0) break;
    if (!base64) {
      if (!assembly.Write(buffer, delivered)) return false;
      continue;
    }
    const std::uint32_t held = waiting + delivered;
    const std::uint32_t whole = held / 3 * 3;
    if (!WriteBase64(assembly, buffer, whole)) return false;
    waiting = held - whole;
    std::memmove(buffer, buffer + whole, waiting);
  }
  return WriteBase64(assembly, buffer, waiting);
}

// The FLIC's bytes as they are: by the face's own copy where it has one, else through the buffer.
bool CopyFlicAsItIs(Assembly& assembly, std::uint8_t* buffer, std::uint32_t size) {
  AssemblyFiles& files = assembly.files;
  machine::Services& machine = files.builder.services;
  switch (files.builder.files.CopyRest(files.flic, files.output)) {
    case machine::CopyOutcome::kCopied:
      return true;
    case machine::CopyOutcome::kReadFailed:
      return Fail(files, "cannot read FLIC file ", assembly.flicName, machine.LastFileErrorText());
    case machine::CopyOutcome::kWriteFailed:
      return Fail(files, "cannot write ", assembly.outputName, machine.LastFileErrorText());
    case machine::CopyOutcome::kNotOffered:
      break;
  }
  return CopyFlic(assembly, buffer, size, false);
}

bool WriteProgram(Assembly& assembly, const EmbeddedViewer& viewer, std::uint8_t* buffer,
                  std::uint32_t size) {
  if (!assembly.Write(viewer.bytes, viewer.length) || !CopyFlicAsItIs(assembly, buffer, size)) return false;
  std::uint8_t stubLength[4];
  StoreU32(stubLength, viewer.length);
  return assembly.Write(stubLength, sizeof stubLength);
}

// The file-name part of the FLIC's name, as HTML text.
bool WriteTitle(Assembly& assembly) {
  const FixedString& name = assembly.flicName;
  std::uint16_t start = name.Length();
  while (start > 0 && name[start - 1] != '/' && name[start - 1] != '\\') --start;
  for (std::uint16_t i = start; i < name.Length(); ++i) {
    const char c = name[i];
    const std::string_view text = c == '&'   ? "&amp;"
                                  : c == '<' ? "&lt;"
                                  : c == '>' ? "&gt;"
                                  : c == '"' ? "&quot;"
                                             : std::string_view(name.CStr() + i, 1);
    if (!assembly.Write(text)) return false;
  }
  return true;
}

constexpr std::string_view kTitleMarker = "@TITLE@";
constexpr std::string_view kFlicMarker = "@FLIC@";

// Bytes [from, to) of the text. (string_view's own find and substr would bring in memchr and an
// exception, which the core's runtimes do not offer.)
std::string_view Part(std::string_view text, std::size_t from, std::size_t to) {
  return std::string_view(text.data() + from, to - from);
}

// The marker's first position in the text, npos when it has none.
std::size_t FindMarker(std::string_view text, std::string_view marker) {
  for (std::size_t at = 0; at + marker.size() <= text.size(); ++at) {
    if (Part(text, at, at + marker.size()) == marker) return at;
  }
  return std::string_view::npos;
}

bool WritePage(Assembly& assembly, const EmbeddedViewer& page, std::uint8_t* buffer, std::uint32_t size) {
  const std::string_view text(reinterpret_cast<const char*>(page.bytes), page.length);
  const std::size_t title = FindMarker(text, kTitleMarker);
  const std::size_t flic = FindMarker(text, kFlicMarker);
  if (title == std::string_view::npos || flic == std::string_view::npos || flic < title) {
    return Fail(assembly.files, "cannot create ", assembly.outputName,
                "the embedded page has no place for the animation");
  }
  const std::size_t middle = title + kTitleMarker.size();
  return assembly.Write(Part(text, 0, title)) && WriteTitle(assembly) &&
         assembly.Write(Part(text, middle, flic)) && CopyFlic(assembly, buffer, size, true) &&
         assembly.Write(Part(text, flic + kFlicMarker.size(), text.size()));
}

}  // namespace

bool AssembleSelfViewingFile(machine::BuilderMachine& builder, const EmbeddedViewer& viewer, Packing packing,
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
  const machine::TemporaryFile temporary =
      builder.files.CreateTemporaryBeside(outputName, packing == Packing::kProgram);
  if (temporary.createFailed) return Fail(files, "cannot create ", outputName, machine.LastFileErrorText());
  if (temporary.file == kNoFile) {
    return Fail(files, "cannot create ", outputName, "no temporary file name free beside it");
  }
  files.output = temporary.file;
  files.temporary = temporary.name;

  Assembly assembly{files, flicName, outputName};
  const bool written = packing == Packing::kPage ? WritePage(assembly, viewer, copyBuffer, copyBufferSize)
                                                 : WriteProgram(assembly, viewer, copyBuffer, copyBufferSize);
  if (!written) return false;
  machine.Close(files.output);
  files.output = kNoFile;
  if (machine.FileErrorState()) return Fail(files, "cannot write ", outputName, machine.LastFileErrorText());
  machine.Close(files.flic);
  files.flic = kNoFile;
  if (!builder.files.Replace(outputName, files.temporary)) {
    return Fail(files, "cannot create ", outputName, machine.LastFileErrorText());
  }
  return true;
}
