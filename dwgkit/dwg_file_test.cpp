#include "dwgkit/dwg_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dwgkit/testing/corpus.h"
#include "testing/test_paths.h"

namespace dwgkit {
namespace {


std::vector<uint8_t> load_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

std::string sample_dwg(const char* version) { return corpus_dir + "dwg/acadsharp__sample_" + version + ".dwg"; }

// The HEADER section of an ASCII DXF: variable name -> its groups (code, value text).
std::map<std::string, std::vector<std::pair<int, std::string>>> dxf_header(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::map<std::string, std::vector<std::pair<int, std::string>>> vars;
  size_t i = 0;
  while (i + 1 < lines.size() && !(std::stoi(lines[i]) == 2 && lines[i + 1] == "HEADER")) i += 2;
  std::string current;
  for (i += 2; i + 1 < lines.size(); i += 2) {
    const int code = std::stoi(lines[i]);
    if (code == 0) break;
    if (code == 9) {
      current = lines[i + 1];
      continue;
    }
    std::string value = lines[i + 1];
    value.erase(0, value.find_first_not_of(' '));
    vars[current].emplace_back(code, value);
  }
  return vars;
}

// The class names of an ASCII DXF's CLASSES section, in order.
std::vector<std::string> dxf_class_names(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> names;
  std::string code, value;
  bool in_class = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::stoi(code);
    if (c == 0 && value == "ENDSEC" && !names.empty()) break;
    if (c == 0) in_class = value == "CLASS";
    if (c == 1 && in_class) {
      names.push_back(value);
      in_class = false;
    }
  }
  return names;
}

TEST(DwgFile, EveryCorpusDrawingOpensUpToItsObjectMap) {
  const struct {
    const char* file;
    const char* tag;
  } files[] = {{"dwg/acadsharp__sample_AC1014.dwg", "AC1014"}, {"dwg/acadsharp__sample_AC1015.dwg", "AC1015"},
               {"dwg/acadsharp__sample_AC1018.dwg", "AC1018"}, {"dwg/acadsharp__sample_AC1021.dwg", "AC1021"},
               {"dwg/acadsharp__sample_AC1024.dwg", "AC1024"},
               {"dwg/acadsharp__sample_AC1027.dwg", "AC1027"}, {"dwg/acadsharp__sample_AC1032.dwg", "AC1032"},
               {"dwg/ezdxf__807_1.dwg", "AC1015"},             {"dwg/ezdxf__dim_linear_tutorial.dwg", "AC1027"}};
  // Control objects and the model space record that the header points to,
  // with the object types they must have in the object map.
  const std::pair<const char*, int32_t> pointers[] = {
      {"BLOCK_CONTROL_OBJECT", 48}, {"LAYER_CONTROL_OBJECT", 50},   {"STYLE_CONTROL_OBJECT", 52},
      {"LINETYPE_CONTROL_OBJECT", 56}, {"VIEW_CONTROL_OBJECT", 60}, {"UCS_CONTROL_OBJECT", 62},
      {"VPORT_CONTROL_OBJECT", 64}, {"APPID_CONTROL_OBJECT", 66},   {"DIMSTYLE_CONTROL_OBJECT", 68},
      {"DICTIONARY_NAMED_OBJECTS", 42}, {"MODEL_SPACE", 49},        {"PAPER_SPACE", 49}};
  for (const auto& f : files) {
    DwgFile dwg;
    ASSERT_TRUE(read_dwg_file(load_bytes(corpus_dir + f.file), dwg)) << f.file << ": " << dwg.log.error_text;
    EXPECT_EQ(dwg.container.tag(), f.tag);
    EXPECT_TRUE(dwg.log.warnings.empty()) << f.file << ": " << dwg.log.warnings.front().text;
    EXPECT_GT(dwg.classes.size(), 10u) << f.file;
    ASSERT_GT(dwg.objects.objects.size(), 100u) << f.file;
    for (const DwgObjectEntry& e : dwg.objects.objects) {
      ASSERT_TRUE(e.valid) << f.file << " handle " << e.handle;
      ASSERT_GT(e.size, 0u);
    }
    for (const auto& [name, type] : pointers) {
      const DwgObjectEntry* e = dwg.objects.find(dwg.header.handle(name));
      ASSERT_NE(e, nullptr) << f.file << " " << name;
      EXPECT_EQ(e->type, type) << f.file << " " << name;
    }
  }
}

TEST(DwgFile, VersionsNotReadAreRefusedWithTheVersionError) {
  for (const char* tag : {"AC1009", "AC1006", "AC1040"}) {
    std::vector<uint8_t> bytes(0x200, 0);
    std::copy(tag, tag + 6, bytes.begin());
    DwgFile old;
    EXPECT_FALSE(read_dwg_file(bytes, old));
    EXPECT_EQ(old.log.error, DwgLog::Error::version);
    EXPECT_EQ(old.log.error_text, std::string("This file's version (") + tag + ") is not supported");
  }
}

bool near_text(const std::string& dxf, double dwg, double tolerance) {
  return std::fabs(std::stod(dxf) - dwg) <= tolerance;
}

// The header values equal those of the ASCII DXF that the same program saved
// from the same drawing (for 2007, which has no DXF, the 2004 one); the table
// lists what differs and why.
TEST(DwgFile, HeaderValuesEqualThoseOfTheDxfOfTheSameVersion) {
  const double minute = 1.0 / (24 * 60);
  const std::pair<const char*, const char*> pairs[] = {
      {"AC1015", "AC1015"}, {"AC1018", "AC1018"}, {"AC1021", "AC1018"}, {"AC1032", "AC1032"}};
  for (const auto& [version, dxf_version] : pairs) {
    DwgFile dwg;
    ASSERT_TRUE(read_dwg_file(load_bytes(sample_dwg(version)), dwg)) << dwg.log.error_text;
    const auto dxf = dxf_header(corpus_dir + "dxf/acadsharp__sample_" + dxf_version + "_ascii.dxf");
    const std::string v = version;
    // Differences, each checked for what it is.
    const std::set<std::string> different = {
        "$HANDSEED", "$VERSIONGUID",  // the DXF was saved as a new version, with new handles
        "$TDCREATE", "$TDUPDATE",     // DWG holds universal time; the DXF's are local (checked below)
        "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER",  // saved moments apart (checked below)
        "$ACADMAINTVER",   // the DXF writes the program's, the DWG file header a byte of its own
        "$DWGCODEPAGE",    // DXF names it ("ANSI_1252"), DWG numbers it (30)
        "$CECOLOR",        // true colour: DXF adds the nearest colour number (checked below)
        "$XCLIPFRAME",     // 2004 DXF writes 0 for the DWG's 2
    };
    // Kept outside the header section of a DWG.
    const std::set<std::string> elsewhere = {"$MEASUREMENT", "$LASTSAVEDBY", "$REALWORLDSCALE"};
    // Compared with the DXF of another version: the version itself.
    const bool other_version = v != dxf_version;
    if (other_version) {
      EXPECT_EQ(dwg.header.find("$ACADVER")->text, v);
    }
    int compared = 0;
    for (const auto& [name, groups] : dxf) {
      if (different.count(name) != 0 || elsewhere.count(name) != 0) continue;
      if (other_version && name == "$ACADVER") continue;
      const DwgHeaderValue* value = dwg.header.find(name);
      ASSERT_NE(value, nullptr) << v << " " << name;
      ASSERT_FALSE(groups.empty()) << v << " " << name;
      switch (value->kind) {
        case DwgHeaderValue::Kind::handle:  // DXF names the record the DWG points to
          continue;
        case DwgHeaderValue::Kind::text:
          EXPECT_EQ(value->text, groups[0].second) << v << " " << name;
          break;
        case DwgHeaderValue::Kind::point:
          ASSERT_GE(groups.size(), 2u) << name;
          for (size_t k = 0; k < groups.size(); ++k) {
            const double got = k == 0 ? value->x : k == 1 ? value->y : value->z;
            EXPECT_TRUE(near_text(groups[k].second, got, 1e-9 * std::max(1.0, std::fabs(got))))
                << v << " " << name << " " << k << ": " << groups[k].second << " vs " << got;
          }
          break;
        case DwgHeaderValue::Kind::real:
        case DwgHeaderValue::Kind::date:
          EXPECT_TRUE(near_text(groups[0].second, value->x, 1e-9 * std::max(1.0, std::fabs(value->x))))
              << v << " " << name << ": " << groups[0].second << " vs " << value->x;
          break;
        case DwgHeaderValue::Kind::integer:
        case DwgHeaderValue::Kind::color:
          EXPECT_EQ(std::stoll(groups[0].second), value->integer) << v << " " << name;
          break;
      }
      ++compared;
    }
    EXPECT_GT(compared, 160) << v;

    auto dxf_real = [&](const char* name) { return std::stod(dxf.at(name)[0].second); };
    auto dwg_real = [&](const char* name) { return dwg.header.find(name)->x; };
    EXPECT_NEAR(dwg_real("$TDUCREATE"), dxf_real("$TDUCREATE"), minute) << v;
    EXPECT_NEAR(dwg_real("$TDUUPDATE"), dxf_real("$TDUUPDATE"), minute) << v;
    EXPECT_NEAR(dwg_real("$TDINDWG"), dxf_real("$TDINDWG"), minute) << v;
    EXPECT_NEAR(dwg_real("$TDUSRTIMER"), dxf_real("$TDUSRTIMER"), minute) << v;
    EXPECT_EQ(dwg.header.find("$DWGCODEPAGE")->integer, 30);
    EXPECT_EQ(dxf.at("$DWGCODEPAGE")[0].second, "ANSI_1252");
    const DwgHeaderValue* color = dwg.header.find("$CECOLOR");
    if (v == "AC1015") {
      EXPECT_EQ(std::to_string(color->integer), dxf.at("$CECOLOR")[0].second);
    } else {
      // A true colour (0x9B42EC) that the DXF header gives as its nearest colour number.
      ASSERT_TRUE(color->color.has_rgb);
      EXPECT_EQ(color->color.rgb & 0xFFFFFF, 0x9B42ECu);
      EXPECT_EQ(dxf.at("$CECOLOR")[0].second, "193");
    }
  }
}

TEST(DwgFile, ClassNamesEqualTheDxfClassesSection) {
  const struct {
    const char* version;
    std::vector<std::string> only_dwg;  // removed from the DWG's list before comparing
    std::vector<std::pair<std::string, std::string>> renamed;  // DWG name, DXF name
    std::vector<std::string> only_dxf;
  } cases[] = {
      {"AC1015", {}, {{"DATATABLE", "ACDBDATATABLE"}}, {}},
      {"AC1018", {"ACDBPLACEHOLDER", "LAYOUT"}, {}, {}},
      {"AC1032", {"ACDBPLACEHOLDER", "LAYOUT"}, {}, {"DATATABLE"}},
  };
  for (const auto& c : cases) {
    DwgFile dwg;
    ASSERT_TRUE(read_dwg_file(load_bytes(sample_dwg(c.version)), dwg));
    std::vector<std::string> names;
    for (const DwgClass& k : dwg.classes) {
      if (std::find(c.only_dwg.begin(), c.only_dwg.end(), k.dxf_name) != c.only_dwg.end()) continue;
      std::string name = k.dxf_name;
      for (const auto& [from, to] : c.renamed)
        if (name == from) name = to;
      names.push_back(name);
    }
    names.insert(names.end(), c.only_dxf.begin(), c.only_dxf.end());
    EXPECT_EQ(names, dxf_class_names(corpus_dir + "dxf/acadsharp__sample_" + c.version + "_ascii.dxf")) << c.version;
    EXPECT_EQ(dwg.classes.front().number, 500);
  }
}

// A damaged file gives an error naming the section, or a partial read with a
// warning; never a crash, a hang or a read outside the buffers.
void expect_error_or_warning(std::vector<uint8_t> bytes, const std::string& what) {
  DwgFile dwg;
  const bool ok = read_dwg_file(std::move(bytes), dwg);
  if (!ok) {
    EXPECT_FALSE(dwg.log.error_text.empty()) << what;
    const bool names_a_part = dwg.log.error_text.find("File header") != std::string::npos ||
                              dwg.log.error_text.find("map") != std::string::npos ||
                              dwg.log.error_text.find("AcDb:") != std::string::npos;
    EXPECT_TRUE(names_a_part) << what << ": " << dwg.log.error_text;
  } else {
    EXPECT_FALSE(dwg.log.warnings.empty()) << what;
  }
}

TEST(DwgFile, DrawingsCutShortGiveAnErrorOrAWarning) {
  for (const char* version : {"AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1032"}) {
    const std::vector<uint8_t> whole = load_bytes(sample_dwg(version));
    const size_t n = whole.size();
    for (size_t cut : {size_t(0), size_t(3), size_t(0x14), size_t(0x60), size_t(0x100), size_t(0x1000), n / 8, n / 4,
                       n / 2, n - 0x2000, n - 100, n - 1}) {
      expect_error_or_warning(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)),
                              std::string(version) + " cut at " + std::to_string(cut));
    }
  }
}

TEST(DwgFile, ChangedBytesGiveAnErrorOrAWarning) {
  for (const char* version : {"AC1015", "AC1018", "AC1021", "AC1032"}) {
    const std::vector<uint8_t> whole = load_bytes(sample_dwg(version));
    DwgFile clean;
    ASSERT_TRUE(read_dwg_file(whole, clean));
    // The parts of the file header that a CRC covers: from R2004 on the
    // encrypted block at 0x80 (the bytes before it are not checked).
    std::vector<std::pair<std::string, size_t>> places;
    if (clean.container.version() < DwgVersion::r2004) {
      for (size_t at : {0x15, 0x20, 0x30, 0x50}) places.push_back({"file header", at});
    } else {
      for (size_t at : {0x80, 0x90, 0xC0, 0xDC}) places.push_back({"file header", at});
      places.push_back({"page map", size_t(clean.container.page_map_address()) + 8});
      places.push_back({"page map", size_t(clean.container.page_map_address()) + 40});
      places.push_back({"section map", size_t(clean.container.section_map_address()) + 4});
      places.push_back({"section map", size_t(clean.container.section_map_address()) + 60});
    }
    for (int k = 1; k < 16; ++k) places.push_back({"data", whole.size() * size_t(k) / 16});
    for (const auto& [part, at] : places) {
      for (uint8_t pattern : {uint8_t(0xFF), uint8_t(0x5A)}) {
        std::vector<uint8_t> bytes = whole;
        for (size_t i = at; i < at + 16 && i < bytes.size(); ++i) bytes[i] ^= pattern;
        expect_error_or_warning(std::move(bytes), std::string(version) + " " + part + " at " + std::to_string(at));
      }
    }
  }
}

// A small file whose objects section claims 300 MB and lists its one real
// page a second time near that end: the far listing is left out with a
// warning and the section keeps only the room its pages can fill.
TEST(DwgFile, APageFarPastTheListedPagesAsksForNoHugeBuffer) {
  const std::string path = std::string(VT_TESTDATA) + "/fuzz/dwg_2004_page_far_past_listed_pages_huge_buffer.dwg";
  std::vector<uint8_t> bytes = load_bytes(path);
  ASSERT_EQ(bytes.size(), 768u);
  DwgContainer container;
  DwgLog log;
  ASSERT_TRUE(container.open(std::move(bytes), log)) << log.error_text;
  bool far_page_left_out = false;
  for (const Warning& w : log.warnings)
    if (w.text.find("AcDb:AcDbObjects: page 1 starts at") != std::string::npos &&
        w.text.find("left out") != std::string::npos)
      far_page_left_out = true;
  EXPECT_TRUE(far_page_left_out);
  const DwgSpan objects = container.section("AcDb:AcDbObjects");
  constexpr size_t page_size = 0x7400;
  EXPECT_LE(objects.size, 2 * page_size);
  ASSERT_GE(objects.size, 64u);
  for (size_t i = 0; i < 64; ++i) EXPECT_EQ(objects.data[i], uint8_t(i * 7 + 1)) << i;
}

// The same small file with the objects section's page size raised to 16 MiB
// would need hundreds of MB: the section is refused with a warning naming it,
// and all sections together stay within what the file may expand to. Real
// 2004 and later drawings stay well within that bound.
TEST(DwgFile, SectionsStayWithinWhatTheFileMayExpandTo) {
  const std::string path = std::string(VT_TESTDATA) + "/fuzz/dwg_2004_page_size_16mib_huge_buffer.dwg";
  std::vector<uint8_t> bytes = load_bytes(path);
  ASSERT_EQ(bytes.size(), 768u);
  DwgContainer container;
  DwgLog log;
  ASSERT_TRUE(container.open(std::move(bytes), log)) << log.error_text;
  bool refused = false;
  for (const Warning& w : log.warnings)
    if (w.text.find("AcDb:AcDbObjects: section would expand to") != std::string::npos &&
        w.text.find("more than the file can hold, skipped") != std::string::npos)
      refused = true;
  EXPECT_TRUE(refused);
  EXPECT_FALSE(container.section("AcDb:AcDbObjects").present());
  EXPECT_LE(section_memory_budget(768), 2u << 20);

  for (const char* version : {"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"}) {
    DwgFile dwg;
    ASSERT_TRUE(read_dwg_file(load_bytes(sample_dwg(version)), dwg)) << version << ": " << dwg.log.error_text;
    for (const Warning& w : dwg.log.warnings)
      EXPECT_EQ(w.text.find("more than the file can hold"), std::string::npos) << version << ": " << w.text;
  }
}

// The same small file with its page map, or its section map, said to expand
// to almost 16 MiB: the map comes out of the budget the sections share, so
// the read stops with an error naming the map instead of taking 16 MiB.
TEST(DwgFile, ThePageAndSectionMapsStayWithinWhatTheFileMayExpandTo) {
  for (const char* map : {"page_map", "section_map"}) {
    const std::string path = std::string(VT_TESTDATA) + "/fuzz/dwg_2004_" + map + "_16mib_huge_buffer.dwg";
    std::vector<uint8_t> bytes = load_bytes(path);
    ASSERT_EQ(bytes.size(), 768u) << map;
    DwgContainer container;
    DwgLog log;
    EXPECT_FALSE(container.open(std::move(bytes), log)) << map;
    EXPECT_EQ(log.error, DwgLog::Error::damaged) << map;
    const std::string what = std::string(map) == "page_map" ? "Section page map" : "Section map";
    EXPECT_EQ(log.error_text, what + ": page would expand to 16777215 bytes, more than the file can hold") << map;
  }
}

}  // namespace
}  // namespace dwgkit

namespace dwgkit {
namespace {

// A 2007 drawing's file header and system pages carry check bytes: a few
// changed bytes in each codeword are mended and the drawing reads as before,
// with a warning naming the part; a system page cut off is an error naming it.
TEST(DwgFile, Damage2007IsMendedOrNamed) {
  const std::vector<uint8_t> whole = load_bytes(sample_dwg("AC1021"));
  DwgFile clean;
  ASSERT_TRUE(read_dwg_file(whole, clean)) << clean.log.error_text;
  const size_t page_map = size_t(clean.container.page_map_address());
  const size_t section_map = size_t(clean.container.section_map_address());
  ASSERT_GE(page_map, 0x480u);
  ASSERT_GT(section_map, page_map);
  const struct {
    const char* part;
    size_t at;
  } mended[] = {{"File header", 0x80}, {"File header", 0x200}, {"Section page map", page_map + 8},
                {"Section map", section_map + 20}};
  for (const auto& m : mended) {
    std::vector<uint8_t> bytes = whole;
    for (size_t i = m.at; i < m.at + 16; ++i) bytes[i] ^= 0x5A;  // interleaved: a byte or so per codeword
    DwgFile dwg;
    ASSERT_TRUE(read_dwg_file(bytes, dwg)) << m.part << ": " << dwg.log.error_text;
    ASSERT_EQ(dwg.log.warnings.size(), 1u) << m.part;
    const Warning& w = dwg.log.warnings[0];
    EXPECT_EQ(w.text.rfind(std::string(m.part) + ": ", 0), 0u) << w.text;
    EXPECT_NE(w.text.find("codewords mended"), std::string::npos) << w.text;
    EXPECT_EQ(w.kind, Warning::Kind::notice) << "mended: nothing is lost";
    EXPECT_EQ(dwg.header.values.size(), clean.header.values.size()) << m.part;
    EXPECT_EQ(dwg.objects.objects.size(), clean.objects.objects.size()) << m.part;
    EXPECT_EQ(dwg.classes.size(), clean.classes.size()) << m.part;
  }
  const struct {
    const char* part;
    size_t cut;
  } cut[] = {{"File header", 0x300}, {"Section page map", page_map + 10}, {"Section map", section_map + 10}};
  for (const auto& c : cut) {
    if (c.cut >= whole.size()) continue;
    DwgFile dwg;
    EXPECT_FALSE(read_dwg_file(std::vector<uint8_t>(whole.begin(), whole.begin() + long(c.cut)), dwg)) << c.part;
    EXPECT_EQ(dwg.log.error_text.rfind(c.part, 0), 0u) << c.part << ": " << dwg.log.error_text;
  }
}

// The data pages of a 2007 drawing carry check bytes too: a changed byte in
// each of sixteen codewords of the first page of the objects (at 52672, 85
// codewords) is mended with a warning; three in one codeword that the code
// finds make the file damaged, naming the section and the page, and it is not
// read on.
TEST(DwgFile, DamagedDataPagesOf2007AreMendedOrRefusedNamingThePage) {
  const std::vector<uint8_t> whole = load_bytes(sample_dwg("AC1021"));
  DwgFile clean;
  ASSERT_TRUE(read_dwg_file(whole, clean)) << clean.log.error_text;
  EXPECT_TRUE(clean.log.warnings.empty()) << "every page of the corpus drawing verifies";
  const size_t page = 52672, n = 85;

  std::vector<uint8_t> bytes = whole;
  for (size_t i = 0; i < 16; ++i) bytes[page + 1000 + i] ^= 0x5A;
  DwgFile mended;
  ASSERT_TRUE(read_dwg_file(bytes, mended)) << mended.log.error_text;
  ASSERT_EQ(mended.log.warnings.size(), 1u);
  EXPECT_EQ(mended.log.warnings[0].text, "AcDb:AcDbObjects: page 9: 16 damaged codewords mended");
  EXPECT_EQ(mended.log.warnings[0].kind, Warning::Kind::notice);
  EXPECT_EQ(mended.objects.objects.size(), clean.objects.objects.size());

  bytes = whole;
  // Bytes 3, 200 and 252 of codeword 7. Four check bytes mend two wrong
  // bytes; more are found only where no codeword lies within two bytes of
  // what was read (about half the time), as here.
  bytes[page + 7 + 3 * n] ^= 0x11;
  bytes[page + 7 + 200 * n] ^= 0x42;
  bytes[page + 7 + 252 * n] ^= 0x80;
  DwgFile damaged;
  EXPECT_FALSE(read_dwg_file(bytes, damaged));
  EXPECT_EQ(damaged.log.error, DwgLog::Error::damaged);
  EXPECT_EQ(damaged.log.error_text.rfind("AcDb:AcDbObjects: page 9: 1 of 85 codewords damaged beyond mending", 0), 0u)
      << damaged.log.error_text;
}

}  // namespace
}  // namespace dwgkit

namespace dwgkit {
namespace {

// The 2007 drawing's header against the 2004 one saved from the same
// drawing: every variable both versions keep is equal, save those the table
// lists with their reason.
TEST(DwgFile, HeaderOf2007EqualsThe2004One) {
  DwgFile a, b;
  ASSERT_TRUE(read_dwg_file(load_bytes(sample_dwg("AC1021")), a)) << a.log.error_text;
  ASSERT_TRUE(read_dwg_file(load_bytes(sample_dwg("AC1018")), b)) << b.log.error_text;
  const std::set<std::string> different = {
      "$ACADVER", "$ACADMAINTVER",                                  // the versions themselves
      "$TDUPDATE", "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER",          // saved moments apart
      "$VERSIONGUID",                                                // new with every save
      "$HANDSEED",  // each version writes objects of its own: 2004 more (round-trip data of later versions)
  };
  auto text = [](const DwgHeaderValue& v) {
    switch (v.kind) {
      case DwgHeaderValue::Kind::text: return v.text;
      case DwgHeaderValue::Kind::handle: return std::to_string(v.handle);
      case DwgHeaderValue::Kind::real:
      case DwgHeaderValue::Kind::date:
      case DwgHeaderValue::Kind::point:
        return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
      default: return std::to_string(v.integer) + " " + std::to_string(v.color.rgb);
    }
  };
  int compared = 0;
  for (const auto& [name, value] : b.header.values) {
    const DwgHeaderValue* other = a.header.find(name);
    if (other == nullptr || different.count(name) != 0) continue;
    EXPECT_EQ(text(*other), text(value)) << name;
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

}  // namespace
}  // namespace dwgkit
