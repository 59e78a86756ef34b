// The mark-up polylines: the mark-up tools build their sketches, boxes,
// leaders and text borders in the shared vertex buffer, so that the import's
// polyline builders turn them into entities as if read from a drawing.
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/staged_polyline.h"
#include "graphics/upcalls.h"

void get_markup_or_entity_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                                double& width) {
  if (markup_drawing_flag() != 0) {
    use_markup_layer();
    layer = get_entity_layer();
    pen = 1;
    linetype = 0;
    lineweight = -1;
    polyline_state.plain_width_mark = 1;
    polyline_state.constant_width_mark = 1;
  } else {
    get_entity_props(layer, pen, linetype, lineweight);
  }
  width = polyline_state.constant_width;
}
