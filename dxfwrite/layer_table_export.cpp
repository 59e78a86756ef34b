// The engine's layers as the LAYER records of the output drawing, under
// their engine numbers, so that every entity names its layer by the number
// in its attribute word; a layer "0" always exists, and block definitions go
// on it.
#include <cstdint>
#include <string>

#include "database/layer_table.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/output_drawing.h"
#include "runtime/string_slots.h"
#include "text/line_weights.h"

void DXFOUT_LAYER_TABLES() {
  int32_t zero_layer = -1;
  for (int32_t i = 1; i <= XJLAY0.layer_count; ++i) {
    LayerRecord rec;
    read_layer_record(i, rec);
    const int32_t props = rec.props();
    int32_t ltype = props / 512, thickness = (props / 16) % 32, state = props % 16;
    if ((state & kLayerShown) == 0 && DXFOUT.skip_layer_off == 1) continue;
    const std::string name = rec.name().str();
    if (name == "0") zero_layer = i;
    // Hundredths of a millimetre, as the entities' line weights.
    int16_t weight = int16_t(XJLWID.weight(thickness) * 100 + 0.01);
    int32_t pen = rec.pen();
    put_cstring(1, name.c_str());
    wdxf_add_layer(i, pen, ltype, state, weight);
  }
  if (zero_layer < 0) {
    put_cstring(1, "0");
    int32_t index = 0, pen = 7, ltype = 1, state = 1;
    int16_t weight = 0;
    wdxf_add_layer(index, pen, ltype, state, weight);
    zero_layer = 0;
  }
  wdxf_set_block_layer(zero_layer);
}
