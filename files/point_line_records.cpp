/*
 * Writes and reads the points, lines, curves and circles of drawing files and block files, with
 * one shared body for both streams. Points go first: the other records name them by the file
 * numbers that NEWPT gives, and store_points settles those numbers. On reading, the points are
 * appended to the drawing, and drawing_point turns a file number into a point number by adding
 * XJLAST.highest[0], the highest number before the read. Each reader takes a whole record before
 * it changes the database, so a dropped entity leaves the stream at the next record.
 */
#include "files/point_line_records.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "database/add_points_lines.h"
#include "database/circles_through_points.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/pen_words.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "display/bulge_words.h"
#include "display/circle_points.h"
#include "display/upcalls.h"
#include "files/insert_transform.h"
#include "files/record_layer.h"
#include "files/save_numbering.h"
#include "files/table_maps.h"
#include "files/upcalls.h"
#include "files/word_streams.h"
#include "geometry/half_words.h"
#include "geometry/plane_geometry.h"
#include "runtime/trace.h"
#include "text/packed_words.h"

namespace {

// Added to the point number in a marked vertex word: 60000005 is point 5, marked. Words from
// kFirstBulge on are bulges, so that range is tested first.
constexpr int32_t kMarkedPoint = 60000000;
// The ratio word of a circle or circular arc; the writer treats 0 the same way, and the reader
// turns a ratio below 1 into this value.
constexpr int32_t kCircular = 10000;
constexpr int32_t kDefaultSegments = 32;
constexpr int32_t kMaxSegments = 128;
// Block files from this version on carry a real number before the three angles of a circle.
constexpr int32_t kFirstRealVersion = 747;

// Gives magnitude the sign of v, with 0 counted as positive: sign_of(-5, 12) is -12.
int32_t sign_of(int32_t v, int32_t magnitude) { return v < 0 ? -magnitude : magnitude; }

// ---- points ----

void store_points(const WordStream& s) {
  // The record holds no point number. The reader counts points in order of arrival, so the order
  // written here has to agree with the numbers in NEWPT.
  for (int32_t p = XJCONT.block_start[0]; p <= READWRT.saved_highest[0]; ++p) {
    int32_t to = NEWPT(p);
    if (to > 0) {
      double xyz[3];
      GETXYZ(p, xyz);
      for (double v : xyz) s.put2(v);
      int32_t flag = 0;
      if (s.block) {
        int32_t result = 0;
        CKPTLK_1(p, result);
        // 1: the point does not count towards the block's extents (a circle's
        // centre, whose circle adds its own extents, or a point of inactive
        // entities only); the points of lines and curves count.
        flag = result == 1 ? 1 : 0;
      }
      // A drawing file carries this word too, as 0, which keeps the point record the same in both
      // streams.
      s.put(flag);
    }
    // A point with a negative number is not written, but its number is stored back as positive: -7
    // becomes 7. Lines, curves and circles stored afterwards can then refer to it, which is why
    // the points must be stored before them.
    int32_t kept = std::abs(to);
    PNEWPT(p, kept);
  }
}

// Stops at the first failure, with ierr 1 for a failed read or the error of the call that adds the
// point. Points added before that stay in the drawing.
void read_points(const WordStream& s, int32_t count, int32_t& ierr) {
  ierr = 0;
  for (int32_t i = 1; i <= count; ++i) {
    double x = s.get2(), y = s.get2(), z = s.get2();
    int32_t flag = s.get();
    if (record_read_failed()) {
      ierr = 1;
      return;
    }
    // Comes before the point is added, so that both the stored point and the extents use the
    // transformed coordinates.
    if (XJTRAN.insert_flag == 1) TRANS(x, y, z);
    int32_t n = 0;
    if (s.block) {
      GSETP0(x, y, z, n, ierr);
      if (ierr != 0) return;
      if (flag != 1) CHKMXY(x, y, z);
    } else {
      GSETP1(x, y, z, n, ierr);
      if (ierr != 0) return;
      CHKMXY(x, y, z);
    }
  }
}

// A point number read from the file as the drawing's point number: false when
// it is no point of this read (0, negative, or beyond the points read).
bool drawing_point(int32_t file_number, int32_t& p) {
  // Summed wide: a number near the integer limit is no point, not an overflow.
  const int64_t q = static_cast<int64_t>(file_number) + XJLAST.highest[0];
  // With 100 points before the read and 20 read, file number 5 gives 105, while 21 gives 121,
  // above the highest number 120, and is refused. p is set even then, so callers must test the
  // result before using it.
  p = q > INT32_MAX ? INT32_MAX : static_cast<int32_t>(q);
  return file_number >= 1 && q <= XJCONT.highest[0];
}

// ---- lines ----

bool store_line(const WordStream& s, int32_t n) {
  // The tests come before the first word is put, so a skipped line leaves no partial record in the
  // stream.
  if (NEWLN(n) <= 0) return false;
  int32_t p1 = 0, p2 = 0;
  GETLNP(n, p1, p2);
  const int32_t a = NEWPT(p1), b = NEWPT(p2);  // NOLINT: by-reference engine calls
  if (a <= 0 || b <= 0) return false;  // an end point that is not written
  s.put(kLineKind);
  s.put(a);
  s.put(b);
  NSTLIN(n);
  s.put(XJLLAY.pen_word);
  s.put(file_attribute_word(XJLLAY.layer_word));
  return true;
}

// Starts at the end points: the kind word that store_line puts first has already been taken when
// this is called. A line with a wrong end point is dropped with ierr still 0, so reading can go
// on.
void read_line(const WordStream& s, int32_t& ierr) {
  ierr = 0;
  int32_t a = s.get(), b = s.get();
  int32_t pen = s.get(), attribute = s.get();
  if (record_read_failed()) {
    ierr = 1;
    return;
  }
  int32_t pts[2];
  if (!drawing_point(a, pts[0]) || !drawing_point(b, pts[1])) {
    ctrace_printf("READ_LINE: line with end points %d, %d dropped\n", a, b);
    return;
  }
  // Keeps the attribute word as it stands in the file, before the repacking below, and also for a
  // line that text extraction then leaves out.
  XJLLAY.layer_word = attribute;
  if (s.block && markup_text_extraction() != 0) return;
  int32_t kind = 1;
  REPACK_NSTLAY(pen, attribute, kind);
  // Pen, line type and thickness are taken from the words after REPACK_NSTLAY has had them, so
  // this line must stay below that call.
  int32_t line = 0, p = NNNPEN(pen), line_type = IGET_LTYPE(attribute), thickness = NNNLTH(pen), draw = 0;
  ADDLN2(line, pts, p, line_type, thickness, draw, ierr);
}

// ---- curves ----

// A vertex word in the file's numbering; 0 when its point is not written.
int32_t file_vertex(int32_t v) {
  // If point 12 has file number 5, then -12 becomes -5 and -60000012 becomes -60000005; a bulge
  // word passes unchanged.
  int32_t m = std::abs(v);
  if (m >= kFirstBulge) return v;
  if (m > kMarkedPoint) {
    int32_t p = m - kMarkedPoint;
    int32_t to = NEWPT(p);
    return to > 0 ? sign_of(v, kMarkedPoint + to) : 0;
  }
  int32_t to = NEWPT(m);
  return to > 0 ? sign_of(v, to) : 0;
}

void store_curve(const WordStream& s, int32_t n) {
  if (NEWCU(n) <= 0) return;
  GSTCUR(n);
  CurveRecord& rec = XJCURV.rec;
  if (rec.word(curve_word::kPen) <= kInactiveZeroStatus) return;
  int32_t head = n + NSHIFT.curve_base, value = 0, next = 0;
  LPTBRK(head, value, next);
  if (value == 0) return;
  s.put(kCurveKind);
  s.put(rec.word(curve_word::kPen));
  // Changes only the record in the buffer. It is not put back, so the drawing's curve keeps its
  // own attribute word.
  rec.word(curve_word::kLayer) = file_attribute_word(rec.word(curve_word::kLayer));
  s.put(rec.word(curve_word::kLayer));
  for (int32_t a = 0; a < 3; ++a) s.put2(rec.dbl(curve_word::kFrame + 2 * a));
  s.put(rec.word(curve_word::kType));
  int32_t cell = head;
  // The step limit ends the walk even if damaged links form a ring.
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) break;
    int32_t w = file_vertex(value);
    // A 0 ends the vertex list in the file, so a vertex whose point is not written must be left
    // out, not put as 0.
    if (w != 0) s.put(w);
    cell = next;
  }
  s.put(0);
}

// The drawing's vertex word for a word read from the file; false for a point
// that is no point of this read.
bool drawing_vertex(int32_t w, int32_t bulge_mirror, int32_t& out, int32_t& point) {
  // Stays 0 for a bulge, which tells read_curve that there is no point to link or to add to the
  // extents.
  point = 0;
  // A damaged word may be the most negative one, whose magnitude no 32-bit
  // word holds: it is neither a point nor a bulge.
  if (w == INT32_MIN) return false;
  const int32_t m = std::abs(w);
  if (m >= kFirstBulge) {
    out = w;
    if (bulge_mirror != 0) INVERT_BULGE(out);
    return true;
  }
  // The reverse of file_vertex: with 100 points before the read, 5 becomes 105 and -60000005
  // becomes -60000105.
  const bool marked = m > kMarkedPoint;
  if (!drawing_point(marked ? m - kMarkedPoint : m, point)) return false;
  out = sign_of(w, marked ? kMarkedPoint + point : point);
  return true;
}

void read_curve(const WordStream& s, int32_t bulge_mirror) {
  int32_t pen = s.get(), attribute = s.get();
  double angles[3];
  for (double& a : angles) a = s.get2();
  int32_t type = s.get();
  std::vector<int32_t> words;
  // The words are collected before the curve is created, so a stream that fails before the closing
  // 0 leaves no half-built curve behind.
  for (int32_t w = s.get(); w != 0 && !record_read_failed(); w = s.get()) words.push_back(w);
  if (record_read_failed()) return;

  int32_t ierr = 0, n = 0;
  CURINC(ierr, n);
  if (ierr != 0) return;
  GSTCUR(n);
  CurveRecord& rec = XJCURV.rec;
  double ext[6];
  SETMAX(ext);
  int32_t kind = 0;
  REPACK_NSTLAY(pen, attribute, kind);
  if (pen < 0) pen = 0;
  rec.word(curve_word::kPen) = pen;
  rec.word(curve_word::kLayer) = attribute;
  rec.word(curve_word::kType) = type;
  if (XJTRAN.insert_flag == 1) TRANAN(angles[0], angles[1], angles[2]);
  for (int32_t a = 0; a < 3; ++a) rec.set_dbl(curve_word::kFrame + 2 * a, angles[a]);
  for (int32_t i = 0; i < 6; ++i) rec.set_dbl(curve_word::kExtents + 2 * i, ext[i]);
  PSTCUR(n);

  int32_t curve_type = 0;
  GET_HIGH(type, curve_type);
  int32_t count = 0, cell = n + NSHIFT.curve_base;
  for (int32_t w : words) {
    int32_t value = 0, p = 0;
    if (!drawing_vertex(w, bulge_mirror, value, p)) {
      ctrace_printf("READ_CURVE: vertex %d of curve %d is no point of the file; left out\n", w, n);
      continue;
    }
    // Counts the words stored, bulges included; vertices left out above do not count.
    ++count;
    if (p > 0) {
      GSETCU(p, n);
      double xyz[3];
      GETXYZ(p, xyz);
      CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
    }
    LPTSTO(value, cell);
  }
  // Fetched again, so the extents do not depend on the buffer still holding this curve after the
  // calls in the loop.
  GSTCUR(n);
  // Types 6 and 7 need two words, the others three. If one of three words was left out, a curve of
  // type 6 stays, while one of type 5 is removed again.
  const int32_t least = curve_type == 6 || curve_type == 7 ? 2 : 3;
  if (count < least) {
    --XJCONT.count[kCurveKind - 1];
    CURDEC(n);
    return;
  }
  for (int32_t i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, ext[i]);
  PSTCUR(n);
}

// ---- circles ----

void store_circle(const WordStream& s, int32_t n) {
  if (NEWCR(n) <= 0) return;
  GSTCIR(n);
  CircleRecord& rec = XJCIRC.rec;
  if (rec.word(circle_word::kCentre) == 0) return;
  const int32_t ratio = rec.word(circle_word::kRatio);
  const bool circular = ratio == kCircular || ratio == 0;
  if (!circular && NEWPT(rec.word(circle_word::kFourth)) == 0) return;
  // An end point of 0 stands for the start point (a full circle).
  if (rec.word(circle_word::kEnd) == 0) rec.word(circle_word::kEnd) = rec.word(circle_word::kStart);
  // Testing for 0 is enough once store_points has turned the negative numbers positive.
  const int32_t centre = NEWPT(rec.word(circle_word::kCentre));
  const int32_t start = NEWPT(rec.word(circle_word::kStart));
  const int32_t end = NEWPT(rec.word(circle_word::kEnd));
  if (centre == 0 || start == 0 || end == 0) return;
  s.put(kCircleKind);
  s.put(centre);
  s.put(start);
  s.put(end);
  s.put(ratio);
  // A missing fourth point is written as the start point; circle_extents takes that equality as
  // the sign of a circle or arc, not an ellipse.
  if (rec.word(circle_word::kFourth) == 0) rec.word(circle_word::kFourth) = rec.word(circle_word::kStart);
  s.put(NEWPT(rec.word(circle_word::kFourth)));
  s.put(0);
  s.put(rec.word(circle_word::kPen));
  rec.word(circle_word::kLayer) = file_attribute_word(rec.word(circle_word::kLayer));
  s.put(rec.word(circle_word::kLayer));
  s.put(rec.word(circle_word::kSegments));
  s.put2(rec.dbl(circle_word::kSpareLength));
  for (int32_t a = 0; a < 3; ++a) s.put2(rec.dbl(circle_word::kFrame + 2 * a));
}

// Leaves the extents in the record buffer and passes them on to CHKXY1, but does not store the
// record; that is left to the caller.
void circle_extents(int32_t n) {
  int32_t k = 0;
  CIRTRA(n, k);
  CircleRecord& rec = XJCIRC.rec;
  int32_t centre = rec.word(circle_word::kCentre), start = rec.word(circle_word::kStart);
  int32_t end = rec.word(circle_word::kEnd), fourth = rec.word(circle_word::kFourth);
  double cx, cy, cz, sx, sy, sz;
  GETPCC(centre, cx, cy, cz);
  GETPCC(start, sx, sy, sz);
  double r = PTDIS(cx, cy, sx, sy);
  double ex = sx, ey = sy, ez = sz;
  if (end != start) GETPCC(end, ex, ey, ez);
  // The builders set the extents of the record in the buffer.
  GSTCIR(n);
  // The points decide the shape, not the ratio: fourth and end both equal to start is a full
  // circle, only fourth equal to start an arc, anything else an ellipse.
  if (fourth == start && end == start) {
    CIRCLE_EXTENTS(cx, cy, r);
  } else if (fourth == start) {
    ARC_EXTENTS(cx, cy, sx, sy, ex, ey, r);
  } else {
    set_unset_extents(XJCIRC.rec, circle_word::kExtents);
    STO_ELIPS_PT_TO_EXT(sx, sy);
    STO_ELIPS_PT_TO_EXT(ex, ey);
  }
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
  CHKXY1(ext);
}

void read_circle(const WordStream& s, int32_t circle_mirror, bool first_real, double real_scale) {
  int32_t centre = s.get(), start = s.get(), end = s.get(), ratio = s.get();
  int32_t fourth = s.get();
  s.get();  // 0
  int32_t pen = s.get(), attribute = s.get(), segments = s.get();
  // Must be skipped for older block files: they lack these words, and reading them would shift the
  // angles and everything after.
  double real = first_real ? s.get2() * real_scale : 0.0;
  double angles[3];
  for (double& a : angles) a = s.get2();
  if (record_read_failed()) return;

  int32_t p1 = 0, p2 = 0, p3 = 0, p5 = 0;
  if (circle_mirror != 0) SWAP(start, end);
  // Checked before CIRINC, so a dropped circle never takes up a number.
  if (!drawing_point(centre, p1) || !drawing_point(start, p2) || !drawing_point(end, p3) ||
      !drawing_point(fourth, p5)) {
    ctrace_printf("READ_CIRCLE: circle with points %d %d %d %d dropped\n", centre, start, end, fourth);
    return;
  }
  int32_t ierr = 0, n = 0;
  CIRINC(ierr, n);
  if (ierr != 0) return;
  GSTCIR(n);
  CircleRecord& rec = XJCIRC.rec;
  rec.word(circle_word::kCentre) = p1;
  rec.word(circle_word::kStart) = p2;
  rec.word(circle_word::kEnd) = p3;
  if (ratio < 1) ratio = kCircular;
  GSETCI(p1, p2, p3, n);
  rec.word(circle_word::kRatio) = ratio;
  rec.word(circle_word::kFourth) = p5;
  // When the fourth point is the start point, GSETCI has already been given it.
  if (p5 != p2) GSETCE(p5, n);
  int32_t kind = 0;
  REPACK_NSTLAY(pen, attribute, kind);
  rec.word(circle_word::kPen) = pen;
  rec.word(circle_word::kLayer) = attribute;
  if (XJTRAN.insert_flag == 1) TRANAN(angles[0], angles[1], angles[2]);
  int32_t count = 0;
  GET_HIGH(segments, count);
  // The high half of the word holds the number of segments: 128 stays, while 0 or 200 becomes 32.
  if (count == 0 || count > kMaxSegments) {
    count = kDefaultSegments;
    PUT_HIGH(segments, count);
  }
  rec.word(circle_word::kSegments) = segments;
  rec.set_dbl(circle_word::kSpareLength, real);
  for (int32_t a = 0; a < 3; ++a) rec.set_dbl(circle_word::kFrame + 2 * a, angles[a]);
  // Stored twice on purpose: circle_extents loads the circle again and would lose fields not yet
  // stored, and the second call saves the extents it worked out.
  PSTCIR(n);
  circle_extents(n);
  PSTCIR(n);
}

}  // namespace

void STORE_POINTS() {
  store_points(kDrawingStream);
  int32_t id = 2756;
  FILED_MSG(id);
}
void STORE_POINTS_DF3() { store_points(kBlockStream); }

// written is 0 when the line was skipped and nothing went into the stream.
void STORE_LINE(int32_t& n, int32_t& written) { written = store_line(kDrawingStream, n) ? 1 : 0; }
void STORE_LINE_DF3(int32_t& n) { store_line(kBlockStream, n); }
void STORE_CURVE(int32_t& n) { store_curve(kDrawingStream, n); }
void STORE_CURVE_DF3(int32_t& n) { store_curve(kBlockStream, n); }
void STORE_CIRCLE(int32_t& n) { store_circle(kDrawingStream, n); }
void STORE_CIRCLE_DF3(int32_t& n) { store_circle(kBlockStream, n); }

void READ_POINTS(int32_t& count, int32_t& ierr) { read_points(kDrawingStream, count, ierr); }
void READ_POINTS_DF3(int32_t& count, int32_t& ierr) { read_points(kBlockStream, count, ierr); }
void READ_LINE(int32_t& ierr) { read_line(kDrawingStream, ierr); }
void READ_LINE_DF3(int32_t& ierr) { read_line(kBlockStream, ierr); }
void READ_CURVE(int32_t& bulge_mirror) { read_curve(kDrawingStream, bulge_mirror); }
void READ_CURVE_DF3(int32_t& bulge_mirror) { read_curve(kBlockStream, bulge_mirror); }
void READ_CIRCLE(int32_t& circle_mirror) { read_circle(kDrawingStream, circle_mirror, true, 1.0); }
// The real number is scaled only when nga is 1: 2.5 with a largest_scale of 2 is kept as 5. For
// version 746 it is not read and becomes 0.
void READ_CIRCLE_DF3(int32_t& circle_mirror, double& largest_scale, int32_t& nga, int32_t& version) {
  read_circle(kBlockStream, circle_mirror, version >= kFirstRealVersion, nga == 1 ? largest_scale : 1.0);
}
