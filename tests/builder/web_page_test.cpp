// The builder's targets: --target=NAME, and the web page it writes (the page's text with the
// title and the FLIC in base64 at the page's markers).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>

#include "builder/base64.h"
#include "builder/builder.h"
#include "machine/host/headless.h"
#include "tests/builder/scratch_dir.h"

namespace {

using flicwriter::Bytes;

// Decodes by looking each digit up in the alphabet: independent of the encoder's bit arithmetic.
Bytes DecodeBase64(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Bytes out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string::npos) ADD_FAILURE() << "not a base64 digit: " << c;
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    if ((count += 6) >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return out;
}

std::string Encode(const Bytes& bytes) {
  std::string text(Base64Length(static_cast<std::uint32_t>(bytes.size())), '?');
  EncodeBase64(bytes.data(), static_cast<std::uint32_t>(bytes.size()), text.data());
  return text;
}

TEST(Base64, EncodesTheStandardsVectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Encode(Bytes(plain.begin(), plain.end())), encoded) << plain;
  }
  EXPECT_EQ(Encode({0xFB, 0xFF, 0xBF}), "+/+/");
}

constexpr char kHead[] = "<html><title>";
constexpr char kMiddle[] = "</title><script id=flic>";
constexpr char kTail[] = "</script></html>";

class BuilderTargets : public testing::Test {
 protected:
  int Run(std::vector<std::string> params) {
    machine.SetParams(std::move(params));
    return machine.Run([&](machine::Machine& m) {
      const Target targets[] = {
          {"linux", {program.data(), static_cast<std::uint32_t>(program.size())}, Packing::Program, "EXE"},
          {"web",
           {reinterpret_cast<const std::uint8_t*>(page.data()), static_cast<std::uint32_t>(page.size())},
           Packing::Page,
           "HTML"},
          {"dos", {nullptr, 0}, Packing::Program, "EXE"},
      };
      RunBuilder(m, targets);
    });
  }
  // The page's text between the FLIC's place and the tail.
  std::string Embedded(const std::string& written) {
    const std::size_t start = written.find(kMiddle) + sizeof kMiddle - 1;
    return written.substr(start, written.size() - start - (sizeof kTail - 1));
  }
  std::string ReadText(const std::string& path) {
    const Bytes bytes = flicwriter::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
  }

  buildertest::ScratchDir dir;
  const Bytes program = Bytes(300, 0x90);
  const std::string page = std::string(kHead) + "@TITLE@" + kMiddle + "@FLIC@" + kTail;
  machine::HeadlessMachine machine;
};

// Sizes around the multiples of three and of the copy buffer, so that every kind of last group
// and groups split between two reads are written.
TEST_F(BuilderTargets, WebPageCarriesTheFlicInBase64AtItsMarker) {
  std::mt19937 rng(11);
  for (const std::size_t size : {0u, 1u, 2u, 3u, 200u, 65533u, 65534u, 65535u, 65536u, 200001u}) {
    Bytes flic(size);
    for (auto& byte : flic) byte = static_cast<std::uint8_t>(rng());
    flicwriter::WriteFile(dir / "anim.flc", flic);
    ASSERT_EQ(Run({"--target=web", dir / "anim.flc"}), 0);
    const std::string written = ReadText(dir / "ANIM.HTML");
    EXPECT_EQ(written.substr(0, sizeof kHead - 1 + 8 + sizeof kMiddle - 1),
              std::string(kHead) + "anim.flc" + kMiddle);
    EXPECT_EQ(Embedded(written), Encode(flic)) << size;
    EXPECT_EQ(DecodeBase64(Embedded(written)), flic) << size;
  }
  EXPECT_EQ(machine.ConsoleLines().back(), "");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "ANIM.HTML").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & S_IXUSR, 0u) << "a page is not a program";
}

TEST_F(BuilderTargets, PageTitleIsTheFlicsFileNameAsHtmlText) {
  flicwriter::WriteFile(dir / "a<b>&\"c\".fli", buildertest::SmallFlic());
  ASSERT_EQ(Run({"--target=web", dir / "a<b>&\"c\".fli", dir / "show"}), 0);
  const std::string written = ReadText(dir / "SHOW.HTML");
  EXPECT_EQ(written.substr(0, written.find(kMiddle)),
            std::string(kHead) + "a&lt;b&gt;&amp;&quot;c&quot;.fli");
}

TEST_F(BuilderTargets, FirstTargetIsTheDefaultAndNamedOnesGiveTheirExtension) {
  const Bytes flic = buildertest::SmallFlic();
  flicwriter::WriteFile(dir / "anim.fli", flic);
  ASSERT_EQ(Run({dir / "anim.fli"}), 0);
  ASSERT_EQ(Run({"--target=linux", dir / "anim.fli", dir / "other.htm"}), 0);
  ASSERT_EQ(Run({"--target=web", dir / "anim.fli", dir / "page.exe"}), 0);
  EXPECT_EQ(flicwriter::ReadFile(dir / "ANIM.EXE"), flicwriter::SelfViewing(program, flic));
  EXPECT_EQ(flicwriter::ReadFile(dir / "OTHER.EXE"), flicwriter::SelfViewing(program, flic));
  EXPECT_EQ(DecodeBase64(Embedded(ReadText(dir / "PAGE.HTML"))), flic);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"ANIM.EXE", "OTHER.EXE", "PAGE.HTML", "anim.fli"}));
}

TEST_F(BuilderTargets, UnknownOrUnbuiltTargetIsOneErrorLineAndWritesNothing) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  const std::pair<std::string, std::string> cases[] = {
      {"--target=amiga", "Error: unknown target amiga (targets: linux web dos)"},
      {"--target=", "Error: unknown target  (targets: linux web dos)"},
      {"--target=dos", "Error: this anipak was built without the dos target"},
  };
  for (const auto& [option, line] : cases) {
    EXPECT_EQ(Run({option, dir / "anim.fli"}), 1) << option;
    EXPECT_EQ(machine.ConsoleLines().back(), line);
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"anim.fli"}));
}

TEST_F(BuilderTargets, TargetWithoutFlicNameWritesTheSyntax) {
  EXPECT_EQ(Run({"--target=web"}), 0);
  EXPECT_EQ(machine.ConsoleLines().back(),
            "A first parameter --target=NAME picks the viewer: linux (.EXE) web (.HTML) dos (.EXE)");
}

TEST_F(BuilderTargets, PageWithoutMarkersIsRefused) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  const std::string broken = "<html>no markers</html>";
  machine.SetParams({"--target=web", dir / "anim.fli"});
  const int code = machine.Run([&](machine::Machine& m) {
    const Target targets[] = {
        {"web",
         {reinterpret_cast<const std::uint8_t*>(broken.data()), static_cast<std::uint32_t>(broken.size())},
         Packing::Page,
         "HTML"},
    };
    RunBuilder(m, targets);
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(machine.ConsoleLines().back(), "Error: cannot create " + (dir / "ANIM.HTML") +
                                               ": the embedded page has no place for the animation");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"anim.fli"}));
}

}  // namespace
