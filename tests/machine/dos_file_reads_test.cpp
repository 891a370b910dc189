// Reads of regular files, held whole in memory or through the machine's cache of one stretch of a
// file: any mix of small, large and sought reads on one or several handles delivers the file's
// bytes at the file position, and a handle reused for another file never sees the first file's
// bytes. A file is held when it fits the bound and no other file is: it then keeps the bytes of
// its first read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/dos/dos_files.h"
#include "tests/support/scratch_dir.h"

namespace machine {
namespace {

// Byte i of a pattern file: distinct for neighbours and with no period near 65,536.
std::uint8_t PatternByte(std::uint32_t i) { return static_cast<std::uint8_t>(i * 7 + i / 251); }

std::string PatternFile(const testsupport::ScratchDir& dir, const std::string& name, std::uint32_t length,
                        std::uint32_t salt) {
  std::string bytes(length, '\0');
  for (std::uint32_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(PatternByte(i + salt));
  return dir.Write(name, bytes);
}

// Reads `count` bytes at the handle's position and checks them against the pattern.
void ExpectPatternRead(DosFiles& files, FileHandle h, std::uint32_t count, std::uint32_t salt) {
  const auto from = static_cast<std::uint32_t>(files.FilePos(h));
  std::vector<std::uint8_t> got(count, 0xEE);
  std::uint32_t delivered = 0;
  files.Read(h, got.data(), count, &delivered);
  ASSERT_EQ(delivered, count) << "read of " << count << " at " << from;
  for (std::uint32_t i = 0; i < count; ++i) {
    ASSERT_EQ(got[i], PatternByte(from + i + salt)) << "byte " << from + i;
  }
  EXPECT_EQ(files.FilePos(h), static_cast<std::int32_t>(from + count));
}

constexpr std::uint32_t kLength = 300'000;

// Each test runs on both forms of reading: the bound of the held file decides which.
struct ReadForm {
  const char* name;
  std::int64_t heldFileLimit;
};

class DosFileReads : public testing::TestWithParam<ReadForm> {};

TEST_P(DosFileReads, SmallReadsAcrossStretchesDeliverTheFile) {
  testsupport::ScratchDir dir;
  DosFiles files(GetParam().heldFileLimit);
  const FileHandle h = files.OpenRead(PatternFile(dir, "data", kLength, 0));
  std::uint32_t position = 0;
  for (std::uint32_t step = 1; position + step <= kLength; step = step * 3 % 4001 + 16) {
    ExpectPatternRead(files, h, step, 0);
    position += step;
  }
  EXPECT_FALSE(files.ErrorState());
}

TEST_P(DosFileReads, SoughtAndLargeReadsDeliverTheBytesAtThePosition) {
  testsupport::ScratchDir dir;
  DosFiles files(GetParam().heldFileLimit);
  const FileHandle h = files.OpenRead(PatternFile(dir, "data", kLength, 0));
  struct Step {
    std::int32_t seek;  // -1: read on from where the last read stopped
    std::uint32_t count;
  };
  const Step steps[] = {{100, 16},         {-1, 70'000}, {65'000, 2'000}, {10, 5},
                        {200'000, 99'999}, {0, 65'536},  {-1, 1},         {299'999, 1}};
  for (const Step& step : steps) {
    if (step.seek >= 0) files.Seek(h, step.seek);
    ExpectPatternRead(files, h, step.count, 0);
  }
  EXPECT_FALSE(files.ErrorState());
}

TEST_P(DosFileReads, TwoHandlesOnOneFileKeepTheirOwnPositions) {
  testsupport::ScratchDir dir;
  DosFiles files(GetParam().heldFileLimit);
  const std::string path = PatternFile(dir, "data", kLength, 0);
  const FileHandle a = files.OpenRead(path);
  const FileHandle b = files.OpenRead(path);
  files.Seek(b, 150'000);
  for (int i = 0; i < 20; ++i) {
    ExpectPatternRead(files, a, 1'000, 0);
    ExpectPatternRead(files, b, 3'000, 0);
  }
}

TEST_P(DosFileReads, AHandleReusedForAnotherFileReadsThatFile) {
  testsupport::ScratchDir dir;
  DosFiles files(GetParam().heldFileLimit);
  const FileHandle first = files.OpenRead(PatternFile(dir, "one", 1'000, 0));
  ExpectPatternRead(files, first, 10, 0);
  files.Close(first);
  const FileHandle second = files.OpenRead(PatternFile(dir, "two", 1'000, 99));
  ASSERT_EQ(second, first);
  ExpectPatternRead(files, second, 1'000, 99);
}

TEST_P(DosFileReads, AReadPastTheEndDeliversTheRestAndLeavesTheDestinationBehindIt) {
  testsupport::ScratchDir dir;
  DosFiles files(GetParam().heldFileLimit);
  const FileHandle h = files.OpenRead(PatternFile(dir, "data", 1'000, 0));
  files.Seek(h, 990);
  std::uint8_t got[20];
  for (std::uint8_t& byte : got) byte = 0xEE;
  std::uint32_t delivered = 0;
  files.Read(h, got, sizeof got, &delivered);
  EXPECT_EQ(delivered, 10u);
  EXPECT_EQ(got[9], PatternByte(999));
  EXPECT_EQ(got[10], 0xEE);
  EXPECT_EQ(files.FilePos(h), 1'000);
  EXPECT_FALSE(files.ErrorState());
  files.Read(h, got, 1, nullptr);
  EXPECT_TRUE(files.ErrorState()) << "an exact read at the end comes up short";
}

TEST_P(DosFileReads, HandlesRunOutAfterTwentyOpenFiles) {
  testsupport::ScratchDir dir;
  DosFiles files(GetParam().heldFileLimit);
  const std::string path = dir.Write("data", "x");
  for (int i = 0; i < 20; ++i) ASSERT_NE(files.OpenRead(path), kNoFile) << "open " << i;
  EXPECT_FALSE(files.ErrorState());
  EXPECT_EQ(files.OpenRead(path), kNoFile);
  EXPECT_TRUE(files.ErrorState());
  EXPECT_EQ(files.OpenCount(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Forms, DosFileReads,
                         testing::Values(ReadForm{"ThroughTheCache", 0},
                                         ReadForm{"Held", host::kHeldFileLimit}),
                         [](const testing::TestParamInfo<ReadForm>& info) { return info.param.name; });

// Another file read before the file: none, one on a handle still open, one on a handle closed.
enum class OtherFile : std::uint8_t { kNone, kOpen, kClosed };

struct HoldCase {
  const char* what;
  std::int64_t limitOverSize;  // the bound less the file's size
  OtherFile other;
  bool held;
};

// The file changes on the host after its first read: a held file goes on delivering the bytes it
// had, another one the new bytes at its position (behind the cache's stretch) and the new end.
TEST(DosFileHolding, AFileIsHeldWhenItFitsTheBoundAndNoOtherIsHeld) {
  const HoldCase cases[] = {
      {"file of the bound's size", 0, OtherFile::kNone, true},
      {"file a byte larger than the bound", -1, OtherFile::kNone, false},
      {"another file held", 0, OtherFile::kOpen, false},
      {"the file held before closed", 0, OtherFile::kClosed, true},
  };
  constexpr std::uint32_t kOld = 100'000;
  constexpr std::uint32_t kNew = 80'000;
  constexpr std::uint32_t kNewSalt = 99;
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScratchDir dir;
    DosFiles files(kOld + c.limitOverSize);
    if (c.other != OtherFile::kNone) {
      const FileHandle other = files.OpenRead(PatternFile(dir, "other", 1'000, 5));
      ExpectPatternRead(files, other, 10, 5);
      if (c.other == OtherFile::kClosed) files.Close(other);
    }
    const std::string path = PatternFile(dir, "data", kOld, 0);
    const FileHandle h = files.OpenRead(path);
    ExpectPatternRead(files, h, 10, 0);
    PatternFile(dir, "data", kNew, kNewSalt);
    files.Seek(h, 70'000);
    std::vector<std::uint8_t> got(20'000, 0xEE);
    std::uint32_t delivered = 0;
    files.Read(h, got.data(), 20'000, &delivered);
    ASSERT_EQ(delivered, c.held ? 20'000u : kNew - 70'000);
    for (std::uint32_t i = 0; i < delivered; ++i) {
      ASSERT_EQ(got[i], PatternByte(70'000 + i + (c.held ? 0 : kNewSalt))) << "byte " << 70'000 + i;
    }
    EXPECT_FALSE(files.ErrorState());
  }
}

// The system's own files report a size of 0 and hold their text only when read; a device has
// no size either. Neither is held: each read gets what the system gives.
TEST(DosFileHolding, FilesOfSizeZeroAreReadAsTheSystemGivesThem) {
  const struct {
    const char* path;
    std::string start;
  } cases[] = {{"/proc/self/status", "Name:"}, {"/dev/zero", std::string(5, '\0')}};
  for (const auto& c : cases) {
    DosFiles files;
    const FileHandle h = files.OpenRead(c.path);
    ASSERT_EQ(files.FileSize(h), 0) << c.path;
    char text[5] = {'#', '#', '#', '#', '#'};
    files.Read(h, text, 5, nullptr);
    EXPECT_EQ(std::string(text, 5), c.start) << c.path;
    EXPECT_FALSE(files.ErrorState()) << c.path;
  }
}

}  // namespace
}  // namespace machine
