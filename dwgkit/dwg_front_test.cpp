#include <gtest/gtest.h>

#include <string>

#include "dwgkit/kit.h"

namespace dwgkit {
namespace {

const std::string corpus = std::string(VT_TESTDATA) + "/corpus/";

// load() on a DWG gives the drawing with the header and classes of the file.
TEST(DwgFront, LoadGivesHeaderAndClasses) {
  const struct {
    const char* file;
    const char* tag;
    size_t classes;
  } files[] = {{"dwg/acadsharp__sample_AC1015.dwg", "AC1015", 51},
               {"dwg/acadsharp__sample_AC1018.dwg", "AC1018", 51},
               {"dwg/acadsharp__sample_AC1032.dwg", "AC1032", 50}};
  for (const auto& f : files) {
    std::vector<int32_t> steps;
    LoadResult r = load(corpus + f.file, [&](int32_t p) { steps.push_back(p); });
    ASSERT_NE(r.drawing, nullptr) << f.file << ": " << r.message;
    const Drawing& d = *r.drawing;
    EXPECT_EQ(d.version(), f.tag);
    EXPECT_EQ(d.header.integer("$DWGCODEPAGE"), 30);
    EXPECT_DOUBLE_EQ(d.header.real("$DIMTXT"), 0.18);
    EXPECT_EQ(d.header.point("$LIMMAX").x, 12.0);
    EXPECT_EQ(d.header.integer("$CELWEIGHT"), -1);
    EXPECT_NEAR(d.header.real("$TDCREATE"), 2459632.4327, 1e-4);
    EXPECT_NE(d.header.handle("$HANDSEED"), 0u);
    EXPECT_NE(d.header.handle("MODEL_SPACE"), 0u);
    EXPECT_EQ(std::string(d.header.text("$FINGERPRINTGUID")), "{A0188082-9603-0640-B77D-EBCA0988F498}");
    ASSERT_EQ(d.classes.size(), f.classes) << f.file;
    EXPECT_EQ(d.classes[0].number, 500);
    EXPECT_EQ(d.classes[0].dxf_name, "ACDBDICTIONARYWDFLT");
    EXPECT_TRUE(d.warnings.empty()) << d.warnings.front().text;
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 100);
  }
}

TEST(DwgFront, VersionsNotReadAndDamageAreLoadErrors) {
  LoadResult r = load(corpus + "dwg/acadsharp__sample_AC1021.dwg");
  EXPECT_EQ(r.drawing, nullptr);
  EXPECT_EQ(r.error, LoadError::VersionNotSupported);
  EXPECT_EQ(r.message, "This file's version (AC1021) is not supported");
}

}  // namespace
}  // namespace dwgkit
