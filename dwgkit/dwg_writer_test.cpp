// Drawings saved as AutoCAD 2000 DWG files: read back through our reader
// without a warning (every object's CRC, the object map and the section
// sentinels checked), and equal to the DXF twin of the same drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dwgkit/dwg_sentinels.h"
#include "dwgkit/file_save.h"
#include "dwgkit/kit.h"
#include "dwgkit/testing/compare.h"
#include "dwgkit/testing/dwg_twin.h"
#include "dwgkit/testing/process.h"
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

// ezdxf's DWG loader (MIT; file header, header variables and classes, with
// its CRC checks on): the values it finds, one "name value..." line each.
const char* const kEzdxfDwgValues = R"(
import sys
try:
    from ezdxf.addons.dwg.fileheader import FileHeader
    from ezdxf.addons.dwg.header_section import load_header_section
    from ezdxf.addons.dwg.classes_section import load_classes_section
except ImportError:
    print("MISSING python3-ezdxf")
    sys.exit(3)
data = open(sys.argv[1], "rb").read()
specs = FileHeader(data, crc_check=True)
hdr = load_header_section(specs, data, crc_check=True).load_header_vars()
for name in ("$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$TEXTSIZE", "$DIMTXT", "$LTSCALE"):
    v = hdr[name]
    values = tuple(v) if isinstance(v, (tuple, list)) or hasattr(v, "x") else (v,)
    print(name, " ".join(repr(float(c)) for c in values))
print("CLASSES", sum(1 for _ in load_classes_section(specs, data, crc_check=True).load_classes()))
)";

// The values ezdxf reads from a written DWG equal those of the DXF twin.
void expect_ezdxf_reads_dwg(const std::string& path, const Drawing& dxf) {
  ProcessResult p = run_process({"/usr/bin/python3", "-c", kEzdxfDwgValues, path}, 120);
  ASSERT_TRUE(p.started);
  ASSERT_FALSE(p.timed_out);
  ASSERT_NE(p.exit_code, 3) << "Debian package python3-ezdxf is missing (scripts/deps.sh installs it)";
  ASSERT_EQ(p.exit_code, 0) << p.output;
  std::istringstream lines(p.output);
  std::string line;
  int seen = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == "CLASSES") {
      size_t n = 0;
      words >> n;
      EXPECT_EQ(n, dxf.classes.size());
      continue;
    }
    std::vector<double> got;
    for (std::string w; words >> w;) got.push_back(std::strtod(w.c_str(), nullptr));
    ++seen;
    const Group* g = dxf.header.find(name);
    ASSERT_NE(g, nullptr) << name;
    if (g->type == ValueType::Point) {
      ASSERT_GE(got.size(), 2u) << line;
      for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], g->point[k]) << name;
    } else {
      ASSERT_EQ(got.size(), 1u) << line;
      EXPECT_EQ(got[0], group_real(*g)) << name;
    }
  }
  EXPECT_EQ(seen, 7) << p.output;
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
    // Values ezdxf checks, away from a new drawing's.
    built->header.set_point("$EXTMIN", 10, -12.5, 3.25, 0);
    built->header.set_point("$EXTMAX", 10, 1234.5678, 987.25, 0);
    built->header.set_real("$LTSCALE", 40, 0.3);
    const std::string dwg_path = tmp.file(std::string(c.name) + ".dwg");
    const std::string dxf_path = tmp.file(std::string(c.name) + ".dxf");
    WriteStatus s = save_dwg(*built, dwg_path);
    ASSERT_TRUE(s.ok()) << s.message;
    ASSERT_TRUE(save_dxf(*built, dxf_path).ok());
    std::unique_ptr<Drawing> dwg = load_without_warning(dwg_path);
    std::unique_ptr<Drawing> dxf = load_without_warning(dxf_path);
    ASSERT_NE(dwg, nullptr);
    ASSERT_NE(dxf, nullptr);
    std::vector<Difference> unexpected = dwg_twin_differences(*dxf, *dwg);
    EXPECT_TRUE(unexpected.empty()) << describe(unexpected, 200);
    expect_ezdxf_reads_dwg(dwg_path, *dxf);
    // Dates within a millisecond.
    for (const char* name : {"$TDCREATE", "$TDUPDATE", "$TDUCREATE", "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER"})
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

// The DWG form saves through a temporary file as the DXF form does: a failed
// write leaves the old file and no temporary file, a missing folder is
// refused.
TEST(DwgWriter, FailedSavesLeaveTheOldFile) {
  DwgTwinFolder tmp;
  const std::string target = tmp.file("drawing.dwg");
  {
    std::ofstream old(target, std::ios::binary);
    old << "the old file\n";
  }
  std::unique_ptr<Drawing> d = build_test_drawing();
  fail_file_write_at(1);
  WriteStatus s = save_dwg(*d, target);
  fail_file_write_at(0);
  EXPECT_EQ(s.error, WriteError::WriteFailed) << s.message;
  std::ifstream in(target, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "the old file\n");
  EXPECT_EQ(tmp.count(), 1u);
  EXPECT_EQ(save_dwg(*d, tmp.file("no/such/folder.dwg")).error, WriteError::CannotCreate);
  ASSERT_TRUE(save_dwg(*d, target).ok());
  EXPECT_GT(fs::file_size(target), 1000u);
  EXPECT_EQ(tmp.count(), 1u);
}

// The file header's image seeker points at an empty preview section lying
// between the file header and the header variables: its two sentinels, a
// size of one byte and an image count of 0.
TEST(DwgWriter, TheImageSeekerPointsAtAnEmptyPreviewSection) {
  DwgTwinFolder tmp;
  const std::string path = tmp.file("preview.dwg");
  ASSERT_TRUE(save_dwg(*new_drawing(), path).ok());
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(bytes.size(), 0x80u);
  auto le32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + i]);
    return v;
  };
  const uint32_t seeker = le32(0x0D);
  const uint32_t header_seeker = le32(0x19 + 1);  // locator 0: number, seeker, size
  ASSERT_GT(seeker, 0u);
  ASSERT_LE(seeker + 37u, bytes.size());
  const std::string start(reinterpret_cast<const char*>(preview_start_sentinel), 16);
  const std::string end(reinterpret_cast<const char*>(preview_end_sentinel), 16);
  EXPECT_EQ(bytes.substr(seeker, 16), start);
  EXPECT_EQ(le32(seeker + 16), 1u);
  EXPECT_EQ(bytes[seeker + 20], 0);
  EXPECT_EQ(bytes.substr(seeker + 21, 16), end);
  EXPECT_EQ(header_seeker, seeker + 37);
}

// Values DXF holds but the DWG field does not (a byte where DXF has a
// short): the DWG form refuses them naming record and group, the DXF form
// writes them.
TEST(DwgWriter, ValuesBeyondTheirDwgFieldAreRefused) {
  DwgTwinFolder tmp;
  struct Case {
    const char* what;
    Kind kind;
    int16_t code;
    int64_t value;
    WriteError dwg;
  };
  const Case cases[] = {
      {"vertex flags 256", Kind::Vertex, 70, 256, WriteError::BadValue},
      {"vertex flags 16", Kind::Vertex, 70, 16, WriteError::None},
      {"attribute flags -1", Kind::Attrib, 70, -1, WriteError::BadValue},
      {"style generation 300", Kind::Style, 71, 300, WriteError::BadValue},
      {"line-type alignment 256", Kind::LType, 72, 256, WriteError::BadValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Drawing> d = build_test_drawing();
    Handle changed = 0;
    if (c.kind == Kind::Style || c.kind == Kind::LType) {
      changed = find_table_record(*d, c.kind == Kind::Style ? TableKind::Style : TableKind::LType,
                                  c.kind == Kind::Style ? "ISO" : "DASHED");
    } else {
      for (const Record& r : d->records)
        if (r.kind == c.kind && !changed) changed = r.handle;
    }
    ASSERT_NE(changed, 0u);
    Record r = *record_by_handle(*d, changed);
    ASSERT_TRUE(set_integer(r, c.code, c.value));
    ASSERT_TRUE(replace_record(*d, std::move(r)).ok());
    EXPECT_TRUE(save_dxf(*d, tmp.file("twin.dxf")).ok());
    fs::remove(tmp.file("field.dwg"));
    WriteStatus s = save_dwg(*d, tmp.file("field.dwg"));
    EXPECT_EQ(s.error, c.dwg) << s.message;
    if (c.dwg == WriteError::None) continue;
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(changed));
    EXPECT_NE(s.message.find(std::string(hex) + " "), std::string::npos) << s.message;
    EXPECT_NE(s.message.find("group " + std::to_string(c.code)), std::string::npos) << s.message;
    EXPECT_FALSE(fs::exists(tmp.file("field.dwg")));
  }
}

}  // namespace
}  // namespace dwgkit
