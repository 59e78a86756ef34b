// PROVISIONAL: display/ stand-in: the folder's own routines replace it.
// Least image output, until the image output of the
// entity display is built (it replaces this file): no image is being
// written, and a device image is saved as a bitmap file.
#include <QImage>

#include "graphics/upcalls.h"
#include "runtime/trace.h"

const ImageOutputSettings& image_output_settings() {
  static const ImageOutputSettings settings;
  return settings;
}

int32_t save_ddb_image(const QImage& image, const std::string& file, int32_t, int32_t, int32_t) {
  if (image.save(QString::fromStdString(file), "BMP")) return 0;
  ctrace_printf("Err:changefromddb:%d\n", 1);
  return 1;
}
