/*
 * Checks the DOS-style file layer against real files in a scratch directory, mostly for what it
 * reports when an operation fails. A table of small operations pins down which of them raise the
 * sticky error state, and the tests after it cover how long that state lasts, its text, partial
 * reads, positions, creation modes and handle reuse. A handle from OpenRead or Create carries
 * through Read, Seek, Write and Close, and a failed open yields kNoFile, which those calls accept
 * without raising an error. The error state belongs to the DosFiles object, so tests that look at
 * it start from a new one.
 */
#include "machine/dos/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace machine {
namespace {

// Reads the file through a separate stream, so the result does not depend on DosFiles. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct ErrorStateCase {
  const char* operation;
  std::function<void(DosFiles&, const testsupport::ScratchDir&)> run;
  // Also decides the error text: it must be empty exactly when this is false.
  bool setsState;
};

// The data file holds the ten bytes "0123456789".
const std::vector<ErrorStateCase>& ErrorStateCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The lambdas capture nothing and get their objects from the caller, so no case depends
  // on another.
  static const std::vector<ErrorStateCase> cases = {
      {"open of an existing file",
       [](DosFiles& f, const testsupport::ScratchDir& d) { f.OpenRead(d.Path("data")); }, false},
      {"open of a missing file",
       [](DosFiles& f, const testsupport::ScratchDir& d) { f.OpenRead(d.Path("missing")); }, true},
      {"open of a directory", [](DosFiles& f, const testsupport::ScratchDir& d) { f.OpenRead(d.Path("")); },
       true},
      {"create in a missing directory",
       [](DosFiles& f, const testsupport::ScratchDir& d) {
         f.Create(d.Path("no/such"), machine::host::CreateMode::kTruncate, false);
       },
       true},
      {"exact read that fits",
       [](DosFiles& f, const testsupport::ScratchDir& d) {
         char buffer[10];
         f.Read(f.OpenRead(d.Path("data")), buffer, 10, nullptr);
       },
       false},
      {"exact read that comes up short",
       [](DosFiles& f, const testsupport::ScratchDir& d) {
         char buffer[11];
         // A null count makes the read exact: 11 bytes asked of a 10-byte file is an error. The
         // counted case below asks for the same 11 bytes and reports the shortfall through its
         // count instead.
         f.Read(f.OpenRead(d.Path("data")), buffer, 11, nullptr);
       },
       true},
      {"counted read that comes up short",
       [](DosFiles& f, const testsupport::ScratchDir& d) {
         char buffer[11];
         std::uint32_t delivered = 0;
         f.Read(f.OpenRead(d.Path("data")), buffer, 11, &delivered);
       },
       false},
      {"counted read at the end",
       [](DosFiles& f, const testsupport::ScratchDir& d) {
         char buffer[4];
         std::uint32_t delivered = 0;
         const FileHandle h = f.OpenRead(d.Path("data"));
         // Position 10 is the end of the ten bytes, so nothing is left to deliver, and a counted
         // read accepts even that.
         f.Seek(h, 10);
         f.Read(h, buffer, 4, &delivered);
       },
       false},
      {"seek to a negative position",
       [](DosFiles& f, const testsupport::ScratchDir& d) { f.Seek(f.OpenRead(d.Path("data")), -4); }, true},
      {"seek past the end",
       [](DosFiles& f, const testsupport::ScratchDir& d) { f.Seek(f.OpenRead(d.Path("data")), 100); }, false},
      {"write to a file opened for reading",
       [](DosFiles& f, const testsupport::ScratchDir& d) {
         f.Write(f.OpenRead(d.Path("data")), "x", 1, nullptr);
       },
       true},
      {"write to a full device",
       [](DosFiles& f, const testsupport::ScratchDir&) {
         // Starts at 9 so that the 0 expected below must have been stored by Write. On Linux,
         // /dev/full fails each write for lack of space.
         std::uint32_t written = 9;
         f.Write(f.Create("/dev/full", machine::host::CreateMode::kTruncate, false), "abc", 3, &written);
         EXPECT_EQ(written, 0u);
       },
       true},
      {"rename of a missing file",
       [](DosFiles& f, const testsupport::ScratchDir& d) { f.Rename(d.Path("missing"), d.Path("other")); },
       true},
      {"erase of a missing file",
       [](DosFiles& f, const testsupport::ScratchDir& d) { f.Erase(d.Path("missing")); }, true},
      {"operations on a file that failed to open",
       [](DosFiles& f, const testsupport::ScratchDir&) {
         char buffer[4];
         f.Read(kNoFile, buffer, 4, nullptr);
         // On an open file a negative seek sets the error state, as an earlier case shows; on
         // kNoFile it is ignored.
         f.Seek(kNoFile, -1);
         f.Write(kNoFile, buffer, 4, nullptr);
         f.Close(kNoFile);
       },
       false},
  };
  return cases;
}

TEST(DosFiles, ErrorStateIsSetExactlyByFailedOperations) {
  for (const ErrorStateCase& c : ErrorStateCases()) {
    // The directory and the DosFiles are made anew for each case, because an error left by one
    // would stay set and hide the result of the next.
    testsupport::ScratchDir dir;
    dir.Write("data", "0123456789");
    DosFiles files;
    c.run(files, dir);
    EXPECT_EQ(files.ErrorState(), c.setsState) << c.operation;
    EXPECT_EQ(files.LastErrorText().Empty(), !c.setsState) << c.operation;
  }
}

TEST(DosFiles, ErrorStateStaysUntilCleared) {
  testsupport::ScratchDir dir;
  dir.Write("data", "0123456789");
  DosFiles files;
  EXPECT_EQ(files.OpenRead(dir.Path("missing")), kNoFile);
  // This open must succeed although the failed one before it has left the error state set.
  const FileHandle h = files.OpenRead(dir.Path("data"));
  char buffer[10];
  files.Read(h, buffer, 10, nullptr);
  EXPECT_TRUE(files.ErrorState()) << "a later successful read does not reset it";
  EXPECT_EQ(std::string(buffer, 10), "0123456789") << "file operations go on while it is set";
  files.ClearError();
  EXPECT_FALSE(files.ErrorState());
}

TEST(DosFiles, ErrorTextNamesTheSystemsReason) {
  testsupport::ScratchDir dir;
  DosFiles files;
  files.OpenRead(dir.Path("missing"));
  EXPECT_EQ(files.LastErrorText(), std::strerror(ENOENT));
  // No ClearError comes between the two failures: the later reason replaces the earlier one.
  files.OpenRead(dir.Path(""));
  EXPECT_EQ(files.LastErrorText(), std::strerror(EISDIR));
}

TEST(DosFiles, ShortReadLeavesTheRestOfTheDestinationUnchanged) {
  // Both forms of reading must store the 3 bytes there are and leave the other 5 as '#', even
  // though the exact form counts the short read as an error.
  for (bool counted : {false, true}) {
    testsupport::ScratchDir dir;
    dir.Write("data", "abc");
    DosFiles files;
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    std::uint32_t delivered = 99;
    files.Read(files.OpenRead(dir.Path("data")), buffer, 8, counted ? &delivered : nullptr);
    EXPECT_EQ(std::string(buffer, 8), "abc#####");
    if (counted) {
      EXPECT_EQ(delivered, 3u);
    }
  }
}

TEST(DosFiles, ReadOnAFileThatFailedToOpenTouchesNothing) {
  DosFiles files;
  char buffer[4] = {'w', 'x', 'y', 'z'};
  // A nonzero start shows that the count is set to 0 even when the buffer is left alone.
  std::uint32_t delivered = 7;
  files.Read(kNoFile, buffer, 4, &delivered);
  EXPECT_EQ(std::string(buffer, 4), "wxyz");
  EXPECT_EQ(delivered, 0u);
  EXPECT_EQ(files.FileSize(kNoFile), 0);
  EXPECT_EQ(files.FilePos(kNoFile), 0);
}

TEST(DosFiles, SeekSizeAndPositionFollowTheFile) {
  testsupport::ScratchDir dir;
  dir.Write("data", "0123456789");
  DosFiles files;
  const FileHandle h = files.OpenRead(dir.Path("data"));
  EXPECT_EQ(files.FileSize(h), 10);
  files.Seek(h, 6);
  EXPECT_EQ(files.FilePos(h), 6);
  char buffer[3];
  std::uint32_t delivered = 0;
  files.Read(h, buffer, 3, &delivered);
  EXPECT_EQ(std::string(buffer, 3), "678");
  EXPECT_EQ(files.FilePos(h), 9);
  EXPECT_FALSE(files.ErrorState());
}

TEST(DosFiles, CreateTruncatesAndWriteReportsTheCount) {
  testsupport::ScratchDir dir;
  // The old text is longer than the new one: without truncation the file would end up as "new
  // contents".
  const std::string path = dir.Write("out", "old contents");
  DosFiles files;
  const FileHandle h = files.Create(path, machine::host::CreateMode::kTruncate, false);
  std::uint32_t written = 0;
  files.Write(h, "new", 3, &written);
  // Closed before the file is read back through another stream, so the check does not rest on when
  // written bytes reach the file.
  files.Close(h);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_FALSE(files.ErrorState());
}

TEST(DosFiles, CreateGivesModeBitsUnderTheUmask) {
  testsupport::ScratchDir dir;
  // The umask belongs to the whole process, so it is put back before the first assertion that
  // could leave the test early. With 022, a program's 0777 becomes 0755 and a data file's 0666
  // becomes 0644.
  const mode_t previous = ::umask(022);
  DosFiles files;
  files.Close(files.Create(dir.Path("program"), machine::host::CreateMode::kTruncate, true));
  files.Close(files.Create(dir.Path("data"), machine::host::CreateMode::kTruncate, false));
  ::umask(previous);
  struct stat program {};
  struct stat data {};
  ASSERT_EQ(::stat(dir.Path("program").c_str(), &program), 0);
  ASSERT_EQ(::stat(dir.Path("data").c_str(), &data), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(program.st_mode & 0777, 0755u);
  EXPECT_EQ(data.st_mode & 0777, 0644u);
}

TEST(DosFiles, HandlesAreReusedAfterClose) {
  testsupport::ScratchDir dir;
  dir.Write("data", "x");
  DosFiles files;
  const FileHandle first = files.OpenRead(dir.Path("data"));
  const FileHandle second = files.OpenRead(dir.Path("data"));
  EXPECT_NE(first, second);
  EXPECT_EQ(files.OpenCount(), 2u);
  files.Close(first);
  // The second file is still open, so the handle just freed is the one given out again.
  EXPECT_EQ(files.OpenRead(dir.Path("data")), first);
  files.CloseAll();
  EXPECT_EQ(files.OpenCount(), 0u);
  files.Close(second);
  EXPECT_FALSE(files.ErrorState()) << "closing a closed handle does nothing";
}

TEST(DosFiles, RenameEraseSameFileAndDirectoryTests) {
  testsupport::ScratchDir dir;
  const std::string a = dir.Write("a", "1");
  DosFiles files;
  EXPECT_TRUE(files.IsDirectory(dir.Path("")));
  EXPECT_FALSE(files.IsDirectory(a));
  EXPECT_FALSE(files.IsDirectory(dir.Path("missing")));
  EXPECT_TRUE(files.SameFile(a, dir.Path("./a")));
  // A hard link has a different name but the same underlying file, so SameFile cannot be a
  // comparison of paths.
  std::filesystem::create_hard_link(a, dir.Path("link"));
  EXPECT_TRUE(files.SameFile(a, dir.Path("link")));
  EXPECT_TRUE(files.Rename(a, dir.Path("b")));
  // The rename has left nothing at the old path. The final check shows that asking about missing
  // paths, here and in IsDirectory, raises no error.
  EXPECT_FALSE(files.SameFile(a, dir.Path("b"))) << "a missing file is the same as nothing";
  EXPECT_EQ(Contents(dir.Path("b")), "1");
  EXPECT_TRUE(files.Erase(dir.Path("b")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("b")));
  EXPECT_FALSE(files.ErrorState());
}

}  // namespace
}  // namespace machine
