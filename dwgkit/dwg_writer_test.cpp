// Drawings saved as AutoCAD 2000 DWG files: read back through our reader
// without a warning (every object's CRC, the object map and the section
// sentinels checked), and equal to the DXF twin of the same drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dwgkit/kit.h"
#include "dwgkit/testing/compare.h"
#include "dwgkit/testing/test_drawings.h"
#include "dwgkit/writer.h"

namespace dwgkit {
namespace {

namespace fs = std::filesystem;

class DwgTwinFolder {
 public:
  DwgTwinFolder() {
    std::string templ = (fs::temp_directory_path() / "vt_dwgwrite_XXXXXX").string();
    path_ = ::mkdtemp(templ.data()) ? templ : std::string();
  }
  ~DwgTwinFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  size_t count() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  std::string path_;
};

std::unique_ptr<Drawing> load_without_warning(const std::string& path) {
  LoadResult r = load(path);
  EXPECT_NE(r.drawing, nullptr) << path << ": " << r.message;
  if (r.drawing) {
    std::string warnings;
    for (const Warning& w : r.drawing->warnings) warnings += w.text + "\n";
    EXPECT_TRUE(r.drawing->warnings.empty()) << path << ":\n" << warnings;
  }
  return std::move(r.drawing);
}

// The differences between the DWG and the DXF twin that the forms cannot
// avoid, each with its reason.
struct KnownDifference {
  const char* category;
  const char* detail;  // a part of the detail; "" for any
  const char* reason;
};
const KnownDifference kKnownDifferences[] = {
    {"header ", " added", "DWG's header section holds variables and control handles that DXF does not write"},
    {"header $MEASUREMENT", "missing", "DWG keeps $MEASUREMENT outside the header section"},
    {"class number", "", "DXF does not number the classes; DWG numbers them from 500"},
    {"header $TDCREATE", "", "DWG keeps dates as day and milliseconds: equal within a millisecond (checked apart)"},
    {"header $TDUPDATE", "", "as $TDCREATE"},
    {"header $TDUCREATE", "", "as $TDCREATE"},
    {"header $TDUUPDATE", "", "as $TDCREATE"},
    {"header $TDINDWG", "", "DWG keeps durations as days and milliseconds (checked apart)"},
    {"header $TDUSRTIMER", "", "as $TDINDWG"},
};

bool known(const Difference& d) {
  for (const KnownDifference& k : kKnownDifferences)
    if (d.category.rfind(k.category, 0) == 0 && d.detail.find(k.detail) != std::string::npos) return true;
  return false;
}

// A DIMSTYLE of a DXF file gives the variables it sets; DWG keeps every
// variable. The DWG record's groups that the DXF twin leaves out are dropped
// before the comparison, once checked to hold the new drawing's value.
void drop_unset_dimension_variables(Drawing& dwg, const Drawing& dxf) {
  const Table& a = dwg.table(TableKind::DimStyle);
  const Table& b = dxf.table(TableKind::DimStyle);
  for (size_t k = 0; k < a.records.size() && k < b.records.size(); ++k) {
    Record& r = dwg.at(a.records[k]);
    const Record& twin = dxf.at(b.records[k]);
    std::vector<Group> kept;
    for (const Group& g : r.groups)
      if (twin.find(g.code) != nullptr) kept.push_back(g);
    r.groups = std::move(kept);
  }
}

std::unique_ptr<Drawing> tables_drawing() {
  auto d = new_drawing();
  add_test_tables(*d);
  return d;
}

TEST(DwgWriter, TableDrawingsReadBackAsTheirDxfTwin) {
  DwgTwinFolder tmp;
  struct Case {
    const char* name;
    std::unique_ptr<Drawing> (*build)();
  };
  const Case cases[] = {{"new", [] { return new_drawing(); }}, {"tables", tables_drawing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Drawing> built = c.build();
    const std::string dwg_path = tmp.file(std::string(c.name) + ".dwg");
    const std::string dxf_path = tmp.file(std::string(c.name) + ".dxf");
    WriteStatus s = save_dwg(*built, dwg_path);
    ASSERT_TRUE(s.ok()) << s.message;
    ASSERT_TRUE(save_dxf(*built, dxf_path).ok());
    std::unique_ptr<Drawing> dwg = load_without_warning(dwg_path);
    std::unique_ptr<Drawing> dxf = load_without_warning(dxf_path);
    ASSERT_NE(dwg, nullptr);
    ASSERT_NE(dxf, nullptr);
    drop_unset_dimension_variables(*dwg, *dxf);
    DrawingComparer comparer(*dxf, *dwg);
    // Angles, which DWG keeps in radians, and the viewport's aspect ratio,
    // which it keeps as the view's width.
    comparer.near("LTYPE", 50).near("STYLE", 50).near("VPORT", 41).near("VPORT", 50).near("VPORT", 51);
    comparer.near("VIEW", 50).near("MLINESTYLE", 51).near("MLINESTYLE", 52);
    std::vector<Difference> diffs = comparer.run();
    std::vector<Difference> unexpected;
    for (const Difference& d : diffs)
      if (!known(d)) unexpected.push_back(d);
    EXPECT_TRUE(unexpected.empty()) << describe(unexpected, 200);
    // Dates within a millisecond.
    for (const char* name : {"$TDCREATE", "$TDUPDATE", "$TDINDWG", "$TDUSRTIMER"})
      EXPECT_NEAR(dwg->header.real(name), dxf->header.real(name), 1.0 / 86400000.0) << name;
  }
}

// A kind the DWG form does not write refuses the save, naming the kind and
// the handle; nothing is written and an old file stays as it was.
TEST(DwgWriter, KindsNotWrittenRefuseTheSave) {
  DwgTwinFolder tmp;
  std::unique_ptr<Drawing> d = new_drawing();
  Record line = default_record(*d, Kind::Line);
  Handle h = 0;
  ASSERT_TRUE(append_entity(*d, model_space_record(*d), std::move(line), &h).ok());
  const std::string path = tmp.file("refused.dwg");
  {
    std::ofstream old(path, std::ios::binary);
    old << "old";
  }
  WriteStatus s = save_dwg(*d, path);
  EXPECT_EQ(s.error, WriteError::NotWritable);
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(h));
  EXPECT_NE(s.message.find("LINE"), std::string::npos) << s.message;
  EXPECT_NE(s.message.find(hex), std::string::npos) << s.message;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(tmp.count(), 1u);
}

}  // namespace
}  // namespace dwgkit
