#pragma once
// Test stand-ins of the services above the graphics folder that the device
// layer calls: settable answers and a log of the calls that have effects.
#include <array>
#include <string>
#include <vector>

#include "graphics/upcalls.h"

struct FakeDeviceWorld {
  PrintOutputSettings print;
  ImageOutputSettings image;
  int32_t printer_dc_open = 0;
  int32_t raster_document = 0;
  int32_t pdf_document = 0;
  int32_t linetypes_on = 1;
  int32_t print_pen_shift = 0;   // map_print_pen maps pens 1 to 255 this many numbers on
  int32_t drawing_markups = 0;
  int32_t wipeout_frames = 0;
  int32_t dxf_writer = 0;
  int32_t print_abort = 0;       // what inq_print_abort answers
  std::array<int32_t, 4> print_page_corners{};  // what get_print_page_corners answers
  int32_t import_running = 0;
  int32_t world_file = 0;        // IHAS_WORLD_FILE
  std::vector<std::string> status_messages;  // SBMESSAGE texts
  int32_t redraw_running = 0;
  std::vector<BlockTableRecord> block_table;
  int32_t background_redraw = 0;
  int32_t zoomed_all = 0;
  int32_t to_image = 0;
  int32_t band_pen = 1;          // IQHIDC of every band
  int32_t canvas_pending = 0;
  int32_t writing_xref = 0;
  int32_t reading_flag = -1;     // last set_reading_flag_c
  int32_t files_read_write = 0;  // drawing_files_read_write
  std::vector<std::array<double, 6>> dxf_lines;  // segments given to WDXFLIN
  std::vector<std::string> calls;   // released resources, queued files, clips
  std::vector<std::string> saved;   // files written by save_ddb_image
};

inline FakeDeviceWorld& fake_device_world() {
  static FakeDeviceWorld world;
  return world;
}
inline void fake_device_call(const std::string& call) { fake_device_world().calls.push_back(call); }
