// DWG entities that draw a block or a dimension style's picture, as DXF
// writes them: INSERT, MINSERT, ACAD_TABLE (as the INSERT of its block),
// DIMENSION of every kind, ARC_DIMENSION and LARGE_RADIAL_DIMENSION, LEADER
// and TOLERANCE.
#include <cmath>

#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {
namespace {

// DWG types of the insert and dimension kinds.
enum : int32_t {
  kMInsert = 8,
  kDimOrdinate = 20,
  kDimLinear = 21,
  kDimAligned = 22,
  kDimAngular3Point = 23,
  kDimAngular2Line = 24,
  kDimRadius = 25,
  kDimDiameter = 26,
  kArcDimension = -1,  // a class: ARC_DIMENSION
  kLargeRadial = -2,   // a class: LARGE_RADIAL_DIMENSION
};

}  // namespace

// DIMENSION: the data every kind shares, then the kind's points; the style
// and the block by name.
void DwgObjectDecoder::dimension_common(Record& r, int32_t type) {
  if (r2010_plus()) main_.rc();  // version
  extrusion(r, main_.bd3());
  double mx = 0, my = 0;
  main_.rd2(mx, my);
  const double elevation = main_.bd();
  const int32_t flags = main_.rc();
  const std::string text = main_.tv();
  const double text_rotation = main_.bd();
  const double horizontal = main_.bd();
  main_.bd3();  // insertion scale
  main_.bd();   // insertion rotation
  int32_t attachment = 5, spacing_style = 1;
  double spacing = 1, measurement = 0;
  if (r2000_plus()) {
    attachment = main_.bs();
    spacing_style = main_.bs();
    spacing = main_.bd();
    measurement = main_.bd();
  }
  bool flip1 = false, flip2 = false;
  if (r2007_plus()) {
    main_.b();
    flip1 = main_.b();
    flip2 = main_.b();
  }
  double cx = 0, cy = 0;
  main_.rd2(cx, cy);

  int32_t kind = 0;
  const char* subclass = nullptr;
  const char* second_subclass = nullptr;
  Point3 p10, p13, p14, p15, p16;
  double leader = 0, rotation = 0, oblique = 0;
  bool has[7] = {};  // 13, 14, 15, 16, 40, 50, 52
  struct {
    bool partial = false, leader = false;
    double start = 0, end = 0;
    Point3 leader1, leader2;
  } arc;
  switch (type) {
    case kDimOrdinate: {
      p10 = point3();
      p13 = point3();
      p14 = point3();
      if (main_.rc() & 1) kind |= 64;
      kind |= 6;
      subclass = "AcDbOrdinateDimension";
      has[0] = has[1] = true;
      break;
    }
    case kDimLinear:
    case kDimAligned: {
      p13 = point3();
      p14 = point3();
      p10 = point3();
      oblique = main_.bd();
      if (type == kDimLinear) rotation = main_.bd();
      kind = type == kDimLinear ? 0 : 1;
      subclass = "AcDbAlignedDimension";
      if (type == kDimLinear) second_subclass = "AcDbRotatedDimension";
      has[0] = has[1] = has[6] = true;
      has[5] = type == kDimLinear;
      break;
    }
    case kDimAngular3Point:
      p10 = point3();
      p13 = point3();
      p14 = point3();
      p15 = point3();
      kind = 5;
      subclass = "AcDb3PointAngularDimension";
      has[0] = has[1] = has[2] = true;
      break;
    case kDimAngular2Line: {
      double ax = 0, ay = 0;
      main_.rd2(ax, ay);
      p16 = {ax, ay, elevation};
      p13 = point3();
      p14 = point3();
      p15 = point3();
      p10 = point3();
      kind = 2;
      subclass = "AcDb2LineAngularDimension";
      has[0] = has[1] = has[2] = has[3] = true;
      break;
    }
    case kDimRadius:
      p10 = point3();
      p15 = point3();
      leader = main_.bd();
      kind = 4;
      subclass = "AcDbRadialDimension";
      has[2] = has[4] = true;
      break;
    case kDimDiameter:
      p15 = point3();
      p10 = point3();
      leader = main_.bd();
      kind = 3;
      subclass = "AcDbDiametricDimension";
      has[2] = has[4] = true;
      break;
    case kArcDimension: {
      // DXF gives its type as 5 before 2018, 8 from 2018; its angles in radians.
      p10 = point3();
      p13 = point3();
      p14 = point3();
      p15 = point3();
      arc.partial = main_.b();
      arc.start = main_.bd();
      arc.end = main_.bd();
      arc.leader = main_.b();
      arc.leader1 = point3();
      arc.leader2 = point3();
      kind = r2018_plus() ? 8 : 5;
      subclass = "AcDbArcDimension";
      has[0] = has[1] = has[2] = true;
      break;
    }
    case kLargeRadial:
      // The published format description gives only the data every
      // dimension shares; its own points (centre override, jog and chord
      // points) and jog angle are not decoded, and no definition point is
      // given: the reader draws it by its block at its text point.
      kind = 9;
      subclass = "AcDbRadialDimensionLarge";
      break;
    default: return;
  }
  const Handle style = ref();
  const Handle block = ref();
  kind |= 32;  // the block belongs to this dimension alone
  if (!(flags & 1)) kind |= 128;  // the text is where the user put it
  r.add_text(100, "AcDbDimension");
  add_name(r, 2, block);
  if (type != kLargeRadial) add_point(r, 10, p10);
  r.add_point(11, mx, my, elevation);
  r.add_point(12, cx, cy, elevation);
  r.add_integer(70, kind);
  r.add_integer(71, attachment);
  r.add_integer(72, spacing_style);
  r.add_real(41, spacing);
  r.add_real(42, measurement);
  if (flip1) r.add_bool(74, true);
  if (flip2) r.add_bool(75, true);
  r.add_text(1, text);
  if (text_rotation != 0) add_angle(r, 53, text_rotation);
  if (horizontal != 0) add_angle(r, 51, horizontal);
  add_name(r, 3, style);
  r.add_text(100, subclass);
  if (has[0]) add_point(r, 13, p13);
  if (has[1]) add_point(r, 14, p14);
  if (has[2]) add_point(r, 15, p15);
  if (has[3]) add_point(r, 16, p16);
  if (has[4]) r.add_real(40, leader);
  if (has[5]) add_angle(r, 50, rotation);
  if (has[6] && oblique != 0) add_angle(r, 52, oblique);
  if (second_subclass) r.add_text(100, second_subclass);
  if (type == kArcDimension) {
    r.add_real(40, arc.start);
    r.add_real(41, arc.end);
    r.add_integer(70, arc.partial ? 1 : 0);
    r.add_integer(71, arc.leader ? 1 : 0);
    add_point(r, 16, arc.leader1);
    add_point(r, 17, arc.leader2);
  }
}

namespace {

// A DWG leader keeps no hook line among its vertices: one belongs to a
// leader that points at a text or tolerance and whose last segment does not
// run along the horizontal direction (DXF then writes the hook's vertex and
// flag 75).
bool leader_has_hook(const std::vector<Point3>& points, const Point3& horizontal, Handle annotation,
                     int32_t annotation_type) {
  if (annotation == 0 || (annotation_type != 0 && annotation_type != 1) || points.size() < 2) return false;
  const Point3& a = points[points.size() - 2];
  const Point3& b = points.back();
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy), h = std::hypot(horizontal.x, horizontal.y);
  if (length == 0 || h == 0) return false;
  return std::fabs(dx * horizontal.y - dy * horizontal.x) > 1e-10 * length * h;
}

}  // namespace

bool DwgObjectDecoder::block_entity(Record& r, DwgDecoded& x) {
  if (r.type == "ARC_DIMENSION" || r.type == "LARGE_RADIAL_DIMENSION") {
    dimension_common(r, r.type == "ARC_DIMENSION" ? kArcDimension : kLargeRadial);
    return true;
  }
  switch (r.kind) {
    case Kind::Insert:
    case Kind::AcadTable: {
      const Point3 at = point3();
      double sx = 1, sy = 1, sz = 1;
      if (r13_14()) {
        sx = main_.bd();
        sy = main_.bd();
        sz = main_.bd();
      } else {
        switch (main_.bb()) {
          case 0:
            sx = main_.rd();
            sy = main_.dd(sx);
            sz = main_.dd(sx);
            break;
          case 1:
            sy = main_.dd(1);
            sz = main_.dd(1);
            break;
          case 2: sx = sy = sz = main_.rd(); break;
          default: break;
        }
      }
      const double rotation = main_.bd();
      extrusion(r, main_.bd3());
      const bool attributes = main_.b();
      const int32_t owned = r2004_plus() && attributes ? main_.bl() : 0;
      int32_t columns = 1, rows = 1;
      double column_spacing = 0, row_spacing = 0;
      if (x.type == kMInsert) {
        columns = uint16_t(main_.bs());
        rows = uint16_t(main_.bs());
        column_spacing = main_.bd();
        row_spacing = main_.bd();
      }
      const Handle block = ref();
      if (attributes) {
        // ATTRIBs and their SEQEND name the insert as their owner, which
        // places them after it.
        if (r2004_plus()) {
          if (!fits(owned, handles_, 8)) return true;
          for (int32_t i = 0; i < owned; ++i) ref();
        } else {
          ref();
          ref();
        }
        ref();
      }
      r.add_text(100, "AcDbBlockReference");
      if (attributes) r.add_integer(66, 1);
      add_name(r, 2, block);
      add_point(r, 10, at);
      if (r.kind == Kind::AcadTable) {
        // The drawing makes the table an INSERT of its block: by this
        // direction (the table's other data are not read).
        r.add_point(11, std::cos(rotation), std::sin(rotation), 0);
        return true;
      }
      r.add_real(41, sx);
      r.add_real(42, sy);
      r.add_real(43, sz);
      add_angle(r, 50, rotation);
      if (x.type == kMInsert) {
        r.add_integer(70, columns);
        r.add_integer(71, rows);
        r.add_real(44, column_spacing);
        r.add_real(45, row_spacing);
      }
      return true;
    }
    case Kind::Dimension: dimension_common(r, x.type); return true;
    case Kind::Leader: {
      main_.b();
      const int32_t annotation_type = main_.bs();
      const int32_t path_type = main_.bs();
      const int32_t count = main_.bl();
      if (!fits(count, main_, 6)) return true;
      std::vector<Point3> points(static_cast<size_t>(count));
      for (Point3& p : points) p = point3();
      point3();  // end point projection
      extrusion(r, main_.bd3());
      const Point3 horizontal = point3();
      const Point3 block_offset = point3();
      Point3 annotation_offset;
      if (version_ >= DwgVersion::r14) annotation_offset = point3();
      if (r13_14()) main_.bd();  // dimension gap
      double text_height = 0, text_width = 0;
      if (version_ <= DwgVersion::r2007) {
        text_height = main_.bd();
        text_width = main_.bd();
      }
      const bool hook_same_direction = main_.b();
      const bool arrowhead = main_.b();
      if (r13_14()) {
        main_.bs();
        main_.bd();
        main_.b();
        main_.b();
        main_.bs();
        main_.bs();
        main_.b();
        main_.b();
      } else {
        main_.bs();
        main_.b();
        main_.b();
      }
      const Handle annotation = ref();
      const Handle style = ref();
      r.add_text(100, "AcDbLeader");
      add_name(r, 3, style);
      r.add_integer(71, arrowhead ? 1 : 0);
      r.add_integer(72, path_type);
      r.add_integer(73, annotation_type);
      r.add_integer(74, hook_same_direction ? 1 : 0);
      r.add_integer(75, leader_has_hook(points, horizontal, annotation, annotation_type) ? 1 : 0);
      r.add_real(40, text_height);
      r.add_real(41, text_width);
      r.add_integer(76, count);
      for (const Point3& p : points) add_point(r, 10, p);
      if (annotation) r.add_handle(340, annotation);
      add_point(r, 211, horizontal);
      add_point(r, 212, block_offset);
      add_point(r, 213, annotation_offset);
      return true;
    }
    case Kind::Tolerance: {
      if (r13_14()) {
        main_.bs();
        main_.bd();
        main_.bd();
      }
      const Point3 at = point3(), direction = point3();
      extrusion(r, main_.bd3());
      const std::string text = main_.tv();
      const Handle style = ref();
      r.add_text(100, "AcDbFcf");
      add_name(r, 3, style);
      add_point(r, 10, at);
      r.add_text(1, text);
      add_point(r, 11, direction);
      return true;
    }
    default: return false;
  }
}

}  // namespace dwgkit
