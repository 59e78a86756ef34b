// The Save Image settings, the image type words, and the run that renders the
// view into an image and writes it (without the options dialog: the command
// line's road).
#include "documents/save_image_settings.h"

#include <strings.h>

#include <algorithm>

#include "display/image_saving.h"
#include "documents/document_kinds.h"
#include "documents/save_image_options.h"
#include "documents/upcalls.h"
#include "documents/zoom_switches.h"
#include "graphics/device.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "views/view_commands.h"

namespace {
// The one settings object of the program. The loaders fill it from an ini section, the options
// dialog edits it, and save_image_run renders from it, so a change made by one is seen by the
// others.
SaveImageSettings g_settings;
}  // namespace

SaveImageSettings& save_image_settings() { return g_settings; }

// Loads the whole set from the main ini. A missing key gets the fixed default given here, not the
// value held before, so what an earlier dialog left in these fields does not carry over.
void load_save_image_cmd_settings() {
  SaveImageSettings& s = g_settings;
  ini_set_file(main_ini_path().c_str());
  ini_set_section("SaveImageCmd");
  s.background = ini_get_int("bg", 1);
  s.range = ini_get_int("Range", 0);
  s.width = ini_get_int("w", 2400);
  s.height = ini_get_int("h", 1500);
  s.min_pixels = ini_get_int("MinPix", 2);
  s.dpi = ini_get_int("DPI", 96);
  s.fit_type = ini_get_int("FitImageFixedWidth", 0);
  s.fit_by_default = ini_get_int("FitImageByDefault", 0);
  // Without the dialog, fitting by default is the fit in force.
  s.fit_active = s.fit_by_default;
  s.margin_pixels = ini_get_int("SaveImageMarginPixels", 25);
  s.line_weight_index = ini_get_int("iweight", 2);
  s.map_pens = ini_get_int("MapPens", 0);
  s.drawing_units = ini_get_int("SaveImageDrawingUnits", 1);
  s.margin_units = ini_get_int("SaveImageMarginUnits", 2);
  s.margin = ini_get_double("SaveImageMargin", 0.25);
  s.scale = ini_get_double("scalevalDrawing", 1.0);
  s.colour = ini_get_int("color", 0);
  s.relthick = ini_get_double("relthick", 1.0);
}

// Here the current value is passed as the default, so a missing key changes nothing. The file and
// section must be chosen before the shared reader is called.
void load_save_image_subtypes() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("SaveImageCmd");
  read_save_image_subtypes();
  SaveImageSettings& s = g_settings;
  s.gif_subtype = ini_get_int("Gifsubtype", s.gif_subtype);
}

// Reads from whatever ini file and section the caller has selected, which lets the command line
// and the user settings share it.
void read_save_image_subtypes() {
  SaveImageSettings& s = g_settings;
  s.tif_subtype = ini_get_int("Tifsubtype", s.tif_subtype);
  s.jpg_subtype = ini_get_int("Jpgsubtype", s.jpg_subtype);
  s.bmp_subtype = ini_get_int("Bmpsubtype", s.bmp_subtype);
  s.cal_subtype = ini_get_int("Calsubtype", s.cal_subtype);
  const int32_t png = ini_get_int("Pngsubtype", s.png_subtype);
  // A png subtype outside 0 to 9 is dropped and the former one kept; a stored 12, for example, has
  // no effect.
  if (png >= 0 && png <= 9) s.png_subtype = png;
}

// The code is the word's place in the list plus one, whatever its case: "PNG" gives 6. An unknown
// word gives 1, bmp, when the flag is set and otherwise 0, no type.
int32_t image_type_code(const std::string& word, int32_t default_flag) {
  static const char* const words[] = {"bmp", "tif", "jpg", "cal", "gif", "png", "pdf"};
  for (int32_t i = 0; i < 7; ++i)
    if (strcasecmp(word.c_str(), words[i]) == 0) return i + 1;
  return default_flag != 0 ? 1 : 0;
}

int32_t default_subtype(int32_t format) {
  const SaveImageSettings& s = g_settings;
  switch (format) {
    case 2: return s.tif_subtype;
    case 3: return s.jpg_subtype;
    case 4: return s.cal_subtype;
    case 6: return s.png_subtype;
    default: return s.bmp_subtype;
  }
}

// Settles the settings, sets the range, renders, then writes the file. Returns 0 when the dialog
// is cancelled, -1 when rendering fails, and otherwise the result of save_image_buffer. The black
// and white switch and the range are changed only for the run and put back.
int32_t save_image_run(const std::string& path, int32_t format, int32_t subtype, int32_t command_line) {
  SaveImageSettings& s = g_settings;
  if (command_line == 0) {
    if (save_image_options() == 0) return 0;
  } else if (subtype == -1) {
    subtype = default_subtype(format);
  }
  // The command line renders in black and white with "color" 2, else in colour.
  const int32_t kept_black_white = graphics_device.black_white;
  if (command_line != 0) graphics_device.black_white = s.colour == 2 ? 1 : 0;
  // A picked window is the range; without one the view's range is taken.
  SaveImageArea& area = save_image_area();
  if (s.range == 2 && area.window_given != 0) {
    FitArea& w = area.window;
    SET_SAVE_IMAGE_RANGE(w.x1, w.y1, w.x2, w.y2);
  } else if (s.range == 1 || s.range == 2) {
    GET_STO_DISPLAY_RANGE();
  }
  // A drawing that the command line opened on a "/z=" view is saved showing
  // that view, not the whole drawing.
  const int32_t kept_range = s.range;
  if (command_line != 0 && s.range == 0 && zoom_switch.image_view != 0) {
    set_startup_display_range();
    // The range is switched for the rendering alone; the kept value returns right after it, so the
    // setting still says 0 for a later save.
    s.range = 1;
  }
  int32_t on = 1, off = 0;
  HOURGLASS(on);
  double bx = 0.0, by = 0.0, bw_mm = 0.0, bh_mm = 0.0;
  int32_t base_width = 0, base_height = 0, base_dpi = 0;
  GET_BASE_BITMAP_SIZE(bx, by, bw_mm, bh_mm, base_width, base_height, base_dpi);
  int32_t rotation = 0;
  GET_VIEW_ROT(rotation);
  // A quarter turn lays the image on its side: 800 x 600 pixels take up 600 x 800 in the view.
  if (rotation == 90 || rotation == 270) std::swap(base_width, base_height);
  // The raster document's own image is placed by the fit when it is matched.
  const bool placed = s.fit_active != 0 && s.fit_type == 2;
  // The offsets count only while the match with the raster image is in force; otherwise old ones
  // may still be in the area. An offset of 100 with a margin of 25 starts at 125, without the
  // match at 25.
  const int32_t x = (placed ? area.offset_x : 0) + s.margin_pixels;
  const int32_t y = (placed ? area.offset_y : 0) + s.margin_pixels;
  int32_t bpp = 0;
  const int32_t rendered = render_view_to_image(s.width, s.height, base_width, base_height, x, y, bpp);
  s.range = kept_range;
  int32_t result = -1;
  // Jpg is written with a depth of 0 in place of the one the renderer reported.
  if (rendered != 0) result = save_image_buffer(path, format, subtype, format == 3 ? 0 : bpp);
  if (command_line != 0) graphics_device.black_white = kept_black_white;
  HOURGLASS(off);
  return result;
}

// Applies to editions 3 and 4; others keep their greys. A "last" outside 0 to 2 leaves the choice
// as it was, while a grey level is pulled into 0 to 255, so 300 becomes 255.
void load_edition_grey_levels(int32_t edition, const std::string& edition_ini) {
  if (edition != 3 && edition != 4) return;
  FillGreys& g = fill_greys();
  ini_set_file(edition_ini.c_str());
  ini_set_section("Grays");
  const int32_t last = ini_get_int("last", g.chosen);
  if (last >= 0 && last <= 2) g.chosen = last;
  static const char* const keys[] = {"0", "1", "2"};
  static const int32_t defaults[] = {192, 128, 64};
  for (int32_t k = 0; k < 3; ++k) g.grey[k] = std::clamp(ini_get_int(keys[k], defaults[k]), 0, 255);
}

// The object is created on the first call and lives until the program ends, so the returned
// reference stays valid and changes made through it persist.
FillGreys& fill_greys() {
  static FillGreys greys;
  return greys;
}
