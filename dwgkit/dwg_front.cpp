// The DWG front end: reads the file through the DWG container and fills the
// model with the header variables and the classes. The objects the object
// map finds are decoded by the object readers.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dwgkit/dwg_file.h"
#include "dwgkit/dwg_objects.h"
#include "dwgkit/dwg_old.h"
#include "dwgkit/front_ends.h"

namespace dwgkit {
namespace {

// The group code DXF writes a header variable with, where it is not the one
// of its kind (70 integers, 40 reals, 10 points, 1 texts, 62 colours).
int16_t header_code(std::string_view name, DwgHeaderValue::Kind kind) {
  static const std::unordered_map<std::string_view, int16_t> codes = {
      {"$REQUIREDVERSIONS", 160}, {"$ANGBASE", 50},       {"$DIMCLRD", 70},         {"$DIMCLRE", 70},
      {"$DIMCLRT", 70},           {"$DIMTFILLCLR", 70},   {"$FINGERPRINTGUID", 2},  {"$VERSIONGUID", 2},
      {"$ENDCAPS", 280},          {"$JOINSTYLE", 280},    {"$LWDISPLAY", 290},      {"$XEDIT", 290},
      {"$CEPSNTYPE", 380},        {"$PSTYLEMODE", 290},   {"$EXTNAMES", 290},       {"$OLESTARTUP", 290},
      {"$SORTENTS", 280},         {"$INDEXCTL", 280},     {"$HIDETEXT", 280},       {"$XCLIPFRAME", 280},
      {"$HALOGAP", 280},          {"$OBSLTYPE", 280},     {"$INTERSECTIONDISPLAY", 280},
      {"$DIMASSOC", 280},         {"$CAMERADISPLAY", 290}, {"$LOFTNORMALS", 280},   {"$LIGHTGLYPHDISPLAY", 280},
      {"$TILEMODELIGHTSYNCH", 280}, {"$SOLIDHIST", 280},  {"$SHOWHIST", 280},       {"$DWFFRAME", 280},
      {"$DGNFRAME", 280},         {"$CSHADOW", 280},      {"$CELWEIGHT", 370},      {"$DIMLWD", 70},
      {"$DIMLWE", 70},            {"$DWGCODEPAGE", 3},    {"$HANDSEED", 5},
  };
  auto it = codes.find(name);
  if (it != codes.end()) return it->second;
  switch (kind) {
    case DwgHeaderValue::Kind::integer: return 70;
    case DwgHeaderValue::Kind::real:
    case DwgHeaderValue::Kind::date: return 40;
    case DwgHeaderValue::Kind::point: return 10;
    case DwgHeaderValue::Kind::text: return 1;
    case DwgHeaderValue::Kind::color: return 62;
    case DwgHeaderValue::Kind::handle: return 340;
  }
  return 70;
}

void fill_header(const DwgHeaderVars& vars, Header& header) {
  for (const auto& [name, v] : vars.values) {
    if (name == "$CELWEIGHT_INDEX") continue;  // given as $CELWEIGHT
    const int16_t code = header_code(name, v.kind);
    switch (v.kind) {
      case DwgHeaderValue::Kind::integer:
      case DwgHeaderValue::Kind::color: header.set_integer(name, code, v.integer); break;
      case DwgHeaderValue::Kind::real:
      case DwgHeaderValue::Kind::date: header.set_real(name, code, v.x); break;
      case DwgHeaderValue::Kind::point: header.set_point(name, code, v.x, v.y, v.z, v.dimensions == 3); break;
      case DwgHeaderValue::Kind::text: header.set_text(name, code, v.text); break;
      // Records named by the DXF header ($CLAYER, ...) are handles here: the
      // drawing's finishing step turns them into names.
      case DwgHeaderValue::Kind::handle: header.set_handle(name, code, v.handle); break;
    }
  }
}

LoadError load_error_of(DwgLog::Error error) {
  switch (error) {
    case DwgLog::Error::version: return LoadError::VersionNotSupported;
    case DwgLog::Error::not_dwg: return LoadError::NotADrawing;
    case DwgLog::Error::io: return LoadError::ReadFailed;
    default: return LoadError::Damaged;
  }
}

}  // namespace

bool read_dwg(paged_file& f, Drawing& d, ProgressSteps& progress, FrontEndError& err) {
  const int64_t length = paged_length(&f);
  // The whole file in one buffer: the R13-2000 objects lie anywhere in it
  // and later sections are assembled from pages all over it.
  std::vector<uint8_t> bytes(size_t(length > 0 ? length : 0));
  paged_seek(&f, 0, 0);
  if (paged_read_bytes(bytes.data(), bytes.size(), &f) != bytes.size()) {
    err.error = LoadError::ReadFailed;
    err.message = "The file could not be read";
    return false;
  }
  progress.at(length / 4);
  // Releases before R13 have a front end of their own.
  const std::string tag(bytes.begin(), bytes.begin() + std::min<size_t>(6, bytes.size()));
  if (const OldRelease* old = old_release(tag)) return read_old_dwg(bytes, *old, d, progress, err);
  DwgFile dwg;
  if (!read_dwg_file(std::move(bytes), dwg)) {
    err.error = load_error_of(dwg.log.error);
    err.message = dwg.log.error_text;
    return false;
  }
  fill_header(dwg.header, d.header);
  for (const DwgClass& c : dwg.classes) {
    ClassDef def;
    def.number = c.number;
    def.dxf_name = c.dxf_name;
    def.cpp_name = c.cpp_name;
    def.app_name = c.app_name;
    def.proxy_flags = c.proxy_flags;
    def.instance_count = c.instance_count;
    def.was_proxy = c.was_zombie;
    def.is_entity = c.is_entity();
    d.classes.push_back(std::move(def));
  }
  for (Warning& w : dwg.log.warnings) d.warnings.push_back(std::move(w));
  progress.at(length / 2);
  read_dwg_objects(dwg, d);
  progress.at(length);
  return true;
}

}  // namespace dwgkit
