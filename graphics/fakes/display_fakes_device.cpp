#include <QImage>

#include "graphics/fakes/device_fakes.h"

const ImageOutputSettings& image_output_settings() { return fake_device_world().image; }
int32_t save_ddb_image(const QImage& image, const std::string& file, int32_t, int32_t, int32_t) {
  fake_device_world().saved.push_back(file);
  return image.save(QString::fromStdString(file), "BMP") ? 0 : 1;
}
