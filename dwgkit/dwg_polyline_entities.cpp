// DWG entities made of vertex lists, as DXF writes them: LWPOLYLINE,
// POLYLINE (2-D, 3-D, polygon and polyface meshes) with their VERTEX kinds,
// SPLINE and MLINE, one function a kind (the encoder's lwpolyline, polyline
// and vertex write what lwpolyline, polyline and vertex read here).
#include "dwgkit/dwg_object_decoder.h"
#include "dwgkit/dwg_polylines.h"
#include "dwgkit/readers.h"
#include "dwgkit/spline_fit.h"

namespace dwgkit {

// One kind covers several stored types, such as 2-D and 3-D polylines, so polyline() and vertex()
// also get the type number, which decides the layout. A SEQEND has no data of its own but counts
// as handled.
bool DwgObjectDecoder::polyline_entity(Record& r, DwgDecoded& x) {
  switch (r.kind) {
    case Kind::LwPolyline: lwpolyline(r); return true;
    case Kind::Polyline: polyline(r, x.type); return true;
    case Kind::Vertex: vertex(r, x.type); return true;
    case Kind::SeqEnd: return true;
    case Kind::Spline: spline(r); return true;
    case Kind::MLine: mline(r); return true;
    default: return false;
  }
}

void DwgObjectDecoder::lwpolyline(Record& r) {
  // The flags tell which of the following fields are in the stream at all. A field without its
  // flag takes no bits, so it must not be read.
  const int32_t flags = uint16_t(main_.bs());
  const double width = (flags & kLwConstantWidth) ? main_.bd() : 0;
  const double elevation = (flags & kLwElevation) ? main_.bd() : 0;
  const double thickness = (flags & kLwThickness) ? main_.bd() : 0;
  if (flags & kLwExtrusion) extrusion(r, main_.bd3());
  // All the counts come before the first vertex, so they can be checked together before anything
  // is allocated.
  const int32_t count = main_.bl();
  const int32_t bulges = (flags & kLwBulges) ? main_.bl() : 0;
  const int32_t ids = (flags & kLwVertexIds) ? main_.bl() : 0;
  const int32_t widths = (flags & kLwWidths) ? main_.bl() : 0;
  // Each vertex takes at least 2 bits; bulges, ids and widths belong to
  // vertices.
  if (!fits(count, main_, 2) || bulges > count || ids > count || widths > count || bulges < 0 || ids < 0 ||
      widths < 0) {
    mark_damaged(main_);
    return;
  }
  // With the counts checked, none of the later loops can index past this vector: bulges and widths
  // are at most as many as the vertices.
  std::vector<PolyVertex> v(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // After the first vertex, files later than R14 store each coordinate against that of the
    // vertex before, so the vertices must be decoded in order.
    if (r13_14() || i == 0) {
      main_.rd2(v[i].x, v[i].y);
    } else {
      v[i].x = main_.dd(v[i - 1].x);
      v[i].y = main_.dd(v[i - 1].y);
    }
  }
  // The list may be shorter than the vertices; it then belongs to the first ones.
  for (int32_t i = 0; i < bulges; ++i) v[i].bulge = main_.bd();
  std::vector<int32_t> id(static_cast<size_t>(ids));
  for (int32_t i = 0; i < ids; ++i) id[i] = main_.bl();
  for (int32_t i = 0; i < widths; ++i) {
    v[i].start_width = main_.bd();
    v[i].end_width = main_.bd();
  }
  r.add_text(100, "AcDbPolyline");
  // The stored flags mostly tell which fields are present. Only closed and line type generation
  // have a meaning in DXF, where they have other bit values, so they are translated one by one.
  r.add_integer(90, count);
  r.add_integer(70, ((flags & kLwClosed) ? kPolylineClosed : 0) |
                        ((flags & kLwLinetypeGeneration) ? kPolylineLinetypeGeneration : 0));
  // Written whenever the flag is set, even for a width of 0, unlike elevation and thickness.
  if (flags & kLwConstantWidth) r.add_real(43, width);
  if (elevation != 0) r.add_real(38, elevation);
  if (thickness != 0) r.add_real(39, thickness);
  for (int32_t i = 0; i < count; ++i) {
    r.add_point(10, v[i].x, v[i].y, 0, false);
    // DXF gives every vertex's widths when one has any, bulges only
    // where they are not zero.
    if (widths != 0) {
      r.add_real(40, v[i].start_width);
      r.add_real(41, v[i].end_width);
    }
    if (v[i].bulge != 0) r.add_real(42, v[i].bulge);
    // The list of ids may be shorter than the vertices, so the index is tested first.
    if (i < ids) r.add_integer(91, id[i]);
  }
}

void DwgObjectDecoder::polyline(Record& r, int32_t type) {
  int32_t flags = 0, smooth = 0, m = 0, n = 0, m_density = 0, n_density = 0;
  double start_width = 0, end_width = 0, thickness = 0, elevation = 0;
  const char* subclass = "AcDb2dPolyline";
  switch (type) {
    case kPolyline2dType:
      flags = uint16_t(main_.bs());
      smooth = main_.bs();
      start_width = main_.bd();
      end_width = main_.bd();
      thickness = main_.bt();
      elevation = main_.bd();
      extrusion(r);
      break;
    case kPolyline3dType: {
      subclass = "AcDb3dPolyline";
      const int32_t curve = main_.rc();  // 1 quadratic, 2 cubic B-spline fit
      const int32_t closed = main_.rc();
      // The 3-D type has no DXF flags of its own; they are put together from two bytes. Curve 2
      // and closed 1 give the 3-D, closed and spline-fit bits, with smooth type 6 below.
      flags = kPolyline3d | ((closed & 1) ? kPolylineClosed : 0) | ((curve & 3) ? kPolylineSplineFit : 0);
      if (curve & 1) smooth = 5;
      if (curve & 2) smooth = 6;
      break;
    }
    case kPolyFaceType:
      subclass = "AcDbPolyFaceMesh";
      flags = kPolylinePolyFace;
      // For a polyface mesh the two numbers count its vertices and its faces; for a polygon mesh
      // they are its size in the M and N directions. Both go to 71 and 72.
      m = main_.bs();
      n = main_.bs();
      break;
    case kPolygonMeshType:
      subclass = "AcDbPolygonMesh";
      flags = uint16_t(main_.bs());
      smooth = main_.bs();
      m = main_.bs();
      n = main_.bs();
      m_density = main_.bs();
      n_density = main_.bs();
      break;
    default: return;
  }
  // The vertices follow in the entity list: as owned handles from 2004,
  // as first and last before; SEQEND last. They name the polyline as
  // their owner, which places them.
  if (r2004_plus()) {
    const int32_t owned = main_.bl();
    // The count must fit in the handle stream, at no less than 8 bits a handle, before the loop
    // runs on it.
    if (!fits(owned, handles_, 8)) return;
    // The handles are not kept, but they must be read to reach that of the SEQEND.
    for (int32_t i = 0; i < owned; ++i) ref();
  } else {
    ref();
    ref();
  }
  ref();  // SEQEND
  r.add_text(100, subclass);
  r.add_integer(66, 1);
  // A placeholder point whose z carries the elevation; it stays 0 for all but the 2-D type.
  r.add_point(10, 0, 0, elevation);
  if (thickness != 0) r.add_real(39, thickness);
  r.add_integer(70, flags);
  if (start_width != 0) r.add_real(40, start_width);
  if (end_width != 0) r.add_real(41, end_width);
  if (m != 0) r.add_integer(71, m);
  if (n != 0) r.add_integer(72, n);
  if (m_density != 0) r.add_integer(73, m_density);
  if (n_density != 0) r.add_integer(74, n_density);
  if (smooth != 0) r.add_integer(75, smooth);
}

void DwgObjectDecoder::vertex(Record& r, int32_t type) {
  r.add_text(100, "AcDbVertex");
  if (type == kFaceRecordType) {
    // A face record has neither flags nor a position in the stream, only four vertex numbers, so
    // it is finished before the common part. In DXF a negative number marks a hidden edge, so the
    // sign is kept. Numbers 1, 2, 3, 0 make a triangle: 71 to 73 are written and 74 is left out.
    int32_t index[4];
    for (int32_t& i : index) i = main_.bs();
    r.add_text(100, "AcDbFaceRecord");
    r.add_point(10, 0, 0, 0);
    r.add_integer(70, kVertexFace);
    for (int k = 0; k < 4; ++k)
      if (index[k] != 0 || k < 3) r.add_integer(int16_t(71 + k), index[k]);
    return;
  }
  const int32_t flags = main_.rc();
  const Point3 p = point3();
  // These types store only flags and a point and differ just in their subclass; the 2-D vertex
  // alone has the fields below.
  if (type != kVertex2dType) {
    r.add_text(100, type == kVertex3dType     ? "AcDb3dPolylineVertex"
                    : type == kVertexMeshType ? "AcDbPolygonMeshVertex"
                                            : "AcDbPolyFaceMeshVertex");
    add_point(r, 10, p);
    r.add_integer(70, flags);
    return;
  }
  double start = main_.bd(), end = 0;
  // A negative start width stands for two equal widths, and no end width follows: -0.5 gives 0.5
  // for both. Reading an end width here would take the bulge for it. A start of 0 is not negative,
  // so its end width is read.
  if (start < 0) {
    start = -start;
    end = start;
  } else {
    end = main_.bd();
  }
  const double bulge = main_.bd();
  // From 2010 on the id lies between the bulge and the tangent, so it must be read here although
  // it is written last.
  const int32_t id = r2010_plus() ? main_.bl() : 0;
  const double tangent = main_.bd();
  r.add_text(100, "AcDb2dVertex");
  add_point(r, 10, p);
  if (start != 0) r.add_real(40, start);
  if (end != 0) r.add_real(41, end);
  if (bulge != 0) r.add_real(42, bulge);
  r.add_integer(70, flags);
  // The tangent is in the stream in any case; the flag tells whether it counts.
  if (flags & kVertexTangent) add_angle(r, 50, tangent);
  if (id != 0) r.add_integer(91, id);
}

void DwgObjectDecoder::spline(Record& r) {
  // Scenario 1 stores knots and control points, any other stores fit points. From 2013 on the
  // value read here is replaced by one worked out from the flags.
  int32_t scenario = main_.bl();
  int32_t flags = 0;
  int32_t knot_parameter = 0;  // fit points spaced by their chords before 2013
  bool closed = false;
  if (r2013_plus()) {
    const int32_t more_flags = main_.bl();
    knot_parameter = main_.bl();
    closed = (more_flags & 4) != 0;
    // 1 fit points, 2 frame shown, 4 closed, 8 knot parameter used; DXF
    // shows them from 128 on. Knot parameter 15: custom.
    scenario = (knot_parameter == 15 || !(more_flags & 8)) ? 1 : 2;
    // With flags 9 (fit points and knot parameter used) and knot parameter 0 the scenario is 2,
    // and 9 shifted by 7 adds 1152, which is 128 + 1024.
    flags |= (more_flags & 15) << 7;
  }
  const int32_t degree = main_.bl();
  int32_t knots = 0, controls = 0, fits_count = 0;
  bool weighted = false;
  double knot_tolerance = 0, control_tolerance = 0, fit_tolerance = 0;
  Point3 start_tangent, end_tangent;
  if (scenario == 1) {
    // The three bits are stored as rational, closed, periodic, which is not the order of their DXF
    // values 4, 1 and 2.
    if (main_.b()) flags |= 4;
    if (main_.b()) flags |= 1;
    if (main_.b()) flags |= 2;
    knot_tolerance = main_.bd();
    control_tolerance = main_.bd();
    knots = main_.bl();
    controls = main_.bl();
    weighted = main_.b();
  } else {
    fit_tolerance = main_.bd();
    start_tangent = point3();
    end_tangent = point3();
    fits_count = main_.bl();
  }
  // A real takes at least 2 bits and a point three reals, hence 6. The counts that the scenario
  // does not use are still 0 here.
  if (!fits(knots, main_, 2) || !fits(controls, main_, 6) || !fits(fits_count, main_, 6)) return;
  // A spline kept by its fit points alone gets the knots and control
  // points its DXF file carries, computed as CAD programs compute them
  // (open cubics; a closed one keeps its fit points only).
  std::vector<double> fit_knots;
  std::vector<Point3> fit_points, fit_controls;
  if (scenario != 1) {
    fit_points.reserve(size_t(fits_count));
    for (int32_t i = 0; i < fits_count; ++i) fit_points.push_back(point3());
    // The range test comes before the cast to KnotSpacing, so only the values 0 to 2 are passed
    // on. When a condition fails, the counts of knots and control points stay 0 and the fit points
    // are still written.
    if (degree == 3 && !closed && knot_parameter >= 0 && knot_parameter <= 2 &&
        cubic_through_fit_points(fit_points, KnotSpacing(knot_parameter), start_tangent, end_tangent, fit_knots,
                                 fit_controls)) {
      // The counts are set before groups 72 and 73 are written, so that they agree with the
      // computed knots and points that follow.
      knots = int32_t(fit_knots.size());
      controls = int32_t(fit_controls.size());
    }
  }
  r.add_text(100, "AcDbSpline");
  r.add_integer(70, flags);
  r.add_integer(71, degree);
  r.add_integer(72, knots);
  r.add_integer(73, controls);
  r.add_integer(74, fits_count);
  if (scenario == 1) {
    r.add_real(42, knot_tolerance);
    r.add_real(43, control_tolerance);
  } else {
    r.add_real(44, fit_tolerance);
    add_point(r, 12, start_tangent);
    add_point(r, 13, end_tangent);
  }
  // Everything of this scenario has already been read, so it ends here; the loops below read from
  // the stream and belong to scenario 1.
  if (scenario != 1) {
    for (double k : fit_knots) r.add_real(40, k);
    for (const Point3& p : fit_controls) add_point(r, 10, p);
    for (const Point3& p : fit_points) add_point(r, 11, p);
    return;
  }
  for (int32_t i = 0; i < knots; ++i) r.add_real(40, main_.bd());
  for (int32_t i = 0; i < controls; ++i) {
    add_point(r, 10, point3());
    // Each weight directly follows its control point in the stream, so points and weights have to
    // be read in turn.
    if (weighted) r.add_real(41, main_.bd());
  }
}

void DwgObjectDecoder::mline(Record& r) {
  const double scale = main_.bd();
  const int32_t justification = main_.rc();
  const Point3 start = point3();
  extrusion(r, main_.bd3());
  const int32_t open_closed = main_.bs();
  const int32_t lines = main_.rc();
  const int32_t count = main_.bs();
  // A vertex has at least three points of 6 bits each, 18 bits in all, which limits the count.
  if (!fits(count, main_, 6 * 3)) return;
  // Remembers where the subclass marker will stand, so that the style can be put in behind it at
  // the end.
  const size_t vertices_at = r.groups.size();
  r.add_text(100, "AcDbMline");
  // The style (name and handle) follows the vertices in the streams.
  r.add_real(40, scale);
  r.add_integer(70, justification);
  r.add_integer(71, open_closed);
  r.add_integer(72, count);
  r.add_integer(73, lines);
  add_point(r, 10, start);
  // Each vertex gives its position, the direction of the next segment and the direction of the
  // mitre, followed by the data of every line.
  for (int32_t i = 0; i < count && !main_.damaged(); ++i) {
    add_point(r, 11, point3());
    add_point(r, 12, point3());
    add_point(r, 13, point3());
    for (int32_t k = 0; k < lines && !main_.damaged(); ++k) {
      // Each line has two lists of its own, each with its count in front, and the second can be
      // found only once the first has been read.
      const int32_t params = main_.bs();
      // A count that does not fit ends the record here; the groups written so far stay, without
      // the style.
      if (!fits(params, main_, 2)) return;
      r.add_integer(74, params);
      for (int32_t p = 0; p < params; ++p) r.add_real(41, main_.bd());
      const int32_t fills = main_.bs();
      if (!fits(fills, main_, 2)) return;
      r.add_integer(75, fills);
      for (int32_t p = 0; p < fills; ++p) r.add_real(42, main_.bd());
    }
  }
  const Handle style = ref();
  // DXF: 2 (the style's name) and 340 (its handle) right after the subclass.
  std::vector<Group> rest(r.groups.begin() + vertices_at + 1, r.groups.end());
  // The groups after the marker have just been copied, so they can be cut off and put back behind
  // the style. With the marker at index 5, six groups stay, 2 and 340 follow, and the copied ones
  // come after them.
  r.groups.resize(vertices_at + 1);
  add_name(r, 2, style);
  r.add_handle(340, style);
  r.groups.append(rest.data(), rest.size());
}

}  // namespace dwgkit
