// The entities of an AutoCAD 2000 DWG file, written from the drawing's
// records in the order the kit's decoder reads them: POINT, LINE, CIRCLE,
// ARC, ELLIPSE, 2-D POLYLINE with its VERTEXes and SEQEND, LWPOLYLINE,
// 3DFACE, SOLID, TEXT, INSERT with its ATTRIBs and SEQEND, and solid-fill
// HATCH with line and arc edges. Angles go in radians.
#include <cmath>
#include <cstring>

#include "dwgkit/dwg_object_encoder.h"
#include "dwgkit/dwg_polylines.h"

namespace dwgkit {
namespace {

// Fixed object types of the entities written.
enum : int16_t {
  // LWPOLYLINE and HATCH have no number here because entity_type asks class_type for theirs: they
  // are classes of the drawing, not fixed types.
  kTextType = 1, kAttribType = 2, kSeqEndType = 6, kInsertType = 7, kArcType = 17, kCircleType = 18,
  kLineType = 19, kPointType = 27, kFace3dType = 28, kSolidType = 31, kEllipseType = 35,
};

// Hatch path flags.
constexpr int32_t kHatchPolylinePath = 2, kHatchDerivedPath = 4;

// Compares bit patterns, so 0.0 and -0.0 differ and a NaN equals itself. A value is left out in
// favour of a short code only when the reader will rebuild exactly the same bits.
bool bits_equal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The DWG type number for a record, or 0 for one this encoder does not write; encode_entity relies
// on the 0.
int16_t DwgObjectEncoder::entity_type(const Record& r) const {
  switch (r.kind) {
    case Kind::Point: return kPointType;
    case Kind::Line: return kLineType;
    case Kind::Circle: return kCircleType;
    case Kind::Arc: return kArcType;
    case Kind::Ellipse: return kEllipseType;
    // Only the 2-D polyline: 3-D polylines and meshes have kinds of their
    // own.
    case Kind::Polyline:
      return (r.integer(70) & (kPolyline3d | kPolylineMesh | kPolylinePolyFace)) ? 0 : kPolyline2dType;
    case Kind::Vertex: return (r.integer(70) & (kVertex3d | kVertexMesh | kVertexFace)) ? 0 : kVertex2dType;
    case Kind::SeqEnd: return kSeqEndType;
    case Kind::LwPolyline: return class_type("LWPOLYLINE");
    case Kind::Face3d: return kFace3dType;
    case Kind::Solid: return kSolidType;
    case Kind::Text: return kTextType;
    case Kind::Insert: return kInsertType;
    case Kind::Attrib: return kAttribType;
    case Kind::Hatch: return r.integer(70) == 1 ? class_type("HATCH") : 0;  // solid fill only
    default: return 0;
  }
}

std::vector<uint8_t> DwgObjectEncoder::encode_entity(const Record& r, const DwgEntityPlace& place) {
  const int16_t type = entity_type(r);
  // Tested before begin, so a record that cannot be written starts no object and the caller gets
  // an empty vector.
  if (type == 0) return {};
  begin(r, type);
  common_entity(r, place);
  entity_body(r, place);
  return end();
}

// TEXT and ATTRIB: a byte of flags for the values left at their defaults,
// then the values that are not.
void DwgObjectEncoder::text_common(const Record& r, int16_t vertical_code) {
  const Point3 at = r.point(10);
  // The presence of group 11 decides, not its value: an alignment point at the origin is still
  // written.
  const bool aligned = r.find(11) != nullptr;
  const Point3 alignment = r.point(11);
  const double oblique = r.real(51), rotation = r.real(50), width = r.real(41, 1);
  // The caller names the vertical alignment group: 73 for TEXT, 74 for ATTRIB, where 73 is a
  // separate value that attrib writes itself.
  const int64_t generation = r.integer(71), horizontal = r.integer(72), vertical = r.integer(vertical_code);
  // A set bit means the value is omitted. A text at z 0 without group 11, rotated by 30 degrees
  // and otherwise at its defaults gives 0xF7: only 0x08 is clear, so of the optional values only
  // the rotation follows.
  uint8_t defaults = 0;
  if (at.z == 0) defaults |= 0x01;
  if (!aligned) defaults |= 0x02;
  if (oblique == 0) defaults |= 0x04;
  if (rotation == 0) defaults |= 0x08;
  if (bits_equal(width, 1)) defaults |= 0x10;
  if (generation == 0) defaults |= 0x20;
  if (horizontal == 0) defaults |= 0x40;
  if (vertical == 0) defaults |= 0x80;
  w_.rc(defaults);
  if (!(defaults & 0x01)) w_.rd(at.z);
  w_.rd2(at.x, at.y);
  if (aligned) {
    // Coded against the insertion point, which the reader must already have; the rd2 above has to
    // come first.
    w_.dd(alignment.x, at.x);
    w_.dd(alignment.y, at.y);
  }
  w_.be({r.entity.rare().extrusion.x, r.entity.rare().extrusion.y, r.entity.rare().extrusion.z});
  w_.bt(r.real(39));
  if (!(defaults & 0x04)) w_.rd(oblique * kRadiansPerDegree);
  if (!(defaults & 0x08)) w_.rd(rotation * kRadiansPerDegree);
  // The height has no bit in the flags, so it is written in every case, as 0.2 when the record has
  // no group 40.
  w_.rd(r.real(40, 0.2));
  if (!(defaults & 0x10)) w_.rd(width);
  w_.tv(r.text(1));
  if (!(defaults & 0x20)) w_.bs(int16_t(generation));
  if (!(defaults & 0x40)) w_.bs(int16_t(horizontal));
  if (!(defaults & 0x80)) w_.bs(int16_t(vertical));
  ref(kHardPointer, style_named(r.text(7, "Standard")));
}

void DwgObjectEncoder::polyline(const Record& r, const DwgEntityPlace& place) {
  w_.bs(int16_t(r.integer(70)));
  w_.bs(int16_t(r.integer(75)));
  w_.bd(r.real(40));
  w_.bd(r.real(41));
  w_.bt(r.real(39));
  w_.bd(r.point(10).z);  // the elevation
  w_.be({r.entity.rare().extrusion.x, r.entity.rare().extrusion.y, r.entity.rare().extrusion.z});
  // The vertices and the SEQEND are objects of their own. Their handles come in through place, so
  // they must be assigned before the polyline is encoded.
  ref(kSoftPointer, place.first_child);
  ref(kSoftPointer, place.last_child);
  ref(kHardOwner, place.seqend);
}

void DwgObjectEncoder::vertex(const Record& r) {
  w_.rc(uint8_t(r.integer(70)));
  point3(r.point(10));
  const double start = r.real(40), end = r.real(41);
  // Equal widths: the start width negated, and no end width.
  if (start != 0 && bits_equal(start, end)) {
    // A zero width cannot carry the sign that marks this short form, so two zero widths take the
    // other branch. Widths 0.5 and 0.5 become the single value -0.5.
    w_.bd(-start);
  } else {
    w_.bd(start);
    w_.bd(end);
  }
  w_.bd(r.real(42));
  w_.bd(r.real(50) * kRadiansPerDegree);
}

void DwgObjectEncoder::lwpolyline(const Record& r) {
  struct Vertex {
    double x = 0, y = 0, bulge = 0, start = 0, end = 0;
  };
  std::vector<Vertex> v;
  bool bulges = false, widths = false;
  // Groups are taken in file order: each 10 opens a vertex, and the 40, 41 and 42 after it belong
  // to that vertex until the next 10.
  for (const Group& g : r.groups) {
    if (g.code == 10) {
      v.push_back({g.point[0], g.point[1]});
      continue;
    }
    if (v.empty()) continue;
    if (g.code == 42) {
      v.back().bulge = group_real(g);
      bulges |= v.back().bulge != 0;
    } else if (g.code == 40 || g.code == 41) {
      (g.code == 40 ? v.back().start : v.back().end) = group_real(g);
      // Set by the mere presence of a width, even zero, whereas bulges needs a value other than
      // zero.
      widths = true;
    }
  }
  const int64_t closed = r.integer(70);
  // Each flag announces an optional field or array, so the conditions here and the writes below
  // must stay in step. The closed and line-type bits of group 70 have other positions in DWG and
  // are translated one by one.
  int32_t flags = 0;
  if (r.entity.rare().has_extrusion) flags |= kLwExtrusion;
  if (r.real(39) != 0) flags |= kLwThickness;
  if (r.find(43)) flags |= kLwConstantWidth;
  if (r.real(38) != 0) flags |= kLwElevation;
  if (bulges) flags |= kLwBulges;
  if (widths) flags |= kLwWidths;
  if (closed & kPolylineLinetypeGeneration) flags |= kLwLinetypeGeneration;
  if (closed & kPolylineClosed) flags |= kLwClosed;
  w_.bs(int16_t(flags));
  if (flags & kLwConstantWidth) w_.bd(r.real(43));
  if (flags & kLwElevation) w_.bd(r.real(38));
  if (flags & kLwThickness) w_.bd(r.real(39));
  if (flags & kLwExtrusion) w_.bd3({r.entity.rare().extrusion.x, r.entity.rare().extrusion.y, r.entity.rare().extrusion.z});
  // All the counts come before any of the arrays. Three vertices with one bulge give 3, 3, the
  // points and then three bulges, zeros included, since the arrays are matched to the vertices by
  // index.
  w_.bl(int32_t(v.size()));
  if (bulges) w_.bl(int32_t(v.size()));
  if (widths) w_.bl(int32_t(v.size()));
  for (size_t i = 0; i < v.size(); ++i) {
    if (i == 0) {
      w_.rd2(v[i].x, v[i].y);
    } else {
      // Later points are coded against the vertex before, so the reader must decode them in order;
      // the first has no predecessor and goes raw.
      w_.dd(v[i].x, v[i - 1].x);
      w_.dd(v[i].y, v[i - 1].y);
    }
  }
  if (bulges)
    for (const Vertex& p : v) w_.bd(p.bulge);
  if (widths)
    for (const Vertex& p : v) {
      w_.bd(p.start);
      w_.bd(p.end);
    }
}

void DwgObjectEncoder::insert(const Record& r, const DwgEntityPlace& place) {
  point3(r.point(10));
  const double sx = r.real(41, 1), sy = r.real(42, 1), sz = r.real(43, 1);
  // Scales 1,1,1 need only the code 3; 2,2,2 gives code 2 and one number; 1,1,-1 gives code 1 with
  // y and z coded against 1; 2,3,2 gives code 0, x raw, and y and z coded against x.
  if (bits_equal(sx, 1) && bits_equal(sy, 1) && bits_equal(sz, 1)) {
    w_.bb(3);
  } else if (bits_equal(sx, sy) && bits_equal(sx, sz)) {
    w_.bb(2);
    w_.rd(sx);
  } else if (bits_equal(sx, 1)) {
    w_.bb(1);
    w_.dd(sy, 1);
    w_.dd(sz, 1);
  } else {
    w_.bb(0);
    w_.rd(sx);
    w_.dd(sy, sx);
    w_.dd(sz, sx);
  }
  angle(r.real(50));
  w_.bd3({r.entity.rare().extrusion.x, r.entity.rare().extrusion.y, r.entity.rare().extrusion.z});
  const bool attributes = place.seqend != 0;
  // This bit tells the reader whether the three attribute handles follow the block's, so both
  // depend on the same test of the SEQEND handle.
  w_.b(attributes);
  const Block* block = d_.block_by_name(r.text(2));
  // An unknown block name, or a block without a record, gives the null handle.
  ref(kHardPointer, block && block->record != kNone ? d_.at(block->record).handle : 0);
  if (attributes) {
    ref(kSoftPointer, place.first_child);
    ref(kSoftPointer, place.last_child);
    ref(kHardOwner, place.seqend);
  }
}

void DwgObjectEncoder::attrib(const Record& r) {
  text_common(r, 74);
  w_.tv(r.text(2));
  w_.bs(int16_t(r.integer(73)));
  w_.rc(uint8_t(r.integer(70)));
}

// A solid-fill hatch: its boundary paths (edges of lines and circular arcs,
// or polylines) and seed points.
void DwgObjectEncoder::hatch(const Record& r) {
  w_.bd(r.point(10).z);
  w_.bd3({r.entity.rare().extrusion.x, r.entity.rare().extrusion.y, r.entity.rare().extrusion.z});
  w_.tv(r.text(2, "SOLID"));
  // The solid-fill bit can be constant because entity_type accepts a hatch only when its group 70
  // is 1.
  w_.b(true);
  w_.b(r.integer(71) != 0);
  const size_t count_at = r.index_of(91);
  const int32_t paths = int32_t(count_at < r.groups.size() ? r.groups[count_at].integer : 0);
  w_.bl(paths);
  // The cursor starts behind the path count, so the elevation point, also a group 10, is not taken
  // for a boundary point.
  size_t k = count_at + 1;
  auto next = [&](int16_t code) -> const Group* {
    while (k < r.groups.size() && r.groups[k].code != code) ++k;
    // The cursor only moves forward and passes over groups of other codes, so values must be asked
    // for in the order the record holds them. A code that is not found uses up the rest of the
    // groups, and every later read then gives zero or null.
    return k < r.groups.size() ? &r.groups[k++] : nullptr;
  };
  auto xy = [&](int16_t code) {
    const Group* g = next(code);
    w_.rd2(g ? g->point[0] : 0, g ? g->point[1] : 0);
  };
  auto real = [&](int16_t code) {
    const Group* g = next(code);
    return g ? group_real(*g) : 0.0;
  };
  auto integer = [&](int16_t code) {
    const Group* g = next(code);
    return g ? g->integer : 0;
  };
  bool derived = false;
  for (int32_t p = 0; p < paths; ++p) {
    const int32_t flags = int32_t(integer(92));
    // One derived path is enough to make the reader expect the pixel size (47) after the hatch
    // style and pattern type.
    derived |= (flags & kHatchDerivedPath) != 0;
    w_.bl(flags);
    if (flags & kHatchPolylinePath) {
      const bool bulges = integer(72) != 0;
      w_.b(bulges);
      w_.b(integer(73) != 0);
      const int32_t n = int32_t(integer(93));
      w_.bl(n);
      for (int32_t i = 0; i < n; ++i) {
        xy(10);
        // With bulges on, each vertex needs its own 42: the search would otherwise run past the
        // next vertex's point.
        if (bulges) w_.bd(real(42));
      }
    } else {
      const int32_t edges = int32_t(integer(93));
      w_.bl(edges);
      for (int32_t e = 0; e < edges; ++e) {
        const int64_t type = integer(72);
        w_.rc(uint8_t(type));
        if (type == 1) {
          xy(10);
          xy(11);
        } else {  // a circular arc: the only other edge the kit builds
          xy(10);
          w_.bd(real(40));
          angle(real(50));
          angle(real(51));
          w_.b(integer(73) != 0);
        }
      }
    }
    // The path's source objects (330).
    const int32_t sources = int32_t(integer(97));
    w_.bl(sources);
    for (int32_t i = 0; i < sources; ++i) {
      const Group* g = next(330);
      // A handle is written for every source counted, null if its group is absent, so that the
      // handles after it keep their places.
      ref(kSoftPointer, g ? g->handle : 0);
    }
  }
  w_.bs(int16_t(integer(75)));
  w_.bs(int16_t(integer(76)));
  if (derived) w_.bd(real(47));
  const int32_t seeds = int32_t(integer(98));
  w_.bl(seeds);
  for (int32_t i = 0; i < seeds; ++i) xy(10);
}

void DwgObjectEncoder::entity_body(const Record& r, const DwgEntityPlace& place) {
  const DwgVector3 extrusion{r.entity.rare().extrusion.x, r.entity.rare().extrusion.y, r.entity.rare().extrusion.z};
  switch (r.kind) {
    case Kind::Point:
      point3(r.point(10));
      w_.bt(r.real(39));
      w_.be(extrusion);
      angle(r.real(50));
      break;
    case Kind::Line: {
      const Point3 a = r.point(10), b = r.point(11);
      // When both ends lie at z 0 the bit replaces the two z values. The coordinates go in pairs
      // by axis, each end value coded against its start value.
      const bool flat = a.z == 0 && b.z == 0;
      w_.b(flat);
      w_.rd(a.x);
      w_.dd(b.x, a.x);
      w_.rd(a.y);
      w_.dd(b.y, a.y);
      if (!flat) {
        w_.rd(a.z);
        w_.dd(b.z, a.z);
      }
      w_.bt(r.real(39));
      w_.be(extrusion);
      break;
    }
    case Kind::Circle:
    case Kind::Arc:
      point3(r.point(10));
      w_.bd(r.real(40, 1));
      w_.bt(r.real(39));
      w_.be(extrusion);
      // An arc is a circle's data followed by its two angles.
      if (r.kind == Kind::Arc) {
        angle(r.real(50));
        angle(r.real(51));
      }
      break;
    case Kind::Ellipse:
      point3(r.point(10));
      point3(r.point(11));
      w_.bd3(extrusion);
      w_.bd(r.real(40, 1));
      // The start and end parameters of an ellipse are already radians in DXF, so they are not
      // converted as the arc's angles are.
      w_.bd(r.real(41));
      w_.bd(r.real(42));
      break;
    case Kind::Polyline: polyline(r, place); break;
    case Kind::Vertex: vertex(r); break;
    case Kind::SeqEnd: break;
    case Kind::LwPolyline: lwpolyline(r); break;
    case Kind::Face3d: {
      Point3 c[4];
      for (int k = 0; k < 4; ++k) c[k] = r.point(int16_t(10 + k));
      const int64_t invisible = r.integer(70);
      // A set bit says that all edges are visible and that the flag word at the end is left out.
      w_.b(invisible == 0);
      w_.b(c[0].z == 0);
      w_.rd(c[0].x);
      w_.rd(c[0].y);
      if (c[0].z != 0) w_.rd(c[0].z);
      // Each corner is coded against the one before, so a triangle whose fourth corner repeats the
      // third takes little room for it.
      for (int k = 1; k < 4; ++k) {
        w_.dd(c[k].x, c[k - 1].x);
        w_.dd(c[k].y, c[k - 1].y);
        w_.dd(c[k].z, c[k - 1].z);
      }
      if (invisible != 0) w_.bs(int16_t(invisible));
      break;
    }
    case Kind::Solid:
      w_.bt(r.real(39));
      // One elevation serves all four corners, taken from the first; the corners themselves are
      // written as x and y only.
      w_.bd(r.point(10).z);
      for (int16_t code = 10; code <= 13; ++code) {
        const Point3 p = r.point(code);
        w_.rd2(p.x, p.y);
      }
      w_.be(extrusion);
      break;
    case Kind::Text: text_common(r, 73); break;
    case Kind::Insert: insert(r, place); break;
    case Kind::Attrib: attrib(r); break;
    case Kind::Hatch: hatch(r); break;
    default: break;
  }
}

}  // namespace dwgkit
