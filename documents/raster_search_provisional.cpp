// PROVISIONAL: documents/ stand-in: the raster search paths of dxfbitmap.ini and the image types replace it.
// The least the drawing reader needs to find raster images: the reader's own
// search (beside the drawings read, relative to them), no raster search
// paths of their own (a located folder is only traced), and the list of images
// found missing.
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
