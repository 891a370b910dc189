// The web page the builder writes for a page target: the page's text with the title and the FLIC
// in base64 at the page's markers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>

#include "anipak_version.h"
#include "builder/base64.h"
#include "builder/builder.h"
#include "common/little_endian.h"
#include "platform/headless/headless.h"
#include "tests/builder/builder_support.h"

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

// A stub as the builder embeds it: its length, then its bytes.
Bytes StubImage(std::string_view stub) {
  Bytes image(4 + stub.size());
  StoreU32(image.data(), static_cast<std::uint32_t>(stub.size()));
  std::copy(stub.begin(), stub.end(), image.begin() + 4);
  return image;
}

class BuilderTargets : public testing::Test {
 protected:
  int Run(std::vector<std::string> params, const std::string& pageStub) {
    machine.SetParams(std::move(params));
    const Bytes programImage = StubImage("program");
    const Bytes pageImage = StubImage(pageStub);
    const StubTarget targets[] = {{"linux", programImage.data(), "EXE"},
                                  {"web", pageImage.data(), "HTML", Packing::kPage}};
    return machine.Run([&](machine::Machine&) { RunBuilder({machine, machine}, targets, kAnipakVersion); });
  }
  int Run(std::vector<std::string> params) { return Run(std::move(params), page); }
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
}

// A page is a document, not a program: no one may execute it.
TEST_F(BuilderTargets, WebPageIsNotMadeExecutable) {
  flicwriter::WriteFile(dir / "anim.flc", buildertest::SmallFlic());
  ASSERT_EQ(Run({"--target=web", dir / "anim.flc"}), 0);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "ANIM.HTML").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH), 0u);
}

TEST_F(BuilderTargets, PageTitleIsTheFlicsFileNameAsHtmlText) {
  flicwriter::WriteFile(dir / "a<b>&\"c\".fli", buildertest::SmallFlic());
  ASSERT_EQ(Run({"--target=web", dir / "a<b>&\"c\".fli", dir / "show"}), 0);
  const std::string written = ReadText(dir / "SHOW.HTML");
  EXPECT_EQ(written.substr(0, written.find(kMiddle)),
            std::string(kHead) + "a&lt;b&gt;&amp;&quot;c&quot;.fli");
}

TEST_F(BuilderTargets, PageWithoutMarkersIsRefused) {
  flicwriter::WriteFile(dir / "anim.fli", buildertest::SmallFlic());
  for (const std::string broken : {"<html>no markers</html>", "<html>@FLIC@ before @TITLE@</html>"}) {
    EXPECT_EQ(Run({"--target=web", dir / "anim.fli"}, broken), 1);
    EXPECT_EQ(machine.ConsoleLines().back(), "Error: cannot create " + (dir / "ANIM.HTML") +
                                                 ": the embedded page has no place for the animation");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"anim.fli"}));
  }
}

}  // namespace
