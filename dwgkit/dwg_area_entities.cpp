// DWG entities that cover an area, as DXF writes them: HATCH, IMAGE,
// WIPEOUT, VIEWPORT and OLE2FRAME.
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {
namespace {

// Tested as a bit: set, the path is a closed flag and a list of vertices; clear, it is a list of
// typed edges. A flags value of 3 or 6 therefore takes the vertex layout and 4 the edge layout.
constexpr int32_t kPolylinePath = 2;
// One path with this bit is enough for hatch() to read one more real after the pattern data.
// Missing it would shift the seed count and all that is read after it.
constexpr int32_t kDerivedPath = 4;

}  // namespace

// HATCH: gradient (2004 on), pattern name, paths with their edges or
// vertices and boundary objects, pattern lines, seed points.
void DwgObjectDecoder::hatch(Record& r) {
  bool gradient = false;
  Record colours;  // the gradient's groups, written after the seed points
  // The stream holds the gradient ahead of the elevation, while its groups go to the end of the
  // entity. The values must be consumed here to keep the stream in step, so they wait in a side
  // record.
  if (r2004_plus()) {
    gradient = main_.bl() != 0;
    const int32_t reserved = main_.bl();
    // Each declarator is evaluated before the next, so angle is read before shift. Passed as two
    // arguments of one call, the reads could happen in either order.
    const double angle = main_.bd(), shift = main_.bd();
    const bool single = main_.bl() != 0;
    const double tint = main_.bd();
    const int32_t count = main_.bl();
    if (!fits(count, main_, 4)) return;
    colours.add_integer(450, gradient ? 1 : 0);
    colours.add_integer(451, reserved);
    colours.add_integer(452, single ? 1 : 0);
    colours.add_integer(453, count);
    for (int32_t i = 0; i < count && !main_.damaged(); ++i) {
      colours.add_real(463, main_.bd());
      const DwgColor c = main_.cmc();
      colours.add_integer(63, c.index);
      // Only a colour whose top byte is 0xC2 gives a 421 group, and the mask removes that byte:
      // 0xC2FF8000 is written as 0xFF8000.
      if (c.has_rgb && (c.rgb >> 24) == 0xC2) colours.add_integer(421, c.rgb & 0xFFFFFF);
    }
    colours.add_real(460, angle);
    colours.add_real(461, shift);
    colours.add_real(462, tint);
    colours.add_text(470, main_.tv());
  }
  const double elevation = main_.bd();
  extrusion(r, main_.bd3());
  const std::string name = main_.tv();
  const bool solid = main_.b();
  const bool associative = main_.b();
  const int32_t paths = main_.bl();
  // Counts come from the file, so each one is tested before a loop or an allocation relies on it.
  // The last argument is a lower bound on the bits one element takes, such as 2 for a BD in its
  // shortest form or 128 for two raw doubles.
  if (!fits(paths, main_, 4)) return;
  r.add_text(100, "AcDbHatch");
  // Only z carries data here; x and y of the elevation point are always zero.
  r.add_point(10, 0, 0, elevation);
  r.add_text(2, name);
  r.add_integer(70, solid ? 1 : 0);
  r.add_integer(71, associative ? 1 : 0);
  r.add_integer(91, paths);
  bool derived = false;
  for (int32_t p = 0; p < paths && !main_.damaged(); ++p) {
    const int32_t flags = main_.bl();
    derived |= (flags & kDerivedPath) != 0;
    r.add_integer(92, flags);
    if (flags & kPolylinePath) {
      const bool bulges = main_.b();
      const bool closed = main_.b();
      const int32_t count = main_.bl();
      // Two raw doubles make 128 bits a vertex. A bulge comes on top when present, so the test
      // still holds as a lower bound.
      if (!fits(count, main_, 128)) return;
      r.add_integer(72, bulges ? 1 : 0);
      r.add_integer(73, closed ? 1 : 0);
      r.add_integer(93, count);
      for (int32_t i = 0; i < count; ++i) {
        double x = 0, y = 0;
        main_.rd2(x, y);
        r.add_point(10, x, y, 0, false);
        if (bulges) r.add_real(42, main_.bd());
      }
    } else {
      const int32_t edges = main_.bl();
      if (!fits(edges, main_, 8)) return;
      r.add_integer(93, edges);
      for (int32_t e = 0; e < edges && !main_.damaged(); ++e) {
        const int32_t type = main_.rc();
        r.add_integer(72, type);
        double x = 0, y = 0;
        switch (type) {
          case 1:  // line
            main_.rd2(x, y);
            r.add_point(10, x, y, 0, false);
            main_.rd2(x, y);
            r.add_point(11, x, y, 0, false);
            break;
          case 2:  // circular arc
          case 3: {  // elliptic arc
            main_.rd2(x, y);
            r.add_point(10, x, y, 0, false);
            // An elliptic arc has one more point than a circular one, the end of its major axis
            // relative to the centre. It lies between the centre and the values that both kinds
            // share, so the rest can be read by the same lines.
            if (type == 3) {
              main_.rd2(x, y);
              r.add_point(11, x, y, 0, false);
            }
            r.add_real(40, main_.bd());  // radius, or the axis ratio
            add_angle(r, 50, main_.bd());
            add_angle(r, 51, main_.bd());
            r.add_integer(73, main_.b() ? 1 : 0);
            break;
          }
          case 4: {  // spline
            const int32_t degree = main_.bl();
            const bool rational = main_.b();
            const bool periodic = main_.b();
            const int32_t knots = main_.bl();
            const int32_t controls = main_.bl();
            // Both counts precede both lists, so they are tested together. A knot is a BD of at
            // least 2 bits, a control point two raw doubles.
            if (!fits(knots, main_, 2) || !fits(controls, main_, 128)) return;
            r.add_integer(94, degree);
            r.add_integer(73, rational ? 1 : 0);
            r.add_integer(74, periodic ? 1 : 0);
            r.add_integer(95, knots);
            r.add_integer(96, controls);
            for (int32_t i = 0; i < knots; ++i) r.add_real(40, main_.bd());
            for (int32_t i = 0; i < controls; ++i) {
              main_.rd2(x, y);
              r.add_point(10, x, y, 0, false);
              // Weights are interleaved with the control points, one after each, and take no bits
              // at all in a spline that is not rational.
              if (rational) r.add_real(42, main_.bd());
            }
            // From 2010 on the fit count is stored even when it is zero, but the two tangents (12
            // at the start, 13 at the end) follow only if there are fit points.
            if (r2010_plus()) {
              const int32_t fit = main_.bl();
              if (!fits(fit, main_, 128)) return;
              r.add_integer(97, fit);
              if (fit > 0) {
                for (int32_t i = 0; i < fit; ++i) {
                  main_.rd2(x, y);
                  r.add_point(11, x, y, 0, false);
                }
                main_.rd2(x, y);
                r.add_point(12, x, y, 0, false);
                main_.rd2(x, y);
                r.add_point(13, x, y, 0, false);
              }
            }
            break;
          }
          // The type decides how many values an edge has. With an unknown type the start of the
          // next edge can't be found, so decoding of the hatch ends here.
          default: mark_damaged(main_); return;
        }
      }
    }
    const int32_t sources = main_.bl();
    // The count is in the main stream but the references are in the handle stream, so the bound is
    // taken there. A reference takes at least one byte, its code and length.
    if (!fits(sources, handles_, 8)) return;
    r.add_integer(97, sources);
    for (int32_t i = 0; i < sources; ++i) r.add_handle(330, ref());
  }
  r.add_integer(75, main_.bs());
  r.add_integer(76, main_.bs());
  // A solid hatch stores no angle, scale, double flag or pattern lines; reading them anyway would
  // eat the seed points.
  if (!solid) {
    add_angle(r, 52, main_.bd());
    r.add_real(41, main_.bd());
    r.add_integer(77, main_.b() ? 1 : 0);
    // The cast keeps a count with the top bit set positive: 0x8000 becomes 32768 and not -32768.
    const int32_t lines = uint16_t(main_.bs());
    if (!fits(lines, main_, 10)) return;
    r.add_integer(78, lines);
    for (int32_t i = 0; i < lines && !main_.damaged(); ++i) {
      // A pattern line is its angle, base point (43, 44), offset to the next parallel line (45,
      // 46) and dash lengths. Each line has its own dash count, and a count of zero means a
      // continuous line.
      add_angle(r, 53, main_.bd());
      r.add_real(43, main_.bd());
      r.add_real(44, main_.bd());
      r.add_real(45, main_.bd());
      r.add_real(46, main_.bd());
      const int32_t dashes = uint16_t(main_.bs());
      if (!fits(dashes, main_, 2)) return;
      r.add_integer(79, dashes);
      for (int32_t k = 0; k < dashes; ++k) r.add_real(49, main_.bd());
    }
  }
  if (derived) r.add_real(47, main_.bd());
  const int32_t seeds = main_.bl();
  if (!fits(seeds, main_, 128)) return;
  r.add_integer(98, seeds);
  for (int32_t i = 0; i < seeds; ++i) {
    double x = 0, y = 0;
    main_.rd2(x, y);
    r.add_point(10, x, y, 0, false);
  }
  // Before 2004 the side record has no groups, so the entity ends with its seed points.
  append_groups(r, colours);
}

// IMAGE and WIPEOUT: placement, size, display flags, clip boundary; the
// image's definition and its reactor as handles.
void DwgObjectDecoder::image(Record& r) {
  const int32_t version = main_.bl();
  const Point3 at = point3(), u = point3(), v = point3();
  double width = 0, height = 0;
  main_.rd2(width, height);
  const int32_t display = main_.bs();
  const bool clipping = main_.b();
  const int32_t brightness = main_.rc(), contrast = main_.rc(), fade = main_.rc();
  // The short circuit matters: before 2010 the stream has no such bit, so none is read and the
  // value is false.
  const bool clip_inside = r2010_plus() && main_.b();
  const int32_t clip_type = main_.bs();
  std::vector<std::pair<double, double>> boundary;
  // A rectangle stores two opposite corners without a count, a polygon stores its count first.
  // With another clip type the boundary stays empty and no points are read.
  if (clip_type == 1) {
    boundary.resize(2);
  } else if (clip_type == 2) {
    const int32_t n = main_.bl();
    if (!fits(n, main_, 128)) return;
    boundary.resize(size_t(n));
  }
  for (auto& [x, y] : boundary) main_.rd2(x, y);
  // DXF closes a polygonal boundary by repeating its first vertex.
  if (clip_type == 2 && boundary.size() > 2 && boundary.front() != boundary.back()) boundary.push_back(boundary.front());
  // The definition precedes the reactor in the handle stream. Reading them into locals keeps that
  // order, whatever order the groups are written in.
  const Handle definition = ref();
  const Handle reactor = ref();
  r.add_text(100, r.kind == Kind::Wipeout ? "AcDbWipeout" : "AcDbRasterImage");
  r.add_integer(90, version);
  add_point(r, 10, at);
  add_point(r, 11, u);
  add_point(r, 12, v);
  r.add_point(13, width, height, 0, false);
  r.add_handle(340, definition);
  r.add_integer(70, display);
  r.add_integer(280, clipping ? 1 : 0);
  r.add_integer(281, brightness);
  r.add_integer(282, contrast);
  r.add_integer(283, fade);
  r.add_handle(360, reactor);
  r.add_integer(71, clip_type == 0 ? 1 : clip_type);
  // Counted after the polygon has been closed: a triangle stored as three distinct vertices is
  // announced as 4 and followed by four 14 groups.
  r.add_integer(91, int64_t(boundary.size()));
  for (const auto& [x, y] : boundary) r.add_point(14, x, y, 0, false);
  if (r2010_plus()) r.add_integer(290, clip_inside ? 1 : 0);
}

// VIEWPORT: its place on the sheet, the view it shows, the layers frozen in
// it and its clip boundary. Its status (68) and number (69), which DXF gives
// and DWG does not store, come with the entity list.
void DwgObjectDecoder::viewport(Record& r) {
  const Point3 centre = point3();
  const double width = main_.bd(), height = main_.bd();
  r.add_text(100, "AcDbViewport");
  add_point(r, 10, centre);
  r.add_real(40, width);
  r.add_real(41, height);
  r.add_integer(68, 0);
  r.add_integer(69, 0);
  // Before 2000 the entity's own data ends with its size. The handle is read only to move past it,
  // and the groups written so far are the whole record.
  if (!r2000_plus()) {
    ref();  // the viewport entity header
    return;
  }
  const Point3 target = point3(), direction = point3();
  const double twist = main_.bd(), view_height = main_.bd(), lens = main_.bd();
  const double front = main_.bd(), back = main_.bd(), snap_angle = main_.bd();
  double cx = 0, cy = 0, bx = 0, by = 0, sx = 0, sy = 0, gx = 0, gy = 0;
  main_.rd2(cx, cy);
  main_.rd2(bx, by);
  main_.rd2(sx, sy);
  main_.rd2(gx, gy);
  const int32_t zoom = main_.bs();
  // This value, like the shade plot mode below, sits in the middle of the stream and only in later
  // versions. The version test guards the read itself, so older files lose no bits to it.
  const int32_t major_grid = r2007_plus() ? main_.bs() : 0;
  const int32_t frozen = main_.bl();
  const int32_t status = main_.bl();
  const std::string sheet = main_.tv();
  const int32_t render = main_.rc();
  const bool ucs_icon = main_.b();
  const bool ucs_per_viewport = main_.b();
  const Point3 origin = point3(), x_axis = point3(), y_axis = point3();
  const double elevation = main_.bd();
  const int32_t ortho = main_.bs();
  const int32_t shade_plot = r2004_plus() ? main_.bs() : 0;
  if (r2007_plus()) skip_lighting();
  r.add_point(12, cx, cy, 0, false);
  r.add_point(13, bx, by, 0, false);
  r.add_point(14, sx, sy, 0, false);
  r.add_point(15, gx, gy, 0, false);
  // The stream gives the target first, DXF the direction first, so the two change places here.
  add_point(r, 16, direction);
  add_point(r, 17, target);
  r.add_real(42, lens);
  r.add_real(43, front);
  r.add_real(44, back);
  r.add_real(45, view_height);
  add_angle(r, 50, snap_angle);
  add_angle(r, 51, twist);
  r.add_integer(72, zoom);
  // The count was read from the main stream much earlier, while the layers come first among these
  // handles. Their loop must run before the boundary and the coordinate systems are read.
  if (!fits(frozen, handles_, 8)) return;
  for (int32_t i = 0; i < frozen; ++i) r.add_handle(331, ref());
  const Handle boundary = ref();
  // Exactly R2000 has this reference between the boundary and the named UCS. Reading it in a later
  // version would swallow the named UCS and shift the base UCS into its place.
  if (version_ == DwgVersion::r2000) ref();  // the viewport entity header
  const Handle named_ucs = ref(), base_ucs = ref();
  r.add_integer(90, status);
  // A null handle means the viewport has no such object, and the group is left out instead of
  // being written as 0. The same goes for 345 and 346 below.
  if (boundary) r.add_handle(340, boundary);
  r.add_text(1, sheet);
  r.add_integer(281, render);
  r.add_integer(71, ucs_per_viewport ? 1 : 0);
  r.add_integer(74, ucs_icon ? 1 : 0);
  add_point(r, 110, origin);
  add_point(r, 111, x_axis);
  add_point(r, 112, y_axis);
  if (named_ucs) r.add_handle(345, named_ucs);
  if (base_ucs) r.add_handle(346, base_ucs);
  r.add_integer(79, ortho);
  r.add_real(146, elevation);
  if (r2004_plus()) r.add_integer(170, shade_plot);
  if (r2007_plus()) r.add_integer(61, major_grid);
}

// MESH (AcDbSubDMesh): version, blend crease, subdivision level, the
// vertices, the face list (each face its corner count, then its vertex
// indices), the edges (vertex index pairs) and the edges' creases; the groups
// in the order DXF writes them.
void DwgObjectDecoder::mesh(Record& r) {
  r.add_text(100, "AcDbSubDMesh");
  r.add_integer(71, main_.bs());
  r.add_integer(72, main_.b() ? 1 : 0);
  r.add_integer(91, main_.bl());
  const int32_t vertices = main_.bl();
  // Three BDs of at least 2 bits each make 6 bits the least a vertex can take.
  if (!fits(vertices, main_, 3 * 2)) return;
  r.add_integer(92, vertices);
  for (int32_t i = 0; i < vertices; ++i) add_point(r, 10, point3());
  // This counts list entries, not faces: a quad and a triangle take 5 + 4 = 9 entries.
  const int32_t faces = main_.bl();
  if (!fits(faces, main_, 2)) return;
  r.add_integer(93, faces);
  for (int32_t i = 0; i < faces; ++i) r.add_integer(90, main_.bl());
  const int32_t edges = main_.bl();
  if (!fits(edges, main_, 2 * 2)) return;
  r.add_integer(94, edges);
  // Here the count is in pairs, unlike the face list: 12 edges are announced as 12 and followed by
  // 24 indices.
  for (int32_t i = 0; i < 2 * edges; ++i) r.add_integer(90, main_.bl());
  const int32_t creases = main_.bl();
  if (!fits(creases, main_, 2)) return;
  r.add_integer(95, creases);
  for (int32_t i = 0; i < creases; ++i) r.add_real(140, main_.bd());
}

// The result says only whether the kind belongs here. A record whose decoding stopped early still
// gives true; false leaves the kind to the caller.
bool DwgObjectDecoder::area_entity(Record& r, DwgDecoded&) {
  switch (r.kind) {
    case Kind::Mesh: mesh(r); return true;
    case Kind::Hatch: hatch(r); return true;
    case Kind::Image:
    case Kind::Wipeout: image(r); return true;
    case Kind::Viewport: viewport(r); return true;
    case Kind::MultiLeader: multileader(r); return true;
    case Kind::Ole2Frame: {
      const int32_t version = main_.bs();
      const int32_t mode = r2000_plus() ? main_.bs() : 0;
      const int32_t size = main_.bl();
      // Tested before the string is allocated, so that a damaged size can't ask for more memory
      // than the stream could fill.
      if (!fits(size, main_, 8)) return true;
      std::string data(size_t(size), '\0');
      main_.bytes(reinterpret_cast<uint8_t*>(data.data()), data.size());
      // From 2000 on one byte follows the data. It is read to bring the stream past the entity's
      // end and is not kept.
      if (r2000_plus()) main_.rc();
      r.add_text(100, "AcDbOle2Frame");
      r.add_integer(70, version);
      if (r2000_plus()) r.add_integer(72, mode);
      // The whole size is announced once, ahead of the chunks: 300 bytes give 90 = 300 and then
      // chunks of 127, 127 and 46.
      r.add_integer(90, size);
      // DXF cuts the data into chunks of 127 bytes (310).
      for (size_t at = 0; at < data.size(); at += 127) r.add_binary(310, std::string_view(data).substr(at, 127));
      return true;
    }
    default: return false;
  }
}

}  // namespace dwgkit
