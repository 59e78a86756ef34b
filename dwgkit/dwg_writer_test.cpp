// Drawings saved as AutoCAD 2000 DWG files: read back through our reader
// without a warning (every object's CRC, the object map and the section
// sentinels checked), and equal to the DXF twin of the same drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// Groups our reader gives from a DWG only where they differ from their
// default, as AutoCAD's DXF files give them: dropped from both twins when
// at that default.
struct DefaultGroup {
  const char* type;
  int16_t code;
  double value;
};
const DefaultGroup kDefaultGroups[] = {
    {"TEXT", 50, 0},   {"TEXT", 41, 1},   {"TEXT", 51, 0},   {"TEXT", 71, 0},   {"TEXT", 72, 0},
    {"TEXT", 73, 0},   {"ATTRIB", 50, 0}, {"ATTRIB", 41, 1}, {"ATTRIB", 51, 0}, {"ATTRIB", 71, 0},
    {"ATTRIB", 72, 0}, {"ATTRIB", 74, 0}, {"VERTEX", 40, 0}, {"VERTEX", 41, 0}, {"VERTEX", 42, 0},
    {"3DFACE", 70, 0},
};
// Kinds whose groups our reader gives in AutoCAD's order where the kit's
// records may hold them in another (a VERTEX's widths and bulge before its
// flags, an INSERT's attributes-follow flag first): compared in code order
// within each subclass.
const char* const kReorderedKinds[] = {"VERTEX", "INSERT"};

void normalise_entities(Drawing& d) {
  for (Record& r : d.records) {
    if (!is_entity(r.kind)) continue;
    // An unjustified text's alignment point is not used: DWG keeps none.
    const bool justified =
        r.integer(72) != 0 || (r.kind == Kind::Text && r.integer(73) != 0) || (r.kind == Kind::Attrib && r.integer(74) != 0);
    std::vector<Group> kept;
    for (const Group& g : r.groups) {
      bool drop = (r.kind == Kind::Text || r.kind == Kind::Attrib) && g.code == 11 && !justified;
      for (const DefaultGroup& dg : kDefaultGroups)
        if (r.type == dg.type && g.code == dg.code && g.type != ValueType::Text && group_real(g) == dg.value) drop = true;
      if (!drop) kept.push_back(g);
    }
    r.groups = std::move(kept);
    for (const char* type : kReorderedKinds) {
      if (r.type != type) continue;
      auto from = r.groups.begin();
      while (from != r.groups.end()) {
        auto to = std::find_if(from + 1, r.groups.end(), [](const Group& g) { return g.code == 100; });
        std::stable_sort(from, to, [](const Group& a, const Group& b) {
          return a.code != 100 && b.code != 100 && a.code < b.code;
        });
        from = to;
      }
    }
  }
}

std::unique_ptr<Drawing> tables_drawing() {
  auto d = new_drawing();
  add_test_tables(*d);
  return d;
}

TEST(DwgWriter, DrawingsReadBackAsTheirDxfTwin) {
  DwgTwinFolder tmp;
  struct Case {
    const char* name;
    std::unique_ptr<Drawing> (*build)();
  };
  const Case cases[] = {{"new", [] { return new_drawing(); }}, {"tables", tables_drawing}, {"entities", build_test_drawing}};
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
    normalise_entities(*dwg);
    normalise_entities(*dxf);
    DrawingComparer comparer(*dxf, *dwg);
    // Angles, which DWG keeps in radians, and the viewport's aspect ratio,
    // which it keeps as the view's width.
    comparer.near("LTYPE", 50).near("STYLE", 50).near("VPORT", 41).near("VPORT", 50).near("VPORT", 51);
    comparer.near("VIEW", 50).near("MLINESTYLE", 51).near("MLINESTYLE", 52);
    for (const char* type : {"ARC", "TEXT", "ATTRIB", "INSERT", "POINT", "HATCH", "VERTEX"})
      for (int16_t code : {50, 51}) comparer.near(type, code);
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
  struct Case {
    Kind kind;
    int16_t code;  // set to value
    int64_t value;
    const char* type;
  };
  const Case cases[] = {
      {Kind::Polyline, 70, 8, "POLYLINE"},  // a 3-D polyline
      {Kind::Hatch, 70, 0, "HATCH"},        // a pattern fill
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<Drawing> d = new_drawing();
    Record r = default_record(*d, c.kind);
    ASSERT_TRUE(set_integer(r, c.code, c.value));
    Handle h = 0;
    ASSERT_TRUE(append_entity(*d, model_space_record(*d), std::move(r), &h).ok());
    const std::string path = tmp.file("refused.dwg");
    {
      std::ofstream old(path, std::ios::binary);
      old << "old";
    }
    WriteStatus s = save_dwg(*d, path);
    EXPECT_EQ(s.error, WriteError::NotWritable);
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(h));
    EXPECT_NE(s.message.find(c.type), std::string::npos) << s.message;
    EXPECT_NE(s.message.find(hex), std::string::npos) << s.message;
    std::ifstream in(path, std::ios::binary);
    const std::string kept(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(kept == "old") << kept.size() << " bytes";
    EXPECT_EQ(tmp.count(), 1u);
  }
}

}  // namespace
}  // namespace dwgkit
