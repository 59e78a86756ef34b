// The readers of LWPOLYLINE, 2-D POLYLINE (with its VERTEX entities) and
// MLINE (one polyline per element of its style, each in the element's
// colour and line type): each stages its vertices in the shared vertex
// buffer (less the
// block base, in world coordinates), with bulges, widths, the closing copy
// of the first vertex and the width marks that decide how the pieces are
// built. The kit's records are read as they stand: a damaged vertex count
// never sizes anything.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "dwgkit/readers.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_polyline.h"
#include "runtime/plane_angles.h"
#include "runtime/trace.h"

namespace {

constexpr int32_t kClosedFlag = 0x200, kConstantWidthFlag = 0x4, kBulgesFlag = 0x10, kWidthsFlag = 0x20;

bool same_point(const BufferVertex& a, const BufferVertex& b) {
  const double p[3] = {a.x, a.y, a.z}, q[3] = {b.x, b.y, b.z};
  return is_point_equal(p, q, 0) != 0;
}

// A straight segment below the bulge threshold stores no bulge.
double significant_bulge(double b) { return std::fabs(b) > dxfin_settings.bulge_min_val ? b : 0.0; }

// Makes room for count + extra entries of a known vertex count; false (the
// entity skipped) when memory runs out.
bool allocate_for(size_t count, int32_t extra) {
  if (count > size_t(kPolylineBatch) * 16384 ||
      alloc_vertex_buffer_direct(int32_t(count) + extra) == 0) {
    ctrace_printf("polyline of %zu vertices skipped: no memory for its vertices\n", count);
    return false;
  }
  return true;
}

// When closed and the last entry differs from the first, a copy of the
// first is appended; the last entry's bulge becomes 0.
void close_entries() {
  int32_t& n = vertex_buffer_count();
  BufferVertex* v = vertex_buffer_data();
  if (n == 0) return;
  if (polyline_state.closed != 0 && !same_point(v[0], v[n - 1])) {
    if (vertex_buffer_reserve() == 0) return;
    v = vertex_buffer_data();
    v[n] = v[0];
    ++n;
  }
  v[n - 1].bulge = 0.0;
}

// The version-7 line-weight rule: a polyline without width drawn by the
// entity's own weight.
void apply_lineweight_rule() {
  PolylineState& s = polyline_state;
  if (drawing_marks.version_code < 7 || s.constant_width != 0.0) return;
  const int32_t w = staged_entity.lineweight;
  if (w == -4 || w == -1) {
    staged_entity.lineweight = -1;
    s.plain_width_mark = 0;
  } else if (w >= 1) {
    s.plain_width_mark = 0;
  }
}

// The OCS angles of the entity's plane (its arcs are built in it); 0 when
// the plane is the world's.
int32_t plane_angles() {
  StagedEntity& e = staged_entity;
  if (e.ocs_active == 0) return 0;
  return ocs_arc_to_wcs(e.extrusion, 0.0, e.ocs_angles[1], e.ocs_angles[2], e.ocs_angles[0], e.z_angle,
                        e.x_angle);
}

// The entity's plane: the OCS angles, and every entry into world
// coordinates.
void entries_to_world() {
  StagedEntity& e = staged_entity;
  if (e.ocs_active == 0) return;
  const int32_t plane = plane_angles();
  BufferVertex* v = vertex_buffer_data();
  for (int32_t i = 0; i < vertex_buffer_count(); ++i) {
    double p[3] = {v[i].x, v[i].y, v[i].z};
    ocs_to_wcs_point(e.extrusion, p);
    v[i].x = p[0];
    v[i].y = p[1];
    v[i].z = p[2];
  }
  if (plane == 0) e.ocs_active = 0;
}

// The special shapes of "UseSpecPolyWidths"; the reader's result.
int32_t special_shape(int32_t result) {
  if (dxfin_settings.use_spec_poly_widths == 0) return result;
  const int32_t n = vertex_buffer_count();
  if (stage_donut_hatch(polyline_state.closed, n) == ITYPE_HATCH) return ITYPE_HATCH;
  if (stage_wide_segment_trace(polyline_state.closed, n, polyline_state.width_pair) == ITYPE_TRACE)
    return ITYPE_TRACE;
  return result;
}

}  // namespace

int32_t read_lwpolyline() {
  vertex_buffer_cursor() = 0;
  reset_polyline_state();
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  const dwgkit::LwPolyline p = dwgkit::read_lwpolyline(e);
  PolylineState& s = polyline_state;
  const double* base = entity_walk.block_base;

  int32_t flags = 0;
  if (p.closed) flags |= kClosedFlag;
  if (p.constant_width != 0.0) flags |= kConstantWidthFlag;
  if (p.has_bulges) flags |= kBulgesFlag;
  if (p.has_widths) flags |= kWidthsFlag;
  s.elevation = p.elevation - base[2];
  s.raw_flags = flags;
  s.closed = (flags & kClosedFlag) != 0 ? 1 : 0;
  s.constant_width_mark = (flags & kConstantWidthFlag) != 0 ? 1 : 0;
  s.width_pair[0] = s.width_pair[1] = 0.0;
  if (s.constant_width_mark != 0) {
    s.constant_width = p.constant_width;
    s.width_pair[0] = s.width_pair[1] = p.constant_width;
  } else {
    s.varying_width_mark = (flags & kWidthsFlag) != 0 ? 1 : 0;
  }

  if (!allocate_for(p.vertices.size(), 1)) return 2;
  if (s.varying_width_mark != 0) s.constant_width = 0.0;
  const bool bulges = (flags & kBulgesFlag) != 0, widths = (flags & kWidthsFlag) != 0;
  double smallest = 10000.0, largest = 0.0;
  BufferVertex* v = vertex_buffer_data();
  int32_t n = 0;
  for (const dwgkit::PolyVertex& pv : p.vertices) {
    BufferVertex& out = v[n];
    out = BufferVertex{};
    out.x = pv.x - base[0];
    out.y = pv.y - base[1];
    out.z = s.elevation;
    if (bulges) out.bulge = pv.bulge;
    if (widths) {
      out.start_width = pv.start_width;
      out.end_width = pv.end_width;
      smallest = std::fmin(smallest, std::fmin(out.start_width, out.end_width));
      largest = std::fmax(largest, std::fmax(out.start_width, out.end_width));
    }
    if (n > 0 && same_point(v[n - 1], out)) v[n - 1].bulge = 0.0;
    ++n;
  }
  vertex_buffer_count() = n;
  if (widths && n == 2) {
    s.width_pair[0] = v[0].start_width;
    s.width_pair[1] = v[0].end_width;
  }
  if (s.varying_width_mark != 0) {
    s.constant_width = smallest;
    if (largest - smallest < 0.01) {
      s.varying_width_mark = 0;
      s.constant_width_mark = 1;
    }
  }
  check_entity_xdata();
  close_entries();
  if (s.constant_width > 0.0) s.plain_width_mark = 1;
  apply_lineweight_rule();
  end_entity_reader();
  // Into the world first: a donut or trace of a mirrored plane is staged
  // where it lies.
  entries_to_world();
  return special_shape(0);
}

int32_t read_polyline_vertex(BufferVertex& entry, int32_t& flags, int32_t& error) {
  PolylineState& s = polyline_state;
  entry = BufferVertex{};
  entry.z = s.elevation;
  const dwgkit::Record* e = current_entity();
  if (e == nullptr || e->kind != dwgkit::Kind::Vertex) return 1;
  const double* base = entity_walk.block_base;
  const dwgkit::Point3 p = e->point(10);
  entry.x = p.x - base[0];
  entry.y = p.y - base[1];
  // The vertices of a 2-D polyline lie at its elevation; a 3-D polyline's
  // have their own z.
  entry.z = (s.flags & 8) != 0 ? p.z - base[2] : s.elevation;
  // A vertex without widths of its own takes the POLYLINE's default widths.
  s.previous_start_width = s.start_width;
  s.start_width = e->find(40) != nullptr ? e->real(40) : s.default_widths[0];
  if (std::fabs(s.start_width - s.previous_start_width) > 1e-10) s.width_changed = 1;
  s.previous_end_width = s.end_width;
  s.end_width = e->find(41) != nullptr ? e->real(41) : s.default_widths[1];
  if (std::fabs(s.end_width - s.previous_end_width) > 1e-10) s.width_changed = 1;
  entry.start_width = s.start_width;
  entry.end_width = s.end_width;
  if (s.constant_width_mark == 0 && std::fabs(s.end_width - s.previous_end_width) > 1e-10) {
    s.width_changed = 1;
    s.constant_width = s.end_width;
    if (s.end_width > 0.0 || drawing_marks.version_code > 6) s.plain_width_mark = 1;
  }
  entry.bulge = significant_bulge(e->real(42));
  flags |= int32_t(e->integer(70));
  const dwgkit::Record* next = read_next_entity();
  const bool end = next == nullptr || next->kind != dwgkit::Kind::Vertex;
  if (next == nullptr) {
    report_kit_error(-3324);
    error = 1;
  }
  if (s.vertex_ocs != 0) {
    double q[3] = {entry.x, entry.y, entry.z};
    ocs_to_wcs_point(staged_entity.extrusion, q);
    entry.x = q[0];
    entry.y = q[1];
    entry.z = q[2];
    if (end) s.vertex_ocs = 0;
  }
  return end ? 1 : 0;
}

int32_t read_2d_polyline() {
  PolylineState& s = polyline_state;
  vertex_buffer_cursor() = 0;
  if (staged_entity.xdata_flags != 0) staged_entity.xdata_flags = 32;
  s.special_width = 0;
  vertex_buffer_free();
  if (vertex_buffer_reserve() == 0) {
    ctrace_printf("polyline skipped: no memory for its vertices\n");
    return 2;
  }
  int32_t flags = 0, error = 0;
  for (;;) {
    int32_t& n = vertex_buffer_count();
    BufferVertex entry;
    const int32_t end = read_polyline_vertex(entry, flags, error);
    BufferVertex* v = vertex_buffer_data();
    if (n > 0 && same_point(v[n - 1], entry)) {
      v[n - 1].bulge = entry.bulge;
    } else {
      v[n] = entry;
      if (n == 0) {
        s.width_pair[0] = entry.start_width;
        s.width_pair[1] = entry.end_width;
      }
      ++n;
    }
    if (vertex_buffer_reserve() == 0) {
      ctrace_printf("polyline skipped: no memory for its vertices\n");
      vertex_buffer_free();
      return 2;
    }
    if (end != 0) break;
  }
  if (s.closed != 0 && vertex_buffer_count() > 0) {
    BufferVertex* v = vertex_buffer_data();
    int32_t& n = vertex_buffer_count();
    v[n] = v[0];
    v[n].bulge = 0.0;
    ++n;
  }
  set_entity_pen_from_colour(-1, 1);
  set_entity_linetype_from_entity(staged_entity.linetype);
  plane_angles();
  return special_shape(0);
}

namespace {

constexpr size_t kMaxMLineElements = 16;  // a style holds at most 16 elements

// The colour and line type that the multi-line's style gives element k,
// where the style names them (an element by layer or by block keeps the
// multi-line's own).
void mline_element_style(const dwgkit::Record& e, int32_t k) {
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Record* style = d != nullptr ? d->find(e.handle_at(340)) : nullptr;
  if (style == nullptr || style->kind != dwgkit::Kind::MLineStyle) return;
  int32_t index = -1;
  for (size_t g = style->index_of(71); g < style->groups.size(); ++g) {
    const dwgkit::Group& group = style->groups[g];
    if (group.code == 49) ++index;
    if (index != k) continue;
    if (group.code == 62) {
      const int32_t colour = int32_t(dwgkit::group_integer(group));
      if (colour >= 1 && colour <= 255) set_entity_pen_from_colour(colour, 1);
    } else if (group.code == 6) {
      const std::string name(style->text_of(group));
      if (strcasecmp(name.c_str(), "BYLAYER") != 0 && strcasecmp(name.c_str(), "BYBLOCK") != 0)
        set_entity_linetype_from_entity(linetype_index_by_name(name));
    }
  }
}

}  // namespace

int32_t read_mline() {
  PolylineState& s = polyline_state;
  EntityWalkState& walk = entity_walk;
  vertex_buffer_cursor() = 0;
  const int32_t varying = s.varying_width_mark, closed = s.closed;
  reset_polyline_state();
  s.varying_width_mark = varying;
  s.closed = closed;
  // A fresh MLINE starts at its first element; the walk gives it again for
  // each further one.
  if (walk.mline_element >= walk.mline_elements) walk.mline_element = walk.mline_elements = 0;
  const int32_t element = walk.mline_element;
  walk.mline_element = walk.mline_elements = 0;
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::MLine m = dwgkit::read_mline(*current_entity());
  s.closed = m.closed() ? 1 : 0;
  if (!allocate_for(m.vertices.size(), 2)) return 2;
  // Its elements: as many as every vertex gives parameters for.
  size_t elements = m.vertices.empty() ? 0 : SIZE_MAX;
  for (const dwgkit::MLineVertex& mv : m.vertices) elements = std::min(elements, mv.element_params.size());
  elements = std::min<size_t>(elements, kMaxMLineElements);
  const double* base = entity_walk.block_base;
  BufferVertex* v = vertex_buffer_data();
  int32_t n = 0;
  for (const dwgkit::MLineVertex& mv : m.vertices) {
    // Element k runs through each vertex moved along the vertex's miter by
    // the element's first parameter (its offset, already scaled); without
    // elements the reference line itself is drawn.
    const double along = elements > 0 && !mv.element_params[size_t(element)].empty()
                             ? mv.element_params[size_t(element)][0]
                             : 0.0;
    v[n] = BufferVertex{};
    v[n].x = mv.position.x + along * mv.miter.x - base[0];
    v[n].y = mv.position.y + along * mv.miter.y - base[1];
    v[n].z = mv.position.z + along * mv.miter.z - base[2];
    if (!std::isfinite(v[n].x) || !std::isfinite(v[n].y) || !std::isfinite(v[n].z)) continue;
    ++n;
  }
  vertex_buffer_count() = n;
  check_entity_xdata();
  if (s.closed != 0 && n > 0 && !same_point(v[0], v[n - 1])) {
    v[n] = v[0];
    vertex_buffer_count() = n + 1;
  }
  apply_lineweight_rule();
  end_entity_reader();
  if (elements > 0) {
    mline_element_style(*current_entity(), element);
    walk.mline_element = element + 1;
    walk.mline_elements = int32_t(elements);
  }
  // A multi-line's vertices are world points: only its plane's angles.
  plane_angles();
  return 0;
}
