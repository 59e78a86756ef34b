// PROVISIONAL: display/ stand-in: the least of image saving: the JPEG quality setting
// is read, switches are not recognised and nothing is saved (a trace line says
// so). Replaced when the entity display's image saving is built.
#include "display/image_saving.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

namespace {
int32_t g_jpeg_quality = 75;
}

void read_imaging_ini() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Imaging");
  g_jpeg_quality = ini_get_int("jpg_qf", g_jpeg_quality);
}
void save_image_switch(const std::string&) {}
void save_image_as(int32_t request) { ctrace_printf("save_image_as: %d (not saved)\n", request); }
void clear_bilevel_image_flag() {}
