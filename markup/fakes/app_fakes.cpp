// Test fakes of the frame's routines that the mark-up tools call.
#include "markup/fakes/app_fakes.h"
#include "markup/upcalls.h"

void check_menu_item_f(int32_t& index, int32_t& on) { markup_app_fake.menu_checks.emplace_back(index, on); }

void DB_EDITSYMBOL(TextRef text, TextRef out, int32_t& length, double& size, double&, int32_t& ok, int32_t& code) {
  markup_app_fake.edit_text_shown.emplace_back(text.trimmed());
  ok = markup_app_fake.confirm;
  code = 0;
  if (ok != 1) return;
  out.fill_blank();
  out.assign(markup_app_fake.edited_text);
  length = int32_t(markup_app_fake.edited_text.size());
  if (markup_app_fake.edited_size > 0) size = markup_app_fake.edited_size;
  // As the dialog answers: 1 when the edited text holds a line code (over, under, strike-through).
  for (const char* mark : {"%%U", "%%u", "%%O", "%%o", "%%K", "%%k"})
    if (markup_app_fake.edited_text.find(mark) != std::string::npos) code = 1;
}
