#include "documents/shapefile_import.h"

#include <shapefil.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "documents/document_kinds.h"
#include "documents/document_readers.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/replace_file.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

constexpr std::array<int32_t, 13> kShapeTypes = {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31};
constexpr const char* kNotEsriHint = "\n\nNot an ESRI SHP file.\n\n( It may be an AutoCAD font source SHP file)";
constexpr size_t kMaxXdataText = 255;

int32_t g_last_type = 0;

struct ShpCloser {
  void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfCloser {
  void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct ObjectDestroyer {
  void operator()(SHPObject* o) const { SHPDestroyObject(o); }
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

// A layer name the drawing formats accept: characters they reserve become "_".
std::string layer_name(std::string name) {
  for (char& c : name)
    if (std::string_view("<>/\\\":;?*|=`,").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32) c = '_';
  if (name.size() > 255) name.resize(255);
  return name.empty() ? std::string("0") : name;
}

struct Options {
  std::string layer;
  bool attributes = true;
};
Options parse_options(const std::string& text, const std::string& source) {
  Options o;
  o.layer = layer_name(get_file_title(source));
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    std::string upper = word;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.rfind("/LAYER=", 0) == 0) o.layer = layer_name(word.substr(7));
    else if (upper == "/NOATTRIBS") o.attributes = false;
    at = end;
  }
  return o;
}

// The record's attributes as the converter's extended data.
void attributes(std::string& out, DBFInfo* dbf, int record) {
  if (dbf == nullptr || record >= DBFGetRecordCount(dbf)) return;
  group(out, 1001, "MOSK");
  const int fields = DBFGetFieldCount(dbf);
  for (int f = 0; f < fields; ++f) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    DBFGetFieldInfo(dbf, f, name, nullptr, nullptr);
    std::string value = DBFIsAttributeNULL(dbf, record, f) ? "" : DBFReadStringAttribute(dbf, record, f);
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

void show_error(const std::string& text) { msg_box(nullptr, text, "Error", kMbOk | kMbIconExclamation); }

// The converted drawing's path: a private folder of the work folder, named
// after the shapefile and never shared by two conversions of one run.
std::string converted_path(const std::string& source) {
  const std::string folder = std::string(get_workfile_dir()) + "~shp";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string stem = layer_name(get_file_title(source));
  std::string path = folder + "/" + stem + ".dxf";
  for (int n = 2; std::filesystem::exists(path, ec); ++n) path = folder + "/" + stem + "_" + std::to_string(n) + ".dxf";
  return path;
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
  std::unique_ptr<SHPInfo, ShpCloser> shp(SHPOpen(path.c_str(), "rb"));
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

int32_t get_shapefile_type() { return g_last_type; }

int32_t write_shapefile_dxf(const std::string& source, const std::string& options, const std::string& target) {
  int32_t type = 0;
  const int32_t status = info_shapefile(source, type);
  if (status != 0) return status;
  std::unique_ptr<SHPInfo, ShpCloser> shp(SHPOpen(source.c_str(), "rb"));
  if (!shp) return kShpUnreadable;
  const Options o = parse_options(options, source);
  // The attributes sit in the .dbf file beside it; without one the shapes
  // come alone.
  std::unique_ptr<DBFInfo, DbfCloser> dbf(o.attributes ? DBFOpen(source.c_str(), "rb") : nullptr);
  int count = 0, shape_type = 0;
  double min[4] = {}, max[4] = {};
  SHPGetInfo(shp.get(), &count, &shape_type, min, max);
  std::string out;
  write_header(out, o.layer, min, max);
  group(out, 0, "SECTION");
  group(out, 2, "ENTITIES");
  int skipped = 0;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<SHPObject, ObjectDestroyer> object(SHPReadObject(shp.get(), i));
    if (!object) {
      ++skipped;
      continue;
    }
    if (object->nSHPType == SHPT_NULL) continue;
    object->nShapeId = i;
    write_shape(out, *object, type, o.layer, dbf.get());
  }
  if (skipped > 0) ctrace_printf("write_shapefile_dxf: %d damaged records of %s left out\n", skipped, source.c_str());
  group(out, 0, "ENDSEC");
  group(out, 0, "EOF");
  return replace_file(target, out) ? 0 : kShpCannotWrite;
}

int32_t shapefile_to_dwg(std::string& path) {
  int32_t type = 0;
  int32_t status = info_shapefile(path, type);
  if (status != 0) {
    std::string text = "Error ( 0," + std::to_string(status) + " ) reading shapefile.";
    if (status == kShpNotEsri || status == kShpUnreadable || status == kShpUnknownType) text += kNotEsriHint;
    show_error(text);
    return status;
  }
  g_last_type = type;
  set_converter_shapefile_type(type);
  const std::string options =
      profile_read(main_ini_path(), "shp trans", shapefile_option_key(type)).value_or("").substr(0, 256);
  const std::string target = converted_path(path);
  status = write_shapefile_dxf(path, options, target);
  if (status != 0) {
    show_error("Error ( 1," + std::to_string(status) + " ) reading shapefile." +
               (status == kShpNotEsri ? kNotEsriHint : ""));
    return status;
  }
  path = target;
  return 0;
}

int32_t convert_shapefile(std::string& path) {
  int32_t on = 1, off = 0;
  HOURGLASS(on);
  const int32_t status = shapefile_to_dwg(path);
  HOURGLASS(off);
  return status;
}
