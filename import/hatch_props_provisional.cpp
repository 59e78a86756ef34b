// PROVISIONAL: import/ stand-in: the hatch builder's own plane properties replace it.
// Until they are built a plane takes the staged hatch's frame angles, layer,
// pen and thickness, opaque, as a solid fill of option 12 (the fill of an
// unset density) with scale 1 and angle 0, whatever its pattern.
#include <algorithm>

#include "database/entity_records.h"
#include "database/extents.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/plane_boundary.h"
#include "dwgread/hatch.h"
#include "geometry/half_words.h"
#include "import/builders.h"
#include "import/line_weights.h"
#include "text/line_state.h"

void GSET_HAT_PROPS(int32_t&, int32_t& flags, int32_t& option) {
  PlaneRecord& r = XJPLAN.rec;
  double ext[6];
  SETMAX(ext);
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  double angles[3] = {0, 0, 0}, angle = 0, half_spacing = 0;
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, pattern = 0, second = 0, fill = 0;
  dxfin_get_hatch_symbol(angles, layer, pen, ltype, weight, flags, pattern, second, angle, half_spacing, fill);
  for (int32_t i = 0; i < 3; ++i) r.set_dbl(plane_word::kFrame + 2 * i, angles[i]);
  VTPLA1();
  SLINLA(layer);
  int32_t thick = ISET_LINETH(weight);
  set_current_line_state(pen, ltype, thick);
  int32_t attr = IPACK_LAYER_LINTYP(), opaque = 1;
  PUTOPA(attr, opaque);
  r.word(plane_word::kLayer) = attr;
  r.word(plane_word::kPen) = std::max(IPACK_PEN_LINETH(), 0);
  option = 12;
  int32_t word = 0, no_pattern = 0;
  PACK(word, option, no_pattern);
  r.word(plane_word::kFill) = word;
  r.word(plane_word::kHatch) = 0;
  r.set_dbl(plane_word::kPatternScale, 1.0);
}
