// ESRI shapefiles read through shapelib (the shapefile plug-in, loaded by the
// first shapefile read) and written out as DXF text.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "documents/shapefile_import.h"
#include "platform/shapefile_library.h"

// A layer name the drawing formats accept: characters they reserve become "_".
std::string shapefile_layer_name(std::string name) {
  for (char& c : name)
    if (std::string_view("<>/\\\":;?*|=`,").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32) c = '_';
  if (name.size() > 255) name.resize(255);
  return name.empty() ? std::string("0") : name;
}

namespace {

constexpr std::array<int32_t, 13> kShapeTypes = {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31};
constexpr size_t kMaxXdataText = 255;

// shapelib's routines; only called once shapefile_library() has loaded them
// (what these close was opened through them).
const ShapefileLibrary& shapelib() { return *shapefile_library(); }

struct ShpCloser {
  void operator()(SHPInfo* h) const { shapelib().SHPClose(h); }
};
struct DbfCloser {
  void operator()(DBFInfo* h) const { shapelib().DBFClose(h); }
};
struct ObjectDestroyer {
  void operator()(SHPObject* o) const { shapelib().SHPDestroyObject(o); }
};

bool has_z(int32_t type) { return type == 11 || type == 13 || type == 15 || type == 18 || type == 31; }
bool is_polygon(int32_t type) { return type == 5 || type == 15 || type == 25; }

// A DXF group: its code on one line, its value on the next.
void group(std::string& out, int code, const std::string& value) {
  char line[32];
  std::snprintf(line, sizeof line, "%3d\n", code);
  out += line;
  out += value;
  out += '\n';
}
void real(std::string& out, int code, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.12g", value);
  group(out, code, text);
}
void point(std::string& out, double x, double y, double z) {
  real(out, 10, x);
  real(out, 20, y);
  real(out, 30, z);
}

struct Options {
  std::string layer;
  bool attributes = true;
};
Options parse_options(const std::string& text, const std::string& default_layer) {
  Options o;
  o.layer = shapefile_layer_name(default_layer);
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    std::string upper = word;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.rfind("/LAYER=", 0) == 0) o.layer = shapefile_layer_name(word.substr(7));
    else if (upper == "/NOATTRIBS") o.attributes = false;
    at = end;
  }
  return o;
}

// The record's attributes as the converter's extended data.
void attributes(std::string& out, DBFInfo* dbf, int record) {
  if (dbf == nullptr) return;
  const ShapefileLibrary& lib = shapelib();
  if (record >= lib.DBFGetRecordCount(dbf)) return;
  group(out, 1001, "MOSK");
  const int fields = lib.DBFGetFieldCount(dbf);
  for (int f = 0; f < fields; ++f) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    lib.DBFGetFieldInfo(dbf, f, name, nullptr, nullptr);
    std::string value = lib.DBFIsAttributeNULL(dbf, record, f) ? "" : lib.DBFReadStringAttribute(dbf, record, f);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::string text = std::string(name) + "=" + value;
    if (text.size() > kMaxXdataText) text.resize(kMaxXdataText);
    group(out, 1000, text);
  }
}

void write_header(std::string& out, const std::string& layer, const double min[4], const double max[4]) {
  group(out, 0, "SECTION");
  group(out, 2, "HEADER");
  group(out, 9, "$ACADVER");
  group(out, 1, "AC1009");
  group(out, 9, "$EXTMIN");
  point(out, min[0], min[1], min[2]);
  group(out, 9, "$EXTMAX");
  point(out, max[0], max[1], max[2]);
  group(out, 0, "ENDSEC");
  group(out, 0, "SECTION");
  group(out, 2, "TABLES");
  group(out, 0, "TABLE");
  group(out, 2, "LTYPE");
  group(out, 70, "1");
  group(out, 0, "LTYPE");
  group(out, 2, "CONTINUOUS");
  group(out, 70, "0");
  group(out, 3, "Solid line");
  group(out, 72, "65");
  group(out, 73, "0");
  real(out, 40, 0);
  group(out, 0, "ENDTAB");
  group(out, 0, "TABLE");
  group(out, 2, "LAYER");
  group(out, 70, "1");
  group(out, 0, "LAYER");
  group(out, 2, layer);
  group(out, 70, "0");
  group(out, 62, "7");
  group(out, 6, "CONTINUOUS");
  group(out, 0, "ENDTAB");
  group(out, 0, "TABLE");
  group(out, 2, "APPID");
  group(out, 70, "2");
  for (const char* app : {"ACAD", "MOSK"}) {
    group(out, 0, "APPID");
    group(out, 2, app);
    group(out, 70, "0");
  }
  group(out, 0, "ENDTAB");
  group(out, 0, "ENDSEC");
}

// One part of a shape (vertices first to end - 1) as a polyline.
void polyline(std::string& out, const SHPObject& o, int first, int end, bool closed, bool three_d,
              const std::string& layer, DBFInfo* dbf) {
  // A ring repeats its first vertex at its end: the closed flag says it once.
  if (closed && end - first > 1 && o.padfX[first] == o.padfX[end - 1] && o.padfY[first] == o.padfY[end - 1] &&
      o.padfZ[first] == o.padfZ[end - 1])
    --end;
  if (end - first < 2) return;
  group(out, 0, "POLYLINE");
  group(out, 8, layer);
  group(out, 66, "1");
  point(out, 0, 0, 0);
  group(out, 70, std::to_string((closed ? 1 : 0) | (three_d ? 8 : 0)));
  attributes(out, dbf, o.nShapeId);
  for (int v = first; v < end; ++v) {
    group(out, 0, "VERTEX");
    group(out, 8, layer);
    point(out, o.padfX[v], o.padfY[v], three_d ? o.padfZ[v] : 0.0);
    if (three_d) group(out, 70, "32");
  }
  group(out, 0, "SEQEND");
  group(out, 8, layer);
}

void write_shape(std::string& out, const SHPObject& o, int32_t type, const std::string& layer, DBFInfo* dbf) {
  const bool three_d = has_z(type);
  if (is_point_shapefile_type(type)) {
    for (int v = 0; v < o.nVertices; ++v) {
      group(out, 0, "POINT");
      group(out, 8, layer);
      point(out, o.padfX[v], o.padfY[v], three_d ? o.padfZ[v] : 0.0);
      attributes(out, dbf, o.nShapeId);
    }
    return;
  }
  const int parts = std::max(o.nParts, 1);
  for (int p = 0; p < parts; ++p) {
    const int first = o.nParts > 0 ? std::clamp(o.panPartStart[p], 0, o.nVertices) : 0;
    const int end = p + 1 < o.nParts ? std::clamp(o.panPartStart[p + 1], first, o.nVertices) : o.nVertices;
    // Polygon and multipatch rings close; strips and fans are outlined open.
    bool closed = is_polygon(type);
    if (type == 31 && o.nParts > 0) closed = o.panPartType[p] >= SHPP_OUTERRING;
    polyline(out, o, first, end, closed, three_d, layer, dbf);
  }
}

uint32_t big_endian32(const unsigned char* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// The index beside a shapefile, where shapelib looks for it: the name with
// ".shx", else ".SHX".
std::string index_path(const std::string& shp) {
  const size_t dot = shp.rfind('.'), slash = shp.rfind('/');
  const std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? shp : shp.substr(0, dot);
  std::error_code ec;
  return std::filesystem::exists(base + ".shx", ec) ? base + ".shx" : base + ".SHX";
}

// shapelib takes the number of records from the index's header and reads
// each record where the index points: an index that declares more records
// than it holds, or whose records together pass the length of the shapefile
// (entries pointing at one record again and again), would make it take
// memory and time the files cannot account for. False for such an index.
bool index_fits(const std::string& shp, uint64_t shp_bytes) {
  std::ifstream in(index_path(shp), std::ios::binary);
  if (!in) return true;  // shapelib refuses a shapefile without its index
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (in.gcount() != 100) return true;  // shapelib refuses it
  in.seekg(0, std::ios::end);
  const uint64_t bytes = uint64_t(in.tellg());
  const uint64_t declared = uint64_t(big_endian32(header + 24)) * 2;
  if (declared > bytes) return false;
  const uint64_t records = declared > 100 ? (declared - 100) / 8 : 0;
  in.seekg(100);
  uint64_t total = 0;
  unsigned char entry[8];
  for (uint64_t i = 0; i < records && in.read(reinterpret_cast<char*>(entry), sizeof entry); ++i) {
    total += 8 + uint64_t(big_endian32(entry + 4)) * 2;
    if (total > shp_bytes) return false;
  }
  return true;
}

}  // namespace

int32_t info_shapefile(const std::string& path, int32_t& type) {
  type = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kShpUnreadable;
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // The file code 9994, big-endian, opens every ESRI shapefile.
  const bool esri = in.gcount() == 100 && header[0] == 0 && header[1] == 0 && header[2] == 0x27 && header[3] == 0x0A;
  if (!esri) return kShpNotEsri;
  const int32_t code = int32_t(header[32]) | int32_t(header[33]) << 8 | int32_t(header[34]) << 16 |
                       int32_t(uint32_t(header[35]) << 24);
  if (std::find(kShapeTypes.begin(), kShapeTypes.end(), code) == kShapeTypes.end()) return kShpUnknownType;
  in.seekg(0, std::ios::end);
  if (!index_fits(path, uint64_t(in.tellg()))) return kShpUnreadable;
  const ShapefileLibrary* lib = shapefile_library();
  if (lib == nullptr) return kShpUnreadable;
  std::unique_ptr<SHPInfo, ShpCloser> shp(lib->SHPOpen(path.c_str(), "rb"));
  if (!shp) return kShpUnreadable;
  type = code;
  return 0;
}

const char* shapefile_option_key(int32_t type) {
  switch (type) {
    case 3: case 13: case 23: return "LIN";
    case 5: case 15: case 25: case 31: return "POL";
    default: return "PT";
  }
}

int32_t is_point_shapefile_type(int32_t type) {
  return type > 0 && std::string_view(shapefile_option_key(type)) == "PT" ? 1 : 0;
}

int32_t shape_type_index(int32_t type) {
  const auto it = std::find(kShapeTypes.begin(), kShapeTypes.end(), type);
  return it == kShapeTypes.end() ? 0 : int32_t(it - kShapeTypes.begin()) + 1;
}

int32_t shapefile_dxf_text(const std::string& source, const std::string& options, const std::string& default_layer,
                           std::string& out, int32_t& skipped) {
  out.clear();
  skipped = 0;
  int32_t type = 0;
  const int32_t status = info_shapefile(source, type);
  if (status != 0) return status;
  const ShapefileLibrary& lib = shapelib();  // loaded by info_shapefile
  std::unique_ptr<SHPInfo, ShpCloser> shp(lib.SHPOpen(source.c_str(), "rb"));
  if (!shp) return kShpUnreadable;
  const Options o = parse_options(options, default_layer);
  // The attributes sit in the .dbf file beside it; without one the shapes
  // come alone.
  std::unique_ptr<DBFInfo, DbfCloser> dbf(o.attributes ? lib.DBFOpen(source.c_str(), "rb") : nullptr);
  int count = 0, shape_type = 0;
  double min[4] = {}, max[4] = {};
  lib.SHPGetInfo(shp.get(), &count, &shape_type, min, max);
  write_header(out, o.layer, min, max);
  group(out, 0, "SECTION");
  group(out, 2, "ENTITIES");
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<SHPObject, ObjectDestroyer> object(lib.SHPReadObject(shp.get(), i));
    if (!object) {
      ++skipped;
      continue;
    }
    if (object->nSHPType == SHPT_NULL) continue;
    object->nShapeId = i;
    write_shape(out, *object, type, o.layer, dbf.get());
  }
  group(out, 0, "ENDSEC");
  group(out, 0, "EOF");
  return 0;
}
