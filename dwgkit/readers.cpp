/*
 * Turns the flat group list of a record into typed structures. Where a code has one meaning
 * throughout the record, a single pass over the groups is enough: a leading code opens a new item
 * and the codes after it fill the last one opened. A hatch reuses its codes from section to
 * section, so it is read in file order through a cursor, and each step must leave that cursor
 * exactly at the start of the next. Names are handed out as views and groups as pointers into the
 * record, so the record must outlive them and stay unchanged.
 */
#include "dwgkit/readers.h"

#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

// A group that is not stored as a point gives its number as x, with y and z 0.
Point3 point_of(const Group& g) {
  if (g.type == ValueType::Point) return {g.point[0], g.point[1], g.point[2]};
  return {group_real(g), 0, 0};
}

// A cursor over a record's groups for the readers that follow a fixed order.
class Cursor {
 public:
  // The cursor keeps a reference to the groups, so the record must outlive it.
  Cursor(const Record& r, size_t from = 0) : g_(r.groups), i_(from) {}
  bool at_end() const { return i_ >= g_.size(); }
  int32_t code() const { return at_end() ? -1 : g_[i_].code; }
  // The code one past the current group, without moving; -1 when there is none, which matches none
  // of the codes it is compared with.
  int32_t code_after() const { return i_ + 1 < g_.size() ? g_[i_ + 1].code : -1; }
  // There is no bounds check here: call it only after at_end() or code_is() has shown that a group
  // is there.
  const Group& take() { return g_[i_++]; }
  // The group when it has the code (and steps past it), else null.
  const Group* take_if(int32_t code) { return code_is(code) ? &g_[i_++] : nullptr; }
  bool code_is(int32_t code) const { return !at_end() && g_[i_].code == code; }
  // An absent optional group gives the fallback and leaves the cursor where it is, so the next
  // read still sees the group that stands there.
  double real_if(int32_t code, double fallback = 0) {
    const Group* g = take_if(code);
    return g ? group_real(*g) : fallback;
  }
  int64_t int_if(int32_t code, int64_t fallback = 0) {
    const Group* g = take_if(code);
    return g ? group_integer(*g) : fallback;
  }
  size_t position() const { return i_; }

 private:
  const GroupList& g_;
  size_t i_;
};

// A count from the file taken only as a bound: never more than the groups left.
size_t bounded(int64_t count, const Cursor& c, size_t group_count) {
  // Negative counts must go before the cast to size_t, which would make them huge. The cursor
  // comes by reference and is asked for its position only here, after the caller has taken the
  // count group itself: with 11 groups and the count at index 2, at most 8 are left.
  if (count <= 0) return 0;
  size_t left = group_count > c.position() ? group_count - c.position() : 0;
  return size_t(count) < left ? size_t(count) : left;
}

// Reads one spline edge from its degree (94) on; the edge type (72) has already been taken. The
// order of the reads is the order of the groups, so moving one makes the groups after it go
// unrecognised.
void read_spline_edge(Cursor& c, size_t n, Spline& s, bool last_edge) {
  s.degree = int32_t(c.int_if(94));
  bool rational = c.int_if(73) != 0;
  bool periodic = c.int_if(74) != 0;
  // Packed into the same bits as the flags of a SPLINE entity, so that users of Spline can test
  // both alike.
  s.flags = (rational ? 4 : 0) | (periodic ? 2 : 0);
  size_t knots = bounded(c.int_if(95), c, n);
  size_t controls = bounded(c.int_if(96), c, n);
  // The count is only a limit: the loop also ends at the first group with another code, which is
  // then left for the next step.
  for (size_t k = 0; k < knots && c.code_is(40); ++k) s.knots.push_back(group_real(c.take()));
  for (size_t k = 0; k < controls && c.code_is(10); ++k) {
    s.control_points.push_back(point_of(c.take()));
    // A weight follows its own control point. Points without one add nothing, so weights can be
    // shorter than control_points.
    if (c.code_is(42)) s.weights.push_back(group_real(c.take()));
  }
  // Fit data (R2010 and later): a 97 before the path's next edge, or one that
  // is followed by fit points, tangents or the path's own 97; a 97 after the
  // last edge followed by anything else is the path's count of boundary
  // objects.
  if (c.code_is(97)) {
    // The 97 is only looked at until its meaning is settled. On a last edge, 97 followed by 330
    // stays for read_hatch() to take as the path's object count; 97 followed by 11 or by another
    // 97 is taken here as the fit count.
    int32_t after = c.code_after();
    if (!last_edge || after == 11 || after == 12 || after == 13 || after == 97) {
      size_t fits = bounded(c.int_if(97), c, n);
      for (size_t k = 0; k < fits && c.code_is(11); ++k) s.fit_points.push_back(point_of(c.take()));
      if (const Group* g = c.take_if(12)) {
        s.has_start_tangent = true;
        s.start_tangent = point_of(*g);
      }
      if (const Group* g = c.take_if(13)) {
        s.has_end_tangent = true;
        s.end_tangent = point_of(*g);
      }
    }
  }
}

}  // namespace

// The single values are looked up before the pass over the groups, because each new vertex starts
// with the constant width and the elevation, wherever those stand in the record.
LwPolyline read_lwpolyline(const Record& r) {
  LwPolyline p;
  int32_t flags = int32_t(r.integer(70));
  p.closed = (flags & 1) != 0;
  p.plinegen = (flags & 128) != 0;
  p.constant_width = r.real(43);
  p.elevation = r.real(38);
  p.thickness = r.real(39);
  for (const Group& g : r.groups) {
    switch (g.code) {
      // A 10 opens a vertex, and the 40, 41 and 42 that follow belong to it until the next 10. Any
      // of them before the first 10 is ignored.
      case 10: {
        PolyVertex v;
        v.x = g.type == ValueType::Point ? g.point[0] : group_real(g);
        v.y = g.type == ValueType::Point ? g.point[1] : 0;
        v.z = p.elevation;
        v.start_width = v.end_width = p.constant_width;
        p.vertices.push_back(v);
        break;
      }
      case 40:
        if (!p.vertices.empty()) p.vertices.back().start_width = group_real(g);
        break;
      case 41:
        if (!p.vertices.empty()) p.vertices.back().end_width = group_real(g);
        break;
      case 42:
        if (!p.vertices.empty()) p.vertices.back().bulge = group_real(g);
        break;
      default: break;
    }
  }
  // Worked out after the pass, since widths and bulges arrive after their vertex is added. Only a
  // width that differs from the constant one counts: with a constant width of 0.5, a vertex that
  // states 0.5 leaves has_widths false.
  for (const PolyVertex& v : p.vertices) {
    p.has_bulges |= v.bulge != 0;
    p.has_widths |= v.start_width != p.constant_width || v.end_width != p.constant_width;
  }
  return p;
}

std::vector<const Record*> sub_entities(const Drawing& d, const Record& parent) {
  std::vector<const Record*> out;
  const Block* b = d.block_of_record(parent.owner);
  if (!b) return out;
  size_t i = parent.list_position;
  // The list position is used only if this very record stands there. A copy of the record, or one
  // whose position is out of date, gives an empty list and not another entity's vertices.
  if (i >= b->entities.size() || &d.at(b->entities[i]) != &parent) return out;
  for (++i; i < b->entities.size(); ++i) {
    const Record& e = d.at(b->entities[i]);
    if (e.kind != Kind::Vertex && e.kind != Kind::Attrib) break;  // SEQEND or the next entity
    out.push_back(&e);
  }
  return out;
}

// Widths are taken as the VERTEX gives them; the default widths of its POLYLINE are not applied
// here.
PolyVertex read_vertex(const Record& vertex) {
  PolyVertex v;
  Point3 at = vertex.point(10);
  v.x = at.x;
  v.y = at.y;
  v.z = at.z;
  v.start_width = vertex.real(40);
  v.end_width = vertex.real(41);
  v.bulge = vertex.real(42);
  v.flags = int32_t(vertex.integer(70));
  return v;
}

MLine read_mline(const Record& r) {
  MLine m;
  m.scale = r.real(40, 1);
  m.justification = int32_t(r.integer(70));
  m.flags = int32_t(r.integer(71));
  m.start = r.point(10);
  m.element_count = int32_t(r.integer(73));
  for (const Group& g : r.groups) {
    switch (g.code) {
      // An 11 opens a vertex; the directions and parameters after it go to that vertex.
      case 11: m.vertices.emplace_back().position = point_of(g); break;
      case 12:
        if (!m.vertices.empty()) m.vertices.back().direction = point_of(g);
        break;
      case 13:
        if (!m.vertices.empty()) m.vertices.back().miter = point_of(g);
        break;
      // Each 74 opens the parameter list of the next line element, and its count is not used. A
      // count of 0 still adds an empty list, so that list k stays with element k; 75 does the same
      // for the fill parameters.
      case 74:
        if (!m.vertices.empty()) m.vertices.back().element_params.emplace_back();
        break;
      case 41:
        if (!m.vertices.empty() && !m.vertices.back().element_params.empty())
          m.vertices.back().element_params.back().push_back(group_real(g));
        break;
      case 75:
        if (!m.vertices.empty()) m.vertices.back().fill_params.emplace_back();
        break;
      case 42:
        if (!m.vertices.empty() && !m.vertices.back().fill_params.empty())
          m.vertices.back().fill_params.back().push_back(group_real(g));
        break;
      default: break;
    }
  }
  return m;
}

Spline read_spline(const Record& r) {
  Spline s;
  s.flags = int32_t(r.integer(70));
  s.degree = int32_t(r.integer(71));
  s.knot_tolerance = r.real(42);
  s.control_tolerance = r.real(43);
  s.fit_tolerance = r.real(44);
  // The counts in 72, 73 and 74 are not used: the lists are as long as the groups present. Weights
  // are 41 here, as 42 is the knot tolerance, whereas a hatch's spline edge has them in 42.
  for (const Group& g : r.groups) {
    switch (g.code) {
      case 12:
        s.has_start_tangent = true;
        s.start_tangent = point_of(g);
        break;
      case 13:
        s.has_end_tangent = true;
        s.end_tangent = point_of(g);
        break;
      case 40: s.knots.push_back(group_real(g)); break;
      case 41: s.weights.push_back(group_real(g)); break;
      case 10: s.control_points.push_back(point_of(g)); break;
      case 11: s.fit_points.push_back(point_of(g)); break;
      default: break;
    }
  }
  return s;
}

Hatch read_hatch(const Record& r) {
  Hatch h;
  const size_t n = r.groups.size();
  // If the marker is absent, reading starts at the first group; if it occurs more than once, after
  // the last.
  size_t start = 0;
  // From the hatch's own subclass on (an R12-style record has none).
  for (size_t i = 0; i < n; ++i)
    if (r.groups[i].code == 100 && r.text_of(r.groups[i]) == "AcDbHatch") start = i + 1;
  Cursor c(r, start);
  // Stops in front of the path count (91) without taking it. The section matters: a 10 here is the
  // elevation, inside a path a vertex or an edge's point, and after the paths a seed point.
  while (!c.at_end() && !c.code_is(91)) {
    const Group& g = c.take();
    switch (g.code) {
      case 10: h.elevation = point_of(g); break;
      case 2: h.pattern_name = r.text_of(g); break;
      case 70: h.solid = group_integer(g) != 0; break;
      case 71: h.associative = group_integer(g) != 0; break;
      default: break;
    }
  }
  size_t paths = bounded(c.int_if(91), c, n);
  for (size_t p = 0; p < paths && c.code_is(92); ++p) {
    HatchPath path;
    path.flags = int32_t(group_integer(c.take()));
    if (path.is_polyline()) {
      // In a polyline path 72 tells whether bulges follow; in an edge path the same code is the
      // type of an edge.
      bool bulges = c.int_if(72) != 0;
      path.closed = c.int_if(73) != 0;
      size_t count = bounded(c.int_if(93), c, n);
      for (size_t k = 0; k < count && c.code_is(10); ++k) {
        PolyVertex v;
        Point3 at = point_of(c.take());
        v.x = at.x;
        v.y = at.y;
        if (bulges && c.code_is(42)) v.bulge = group_real(c.take());
        path.vertices.push_back(v);
      }
    } else {
      size_t edges = bounded(c.int_if(93), c, n);
      for (size_t k = 0; k < edges && c.code_is(72); ++k) {
        HatchEdge e;
        int64_t type = group_integer(c.take());
        // The check comes before the cast, so EdgeType holds only its four named values. The path
        // keeps the edges read so far, and the skipping loop below finds the next known place.
        if (type < 1 || type > 4) break;  // damaged: the rest of this path is unreadable
        e.type = EdgeType(type);
        switch (e.type) {
          case EdgeType::Line:
            e.start = point_of(c.code_is(10) ? c.take() : Group());
            e.end = point_of(c.code_is(11) ? c.take() : Group());
            break;
          case EdgeType::Arc:
          case EdgeType::Ellipse:
            if (const Group* g = c.take_if(10)) e.centre = point_of(*g);
            if (e.type == EdgeType::Ellipse)
              if (const Group* g = c.take_if(11)) e.major_axis = point_of(*g);
            // One group serves two meanings: the radius of an arc, or the ratio of the axes of an
            // ellipse.
            e.radius = c.real_if(40);
            e.start_angle = c.real_if(50);
            e.end_angle = c.real_if(51);
            e.counter_clockwise = c.int_if(73, 1) != 0;
            break;
          // The spline reader must know whether another edge follows, since that decides whose
          // count a 97 is.
          case EdgeType::Spline: read_spline_edge(c, n, e.spline, k + 1 == edges); break;
        }
        path.edges.push_back(std::move(e));
      }
    }
    // Anything this reader does not know up to the path's boundary objects.
    while (!c.at_end() && !c.code_is(97) && !c.code_is(92) && !c.code_is(75)) c.take();
    // Without a 97 the count is 0 and the path simply has no boundary objects.
    size_t sources = bounded(c.int_if(97), c, n);
    for (size_t k = 0; k < sources && c.code_is(330); ++k) path.sources.push_back(c.take().handle);
    h.paths.push_back(std::move(path));
  }
  // What is left has no fixed order. Each 53 opens a pattern line, and the 43 to 46 and 49 after
  // it fill that line; before the first 53 they are ignored.
  while (!c.at_end()) {
    const Group& g = c.take();
    switch (g.code) {
      case 75: h.style = int32_t(group_integer(g)); break;
      case 76: h.pattern_type = int32_t(group_integer(g)); break;
      case 52: h.pattern_angle = group_real(g); break;
      case 41: h.pattern_scale = group_real(g); break;
      case 77: h.pattern_double = group_integer(g) != 0; break;
      case 53: h.pattern_lines.emplace_back().angle = group_real(g); break;
      case 43:
        if (!h.pattern_lines.empty()) h.pattern_lines.back().base_x = group_real(g);
        break;
      case 44:
        if (!h.pattern_lines.empty()) h.pattern_lines.back().base_y = group_real(g);
        break;
      case 45:
        if (!h.pattern_lines.empty()) h.pattern_lines.back().offset_x = group_real(g);
        break;
      case 46:
        if (!h.pattern_lines.empty()) h.pattern_lines.back().offset_y = group_real(g);
        break;
      case 49:
        if (!h.pattern_lines.empty()) h.pattern_lines.back().dashes.push_back(group_real(g));
        break;
      case 47: h.pixel_size = group_real(g); break;
      case 10: h.seed_points.push_back(point_of(g)); break;
      case 450: h.gradient = group_integer(g) != 0; break;
      case 470: h.gradient_name = r.text_of(g); break;
      default: break;
    }
  }
  return h;
}

// Handles win: the names are looked at only if no 331 gave a handle. Handles are returned without
// checking that the layer exists, while a name that matches no layer is dropped.
std::vector<Handle> frozen_layers(const Drawing& d, const Record& viewport) {
  std::vector<Handle> out;
  for (const Group& g : viewport.groups)
    if (g.code == 331 && g.type == ValueType::Handle && g.handle != 0) out.push_back(g.handle);
  if (!out.empty()) return out;
  // Older files name the frozen layers in the viewport's ACAD extended data (1003).
  XDataWalk walk(viewport, "ACAD");
  while (const Group* g = walk.next()) {
    if (g->code != 1003) continue;
    if (const Record* layer = d.find_by_name(TableKind::Layer, walk.text(*g))) out.push_back(layer->handle);
  }
  return out;
}

std::vector<DictionaryEntry> dictionary_entries(const Record& dictionary) {
  std::vector<DictionaryEntry> out;
  // A name waits here for its handle and is used once: a handle without a name before it is
  // skipped, and a name followed by another name is replaced.
  const Group* name = nullptr;
  for (const Group& g : dictionary.groups) {
    if (g.code == 3 && g.type == ValueType::Text) {
      name = &g;
    } else if ((g.code == 350 || g.code == 360) && g.type == ValueType::Handle && name) {
      out.push_back({dictionary.text_of(*name), g.handle});
      name = nullptr;
    }
  }
  return out;
}

// The first match wins. The entry list is built anew on each call, so use dictionary_entries() to
// look up several names. An entry that holds handle 0 looks the same as no entry.
Handle dictionary_lookup(const Record& dictionary, std::string_view name) {
  for (const DictionaryEntry& e : dictionary_entries(dictionary))
    if (equal_ignore_case(e.name, name)) return e.object;
  return 0;
}

const Record* root_dictionary(const Drawing& d) {
  for (uint32_t i : d.objects)
    if (d.at(i).kind == Kind::Dictionary) return &d.at(i);
  return nullptr;
}

std::pair<const Group*, const Group*> xrecord_groups(const Record& xrecord) {
  const Group* begin = xrecord.groups.data();
  const Group* end = begin + xrecord.groups.size();
  // The range starts after the last marker, or at the first group if there is none. A record
  // without groups gives an empty range.
  const Group* p = begin;
  for (const Group* g = begin; g != end; ++g)
    if (g->code == 100 && xrecord.text_of(*g) == "AcDbXrecord") p = g + 1;
  if (p != end && p->code == 280) ++p;  // the cloning flag
  return {p, end};
}

// The name is kept as a view, so its text must live as long as the walk, and so must the record.
XDataWalk::XDataWalk(const Record& r, std::string_view application)
    : r_(r), filtered_(true), want_(application) {}

// The 1001 that names the application is itself returned, as the first group of its data.
const Group* XDataWalk::next() {
  while (pos_ < r_.xdata.size()) {
    const Group& g = r_.xdata[pos_++];
    if (g.code == 1001) {
      std::string_view app = r_.text_of(g);
      // A new 1001 after the wanted data ends the walk for good: the position goes to the end, so
      // further calls also give null, and a second section of the same application is not visited.
      // app_ is left alone, so application() still names the wanted one.
      if (filtered_ && !app_.empty() && equal_ignore_case(app_, want_)) {
        pos_ = r_.xdata.size();  // the application's data ends here
        return nullptr;
      }
      app_ = app;
      if (filtered_ && !equal_ignore_case(app_, want_)) continue;
      return &g;
    }
    // Passes over the groups of other applications, and those that stand before any 1001.
    if (filtered_ && !equal_ignore_case(app_, want_)) continue;
    return &g;
  }
  return nullptr;
}

}  // namespace dwgkit
