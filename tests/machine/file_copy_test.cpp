// The builder's whole-file copy on the POSIX faces: the kernel's copy where both positions lie at
// one place within a page, reads and writes elsewhere, both with the result of a read/write loop.
#include "platform/posix/file_copy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/support/scratch_dir.h"

namespace machine {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct CopyCase {
  const char* name;
  std::uint32_t sourceBytes;
  std::int32_t sourcePosition;  // where the copy starts in the source
  std::uint32_t writtenBefore;  // bytes the destination holds before the copy
};

class FileCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(FileCopy, CopiesTheRestAndMovesBothPositionsBehindIt) {
  const CopyCase& c = GetParam();
  testsupport::ScratchDir dir;
  std::string source(c.sourceBytes, '\0');
  std::mt19937 rng(c.sourceBytes);
  for (char& byte : source) byte = static_cast<char>(rng());
  dir.Write("source", source);
  const std::string head(c.writtenBefore, 'h');

  DosFiles files;
  const FileHandle in = files.OpenRead(dir.Path("source"));
  const FileHandle out = files.Create(dir.Path("copy"), host::CreateMode::kTruncate, false);
  files.Seek(in, c.sourcePosition);
  files.Write(out, head.data(), c.writtenBefore, nullptr);
  EXPECT_EQ(files.CopyRest(in, out, posix::CopyStep), CopyOutcome::kCopied);
  EXPECT_EQ(files.FilePos(in), static_cast<std::int32_t>(c.sourceBytes));
  EXPECT_EQ(files.FilePos(out),
            static_cast<std::int32_t>(c.writtenBefore + c.sourceBytes - c.sourcePosition));
  files.Write(out, "end", 3, nullptr);
  files.Close(out);
  EXPECT_FALSE(files.ErrorState());
  EXPECT_EQ(Contents(dir.Path("copy")),
            head + source.substr(static_cast<std::size_t>(c.sourcePosition)) + "end");
}

INSTANTIATE_TEST_SUITE_P(Cases, FileCopy,
                         testing::Values(CopyCase{"EmptySource", 0, 0, 0},
                                         CopyCase{"PagesAlignedKernelCopies", 1200000, 0, 0},
                                         CopyCase{"AlignedAfterAPage", 100000, 4096, 8192},
                                         CopyCase{"BehindAViewerReadsAndWrites", 1200007, 0, 42224},
                                         CopyCase{"FromTheMiddle", 70000, 12345, 5},
                                         CopyCase{"SourceAtItsEnd", 1000, 1000, 10}),
                         [](const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

// A read-only destination fails in writing; a write-only source fails in reading. Either sets the
// error state with the system's reason.
TEST(FileCopyFailure, TellsTheSideThatFailed) {
  testsupport::ScratchDir dir;
  dir.Write("data", std::string(5000, 'x'));
  DosFiles files;
  const FileHandle readable = files.OpenRead(dir.Path("data"));
  const FileHandle alsoReadable = files.OpenRead(dir.Path("data"));
  EXPECT_EQ(files.CopyRest(readable, alsoReadable, posix::CopyStep), CopyOutcome::kWriteFailed);
  EXPECT_TRUE(files.ErrorState());
  EXPECT_FALSE(files.LastErrorText().Empty());

  files.ClearError();
  const FileHandle writable = files.Create(dir.Path("out"), host::CreateMode::kTruncate, false);
  const FileHandle other = files.Create(dir.Path("other"), host::CreateMode::kTruncate, false);
  EXPECT_EQ(files.CopyRest(writable, other, posix::CopyStep), CopyOutcome::kReadFailed);
  EXPECT_TRUE(files.ErrorState());
}

TEST(FileCopyFailure, FileThatFailedToOpenCopiesNothing) {
  testsupport::ScratchDir dir;
  DosFiles files;
  const FileHandle out = files.Create(dir.Path("out"), host::CreateMode::kTruncate, false);
  files.ClearError();
  EXPECT_EQ(files.CopyRest(kNoFile, out, posix::CopyStep), CopyOutcome::kCopied);
  EXPECT_FALSE(files.ErrorState());
  EXPECT_EQ(files.FilePos(out), 0);
}

}  // namespace
}  // namespace machine
