// Hatched and filled planes from the boundary paths the reader stages, and
// the outline lines of a wide polyline arc.
//
// The plane's vertex list holds the paths one after another as the reader
// words them (points, and after a negated end point the arc, curve or bulge
// word of the curved segment); every path after the first starts with its
// first point negated and the loop marker, and ends with the outer path's
// first point negated and the marker, so that each loop is closed.
#include <algorithm>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/plane_patterns.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/plane_boundary.h"
#include "dwgread/entity_props.h"
#include "dwgread/hatch.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/extra_data.h"
#include "import/hatches.h"
#include "import/line_weights.h"
#include "import/points_lines.h"
#include "geometry/half_words.h"
#include "runtime/trace.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kMaxPlaneEntries = 288000;
// A word from this magnitude on is a bulge word.
constexpr int32_t kFirstBulgeWord = 350000000;

// The word after this one names the curve of a curved segment.
bool starts_curve(int32_t word) { return word < 0 || word >= kFirstBulgeWord; }

// The plane's vertex list being written, with its extents.
class VertexList {
 public:
  explicit VertexList(int32_t n) : n_(n), cell_(NSHIFT.plane_base + n) {}
  // Writes the word; false when the plane is full.
  bool put(int32_t word) {
    if (written_ >= kMaxPlaneEntries) {
      if (!full_reported_) ctrace_printf("hatch plane %d: boundary cut at %d entries\n", n_, kMaxPlaneEntries);
      full_reported_ = true;
      return false;
    }
    LPTSTO(word, cell_);
    ++written_;
    return true;
  }
  // Enters the plane in point p's user list and widens its extents by it.
  void use_point(int32_t p) {
    if (p < 1 || p > XJCONT.highest[kPoint - 1]) return;
    GSETPL(p, n_);
    double xyz[3];
    GETXYZ(p, xyz);
    PlaneRecord& r = XJPLAN.rec;
    double ext[6];
    for (int32_t i = 0; i < 6; ++i) ext[i] = r.dbl(plane_word::kExtents + 2 * i);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
    for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  }

 private:
  int32_t n_, cell_;
  int32_t written_ = 0;
  bool full_reported_ = false;
};

// Closes a path of more than 2 words that does not end where it starts, as
// the plane is drawn: a path of 3 words ending in a curve word is left.
void close_path(std::vector<int32_t>& words, int32_t& count) {
  if (count <= 2) return;
  const int32_t first = std::abs(words[0]), last = std::abs(words[size_t(count - 1)]);
  if (last == first || (count == 3 && words[2] < 0)) return;
  words[size_t(count)] = first;
  ++count;
}

// The straight edges of a wide arc's outline as lines: from each point to
// the next point of the path (past the curve word of a curved segment,
// wrapping to the start), when that is a point.
void add_outline_lines(const std::vector<int32_t>& words, int32_t count) {
  bool curve_word = false;
  for (int32_t v = 0; v < count; ++v) {
    const int32_t word = words[size_t(v)];
    if (word == 0) continue;
    if (curve_word) {
      curve_word = false;
      continue;
    }
    curve_word = starts_curve(word);
    const int32_t from = std::abs(word);
    int32_t j = v + (word < 0 ? 2 : 1);
    if (j >= count) j -= count;
    const int32_t to = words[size_t(j)];
    if (to <= 0 || to >= kFirstBulgeWord || from >= kFirstBulgeWord) continue;
    double xyz[6];
    int32_t p = from, q = to, pts[2] = {0, 0}, status = 0;
    GETXYZ(p, xyz);
    GETXYZ(q, xyz + 3);
    DXF_ADD_LINE(xyz, pts, status);
  }
}

// The line state of the wide arc's outline: the staged entity's own.
void take_entity_line_state() {
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0;
  get_entity_props(layer, pen, ltype, weight);
  SLINLA(layer);
  XJCML.pen_requested = pen;
  XJCML.ltype_requested = ltype;
  XJCML.thick_requested = ISET_LINETH(weight);
}

}  // namespace

void GSET_HAT_PROPS(int32_t& solid, int32_t& flags, int32_t& option) {
  PlaneRecord& r = XJPLAN.rec;
  set_unset_extents(r, plane_word::kExtents);
  double angles[3] = {0, 0, 0}, angle = 0.0, half_spacing = 0.0;
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, pattern = 0, second = 0, percent = 0;
  dxfin_get_hatch_symbol(angles, layer, pen, ltype, weight, flags, pattern, second, angle, half_spacing, percent);
  for (int32_t i = 0; i < 3; ++i) r.set_dbl(plane_word::kFrame + 2 * i, angles[i]);
  r.set_dbl(plane_word::kPatternScale, half_spacing);
  VTPLA1();
  int32_t thick = ISET_LINETH(weight);
  SLINLA(layer);
  set_current_line_state(pen, ltype, thick);
  r.word(plane_word::kPen) = std::max(IPACK_PEN_LINETH(), 0);
  int32_t layer_word = IPACK_LAYER_LINTYP(), opaque = 1;
  PUTOPA(layer_word, opaque);
  r.word(plane_word::kLayer) = layer_word;
  if (solid == 1) {
    // A wipe-out: solid, of the density of percentage 0.
    int32_t full = kSolidFillPattern, zero = 0;
    double none = 0.0;
    SET_HATCH_PAT(full, none, zero, option);
  } else {
    SET_HATCH_PAT(pattern, angle, percent, option);
  }
}

void DXFIN_HATCH(int32_t& mode, int32_t& flag, int32_t& status) {
  status = 0;
  const bool plot = DXF.plot_file_mode != 0;
  // A drawing's HATCH entity is built as a plane too, and so is a wide arc
  // while the drawing's fill switch is on, as its solids are; with the
  // switch off the wide arc's outline stays lines outside a plot file.
  const bool plane = plot || flag != 1 || DXFHDR.fillmode != 0;
  auto done = [&mode]() {
    if (mode == 1) dxfin_hatch_done();
  };
  int32_t n = 0, flags = 0, option = 0;
  if (plane) {
    int32_t ierr = 0;
    PLAINC(ierr, n);
    if (ierr != 0) {
      status = 1;
      done();
      return;
    }
    GSTPLA(n);
    int32_t solid = 0;
    GSET_HAT_PROPS(solid, flags, option);
  } else {
    take_entity_line_state();
  }
  VertexList list(n);
  // One path's words (and the closing one) at a time, the buffer kept
  // between hatches.
  static std::vector<int32_t> words(size_t(kHatchPathWords) + 1);
  int32_t more = -1, total = 0, paths = 0, outer_first = 0;
  do {
    int32_t count = 0, kind = 0;
    dxfin_get_hatch_path(words.data(), count, kind, more);
    count = std::clamp(count, 0, kHatchPathWords);
    close_path(words, count);
    total += count;
    if (total < 3 && more != 1) {
      if (plane) PLADEC(n);
      done();
      return;
    }
    if (!plane) {
      add_outline_lines(words, count);
      ++paths;
      continue;
    }
    const bool inner = paths > 0;
    bool first = true, curve_word = false;
    for (int32_t v = 0; v < count; ++v) {
      const int32_t word = words[size_t(v)];
      if (word == 0) continue;
      if (!list.put(inner && first ? -word : word)) break;
      if (curve_word) {
        int32_t circle = word;
        STORE_CIR_EXTENTS_TO_PLA(circle);
        curve_word = false;
      } else {
        if (!inner && first) outer_first = std::abs(word);
        list.use_point(std::abs(word));
        if (inner && first) list.put(kHatchLoopMark);
        curve_word = starts_curve(word);
      }
      first = false;
    }
    ++paths;
    if (paths > 1 && outer_first > 0 && list.put(-outer_first)) {
      list.put(kHatchLoopMark);
      list.use_point(outer_first);
    }
  } while (more == 1);
  if (!plane) {
    done();
    return;
  }
  PSTPLA(n);
  // A patterned hatch that stores its pattern lines is hatched with them;
  // the engine's pattern of its name stays for one that stores none.
  if (staged_hatch.pattern >= 0 && !staged_hatch.families.empty()) set_plane_pattern(n, staged_hatch.families);
  if (plot && option == 0 && DXF.entities_section != 0) {
    int32_t kept = 0;
    REMOVE_EMPTY_HATCH(n, kept);
    if (kept == 0) {
      done();
      return;
    }
  }
  DXF.last_kind = kPlane;
  DXF.last_entity = n;
  done();
  attach_extra_data(flags, kPlane, n);
  // A wipe-out of more edges than a SOLID holds comes as a HATCH marked so.
  apply_xdata_marks(n);
}
