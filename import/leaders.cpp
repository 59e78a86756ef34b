// Leaders of a read: a path and an arrow head.
#include "import/leaders.h"

#include <string>
#include <vector>

#include "database/engine_bridges.h"
#include "database/entity_ids.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "dwgread/dimensions.h"
#include "dwgread/entity_walk.h"
#include "import/blocks.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/import_steps.h"
#include "import/line_weights.h"
#include "import/points_lines.h"
#include "import/polylines.h"
#include "import/upcalls.h"
#include "runtime/engine_paths.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kMaxPathVertices = 48000;
constexpr int32_t kFlagSpline = 2;
constexpr int32_t kCurveSpline = 2, kCurvePolyline = 6;

// Whether the last DXFIN_LEADER_PATH made a line or a curve: a path that
// was not built (too short, refused, or taken back when its points ran out)
// gets no arrow, which would otherwise stand alone.
bool path_built = false;

// The arrow's values as the reader gives them.
struct Arrow {
  double point[3] = {0, 0, 0};
  double angles[3] = {0, 0, 0};
  double size = 0;
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, status = 0;
};

Arrow take_arrow() {
  Arrow a;
  dxfin_get_leader_arrow(a.point, a.angles[0], a.angles[1], a.angles[2], a.layer, a.pen, a.ltype, a.weight, a.size,
                         a.status);
  return a;
}

// A reference to the arrow block under the leader's layer and pen, drawn at
// once outside block definitions so that its box is known; the import's
// pen is made active again after it.
void add_arrow(const std::string& name, const Arrow& a, double* scales, double* angles) {
  int32_t layer = a.layer, pen = a.pen, ltype = a.ltype, weight = a.weight;
  SLINLA(layer);
  int32_t thick = ISET_LINETH(weight);
  set_current_line_state(pen, ltype, thick);
  LINPE1(pen);
  FixedText<256> text(name);
  double x = a.point[0], y = a.point[1], z = a.point[2];
  int32_t n = 0, mark = 0, none = 0;
  XJSS3(n, text, x, y, z, scales[0], scales[1], scales[2], angles[0], angles[1], angles[2], mark, none);
  if (n > 0 && DXF.in_block == 0) {
    int32_t mode = 0, work = 0;
    XJWS1(n, mode, work);
  }
  LINPE1(XJCML.pen_requested);
}

}  // namespace

void DXFIN_LEADER(int32_t& status) {
  DXFIN_LEADER_PATH(status);
  if (status == 0 && path_built) DXFIN_LEADER_ARROW_HEAD(status);
}

void DXFIN_LEADER_PATH(int32_t& status) {
  status = 0;
  path_built = false;
  static std::vector<double> vertices(3 * size_t(kMaxPathVertices));
  double angles[3] = {0, 0, 0};
  int32_t count = 0, layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0;
  dxfin_get_leader_path(angles, vertices.data(), count, layer, pen, ltype, weight, status, flags);
  if (status != 0) return;
  const int32_t type = (flags & kFlagSpline) != 0 && count >= 3 ? kCurveSpline : kCurvePolyline;
  if (count < 2) return;
  const int32_t thick = ISET_LINETH(weight);
  if (count == 2) {
    SLINLA(layer);
    XJCML.pen_requested = pen;
    XJCML.ltype_requested = ltype;
    XJCML.thick_requested = thick;
    int32_t pts[2] = {0, 0};
    DXF_ADD_LINE(vertices.data(), pts, status);
    path_built = status == 0;
    return;
  }
  // A point the database refuses leaves no curve but no failure either.
  const int32_t made = add_curve_through(vertices.data(), count, angles, type, layer, pen, ltype, thick);
  if (made == 1) status = 1;
  path_built = made == 0;
}

void DXFIN_LEADER_ARROW_HEAD(int32_t& status) {
  status = 0;
  int32_t arrow = dxfin_get_leader_arrow_kind();
  if (arrow == kArrowNone) return;
  if (arrow == kArrowDefault) DXFIN_LEADER_DEFAULT_ARROW(status);
  else DXFIN_LEADER_ARROW_BLOCK(arrow, status);
}

void DXFIN_LEADER_DEFAULT_ARROW(int32_t& status) {
  const Arrow a = take_arrow();
  double scales[3] = {a.size, a.size, 1.0};
  double angles[3] = {a.angles[0], a.angles[1], 0.0};
  // The program's arrow block is delivered in the program folder; like every
  // reference its name ends in "|", or the drawer could not resolve it.
  const std::string folder(XJPAWD.program_dir.view().substr(0, size_t(XJPAWD.program_dir_len)));
  add_arrow(folder + "DIMARR7|", a, scales, angles);
  status = 0;
}

void DXFIN_LEADER_ARROW_BLOCK(int32_t& arrow, int32_t& status) {
  const Arrow a = take_arrow();
  double scales[3] = {a.size, a.size, a.size};
  double angles[3] = {a.angles[0], a.angles[1], a.angles[2]};
  FixedText<256> base;
  int32_t length = 0, kind = ITYPE_INSERT, block = arrow, got = 0;
  GETDXF_DF3NAME(base, length, kind, block, got);
  const std::string folder(DXFDEFS.folder.view().substr(0, size_t(DXFDEFS.folder_length)));
  add_arrow(folder + safe_block_file_base(base.str()) + "|", a, scales, angles);
  status = 0;
}
