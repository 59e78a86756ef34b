#include <QImage>

#include "graphics/fakes/device_fakes.h"

const ImageOutputSettings& image_output_settings() { return fake_device_world().image; }
int32_t image_rendering() { return fake_device_world().image.writing; }
int32_t save_ddb_image(const QImage& image, const std::string& file, int32_t, int32_t, int32_t) {
  // The name is logged even when saving fails, which the caller sees as -10.
  fake_device_world().saved.push_back(file);
  return image.save(QString::fromStdString(file), "BMP") ? 1 : -10;
}

int32_t redraw_in_progress() { return fake_device_world().redraw_running; }
int32_t block_table_count() { return static_cast<int32_t>(fake_device_world().block_table.size()); }
// Block numbers start at 1, so block 1 is element 0; a number outside the table throws.
BlockTableRecord& block_table_record(int32_t i) { return fake_device_world().block_table.at(static_cast<size_t>(i - 1)); }
void free_block_table() {
  fake_device_world().block_table.clear();
  fake_device_call("free_block_table");
}
