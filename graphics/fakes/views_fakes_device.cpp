/*
 * Answers the view state queries from the fake device world and logs zooms.
 */
#include "graphics/fakes/device_fakes.h"
#include "graphics/kernel.h"

void ZOOM_TO_RANGE(double* range) {
  // XJMODX.zoom_by_window is read during the call, so the entry shows whether the caller had set
  // it beforehand.
  fake_device_call("ZOOM_TO_RANGE " + std::to_string(range[0]) + " " + std::to_string(range[1]) + " " +
                   std::to_string(range[2]) + " " + std::to_string(range[3]) + " by window " +
                   std::to_string(XJMODX.zoom_by_window));
}
int32_t background_redraw_running() { return fake_device_world().background_redraw; }
int32_t zoomed_to_extents() { return fake_device_world().zoomed_all; }
int32_t drawing_to_image() { return fake_device_world().to_image; }
int32_t IQHIDC(int32_t&) { return fake_device_world().band_pen; }
