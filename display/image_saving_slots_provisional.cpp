// PROVISIONAL: display/ stand-in: saving images of the view and of the image table replaces it.
// The least the drawing reader needs: a loaded slot's image saved with Qt's
// writer in the format of the code (1 bmp, 2 tif, 3 jpg, 5 gif, 6 png).
#include <QString>

#include "display/image_slots.h"
#include "display/image_table.h"
#include "runtime/trace.h"

int32_t save_image_file(int32_t slot, const char* path, int32_t format) {
  if (slot < 1 || slot > image_table_count()) return 0;
  static const char* const kinds[] = {"BMP", "BMP", "TIFF", "JPG", "BMP", "GIF", "PNG"};
  const char* kind = format >= 1 && format <= 6 ? kinds[format] : "BMP";
  if (image_slot_at(slot - 1).bitmap.save(QString::fromLocal8Bit(path), kind)) return 1;
  ctrace_printf("Save image error occurred, code = %d\n", -1);
  return 0;
}
