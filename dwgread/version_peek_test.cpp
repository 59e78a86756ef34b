#include <gtest/gtest.h>

#include "dwgread/dxf_version.h"
#include "dwgread/testing/reader_fixture.h"

namespace {

using VersionPeek = ReaderTest;

TEST_F(VersionPeek, TagsGiveTheirCodesAndShowTheVersionName) {
  struct Case {
    const char* tag;
    int32_t code;
    const char* shown;  // "" when no name is shown
  } cases[] = {
      {"AC1002", 0, "AutoCAD 2.5"},        {"AC1003", 1, "AutoCAD 2.6"},
      {"AC1004", 2, "AutoCAD R9"},         {"AC1006", 3, "AutoCAD R10"},
      {"AC1009", 4, "AutoCAD R12/LT2"},    {"AC1012", 5, "AutoCAD R13/LT95"},
      {"AC1014", 6, "AutoCAD R14/LT98/LT97"}, {"AC1015", 7, "AutoCAD 2000/2002"},
      {"AC1017", 7, "AutoCAD 2000/2002"},  {"AC1018", 8, "AutoCAD 2004/2005/2006"},
      {"AC1021", 9, "AutoCAD 2007/2008/2009"}, {"AC1024", 10, "AutoCAD 2010"},
      {"AC1027", 11, "AutoCAD 2013-2017"}, {"AC1032", 12, "AutoCAD 2018 and later"},
      {"AC1015X", 4, ""},                  {"AC101", 4, ""},
      {"", 4, ""},
  };
  for (const Case& c : cases) {
    reader_fakes.status_texts.clear();
    EXPECT_EQ(acad_version_code(c.tag), c.code) << c.tag;
    if (*c.shown == '\0')
      EXPECT_TRUE(reader_fakes.status_texts.empty()) << c.tag;
    else
      EXPECT_EQ(reader_fakes.status_texts, std::vector<std::string>{c.shown}) << c.tag;
  }
}

TEST_F(VersionPeek, CorpusFilesGiveTheirVersions) {
  struct Case {
    const char* file;
    int32_t dxf, dwg;
  } cases[] = {
      {"dxf/acadsharp__sample_AC1009_ascii.dxf", 4, 4},  // first six bytes "  0\nSE" are no tag
      {"dxf/acadsharp__sample_AC1015_ascii.dxf", 7, 4},
      {"dxf/acadsharp__sample_AC1018_ascii.dxf", 8, 4},
      {"dxf/acadsharp__sample_AC1032_ascii.dxf", 12, 4},
      {"dxf/acadsharp__sample_AC1032_binary.dxf", 8, 4},
      {"dxf/ezdxf__bin_dxf_r12.dxf", 8, 4},
      {"dxf/ezdxf__AC1003_LINE_Example.dxf", 1, 4},
      {"dxf/ezdxf__Minimal_DXF_AC1006.dxf", 3, 4},
      {"dwg/acadsharp__sample_AC1014.dwg", -1, 6},
      {"dwg/acadsharp__sample_AC1018.dwg", -1, 8},
      {"dwg/acadsharp__sample_AC1027.dwg", -1, 11},
      {"dwg/acadsharp__sample_AC1032.dwg", -1, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get_dxf_version(corpus_file(c.file)), c.dxf) << c.file;
    EXPECT_EQ(get_dwg_version(corpus_file(c.file)), c.dwg) << c.file;
  }
}

TEST_F(VersionPeek, OddFilesAndUnreadableOnes) {
  // A DWG named ".dxf": the DXF peek says DWG and its six bytes tell the version.
  std::filesystem::copy_file(corpus_file("dwg/acadsharp__sample_AC1015.dwg"), tmp_.file("drawing.dxf"));
  EXPECT_EQ(get_dxf_version(tmp_.file("drawing.dxf")), -1);
  EXPECT_EQ(get_dwg_version(tmp_.file("drawing.dxf")), 7);
  // A DXF header without $ACADVER reads as AC1018.
  const std::string no_version = tmp_.write(
      "nover.dxf", dxf_text({"0", "SECTION", "2", "HEADER", "9", "$INSBASE", "10", "0", "20", "0", "0", "ENDSEC",
                             "0", "EOF"}));
  EXPECT_EQ(get_dxf_version(no_version), 8);
  // A longer tag is no known tag; comments and blank lines are passed over.
  const std::string longer = tmp_.write(
      "longer.dxf", dxf_text({"999", "written by hand", "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1",
                              "AC1015 extra", "0", "ENDSEC", "0", "EOF"}));
  EXPECT_EQ(get_dxf_version(longer), 4);
  const std::string lower = tmp_.write(
      "lower.dxf", dxf_text({"  0", "section", "  2", "header", "  9", "$acadver", "  1", "ac1024", "0", "EOF"}));
  EXPECT_EQ(get_dxf_version(lower), 10);
  // A DXF with sections but no header is a drawing of the default version;
  // a text file with no section is no drawing at all.
  const std::string headerless =
      tmp_.write("entities.dxf", dxf_text({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
  EXPECT_EQ(get_dxf_version(headerless), 8);
  EXPECT_EQ(get_dxf_version(tmp_.write("notes", "hello\nworld\n")), 0);
  EXPECT_EQ(get_dxf_version(tmp_.write("empty", "")), 0);
  // Files that cannot be opened: 8 from both peeks, 7 from the engine's DWG peek.
  EXPECT_EQ(get_dxf_version(tmp_.file("missing.dxf")), 8);
  EXPECT_EQ(get_dwg_version(tmp_.file("missing.dwg")), 8);
  put_cstring(1, tmp_.file("missing.dwg").c_str());
  int32_t code = -5;
  RDWG_ACAD_VER(code);
  EXPECT_EQ(code, 7);
  EXPECT_NE(trace_.take().find("ERROR:RDWG_ACAD_VER:could not open"), std::string::npos);
  put_cstring(1, corpus_file("dwg/acadsharp__sample_AC1024.dwg").c_str());
  RDWG_ACAD_VER(code);
  EXPECT_EQ(code, 10);
}

TEST_F(VersionPeek, BinaryDxfShowsNoVersionAndTheEnginePeekPassesCodesOn) {
  put_cstring(1, corpus_file("dxf/acadsharp__sample_AC1032_binary.dxf").c_str());
  int32_t code = 0;
  peek_dxf_version(code);
  EXPECT_EQ(code, 8);
  EXPECT_TRUE(reader_fakes.status_texts.empty());
  put_cstring(1, corpus_file("dwg/acadsharp__sample_AC1014.dwg").c_str());
  peek_dxf_version(code);
  EXPECT_EQ(code, -1);
  put_cstring(1, corpus_file("dxf/acadsharp__sample_AC1015_ascii.dxf").c_str());
  peek_dxf_version(code);
  EXPECT_EQ(code, 7);
}

TEST(DxfGroupReader, CommentsAndUnreadableCodeLines) {
  TempDir tmp;
  const std::string path = tmp.write("g.dxf", "999\ncomment\n  10\n1.5\nbad line\n0\nEOF\n");
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char value[kDxfLineSize];
  dxf_group_failures = 100;
  EXPECT_EQ(read_dxf_group(f, value), 10);
  EXPECT_STREQ(value, "1.5");
  // No integer: code 0 with the line as its value.
  EXPECT_EQ(read_dxf_group(f, value), 0);
  EXPECT_STREQ(value, "BAD LINE");
  EXPECT_EQ(read_dxf_group(f, value), 0);
  EXPECT_STREQ(value, "EOF");
  std::fclose(f);
  // A line longer than 1023 characters is read in pieces.
  const std::string long_path = tmp.write("long.txt", std::string(1500, 'a') + "\n");
  f = std::fopen(long_path.c_str(), "rb");
  char line[kDxfLineSize];
  EXPECT_TRUE(read_dxf_line(f, line));
  EXPECT_EQ(std::strlen(line), 1023u);
  EXPECT_TRUE(read_dxf_line(f, line));
  EXPECT_EQ(std::strlen(line), 477u);
  std::fclose(f);
}

}  // namespace
