/*
 * Runs load() on DWG files from disk and checks what a caller gets back: a drawing, or a null
 * drawing with an error code and message. The first test opens corpus drawings of four releases
 * and compares header variables, classes, warnings and progress with known values. The second
 * writes two unreadable files to the temp directory, loads them and deletes them at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "dwgkit/kit.h"
#include "dwgkit/testing/corpus.h"

namespace dwgkit {
namespace {


// load() on a DWG gives the drawing with the header and classes of the file.
TEST(DwgFront, LoadGivesHeaderAndClasses) {
  const struct {
    const char* file;
    const char* tag;
    size_t classes;
  } files[] = {{"dwg/acadsharp__sample_AC1015.dwg", "AC1015", 51},
               {"dwg/acadsharp__sample_AC1018.dwg", "AC1018", 51},
               {"dwg/acadsharp__sample_AC1021.dwg", "AC1021", 50},
               {"dwg/acadsharp__sample_AC1032.dwg", "AC1032", 50}};
  for (const auto& f : files) {
    std::vector<int32_t> steps;
    // read_dwg reports byte positions (a quarter, half, then all of the length), while the values
    // collected here are percentages that must end at 100.
    LoadResult r = load(corpus_dir + f.file, [&](int32_t p) { steps.push_back(p); });
    ASSERT_NE(r.drawing, nullptr) << f.file << ": " << r.message;
    const Drawing& d = *r.drawing;
    EXPECT_EQ(d.version(), f.tag);
    EXPECT_EQ(d.header.integer("$DWGCODEPAGE"), 30);
    EXPECT_DOUBLE_EQ(d.header.real("$DIMTXT"), 0.18);
    EXPECT_EQ(d.header.point("$LIMMAX").x, 12.0);
    // -1 is by layer, which DWG stores as index 29; fill_header passes on only the converted
    // value.
    EXPECT_EQ(d.header.integer("$CELWEIGHT"), -1);
    // The tolerance is in days: 1e-4 is about 9 seconds.
    EXPECT_NEAR(d.header.real("$TDCREATE"), 2459632.4327, 1e-4);
    EXPECT_NE(d.header.handle("$HANDSEED"), 0u);
    EXPECT_NE(d.header.handle("MODEL_SPACE"), 0u);
    EXPECT_EQ(std::string(d.header.text("$FINGERPRINTGUID")), "{A0188082-9603-0640-B77D-EBCA0988F498}");
    // Stops the test on a mismatch, so classes[0] below is never read from an empty list.
    ASSERT_EQ(d.classes.size(), f.classes) << f.file;
    EXPECT_EQ(d.classes[0].number, 500);
    EXPECT_EQ(d.classes[0].dxf_name, "ACDBDICTIONARYWDFLT");
    EXPECT_TRUE(d.warnings.empty()) << d.warnings.front().text;
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 100);
  }
}

TEST(DwgFront, VersionsNotReadAndDamageAreLoadErrors) {
  const std::string path = testing::TempDir() + "version_not_read.dwg";
  std::string bytes(0x200, '\0');
  bytes.replace(0, 6, "AC1040");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // load() opens the path.
  std::ofstream(path, std::ios::binary) << bytes;
  LoadResult r = load(path);
  EXPECT_EQ(r.drawing, nullptr);
  EXPECT_EQ(r.error, LoadError::VersionNotSupported);
  EXPECT_EQ(r.message, "This file's version (AC1040) is not supported");

  // A 2007 drawing whose file header is cut off.
  std::ifstream in(corpus_dir + "dwg/acadsharp__sample_AC1021.dwg", std::ios::binary);
  std::string cut(0x300, '\0');
  in.read(cut.data(), long(cut.size()));
  const std::string cut_path = testing::TempDir() + "cut_2007.dwg";
  std::ofstream(cut_path, std::ios::binary) << cut;
  LoadResult damaged = load(cut_path);
  EXPECT_EQ(damaged.drawing, nullptr);
  // The exact code is left open; the message must still name the damaged part.
  EXPECT_NE(damaged.error, LoadError::VersionNotSupported);
  EXPECT_NE(damaged.message.find("File header"), std::string::npos) << damaged.message;
  std::remove(path.c_str());
  std::remove(cut_path.c_str());
}

}  // namespace
}  // namespace dwgkit
