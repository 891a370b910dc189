// flicexport --info: one JSON object with the header's fields, the screen the viewer sets and the
// frame records with their chunks.
#include <gtest/gtest.h>

#include "common/little_endian.h"
#include "tests/flicexport/export_animations.h"
#include "tests/flicexport/export_process.h"
#include "tests/flicexport/json_value.h"

namespace exporttest {
namespace {

// Writes each animation of a table to a scratch directory, runs the export tool on it with --info
// and checks the JSON it prints. Sizes, offsets and chunk types are checked against the bytes of
// the animation itself, while the screen mode and the picture's position come from the table. The
// fixture's directory links the steps: a test writes its file there first, then the tool runs in
// it and opens the file by its bare name. A last test feeds the JSON reader good and bad text
// directly, since the other checks lean on it.
struct InfoCase {
  ExportCase animation;
  std::uint16_t modeNumber;
  std::uint16_t bytesPerLine;
  std::uint16_t offsetX;  // bytes
  std::uint16_t offsetY;  // rows
};

void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.animation.name; }

class Info : public testing::TestWithParam<InfoCase> {
 protected:
  Json InfoOf(const std::string& file) {
    const ProcessResult r = RunFlicexport({"--info", file}, dir_);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.OutText()).size(), 1u) << r.OutText();
    const std::optional<Json> json = ParseJson(r.OutText());
    EXPECT_TRUE(json.has_value()) << r.OutText();
    // The checks above are EXPECTs because ASSERT cannot be used in a function that returns a
    // value. After output that does not parse, the caller gets a null Json, and its own kind or
    // size check reports that.
    return json.value_or(Json{});
  }
  ScratchDir dir_;
};

TEST_P(Info, HeaderFieldsScreenAndRecords) {
  const InfoCase& c = GetParam();
  const ExportCase& a = c.animation;
  const Animation animation = MakeAnimation(a);
  flicwriter::WriteFile(dir_ / "anim.flc", animation.file);
  const Json info = InfoOf("anim.flc");
  ASSERT_EQ(info.kind, Json::Kind::kObject);
  EXPECT_EQ(info["size"].Int(), static_cast<std::int64_t>(animation.file.size()));
  EXPECT_EQ(info["magic"].Int(), a.magic);
  EXPECT_EQ(info["frames"].Int(), animation.frames());
  EXPECT_EQ(info["width"].Int(), a.width);
  EXPECT_EQ(info["height"].Int(), a.height);
  EXPECT_EQ(info["depth"].Int(), a.depth);

  const Json& mode = info["mode"];
  ASSERT_EQ(mode.kind, Json::Kind::kObject);
  EXPECT_EQ(mode["number"].Int(), c.modeNumber);
  EXPECT_EQ(mode["width"].Int(), a.screenWidth);
  EXPECT_EQ(mode["height"].Int(), a.screenHeight);
  EXPECT_EQ(mode["bits"].Int(), a.screenBits);
  EXPECT_EQ(mode["bytes_per_line"].Int(), c.bytesPerLine);
  EXPECT_EQ(mode["offset_x"].Int(), c.offsetX);
  EXPECT_EQ(mode["offset_y"].Int(), c.offsetY);

  // The records lie back to back from offset 128; each lists its chunks' types and sizes.
  const Json& records = info["records"];
  // One record more than the frame count: the ring frame closes the file. This must be an ASSERT,
  // as the loop steps through the file's bytes once per listed record and would run past their end
  // if there were too many.
  ASSERT_EQ(records.items.size(), animation.frames() + 1u);
  std::size_t offset = 128;
  for (std::size_t i = 0; i < records.items.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const Json& record = records.items[i];
    const std::uint8_t* bytes = animation.file.data() + offset;
    EXPECT_EQ(record["index"].Int(), static_cast<std::int64_t>(i));
    EXPECT_EQ(record["offset"].Int(), static_cast<std::int64_t>(offset));
    EXPECT_EQ(record["size"].Int(), LoadS32(bytes));
    EXPECT_EQ(record["magic"].Int(), 0xF1FA);
    const Json& chunks = record["chunks"];
    // A record header is 16 bytes with its chunk count at byte 6; a chunk starts with a 4-byte
    // size, then a 2-byte type.
    ASSERT_EQ(chunks.items.size(), LoadU16(bytes + 6));
    std::size_t chunk = offset + 16;
    for (const Json& c : chunks.items) {
      EXPECT_EQ(c["type"].Int(), LoadU16(animation.file.data() + chunk + 4));
      EXPECT_EQ(c["size"].Int(), LoadS32(animation.file.data() + chunk));
      chunk += LoadU32(animation.file.data() + chunk);
    }
    // Both steps use the sizes stored in the file, not those in the JSON, so one wrong JSON size
    // does not shift the later comparisons.
    offset += LoadU32(bytes);
  }
  EXPECT_EQ(offset, animation.file.size());
}

// The chunk types of the animations, record by record, as the writer lays them out.
TEST_P(Info, RecordsNameTheirChunkTypes) {
  const ExportCase& a = GetParam().animation;
  flicwriter::WriteFile(dir_ / "anim.flc", MakeAnimation(a).file);
  const Json info = InfoOf("anim.flc");
  // Direct-colour depths take chunks 25 and 27 where paletted ones take 15 and 7; types 4, 11 and
  // 16 are expected at either kind of depth.
  const bool paletted = a.depth != 15 && a.depth != 16 && a.depth != 24;
  const std::vector<std::vector<std::int64_t>> expected = {
      {4, paletted ? 15 : 25}, {11, paletted ? 7 : 27}, {paletted ? 7 : 27}, {4, 16}};
  std::vector<std::vector<std::int64_t>> types;
  for (const Json& record : info["records"].items) {
    types.emplace_back();
    for (const Json& chunk : record["chunks"].items) types.back().push_back(chunk["type"].Int());
  }
  EXPECT_EQ(types, expected);
}

TEST_P(Info, SelfViewingProgramDescribesItsAnimation) {
  const flicwriter::Bytes flic = MakeAnimation(GetParam().animation).file;
  flicwriter::WriteFile(dir_ / "anim.flc", flic);
  flicwriter::WriteFile(dir_ / "program",
                        flicwriter::SelfViewing(flicwriter::ReadFile(ANIPAK_BIN_DIR "/anivu"), flic));
  const ProcessResult ofFlic = RunFlicexport({"--info", "anim.flc"}, dir_);
  const ProcessResult ofProgram = RunFlicexport({"--info", "program"}, dir_);
  EXPECT_EQ(ofProgram.exitCode, 0) << ofProgram.err;
  // Equal text means that size and record offsets count from the start of the animation, not of
  // the program: the first record is still at 128.
  EXPECT_EQ(ofProgram.OutText(), ofFlic.OutText());
}

// Offsets centre the picture, with offset_x in bytes. Rgb555: (640 - 120) / 2 = 260 pixels of 2
// bytes give 520, and (480 - 90) / 2 = 195 rows. Bgr24: 100 pixels of 3 bytes give 300.
INSTANTIATE_TEST_SUITE_P(
    Animations, Info,
    testing::Values(InfoCase{{"Flc8Centred", 0xAF12, 200, 150, 8, 640, 480, 8}, 0x101, 640, 220, 165},
                    InfoCase{{"Fli8OnVga", 0xAF11, 320, 200, 8, 320, 200, 8}, 0x13, 320, 0, 0},
                    InfoCase{{"Rgb555", 0, 120, 90, 15, 640, 480, 15}, 0x110, 1280, 520, 195},
                    InfoCase{{"Bgr24", 0xAF12, 120, 90, 24, 320, 200, 24}, 0x10F, 960, 300, 55}),
    [](const testing::TestParamInfo<InfoCase>& info) { return info.param.animation.name; });

TEST(JsonReader, TakesOneWholeValueOnly) {
  EXPECT_TRUE(ParseJson(R"( {"a":[1,-2.5,"x\"y"],"b":null,"c":true} )").has_value());
  EXPECT_EQ((*ParseJson(R"({"a":[1,-2,"x"]})"))["a"].items.size(), 3u);
  EXPECT_FALSE(ParseJson(R"({"a":1} x)").has_value());
  EXPECT_FALSE(ParseJson(R"({"a":1)").has_value());
  EXPECT_FALSE(ParseJson(R"({"a" 1})").has_value());
  EXPECT_FALSE(ParseJson(R"([1,])").has_value());
  EXPECT_FALSE(ParseJson("").has_value());
}

}  // namespace
}  // namespace exporttest
