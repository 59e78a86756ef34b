// Solids, traces, 3-D faces, mesh polygons and wide polyline pieces as planes.
// Each polygon the reader stages becomes one plane whose vertex list holds
// its distinct points (closed polygons repeat the first one at the end); the
// visible edges become lines, sharing their points with the plane.
#include "import/planes.h"

#include <algorithm>
#include <vector>

#include "database/add_points_lines.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dwgread/entity_walk.h"
#include "dwgread/staged_entities.h"
#include "geometry/half_words.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/extra_data.h"
#include "import/hatches.h"
#include "import/line_weights.h"
#include "import/points_lines.h"
#include "runtime/fixed_text.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kMaxPlaneVertices = 288000;
// Fill options that mark a wipe-out plane (from the extended data).
constexpr int32_t kWipeoutFill = 12, kWipeoutFrameFill = 15;

// 3-D faces and meshes: every vertex says whether the edge from it is drawn.
bool in_face_group(int32_t item) {
  return item == ITYPE_3DFACE || item == ITYPE_POLYGON_MESH || item == ITYPE_POLYFACE_MESH;
}
// Polygons closed by repeating their first point.
bool in_closing_group(int32_t item) {
  return in_face_group(item) || item == ITYPE_TRACE || item == kPlaneWideSegment;
}
bool is_wide_piece(int32_t item) { return item == kPlaneWideSegment || item == kPlaneWideSplinePiece; }

// The polygon as the reader gives it.
struct Polygon {
  int32_t count = 0, layer = 0, pen = 0, ltype = 0, weight = 0, more = 0, status = 0, flags = 0;
  int32_t mesh_flag = 0, mesh_size = 0;
};

Polygon next_polygon(int32_t item) {
  Polygon p;
  if (is_wide_piece(item))
    dxfin_get_face_props(p.count, p.layer, p.pen, p.ltype, p.weight, p.more, p.status);
  else
    dxfin_get_face(p.count, p.layer, p.pen, p.ltype, p.weight, p.more, p.status, p.flags, p.mesh_flag,
                   p.mesh_size);
  return p;
}

struct Vertex {
  double xyz[3] = {0, 0, 0};
  int32_t edge = 0;
};

Vertex face_vertex(int32_t v) {
  Vertex out;
  dxfin_get_face_vertex(v, out.xyz[0], out.xyz[1], out.xyz[2], out.edge);
  return out;
}

// The edge between two vertices as a line; its two point numbers, or false
// when a point was refused.
bool add_edge(const Vertex& a, const Vertex& b, int32_t pts[2]) {
  double xyz[6] = {a.xyz[0], a.xyz[1], a.xyz[2], b.xyz[0], b.xyz[1], b.xyz[2]};
  int32_t status = 0;
  DXF_ADD_LINE(xyz, pts, status);
  return status == 0;
}

// Walks the polygon's vertices: adds the edges that are drawn as lines and
// collects the plane's points (a point equal to the one before is dropped).
// False when the database refused a point.
bool collect_points(int32_t item, int32_t count, std::vector<int32_t>& points) {
  const bool face_group = in_face_group(item);
  // A plot file's fills and a mark-up edit file's areas (wipe-outs,
  // highlights, leaders, the planes of sketches) have no edge lines.
  const bool plot = DXF.plot_file_mode != 0 || DXF.markup_edits == 2;
  auto append = [&points](int32_t p) {
    if (points.empty() || points.back() != p) points.push_back(p);
  };
  Vertex first, previous;
  for (int32_t v = 1; v <= count; ++v) {
    const Vertex vertex = face_vertex(v);
    const bool edge = v >= 2 && (face_group ? previous.edge == 0 : !plot);
    if (edge) {
      int32_t pts[2] = {0, 0};
      if (!add_edge(previous, vertex, pts)) return false;
      append(pts[1]);
    } else {
      double xyz[3] = {vertex.xyz[0], vertex.xyz[1], vertex.xyz[2]};
      int32_t point = 0, one = 1, refused = 0, lookback = 0;
      DXF_ADDPNT(xyz, &point, one, refused, lookback);
      if (refused != 0) return false;
      append(point);
    }
    if (v == 1) first = vertex;
    previous = vertex;
  }
  // The closing edge.
  if (count >= 2) {
    const bool closes = face_group ? previous.edge == 0 && points.size() > 1 && points.back() != points.front()
                                   : !plot;
    int32_t pts[2] = {0, 0};
    if (closes && !add_edge(previous, first, pts)) return false;
  }
  return true;
}

// Writes the plane's vertex list, enters the plane in its points' user lists
// and widens its extents by them.
void store_vertices(int32_t n, const std::vector<int32_t>& points) {
  PlaneRecord& r = XJPLAN.rec;
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = r.dbl(plane_word::kExtents + 2 * i);
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t p : points) {
    int32_t point = p;
    LPTSTO(point, cell);
    GSETPL(point, n);
    double xyz[3];
    GETXYZ(point, xyz);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
  }
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
}

// Outside block definitions, and in paper-space ones, entities keep their
// attributes; a model-space block definition's do not.
bool keeps_attributes() { return DXF.in_block == 0 || DXF.paper_space_mode == 2; }

}  // namespace

void apply_xdata_marks(int32_t n) {
  XdataPlaneMarks& marks = xdata_plane_marks;
  if (marks.wipeout == 0 && marks.fill == 0 && marks.hatch_scale_set == 0) return;
  GSTPLA(n);  // the extended data may have used the buffer
  PlaneRecord& r = XJPLAN.rec;
  if (marks.wipeout == 1 || marks.wipeout == 2 || marks.fill != 0) {
    int32_t word = 0, zero = 0;
    int32_t fill = marks.fill != 0 ? marks.fill : marks.wipeout == 1 ? kWipeoutFill : kWipeoutFrameFill;
    PACK(word, fill, zero);
    r.word(plane_word::kFill) = word;
    PSTPLA(n);
    marks.wipeout = 0;
    marks.fill = 0;
  }
  if (marks.hatch_scale_set != 0) apply_xdata_hatch_scale(n);
}

void SET_HATCH_TYPE(int32_t& item, int32_t& type, int32_t& second) {
  const bool filled_piece = item == ITYPE_SOLID || item == ITYPE_TRACE || is_wide_piece(item);
  // A drawing's solids and traces (the filled arrowheads of its dimensions
  // and leaders among them) and the wide segments of its polylines are
  // filled areas while its fill switch is on, as the drawing shows them;
  // their edges are added as lines all the same.
  type = filled_piece && (DXF.plot_file_mode != 0 || DXFHDR.fillmode != 0) ? 1 : 0;
  second = 0;
}

void TAG_AS_THICK_LINE(int32_t& plane) {
  if (!keeps_attributes()) return;
  // The key is looked up again when the attribute names were cleared since.
  static int32_t key = 0;
  FixedText<kNgaNameSize> name("VW_TL");
  if (key <= 0 || key > XJLPTX.name_count || XJNGNM.name(key).view() != name.view()) {
    int32_t length = 5;
    key = INIT_NGA(name, length);
  }
  if (key <= 0) return;
  int32_t kind = kPlane, length = 1;
  FixedText<1> one("1");
  PUTNGA(kind, plane, key, one, length);
}

void DXFIN_PLANES(int32_t& item, int32_t& status) {
  status = 0;
  const bool closing = in_closing_group(item);
  int32_t mesh_word = 0;
  std::vector<int32_t> points;
  for (;;) {
    int32_t n = 0, ierr = 0;
    PLAINC(ierr, n);
    if (ierr != 0) {
      status = 1;
      return;
    }
    GSTPLA(n);
    const Polygon p = next_polygon(item);
    if (p.mesh_flag != 0) mesh_word = 2 * p.mesh_size + 1;
    if (p.status != 0) {
      PLADEC(n);
      return;
    }
    const int32_t count = std::clamp(p.count, 0, 4);
    points.clear();
    if (count >= 2) {
      int32_t weight = p.weight, layer = p.layer, pen = p.pen, ltype = p.ltype;
      int32_t thick = ISET_LINETH(weight);
      SLINLA(layer);
      XJCML.pen_requested = pen;
      XJCML.ltype_requested = ltype;
      XJCML.thick_requested = thick;
      if (!collect_points(item, count, points)) {
        PLADEC(n);
        status = 1;
        return;
      }
      set_current_line_state(pen, ltype, thick);
    }
    // A polygon of fewer than 3 distinct points keeps only its edges.
    if (count < 3 || points.size() < 3) {
      PLADEC(n);
      if (p.more == 0) return;
      continue;
    }
    if (closing && points.back() != points.front()) points.push_back(points.front());
    if (points.size() > size_t(kMaxPlaneVertices)) points.resize(size_t(kMaxPlaneVertices));
    PlaneRecord& r = XJPLAN.rec;
    r.word(plane_word::kSpare) = mesh_word;
    r.word(plane_word::kPen) = std::max(IPACK_PEN_LINETH(), 0);
    r.word(plane_word::kLayer) = IPACK_LAYER_LINTYP();
    int32_t type = 0, second = 0, fill = 0, code = item;
    SET_HATCH_TYPE(code, type, second);
    PACK(fill, type, second);
    r.word(plane_word::kFill) = fill;
    r.set_dbl(plane_word::kPatternScale, 1.0);
    store_vertices(n, points);
    DXF.last_kind = kPlane;
    DXF.last_entity = n;
    PSTPLA(n);
    if (item == kPlaneWideSegment) TAG_AS_THICK_LINE(n);
    attach_extra_data(p.flags, kPlane, n);
    apply_xdata_marks(n);
    if (p.more == 0) return;
  }
}
