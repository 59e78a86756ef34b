/*
 * Records zooms and background colours as text in one ordered call list, and answers the rotation
 * and bitmap inquiries from settable fields.
 */
#include "display/fakes/image_saving_fakes.h"
#include "runtime/string_slots.h"
#include "runtime/text_format.h"

namespace {
void zoom(const char* name, double mx, double my) {
  ImageSavingFakes& f = image_saving_fakes();
  f.calls.push_back(str_printf("%s %.4f %.4f", name, mx, my));
  // The zoom is recorded before the callback runs, so calls the callback records come after it.
  if (f.draw) f.draw();
}
}  // namespace

void ZOOM_ALL_IMAGE(double& margin_x, double& margin_y) { zoom("ZOOM_ALL_IMAGE", margin_x, margin_y); }
void ZOOM_DISPLAY(double& margin_x, double& margin_y) { zoom("ZOOM_DISPLAY", margin_x, margin_y); }
void SET_BACKGROUND_COL(int32_t& colour, int32_t&) {
  image_saving_fakes().calls.push_back(str_printf("SET_BACKGROUND_COL %06X", colour));
}
void FLAG_DRAW_TO_IMAGE(int32_t& value) {
  image_saving_fakes().draw_to_image = value;
  // The history shows a flag that was set and cleared again, which the last value alone would
  // hide.
  image_saving_fakes().draw_to_image_values.push_back(value);
}
void GET_VIEW_ROT(int32_t& rotation) { rotation = image_saving_fakes().view_rotation; }
void BITMAP_NAME(int32_t&, int32_t& status) {
  const std::string& path = image_saving_fakes().bitmap_path;
  status = path.empty() ? 1 : 0;
  // Without a path, string slot 1 keeps its old content.
  if (status == 0) put_cstring(1, path.c_str());
}
