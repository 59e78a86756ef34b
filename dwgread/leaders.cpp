// The LEADER reader: a path of at most 50 vertices with an optional hook
// line, and an arrow head that the import draws itself or takes from an
// arrow block, with the dimension style's arrow size, colour and blocks and
// the overrides of the entity's extended data.
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "dwgkit/drawing.h"
#include "dwgread/block_table.h"
#include "dwgread/dimensions.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/multiline_text.h"
#include "dwgread/staged_polyline.h"
#include "geometry/vectors.h"

StagedLeader staged_leader;

namespace {

constexpr double kLeadersDegreesPerRadian = 57.29577951308232;

// The arrow block of a leader drawn with an arrow: the DIMLDRBLK block, else
// the overrides' DIMBLK1 or DIMBLK block by name; "_none" takes the DIMBLK
// block instead. The block's index, or -1 when none is found.
int32_t leader_arrow_block(const DstyleOverrides& o) {
  const DimStyleValues& v = o.values;
  std::string name;
  int32_t index = -1;
  if (v.dimldrblk != 0) {
    index = find_block_by_handle(v.dimldrblk, name);
  } else if (!v.dimldrblk_name.empty()) {
    name = v.dimldrblk_name;
    index = find_block_by_name(name);
  } else if (!o.blk1_name.empty()) {
    name = o.blk1_name;
    index = find_block_by_name(name);
  } else if (!o.blk_name.empty()) {
    name = o.blk_name;
    index = find_block_by_name(name);
  }
  if (strcasecmp(name.c_str(), "_none") == 0) {
    std::string other;
    if (v.dimblk != 0) index = find_block_by_handle(v.dimblk, other);
    else if (!v.dimblk_name.empty()) index = find_block_by_name(v.dimblk_name);
    else index = -1;
  }
  return index;
}

// Two plane points equal within a billionth of their size.
bool near_point_2d(const double* a, const double* b) {
  const double scale = std::max({1.0, std::fabs(a[0]), std::fabs(a[1])});
  return std::fabs(a[0] - b[0]) <= 1e-9 * scale && std::fabs(a[1] - b[1]) <= 1e-9 * scale;
}

// The width of a leader's text annotation: the width the leader stores (41);
// else, as a DWG from 2010 on stores none, the extents width its MTEXT
// annotation (340) stores (42), else that text's widest line measured as the
// reader lays it out. 0 without a text.
double leader_text_width(const dwgkit::Record& leader) {
  const double stored = leader.real(41, 0);
  if (stored > 0 && std::isfinite(stored)) return stored;
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Handle h = leader.handle_at(340);
  const dwgkit::Record* text = d != nullptr && h != 0 ? d->find(h) : nullptr;
  if (text == nullptr || text->type != "MTEXT") return 0;
  const size_t end = std::min(text->index_of(101), text->groups.size());
  if (const size_t at = text->index_of(42); at < end) {
    const double extents = dwgkit::group_real(text->groups[at]);
    if (extents > 0 && std::isfinite(extents)) return extents;
  }
  return mtext_drawn_width(*text);
}

}  // namespace

void decide_leader_arrow(int32_t wanted) {
  StagedLeader& l = staged_leader;
  l.arrow_kind = kArrowNone;
  if (wanted == 0 || l.count < 2) return;
  double* v = l.vertices;
  double dx = 0, dy = 0, dz = 0, length = 0;
  NORMV(v[0], v[1], v[2], v[3], v[4], v[5], dx, dy, dz, length);
  NOGO();
  if (2.0 * l.arrow_size <= length) l.arrow_kind = kArrowDefault;
}

int32_t read_leader() {
  StagedLeader& l = staged_leader;
  l = StagedLeader{};
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  DstyleOverrides o;
  read_dstyle_overrides(e, dimension_style_values(e), o);
  const DimStyleValues& v = o.values;

  const int32_t arrowhead = int32_t(e.integer(71, 1));
  l.spline = e.integer(72, 0) == 1 ? 1 : 0;
  const int64_t declared = e.integer(76, 0);
  const double* base = entity_walk.block_base;
  size_t at = 0;
  while (l.count < kLeaderMaxVertices && int64_t(l.count) < declared) {
    at = e.index_of(10, at);
    if (at >= e.groups.size()) break;
    const dwgkit::Group& g = e.groups[at++];
    for (int k = 0; k < 3; ++k) l.vertices[3 * l.count + k] = g.point[k] - base[k];
    ++l.count;
  }
  entity_plane_angles(l.rotation, l.about_x, l.about_y);
  const double scale = std::fabs(v.dimscale) < 1e-10 || !std::isfinite(v.dimscale) ? 1.0 : v.dimscale;
  l.arrow_size = v.dimasz * scale;
  if (!(l.arrow_size >= 0.0001)) l.arrow_size = 0.001;
  std::copy(l.vertices, l.vertices + 3, l.arrow_point);
  decide_leader_arrow(arrowhead);
  if (v.dimclrd != 0) set_bylayer_colour(dimension_colour(v.dimclrd));
  if (l.arrow_kind != kArrowNone) {
    const int32_t block = leader_arrow_block(o);
    if (block >= 0) l.arrow_kind = block;
  }

  // The hook line: a vertex before the last one, one arrow size along the
  // horizontal direction away from it. A DXF file that flags the hook also
  // lists its vertex; that one is not added twice.
  if (e.integer(75, 0) != 0 && l.count >= 1) {
    const dwgkit::Point3 dir = e.point(211, {1, 0, 0});
    const double sign = e.integer(74, 0) != 0 ? 1.0 : -1.0;
    double* last = l.vertices + 3 * (l.count - 1);
    const double hook[3] = {last[0] + sign * dir.x * l.arrow_size, last[1] + sign * dir.y * l.arrow_size, 0.0};
    if (l.count < 2 || !near_point_2d(last - 3, hook)) {
      double* moved = last + 3;
      std::copy(last, last + 3, moved);
      std::copy(hook, hook + 3, last);
      ++l.count;
    }
  }
  // A text annotation above the line (DIMTAD not 0) stands on the hook
  // line: the line runs on under it by the text gap and the text's width,
  // away from the hook.
  if (e.integer(73, 3) == 0 && e.integer(75, 0) != 0 && v.dimtad != 0 && l.count >= 1 &&
      l.count <= kLeaderMaxVertices) {
    const double text_width = leader_text_width(e);
    if (text_width > 0) {
      const dwgkit::Point3 dir = e.point(211, {1, 0, 0});
      const double sign = e.integer(74, 0) != 0 ? -1.0 : 1.0, run = sign * (v.dimgap * scale + text_width);
      const double* last = l.vertices + 3 * (l.count - 1);
      double* under = l.vertices + 3 * l.count;
      under[0] = last[0] + run * dir.x;
      under[1] = last[1] + run * dir.y;
      under[2] = last[2] + run * dir.z;
      ++l.count;
    }
  }
  check_entity_xdata();
  end_entity_reader();
  return 0;
}

void dxfin_get_leader_path(double* angles, double* vertices, int32_t& count, int32_t& layer, int32_t& pen,
                           int32_t& linetype, int32_t& lineweight, int32_t& status, int32_t& flags) {
  const StagedLeader& l = staged_leader;
  angles[0] = l.rotation;
  angles[1] = l.about_x;
  angles[2] = l.about_y;
  count = l.count;
  std::copy(l.vertices, l.vertices + 3 * l.count, vertices);
  remove_duplicate_vertices(vertices, count);
  get_entity_props(layer, pen, linetype, lineweight);
  status = 0;
  flags = (staged_entity.xdata_flags & 1) + 2 * l.spline;
  clear_entity_xdata_flags();
}

int32_t dxfin_get_leader_arrow_kind() { return staged_leader.arrow_kind; }

void dxfin_get_leader_arrow(double* point, double& angle, double& about_x, double& about_y, int32_t& layer,
                            int32_t& pen, int32_t& linetype, int32_t& lineweight, double& size, int32_t& status) {
  const StagedLeader& l = staged_leader;
  std::copy(l.arrow_point, l.arrow_point + 3, point);
  angle = l.rotation;
  if (l.count >= 2) {
    const double axis[3] = {0, 0, 1}, x_axis[3] = {1, 0, 0};
    const double back[3] = {l.vertices[0] - l.vertices[3], l.vertices[1] - l.vertices[4],
                            l.vertices[2] - l.vertices[5]};
    if (back[0] != 0 || back[1] != 0 || back[2] != 0)
      angle += signed_angle_about_axis(axis, x_axis, back) * kLeadersDegreesPerRadian;
  }
  about_x = l.about_x;
  about_y = l.about_y;
  get_entity_props(layer, pen, linetype, lineweight);
  size = l.arrow_size;
  status = 0;
}
