#include "import/reader_builders.h"

#include <cstdlib>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "dwgread/raster_images.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/line_weights.h"
#include "text/line_state.h"

namespace {
constexpr int32_t kKeep = -1, kKeepWeight = -5;

// Two vertex words at one place: the same point, or points of equal
// coordinates.
bool same_place(int32_t a, int32_t b) {
  if (std::abs(a) == std::abs(b)) return true;
  double pa[3], pb[3];
  int32_t na = std::abs(a), nb = std::abs(b);
  GETXYZ(na, pa);
  GETXYZ(nb, pb);
  return pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2];
}

// The outline of a wipe-out as its plane keeps it: the point numbers in
// order, closed on the first; a vertex repeating the one before it (a
// boundary that the file closes and the reader closes once more) is left
// out. Empty when the reader could not add one of the points (a word 0).
std::vector<int32_t> wipeout_outline(const int32_t* words, int32_t count) {
  std::vector<int32_t> outline;
  for (int32_t i = 0; i < count; ++i) {
    if (words[i] == 0) return {};
    if (!outline.empty() && same_place(outline.back(), words[i])) continue;
    outline.push_back(words[i]);
  }
  if (outline.size() < 2) return outline;
  if (same_place(outline.back(), outline.front())) outline.back() = outline.front();
  else outline.push_back(outline.front());
  return outline;
}

// The corners of a closed outline: its words less the closing one.
size_t corners_of(const std::vector<int32_t>& outline) {
  return outline.size() > 1 && outline.back() == outline.front() ? outline.size() - 1 : outline.size();
}

}  // namespace

void SYMBOL_SET_PROPS(int32_t& layer, int32_t& pen, int32_t& ltype, int32_t& weight) {
  int32_t n = 0, ierr = 0;
  SYMINC(ierr, n);
  if (ierr != 0) return;
  GSTSTR(n);
  CLEAR_SYM_VARS();
  if (layer != kKeep) SLINLA(layer);
  int32_t cur_pen = 0, cur_ltype = 0, cur_thick = 0;
  current_line_state(cur_pen, cur_ltype, cur_thick);
  if (pen != kKeep) cur_pen = pen;
  if (ltype != kKeep) cur_ltype = ltype;
  if (weight != kKeepWeight) cur_thick = ISET_LINETH(weight);
  set_current_line_state(cur_pen, cur_ltype, cur_thick);
  SymbolRecord& r = XJTEXT.rec;
  r.word(symbol_word::kLayer) = IPACK_LAYER_LINTYP();
  r.word(symbol_word::kPen) = IPACK_PEN_LINETH();
  PSTSTR(n);
  XJTEXT.current = n;
}

void DXFIN_LINE2(int32_t& p1, int32_t& p2, int32_t& line) {
  line = 0;
  if (p1 == p2) return;
  double xyz[6] = {};
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0;
  dxfin_get_line(xyz, layer, pen, ltype, weight, flags);
  SLINLA(layer);
  int32_t thick = ISET_LINETH(weight);
  int32_t pts[2] = {p1, p2}, msg = 0, draw = 0, made = 0, ierr = 0;
  ADDLN1(pts, pen, ltype, thick, msg, draw, made, ierr);
  if (ierr != 0 || made <= 0) return;
  DXF.last_kind = kLine;
  DXF.last_entity = made;
  line = made;
}

void DXFIN_WIPEOUT(int32_t& status) {
  status = 0;
  int32_t n = 0, ierr = 0;
  PLAINC(ierr, n);
  if (ierr != 0) {
    status = 1;
    return;
  }
  GSTPLA(n);
  int32_t solid = 1, flags = 0, option = 0;
  GSET_HAT_PROPS(solid, flags, option);
  std::vector<int32_t> words(size_t(last_clip_vertex_count()) + 1);
  int32_t count = 0, xdata = 0;
  dxfin_get_wipeout(words.data(), int32_t(words.size()), count, xdata);
  const std::vector<int32_t> outline = wipeout_outline(words.data(), count);
  // Fewer than three corners mask no area, and an outline missing a point
  // is not the wipe-out's: the number is given back.
  if (corners_of(outline) < 3) {
    if (outline.empty() && count > 0) status = 1;
    PLADEC(n);
    return;
  }
  PlaneRecord& r = XJPLAN.rec;
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = r.dbl(plane_word::kExtents + 2 * i);
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t word : outline) {
    LPTSTO(word, cell);
    int32_t p = std::abs(word);
    GSETPL(p, n);
    double xyz[3];
    GETXYZ(p, xyz);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
  }
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  DXF.last_kind = kPlane;
  DXF.last_entity = n;
  PSTPLA(n);
  redraw_state.has_wipeouts = 1;
  attach_extra_data(flags | xdata, DXF.last_kind, n);
}
