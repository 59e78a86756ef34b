#pragma once
// Curves (kind 3): polylines with straight and arc segments, fitted curves,
// Bezier curves and B-splines. A curve's vertex list is turned into entries
// of curve_point_buffer (points in the curve's frame, break markers, and per
// arc a marker, its centre and its end), traced by type and handed point by
// point to the output stage, which draws, measures, pick-tests or converts
// them as the modes of XJCUMD say.
#include <cstdint>

class PenRun;

// Points of one Bezier segment at most.
inline constexpr int32_t kMaxBezierPoints = 101;

// ---- State ------------------------------------------------------------------

// The curve-generation modes and the anchors of the output stage. The
// callers that borrow the curve drawer (pick, measure, export, plane edges)
// set their mode around one generation and put it back.
struct XjCumdBlock {
  int32_t curve_draw = 1;      // 1: points are drawn (or pick-tested); 0: only measured
  int32_t curve_pen_down = 1;  // pen state of the run being traced
  int32_t curve_convert = 0;   // points go to the export, plane-edge collection or new lines
  int32_t curve_ltype = 0;     // line type of the curve drawn; 0 while measuring
  double curve_step = 0.0;     // chord step
  double curve_fine_step = 0.0;  // step of fitted curves, Bezier curves and B-splines
  double curve_length = 0.0;   // length accumulated while measuring
  double curve_seg_length = 0.0;
  double curve_last_point[3] = {};  // anchor of measuring and pick tests
  double curve_prev_point[3] = {};  // anchor of conversion
  double curve_pick_point[3] = {};
  int32_t curve_pick_hit = 0;
  int32_t curve_vertex_count = 0;  // entries of the last XJWC2
  int32_t curve_collect = 0;       // plane-edge collection into the shared point buffer
  int32_t curve_collect_count = 0;
  int32_t curve_pick_test = 0;
  int32_t curve_pick_project = 0;  // pick test in projected view coordinates
  // The larger of the width and height of the curve being drawn (the
  // B-spline size test reads it).
  double curve_size = 0.0;
  // Extents of the curve being drawn, widened by every point drawn.
  double extents[6] = {};
  // The B-spline whose entries were generated last is a chain of Bezier
  // pieces (its record's type word says so in its second half).
  int32_t bezier_chain = 0;
};
extern XjCumdBlock XJCUMD;

// The entry buffer: entries 1..48,000 of (x, y, z) with, per entry, the
// drawing point it came from (0 for markers, centres and computed points);
// two look-ahead entries (0, 0, 0) stand behind the last. The B-spline basis
// table N(i, j), i = 1..400, j = 1..10.
inline constexpr int32_t kCurveEntries = 48000;
inline constexpr int32_t kBasisRows = 400;
inline constexpr int32_t kBasisOrders = 10;
struct CurveEntry {
  double x, y, z;
};
struct XjTmp2Block {
  CurveEntry curve_point_buffer[kCurveEntries + 2];
  int32_t curve_point_numbers[kCurveEntries + 2];
  double basis[kBasisRows * kBasisOrders];
  CurveEntry& entry(int32_t i) { return curve_point_buffer[i - 1]; }
  int32_t& number(int32_t i) { return curve_point_numbers[i - 1]; }
  double& n(int32_t i, int32_t j) { return basis[(j - 1) * kBasisRows + (i - 1)]; }
};
extern XjTmp2Block XJTMP2;

// The B-spline being evaluated: its order k and the index n of its last
// control point (control points 1..n + 1).
struct XjBcurBlock {
  int32_t k = 0;
  int32_t n = 0;
};
extern XjBcurBlock XJBCUR;

// Markers among the entries, recognised by x.
inline constexpr double kBreakMarker = -1e19;
inline constexpr double kMinorArcMarker = -6e19;
inline constexpr double kMajorArcMarker = -7e19;
inline bool is_marker(double x) { return x <= -1e18; }
inline bool is_arc_marker(double x) { return x <= -5e19; }
inline bool is_major_arc_marker(double x) { return x <= -6.5e19; }

// ---- Drawing and measuring --------------------------------------------------

// Curves first..last of a redraw; stop non-zero when the user broke it off.
void XJWCU(int32_t& first, int32_t& last, int32_t& stop);
// XJWC1 (one curve drawn, in database/upcalls.h) and XJWC2: curve n
// generated without drawing; length = its length.
void XJWC2(int32_t& n, double& length);
// Traces entries 1..count by type (a B-spline as its Bezier pieces); stop
// non-zero on a user break.
void SPLIN(int32_t& count, int32_t& type, int32_t& stop);

// ---- Entries ----------------------------------------------------------------

void CURPUP(int32_t& n, int32_t& count, int32_t& type);
// Appends an entry: the 47,997th shows "Exceeded limit : " 48000, every later
// one is refused (full = 1).
void STOREC(int32_t& count, double& x, double& y, double& z, int32_t& full);
void GETPCV(int32_t& p, double& x, double& y, double& z);
void VTCUV(int32_t& n);
void CURTYP(int32_t& n, int32_t& type);
void GET_CURVE_VERTEX(int32_t& k, double* xyz);
void CUREDU(int32_t& start, int32_t& count, int32_t& n);

// The product of a curve's frame (or its inverse) and the point, as DOTV4M
// takes it, term by term in its order, inline for the loops over a curve's
// points: CUVGLO with the frame, CUVLOC with the inverse, where in use.
inline void curve_frame_product(const double* t, double& x, double& y, double& z) {
  const double px = x, py = y, pz = z;
  x = t[0] * px + t[1] * py + t[2] * pz + t[3];
  y = t[4] * px + t[5] * py + t[6] * pz + t[7];
  z = t[8] * px + t[9] * py + t[10] * pz + t[11];
}

// ---- Tracers ----------------------------------------------------------------

void SPLIN1(int32_t& count, int32_t& type, int32_t& stop, int32_t& keep);
void DRCURV(int32_t& i, int32_t& k, double& a1, double& a2);
void AVEANG(int32_t& i, double& slope);
void TANGLE(int32_t& i, double& slope, int32_t& err);
void CHKIJK(int32_t& i, int32_t& j, int32_t& k);
void CHKIJ(int32_t& i, int32_t& j);
void BEZIER(int32_t& type, int32_t& count);
double COMB(int32_t& n, int32_t& k);
void BSPLN1(double& x, double& y, double& u, int32_t& n, int32_t& k);
// Traces the B-spline of entries 1..count as its Bezier pieces: the entries
// are a chain of pieces of the degree (chain non-zero), or the control points
// of a clamped uniform B-spline of it; each piece gets the chords that keep
// it within half a pixel (few for a spline small on screen, all on
// the curve). Measuring, the length is the curve's own.
void draw_bspline_pieces(int32_t& mode, int32_t& degree, int32_t& count, int32_t chain);
int32_t KNOTT(int32_t& i);
void CAL(double& u, int32_t& k, int32_t& n);

// ---- Output stage -----------------------------------------------------------

void CURSTA(int32_t& mode, double& x, double& y, double& z);
void DRWSEG(double& x, double& y, double& z, int32_t& flag);
// DRWSEG, its draws taken together with the others of the run.
void draw_segment(PenRun& pen, double& x, double& y, double& z, int32_t& flag);
// draw_segment() of n points (at most kPlainPointBatch) at height z in turn,
// where XJCUMD draws (no conversion, pick test or measuring) and the pen is
// down or the curve has no line type: each point goes into the drawing by
// the curve's frame and widens the curve's extents, and with the pen down
// the points are drawn by the run pen as one batch (the arrays are changed).
// Nothing else may draw between the draws of the run.
inline constexpr int32_t kPlainPointBatch = 64;
void draw_plain_points(PenRun* pen, double* x, double* y, double z, int32_t n);
void CHKCR2(double& xs, double& ys, double& zs, double& xc, double& yc, double& zc, double& xe, double& ye,
            double& ze, double& factor, int32_t& flag, int32_t& major);
void TANGB(int32_t& count);
// The chords of an arc of the sweep (radians) and start radius r1 at the
// step s: one per step, at most one per 5 degrees on screen or one per degree
// printed, at least three.
int32_t arc_chord_count(double sweep, double r1, double step, bool printing);
// The whole steps of the given size along a length, at most `most`; a length
// that is no number (a damaged drawing's point) gives none, so the piece is
// drawn with the fewest steps.
int32_t step_count(double length, double step, int32_t most);
// True when the direction of (dx, dy) differs from that of (from_dx, from_dy)
// by 0.025 radians or more, the angles measured as DISANG measures them (in
// -pi..pi, so that a turn across the negative x axis is almost a full one):
// the fitted-curve tracer draws a point of its fine steps where the chord to
// it has turned so far. The answer is DISANG's to the last bit without its
// arccosines wherever the turn lies clearly to one side of the limit.
bool chord_turns_enough(double from_dx, double from_dy, double dx, double dy);
