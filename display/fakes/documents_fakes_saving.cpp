/*
 * Stands in for the image saving settings, the save itself and the questions about the drawing and
 * its base bitmap. All of it works on one shared set of fakes: a test fills in the answers
 * beforehand and afterwards reads the recorded calls and the changed settings.
 */
#include <strings.h>

#include "display/fakes/image_saving_fakes.h"
#include "runtime/string_slots.h"
#include "runtime/text_format.h"

SaveImageSettings& save_image_settings() { return image_saving_fakes().settings; }
void load_save_image_cmd_settings() {
  ImageSavingFakes& f = image_saving_fakes();
  ++f.cmd_loads;
  // The command line's settings replace the whole set except the two subtypes, which are saved
  // here and put back; load_save_image_subtypes brings in just those two.
  const SaveImageSettings kept = f.settings;
  f.settings = f.cmd_settings;
  f.settings.tif_subtype = kept.tif_subtype;
  f.settings.jpg_subtype = kept.jpg_subtype;
}
void load_save_image_subtypes() {
  ImageSavingFakes& f = image_saving_fakes();
  f.settings.tif_subtype = f.cmd_settings.tif_subtype;
  f.settings.jpg_subtype = f.cmd_settings.jpg_subtype;
}
int32_t default_subtype(int32_t format) {
  const SaveImageSettings& s = image_saving_fakes().settings;
  // Formats other than 2 and 3 have no subtype setting and give 0.
  return format == 2 ? s.tif_subtype : format == 3 ? s.jpg_subtype : 0;
}
int32_t save_image_run(const std::string& path, int32_t format, int32_t subtype, int32_t command_line) {
  ImageSavingFakes& f = image_saving_fakes();
  f.calls.push_back(str_printf("save_image_run %s %d %d %d", path.c_str(), format, subtype, command_line));
  return f.run_result;
}
void GET_BM_NAME_AND_HANDLE(int32_t& n, int32_t& slot) {
  image_saving_fakes().calls.push_back(str_printf("GET_BM_NAME_AND_HANDLE %d", n));
  slot = image_saving_fakes().base_slot;
  image_saving_fakes().base_slot = 0;  // the symbol no longer holds it
}
int32_t get_current_drawing_name(std::string& name) {
  name = image_saving_fakes().drawing_name;
  // An empty name stands for no current drawing and returns 0.
  return name.empty() ? 0 : 1;
}
FillGreys& fill_greys() { return image_saving_fakes().greys; }

// Weak: the tests of the reader, the import and the views bring their own
// fakes of these.
__attribute__((weak)) int32_t image_type_code(const std::string& word, int32_t default_flag) {
  static const char* const words[] = {"bmp", "tif", "jpg", "cal", "gif", "png", "pdf"};
  // The code is the word's place in the list counted from 1, ignoring case, so "TIF" gives 2, the
  // format default_subtype pairs with the tif subtype.
  for (int32_t i = 0; i < 7; ++i)
    if (strcasecmp(word.c_str(), words[i]) == 0) return i + 1;
  return default_flag != 0 ? 1 : 0;
}
__attribute__((weak)) int32_t IS_SINGLE_BITMAP() { return image_saving_fakes().single_bitmap; }
__attribute__((weak)) void GET_BASE_BITMAP(int32_t& symbol, int32_t& page) {
  symbol = image_saving_fakes().base_bitmap;
  page = 1;
}
__attribute__((weak)) int32_t INQ_CUR_DRWG_PAGES(int32_t& page, int32_t& layouts) {
  page = image_saving_fakes().page;
  layouts = 0;
  return 1;
}
