// Test fakes of the frame's routines that the import calls.
#include "import/fakes/upcall_fakes.h"
#include "import/upcalls.h"

void show_progress_bar_f(int32_t& on) { import_fake_call("show_progress_bar_f " + std::to_string(on)); }
void update_menu_states() { import_fake_call("update_menu_states"); }
int32_t first_view_unseen() { return import_upcall_fakes.first_view_unseen; }
int32_t only_images_saved() { return import_upcall_fakes.only_images_saved; }
