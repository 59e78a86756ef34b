// Test fakes of the views' routines that the import calls.
#include "import/fakes/upcall_fakes.h"
#include "import/header_section.h"
#include "import/upcalls.h"

// Records the view and zoom calls of the import in the shared log, so that a test can check which
// were made and in what order. No view is computed and the arguments are left as they came.
void TOGGLE_PTS_IF_PTS_ONLY() { import_fake_call("TOGGLE_PTS_IF_PTS_ONLY"); }
void DXFIN_DEL_PTS() { import_fake_call("DXFIN_DEL_PTS"); }
// The argument is not logged, so a test sees only that the call was made.
void LINPE1(int32_t&) { import_fake_call("LINPE1"); }
void set_import_zoom_fit(int32_t& fit) { import_fake_call("set_import_zoom_fit " + std::to_string(fit)); }
void XJAXE() {
  // The offsets are read from the shared XJAXE0 at the call, so the import must have set them
  // before it.
  import_fake_call("XJAXE " + std::to_string(XJAXE0.offset[0]) + " " + std::to_string(XJAXE0.offset[1]) + " " +
                   std::to_string(XJAXE0.offset[2]));
}
void ZOOM_LIMITS() { import_fake_call("ZOOM_LIMITS"); }
void ZOOM_ALL_UNDRAWN() { import_fake_call("ZOOM_ALL_UNDRAWN"); }
void ZOOM_STARTUP_VIEW() { import_fake_call("ZOOM_STARTUP_VIEW"); }
void ZOOM_TO_QS_SYM() { import_fake_call("ZOOM_TO_QS_SYM"); }
void ROTVIEW_CORE(int32_t& degrees, int32_t& quiet) {
  import_fake_call("ROTVIEW_CORE " + std::to_string(degrees) + " " + std::to_string(quiet));
}
void set_zoom_fit_flag(int32_t& on) { import_fake_call("set_zoom_fit_flag " + std::to_string(on)); }
