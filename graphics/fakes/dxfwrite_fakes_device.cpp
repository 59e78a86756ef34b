/*
 * Keeps the segments given to the writer as six coordinates, without a file.
 */
#include "graphics/fakes/device_fakes.h"

int32_t dxf_writer_on() { return fake_device_world().dxf_writer; }
void WDXFLIN(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) {
  fake_device_world().dxf_lines.push_back({x1, y1, z1, x2, y2, z2});
}
