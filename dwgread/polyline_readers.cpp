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
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "database/layer_table.h"
#include "display/redraw.h"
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
  int32_t flags = 0, error = 0, read = 0;
  for (;;) {
    int32_t& n = vertex_buffer_count();
    BufferVertex entry;
    const int32_t end = read_polyline_vertex(entry, flags, error);
    ++read;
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
  // A mark-up curve whose points all lie at one place (the extension line
  // of a dimension whose second point lies where that line ends) is saved
  // as a polyline of that place twice: it keeps both vertices, to come
  // back as the curve it was. Elsewhere such a polyline draws nothing.
  if (vertex_buffer_count() == 1 && read >= 2 && s.closed == 0 && IDX_MU_LAYER() > 0 &&
      get_entity_layer() == IDX_MU_LAYER()) {
    BufferVertex* v = vertex_buffer_data();
    v[1] = v[0];
    v[0].bulge = v[1].bulge = 0.0;
    vertex_buffer_count() = 2;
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

// What a multi-line's style (MLINESTYLE) says of its drawing: the flags
// (70: 1 fill, 2 miters shown, 16/256 square start/end caps, 32/512 inner
// arcs, 64/1024 round caps), the fill colour (62 before the elements) and
// each element's offset (49) and colour (62, 256 by layer).
struct MLineLook {
  const dwgkit::Record* style = nullptr;
  int32_t flags = 0, fill_colour = 256;
  std::vector<double> offsets;
  std::vector<int32_t> colours;
};
constexpr int32_t kMLineFill = 1, kMLineMiters = 2, kMLineStartSquare = 16, kMLineStartInner = 32,
                  kMLineStartRound = 64, kMLineEndSquare = 256, kMLineEndInner = 512, kMLineEndRound = 1024;
// The multi-line's own flags (71) that suppress its caps.
constexpr int32_t kMLineNoStartCaps = 4, kMLineNoEndCaps = 8;

MLineLook mline_look(const dwgkit::Record& e) {
  MLineLook look;
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Record* style = d != nullptr ? d->find(e.handle_at(340)) : nullptr;
  if (style == nullptr || style->kind != dwgkit::Kind::MLineStyle) return look;
  look.style = style;
  const size_t elements_from = style->index_of(71);
  for (size_t g = 0; g < style->groups.size(); ++g) {
    const dwgkit::Group& group = style->groups[g];
    if (g < elements_from) {
      if (group.code == 70) look.flags = int32_t(dwgkit::group_integer(group));
      if (group.code == 62) look.fill_colour = int32_t(dwgkit::group_integer(group));
    } else if (group.code == 49) {
      look.offsets.push_back(dwgkit::group_real(group));
      look.colours.push_back(256);
    } else if (group.code == 62 && !look.colours.empty()) {
      look.colours.back() = int32_t(dwgkit::group_integer(group));
    }
  }
  return look;
}

// The colour and line type that the multi-line's style gives element k,
// where the style names them (an element by layer or by block keeps the
// multi-line's own).
void mline_element_style(const MLineLook& look, int32_t k) {
  if (look.style == nullptr) return;
  const dwgkit::Record* style = look.style;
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

using Xyz = std::array<double, 3>;
Xyz operator-(const Xyz& a, const Xyz& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot3(const Xyz& a, const Xyz& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// One polyline a multi-line draws: a run of an element's line, an end cap,
// an arc round the end, a miter line, in the colour and line type of a
// style element (none: the reference line); points with the bulge to the
// next point.
struct MLinePiece {
  std::vector<std::array<double, 4>> points;  // x, y, z, bulge
  int32_t element = 0;
  bool closed = false;
};

// Everything a multi-line draws, in drawing order: its fill (outlines),
// then its elements' lines (as many elements as every vertex gives
// parameters for), then its caps and miters.
struct MLineParts {
  std::vector<std::vector<Xyz>> fills;
  size_t elements = 0;
  std::vector<MLinePiece> pieces;
  size_t count() const { return fills.size() + pieces.size(); }
};

// The stretches of one segment that a list of break positions leaves
// drawn: the positions (distances along the segment from its start) stop
// and start the drawing in turn, from drawn at the start; the last stretch
// runs to the segment's length. Positions are held within the segment.
std::vector<std::array<double, 2>> drawn_stretches(const double* breaks, size_t count, double length) {
  std::vector<std::array<double, 2>> out;
  double from = 0;
  bool drawing = true;
  for (size_t j = 0; j < count; ++j) {
    const double at = std::isfinite(breaks[j]) ? std::clamp(breaks[j], 0.0, length) : 0.0;
    if (drawing && at > from) out.push_back({from, at});
    if (!drawing) from = std::max(at, from);
    drawing = !drawing;
  }
  if (drawing && length > from) out.push_back({from, length});
  return out;
}

MLineParts mline_parts(const dwgkit::MLine& m, const MLineLook& look, const double normal[3]) {
  MLineParts parts;
  size_t elements = m.vertices.empty() ? 0 : SIZE_MAX;
  for (const dwgkit::MLineVertex& mv : m.vertices) elements = std::min(elements, mv.element_params.size());
  parts.elements = std::min<size_t>(elements, kMaxMLineElements);
  const size_t n = m.vertices.size();
  const bool closed = m.closed();
  if (parts.elements == 0 || n < 2) {
    // Without elements the reference line itself is drawn.
    MLinePiece reference;
    reference.element = -1;
    reference.closed = closed;
    for (const dwgkit::MLineVertex& mv : m.vertices)
      reference.points.push_back({mv.position.x, mv.position.y, mv.position.z, 0.0});
    parts.pieces.push_back(std::move(reference));
    parts.elements = 0;
    return parts;
  }
  // Element k at vertex i: the vertex moved along its miter by the element's
  // first parameter (its offset, already scaled).
  auto at = [&](size_t i, size_t k) -> Xyz {
    const dwgkit::MLineVertex& mv = m.vertices[i % n];
    const double along = mv.element_params[k].empty() ? 0.0 : mv.element_params[k][0];
    return {mv.position.x + along * mv.miter.x, mv.position.y + along * mv.miter.y,
            mv.position.z + along * mv.miter.z};
  };
  // The point of element k's path from vertex i towards the next one, a
  // distance along it.
  auto along_segment = [&](size_t i, size_t k, double distance) -> Xyz {
    const Xyz a = at(i, k), d = at(i + 1, k) - a;
    const double length = std::sqrt(dot3(d, d));
    if (!(length > 0)) return a;
    const double t = distance / length;
    return {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]};
  };
  auto segment_length = [&](size_t i, size_t k) {
    const Xyz d = at(i + 1, k) - at(i, k);
    return std::sqrt(dot3(d, d));
  };
  const size_t segments = closed ? n : n - 1;
  // Each element's line: per segment, its parameters after the offset are
  // where the element starts (along the segment from its miter point), then
  // where it breaks and starts again in turn; a stretch that ends at a
  // vertex goes on into the next segment's stretch that starts there.
  for (size_t k = 0; k < parts.elements; ++k) {
    std::vector<MLinePiece> runs;
    bool joined = false;  // the last run ends where the next segment starts
    for (size_t i = 0; i < segments; ++i) {
      const std::vector<double>& params = m.vertices[i].element_params[k];
      const double length = segment_length(i, k);
      const double tolerance = 1e-9 * (1 + length);
      std::vector<std::array<double, 2>> stretches = {{0.0, length}};
      if (params.size() >= 2) {
        // The start is the first stop of a segment drawn from nothing.
        std::vector<double> breaks = {0.0};
        breaks.insert(breaks.end(), params.begin() + 1, params.end());
        stretches = drawn_stretches(breaks.data(), breaks.size(), length);
      }
      for (const std::array<double, 2>& s : stretches) {
        if (!(s[0] <= tolerance && joined)) {
          MLinePiece run;
          run.element = int32_t(k);
          const Xyz a = along_segment(i, k, s[0]);
          run.points.push_back({a[0], a[1], a[2], 0.0});
          runs.push_back(std::move(run));
        }
        const Xyz b = s[1] >= length - tolerance ? at(i + 1, k) : along_segment(i, k, s[1]);
        runs.back().points.push_back({b[0], b[1], b[2], 0.0});
        joined = s[1] >= length - tolerance;
      }
      if (stretches.empty() || stretches.back()[1] < length - tolerance) joined = false;
    }
    // A closed multi-line drawn round without a break is one closed line.
    if (closed && runs.size() == 1 && joined) {
      runs[0].points.pop_back();
      runs[0].closed = true;
    }
    for (MLinePiece& run : runs) parts.pieces.push_back(std::move(run));
  }
  // The elements from the lowest offset to the highest.
  std::vector<size_t> order(parts.elements);
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  auto offset = [&](size_t k) {
    if (look.offsets.size() >= parts.elements) return look.offsets[k];
    return m.vertices[0].element_params[k].empty() ? 0.0 : m.vertices[0].element_params[k][0];
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return offset(a) < offset(b); });
  const size_t bottom = order.front(), top = order.back();
  auto colour = [&](size_t k) { return k < look.colours.size() ? look.colours[k] : 256; };
  const Xyz up = {normal[0], normal[1], normal[2]};
  auto line = [&](const Xyz& a, const Xyz& b, size_t k) {
    parts.pieces.push_back({{{a[0], a[1], a[2], 0.0}, {b[0], b[1], b[2], 0.0}}, int32_t(k), false});
  };
  // A half circle from element a to element b at vertex i, bulging away
  // from the vertex's neighbour; in two quarters when their colours differ.
  auto half_circle = [&](size_t i, size_t neighbour, size_t a, size_t b) {
    const Xyz p = at(i, a), q = at(i, b), out = at(i, a) - at(neighbour, a), d = q - p;
    // A counter-clockwise arc (positive bulge) bulges to the right of p->q.
    const Xyz right = {d[1] * up[2] - d[2] * up[1], d[2] * up[0] - d[0] * up[2], d[0] * up[1] - d[1] * up[0]};
    const double sense = dot3(right, out) >= 0 ? 1.0 : -1.0;
    if (colour(a) == colour(b)) {
      parts.pieces.push_back({{{p[0], p[1], p[2], sense}, {q[0], q[1], q[2], 0.0}}, int32_t(a), false});
      return;
    }
    const Xyz c = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
    const double r = std::sqrt(dot3(d, d)) / 2, length = std::sqrt(dot3(right, right));
    if (!(length > 0)) return;
    const Xyz apex = {c[0] + sense * r * right[0] / length, c[1] + sense * r * right[1] / length,
                      c[2] + sense * r * right[2] / length};
    const double quarter = sense * std::tan(M_PI / 8);
    parts.pieces.push_back({{{p[0], p[1], p[2], quarter}, {apex[0], apex[1], apex[2], 0.0}}, int32_t(a), false});
    parts.pieces.push_back({{{apex[0], apex[1], apex[2], quarter}, {q[0], q[1], q[2], 0.0}}, int32_t(b), false});
  };
  // A line across from the outer elements to the middle between them.
  auto across = [&](size_t i) {
    const Xyz t = at(i, top), b = at(i, bottom);
    const Xyz middle = {(t[0] + b[0]) / 2, (t[1] + b[1]) / 2, (t[2] + b[2]) / 2};
    line(t, middle, top);
    line(b, middle, bottom);
  };
  const bool inner = parts.elements > 3;
  if (!closed && (m.flags & kMLineNoStartCaps) == 0) {
    if ((look.flags & kMLineStartSquare) != 0) across(0);
    if ((look.flags & kMLineStartRound) != 0) half_circle(0, 1, top, bottom);
    if ((look.flags & kMLineStartInner) != 0 && inner) half_circle(0, 1, order[order.size() - 2], order[1]);
  }
  if ((look.flags & kMLineMiters) != 0)
    for (size_t i = closed ? 0 : 1; i + 1 < n; ++i) across(i);
  if ((look.flags & kMLineMiters) != 0 && closed) across(n - 1);
  if (!closed && (m.flags & kMLineNoEndCaps) == 0) {
    if ((look.flags & kMLineEndSquare) != 0) across(n - 1);
    if ((look.flags & kMLineEndRound) != 0) half_circle(n - 1, n - 2, bottom, top);
    if ((look.flags & kMLineEndInner) != 0 && inner) half_circle(n - 1, n - 2, order[1], order[order.size() - 2]);
  }
  if ((look.flags & kMLineFill) != 0) {
    // Each outline: along the lowest element, round the end, back along the
    // highest; round ends as a fine run of chords.
    auto add_round_end = [&](std::vector<Xyz>& fill, size_t i, size_t neighbour, size_t a, size_t b) {
      const Xyz p = at(i, a), q = at(i, b), d = q - p;
      const double dd = dot3(d, d);
      if (!(dd > 0)) return;
      const double r = std::sqrt(dd) / 2;
      const Xyz c = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2}, ud = {d[0] / (2 * r), d[1] / (2 * r), d[2] / (2 * r)};
      // Outwards: away from the neighbour, square to the end's chord.
      Xyz out = at(i, a) - at(neighbour, a);
      const double along = dot3(out, ud);
      out = {out[0] - along * ud[0], out[1] - along * ud[1], out[2] - along * ud[2]};
      const double lo = std::sqrt(dot3(out, out));
      if (!(lo > 0)) return;
      constexpr int kSteps = 32;
      for (int k = 1; k < kSteps; ++k) {
        const double t = M_PI * k / kSteps, u = -std::cos(t) * r, w = std::sin(t) * r / lo;
        fill.push_back({c[0] + u * ud[0] + w * out[0], c[1] + u * ud[1] + w * out[1], c[2] + u * ud[2] + w * out[2]});
      }
    };
    const bool round_start = !closed && (m.flags & kMLineNoStartCaps) == 0 && (look.flags & kMLineStartRound) != 0;
    const bool round_end = !closed && (m.flags & kMLineNoEndCaps) == 0 && (look.flags & kMLineEndRound) != 0;
    // The fill of each segment breaks where the area-fill parameters of its
    // outer elements say (stop and start again in turn, as the elements'
    // breaks); a piece reaching a vertex goes on into the next segment.
    std::vector<Xyz> low, high;
    bool open = false, starts_at_start = false;
    auto finish = [&](bool at_end) {
      std::vector<Xyz> fill = low;
      if (at_end && round_end) add_round_end(fill, n - 1, n - 2, bottom, top);
      fill.insert(fill.end(), high.rbegin(), high.rend());
      if (starts_at_start && round_start) add_round_end(fill, 0, 1, top, bottom);
      starts_at_start = false;
      bool finite = fill.size() >= 3;
      for (const Xyz& p : fill) finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
      if (finite) parts.fills.push_back(std::move(fill));
      low.clear();
      high.clear();
      open = false;
    };
    for (size_t i = 0; i < segments; ++i) {
      const std::vector<double>& low_breaks = m.vertices[i].fill_params.size() > bottom ? m.vertices[i].fill_params[bottom] : std::vector<double>{};
      const std::vector<double>& high_breaks = m.vertices[i].fill_params.size() > top ? m.vertices[i].fill_params[top] : std::vector<double>{};
      const double low_length = segment_length(i, bottom), high_length = segment_length(i, top);
      std::vector<std::array<double, 2>> lows = {{0.0, low_length}}, highs = {{0.0, high_length}};
      if (!low_breaks.empty() && low_breaks.size() == high_breaks.size()) {
        lows = drawn_stretches(low_breaks.data(), low_breaks.size(), low_length);
        highs = drawn_stretches(high_breaks.data(), high_breaks.size(), high_length);
        if (lows.size() != highs.size()) lows = {{0.0, low_length}}, highs = {{0.0, high_length}};
      }
      for (size_t j = 0; j < lows.size(); ++j) {
        const bool from_vertex = lows[j][0] <= 1e-9 * (1 + low_length) && highs[j][0] <= 1e-9 * (1 + high_length);
        if (open && !from_vertex) finish(false);
        if (!open) {
          low.push_back(along_segment(i, bottom, lows[j][0]));
          high.push_back(along_segment(i, top, highs[j][0]));
          starts_at_start = i == 0 && from_vertex;
          open = true;
        }
        const bool to_vertex = lows[j][1] >= low_length - 1e-9 * (1 + low_length) &&
                               highs[j][1] >= high_length - 1e-9 * (1 + high_length);
        low.push_back(to_vertex ? at(i + 1, bottom) : along_segment(i, bottom, lows[j][1]));
        high.push_back(to_vertex ? at(i + 1, top) : along_segment(i, top, highs[j][1]));
        if (!to_vertex) finish(false);
      }
      if (open && (lows.empty() || i + 1 == segments)) finish(!closed && i + 1 == segments);
    }
  }
  return parts;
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
  // A fresh MLINE starts at its first part; the walk gives it again for
  // each further one (its fill, each element, each cap or miter).
  if (walk.mline_element >= walk.mline_elements) walk.mline_element = walk.mline_elements = 0;
  const int32_t part = walk.mline_element;
  walk.mline_element = walk.mline_elements = 0;
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  const dwgkit::MLine m = dwgkit::read_mline(e);
  const MLineLook look = mline_look(e);
  const MLineParts parts = mline_parts(m, look, staged_entity.extrusion);
  const double* base = entity_walk.block_base;
  const int32_t fills = int32_t(parts.fills.size());
  if (part < fills) {
    // The fill lies beneath the lines, in the style's fill colour.
    std::vector<Xyz> outline = parts.fills[size_t(part)];
    for (Xyz& p : outline)
      for (int32_t i = 0; i < 3; ++i) p[size_t(i)] -= base[i];
    check_entity_xdata();
    end_entity_reader();
    walk.mline_element = part + 1;
    walk.mline_elements = int32_t(parts.count());
    if (look.fill_colour >= 1 && look.fill_colour <= 255) set_entity_pen_from_colour(look.fill_colour, 1);
    // The fill lies in the multi-line's own plane.
    if (plane_angles() == 0) staged_entity.ocs_active = 0;
    if (stage_filled_outline(outline) != ITYPE_HATCH) return 2;
    // The drawing is then drawn in its own order, as one with wipe-outs
    // is, so that no pass paints the fill again over the lines after it.
    redraw_state.has_wipeouts = 1;
    return ITYPE_HATCH;
  }
  const size_t index = size_t(part - fills);
  if (index >= parts.pieces.size()) {
    end_entity_reader();
    return 2;
  }
  const MLinePiece& piece = parts.pieces[index];
  s.closed = piece.closed ? 1 : 0;
  const size_t count = piece.points.size();
  if (!allocate_for(count, 2)) return 2;
  BufferVertex* v = vertex_buffer_data();
  int32_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    v[n] = BufferVertex{};
    v[n].x = piece.points[i][0] - base[0];
    v[n].y = piece.points[i][1] - base[1];
    v[n].z = piece.points[i][2] - base[2];
    v[n].bulge = piece.points[i][3];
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
  if (parts.elements > 0) {
    mline_element_style(look, piece.element);
    walk.mline_element = part + 1;
    walk.mline_elements = int32_t(parts.count());
  }
  // A multi-line's vertices are world points: only its plane's angles.
  plane_angles();
  return 0;
}
