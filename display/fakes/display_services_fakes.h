#pragma once
// Test stand-ins of the services above the display folder: settable answers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class DeviceContext;

// Every call with an effect leaves a trace line ("PROGRESSMSG 20", ...), in
// order with the trace lines of the passes not built yet.

struct FakeDisplayServices {
  int32_t import_state = 0;  // what import_state_word answers
  int32_t import_style_font = 0;  // what import_text_style_font answers
  int32_t points_shapefile = 0;  // IS_POINTS_SHAPEFILE
  int32_t shapefile_type = 0;
  int32_t markup_only = 0;       // INQ_MU_LAY_ACTIVE_ONLY
  int32_t export_running = 0;
  int32_t image_zoom = 0;        // IMAGE_ZOOM_ON
  int32_t block_build = 0;       // block_build_running
  int32_t shade_pass = 0;
  std::string export_name;       // what export_block_name gives
  std::vector<std::vector<double>> shade_records;  // records written to the shaded view's scratch file
  std::vector<double> line_type_scales;            // SET_SCALE_LT values, in order
  int32_t highlight_colour = 0;  // IQ_COLOUR
  int32_t area_label = 0;        // INQ_PLA_HAS_M_LABEL
  int32_t qa_leader = 0;         // INQ_IS_QA_LEADER (the owner given back is 77)
  // CIRCLE_EXTENTS calls (x, y, r); each sets the record's extents to the
  // square centre +- r (no frame).
  std::vector<std::array<double, 3>> circle_extents;
  // Raster images: the view's quarter turn and 3-D turn (GET_VIEW_ROT_IMAGE),
  // the raster document's aspect ratio, a PDF printer, the Image menu's mark.
  int32_t view_rotation = 0, view_turn_3d = 0;
  double aspect_ratio = 0.0;
  int32_t pdf_printer = 0;
  DeviceContext* printer_dc = nullptr;  // get_printer_dc
  int32_t image_menu_mark = -1;
  // The command line's start-up view as startup_zoom_import_mode gives it
  // (-1: no switch, the mode comes back as it was).
  int32_t startup_zoom_mode = -1;
  // The explode: the dialog's answer (-1 cancelled, else the two choices),
  // the picks SYMSEL hands out in turn (-1 a cancel; when they run out, a
  // cancel), the pick-aid calls
  // and the "no blocks" messages shown.
  int32_t explode_dialog_all = -1, explode_dialog_viewports = 0;
  std::vector<int32_t> picks;
  int32_t pick_aid_calls = 0;
  int32_t no_blocks_messages = 0;
  // KENTOT of symbols of any kind (5, 15, 75): -1 inactive or hidden, 1 for
  // the symbols listed here (outside the window), else 0.
  std::vector<int32_t> symbols_outside;
};

inline FakeDisplayServices& fake_display_services() {
  static FakeDisplayServices services;
  return services;
}
