// The QA symbol blocks, written as block files of the work folder the first
// time a symbol needs them: each is built in the database as a mark-up block
// is, written through the engine's block-file writer and taken out again.
// Their parts are drawn in the reference's pen and line thickness.
#include "markup/qa_blocks.h"

#include <numbers>
#include <cmath>
#include <algorithm>
#include <utility>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "display/bulge_words.h"
#include "dwgread/hatch.h"
#include "markup/markup_blocks.h"
#include "runtime/engine_paths.h"
#include "runtime/file_tests.h"
#include "runtime/trace.h"

namespace {

constexpr int32_t kPenByBlock = 4023;
constexpr int32_t kThicknessByBlock = 31;
constexpr int32_t kSolidFill = 1;
constexpr int32_t kLayerZero = 1;

int32_t by_block_pen_word() {
  int32_t word = 0, pen = kPenByBlock, thickness = kThicknessByBlock;
  PENTH_PCK(word, pen, thickness);
  return word;
}

int32_t new_point(double x, double y) {
  double z = 0.0;
  int32_t n = 0, ierr = 0;
  GSETP1(x, y, z, n, ierr);
  return ierr == 0 ? n : 0;
}

int32_t bulge_word(double bulge) {
  int32_t mode = 1, word = 0;
  CONV_BULGE(mode, bulge, word);
  return word;
}

// A loop of a plane's vertex list: its points and the edge words between
// them, in the order the plane drawer reads them.
struct Loop {
  std::vector<int32_t> words;
  std::vector<int32_t> points;
};

// An arc of radius r about the origin, counter-clockwise from angle a1 to
// a2 (radians), through the quarter points it passes, so that the extents
// of its vertices are the extents of the arc. The words continue a loop
// whose last point is at a1; the points are appended to the loop's.
void append_arc(Loop& loop, double r, double a1, double a2) {
  constexpr double kQuarter = std::numbers::pi / 2.0;
  double from = a1;
  for (double stop = std::floor(a1 / kQuarter + 1e-9) * kQuarter + kQuarter; from < a2 - 1e-12; stop += kQuarter) {
    const double to = std::min(stop, a2);
    if (to <= from + 1e-12) continue;
    const int32_t p = new_point(r * std::cos(to), r * std::sin(to));
    loop.points.push_back(p);
    loop.words.push_back(-p);
    loop.words.push_back(bulge_word(std::tan((to - from) / 4.0)));
    from = to;
  }
}

// A whole circle of radius r about the origin, in four quarters.
Loop circle_loop(double r) {
  Loop loop;
  const int32_t start = new_point(r, 0.0);
  loop.points = {start};
  loop.words = {start};
  append_arc(loop, r, 0.0, 2.0 * std::numbers::pi);
  return loop;
}

// A solid-filled plane of the outer loop with the inner loops as holes,
// entered in its points' user lists, its extents the box given.
void filled_plane(const Loop& outer, const std::vector<Loop>& holes, const double box[4]) {
  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  if (ierr != 0 || n <= 0) return;
  GSTPLA(n);
  PlaneRecord& r = XJPLAN.rec;
  r.word(plane_word::kPen) = by_block_pen_word();
  r.word(plane_word::kLayer) = kLayerZero;
  r.word(plane_word::kFill) = kSolidFill;
  int32_t cell = NSHIFT.plane_base + n;
  auto put = [&cell](int32_t word) { LPTSTO(word, cell); };
  for (int32_t w : outer.words) put(w);
  const int32_t outer_first = outer.words.front();
  for (const Loop& hole : holes) {
    // A hole starts and ends with an invisible jump: to its first point, and
    // back to the outer loop's first point.
    put(-hole.words.front());
    put(kHatchLoopMark);
    for (size_t i = 1; i < hole.words.size(); ++i) put(hole.words[i]);
    put(-outer_first);
    put(kHatchLoopMark);
  }
  int32_t end = 0;
  put(end);
  for (const Loop* loop : {&outer}) {
    for (int32_t p : loop->points) {
      int32_t point = p;
      GSETPL(point, n);
    }
  }
  for (const Loop& hole : holes) {
    for (int32_t p : hole.points) {
      int32_t point = p;
      GSETPL(point, n);
    }
  }
  // xmax, xmin, ymax, ymin, zmax, zmin of the round part and the tip.
  const double extents[6] = {box[0], box[1], box[2], box[3], 0.0, 0.0};
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, extents[i]);
  PSTPLA(n);
}

void line(double x1, double y1, double x2, double y2) {
  int32_t pts[2] = {new_point(x1, y1), new_point(x2, y2)};
  int32_t pen = kPenByBlock, line_type = 0, thickness = kThicknessByBlock, msg = 0, draw = 0, n = 0, ierr = 0;
  ADDLN1(pts, pen, line_type, thickness, msg, draw, n, ierr);
}

// The balloon: the outer arc from the upper pointer edge round the back to
// the lower one, the two edges to the tip, and the round hole.
void balloon() {
  using namespace qa_block;
  const int32_t upper = new_point(kPointerBaseX, kPointerBaseY);
  const int32_t tip = new_point(kTipX, kTipY);
  Loop outer;
  outer.points = {upper};
  outer.words = {upper};
  // The arc ends where the lower pointer edge starts.
  append_arc(outer, kOuterRadius, kArcStart, kArcEnd);
  outer.points.push_back(tip);
  outer.words.push_back(tip);
  // Closed, so that the holes' connecting edges come and go in pairs.
  outer.words.push_back(upper);
  const double box[4] = {kTipX, -kOuterRadius, kOuterRadius, -kOuterRadius};
  filled_plane(outer, {circle_loop(kHoleRadius)}, box);
  line(kPointerBaseX, kPointerBaseY, kTipX, kTipY);
  line(kPointerBaseX, -kPointerBaseY, kTipX, kTipY);
}

void ring() {
  using namespace qa_block;
  const double outside = kRingRadius + kRingWidth / 2.0, inside = kRingRadius - kRingWidth / 2.0;
  const double box[4] = {outside, -outside, outside, -outside};
  filled_plane(circle_loop(outside), {circle_loop(inside)}, box);
}

bool write_qa_block(const std::string& name, void (*build)()) {
  const std::string path = qa_block_file(name);
  if (path.empty()) return false;
  if (file_exists(path) != 0) return true;
  open_block_file_at(path);
  build();
  const int32_t error = close_markup_block();
  if (error != 0) ctrace_printf("ensure_qa_block_files: %s not written\n", path.c_str());
  return error == 0;
}

}  // namespace

std::string qa_block_file(const std::string& name) {
  const std::string work(engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len));
  if (work.empty()) return {};
  return work + name + ".DF3";
}

bool ensure_qa_block_files() {
  const bool balloon_there = write_qa_block("QASYM8", balloon);
  const bool ring_there = write_qa_block("QACIRC", ring);
  return balloon_there && ring_there;
}
