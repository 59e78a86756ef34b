// The start-up load of the preferences and the small accessors of them.
#include "documents/preferences.h"

#include <algorithm>
#include <strings.h>

#include "display/imaging_settings.h"
#include "documents/editions.h"
#include "documents/frame_services.h"
#include "documents/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"

// Starts from the struct's member initialisers. ini_read_int leaves its target alone when the key
// is missing, so these values are the defaults of the keys loaded that way.
ViewerPrefs viewer_prefs;

namespace {

constexpr int32_t kMostRecentFilesKept = 10;


std::string read_text(const char* key) {
  char buffer[261] = {};
  ini_get_string(key, "", buffer, sizeof buffer);
  return buffer;
}

// Selects the section but leaves the file to the caller. A key missing from the file keeps what an
// earlier pass read, which lets load_preferences lay the user ini over the installation ini.
void read_vector_renderer_switches() {
  ini_set_section("PDFVectorRenderer");
  ini_read_int("vectordrawings", viewer_prefs.vector_drawings);
  ini_read_int("rasterimages", viewer_prefs.vector_raster_images);
  ini_read_int("pdfdocuments", viewer_prefs.vector_pdf_documents);
}

// The printer's initial page orientation; an ini that keeps it only under
// "Prefs" (as older versions wrote it) gains it under "Print".
void read_page_orientation() {
  ini_set_section("Print");
  // -1 marks a missing key, so a stored -1 counts as missing too. When "Prefs" has no value
  // either, 3 is used and also written under "Print".
  int32_t orientation = ini_get_int("initPageOrient", -1);
  if (orientation == -1) {
    ini_set_section("Prefs");
    orientation = ini_get_int("initPageOrient", 3);
    ini_set_section("Print");
    ini_write_int("initPageOrient", orientation);
  }
  viewer_prefs.page_orientation = orientation;
}

// The result points into viewer_prefs, so it outlives the local table and lets callers change the
// field itself. Case is ignored ("jpg" finds "Jpg"); an unknown kind gives nullptr, which callers
// must test.
int32_t* rotation_of_kind(const std::string& kind) {
  ViewerPrefs& p = viewer_prefs;
  const struct {
    const char* kind;
    int32_t* code;
  } kinds[] = {{"Tif", &p.rotate_tif}, {"Bmp", &p.rotate_bmp}, {"Jpg", &p.rotate_jpg},
               {"Hpg", &p.rotate_hpg}, {"Cal", &p.rotate_cal}};
  for (const auto& k : kinds)
    if (strcasecmp(k.kind, kind.c_str()) == 0) return k.code;
  return nullptr;
}

}  // namespace

std::string installation_ini_path() { return shared_ini_path().empty() ? main_ini_path() : shared_ini_path(); }

int32_t rotation_degrees_to_code(int32_t degrees) {
  switch (degrees) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return degrees;
  }
}

// The inverse of rotation_degrees_to_code for quarter turns: 2 gives 180, while 0 and 45 pass
// through.
int32_t rotation_code_to_degrees(int32_t code) { return code >= 1 && code <= 3 ? code * 90 : code; }

int32_t read_rotation_pref(const char* key) { return rotation_degrees_to_code(ini_get_int(key, 0)); }

// Leaves the user ini and "Rotate" selected, so code that goes on reading another file or section
// must select it again.
void write_rotation_pref(const char* key, int32_t code) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Rotate");
  ini_write_int(key, rotation_code_to_degrees(code));
}

// The ini calls act on the selected file and section, so the order of the selections decides where
// a key comes from. The fields are not reset first: on a second load, a key read with ini_read_int
// that is now missing keeps its held value.
void load_preferences() {
  ViewerPrefs& p = viewer_prefs;
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  ini_read_int("SavePDF", p.save_pdf);
  ini_set_section("SavePDF");
  ini_read_int("lineweight", p.pdf_lineweight);
  ini_set_section("RecentlyUsed");
  ini_read_int("MRU", p.recent_files);

  ini_set_file(user_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  ini_read_int("MRU", p.recent_files);
  // Clamped after both reads, so the limit holds whichever file gave the number: 25 becomes 10 and
  // -3 becomes 0.
  p.recent_files = std::clamp(p.recent_files, 0, kMostRecentFilesKept);
  read_page_orientation();
  ini_set_section("Prefs");
  p.use_style_sheet = ini_get_int("UseStyleSheet", 1);
  ini_read_int("SearchBitmaps", p.search_bitmaps);
  ini_read_int("IgnoreNotFoundXrefs", p.ignore_not_found_xrefs);
  ini_read_int("XrefsCache", p.xrefs_cache);
  ini_read_int("Draworder", p.draw_order);
  ini_read_int("LaunchWithoutAsking", p.launch_without_asking);
  ini_read_int("GrayScaleImages", imaging_settings.greyscale_images);
  ini_read_int("ConfirmQuit", p.confirm_quit);
  ini_read_int("ExplodeAll", p.explode_all);
  ini_read_int("ZoomCad", p.zoom_cad);
  ini_read_int("Axes", p.axes);
  ini_read_int("Tracking", p.tracking);
  ini_read_int("RotateAllPages", p.rotate_all_pages);
  ini_read_int("UnzipLimitMB", p.unzip_limit_mb);

  read_hpgl_ini();

  load_imaging_settings();
  // Selected again so that the reads below do not depend on which file the two loads above left
  // selected.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Imaging");
  ini_read_int("PrnSetPixel", p.prn_set_pixel);
  ini_set_section("PDF-XChange");
  ini_read_int("dpi", p.pdf_dpi);
  ini_read_int("maxDpiForPdfRaster", p.max_dpi_pdf_raster);
  ini_set_section("Prefs");
  p.zoom_bmp = ini_get_int("ZoomBmp", 0);

  ini_set_file(installation_ini_path().c_str());
  ini_set_section("miscellaneous");
  ini_read_int("distrib", p.distrib);
  read_vector_renderer_switches();

  ini_set_file(user_ini_path().c_str());
  read_vector_renderer_switches();
  ini_set_section("Directories");
  p.export_dir = read_text("ExportDir");
  p.save_copy_folder = read_text("SaveCopyFolder");
  ini_set_section("Rotate");
  p.rotate_tif = read_rotation_pref("Tif");
  p.rotate_bmp = read_rotation_pref("Bmp");
  p.rotate_jpg = read_rotation_pref("Jpg");
  p.rotate_hpg = read_rotation_pref("Hpg");
  p.rotate_cal = read_rotation_pref("Cal");
  ini_set_section("Units");
  ini_read_int("Type", p.units_type);
  ini_read_int("Precision", p.units_precision);
  ini_read_int("ArchCoords", p.arch_coords);

  load_qa_settings();
  load_markup_settings();
}

int32_t get_draworder_pref() { return viewer_prefs.draw_order; }
int32_t get_distrib_edition() { return viewer_prefs.distrib; }
int32_t get_units_type() { return viewer_prefs.units_type; }
int32_t confirm_quit_pref() { return viewer_prefs.confirm_quit; }
// Changes the held value only; nothing is written to the ini here.
void set_confirm_quit_pref(int32_t flag) { viewer_prefs.confirm_quit = flag; }

int32_t load_rotation_pref(const std::string& kind) {
  const int32_t* code = rotation_of_kind(kind);
  return code ? *code : 0;
}
// An unknown kind is ignored. The ini keeps its value; write_rotation_pref is what stores one.
void set_load_rotation_pref(const std::string& kind, int32_t code) {
  if (int32_t* held = rotation_of_kind(kind)) *held = code;
}
