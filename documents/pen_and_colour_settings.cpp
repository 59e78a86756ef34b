// The printer pen mapping table and the colour-scheme setting.
#include <array>
#include <string>

#include "display/upcalls.h"
#include "documents/document_services.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

namespace {

constexpr int32_t kMappedPens = 300;
// Entry p (1..300) is the printer pen of drawing pen p.
std::array<int16_t, kMappedPens + 1> print_pens = [] {
  std::array<int16_t, kMappedPens + 1> pens{};
  for (int32_t p = 0; p <= kMappedPens; ++p) pens[p] = static_cast<int16_t>(p);
  return pens;
}();

}  // namespace

void load_map_print_pens() {
  // The shared ini is known once the user folders are set up; before that
  // (and in a single-user installation) it is the main ini.
  ini_set_file((shared_ini_path().empty() ? main_ini_path() : shared_ini_path()).c_str());
  ini_set_section("MapPrintPens");
  for (int32_t p = 1; p <= kMappedPens; ++p) print_pens[p] = static_cast<int16_t>(ini_get_int_n(p, p));
}

int32_t map_print_pen(int32_t pen) {
  const bool on = image_output_settings().writing != 0 ? save_image_settings().map_pens != 0 : print_maps_pens() != 0;
  if (!on || pen < 1 || pen > kMappedPens) return pen;
  return print_pens[pen];
}

int32_t system_colour_setting(int32_t operation, int32_t value) {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("system colours");
  if (operation == 0) {
    ini_write_int("color", value);
    return 0;
  }
  int32_t colour = ini_get_int("color", 0);
  if (operation == 2 && colour > 1 && colour < 12) {
    --colour;
    ini_write_int("color", colour);
  }
  return colour;
}
