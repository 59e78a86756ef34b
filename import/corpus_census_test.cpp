// The corpus read whole: every form of one drawing (DWG, ASCII and binary
// DXF of several versions) gives the same census of what the import built.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "import/blocks.h"
#include "import/testing/read_fixture.h"
#include "runtime/file_tests.h"
#include "testing/test_paths.h"

namespace {

struct Census {
  int32_t lines = 0, curves = 0, circles = 0, texts = 0, references = 0, planes = 0, layers = 0, block_files = 0;
  bool operator==(const Census&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Census& c) {
  return out << "lines " << c.lines << ", curves " << c.curves << ", circles " << c.circles << ", texts " << c.texts
             << ", references " << c.references << ", planes " << c.planes << ", layers " << c.layers
             << ", block files " << c.block_files;
}

class CorpusCensus : public ImportReadTest {
 protected:
  // Reads the corpus drawing and counts what the database and the drawing's
  // block-file folder hold.
  Census census(const std::string& file) {
    const std::string path = std::string(VT_TESTDATA) + "/corpus/" + file;
    put_cstring(1, path.c_str());
    int32_t status = file.rfind("dwg/", 0) == 0 ? 1 : 0, options = 0x30, error = 0;
    XJRDXF(status, options, error);
    EXPECT_EQ(error, 0) << file;
    Census c;
    c.lines = XJCONT.count[kLine - 1];
    c.curves = XJCONT.count[kCurve - 1];
    c.circles = XJCONT.count[kCircle - 1];
    c.planes = XJCONT.count[kPlane - 1];
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      GSTSTR(n);
      const int32_t code = XJTEXT.rec.word(symbol_word::kCode);
      if (code == kCodeInsert) {
        ++c.references;
      } else if (code > 0 && code != kCodeImage && code != kCodePdfPage) {
        ++c.texts;
      }
    }
    c.layers = XJLAY0.layer_count;
    const std::string folder = tmp_.file("work") + "/" + DXFDEFS.folder.str();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".DF3") ++c.block_files;
    return c;
  }
};

TEST_F(CorpusCensus, EveryFormOfTheSampleDrawingGivesTheSameCensus) {
  // Pairs of forms saved from one drawing by one version.
  const std::pair<const char*, const char*> forms[] = {
      {"dwg/acadsharp__sample_AC1015.dwg", "dxf/acadsharp__sample_AC1015_ascii.dxf"},
      {"dwg/acadsharp__sample_AC1018.dwg", "dxf/acadsharp__sample_AC1018_ascii.dxf"},
      {"dwg/acadsharp__sample_AC1032.dwg", "dxf/acadsharp__sample_AC1032_ascii.dxf"},
      {"dxf/acadsharp__sample_AC1032_ascii.dxf", "dxf/acadsharp__sample_AC1032_binary.dxf"},
      {"dxf/acadsharp__sample_AC1009_ascii.dxf", "dxf/acadsharp__sample_AC1009_binary.dxf"},
  };
  for (const auto& [first, second] : forms) {
    SCOPED_TRACE(std::string(first) + " and " + second);
    const Census a = census(first);
    EXPECT_EQ(a, census(second));
    // Every kind the drawing holds arrived.
    for (int32_t count : {a.lines, a.curves, a.circles, a.texts, a.references, a.planes, a.layers, a.block_files})
      EXPECT_GT(count, 0) << a;
  }
}

// Every corpus drawing opens, and every reference to one of its blocks names
// a block file that its read wrote (empty blocks get no references).
TEST_F(CorpusCensus, EveryCorpusDrawingOpensWithTheBlockFilesOfItsReferences) {
  for (const char* folder : {"dxf", "dwg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VT_TESTDATA) + "/corpus/" + folder)) {
      std::string ext = entry.path().extension().string();
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext != ".dxf" && ext != ".dwg") continue;
      SCOPED_TRACE(entry.path().filename().string());
      const Census c = census(std::string(folder) + "/" + entry.path().filename().string());
      std::vector<std::string> missing;
      for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
        GSTSTR(n);
        const SymbolRecord& r = XJTEXT.rec;
        if (r.word(symbol_word::kCode) != kCodeInsert) continue;
        int32_t length = 0, offset = 0, page = r.word(symbol_word::kTextPage), ref = r.word(symbol_word::kTextRef);
        UPLPST(ref, length, offset);
        GETTEX(length, page, offset);
        const std::string name(XJTMPC.stx.view().substr(0, size_t(length)));
        const size_t bar = name.find('|');
        if (bar == std::string::npos || bar + 1 != name.size()) continue;  // a sub-drawing, not a block file
        if (name.find('/') == std::string::npos) continue;  // the program's own blocks (arrows, QA symbols)
        if (find_real_case(tmp_.file("work") + "/" + name.substr(0, bar) + ".DF3").empty()) missing.push_back(name);
      }
      EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << missing.front();
      EXPECT_LE(c.references == 0 ? 0 : 1, c.block_files) << "references need block files";
    }
  }
}

}  // namespace
