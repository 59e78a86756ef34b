// PROVISIONAL: documents/ stand-in: the documents layer and its imaging settings replace it.
// No raster document is open; the image display
// mode is read from the user ini's "Imaging" section.
#include "documents/menu_commands.h"
#include "graphics/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

int32_t imaging_display_mode() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Imaging");
  return ini_get_int("Displaymode", 0);
}
