// Test fakes of the frame's routines that the mark-up tools call.
#include "markup/fakes/app_fakes.h"
#include "markup/upcalls.h"

void check_menu_item_f(int32_t& index, int32_t& on) { markup_app_fake.menu_checks.emplace_back(index, on); }
