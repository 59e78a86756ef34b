#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <set>
#include <string>

#include "dwgkit/dwg_file.h"
#include "dwgkit/dwg_objects.h"
#include "dwgkit/kit.h"
#include "dwgkit/readers.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/testing/corpus.h"
#include "dwgkit/utilities.h"

namespace dwgkit {
namespace {


// Each DWG with the DXF of the same version (the 2007 one, which has none,
// with the 2004 DXF), and the block that the DXF names otherwise: AutoCAD
// writes a dynamic block into a DXF before 2007 as an anonymous block.
struct Twin {
  const char* dwg;
  const char* dxf;
  const char* dwg_block;
  const char* dxf_block;
};
const Twin twins[] = {
    {"dwg/acadsharp__sample_AC1015.dwg", "dxf/acadsharp__sample_AC1015_ascii.dxf", "MY-DYNAMIC-BLOCK", "*U17"},
    {"dwg/acadsharp__sample_AC1018.dwg", "dxf/acadsharp__sample_AC1018_ascii.dxf", "MY-DYNAMIC-BLOCK", "*U17"},
    {"dwg/acadsharp__sample_AC1032.dwg", "dxf/acadsharp__sample_AC1032_ascii.dxf", "", ""},
    {"dwg/acadsharp__sample_AC1021.dwg", "dxf/acadsharp__sample_AC1018_ascii.dxf", "MY-DYNAMIC-BLOCK", "*U17"}};

void rename_block(Drawing& d, const char* from, const char* to) {
  for (Block& b : d.blocks)
    if (*from && upper_case(b.name) == from) b.name = to;
}

// Name -> colour, flags (frozen, frozen in new viewports, locked), line type, line weight.
std::map<std::string, std::string> layer_table(const Drawing& d) {
  std::map<std::string, std::string> out;
  for (uint32_t i : d.table(TableKind::Layer).records) {
    const Record& r = d.at(i);
    if (r.skip) continue;
    const int64_t colour = r.integer(62);
    out[upper_case(r.name())] = std::to_string(colour) + " " + std::to_string(r.flags() & 7) + " " +
                                upper_case(r.text(6)) + " " + std::to_string(r.integer(370, -1)) + " " +
                                std::to_string(r.integer(420, -1));
  }
  return out;
}

std::set<std::string> block_names(const Drawing& d) {
  std::set<std::string> out;
  for (const Block& b : d.blocks) out.insert(upper_case(b.name));
  return out;
}

// The blocks marked purged (a record without its BLOCK) or unloaded.
std::set<std::string> marked_blocks(const Drawing& d) {
  std::set<std::string> out;
  for (const Block& b : d.blocks)
    if (b.purged || b.unloaded) out.insert(upper_case(b.name) + (b.purged ? " purged" : " unloaded"));
  return out;
}

// Model space, then paper space, end the block list, and the block-record
// table lists its records in the blocks' order.
void expect_spaces_last(const Drawing& d) {
  ASSERT_GE(d.blocks.size(), 2u);
  EXPECT_TRUE(d.blocks[d.blocks.size() - 2].model_space);
  EXPECT_TRUE(d.blocks.back().paper_space);
  const Table& records = d.table(TableKind::BlockRecord);
  ASSERT_EQ(records.records.size(), d.blocks.size());
  for (size_t i = 0; i < d.blocks.size(); ++i) EXPECT_EQ(records.records[i], d.blocks[i].record) << i;
}

// Per block, the number of entities of each kind the DWG front end decodes.
std::map<std::string, int> object_census(const Drawing& d) {
  std::map<std::string, int> out;
  for (const Block& b : d.blocks)
    for (uint32_t i : b.entities) ++out[upper_case(b.name) + " " + d.at(i).type];
  return out;
}

TEST(DwgObjects, TablesBlocksAndEntitiesEqualTheDxfTwin) {
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.dwg);
    auto dwg = open_corpus(t.dwg);
    auto dxf = open_corpus(t.dxf);
    ASSERT_TRUE(dwg && dxf);
    rename_block(*dwg, t.dwg_block, t.dxf_block);
    EXPECT_EQ(layer_table(*dwg), layer_table(*dxf));
    EXPECT_EQ(block_names(*dwg), block_names(*dxf));
    EXPECT_EQ(marked_blocks(*dwg), marked_blocks(*dxf));
    expect_spaces_last(*dwg);
    auto a = object_census(*dwg), b = object_census(*dxf);
    for (auto& [k, n] : a) if (b[k] != n) ADD_FAILURE() << "dwg " << k << " " << n << " dxf " << b[k];
    for (auto& [k, n] : b) if (a[k] != n) ADD_FAILURE() << "dxf " << k << " " << n << " dwg " << a[k];
    for (const Warning& w : dwg->warnings) ADD_FAILURE() << w.text;
  }
}

// The 2007 drawing and the 2004 one, both saved from the same drawing: the
// same layers, blocks and entities of each kind per block.
TEST(DwgObjects, The2007DrawingEqualsThe2004One) {
  auto dwg2007 = open_corpus("dwg/acadsharp__sample_AC1021.dwg");
  auto dwg2004 = open_corpus("dwg/acadsharp__sample_AC1018.dwg");
  ASSERT_TRUE(dwg2007 && dwg2004);
  EXPECT_EQ(layer_table(*dwg2007), layer_table(*dwg2004));
  EXPECT_EQ(block_names(*dwg2007), block_names(*dwg2004));
  EXPECT_EQ(object_census(*dwg2007), object_census(*dwg2004));
  EXPECT_GT(object_census(*dwg2007).size(), 50u);
  for (const Warning& w : dwg2007->warnings) ADD_FAILURE() << w.text;
}

// The entities the DWG front end decodes, one by one in list order: the
// common entity data and the geometry equal the DXF's.
TEST(DwgObjects, DecodedEntitiesEqualTheDxfTwinInListOrder) {
  const std::set<std::string> kinds = {"LINE", "CIRCLE", "ARC", "POINT"};
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.dwg);
    auto dwg = open_corpus(t.dwg);
    auto dxf = open_corpus(t.dxf);
    ASSERT_TRUE(dwg && dxf);
    rename_block(*dwg, t.dwg_block, t.dxf_block);
    size_t compared = 0;
    for (const Block& a : dwg->blocks) {
      const Block* b = dxf->block_by_name(a.name);
      ASSERT_NE(b, nullptr) << a.name;
      std::vector<const Record*> ea, eb;
      for (uint32_t i : a.entities)
        if (kinds.count(dwg->at(i).type)) ea.push_back(&dwg->at(i));
      for (uint32_t i : b->entities)
        if (kinds.count(dxf->at(i).type)) eb.push_back(&dxf->at(i));
      ASSERT_EQ(ea.size(), eb.size()) << a.name;
      for (size_t k = 0; k < ea.size(); ++k) {
        const Record& x = *ea[k];
        const Record& y = *eb[k];
        SCOPED_TRACE(a.name + " " + x.type + " " + std::to_string(k));
        ASSERT_EQ(x.type, y.type);
        EXPECT_EQ(x.handle, y.handle);
        EXPECT_EQ(x.owner, y.owner);
        EXPECT_EQ(dwg->find(x.entity.layer)->name(), dxf->find(y.entity.layer)->name());
        EXPECT_EQ(upper_case(dwg->find(x.entity.linetype)->name()), upper_case(dxf->find(y.entity.linetype)->name()));
        EXPECT_EQ(x.entity.colour, y.entity.colour);
        EXPECT_EQ(x.entity.rare().true_colour, y.entity.rare().true_colour);
        EXPECT_EQ(x.entity.lineweight, y.entity.lineweight);
        EXPECT_EQ(x.entity.invisible, y.entity.invisible);
        EXPECT_EQ(x.entity.paper_space, y.entity.paper_space);
        EXPECT_DOUBLE_EQ(x.entity.linetype_scale, y.entity.linetype_scale);
        for (int code : {10, 11}) {
          EXPECT_NEAR(x.point(code).x, y.point(code).x, 1e-9) << code;
          EXPECT_NEAR(x.point(code).y, y.point(code).y, 1e-9) << code;
          EXPECT_NEAR(x.point(code).z, y.point(code).z, 1e-9) << code;
        }
        for (int code : {39, 40, 50, 51}) EXPECT_NEAR(x.real(code), y.real(code), 1e-9) << code;
        ++compared;
      }
    }
    EXPECT_GT(compared, 50u);
  }
}

// The fields the reader takes of each entity kind, by group code: "c" the
// group's values in order; "c=v" a group DXF leaves out at its default v;
// "1+3" the text of 3 and 1 joined (DXF cuts long texts into 3s); "c~t"
// numbers within t (DXF writes a hatch's pattern lines to 8 digits).
struct KindFields {
  const char* kind;
  const char* codes;
};
const KindFields kind_fields[] = {
    {"LINE", "10 11 39=0"},
    {"CIRCLE", "10 40 39=0"},
    {"ARC", "10 40 50 51 39=0"},
    {"POINT", "10 39=0 50=0"},
    {"ELLIPSE", "10 11 40 41 42"},
    {"RAY", "10 11"},
    {"XLINE", "10 11"},
    {"SOLID", "10 11 12 13 39=0"},
    {"TRACE", "10 11 12 13 39=0"},
    {"SHAPE", "10 40 2 50=0 41=1 51=0 39=0"},
    {"3DFACE", "10 11 12 13 70=0"},
    {"TEXT", "10 11 40 1 7=\"STANDARD\" 50=0 41=1 51=0 71=0 72=0 73=0 39=0"},
    {"ATTRIB", "10 11 40 1 7=\"STANDARD\" 50=0 41=1 51=0 71=0 72=0 2 70 73=0 74=0"},
    {"ATTDEF", "10 11 40 1 7=\"STANDARD\" 50=0 41=1 51=0 71=0 72=0 3 2 70 73=0 74=0"},
    {"MTEXT", "10 11=1,0,0 40 41 71 72=1 1+3 7=\"STANDARD\" 73=1 44=1 90=0 63=0"},
    {"INSERT", "2 10 41=1 42=1 43=1 50=0 66=0 70=1 71=1 44=0 45=0"},
    {"ACAD_TABLE", "2 10 41=1 42=1 43=1 50=0"},
    {"DIMENSION", "2 3 10 11 12=0,0,0 13 14 15 16 70 1=\"\" 40 50=0 52=0 53=0 51=0 71 72=1 41=1 42"},
    {"LEADER", "3 71=1 72=0 73 340=0"},
    {"TOLERANCE", "3 10 1 11=1,0,0"},
    {"LWPOLYLINE", "90 70 43=0 38=0 39=0 10 40 41 42"},
    {"POLYLINE", "66 10 70 39=0 40=0 41=0 71=0 72=0 73=0 74=0 75=0"},
    {"VERTEX", "10 40=0 41=0 42=0 50=0 70 71=0 72=0 73=0 74=0"},
    {"SEQEND", ""},
    {"SPLINE", "71 72 73 74 40 10 41 11 12 13"},
    {"VIEWPORT", "10 40 41 68 69 12 13 14 15 16 17 42 45 50 51 72 331 90 340=#0"},
    {"HATCH", "2 70 71 91 92 72 73 93 10 11 40 50 51 94 95 96 42 97 330 75 76 52=0 41=1 77=0 78=0 53~1e-7 43~1e-7 44~1e-7 45~1e-7 46~1e-7 79 49~1e-7 98"},
    {"IMAGE", "10 11 12 13 340 70 280 281 282 283 360 71 91 14"},
    {"WIPEOUT", "10 11 12 13 70 280 71 91 14"},
    {"MULTILEADER", "40 10 41 140 145 174 175 176 177 290 304 11 340 12 13 42 43 44 45 170 90 171 172 91 141 92 296 341 14 15 16 46 93 47 110 111 112 297 302 303 305 291 40 271 272 273 342 343 344 345 94 95 330 177 44 294 178 179"},
    // Table records.
    {"LTYPE", "2 70 3 72 73 40 49 74 75 340 46 50 44 45 9"},
    {"STYLE", "2 70 40 41 50 71 42 3 4"},
    {"APPID", "2 70"},
    {"UCS", "2 70 10 11 12"},
    {"VIEW", "2 70 40 10 41 11 12 42=50 43=0 44=0 50=0 71=0"},
    {"VPORT", "2 70 10 11 12 13 14 15 16 17 40 41 42=50 50=0 51=0 71=0 72 76=0 75=0"},
    {"DIMSTYLE", "2 70 3=\"\" 40=1 41=0.18 42=0.0625 43=0.38 44=0.18 73=1 74=1 77=0 78=0 140=0.18 141=0.09 142=0 144=1 147=0.09 173=0 176=0 177=0 178=0 340=#0 341=#0 342=#0 343=#0 344=#0"},
    // Objects.
    {"DICTIONARY", "280=0 281=0"},
    {"ACDBDICTIONARYWDFLT", "340"},
    {"DICTIONARYVAR", "280 1"},
    {"XRECORD", "280=0 1 2 3 10 40 70 90 102 280 290 300 330 340 350 360"},
    {"LAYOUT", "1 70 71 10 11 12 14 15 330 331"},
    {"IMAGEDEF", "1 10 11 280 281"},
    {"RASTERVARIABLES", "90 70 71 72"},
    {"WIPEOUTVARIABLES", "70"},
    {"MLINESTYLE", "2 70 3 62 51 52 71 49"},
    {"DBCOLOR", "62 420 430"},
    {"MLINE", "2 40 70 71 72 73 10 11 12 13 74 41 75 42"},
};

std::string handle_to_hex(Handle h) {
  char buffer[24];
  snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(h));
  return buffer;
}

// Values of one group code in a record (points as three numbers).
std::vector<std::string> values(const Record& r, const std::string& code) {
  std::vector<std::string> out;
  if (code == "1+3") {
    std::string joined;
    for (const Group& g : r.groups) {
      if (g.code == 101) break;
      if (g.code == 3 || g.code == 1) joined += r.text_of(g);
    }
    out.push_back(joined);
    return out;
  }
  const int c = std::stoi(code);
  bool proxy_graphics = false;  // DXF writes a newer entity's picture (92, 310) after AcDbEntity
  for (const Group& g : r.groups) {
    if (g.code == 101) break;  // an embedded object's groups follow
    if (g.code == 100) proxy_graphics = r.text_of(g) == "AcDbEntity";
    if (proxy_graphics) continue;
    if (g.code != c) continue;
    char buffer[128];
    switch (g.type) {
      case ValueType::Point:
        for (double v : g.point) out.push_back(std::to_string(v));
        break;
      case ValueType::Real: out.push_back(std::to_string(g.real)); break;
      case ValueType::Integer:
      case ValueType::Boolean: out.push_back(std::to_string(g.integer)); break;
      case ValueType::Handle:
        snprintf(buffer, sizeof buffer, "#%llX", static_cast<unsigned long long>(g.handle));
        out.push_back(buffer);
        break;
      default: out.push_back("\"" + upper_case(r.text_of(g)) + "\""); break;
    }
  }
  return out;
}

bool is_guid(const std::string& s) { return s.size() == 40 && s[1] == '{' && s[38] == '}'; }

// Numbers within the tolerance (relative beyond 1), other values equal; two
// GUIDs (DXF makes up new ones for the objects it writes anew) count as equal.
bool same_value(const std::string& a, const std::string& b, double tolerance = 1e-9) {
  if (a == b || (is_guid(a) && is_guid(b))) return true;
  char* end_a = nullptr;
  char* end_b = nullptr;
  const double x = strtod(a.c_str(), &end_a), y = strtod(b.c_str(), &end_b);
  if (*end_a || *end_b || a.empty() || b.empty()) return false;
  return std::fabs(x - y) <= tolerance * std::max(1.0, std::fabs(y));
}

// Differences of the reader's fields between two records of the same kind;
// empty when they agree.
struct Known {
  const char* version;  // "" for every version
  const char* kind;     // "LEADER", or "LEADER 10" for one group
  const char* reason;
};

std::string field_differences(const Record& x, const Record& y, const std::vector<Known>& known,
                              std::string_view version) {
  std::string out;
  for (const KindFields& k : kind_fields) {
    if (x.type != k.kind) continue;
    std::istringstream codes(k.codes);
    std::string item;
    while (codes >> item) {
      double tolerance = 1e-9;
      const size_t tilde = item.find('~');
      if (tilde != std::string::npos) {
        tolerance = std::stod(item.substr(tilde + 1));
        item.erase(tilde);
      }
      const size_t eq = item.find('=');
      const std::string code = item.substr(0, eq);
      bool listed = false;
      for (const Known& n : known) listed |= x.type + " " + code == n.kind && (!*n.version || n.version == version);
      if (listed) continue;
      std::vector<std::string> a = values(x, code), b = values(y, code);
      if (eq != std::string::npos) {
        std::vector<std::string> fallback;
        std::istringstream parts(item.substr(eq + 1));
        for (std::string part; std::getline(parts, part, ',');) fallback.push_back(part);
        if (a.empty()) a = fallback;
        if (b.empty()) b = fallback;
      }
      bool same = a.size() == b.size();
      for (size_t i = 0; same && i < a.size(); ++i) same = same_value(a[i], b[i], tolerance);
      if (!same) {
        out += " " + code + ": dwg";
        for (const std::string& v : a) out += " " + v;
        out += " dxf";
        for (const std::string& v : b) out += " " + v;
      }
    }
    return out;
  }
  return "";
}

std::string common_differences(const Drawing& dwg, const Record& x, const Drawing& dxf, const Record& y,
                               bool layer_names) {
  std::string out;
  auto differ = [&](const char* what, auto a, auto b) {
    if (!(a == b)) out += std::string(" ") + what + " " + std::to_string(a) + " vs " + std::to_string(b);
  };
  // Names compared in capitals: R14 keeps them so.
  if (layer_names && upper_case(dwg.find(x.entity.layer)->name()) != upper_case(dxf.find(y.entity.layer)->name()))
    out += " layer";
  if (upper_case(dwg.find(x.entity.linetype)->name()) != upper_case(dxf.find(y.entity.linetype)->name()))
    out += " linetype";
  differ("owner", x.owner, y.owner);
  differ("colour", x.entity.colour, y.entity.colour);
  differ("true colour", x.entity.rare().true_colour, y.entity.rare().true_colour);
  if (x.text(430) != y.text(430)) out += " colour book";
  differ("lineweight", x.entity.lineweight, y.entity.lineweight);
  differ("invisible", x.entity.invisible, y.entity.invisible);
  differ("paper space", x.entity.paper_space, y.entity.paper_space);
  differ("linetype scale", x.entity.linetype_scale, y.entity.linetype_scale);
  const Point3 e = x.entity.rare().extrusion, f = y.entity.rare().extrusion;
  if (std::fabs(e.x - f.x) > 1e-9 || std::fabs(e.y - f.y) > 1e-9 || std::fabs(e.z - f.z) > 1e-9) out += " extrusion";
  return out;
}

// Extended data item by item (names and values as DXF gives them).
std::string xdata_of(const Record& r) {
  std::string out;
  for (const Group& g : r.xdata) {
    out += std::to_string(g.code) + "=";
    switch (g.type) {
      case ValueType::Point: out += std::to_string(g.point[0]) + "," + std::to_string(g.point[1]) + "," + std::to_string(g.point[2]); break;
      case ValueType::Real: out += std::to_string(g.real); break;
      case ValueType::Integer: out += std::to_string(g.integer); break;
      case ValueType::Handle: out += std::to_string(g.handle); break;
      default: out += upper_case(r.text_of(g)); break;
    }
    out += " ";
  }
  return out;
}

// Extended data DXF files leave out: AutoCAD's render data in the ACAD
// application (from "RTTCAL" or "RTMATERIAL" on) and the spline's own
// application ACAD_SPLINE_DATA.
std::string xdata_as_dxf_writes_it(const std::string& items) {
  std::istringstream in(items);
  std::string out, app, item;
  bool render = false;
  while (in >> item) {
    if (item.rfind("1001=", 0) == 0) {
      app = item.substr(5);
      render = false;
    }
    if (app == "ACAD_SPLINE_DATA") continue;
    if (app == "ACAD" && (item == "1000=RTTCAL" || item == "1000=RTMATERIAL")) render = true;
    if (render && (item == "1000=MTEXTBEGIN" || item.rfind("1000=ACAD", 0) == 0)) render = false;
    if (!render) out += item + " ";
  }
  // An application left with nothing.
  for (size_t at = out.find("1001=ACAD "); at != std::string::npos; at = out.find("1001=ACAD ", at + 1)) {
    const size_t next = at + 10;
    if (next == out.size() || out.compare(next, 5, "1001=") == 0) {
      out.erase(at, 10);
      at = at == 0 ? 0 : at - 1;
    }
  }
  return out;
}

// What the kit's DWG gives and the DXF of the same drawing does not (or the
// other way round), each with its reason: one table for every comparison
// below. The version is the DWG's ("" for every version); the AC1014, AC1021,
// AC1024 and AC1027 files are compared with the DXF of the nearest version.
const std::vector<Known> known_differences = {
    {"", "SHAPE 2", "DWG keeps the shape's number, DXF its name from the shape file"},
    {"", "LEADER 10", "DXF adds the hook line's vertex (75 = 1) that DWG does not store"},
    {"", "LEADER 76", "the hook line's vertex again"},
    {"", "XRECORD 330", "names objects DXF writes anew, under new handles"},
    {"AC1032", "SPLINE 74", "DWG keeps a spline drawn by fit points by those alone (the kit computes the knots and control points DXF gives); this drawing's DXF writes no fit data"},
    {"AC1032", "SPLINE 11", "the same: the fit points"},
    {"AC1032", "SPLINE 12", "the same: the start tangent"},
    {"AC1032", "SPLINE 13", "the same: the end tangent"},
    {"AC1015", "MULTILEADER 91", "an R2000 DWG keeps colour numbers only, DXF the true colour"},
    {"AC1015", "MULTILEADER 92", "the same"},
    {"AC1015", "DBCOLOR", "an R2000 DXF writes the colour-book colour empty; the DWG keeps it in ACAD data (DBColXD)"},
    // R14 against the R2000 DXF.
    {"AC1014", "handle", "dimension and table blocks AutoCAD drew anew when it saved R14, under new handles"},
    {"AC1014", "XRECORD 280", "R14 keeps no cloning flag; R2000 writes 1"},
    {"AC1014", "DICTIONARY 280", "R14 keeps no hard-owner flag"},
    {"AC1014", "DICTIONARY 281", "R14 keeps no cloning flag; R2000 writes 1"},
    {"AC1014", "DICTIONARY entries", "R14 writes blanks in colour-book names as underscores"},
    {"AC1014", "DBCOLOR", "the colour book's colour lives in ACAD data (DBColXD), which R2000 DXF leaves out"},
    {"AC1014", "MULTILEADER 91", "R14 keeps colour numbers only, DXF the true colour"},
    {"AC1014", "MULTILEADER 92", "the same"},
    {"AC1014", "DIMENSION xdata", "R14 names the overridden variables of R14 (DIMUNIT, arrow block names); R2000 their successors"},
    {"AC1014", "layer name", "R14 names allow no blanks or \"@\": layer \"0 @ 1\" is \"0___1\""},
    {"AC1014", "MTEXT 73", "R14 keeps no line-spacing style"},
    {"AC1014", "DIMENSION 42", "R14 keeps no measurement; AutoCAD computes it for R2000"},
    {"AC1014", "LEADER xdata", "R14 names the arrow block of a leader's overrides (DIMBLK); R2000 its handle"},
    // 2010 and 2013 against the 2018 DXF.
    {"AC1021", "ATTDEF xdata", "2004 keeps an attribute's lock-position flag in ACAD data (ACDBATTR), 2007 in its own data"},
    {"AC1021", "ATTRIB xdata", "the same"},
    {"AC1021", "DIMSTYLE 70", "the text fill colour (DIMTFILLCLR, 70) is a field from 2007, ACAD data before"},
    {"AC1021", "DIMSTYLE xdata", "text fill and dimension line types are fields from 2007; 2004 keeps them in ACAD data"},
    {"AC1021", "DICTIONARY entries", "2004 keeps the header variables of later versions in dictionaries of their own"},
    {"AC1024", "MTEXT xdata", "columns kept in ACAD data before 2018, in the text's own data from 2018"},
    {"AC1027", "MTEXT xdata", "the same"},
    {"AC1024", "ATTRIB", "multi-line attributes (2018) are single-line texts with extension data before 2018"},
    {"AC1027", "ATTRIB", "the same"},
    {"AC1024", "ATTDEF", "the same"},
    {"AC1027", "ATTDEF", "the same"},
    {"AC1024", "LTYPE 74", "DXF shows bit 8 (upright text) from 2018 only"},
    {"AC1027", "LTYPE 74", "the same"},
    {"AC1024", "DICTIONARY entries", "the named-object dictionary holds other entries in each version"},
    {"AC1027", "DICTIONARY entries", "the same"},
    {"AC1027", "SPLINE 74", "as in AC1032: the fit data DXF leaves out"},
    {"AC1027", "SPLINE 11", "the same"},
    {"AC1027", "SPLINE 12", "the same"},
    {"AC1027", "SPLINE 13", "the same"},
    {"AC1024", "DBCOLOR xdata", "the colour book's colour in ACAD data (DBColXD) as well, which DXF leaves out"},
    {"AC1027", "DBCOLOR xdata", "the same"},
    {"AC1024", "REGION xdata", "a change mark of solids (ACAD_OBJECT_CHANGE_GUID) that later versions drop"},
    {"AC1024", "3DSOLID xdata", "the same"},
    {"AC1027", "REGION xdata", "the same"},
    {"AC1027", "3DSOLID xdata", "the same"},
};

bool is_known(std::string_view version, const std::string& what) {
  for (const Known& n : known_differences)
    if (what == n.kind && (!*n.version || n.version == version)) return true;
  return false;
}

struct Comparison {
  size_t compared = 0;
  std::vector<std::string> differences;
};

// Every entity, block by block in list order (blocks by their record's
// handle: DXF numbers anonymous blocks anew): the common entity data, the
// fields the reader takes and the extended data.
Comparison compare_entities(const Twin& t) {
  Comparison c;
  auto dwg = open_corpus(t.dwg);
  auto dxf = open_corpus(t.dxf);
  if (!dwg || !dxf) return c;
  rename_block(*dwg, t.dwg_block, t.dxf_block);
  const std::string_view version = dwg->version();
  for (const Block& a : dwg->blocks) {
    const Block* b = dxf->block_of_record(dwg->at(a.record).handle);
    if (!b && a.name == t.dxf_block) b = dxf->block_by_name(a.name);  // the dynamic block, written as an anonymous one
    if (!b) continue;  // an anonymous copy of a dynamic block: DXF writes its own
    if (a.entities.size() != b->entities.size()) {
      c.differences.push_back(a.name + ": " + std::to_string(a.entities.size()) + " entities, DXF " +
                              std::to_string(b->entities.size()));
      continue;
    }
    for (size_t k = 0; k < a.entities.size(); ++k) {
      const Record& x = dwg->at(a.entities[k]);
      const Record& y = dxf->at(b->entities[k]);
      if (x.type != y.type) {
        c.differences.push_back(a.name + " " + std::to_string(k) + ": " + x.type + ", DXF " + y.type);
        break;
      }
      if (is_known(version, x.type) || x.kind == Kind::Block || x.kind == Kind::EndBlk) continue;
      if (x.handle != y.handle && is_known(version, "handle")) continue;
      bool decoded = false;  // kinds whose own data the kit decodes
      for (const KindFields& f : kind_fields) decoded |= x.type == f.kind;
      std::string differences = common_differences(*dwg, x, *dxf, y, !is_known(version, "layer name"));
      if (decoded) differences += field_differences(x, y, known_differences, version);
      if (x.handle != y.handle) differences += " handle";
      const std::string xa = xdata_as_dxf_writes_it(xdata_of(x)), xb = xdata_of(y);
      if (xa != xb && !is_known(version, x.type + " xdata")) differences += " xdata: dwg " + xa + " dxf " + xb;
      if (!differences.empty()) c.differences.push_back(a.name + " " + x.type + " #" + handle_to_hex(x.handle) + ":" + differences);
      ++c.compared;
    }
  }
  return c;
}

// Dictionary entries DXF leaves out (round-trip data for older versions,
// layout thumbnails) or adds (a table style's cell styles from 2008 on).
bool dxf_writes_entry(std::string_view name) {
  const std::string n = upper_case(name);
  return n != "ACAD_XREC_ROUNDTRIP" && n != "ADSK_XREC_LAYOUTTHUMBNAIL" && n.rfind("ACAD_ROUNDTRIP_", 0) != 0;
}

// A dictionary's entries: the names, each with the kind of its object (DXF
// writes some objects anew, under new handles).
std::string dictionary_of(const Drawing& d, const Record& r) {
  std::string out;
  for (const DictionaryEntry& e : dictionary_entries(r)) {
    if (!dxf_writes_entry(e.name)) continue;
    const Record* o = d.find(e.object);
    out += upper_case(e.name) + "=" + (o ? o->type : "?") + " ";
  }
  return out;
}

// Table records and objects, record by record (by handle), as the entities.
Comparison compare_records(const Twin& t) {
  Comparison c;
  auto dwg = open_corpus(t.dwg);
  auto dxf = open_corpus(t.dxf);
  if (!dwg || !dxf) return c;
  const std::string_view version = dwg->version();
  std::vector<const Record*> records;
  for (int k = 0; k < kTableCount; ++k)
    for (uint32_t i : dwg->table(TableKind(k)).records) records.push_back(&dwg->at(i));
  for (uint32_t i : dwg->objects) records.push_back(&dwg->at(i));
  for (const Record* x : records) {
    const Record* y = dxf->find(x->handle);
    if (!y || y->type != x->type) continue;  // objects DXF does not write, or writes anew
    bool decoded = false;
    for (const KindFields& f : kind_fields) decoded |= x->type == f.kind;
    if (!decoded || is_known(version, x->type)) continue;
    std::string differences = field_differences(*x, *y, known_differences, version);
    if (x->owner != y->owner) differences += " owner";
    if (x->kind == Kind::Dictionary || x->kind == Kind::DictionaryWithDefault) {
      const std::string a = dictionary_of(*dwg, *x), b = dictionary_of(*dxf, *y);
      if (a != b && !is_known(version, "DICTIONARY entries")) differences += " entries: dwg " + a + " dxf " + b;
    }
    const std::string xa = xdata_as_dxf_writes_it(xdata_of(*x)), xb = xdata_of(*y);
    if (xa != xb && !is_known(version, x->type + " xdata")) differences += " xdata: dwg " + xa + " dxf " + xb;
    if (!differences.empty()) c.differences.push_back(x->type + " #" + handle_to_hex(x->handle) + ":" + differences);
    ++c.compared;
  }
  return c;
}

TEST(DwgObjects, EveryEntityEqualsTheDxfTwinFieldByField) {
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.dwg);
    const Comparison c = compare_entities(t);
    for (const std::string& d : c.differences) ADD_FAILURE() << d;
    EXPECT_GT(c.compared, 300u);
  }
}

TEST(DwgObjects, EveryTableRecordAndObjectEqualsTheDxfTwin) {
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.dwg);
    const Comparison c = compare_records(t);
    for (const std::string& d : c.differences) ADD_FAILURE() << d;
    EXPECT_GT(c.compared, 200u);
  }
}

// The versions without a DXF twin, compared with the DXF of the nearest
// version: they differ only as the table of known differences says.
TEST(DwgObjects, OtherVersionsEqualTheNearestDxf) {
  const Twin nearest[] = {
      {"dwg/acadsharp__sample_AC1014.dwg", "dxf/acadsharp__sample_AC1015_ascii.dxf", "MY-DYNAMIC-BLOCK", "*U17"},
      {"dwg/acadsharp__sample_AC1024.dwg", "dxf/acadsharp__sample_AC1032_ascii.dxf", "", ""},
      {"dwg/acadsharp__sample_AC1027.dwg", "dxf/acadsharp__sample_AC1032_ascii.dxf", "", ""}};
  for (const Twin& t : nearest) {
    SCOPED_TRACE(t.dwg);
    const Comparison entities = compare_entities(t), records = compare_records(t);
    for (const std::string& d : entities.differences) ADD_FAILURE() << d;
    for (const std::string& d : records.differences) ADD_FAILURE() << d;
    EXPECT_GT(entities.compared, 300u);
    EXPECT_GT(records.compared, 200u);
  }
}

// Every corpus_dir DWG the kit reads opens with its blocks and layers, and no
// object is reported damaged.
TEST(DwgObjects, EveryCorpusDwgOpens) {
  for (const char* file : {"acadsharp__sample_AC1014.dwg", "acadsharp__sample_AC1024.dwg",
                           "acadsharp__sample_AC1027.dwg", "ezdxf__807_1.dwg", "ezdxf__dim_linear_tutorial.dwg"}) {
    SCOPED_TRACE(file);
    auto d = open_corpus(std::string("dwg/") + file);
    ASSERT_TRUE(d);
    EXPECT_NE(d->model_space(), nullptr);
    EXPECT_GT(d->model_space()->entities.size(), 2u);
    EXPECT_FALSE(d->table(TableKind::Layer).records.empty());
    for (const Warning& w : d->warnings) ADD_FAILURE() << w.text;
  }
}

// An object whose data is damaged is skipped and counted in the load
// warning; the rest of the drawing reads as before.
TEST(DwgObjects, DamagedObjectIsSkippedAndCounted) {
  const std::string path = corpus_dir + twins[0].dwg;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DwgFile f;
  ASSERT_TRUE(read_dwg_file(bytes, f));
  const DwgObjectEntry* line = nullptr;
  for (const DwgObjectEntry& e : f.objects.objects)
    if (e.valid && e.type == 19) line = &e;
  ASSERT_NE(line, nullptr);
  // Everything after the type and the handle-stream position: the handle is lost.
  for (uint32_t k = 6; k < line->size; ++k) bytes[line->offset + line->data_offset + k] = 0xFF;
  const std::string damaged = testing::TempDir() + "damaged_object.dwg";
  std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  auto good = open_corpus(twins[0].dwg);
  LoadResult loaded = load(damaged);
  std::remove(damaged.c_str());
  auto bad = std::move(loaded.drawing);
  ASSERT_TRUE(good && bad);
  bool counted = false;
  for (const Warning& w : bad->warnings) counted |= w.text == "AcDb:AcDbObjects: 1 objects with damaged data skipped";
  EXPECT_TRUE(counted);
  auto lines = [](const Drawing& d) {
    size_t n = 0;
    for (const Block& b : d.blocks)
      for (uint32_t i : b.entities) n += d.at(i).kind == Kind::Line;
    return n;
  };
  EXPECT_EQ(lines(*bad), lines(*good) - 1);
  EXPECT_EQ(bad->table(TableKind::Layer).records.size(), good->table(TableKind::Layer).records.size());
}

}  // namespace
}  // namespace dwgkit

namespace dwgkit {
namespace {

// Objects whose data are changed at random never make the decoders read or
// write outside their object (the sanitizers watch): each version's objects
// are decoded again and again with bytes of the objects section changed;
// damaged objects are skipped and counted, the tables and blocks still read.
TEST(DwgObjects, ChangedObjectDataNeverLeadsOutside) {
  for (const char* file : {"dwg/acadsharp__sample_AC1014.dwg", "dwg/acadsharp__sample_AC1015.dwg",
                           "dwg/acadsharp__sample_AC1018.dwg", "dwg/acadsharp__sample_AC1021.dwg",
                           "dwg/acadsharp__sample_AC1032.dwg"}) {
    SCOPED_TRACE(file);
    std::ifstream in(corpus_dir + file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DwgFile f;
    ASSERT_TRUE(read_dwg_file(bytes, f));
    const DwgSpan span = f.container.section("AcDb:AcDbObjects");
    ASSERT_TRUE(span.present());
    // The objects span lies in the container's own buffer: the test changes it
    // in place, as a damaged file would have it.
    uint8_t* objects = const_cast<uint8_t*>(span.data);
    const std::vector<uint8_t> original(objects, objects + span.size);
    uint32_t state = 2024;
    auto next = [&] {
      state = state * 1103515245u + 12345u;
      return state >> 8;
    };
    size_t damaged_runs = 0;
    for (int run = 0; run < 6; ++run) {
      std::copy(original.begin(), original.end(), objects);
      for (int k = 0; k < 400; ++k) objects[next() % span.size] = uint8_t(next());
      Drawing d;
      read_dwg_objects(f, d);
      for (const Warning& w : d.warnings) damaged_runs += w.text.find("damaged data skipped") != std::string::npos;
      EXPECT_LE(d.blocks.size(), f.objects.objects.size());
    }
    EXPECT_GT(damaged_runs, 0u);
  }
}

}  // namespace
}  // namespace dwgkit
