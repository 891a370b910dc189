// Reads of regular files through the machine's cache of one stretch of a file: any mix of
// small, large and sought reads on one or several handles delivers the file's bytes at the
// file position, and a handle reused for another file never sees the first file's bytes.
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

TEST(DosFileReads, SmallReadsAcrossStretchesDeliverTheFile) {
  testsupport::ScratchDir dir;
  DosFiles files;
  const FileHandle h = files.OpenRead(PatternFile(dir, "data", kLength, 0));
  std::uint32_t position = 0;
  for (std::uint32_t step = 1; position + step <= kLength; step = step * 3 % 4001 + 16) {
    ExpectPatternRead(files, h, step, 0);
    position += step;
  }
  EXPECT_FALSE(files.ErrorState());
}

TEST(DosFileReads, SoughtAndLargeReadsDeliverTheBytesAtThePosition) {
  testsupport::ScratchDir dir;
  DosFiles files;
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

TEST(DosFileReads, TwoHandlesOnOneFileKeepTheirOwnPositions) {
  testsupport::ScratchDir dir;
  DosFiles files;
  const std::string path = PatternFile(dir, "data", kLength, 0);
  const FileHandle a = files.OpenRead(path);
  const FileHandle b = files.OpenRead(path);
  files.Seek(b, 150'000);
  for (int i = 0; i < 20; ++i) {
    ExpectPatternRead(files, a, 1'000, 0);
    ExpectPatternRead(files, b, 3'000, 0);
  }
}

TEST(DosFileReads, AHandleReusedForAnotherFileReadsThatFile) {
  testsupport::ScratchDir dir;
  DosFiles files;
  const FileHandle first = files.OpenRead(PatternFile(dir, "one", 1'000, 0));
  ExpectPatternRead(files, first, 10, 0);
  files.Close(first);
  const FileHandle second = files.OpenRead(PatternFile(dir, "two", 1'000, 99));
  ASSERT_EQ(second, first);
  ExpectPatternRead(files, second, 1'000, 99);
}

TEST(DosFileReads, AReadPastTheEndDeliversTheRestAndLeavesTheDestinationBehindIt) {
  testsupport::ScratchDir dir;
  DosFiles files;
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

TEST(DosFileReads, HandlesRunOutAfterTwentyOpenFiles) {
  testsupport::ScratchDir dir;
  DosFiles files;
  const std::string path = dir.Write("data", "x");
  for (int i = 0; i < 20; ++i) ASSERT_NE(files.OpenRead(path), kNoFile) << "open " << i;
  EXPECT_FALSE(files.ErrorState());
  EXPECT_EQ(files.OpenRead(path), kNoFile);
  EXPECT_TRUE(files.ErrorState());
  EXPECT_EQ(files.OpenCount(), 20u);
}

}  // namespace
}  // namespace machine
