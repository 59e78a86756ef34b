// Points, lines and faces: the readers that stage a POINT, a LINE, a SOLID,
// a 3DFACE or a TRACE, the polygon and polyface meshes that give their faces
// one at a time, the POLYLINE header, and the accessors of the builders.
#include <cmath>
#include <new>
#include <vector>

#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/splines.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/plane_angles.h"
#include "runtime/trace.h"

StagedGeometry staged;
PolylineState polyline_state;

namespace {

struct MeshVertex {
  double p[3] = {0, 0, 0};
  int32_t flags = 0;
};

// The polygon mesh: two rows of N vertices (and the first row when closed in
// M), the row pair and column being given out.
struct PolygonMesh {
  std::vector<MeshVertex> current, next, first;
  int32_t m = 0, n = 0, closed_m = 0, closed_n = 0;
  int32_t rows_read = 0, pairs_done = 0, column = 0;
};
PolygonMesh mesh;

// The polyface mesh's vertices.
std::vector<MeshVertex> polyface;


// A point of the entity minus the block base offset.
void take_face_point(const dwgkit::Record& e, int32_t code, double out[3], const dwgkit::Point3& fallback = {}) {
  const dwgkit::Point3 p = e.point(code, fallback);
  out[0] = p.x - entity_walk.block_base[0];
  out[1] = p.y - entity_walk.block_base[1];
  out[2] = p.z - entity_walk.block_base[2];
}

void face_to_world(double p[3]) {
  if (staged_entity.ocs_active != 0) ocs_to_wcs_point(staged_entity.extrusion, p);
}

bool differs_from(const double a[3], const double b[3]) {
  return std::fabs(a[0] - b[0]) >= 1e-10 || std::fabs(a[1] - b[1]) >= 1e-10 || std::fabs(a[2] - b[2]) >= 1e-10;
}

void set_face_vertex(int32_t i, const double p[3], int32_t edge) {
  staged.face[i].x = p[0];
  staged.face[i].y = p[1];
  staged.face[i].z = p[2];
  staged.face[i].edge = edge;
}

// The four corners 10..13 of the entity (a missing fourth is the third).
void take_corners(const dwgkit::Record& e, double c[4][3]) {
  take_face_point(e, 10, c[0]);
  take_face_point(e, 11, c[1]);
  take_face_point(e, 12, c[2]);
  take_face_point(e, 13, c[3], e.point(12));
}

// Reads the mesh vertex in the buffer and moves on to the next entity.
MeshVertex take_vertex() {
  MeshVertex v;
  if (const dwgkit::Record* e = current_entity(); e != nullptr && e->kind == dwgkit::Kind::Vertex) {
    take_face_point(*e, 10, v.p);
    v.flags = int32_t(e->integer(70));
    read_next_entity();
  }
  return v;
}

void read_row(std::vector<MeshVertex>& row) {
  for (MeshVertex& v : row) v = take_vertex();
  ++mesh.rows_read;
}

void mesh_face(int32_t& count, int32_t& more) {
  PolygonMesh& g = mesh;
  const int32_t j = g.column;
  const int32_t j1 = j + 1 < g.n ? j + 1 : 0;
  const MeshVertex* corners[4] = {&g.current[size_t(j)], &g.next[size_t(j)], &g.next[size_t(j1)],
                                  &g.current[size_t(j1)]};
  count = 0;
  for (const MeshVertex* v : corners) {
    if (count > 0) {
      const double last[3] = {staged.face[count - 1].x, staged.face[count - 1].y, staged.face[count - 1].z};
      if (is_point_equal(last, v->p, 0) != 0) continue;
    }
    set_face_vertex(count++, v->p, 0);
  }
  if (count > 1) {
    const double first[3] = {staged.face[0].x, staged.face[0].y, staged.face[0].z};
    const double last[3] = {staged.face[count - 1].x, staged.face[count - 1].y, staged.face[count - 1].z};
    if (is_point_equal(first, last, 0) != 0) --count;
  }
  ++g.column;
  const int32_t columns = g.n - 1 + g.closed_n;
  const int32_t pairs = g.m - 1 + g.closed_m;
  more = 1;
  if (g.column < columns) return;
  ++g.pairs_done;
  if (g.pairs_done >= pairs) {
    more = 0;
    return;
  }
  g.current.swap(g.next);
  if (g.rows_read < g.m)
    read_row(g.next);
  else
    g.next = g.first;
  g.column = 0;
}

// A MESH entity, given out as a polyface mesh is: its vertices, and its faces
// as pieces of up to four corners (vertex index, and 1 when the edge from it
// to the next corner is not drawn). A face of five or more corners is a fan of
// triangles about its first corner, the fan's inner edges not drawn.
struct MeshCorner {
  size_t vertex = 0;
  int32_t hidden_edge = 0;
};
struct MeshEntity {
  std::vector<MeshVertex> vertices;
  std::vector<std::vector<MeshCorner>> pieces;
  size_t next = 0;  // the piece given out next
};
MeshEntity mesh_entity;

// The pieces of one face of n corners (indices checked by the caller).
void add_mesh_face(const std::vector<size_t>& corners) {
  std::vector<std::vector<MeshCorner>>& pieces = mesh_entity.pieces;
  const size_t n = corners.size();
  if (n <= 4) {
    std::vector<MeshCorner> piece;
    for (size_t c : corners) piece.push_back({c, 0});
    pieces.push_back(std::move(piece));
    return;
  }
  for (size_t i = 1; i + 1 < n; ++i) {
    const int32_t first_edge_hidden = i == 1 ? 0 : 1;      // corner 0 to corner i
    const int32_t closing_edge_hidden = i + 2 == n ? 0 : 1;  // corner i + 1 back to corner 0
    pieces.push_back({{corners[0], first_edge_hidden}, {corners[i], 0}, {corners[i + 1], closing_edge_hidden}});
  }
}

void mesh_entity_face(int32_t& count, int32_t& more) {
  count = 0;
  more = 0;
  MeshEntity& m = mesh_entity;
  if (m.next >= m.pieces.size()) return;
  for (const MeshCorner& c : m.pieces[m.next]) set_face_vertex(count++, m.vertices[c.vertex].p, c.hidden_edge);
  ++m.next;
  more = m.next < m.pieces.size() ? 1 : 0;
}

void polyface_face(int32_t& count, int32_t& more, int32_t& status) {
  count = 0;
  more = 0;
  const dwgkit::Record* e = current_entity();
  if (e != nullptr && e->kind == dwgkit::Kind::Mesh) {
    mesh_entity_face(count, more);
    return;
  }
  while (e != nullptr && e->kind == dwgkit::Kind::Vertex && (e->integer(70) & 64) != 0) {
    MeshVertex v;
    take_face_point(*e, 10, v.p);
    try {
      polyface.push_back(v);
    } catch (const std::bad_alloc&) {
      return;  // the mesh ends
    }
    e = read_next_entity();
  }
  if (e == nullptr || e->kind != dwgkit::Kind::Vertex) return;
  for (int32_t code = 71; code <= 74; ++code) {
    const int64_t number = e->integer(code, 0);
    if (number == 0) break;
    const int64_t index = number < 0 ? -number : number;
    if (index > int64_t(polyface.size())) {
      status = 1;
      read_next_entity();
      return;
    }
    set_face_vertex(count++, polyface[size_t(index - 1)].p, number < 0 ? 1 : 0);
  }
  e = read_next_entity();
  more = e != nullptr && e->kind == dwgkit::Kind::Vertex ? 1 : 0;
}

}  // namespace

void clear_polyline_carry_over() {
  polyline_state.solid_mark = 0;
  polyline_state.spline_as_polyline = 0;
  polyline_state.spline_as_polyline_fit = 0;
}

int32_t read_point() {
  staged.point[0] = staged.point[1] = staged.point[2] = 0.0;
  if (begin_entity_reader() == 2) return 2;
  // In block definitions and paper space only a block's first entity.
  if (entity_walk.entities_section == 0 && entity_walk.entities_fetched != 1) return 2;
  take_face_point(*current_entity(), 10, staged.point);
  check_entity_xdata();
  return 0;
}

int32_t read_line() {
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  if (e.kind == dwgkit::Kind::Ellipse) {
    ellipse_line(e, staged.line_start, staged.line_end);
  } else {
    take_face_point(e, 10, staged.line_start);
    take_face_point(e, 11, staged.line_end);
  }
  check_entity_xdata();
  end_entity_reader();
  return 0;
}

int32_t read_face(int32_t item) {
  staged.face_count = 0;
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  double c[4][3];
  take_corners(e, c);
  check_entity_xdata();
  if (item == ITYPE_SOLID) {
    for (auto& p : c) face_to_world(p);
    if (differs_from(c[3], c[2])) {
      set_face_vertex(0, c[0], 0);
      set_face_vertex(1, c[1], 0);
      set_face_vertex(2, c[3], 0);
      set_face_vertex(3, c[2], 0);
      staged.face_count = 4;
    } else {
      for (int32_t i = 0; i < 3; ++i) set_face_vertex(i, c[i], 0);
      staged.face_count = 3;
    }
  } else {
    const int32_t edges = int32_t(e.integer(70, 0));
    for (int32_t i = 0; i < 4; ++i) set_face_vertex(i, c[i], edges & (1 << i));
    staged.face_count = differs_from(c[3], c[0]) ? 4 : 3;
  }
  end_entity_reader();
  return 0;
}

int32_t read_trace() {
  staged.face_count = 0;
  if (begin_entity_reader() == 2) return 2;
  double c[4][3];
  take_corners(*current_entity(), c);
  check_entity_xdata();
  for (auto& p : c) face_to_world(p);
  set_face_vertex(0, c[0], 1);
  set_face_vertex(1, c[1], 2);
  set_face_vertex(2, c[3], 4);
  set_face_vertex(3, c[2], 8);
  staged.face_count = 4;
  end_entity_reader();
  return 0;
}

int32_t read_polyline_header() {
  // A fresh state first, then the reset's marks: in a drawing of version
  // code 7 or later a polyline's width decides its line weight (the
  // plain-width mark), whether the width is zero or constant.
  polyline_state = PolylineState{};
  reset_polyline_state();
  spline_state.degree = 3;
  if (begin_entity_reader() == 2) return 0;
  const dwgkit::Record& e = *current_entity();
  PolylineState& s = polyline_state;
  s.flags = int32_t(e.integer(70, 0));
  s.m_count = int32_t(e.integer(71, 0));
  s.n_count = int32_t(e.integer(72, 0));
  s.start_width = e.real(40, 0.0);
  s.end_width = e.real(41, 0.0);
  s.default_widths[0] = s.start_width;
  s.default_widths[1] = s.end_width;
  s.elevation = e.point(10).z - entity_walk.block_base[2];
  check_entity_xdata();
  const dwgkit::Record* first = read_next_entity();
  if (first == nullptr || first->kind == dwgkit::Kind::SeqEnd) return 0;
  if ((staged_entity.xdata_flags & 1) != 0 && dxfin_settings.create_ngas_from_attribs != 0) {
    // Reading the attributes ahead passes through the insert readers' staged
    // values; the polyline's own are put back afterwards.
    save_insert_state();
    READ_EXT_NGAS_TO_TEMP();
    restore_insert_state();
  }
  int32_t item = ITYPE_2DPOLYLINE;
  if ((s.flags & 8) != 0)
    item = ITYPE_3DPOLYLINE;
  else if ((s.flags & 16) != 0)
    item = ITYPE_POLYGON_MESH;
  else if ((s.flags & 64) != 0)
    item = ITYPE_POLYFACE_MESH;
  else if ((s.flags & 4) != 0)
    item = ITYPE_BSPLINE_CURVE;
  if ((s.flags & (8 | 16 | 64)) != 0) {
    s.ocs_applies = 0;
    staged_entity.ocs_active = 0;
  }
  s.vertex_ocs = staged_entity.ocs_active;
  s.closed = s.flags & 1;
  s.closed_in_n = (s.flags & 32) != 0 ? 1 : 0;
  if (s.start_width <= 1e-6 && s.end_width <= 1e-6) {
    if (drawing_marks.version_code >= 7) s.plain_width_mark = 1;
  } else if (std::fabs(s.start_width - s.end_width) < 1e-6) {
    s.constant_width_mark = 1;
    s.constant_width = s.start_width;
  } else {
    s.varying_width_mark = 1;
  }
  if (item == ITYPE_BSPLINE_CURVE && (s.constant_width_mark != 0 || s.varying_width_mark != 0))
    item = ITYPE_THICK_BSPLINE;
  end_entity_reader();
  return item;
}

void free_mesh_buffers() {
  mesh = PolygonMesh{};
  std::vector<MeshVertex>().swap(polyface);
  mesh_entity = MeshEntity{};
}

// MESH: the vertex count (92) and that many vertices (10), the face list's
// length (93) and its items (90): each face its corner count, then the
// corners' vertex indices from 0. The base mesh is drawn, whatever its
// subdivision level. A face whose corners run past the list or name no
// vertex is left out; the list ends at a corner count below 3.
int32_t read_mesh() {
  mesh_entity = MeshEntity{};
  if (begin_entity_reader() == 2) return 0;
  const dwgkit::Record& e = *current_entity();
  const dwgkit::GroupList& g = e.groups;
  // The mesh's own groups follow its subclass marker: before it, a 92 and
  // 310 groups may hold the entity's proxy graphics.
  size_t at = 0;
  for (size_t k = e.index_of(100); k < g.size(); k = e.index_of(100, k + 1))
    if (e.text_of(g[k]) == "AcDbSubDMesh") at = k;
  at = e.index_of(92, at);
  const int64_t vertex_count = at < g.size() ? dwgkit::group_integer(g[at]) : 0;
  try {
    for (++at; at < g.size() && int64_t(mesh_entity.vertices.size()) < vertex_count && g[at].code == 10; ++at) {
      MeshVertex v;
      for (int i = 0; i < 3; ++i) v.p[i] = g[at].point[i] - entity_walk.block_base[i];
      mesh_entity.vertices.push_back(v);
    }
    at = e.index_of(93, at);
    const int64_t list_length = at < g.size() ? dwgkit::group_integer(g[at]) : 0;
    std::vector<int64_t> list;
    for (++at; at < g.size() && int64_t(list.size()) < list_length && g[at].code == 90; ++at)
      list.push_back(dwgkit::group_integer(g[at]));
    const size_t vertices = mesh_entity.vertices.size();
    for (size_t i = 0; i < list.size();) {
      const int64_t n = list[i];
      if (n < 3 || int64_t(list.size() - i - 1) < n) break;
      std::vector<size_t> corners;
      for (int64_t k = 1; k <= n; ++k) {
        const int64_t index = list[i + size_t(k)];
        if (index < 0 || index >= int64_t(vertices)) break;
        corners.push_back(size_t(index));
      }
      if (int64_t(corners.size()) == n) add_mesh_face(corners);
      i += size_t(n) + 1;
    }
  } catch (const std::bad_alloc&) {
    ctrace_printf("MESH skipped: no memory for its faces\n");
    mesh_entity = MeshEntity{};
  }
  staged_entity.ocs_active = 0;
  check_entity_xdata();
  end_entity_reader();
  return mesh_entity.pieces.empty() ? 0 : ITYPE_POLYFACE_MESH;
}

void setup_polygon_mesh(int32_t& error) {
  mesh = PolygonMesh{};
  const PolylineState& s = polyline_state;
  const int64_t m = s.m_count, n = s.n_count;
  // The vertices must be there: a damaged count never sizes the buffers.
  const int64_t present = int64_t(count_following(dwgkit::Kind::Vertex));
  if (m < 2 || n < 2 || m * n > present) {
    ctrace_printf("polygon mesh %lld x %lld skipped: %lld vertices\n", static_cast<long long>(m),
                  static_cast<long long>(n), static_cast<long long>(present));
    error = 1;
    return;
  }
  try {
    mesh.m = int32_t(m);
    mesh.n = int32_t(n);
    mesh.closed_m = s.closed;
    mesh.closed_n = s.closed_in_n;
    mesh.current.resize(size_t(n));
    mesh.next.resize(size_t(n));
    read_row(mesh.current);
    if (mesh.closed_m != 0) mesh.first = mesh.current;
    read_row(mesh.next);
  } catch (const std::bad_alloc&) {
    mesh = PolygonMesh{};
    error = 1;
  }
}

void setup_polyface_mesh(int32_t& error) {
  try {
    polyface.clear();
    polyface.reserve(512);
  } catch (const std::bad_alloc&) {
    error = 1;
  }
}

void dxfin_get_point(double& x, double& y, double& z, int32_t& flags) {
  x = staged.point[0];
  y = staged.point[1];
  z = staged.point[2];
  flags = staged_entity.xdata_flags;
  clear_entity_xdata_flags();
}

void dxfin_get_line(double* points, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                    int32_t& flags) {
  double* s = staged.line_start;
  double* e = staged.line_end;
  // No line of zero length.
  if (std::fabs(s[0] - e[0]) < 1e-20 && std::fabs(s[1] - e[1]) < 1e-20 && std::fabs(s[2] - e[2]) < 1e-20)
    e[0] += 0.0001;
  for (int i = 0; i < 3; ++i) {
    points[i] = s[i];
    points[3 + i] = e[i];
  }
  get_entity_props(layer, pen, linetype, lineweight);
  flags = staged_entity.xdata_flags;
  clear_entity_xdata_flags();
}

void dxfin_get_face(int32_t& count, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                    int32_t& more, int32_t& status, int32_t& flags, int32_t& mpolygon, int32_t& mpolygon_value) {
  status = 0;
  more = 0;
  const int32_t item = get_current_itype();
  if (item == ITYPE_POLYGON_MESH) {
    if (mesh.m >= 2 && mesh.pairs_done < mesh.m - 1 + mesh.closed_m)
      mesh_face(count, more);
    else
      count = 0;
  } else if (item == ITYPE_POLYFACE_MESH) {
    polyface_face(count, more, status);
  } else {
    count = staged.face_count;
  }
  staged.face_count = count;
  int32_t ignored = 0;
  get_entity_props(layer, pen, ignored, lineweight);
  linetype = 0;
  flags = staged_entity.xdata_flags;
  mpolygon = staged_entity.mpolygon;
  mpolygon_value = staged_entity.mpolygon_value;
  clear_entity_xdata_flags();
}

void dxfin_get_face_vertex(int32_t& n, double& x, double& y, double& z, int32_t& edge) {
  if (n < 1 || n > 4) {
    x = y = z = 0.0;
    edge = 0;
    return;
  }
  const StagedFaceVertex& v = staged.face[n - 1];
  x = v.x;
  y = v.y;
  z = v.z;
  edge = v.edge;
}

void dxfin_get_face_props(int32_t& count, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                          int32_t& more, int32_t& status) {
  count = staged.face_count;
  int32_t ignored = 0;
  get_entity_props(layer, pen, ignored, lineweight);
  linetype = 0;
  more = 0;
  status = 0;
}
