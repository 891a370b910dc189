// The builder's run on the headless machine: console lines, the file it writes and every failure it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "anipak_version.h"
#include "builder/builder.h"
#include "common/little_endian.h"
#include "platform/headless/headless.h"
#include "platform/posix/file_copy.h"
#include "tests/builder/builder_support.h"

namespace {

using flicwriter::Bytes;
using machine::FileHandle;

// The three lines that open a run, except one that only answers --version. The second is the
// notice from the face's rules, so a test that sets other rules reuses kBanner[0] alone.
const std::vector<std::string> kBanner = {
    "ANIPAK (Varnok's Self-Viewing Flic Builder)  Rel 1.0  (03/29/94)",
    "Linux build, an ANIPAK project release.",
    "",
};

// The step of 13 is odd, so the byte pattern repeats only after 256 bytes and a lost or shifted
// byte shows in a comparison. The 5000 bytes are what the disk-full capacities further down count
// from.
Bytes FakeViewer() {
  Bytes viewer(5000);
  for (std::size_t i = 0; i < viewer.size(); ++i) viewer[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return viewer;
}

// Every regular file of the directory with its bytes.
std::map<std::string, Bytes> Snapshot(const buildertest::ScratchDir& dir) {
  std::map<std::string, Bytes> files;
  for (const std::string& name : dir.Entries()) {
    // Directories are skipped, as they have no bytes to read; what a run leaves inside one is not
    // part of the comparison.
    if (std::filesystem::is_regular_file(dir / name)) files[name] = flicwriter::ReadFile(dir / name);
  }
  return files;
}

std::vector<std::string> Followed(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// A face without a copy of its own (as on DOS and Windows): the builder copies with its reads and
// writes.
class ReadWriteCopyMachine : public machine::HeadlessMachine {
 public:
  // kNotOffered sends the builder back to Read and Write, the calls the next two machines override
  // to make a copy fail.
  machine::CopyOutcome CopyRest(FileHandle, FileHandle) override { return machine::CopyOutcome::kNotOffered; }
};

// A disk that holds only `capacity` more bytes.
class DiskFullMachine : public ReadWriteCopyMachine {
 public:
  explicit DiskFullMachine(std::uint32_t capacity) : room_(capacity) {}
  // Passes on only what still fits: with room for 100, a write of 150 bytes stores 100, leaves
  // room 0 and sets full_. A write that fits exactly is no failure yet.
  void Write(FileHandle file, const void* source, std::uint32_t count, std::uint32_t* written) override {
    const std::uint32_t stored = std::min(count, room_);
    HeadlessMachine::Write(file, source, stored, written);
    room_ -= stored;
    // Once set, full_ stays set, so a later write of 0 bytes does not hide the failure from
    // FileErrorState().
    full_ = full_ || stored < count;
  }
  bool FileErrorState() override { return full_ || HeadlessMachine::FileErrorState(); }
  FixedString LastFileErrorText() override {
    return full_ ? FixedString("No space left on device") : HeadlessMachine::LastFileErrorText();
  }

 private:
  std::uint32_t room_;
  bool full_ = false;
};

// A FLIC file whose second read fails.
class ReadErrorMachine : public ReadWriteCopyMachine {
 public:
  void Read(FileHandle file, void* destination, std::uint32_t count, std::uint32_t* delivered) override {
    // reads_ counts the reads of all the machine's files together. The first goes through, so the
    // failure strikes after the work has begun; each later one delivers 0 bytes and the error
    // state stays.
    if (++reads_ < 2) return HeadlessMachine::Read(file, destination, count, delivered);
    if (delivered != nullptr) *delivered = 0;
    failed_ = true;
  }
  bool FileErrorState() override { return failed_ || HeadlessMachine::FileErrorState(); }
  FixedString LastFileErrorText() override {
    return failed_ ? FixedString("Input/output error") : HeadlessMachine::LastFileErrorText();
  }

 private:
  int reads_ = 0;
  bool failed_ = false;
};

// A face whose own copy of the FLIC fails in reading or writing, after writing `partial` bytes.
class CopyFailMachine : public machine::HeadlessMachine {
 public:
  CopyFailMachine(machine::CopyOutcome outcome, const char* reason) : outcome_(outcome), reason_(reason) {}
  // The four bytes go into the output before the failure, without the array's NUL, so the builder
  // has a partly written file to clear away. The outcome tells it which side to blame, and the
  // reason reaches it through LastFileErrorText().
  machine::CopyOutcome CopyRest(FileHandle, FileHandle to) override {
    const char partial[] = "part";
    Write(to, partial, 4, nullptr);
    failed_ = true;
    return outcome_;
  }
  bool FileErrorState() override { return failed_ || HeadlessMachine::FileErrorState(); }
  FixedString LastFileErrorText() override {
    return failed_ ? FixedString(reason_) : HeadlessMachine::LastFileErrorText();
  }

 private:
  machine::CopyOutcome outcome_;
  const char* reason_;
  bool failed_ = false;
};

// The image as a builder embeds it: the length, then the bytes.
Bytes Embedded(const Bytes& stub) {
  // For the 5000-byte viewer the image has 5004 bytes: the length 5000 in the first four, the
  // viewer from offset 4 on.
  Bytes image(4 + stub.size());
  StoreU32(image.data(), static_cast<std::uint32_t>(stub.size()));
  std::copy(stub.begin(), stub.end(), image.begin() + 4);
  return image;
}

// Another process takes each name the builder picks for its temporary file just before the
// builder creates it, `clashes` times.
class RacedMachine : public machine::HeadlessMachine {
 public:
  explicit RacedMachine(int clashes) : clashes_(clashes) {}
  FileHandle CreateNewFile(std::string_view name, bool executable) override {
    // The count is tested before it is lowered: with 2 clashes the first two calls find the name
    // taken, and the third creates its file undisturbed.
    if (clashes_-- > 0) flicwriter::WriteFile(std::string(name), {'o', 't', 'h', 'e', 'r'});
    return HeadlessMachine::CreateNewFile(name, executable);
  }

 private:
  int clashes_;
};

// Runs the builder on files in a scratch directory. A test writes its inputs there, calls Run()
// for the exit code and then compares the machine's console lines and the directory's files.
// GoogleTest builds a new fixture for each test, so its machine starts without lines from an
// earlier one.
class BuilderRun : public testing::Test {
 protected:
  // Hands the same machine to the builder in both its roles. The targets carry no image size, so
  // the builder has to learn it from the length in front of the bytes. The linux target stands
  // first, the one the syntax text calls the default.
  int Run(machine::HeadlessMachine& machine, std::vector<std::string> params) {
    machine.SetParams(std::move(params));
    const StubTarget targets[] = {{"linux", linuxImage.data(), "EXE"}, {"web", webImage.data(), "HTML"}};
    return machine.Run([&](machine::Machine&) { RunBuilder({machine, machine}, targets, kAnipakVersion); });
  }
  // All that a successful run prints; `output` is the name as the builder derives it, already
  // upper-cased and with its extension.
  std::vector<std::string> Creating(const std::string& output) {
    return Followed(kBanner, {"Creating " + output + "...", ""});
  }

  buildertest::ScratchDir dir;
  const Bytes viewer = FakeViewer();
  // Members are initialised in the order they are declared, so each stub has to stand before the
  // image made from it.
  const Bytes linuxImage = Embedded(viewer);
  const Bytes webStub = {'<', 'p', '>'};
  const Bytes webImage = Embedded(webStub);
  // With the kernel's copy, as the Linux builder has it.
  machine::HeadlessMachine machine{machine::CardConfig::HostDefault(), posix::CopyStep};
};

// The first four lines and the last are the builder's own; the three between are the notes from
// the face's rules. The last lists the targets that Run() passes in.
const std::vector<std::string> kSyntax = {
    "Syntax: ANIPAK flic-filename [exec-filename]",
    "",
    "If you don't specify an exec-filename, one will be selected for you.",
    "",
    "On Linux the name part after the last / or \\ is upper-cased and given the extension .EXE.",
    "An exec-filename that is a directory or ends in / receives the program under the FLIC's name.",
    "--help writes this text, --version the release number.",
    "Targets: --target=linux (default), web",
};

TEST_F(BuilderRun, WithoutParametersWritesBannerAndSyntax) {
  EXPECT_EQ(Run(machine, {}), 0);
  EXPECT_EQ(machine.ConsoleLines(), Followed(kBanner, kSyntax));
  EXPECT_TRUE(dir.Entries().empty());
}

// --help and --version are answered wherever they stand; no file is opened or created.
TEST_F(BuilderRun, HelpAndVersionAreAnsweredAndOpenNoFile) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  const std::vector<std::string> version = {"anipak " + std::string(kAnipakVersion)};
  const struct {
    std::vector<std::string> params;
    std::vector<std::string> lines;
  } cases[] = {
      {{"--help"}, Followed(kBanner, kSyntax)},
      {{dir / "anim.fli", "--help"}, Followed(kBanner, kSyntax)},
      {{"--version"}, version},
      {{dir / "anim.fli", "out", "--version"}, version},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.back());
    machine::HeadlessMachine fresh;
    EXPECT_EQ(Run(fresh, c.params), 0);
    EXPECT_EQ(fresh.ConsoleLines(), c.lines);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"anim.fli"});
  }
}

// On DOS the banner carries the DOS face's notice and the syntax text is the design's alone.
TEST_F(BuilderRun, FaceRulesGiveTheNoticeAndTheSyntaxNotes) {
  constexpr std::string_view kNotes[] = {"A note."};
  // Only the notice and the notes change in the output: the banner's first line, the syntax line,
  // the hint and the target list are the same as under the Linux rules.
  const machine::BuilderRules rules = {"\\", true, "A notice.", kNotes};
  machine.SetRules(rules);
  EXPECT_EQ(Run(machine, {}), 0);
  EXPECT_EQ(
      machine.ConsoleLines(),
      (std::vector<std::string>{kBanner[0], "A notice.", "", "Syntax: ANIPAK flic-filename [exec-filename]",
                                "", "If you don't specify an exec-filename, one will be selected for you.",
                                "", "A note.", "Targets: --target=linux (default), web"}));
}

TEST_F(BuilderRun, WritesViewerThenFlicThenViewerLength) {
  const Bytes flic = buildertest::SmallFlic();
  flicwriter::WriteFile(dir / "anim.fli", flic);
  EXPECT_EQ(Run(machine, {dir / "anim.fli"}), 0);
  EXPECT_EQ(machine.ConsoleLines(), Creating(dir / "ANIM.EXE"));
  EXPECT_EQ(flicwriter::ReadFile(dir / "ANIM.EXE"), flicwriter::SelfViewing(viewer, flic));
  // Exactly these two: the temporary file the program was written to has taken the final name and
  // is gone.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"ANIM.EXE", "anim.fli"}));
  struct stat info {};
  ASSERT_EQ(::stat((dir / "ANIM.EXE").c_str(), &info), 0);
  // Without the owner's execute bit the finished program could not be started by its name.
  EXPECT_NE(info.st_mode & S_IXUSR, 0u);
}

TEST_F(BuilderRun, SecondParameterNamesTheOutputAndFurtherOnesAreIgnored) {
  const Bytes flic = buildertest::SmallFlic();
  flicwriter::WriteFile(dir / "anim.fli", flic);
  EXPECT_EQ(Run(machine, {dir / "anim.fli", dir / "player.com", "extra"}), 0);
  EXPECT_EQ(machine.ConsoleLines(), Creating(dir / "PLAYER.EXE"));
  EXPECT_EQ(flicwriter::ReadFile(dir / "PLAYER.EXE"), flicwriter::SelfViewing(viewer, flic));
}

// An exec-filename naming a directory receives the program under the FLIC's name, as cp does.
TEST_F(BuilderRun, DirectoryAsSecondNameReceivesTheProgramUnderTheFlicsName) {
  const Bytes flic = buildertest::SmallFlic();
  std::filesystem::create_directories(dir / "flics");
  std::filesystem::create_directories(dir / "out");
  flicwriter::WriteFile(dir / "flics/Anim.Flc", flic);
  // The directory is recognised with and without the separator at its end. For "." and "flics/.."
  // the last part is a directory too, so it is kept as given and not upper-cased or extended.
  const struct {
    std::string second;
    std::string output;
  } cases[] = {
      {dir / "out", dir / "out/ANIM.EXE"},
      {dir / "out/", dir / "out/ANIM.EXE"},
      {dir / ".", dir / "./ANIM.EXE"},
      {dir / "flics/..", dir / "flics/../ANIM.EXE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    machine::HeadlessMachine fresh;
    EXPECT_EQ(Run(fresh, {dir / "flics/Anim.Flc", c.second}), 0);
    EXPECT_EQ(fresh.ConsoleLines(), Creating(c.output));
    EXPECT_EQ(flicwriter::ReadFile(c.output), flicwriter::SelfViewing(viewer, flic));
    // The first two cases write the same file; without this the second would find the first one's
    // output and could pass on it.
    std::filesystem::remove(c.output);
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"flics", "out"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

TEST_F(BuilderRun, MissingDirectoryEndingInASeparatorIsReported) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  // The separator at the end marks a directory even where none exists, so the run fails on
  // nodir/ANIM.EXE instead of making a NODIR.EXE beside the FLIC.
  EXPECT_EQ(Run(machine, {dir / "anim.fli", dir / "nodir/"}), 1);
  EXPECT_EQ(machine.ConsoleLines().back(),
            "Error: cannot create " + dir / "nodir/ANIM.EXE" + ": No such file or directory");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"anim.fli"});
}

TEST_F(BuilderRun, EmptyFlicGivesViewerAndTrailer) {
  flicwriter::WriteFile(dir / "empty", {});
  EXPECT_EQ(Run(machine, {dir / "empty"}), 0);
  // No bytes stand between viewer and trailer: 5000 + 0 + 4 gives a file of 5004 bytes.
  EXPECT_EQ(flicwriter::ReadFile(dir / "EMPTY.EXE"), flicwriter::SelfViewing(viewer, {}));
}

TEST_F(BuilderRun, FlicLargerThanTheCopyBufferIsCopiedWhole) {
  flicwriter::Flic flic;
  flic.width = 320;
  flic.height = 200;
  flic.records.resize(4);
  std::mt19937 rng(5);
  for (auto& record : flic.records) {
    flicwriter::Picture picture = flicwriter::Picture::Filled(320, 200, 1, 0);
    for (auto& byte : picture.pixels) byte = static_cast<std::uint8_t>(rng());
    record.chunks = {flicwriter::FliCopy(picture)};
  }
  const Bytes bytes = flicwriter::Serialize(flic);
  // Four pictures of 320 * 200 bytes make 256000 even without headers, above 3 * 65534 = 196602,
  // so pieces of 65534 bytes would take at least four.
  ASSERT_GT(bytes.size(), 3u * 65534);
  flicwriter::WriteFile(dir / "big.flc", bytes);
  EXPECT_EQ(Run(machine, {dir / "big.flc"}), 0);
  EXPECT_EQ(flicwriter::ReadFile(dir / "BIG.EXE"), flicwriter::SelfViewing(viewer, bytes));
}

// The face's own copy (the kernel's on Linux) and the builder's reads and writes give one file.
TEST_F(BuilderRun, FacesWithAndWithoutTheirOwnCopyWriteTheSameFile) {
  // 200923 bytes: three pieces of 65534 and a rest of 4321. They are random and form no FLIC, and
  // the run must still succeed: the builder is to copy the file as it is.
  Bytes bytes(3 * 65534 + 4321);
  std::mt19937 rng(7);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(rng());
  flicwriter::WriteFile(dir / "big.flc", bytes);
  ReadWriteCopyMachine plain;
  EXPECT_EQ(Run(machine, {dir / "big.flc", dir / "own.exe"}), 0);
  EXPECT_EQ(Run(plain, {dir / "big.flc", dir / "plain.exe"}), 0);
  EXPECT_EQ(flicwriter::ReadFile(dir / "OWN.EXE"), flicwriter::SelfViewing(viewer, bytes));
  EXPECT_EQ(flicwriter::ReadFile(dir / "PLAIN.EXE"), flicwriter::SelfViewing(viewer, bytes));
}

TEST_F(BuilderRun, ExistingOutputIsReplaced) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  // The old file is made long, so that writing over it without cutting it would leave a tail of
  // 0xEE bytes and fail the comparison.
  flicwriter::WriteFile(dir / "ANIM.EXE", Bytes(100000, 0xEE));
  EXPECT_EQ(Run(machine, {dir / "anim.fli"}), 0);
  EXPECT_EQ(flicwriter::ReadFile(dir / "ANIM.EXE"),
            flicwriter::SelfViewing(viewer, buildertest::SmallFlic()));
}

TEST_F(BuilderRun, TooSmallHeapIsRunTimeError203) {
  // Even a run without parameters needs more heap than this and ends with code 203. The banner
  // comes before the failure; what follows it is left open here.
  machine.SetHeapBytes(1024);
  EXPECT_EQ(Run(machine, {}), 203);
  EXPECT_EQ(std::vector<std::string>(machine.ConsoleLines().begin(), machine.ConsoleLines().begin() + 3),
            kBanner);
}

// A failure: how to arrange it, the parameters, and the error line that must end the output.
struct FailureCase {
  // Ends up in the test's name, where GoogleTest takes only letters, digits and underscores.
  const char* name;
  // Functions rather than values, because the scratch directory's path exists only once a test
  // runs, after the cases are built.
  std::function<void(const buildertest::ScratchDir&)> arrange;
  std::function<std::vector<std::string>(const buildertest::ScratchDir&)> params;
  std::function<std::string(const buildertest::ScratchDir&)> errorLine;
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class BuilderFailure : public BuilderRun, public testing::WithParamInterface<FailureCase> {};

void WriteFlicAndOldOutput(const buildertest::ScratchDir& dir) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  // Stands where the program for anim.fli would go by default, so a failed run that touched the
  // old output shows in the snapshot.
  flicwriter::WriteFile(dir / "ANIM.EXE", {'o', 'l', 'd'});
}

TEST_P(BuilderFailure, ReportsOneErrorLineExitsWithOneAndChangesNoFile) {
  GetParam().arrange(dir);
  // Taken after arrange() and before the run, so a difference afterwards is the run's doing, a
  // forgotten temporary file included.
  const auto before = Snapshot(dir);
  const std::vector<std::string> params = GetParam().params(dir);
  EXPECT_EQ(Run(machine, params), 1);
  ASSERT_FALSE(machine.ConsoleLines().empty());
  EXPECT_EQ(machine.ConsoleLines().back(), GetParam().errorLine(dir));
  EXPECT_EQ(Snapshot(dir), before);
  // An error ends the run early, yet the files opened so far must be closed by then.
  EXPECT_EQ(machine.Files().OpenCount(), 0u);
}

const std::string kLongName(300, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderFailure,
    testing::Values(
        FailureCase{"FlicMissing", [](auto& d) { flicwriter::WriteFile(d / "ANIM.EXE", {1}); },
                    [](auto& d) { return std::vector<std::string>{d / "anim.fli"}; },
                    [](auto& d) {
                      return "Error: cannot open FLIC file " + d / "anim.fli" + ": No such file or directory";
                    }},
        FailureCase{
            "FlicIsADirectory", [](auto& d) { std::filesystem::create_directory(d / "flics.fli"); },
            [](auto& d) { return std::vector<std::string>{d / "flics.fli"}; },
            [](auto& d) { return "Error: cannot open FLIC file " + d / "flics.fli" + ": Is a directory"; }},
        FailureCase{"OutputDirectoryMissing", WriteFlicAndOldOutput,
                    [](auto& d) {
                      return std::vector<std::string>{d / "anim.fli", d / "nodir/out"};
                    },
                    [](auto& d) {
                      return "Error: cannot create " + d / "nodir/OUT.EXE" + ": No such file or directory";
                    }},
        FailureCase{"OutputIsADirectory",
                    [](auto& d) {
                      WriteFlicAndOldOutput(d);
                      std::filesystem::create_directory(d / "OUT.EXE");
                    },
                    [](auto& d) {
                      // No directory is called out, so the name is turned into OUT.EXE, and only
                      // that one meets the directory.
                      return std::vector<std::string>{d / "anim.fli", d / "out"};
                    },
                    [](auto& d) { return "Error: cannot create " + d / "OUT.EXE" + ": it is a directory"; }},
        FailureCase{"OutputIsTheFlicItself",
                    [](auto& d) { flicwriter::WriteFile(d / "ANIM.EXE", buildertest::SmallFlic()); },
                    [](auto& d) { return std::vector<std::string>{d / "ANIM.EXE"}; },
                    [](auto& d) {
                      // The output name derived from ANIM.EXE is ANIM.EXE again; going on would
                      // replace the input with the program.
                      return "Error: cannot create " + d / "ANIM.EXE" + ": it is the FLIC file itself";
                    }},
        FailureCase{"OutputIsAHardLinkOfTheFlic",
                    [](auto& d) {
                      WriteFlicAndOldOutput(d);
                      std::filesystem::create_hard_link(d / "anim.fli", d / "LINK.EXE");
                    },
                    [](auto& d) {
                      // link becomes LINK.EXE, a second name of the same file. The two names
                      // differ, so comparing names would not find this.
                      return std::vector<std::string>{d / "anim.fli", d / "link"};
                    },
                    [](auto& d) {
                      return "Error: cannot create " + d / "LINK.EXE" + ": it is the FLIC file itself";
                    }},
        FailureCase{"FlicNameTooLong", WriteFlicAndOldOutput,
                    [](auto&) { return std::vector<std::string>{kLongName}; },
                    [](auto&) {
                      return "Error: file name of 255 or more characters: " + kLongName.substr(0, 255) +
                             "...";
                    }},
        FailureCase{"OutputNameTooLong", WriteFlicAndOldOutput,
                    [](auto& d) {
                      // 252 characters are still allowed as a parameter, but with .EXE they make
                      // 256, over the limit of 254.
                      return std::vector<std::string>{d / "anim.fli", std::string(252, 'o')};
                    },
                    [](auto&) {
                      return "Error: the output file name for " + std::string(252, 'o') +
                             " would have 255 or more characters";
                    }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(BuilderRun, ErrorLineFollowsTheCreatingLine) {
  // No FLIC was written. The run settles the output's name and prints it before it opens the
  // input, so the error comes after that line.
  EXPECT_EQ(Run(machine, {dir / "anim.fli"}), 1);
  EXPECT_EQ(machine.ConsoleLines(),
            Followed(Creating(dir / "ANIM.EXE"),
                     {"Error: cannot open FLIC file " + dir / "anim.fli" + ": No such file or directory"}));
}

// Disk full while the viewer, the FLIC bytes or the trailer are written.
class DiskFull : public BuilderRun, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(DiskFull, ReportsTheOutputAndLeavesTheOldOneUnchanged) {
  WriteFlicAndOldOutput(dir);
  const auto before = Snapshot(dir);
  DiskFullMachine full(GetParam());
  EXPECT_EQ(Run(full, {dir / "anim.fli"}), 1);
  // The error names the output, although the bytes went to a temporary file; ANIM.EXE still holds
  // its old three bytes in the snapshot.
  EXPECT_EQ(full.ConsoleLines().back(),
            "Error: cannot write " + dir / "ANIM.EXE" + ": No space left on device");
  EXPECT_EQ(Snapshot(dir), before);
}

// The disk fills before the first byte, within the viewer, 10 bytes into the FLIC, and 2 bytes
// into the four-byte trailer after it.
INSTANTIATE_TEST_SUITE_P(Capacities, DiskFull,
                         testing::Values(0u, 100u, 5000u + 10, 5000u + buildertest::SmallFlic().size() + 2));

TEST_F(BuilderRun, ReadErrorNamesTheFlicAndLeavesNoOutput) {
  WriteFlicAndOldOutput(dir);
  const auto before = Snapshot(dir);
  ReadErrorMachine failing;
  EXPECT_EQ(Run(failing, {dir / "anim.fli"}), 1);
  EXPECT_EQ(failing.ConsoleLines().back(),
            "Error: cannot read FLIC file " + dir / "anim.fli" + ": Input/output error");
  EXPECT_EQ(Snapshot(dir), before);
}

struct CopyFailureCase {
  machine::CopyOutcome outcome;
  const char* reason;
  const char* line;  // the error line's start; the file's name and the reason follow
  // The file the line names: the FLIC when reading failed, the output when writing did.
  const char* file;
};

class CopyFailure : public BuilderRun, public testing::WithParamInterface<CopyFailureCase> {};

TEST_P(CopyFailure, NamesTheFileAndSideAndLeavesTheOldOutput) {
  WriteFlicAndOldOutput(dir);
  const auto before = Snapshot(dir);
  CopyFailMachine failing(GetParam().outcome, GetParam().reason);
  EXPECT_EQ(Run(failing, {dir / "anim.fli"}), 1);
  EXPECT_EQ(failing.ConsoleLines().back(),
            std::string(GetParam().line) + (dir / GetParam().file) + ": " + GetParam().reason);
  EXPECT_EQ(Snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, CopyFailure,
    testing::Values(CopyFailureCase{machine::CopyOutcome::kReadFailed, "Input/output error",
                                    "Error: cannot read FLIC file ", "anim.fli"},
                    CopyFailureCase{machine::CopyOutcome::kWriteFailed, "No space left on device",
                                    "Error: cannot write ", "ANIM.EXE"}));

// File permissions do not bind the superuser, so these run only for ordinary users.
TEST_F(BuilderRun, UnreadableFlicAndUnwritableDirectoryAreReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  WriteFlicAndOldOutput(dir);
  std::filesystem::create_directory(dir / "locked");
  std::filesystem::permissions(dir / "anim.fli", std::filesystem::perms::none);
  // Reading and entering stay allowed, creating files does not, so is_empty() below can still look
  // inside.
  std::filesystem::permissions(dir / "locked",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(Run(machine, {dir / "anim.fli", dir / "out"}), 1);
  EXPECT_EQ(machine.ConsoleLines().back(),
            "Error: cannot open FLIC file " + dir / "anim.fli" + ": Permission denied");
  // With the FLIC readable again the second run gets past opening it and fails only at creating
  // the output.
  std::filesystem::permissions(dir / "anim.fli", std::filesystem::perms::owner_read);
  machine::HeadlessMachine second;
  EXPECT_EQ(Run(second, {dir / "anim.fli", dir / "locked/out"}), 1);
  EXPECT_EQ(second.ConsoleLines().back(),
            "Error: cannot create " + dir / "locked/OUT.EXE" + ": Permission denied");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "locked"));
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
}

}  // namespace

namespace {

TEST_F(BuilderRun, TargetOptionPicksTheStubAndTheExtension) {
  const Bytes flic = buildertest::SmallFlic();
  flicwriter::WriteFile(dir / "anim.fli", flic);
  // The option is not counted among the names: the FLIC after it is still the first parameter, and
  // the web target's stub and extension take the place of the default ones.
  EXPECT_EQ(Run(machine, {"--target=web", dir / "anim.fli"}), 0);
  EXPECT_EQ(machine.ConsoleLines(), Creating(dir / "ANIM.HTML"));
  EXPECT_EQ(flicwriter::ReadFile(dir / "ANIM.HTML"), flicwriter::SelfViewing(webStub, flic));
  EXPECT_EQ(Run(machine, {"--target=linux", dir / "anim.fli", dir / "show"}), 0);
  EXPECT_EQ(flicwriter::ReadFile(dir / "SHOW.EXE"), flicwriter::SelfViewing(viewer, flic));
}

TEST_F(BuilderRun, UnknownTargetIsAnErrorListingTheTargets) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  EXPECT_EQ(Run(machine, {"--target=amiga", dir / "anim.fli"}), 1);
  EXPECT_EQ(machine.ConsoleLines().back(),
            "Error: unknown target amiga; Targets: --target=linux (default), web");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"anim.fli"}));
}

// The temporary file is created exclusively: a name another process took after it was chosen is
// never written over, and the next name is tried.
TEST_F(BuilderRun, TemporaryNameTakenMeanwhileIsLeftAloneAndAnotherIsUsed) {
  const Bytes flic = buildertest::SmallFlic();
  flicwriter::WriteFile(dir / "anim.fli", flic);
  RacedMachine raced(2);
  EXPECT_EQ(Run(raced, {dir / "anim.fli"}), 0);
  EXPECT_EQ(flicwriter::ReadFile(dir / "ANIM.EXE"), flicwriter::SelfViewing(viewer, flic));
  std::vector<std::string> others;
  for (const std::string& name : dir.Entries()) {
    // A file with this prefix that did not hold "other" would be the builder's own, left behind or
    // written over the foreign one.
    if (name.starts_with(".anipak-")) {
      others.push_back(name);
      EXPECT_EQ(flicwriter::ReadFile(dir / name), (Bytes{'o', 't', 'h', 'e', 'r'}));
    }
  }
  // Two survivors mean that both foreign files were left in place and the builder had moved on to
  // a new name each time.
  EXPECT_EQ(others.size(), 2u);
}

}  // namespace
