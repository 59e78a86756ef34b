/*
 * Stands in for the application frame: calls write their arguments to views_app_fake, and answers
 * come from it.
 */
#include "views/fakes/app_fakes.h"

#include "runtime/string_slots.h"
#include "views/upcalls.h"

ViewsAppFake views_app_fake;

void track_mouse_leave(int32_t& mode) { views_app_fake.leave_tracked = mode; }

void match_search_text(int32_t& position) {
  views_app_fake.last_compared = get_cstring(1);
  // An empty search string must count as no match, because find would report it at position 0.
  // Searching "12" in "PUMP 12" gives 5.
  const size_t at = views_app_fake.search.empty() ? std::string::npos : views_app_fake.last_compared.find(views_app_fake.search);
  position = at == std::string::npos ? -1 : static_cast<int32_t>(at);
}

void get_find_autozoom(int32_t& flag) { flag = views_app_fake.autozoom; }

void show_find_dialog(int32_t& flag) {
  views_app_fake.dialog_shown = flag;
  if (flag == 0) ++views_app_fake.dialog_hidden_count;
}
