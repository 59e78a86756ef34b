#pragma once
// Fakes of the upper services that the layer table and the layer states call
// (mark-up state, import, views, display, device layer, Layers dialog, pen
// map). Tests script the answers and read the calls, in order, from
// layer_fake_log(), which is the log the view services' fakes (the redraw,
// the shaded view, the view-changed flag, flushing) write to as well.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/fakes/view_fake_log.h"

inline std::vector<std::string>& layer_fake_log() { return view_fake_log(); }

struct LayerServicesFake {
  // Scripted answers.
  int32_t page_count = 1;            // pages of the current document
  int32_t attribute_key = 7;         // what INIT_NGA returns
  int32_t reading_entities = 0;      // import flags
  int32_t extra_data_point = 0;
  int32_t render_mode = 0;           // IMODE_RENDER
  int32_t dialog_result = -1;        // layers_dialog: 0 OK, -1 cancel
  std::vector<int32_t> dialog_flags;  // on flags the dialog answers with
  int32_t dialog_chosen = -1;        // layer state the dialog reports as chosen
  // Mark-up state kept by the fake.
  int32_t markup_layer = -1;
  int32_t markup_layer_exists = 0;
  int32_t windows_markup_layer = -1;
  // What was called.
  int32_t dialog_count = 0;                  // count the dialog was given
  int32_t dialog_chosen_in = 0;              // chosen the dialog was given
};
// Defined here, so that fakes of other owners that read it link without the
// documents fake that sets it.
inline LayerServicesFake layer_services_fake;
