// DWG entities of plain geometry, as DXF writes them: LINE, CIRCLE, ARC,
// POINT, ELLIPSE, RAY, XLINE, SOLID, TRACE, 3DFACE and SHAPE.
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {

// Returns false for a kind it does not handle, before anything is read. In each case the reads
// follow the order of the stream, which often differs from the order of the groups, so most values
// wait in variables.
bool DwgObjectDecoder::plain_entity(Record& r, DwgDecoded&) {
  switch (r.kind) {
    case Kind::Line: {
      Point3 a, b;
      if (r13_14()) {
        a = point3();
        b = point3();
      } else {
        // From R2000 on the ends are interleaved: both x, both y, then both z unless the line is
        // flat. Each second value is stored against the first as its default, so the first has to
        // be read before it; a flat line keeps z 0 at both ends.
        const bool flat = main_.b();
        a.x = main_.rd();
        b.x = main_.dd(a.x);
        a.y = main_.rd();
        b.y = main_.dd(a.y);
        if (!flat) {
          a.z = main_.rd();
          b.z = main_.dd(a.z);
        }
      }
      const double thickness = main_.bt();
      extrusion(r);
      r.add_text(100, "AcDbLine");
      if (thickness != 0) r.add_real(39, thickness);
      add_point(r, 10, a);
      add_point(r, 11, b);
      return true;
    }
    case Kind::Circle:
    case Kind::Arc: {
      const Point3 c = point3();
      const double radius = main_.bd();
      const double thickness = main_.bt();
      extrusion(r);
      r.add_text(100, "AcDbCircle");
      if (thickness != 0) r.add_real(39, thickness);
      add_point(r, 10, c);
      r.add_real(40, radius);
      // An arc is stored as a circle with two angles after it, so they can be read after the
      // circle's groups are written.
      if (r.kind == Kind::Arc) {
        const double start = main_.bd(), end = main_.bd();
        r.add_text(100, "AcDbArc");
        add_angle(r, 50, start);
        add_angle(r, 51, end);
      }
      return true;
    }
    case Kind::Point: {
      const Point3 p = point3();
      const double thickness = main_.bt();
      extrusion(r);
      const double angle = main_.bd();
      r.add_text(100, "AcDbPoint");
      add_point(r, 10, p);
      if (thickness != 0) r.add_real(39, thickness);
      if (angle != 0) add_angle(r, 50, angle);
      return true;
    }
    case Kind::Ellipse: {
      const Point3 centre = point3(), major = point3();
      // Here the extrusion is stored as a full vector, so it is read with bd3() and handed over;
      // the other form of the call reads the shorter coding by itself.
      extrusion(r, main_.bd3());
      const double ratio = main_.bd(), start = main_.bd(), end = main_.bd();
      r.add_text(100, "AcDbEllipse");
      add_point(r, 10, centre);
      add_point(r, 11, major);
      r.add_real(40, ratio);
      // These are parameters on the ellipse in radians, in DXF too, so they are not put through
      // add_angle() as the angles of an arc are.
      r.add_real(41, start);
      r.add_real(42, end);
      return true;
    }
    case Kind::Ray:
    case Kind::XLine: {
      const Point3 p = point3(), direction = point3();
      r.add_text(100, r.kind == Kind::Ray ? "AcDbRay" : "AcDbXline");
      add_point(r, 10, p);
      add_point(r, 11, direction);
      return true;
    }
    case Kind::Solid:
    case Kind::Trace: {
      const double thickness = main_.bt();
      // One elevation serves all four corners, which are stored as x and y only.
      const double elevation = main_.bd();
      r.add_text(100, "AcDbTrace");
      if (thickness != 0) r.add_real(39, thickness);
      for (int16_t code = 10; code <= 13; ++code) {
        double px = 0, py = 0;
        main_.rd2(px, py);
        r.add_point(code, px, py, elevation);
      }
      // The extrusion follows the corners in the stream and cannot be read earlier.
      extrusion(r);
      return true;
    }
    case Kind::Face3d: {
      Point3 corner[4];
      int32_t invisible = 0;
      if (r13_14()) {
        for (Point3& c : corner) c = point3();
        invisible = main_.bs();
      } else {
        // The bit for the missing edge flags comes first, then the one for a first corner at z 0.
        const bool no_flags = main_.b();
        const bool flat = main_.b();
        corner[0].x = main_.rd();
        corner[0].y = main_.rd();
        if (!flat) corner[0].z = main_.rd();
        // Each corner takes the one before it as its default, not the first. The z is read even
        // for a flat first corner, then with 0 as the default: z values 0, 0, 3, 3 are possible.
        for (int k = 1; k < 4; ++k) {
          corner[k].x = main_.dd(corner[k - 1].x);
          corner[k].y = main_.dd(corner[k - 1].y);
          corner[k].z = main_.dd(corner[k - 1].z);
        }
        if (!no_flags) invisible = main_.bs();
      }
      r.add_text(100, "AcDbFace");
      for (int k = 0; k < 4; ++k) add_point(r, int16_t(10 + k), corner[k]);
      if (invisible != 0) r.add_integer(70, invisible);
      return true;
    }
    case Kind::Shape: {
      const Point3 p = point3();
      const double size = main_.bd(), rotation = main_.bd(), width = main_.bd(), oblique = main_.bd();
      const double thickness = main_.bd();
      main_.bs();  // the shape's number in its shape file; DXF gives its name (from that file)
      extrusion(r, main_.bd3());
      // Read past only, to keep the handle stream in step.
      ref();  // the shape file's style
      r.add_text(100, "AcDbShape");
      if (thickness != 0) r.add_real(39, thickness);
      add_point(r, 10, p);
      r.add_real(40, size);
      if (rotation != 0) add_angle(r, 50, rotation);
      // The width factor is left out at 1, its default in DXF, where the other optional values are
      // left out at 0.
      if (width != 1) r.add_real(41, width);
      if (oblique != 0) add_angle(r, 51, oblique);
      return true;
    }
    default: return false;
  }
}

}  // namespace dwgkit
