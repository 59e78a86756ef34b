#pragma once
// Test stand-ins of what image saving and the image fill call above the
// display: settable answers and recorded calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/upcalls.h"

struct ImageSavingFakes {
  SaveImageSettings settings;       // the settings as the program holds them
  SaveImageSettings cmd_settings;   // what "SaveImageCmd" of the main ini holds
  int32_t cmd_loads = 0;            // load_save_image_cmd_settings calls
  int32_t single_bitmap = 0;        // IS_SINGLE_BITMAP
  int32_t base_bitmap = 0;          // GET_BASE_BITMAP's symbol
  int32_t base_slot = 0;            // the image slot GET_BM_NAME_AND_HANDLE hands over
  int32_t page = 1;                 // INQ_CUR_DRWG_PAGES
  std::string drawing_name;         // get_current_drawing_name ("" none open)
  std::string bitmap_path;          // BITMAP_NAME's path ("" not found)
  int32_t view_rotation = 0;        // GET_VIEW_ROT
  int32_t save_locked = 0;          // is_save_locked
  int32_t print_request = 0, image_save_request = 0;
  int32_t draw_to_image = 0;        // FLAG_DRAW_TO_IMAGE's value
  std::vector<int32_t> draw_to_image_values;
  std::vector<std::string> calls;   // "ZOOM_ALL_IMAGE 0.01 0.02", "save_image_run ..."
  // What the zoom draws into the target (none when empty).
  std::function<void()> draw;
  int32_t run_result = 1;           // save_image_run
  FillGreys greys;
  // SYMSL1 / IMAGE_INFO: the symbol found and its placement.
  int32_t picked_symbol = 0;
  double image_x = 0.0, image_y = 0.0, image_w = 0.0, image_h = 0.0;
  int32_t image_pw = 0, image_ph = 0, image_slot = 0;
};
inline ImageSavingFakes& image_saving_fakes() {
  static ImageSavingFakes fakes;
  return fakes;
}
