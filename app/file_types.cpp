/*
 * Classifies paths by extension through one global table, built from a fixed list during static
 * initialization. The lookups share one linear, case-blind search and differ in what they report:
 * the code, the direct flag or mere presence. file_type_of builds on them: a path without
 * extension is probed for a drawing and may be swapped for a copy with a proper extension, and an
 * extension missing from the table is passed to mapped_file_type. Its result stays in the table's
 * current_type until the next classification overwrites it.
 */
#include "app/file_types.h"

#include <strings.h>

#include <cstring>
#include <filesystem>

#include "documents/frame_services.h"
#include "documents/upcalls.h"
#include "dwgread/dxf_version.h"
#include "dwgread/upcalls.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

namespace {
struct Listed {
  const char* ext;
  int32_t code;
  int32_t direct;
};
// Slot order: the rows as the table lists them.
constexpr Listed kListed[] = {
    {"DTA", 1, 0},    {"DXF", 2, 1},   {"DWG", 3, 1},    {"DF3", 4, 0},   {"BMP", 5, 1},   {"TIF", 6, 1},
    {"JPG", 7, 1},    {"TGA", 8, 0},   {"PNG", 9, 1},    {"CMP", 10, 0},  {"GIF", 11, 1},  {"PCX", 12, 0},
    {"PSD", 13, 0},   {"EPS", 14, 0},  {"EMF", 15, 0},   {"WMF", 16, 0},  {"AVI", 17, 0},  {"TIFF", 6, 1},
    {"JPEG", 7, 1},   {"ZIP", 18, 1},  {"VWZ", 18, 1},   {"EXE", 18, 1},  {"PLT", 19, 1},  {"XYZ", 20, 1},
    {"HP", 19, 1},    {"HPG", 19, 1},  {"HP2", 19, 1},   {"HPGL", 19, 1}, {"PRT", 19, 1},  {"CSV", 20, 1},
    {"PRN", 19, 1},   {"CAL", 21, 1},  {"HPGL2", 19, 1}, {"GP4", 21, 1},  {"ICO", 5, 1},   {"CUR", 5, 1},
    {"GL2", 19, 1},   {"HGL", 19, 1},  {"SHP", 22, 1},   {"BLN", 23, 1},  {"DWF", 24, 1},  {"C4", 6, 0},
    {"CG4", 21, 0},   {"DXB", 2, 1},   {"PDF", 25, 1},   {"ECW", 26, 1},  {"VTM", 27, 1},  {"VTMX", 3, 1},
};

FileTypeTable make_table() {
  FileTypeTable t{};
  for (FileTypeRow& r : t.rows) r.code = -1;
  int32_t slot = 0;
  // The table starts zeroed and at most 6 characters go into a 7-byte field, so the last byte
  // stays NUL. Slots past the list keep code -1.
  for (const Listed& l : kListed) {
    std::strncpy(t.rows[slot].ext, l.ext, 6);
    t.rows[slot].code = l.code;
    t.rows[slot].opens_direct = l.direct;
    ++slot;
  }
  t.used = slot;
  t.current_type = -1;
  return t;
}

// Returns a pointer into the global table, or null. Spelling variants have their own rows with a
// shared code: "jpeg" passes over JPG, matches JPEG and yields 7.
const FileTypeRow* find_row(const std::string& ext) {
  if (ext.empty() || ext.size() > 6) return nullptr;
  for (int32_t i = 0; i < file_type_table.used; ++i) {
    const FileTypeRow& r = file_type_table.rows[i];
    if (r.code != -1 && strcasecmp(r.ext, ext.c_str()) == 0) return &r;
  }
  return nullptr;
}

std::string without_dot(const std::string& ext) { return ext.empty() || ext[0] != '.' ? ext : ext.substr(1); }

}  // namespace

std::string blanks_for_escapes(std::string name) {
  for (size_t at = name.find("%20"); at != std::string::npos; at = name.find("%20", at + 1))
    name.replace(at, 3, " ");
  return name;
}

FileTypeTable file_type_table = make_table();

int32_t file_type_from_ext(const std::string& ext) {
  const FileTypeRow* r = find_row(ext);
  return r ? r->code : -1;
}

int32_t is_known_image_ext(const std::string& ext) {
  const FileTypeRow* r = find_row(ext);
  return r && r->opens_direct ? 1 : 0;
}

int32_t has_known_ext(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return 0;
  return find_row(path.substr(dot + 1)) ? 1 : 0;
}

std::string copy_extensionless_drawing(const std::string& path, const std::string& ext) {
  const std::string folder = std::string(get_workfile_dir()) + "~t/";
  if (make_dir(folder) != 0) return "";
  const std::string copy = folder + blanks_for_escapes(get_name_ext(path)) + ext;
  std::error_code ec;
  // Errors come back in ec instead of as an exception, and a copy left under the same name is
  // overwritten.
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    ctrace_printf("copy_extensionless_drawing(): %s: %s\n", copy.c_str(), ec.message().c_str());
    return "";
  }
  return copy;
}

int32_t file_type_of(std::string& path) {
  std::string ext = get_file_ext(path);
  if (ext.empty()) {
    ext = ".nul";
    if (file_exists(path)) {
      // The sign picks the extension: a negative version gives ".dwg", a positive one ".dxf", and
      // 0 leaves the path alone.
      const int32_t version = get_dxf_version(path);
      if (version != 0) {
        const std::string copy = copy_extensionless_drawing(path, version < 0 ? ".dwg" : ".dxf");
        if (!copy.empty()) {
          // The caller's path changes only once the copy exists; otherwise ext stays ".nul", which
          // has no row, so mapped_file_type is asked about "nul".
          path = copy;
          ext = get_file_ext(copy);
        }
      }
    }
  }
  int32_t code = file_type_from_ext(without_dot(ext));
  if (code == -1) code = mapped_file_type(without_dot(ext));
  file_type_table.current_type = code;
  return code;
}
