/*
 * Turns a shapefile into a DXF drawing in the work folder and hands the caller that drawing's path
 * in place of its own. The shape type is read first, because it picks the ini key whose options
 * steer the writing. A failure is shown in one message box whose first number tells the stage: 0
 * for reading the type, 1 for the conversion after it.
 */
#include "documents/shapefile_import.h"

#include <filesystem>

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

constexpr const char* kNotEsriHint = "\n\nNot an ESRI SHP file.\n\n( It may be an AutoCAD font source SHP file)";

int32_t g_last_type = 0;

void show_error(const std::string& text) { msg_box(nullptr, text, "Error", kMbOk | kMbIconExclamation); }

// The converted drawing's path: a private folder of the work folder, named
// after the shapefile and never shared by two conversions of one run.
std::string converted_path(const std::string& source) {
  const std::string folder = std::string(get_workfile_dir()) + "~shp";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string stem = shapefile_layer_name(get_file_title(source));
  std::string path = folder + "/" + stem + ".dxf";
  // The disk decides which name is free: with parcels.dxf there, the next is parcels_2.dxf. An
  // error in the test counts as "not there" and ends the loop.
  for (int n = 2; std::filesystem::exists(path, ec); ++n) path = folder + "/" + stem + "_" + std::to_string(n) + ".dxf";
  return path;
}

}  // namespace

int32_t get_shapefile_type() { return g_last_type; }

int32_t write_shapefile_dxf(const std::string& source, const std::string& options, const std::string& target) {
  std::string out;
  int32_t skipped = 0;
  const int32_t status = shapefile_dxf_text(source, options, get_file_title(source), out, skipped);
  if (status != 0) return status;
  // Damaged records are only traced; the drawing is still written and the status stays 0.
  if (skipped > 0) ctrace_printf("write_shapefile_dxf: %d damaged records of %s left out\n", skipped, source.c_str());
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
  // Kept before the writing starts, so a conversion that fails later still leaves its type here.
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
  // Changed only on success; after a failure the caller still holds the shapefile's path.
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
