// Records of each kind the writer makes, filled with the values a new
// AutoCAD 2000 drawing gives them, and small helpers that change a record's
// groups in place.
#include <cmath>

#include "dwgkit/writer.h"

namespace dwgkit {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The head shared by the table records: both subclass markers, then the name, then flags of 0.
// Callers add their own groups after it, so these four come first.
void symbol_record(Record& r, std::string_view subclass, std::string_view name) {
  r.add_text(100, "AcDbSymbolTableRecord");
  r.add_text(100, subclass);
  r.add_text(2, name);
  r.add_integer(70, 0);
}

// The groups Text and Attrib have in common. Each caller goes on with its own subclass marker, so
// the vertical alignment is left to it (73 for Text, 74 for Attrib).
void text_groups(Record& r) {
  r.add_text(100, "AcDbText");
  r.add_point(10, 0, 0, 0);
  r.add_real(40, 0.2);
  r.add_text(1, "");
  r.add_real(50, 0);
  r.add_real(41, 1);
  r.add_real(51, 0);
  r.add_text(7, "Standard");
  r.add_integer(71, 0);
  r.add_integer(72, 0);
  r.add_point(11, 0, 0, 0);
}

// The first group with the code, or null. A code that occurs twice, such as 100, is reached only
// at its first place. The pointer goes into r.groups, so adding a group may leave it dangling.
Group* first(Record& r, int16_t code) {
  for (Group& g : r.groups)
    if (g.code == code) return &g;
  return nullptr;
}

}  // namespace

// Appends the groups in the order they are to stand in the record. The name is used by the table
// records, Attrib, Insert and Block; the other kinds ignore it. Entities look up layer "0" and
// linetype "ByLayer" in d, so those tables should be filled first.
Record default_record(const Drawing& d, Kind kind, std::string_view name) {
  Record r;
  r.kind = kind;
  r.type = std::string(name_of_kind(kind));
  if (is_entity(kind)) {
    r.entity.layer = find_table_record(d, TableKind::Layer, "0");
    r.entity.linetype = find_table_record(d, TableKind::LType, "ByLayer");
    r.add_text(100, "AcDbEntity");
  }
  switch (kind) {
    case Kind::AppId: symbol_record(r, "AcDbRegAppTableRecord", name); break;
    case Kind::LType:
      symbol_record(r, "AcDbLinetypeTableRecord", name);
      // The description has to be the first group of the pattern: set_linetype_pattern cuts the
      // record from group 3 on and writes the rest anew.
      r.add_text(3, "");
      r.add_integer(72, 65);
      r.add_integer(73, 0);
      r.add_real(40, 0);
      break;
    case Kind::Layer: {
      symbol_record(r, "AcDbLayerTableRecord", name);
      r.add_integer(62, 7);
      r.add_text(6, "Continuous");
      r.add_integer(370, -3);
      // The plot style of a new drawing's layers: its "Normal" placeholder.
      const Record* root = nullptr;
      // The first dictionary in the order of d.objects is taken as the root, so that order matters
      // here.
      for (uint32_t i : d.objects)
        if (d.at(i).kind == Kind::Dictionary) {
          root = &d.at(i);
          break;
        }
      Handle normal = 0;
      if (root) {
        // An entry is a name (group 3) with its handle in the group right after it. The bound k +
        // 1 keeps a name at the very end from being read past, and holds for an empty record too.
        for (size_t k = 0; k + 1 < root->groups.size(); ++k) {
          const Group& g = root->groups[k];
          if (g.code == 3 && root->text_of(g) == "ACAD_PLOTSTYLENAME") {
            const Record* names = d.find(root->groups[k + 1].handle);
            if (names) normal = names->handle_at(340);
          }
        }
      }
      // Without a dictionary, an entry or a handle that resolves, group 390 is left out rather
      // than written as 0.
      if (normal != 0) r.add_handle(390, normal);
      break;
    }
    case Kind::Style:
      symbol_record(r, "AcDbTextStyleTableRecord", name);
      r.add_real(40, 0);
      r.add_real(41, 1);
      r.add_real(50, 0);
      r.add_integer(71, 0);
      r.add_real(42, 0.2);
      r.add_text(3, "txt");
      r.add_text(4, "");
      break;
    case Kind::BlockRecord:
      // Written out rather than through symbol_record, because this record gets no flags group 70.
      r.add_text(100, "AcDbSymbolTableRecord");
      r.add_text(100, "AcDbBlockTableRecord");
      r.add_text(2, name);
      break;
    case Kind::Point:
      r.add_text(100, "AcDbPoint");
      r.add_point(10, 0, 0, 0);
      break;
    case Kind::Line:
      r.add_text(100, "AcDbLine");
      r.add_point(10, 0, 0, 0);
      r.add_point(11, 0, 0, 0);
      break;
    case Kind::Circle:
      r.add_text(100, "AcDbCircle");
      r.add_point(10, 0, 0, 0);
      r.add_real(40, 1);
      break;
    case Kind::Arc:
      // An arc is a circle with a second subclass after it. Its angles are in degrees: radius 1
      // from 0 to 90 runs from (1, 0) to (0, 1).
      r.add_text(100, "AcDbCircle");
      r.add_point(10, 0, 0, 0);
      r.add_real(40, 1);
      r.add_text(100, "AcDbArc");
      r.add_real(50, 0);
      r.add_real(51, 90);
      break;
    case Kind::Ellipse:
      r.add_text(100, "AcDbEllipse");
      r.add_point(10, 0, 0, 0);
      // The end of the major axis is relative to the centre; with a ratio of 1 this is a circle of
      // radius 1. Unlike the arc's angles, the parameters 41 and 42 are in radians.
      r.add_point(11, 1, 0, 0);
      r.add_real(40, 1);
      r.add_real(41, 0);
      r.add_real(42, kTwoPi);
      break;
    case Kind::Polyline:
      r.add_text(100, "AcDb2dPolyline");
      r.add_integer(66, 1);
      r.add_point(10, 0, 0, 0);
      r.add_integer(70, 0);
      break;
    case Kind::Vertex:
      r.add_text(100, "AcDbVertex");
      r.add_text(100, "AcDb2dVertex");
      r.add_point(10, 0, 0, 0);
      r.add_integer(70, 0);
      break;
    case Kind::SeqEnd: break;
    case Kind::LwPolyline:
      r.add_text(100, "AcDbPolyline");
      // The vertex count starts at 0 and add_lwpolyline_vertex raises it, so this group must be
      // there before vertices are added.
      r.add_integer(90, 0);
      r.add_integer(70, 0);
      r.add_real(43, 0);
      break;
    case Kind::Face3d:
      r.add_text(100, "AcDbFace");
      for (int16_t code = 10; code <= 13; ++code) r.add_point(code, 0, 0, 0);
      r.add_integer(70, 0);
      break;
    case Kind::Solid:
      r.add_text(100, "AcDbTrace");
      for (int16_t code = 10; code <= 13; ++code) r.add_point(code, 0, 0, 0);
      break;
    case Kind::Text:
      text_groups(r);
      // The marker comes a second time because DXF puts the vertical alignment of a text in a
      // second AcDbText section.
      r.add_text(100, "AcDbText");
      r.add_integer(73, 0);
      break;
    case Kind::Attrib:
      text_groups(r);
      r.add_text(100, "AcDbAttribute");
      r.add_text(2, name);
      r.add_integer(70, 0);
      r.add_integer(74, 0);
      break;
    case Kind::Insert:
      r.add_text(100, "AcDbBlockReference");
      r.add_text(2, name);
      r.add_point(10, 0, 0, 0);
      r.add_real(41, 1);
      r.add_real(42, 1);
      r.add_real(43, 1);
      r.add_real(50, 0);
      break;
    case Kind::Hatch:
      r.add_text(100, "AcDbHatch");
      r.add_point(10, 0, 0, 0);
      r.add_text(2, "SOLID");
      r.add_integer(70, 1);
      r.add_integer(71, 0);
      // Groups 91 and 98 enclose the style and pattern type; HatchPathBuilder::write finds its
      // places by these two and keeps what lies between them.
      r.add_integer(91, 0);
      r.add_integer(75, 0);
      r.add_integer(76, 1);
      r.add_integer(98, 0);
      break;
    case Kind::Block:
      r.add_text(100, "AcDbBlockBegin");
      r.add_text(2, name);
      r.add_integer(70, 0);
      r.add_point(10, 0, 0, 0);
      // The block's name stands twice, in groups 2 and 3, so renaming takes a set_text for each.
      r.add_text(3, name);
      r.add_text(1, "");
      break;
    case Kind::EndBlk: r.add_text(100, "AcDbBlockEnd"); break;
    default: break;
  }
  return r;
}

// Like the other setters, changes only a group that exists and has a fitting type; otherwise it
// returns false and leaves the record as it was.
bool set_text(Record& r, int16_t code, std::string_view text) {
  Group* g = first(r, code);
  if (!g || (g->type != ValueType::Text && g->type != ValueType::Binary)) return false;
  // The old text stays in the pool unused; a record changes few times.
  g->text.offset = uint32_t(r.texts.size());
  // The offset was taken before the append, so it points to where the new text will land: with 30
  // bytes in the pool, "Bolt" gets offset 30 and length 4.
  g->text.length = uint32_t(text.size());
  r.texts.append(text);
  return true;
}

bool set_real(Record& r, int16_t code, double value) {
  Group* g = first(r, code);
  if (!g || g->type != ValueType::Real) return false;
  g->real = value;
  return true;
}

// Boolean groups keep their value in the integer field too, so both types are accepted.
bool set_integer(Record& r, int16_t code, int64_t value) {
  Group* g = first(r, code);
  if (!g || (g->type != ValueType::Integer && g->type != ValueType::Boolean)) return false;
  g->integer = value;
  return true;
}

bool set_point(Record& r, int16_t code, double x, double y, double z) {
  Group* g = first(r, code);
  if (!g || g->type != ValueType::Point) return false;
  g->point[0] = x;
  g->point[1] = y;
  g->point[2] = z;
  return true;
}

// Reaches handles held in groups only; an entity's layer and linetype are in r.entity. For a layer
// made without a plot style, setting 390 returns false.
bool set_handle(Record& r, int16_t code, Handle value) {
  Group* g = first(r, code);
  if (!g || g->type != ValueType::Handle) return false;
  g->handle = value;
  return true;
}

void set_linetype_pattern(Record& ltype, std::string_view description, const std::vector<double>& dashes) {
  // Everything from the description on is written anew.
  size_t at = ltype.index_of(3);
  // An index past the end is brought back to it, so a record without a group 3 keeps all its
  // groups and the pattern is appended.
  if (at > ltype.groups.size()) at = ltype.groups.size();
  ltype.groups.resize(at);
  double length = 0;
  // Gaps are negative, so the pattern length sums absolute values: 0.5, -0.25, 0, -0.25 gives a
  // length of 1 and a count of 4. The signs stay in the 49 groups.
  for (double d : dashes) length += std::fabs(d);
  ltype.add_text(3, description);
  ltype.add_integer(72, 65);
  ltype.add_integer(73, int64_t(dashes.size()));
  ltype.add_real(40, length);
  for (double d : dashes) {
    ltype.add_real(49, d);
    ltype.add_integer(74, 0);
  }
}

void add_lwpolyline_vertex(Record& r, double x, double y, double bulge) {
  r.add_point(10, x, y, 0, false);
  // The bulge belongs to the vertex just before it; a straight segment has none. It is the tangent
  // of a quarter of the arc's angle, so 1 makes a half circle.
  if (bulge != 0) r.add_real(42, bulge);
  // Looked up after the groups above are added, since adding may move them.
  Group* count = first(r, 90);
  if (count) ++count->integer;
}

// In DXF, extended data belongs to the application named before it, so call this ahead of that
// application's values.
void add_xdata_application(Record& r, std::string_view application) { r.add_text(1001, application, true); }

// ---- Hatch boundaries ----------------------------------------------------

void HatchPathBuilder::begin_path(int32_t flags) {
  // Edges go to the path begun last; an earlier path cannot be taken up again.
  paths_.emplace_back();
  paths_.back().flags = flags;
}

void HatchPathBuilder::line(double x1, double y1, double x2, double y2) {
  // An edge added before any begin_path opens a path with the default flags.
  if (paths_.empty()) begin_path();
  Edge e;
  e.a[0] = x1;
  e.a[1] = y1;
  e.b[0] = x2;
  e.b[1] = y2;
  paths_.back().edges.push_back(e);
}

void HatchPathBuilder::arc(double cx, double cy, double radius, double start_degrees, double end_degrees,
                           bool counter_clockwise) {
  if (paths_.empty()) begin_path();
  Edge e;
  e.arc = true;
  e.a[0] = cx;
  e.a[1] = cy;
  e.radius = radius;
  e.start = start_degrees;
  e.end = end_degrees;
  e.ccw = counter_clockwise;
  paths_.back().edges.push_back(e);
}

// Seed points belong to the whole hatch, not to the current path.
void HatchPathBuilder::seed(double x, double y) { seeds_.emplace_back(x, y); }

// Replaces the record from group 91 to its end. What stood between 91 and 98 is kept as it is, so
// the record should still have an empty path list, as default_record makes it. Groups after 98 are
// dropped: add extended data after this call.
void HatchPathBuilder::write(Record& hatch) const {
  size_t at = hatch.index_of(91);
  // The style and pattern groups between the paths and the seed points stay.
  std::vector<Group> middle;
  const size_t seeds_at = hatch.index_of(98, at);
  for (size_t k = at + 1; k < seeds_at && k < hatch.groups.size(); ++k) middle.push_back(hatch.groups[k]);
  // With nothing to keep, the same style and pattern type as in default_record are put in.
  if (middle.empty()) {
    Group style;
    style.code = 75;
    style.type = ValueType::Integer;
    style.integer = 0;
    Group type = style;
    type.code = 76;
    type.integer = 1;
    middle = {style, type};
  }
  hatch.groups.resize(std::min(at, hatch.groups.size()));
  size_t edges = 0;
  for (const Path& p : paths_) edges += p.edges.size();
  // An upper estimate: three groups a path (92, 93, 97) and six an edge, which an arc needs while
  // a line takes three. One path of four lines with one seed and two middle groups reserves 38 and
  // uses 20.
  hatch.groups.reserve(hatch.groups.size() + 8 + 3 * paths_.size() + 6 * edges + middle.size() + seeds_.size());
  hatch.add_integer(91, int64_t(paths_.size()));
  for (const Path& p : paths_) {
    hatch.add_integer(92, p.flags);
    hatch.add_integer(93, int64_t(p.edges.size()));
    for (const Edge& e : p.edges) {
      if (!e.arc) {
        hatch.add_integer(72, 1);
        hatch.add_point(10, e.a[0], e.a[1], 0, false);
        hatch.add_point(11, e.b[0], e.b[1], 0, false);
      } else {
        hatch.add_integer(72, 2);
        hatch.add_point(10, e.a[0], e.a[1], 0, false);
        hatch.add_real(40, e.radius);
        hatch.add_real(50, e.start);
        hatch.add_real(51, e.end);
        hatch.add_integer(73, e.ccw ? 1 : 0);
      }
    }
    hatch.add_integer(97, 0);
  }
  for (const Group& g : middle) hatch.groups.push_back(g);  // numbers only: no texts to move
  hatch.add_integer(98, int64_t(seeds_.size()));
  for (const auto& [x, y] : seeds_) hatch.add_point(10, x, y, 0, false);
}

}  // namespace dwgkit
