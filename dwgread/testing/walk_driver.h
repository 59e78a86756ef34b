#pragma once
// A driver that plays the import's entity loop over the reader drawing:
// header values and tables first, then dxfin_next_item until ENDSEC (119),
// each item's staged values pulled through its accessors, as the builders
// take them. Used by the reader's tests and benchmark.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgread/dimensions.h"
#include "dwgread/entity_walk.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/hatch.h"
#include "dwgread/reader_tables.h"
#include "dwgread/splines.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "runtime/string_slots.h"

struct WalkedItem {
  int32_t item = 0;
  int32_t synthetic = 0;       // an ENDBLK the walk made (closing paper space)
  int32_t error = 0;           // the reader's failure flag
  std::vector<double> values;  // the staged values its builder takes
  int32_t layer = 0, pen = 0, linetype = 0, lineweight = 0;
  std::string linetype_name;  // filled by callers that compare files
  std::string text, font;     // a text's string and the font it was mapped to
  std::vector<PatternFamily> families;  // a hatch's pattern lines in world coordinates
};

// Reads the open drawing's header values and tables; 0 when the tables
// were read.
inline int32_t read_header_and_tables() {
  double extmin[3], extmax[3], limits[4], plimits[4], ltscale, angle, ydir[3], dimlfac;
  int32_t attmode, lv, pv, version, ps, lu, lp, fill, status = 1;
  read_header_vars(extmin, extmax, limits, plimits, ltscale, angle, ydir, attmode, lv, pv, version, ps, lu, lp,
                   fill, dimlfac, status);
  int32_t a = 0, tables = 1;
  read_tables(a, tables);
  return tables;
}

// The staged face's corner count and corners (x, y, z, edge).
inline void take_face_corners(WalkedItem& w, int32_t count) {
  w.values.push_back(count);
  for (int32_t n = 1; n <= count; ++n) {
    double x, y, z;
    int32_t edge;
    dxfin_get_face_vertex(n, x, y, z, edge);
    w.values.insert(w.values.end(), {x, y, z, double(edge)});
  }
}

// The pieces of a staged polyline as its builder asks for them: per piece
// its kind, then a run's point count and points, an arc's centre, radius
// and angles (a filled arc's also followed by its boundary's word count and
// words), or a face's corner count and corners (x, y, z, edge).
inline void take_polyline_pieces(WalkedItem& w, int32_t& layer, int32_t& pen, int32_t& ltype, int32_t& weight) {
  static std::vector<double> points(3 * kPolylineBatch);
  static std::vector<int32_t> words(kPolylineBatch);
  int32_t more = 1, flags = 0, error = 0;
  for (int32_t pieces = 0; pieces < 10000000; ++pieces) {
    int32_t kind = 0;
    dxfin_next_polyline_piece(kind, more);
    if (more == 0) break;
    w.values.push_back(kind);
    if (kind == kPieceRun) {
      double angles[3], widths[2];
      int32_t count = 0, run_more = 0, closed = 0;
      dxfin_get_lwpolyline(angles, points.data(), words.data(), count, layer, pen, ltype, weight, widths, run_more,
                           error, flags, closed);
      w.values.push_back(count);
      w.values.insert(w.values.end(), points.begin(), points.begin() + 3 * count);
    } else if (kind == kPieceArc || kind == kPieceFilledArc) {
      dxfin_get_polyline_arc(error);
      double c[3], angles[3], r, s, e, width;
      dxfin_get_arc(c, angles, r, s, e, layer, pen, ltype, weight, width, error, flags);
      w.values.insert(w.values.end(), {c[0], c[1], c[2], r, s, e});
      if (kind == kPieceFilledArc) {
        // The filled arc's one boundary path: its word count and words.
        dxfin_get_thick_arc();
        static std::vector<int32_t> path(kHatchPathWords);
        int32_t count = 0, path_kind = 0, path_more = -1;
        dxfin_get_hatch_path(path.data(), count, path_kind, path_more);
        w.values.push_back(count);
        w.values.insert(w.values.end(), path.begin(), path.begin() + count);
        dxfin_hatch_done();
      }
    } else if (kind == kPieceFilledSegment) {
      int32_t count = 0, m = 0, status = 0;
      dxfin_get_face_props(count, layer, pen, ltype, weight, m, status);
      take_face_corners(w, count);
    }
  }
}

// The staged values of the item just delivered.
inline void take_staged_values(WalkedItem& w) {
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0, error = 0;
  switch (w.item) {
    case ITYPE_POINT: {
      double x, y, z;
      dxfin_get_point(x, y, z, flags);
      w.values = {x, y, z};
      return;
    }
    case ITYPE_LINE: {
      double p[6];
      dxfin_get_line(p, layer, pen, ltype, weight, flags);
      w.values.assign(p, p + 6);
      break;
    }
    case ITYPE_CIRCLE: {
      double c[4], a1, a2, a3;
      dxfin_get_circle(c, a1, a2, a3, layer, pen, ltype, weight, error, flags);
      w.values = {c[0], c[1], c[2], c[3], a1, a2, a3};
      break;
    }
    case ITYPE_ARC: {
      double c[3], angles[3], r, s, e, width;
      dxfin_get_arc(c, angles, r, s, e, layer, pen, ltype, weight, width, error, flags);
      w.values = {c[0], c[1], c[2], angles[0], angles[1], angles[2], r, s, e};
      break;
    }
    case ITYPE_ELLIPSE: {
      double p[12], angles[3], ratio, u1 = 0, u2 = 0;
      dxfin_get_ellipse(p, angles, ratio, u1, u2, layer, pen, ltype, weight, error, flags);
      w.values.assign(p, p + 12);
      w.values.insert(w.values.end(), {angles[0], angles[1], angles[2], ratio});
      break;
    }
    case ITYPE_3DFACE:
    case ITYPE_SOLID:
    case ITYPE_TRACE:
    case ITYPE_POLYGON_MESH:
    case ITYPE_POLYFACE_MESH: {
      int32_t more = 1, status = 0, mp = 0, mv = 0;
      for (int32_t faces = 0; more != 0 && faces < 1000000; ++faces) {
        int32_t count = 0;
        dxfin_get_face(count, layer, pen, ltype, weight, more, status, flags, mp, mv);
        take_face_corners(w, count);
      }
      break;
    }
    case ITYPE_LWPOLYLINE:
    case ITYPE_SPLINE:
    case ITYPE_MLINE: take_polyline_pieces(w, layer, pen, ltype, weight); break;
    case ITYPE_BSPLINE_CURVE: {
      // Each run's flags word, point count and points.
      static std::vector<double> points(3 * kPolylineBatch);
      int32_t more = 1;
      for (int32_t runs = 0; runs < 10000000; ++runs) {
        dxfin_more_bspline(more);
        if (more == 0) break;
        double angles[3], widths[2];
        int32_t count = 0, run_more = 0;
        dxfin_get_spline_run(angles, points.data(), count, layer, pen, ltype, weight, widths, run_more, error, flags);
        w.values.insert(w.values.end(), {double(flags), double(count)});
        w.values.insert(w.values.end(), points.begin(), points.begin() + 3 * count);
      }
      break;
    }
    case ITYPE_THICK_BSPLINE: {
      // The faces of the wide spline-fit polyline.
      dxfin_fit_bspline();
      int32_t more = 1;
      for (int32_t faces = 0; faces < 10000000; ++faces) {
        dxfin_next_thick_bspline(more);
        if (more == 0) break;
        int32_t count = 0, m = 0, status = 0;
        dxfin_get_face_props(count, layer, pen, ltype, weight, m, status);
        take_face_corners(w, count);
      }
      break;
    }
    case ITYPE_3DPOLYLINE: {
      // Per run its point count and points.
      static std::vector<double> points(3 * kPolylineBatch);
      int32_t more = 1;
      for (int32_t runs = 0; more != 0 && runs < 1000000; ++runs) {
        double angles[3], widths[2];
        int32_t count = 0;
        dxfin_get_curve(angles, points.data(), count, layer, pen, ltype, weight, widths, more, error, flags);
        w.values.push_back(count);
        w.values.insert(w.values.end(), points.begin(), points.begin() + 3 * count);
      }
      break;
    }
    case ITYPE_SYMBOL:
    case ITYPE_RTEXT: {
      double p[3], angles[3], tan_oblique, height, width;
      int32_t justify = 0, status = 0, first = 0, second = 0;
      dxfin_get_text(p, justify, angles, tan_oblique, height, width, layer, ltype, weight, pen, status, flags, first,
                     second);
      w.values = {p[0], p[1], p[2], double(justify), angles[0], angles[1], angles[2], tan_oblique, height, width};
      int32_t length = 0, marks = 0;
      dxfin_get_text_string(length, marks);
      w.text = get_cstring(1).substr(0, size_t(length));
      w.font = staged_text.font_name;
      break;
    }
    case ITYPE_MTEXT: {
      // The runs the builder takes (reader_fakes.text_runs has them all):
      // their count, and their texts joined by "|".
      const size_t first = reader_fakes.text_runs.size();
      int32_t status = 0;
      DXFIN_MTEXT(status);
      w.values = {double(reader_fakes.text_runs.size() - first)};
      for (size_t i = first; i < reader_fakes.text_runs.size(); ++i)
        w.text += (i > first ? "|" : "") + reader_fakes.text_runs[i].text;
      return;
    }
    case ITYPE_HATCH: {
      // The paths (each its word count, kind and words), then pattern,
      // second value, angle, half spacing and fill value.
      std::vector<int32_t> words(kHatchPathWords);
      int32_t more = -1;
      for (int32_t paths = 0; more != 0 && paths < 1000000; ++paths) {
        int32_t count = 0, kind = 0;
        dxfin_get_hatch_path(words.data(), count, kind, more);
        w.values.insert(w.values.end(), {double(count), double(kind)});
        w.values.insert(w.values.end(), words.begin(), words.begin() + count);
      }
      double angles[3], angle = 0, half_spacing = 0;
      int32_t pattern = 0, second = 0, fill = 0;
      dxfin_get_hatch_symbol(angles, layer, pen, ltype, weight, flags, pattern, second, angle, half_spacing, fill);
      w.values.insert(w.values.end(), {double(pattern), double(second), angle, half_spacing, double(fill)});
      w.families = staged_hatch.families;
      dxfin_hatch_done();
      break;
    }
    case ITYPE_DIMENSION_BLOCK: {
      // The insert (point, scales), rotation and plane angles.
      double insert[6], rotation, about_x, about_y;
      int32_t status = 0;
      dxfin_get_dimension_block(insert, rotation, about_x, about_y, layer, pen, ltype, weight, status);
      w.values.assign(insert, insert + 6);
      w.values.insert(w.values.end(), {rotation, about_x, about_y});
      break;
    }
    case ITYPE_LEADER: {
      // The plane angles, flags, vertex count and vertices; the arrow kind,
      // and for an arrow its point, angle and size.
      double angles[3], vertices[3 * (kLeaderMaxVertices + 2)];
      int32_t count = 0, status = 0;
      dxfin_get_leader_path(angles, vertices, count, layer, pen, ltype, weight, status, flags);
      w.values = {angles[0], angles[1], angles[2], double(flags), double(count)};
      w.values.insert(w.values.end(), vertices, vertices + 3 * count);
      const int32_t kind = dxfin_get_leader_arrow_kind();
      w.values.push_back(kind);
      if (kind != kArrowNone) {
        double point[3], angle, about_x, about_y, size;
        int32_t l = 0, p = 0, t = 0, wt = 0;
        dxfin_get_leader_arrow(point, angle, about_x, about_y, l, p, t, wt, size, status);
        w.values.insert(w.values.end(), {point[0], point[1], point[2], angle, size});
      }
      break;
    }
    case ITYPE_ENDBLK: w.synthetic = take_synthetic_endblk_flag(); return;
    default: return;
  }
  w.layer = layer;
  w.pen = pen;
  w.linetype = ltype;
  w.lineweight = weight;
}

// Walks the open drawing's entities (at most limit items); the items in
// order. With values false only the codes are kept.
inline std::vector<WalkedItem> walk_entities(bool values = true, size_t limit = 10000000) {
  std::vector<WalkedItem> items;
  int32_t status = 0;
  next_block_definition(status);
  if (status != 0) return items;
  int32_t slot = 0;
  while (items.size() < limit) {
    WalkedItem w;
    dxfin_next_item(w.item, slot, w.error);
    if (values) take_staged_values(w);
    items.push_back(std::move(w));
    if (items.back().item == ITYPE_ENDSEC || items.back().item == ITYPE_EOF) break;
  }
  return items;
}
