#pragma once
// The image table's slots as the image display reads and changes them.
#include <QImage>
#include <cstdint>

#include "platform/imaging.h"

struct ImageSlot {
  QImage bitmap;          // the pixels; null while the slot holds none
  int32_t width = 0;      // 0 marks a free slot
  int32_t height = 0;
  int32_t bits_per_pixel = 0;
  int32_t x_resolution = 0, y_resolution = 0;
  int32_t orientation = 1;
  int32_t painted_bpp = 0;  // bits per pixel at the first paint; 0 = not painted yet
};

// Slot index (from 0) of the table; index must be below image_table_count().
ImageSlot& image_slot_at(int32_t index);
