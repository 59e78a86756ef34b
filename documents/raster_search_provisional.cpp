// PROVISIONAL: documents/ stand-in: the raster search paths of dxfbitmap.ini and the image types replace it.
// The least the drawing reader needs to find raster images: the reader's own
// search (beside the drawings read, relative to them), no raster search
// paths of their own (a located folder is only traced), the list of images
// found missing, and the image-format codes of the type words.
#include <strings.h>

#include <string>
#include <vector>

#include "dwgread/block_table.h"
#include "dwgread/upcalls.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

namespace {
std::vector<std::string> missing_images;
}  // namespace

int32_t find_raster_file(const std::string& name, std::string& found) { return find_in_search_paths(name, found); }

void offer_raster_search_path(const std::string& path) {
  ctrace_printf("raster search path not kept yet: %s\n", get_drive_dir(path).c_str());
}

int32_t missing_image_known(const std::string& name) {
  const std::string wanted = get_name_ext(name);
  for (const std::string& m : missing_images)
    if (strcasecmp(m.c_str(), wanted.c_str()) == 0) return 1;
  return 0;
}

void add_missing_image(const std::string& name) { missing_images.push_back(get_name_ext(name).substr(0, 256)); }

int32_t image_type_code(const std::string& word, int32_t default_flag) {
  static const char* const words[] = {"bmp", "tif", "jpg", "cal", "gif", "png", "pdf"};
  for (int32_t i = 0; i < 7; ++i)
    if (strcasecmp(word.c_str(), words[i]) == 0) return i + 1;
  return default_flag != 0 ? 1 : 0;
}
