#include "graphics/fakes/device_fakes.h"

void ZOOM_TO_RANGE(double* range) {
  fake_device_call("ZOOM_TO_RANGE " + std::to_string(range[0]) + " " + std::to_string(range[1]) + " " +
                   std::to_string(range[2]) + " " + std::to_string(range[3]));
}
