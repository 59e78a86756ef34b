// File > Save Markup Edits of a drawing with 10,000 mark-ups, and the
// drawing opened again with them. The drawing is a small generated R12 DXF
// (a frame and a grid of 1,000 x 1,000 units), so that what is timed is the
// mark-ups' part; it is opened as a document in a view of 1280 x 800 pixels
// and given 10,000 mark-ups on the mark-up layer, one in each cell of a
// 100 x 100 grid, a thousand of each of ten kinds, made by the routines the
// tools end in once their points are located: lines, boxes, arrows and
// freehand sketches (mark-up blocks of wide planes, each in its own block
// file in the work folder), blot-outs, wipe-outs and highlights, framed
// texts with a blank background, QA symbols with their number text and
// leader, circles, arcs and ellipses, curves of five points, and measurements
// (horizontal dimensions with extension lines and arrows, path lengths and
// rectangular areas, each with its label and links).
//
// BM_SaveMarkupEdits: one save of the edit file beside the drawing (what
// the command does once the folder is chosen). BM_OpenWithMarkupEdits: the
// drawing opened again, its edit file read and merged and the first view
// drawn; the close after it is untimed; with argument 0 the same drawing
// without its edit file, for comparison. Each iteration with the edit file
// checks that the mark-ups came back (the mark-up layer holds as many
// curves, circles, symbols and planes as were made), and the counters give how many of each
// were made and found. With VT_BENCH_KEEP_EDITS naming a file, the edit file
// last saved is copied there (to compare what a change writes with what was
// written before).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document_open_environment.h"
#include "database/add_points_lines.h"
#include "database/attributes.h"
#include "database/circles_through_points.h"
#include "database/counters.h"
#include "database/curve_create.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/move_helpers.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "documents/markup_edit_files.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "geometry/plane_geometry.h"
#include "import/references.h"
#include "import/upcalls.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "inquiry/upcalls.h"
#include "markup/markup_state.h"
#include "markup/markup_tools.h"
#include "markup/qa_blocks.h"
#include "markup/qa_numbering.h"
#include "markup/qa_placing.h"
#include "markup/qa_tags.h"
#include "platform/message_box.h"
#include "runtime/engine_paths.h"
#include "runtime/fixed_text.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"
#include "testing/test_paths.h"
#include "views/toggle_settings.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_view.h"
#include "bench/program_files.h"

namespace {

constexpr int32_t kColumns = 100, kKinds = 10, kMarkups = kColumns * kColumns;
constexpr double kCell = 10.0;

int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }

// A frame and a grid of lines under the mark-ups.
std::string write_base_drawing(const std::string& path) {
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  auto line = [&out](double x1, double y1, double x2, double y2) {
    out << "0\nLINE\n8\nGRID\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2 << "\n31\n0\n";
  };
  const double size = kCell * kColumns;
  for (int32_t k = 0; k <= kColumns; k += 10) {
    line(k * kCell, 0, k * kCell, size);
    line(0, k * kCell, size, k * kCell);
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

// ---- The mark-ups, one per cell with its lower left corner at (x, y) ----

void finish_poly(bool two_point) {
  SKETCH.two_point = two_point ? 1 : 0;
  int32_t plane = 0;
  ADD_MARKUP_POLY(plane);
  SKETCH.two_point = 0;
}

void start_poly(double x, double y, bool closed) {
  int32_t text = 0, box = closed ? 1 : 0, dimension = 0;
  markup_poly_start(x, y, text, box, dimension);
}

void add_poly_point(double x, double y) { markup_poly_add_point(x, y); }

void add_line(double x, double y) {
  start_poly(x + 1, y + 1, false);
  add_poly_point(x + 8, y + 6);
  finish_poly(true);
}

void add_box(double x, double y) {
  start_poly(x + 1, y + 1, true);
  add_poly_point(x + 1, y + 7);
  add_poly_point(x + 8, y + 7);
  add_poly_point(x + 8, y + 1);
  add_poly_point(x + 1, y + 1);
  finish_poly(false);
}

void add_arrow(double x, double y) {
  start_poly(x + 1, y + 8, false);
  add_poly_point(x + 8, y + 2);
  markup_leader_arrow();
  finish_poly(false);
}

void add_sketch(double x, double y) {
  start_poly(x + 1, y + 2, false);
  for (int32_t k = 1; k <= 12; ++k) add_poly_point(x + 1 + 0.6 * k, y + 2 + 3 * std::sin(0.7 * k) + 2);
  finish_poly(false);
}

// A blot-out, a wipe-out or a highlight, in turn.
void add_cover(double x, double y, int32_t turn) {
  double x1 = x + 1, y1 = y + 1, x2 = x + 8, y2 = y + 6;
  int32_t plane = 0, kind = 0;
  if (turn == 2) {
    ADD_HILITE(x1, y1, x2, y2, plane);
  } else {
    int32_t mode = turn;
    ADD_WIPEOUT(x1, y1, x2, y2, mode, plane, kind);
  }
}

// One line of text staged for a mark-up text block.
void stage_text(const std::string& text, double height) {
  clear_staged_text();
  set_staged_text_points(0, 0, 0, 0, 0, 0);
  set_staged_text_size(height, 1.0);
  set_staged_text_justify(1, 2);
  set_staged_text_string(text.c_str());
}

// A text block centred at (x, y) of the kind (0 mark-up text, 1 dimension,
// 2 path, 3 area), put there without asking: the text symbol.
int32_t add_text_block(const std::string& text, int32_t kind, double x, double y) {
  stage_text(text, 0.8);
  int32_t status = 0, symbol = 0, block_kind = kind, centred = 1, key = 0;
  double angle = 0;
  ADD_MARKUP_TEXT_BLOCK(status, symbol, block_kind, centred, x, y, angle, key);
  return symbol;
}

void add_framed_text(double x, double y, int32_t i) { add_text_block("Note " + std::to_string(i), 1, x + 5, y + 5); }

// A QA symbol at the cell's upper left, its leader to the point it refers
// to, its number text owned by it.
void add_qa_symbol(double x, double y) {
  const std::string work(engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len));
  FixedText<256> reference(work + "QASYM8|");
  double size = 1.0, zero = 0.0, s1 = size, s2 = size, s3 = size, rotation = 0.0;
  LINPE1(QA.pen);
  int32_t symbol = 0, block_flags = 0, flag_word = 1;
  XJSS3(symbol, reference.ref(), zero, zero, zero, s2, s1, s3, rotation, zero, zero, block_flags, flag_word);
  if (symbol == 0) return;
  double inverse = 1.0 / size;
  STORE_REFSYM_INSERT_SCALE(symbol, inverse);
  double x1 = x + 2, y1 = y + 7, x2 = x + 8, y2 = y + 1, d = 0, a = 0;
  DISANG(x1, y1, x2, y2, d, a);
  GSTSTR(symbol);
  int32_t rotation_word = XJTEXT.rec.word(symbol_word::kRotation), spare = 0;
  double degrees = a * 180.0 / 3.14159265358979323846, z = 0;
  MOVEST(symbol, x1, y1, z, rotation_word, degrees, zero, zero, spare);
  CALC_QA_EXTENTS(symbol);
  int32_t leader = 0;
  ADD_QA_SYM_LEADER(symbol, x1, y1, x2, y2, size, leader);
  QA.last_symbol = symbol;
  int32_t number = 0, reuse = 0;
  add_qa_number_text(number, x1, y1, z, size, reuse);
  int32_t kind = kSymbol;
  STO_NGA_OWNER(number, kind, symbol);
  STO_PAGENUM(symbol, kind);
  if (number > 0) STO_PAGENUM(number, kind);
}

int32_t new_point(double x, double y) {
  double z = 0;
  int32_t point = 0, ierr = 0;
  GSETP1(x, y, z, point, ierr);
  return ierr == 0 ? point : 0;
}

// A circle, an arc (a quarter turn) or an ellipse (axis ratio 0.5), in turn.
void add_circle(double x, double y, int32_t turn) {
  int32_t centre = new_point(x + 5, y + 5), start = new_point(x + 8, y + 5), end = start, fourth = 0,
          segments = 0, ratio = 0, n = 0, mode = 0;
  if (turn == 1) end = new_point(x + 5, y + 8);
  if (turn == 2) {
    start = end = new_point(x + 5, y + 6.5);
    fourth = new_point(x + 8, y + 5);
    ratio = 5000;
  }
  XJCAD1(centre, start, end, fourth, segments, ratio, n, mode);
}

// A fitted curve through five points.
void add_curve(double x, double y) {
  std::array<int32_t, 5> points{};
  for (int32_t k = 0; k < 5; ++k) points[k] = new_point(x + 1 + 1.75 * k, y + 3 + (k % 2 == 0 ? 0 : 3));
  int32_t count = 5, type = 6, n = 0, ierr = 0, thickness = 8;
  ADD_CUR(points.data(), count, type, n, ierr, thickness);
}

void link(int32_t kind, int32_t n, int32_t key, int32_t value) {
  if (key == 0 || n == 0) return;
  int32_t k = kind, e = n, kk = key, v = value;
  IPUTNGA(k, e, kk, v);
}

// A horizontal dimension between two points with its centred text.
void add_dimension(double x, double y) {
  int32_t npts = 0;
  for (double px : {x + 1, x + 8}) {
    int32_t p = new_point(px, y + 2);
    ++npts;
    PNEWPT(npts, p);
  }
  double xt = x + 4.5, yt = y + 6, zt = 0, dist = 0, xm = 0, ym = 0, angle = 0;
  int32_t side = 1;
  MAKE_DIM_HORZ(xt, yt, zt, npts, dist, xm, ym, side, angle);
  int32_t text = 0, key = 0;
  double flat = 0;
  add_dimension_text(dist, text, xm, ym, side, flat, key);
}

// A path of four points with its length label, linked as the path tool
// links them.
void add_path_length(double x, double y) {
  std::vector<int32_t> points;
  for (int32_t k = 0; k < 4; ++k) points.push_back(new_point(x + 1 + 2.3 * k, y + 1 + (k % 2) * 4));
  int32_t count = int32_t(points.size()), type = 6, curve = 0, ierr = 0, thickness = 12;
  ADD_CUR(points.data(), count, type, curve, ierr, thickness);
  if (curve == 0) return;
  const MeasureComBlock& m = MEASURE_COM;
  const int32_t label = add_text_block("17.42", 2, x + 5, y + 8);
  link(kCurve, curve, m.key_leng, curve);
  if (label == 0) return;
  link(kSymbol, label, m.key_leng, curve);
  link(kSymbol, label, m.key_label, label);
  link(kCurve, curve, m.key_label, label);
  int32_t kind = kSymbol, n = label;
  STO_PAGENUM(n, kind);
}

// A rectangular area: its boundary curve, hatched plane and label, linked
// as the area tool links them.
void add_area(double x, double y) {
  std::vector<int32_t>& points = measure_point_list();
  points.clear();
  for (const auto& [px, py] : {std::pair{x + 1, y + 1}, {x + 1, y + 7}, {x + 8, y + 7}, {x + 8, y + 1}})
    points.push_back(new_point(px, py));
  points.push_back(points.front());
  int32_t count = int32_t(points.size()), type = 6, curve = 0, ierr = 0, thickness = 12;
  ADD_CUR(points.data(), count, type, curve, ierr, thickness);
  if (curve == 0) return;
  int32_t plane = 0;
  HATCH_AREA(count, plane);
  if (plane == 0) return;
  const MeasureComBlock& m = MEASURE_COM;
  const int32_t label = add_text_block("42.00", 3, x + 4.5, y + 4);
  link(kPlane, plane, m.key_area, plane);
  link(kPlane, plane, m.key_boundary, curve);
  link(kCurve, curve, m.key_area, plane);
  link(kCurve, curve, m.key_boundary, curve);
  if (label != 0) {
    link(kSymbol, label, m.key_area, plane);
    link(kSymbol, label, m.key_boundary, curve);
    link(kSymbol, label, m.key_label, label);
    link(kPlane, plane, m.key_label, label);
    link(kCurve, curve, m.key_label, label);
    int32_t kind = kSymbol, n = label;
    STO_PAGENUM(n, kind);
  }
  int32_t kind = kPlane, n = plane;
  STO_PAGENUM(n, kind);
}

// Measurements in turn: a dimension, a path length, an area.
void add_measurement(double x, double y, int32_t turn) {
  if (turn == 0)
    add_dimension(x, y);
  else if (turn == 1)
    add_path_length(x, y);
  else
    add_area(x, y);
}

// The entities of each kind (curves, circles, symbols, planes) that the
// mark-up layer holds and are not deleted.
using Census = std::array<int32_t, 4>;

Census markup_census() {
  Census c{};
  const int32_t layer = IDX_MU_LAYER();
  if (layer <= 0) return c;
  for (int32_t n = 1; n <= XJCONT.highest[kCurve - 1]; ++n) {
    int32_t k = n;
    GSTCUR(k);
    if (XJCURV.rec.word(curve_word::kPen) >= 0 && IGETLAY(XJCURV.rec.word(curve_word::kLayer)) == layer) ++c[0];
  }
  for (int32_t n = 1; n <= XJCONT.highest[kCircle - 1]; ++n) {
    int32_t k = n;
    GSTCIR(k);
    if (XJCIRC.rec.word(circle_word::kCentre) > 0 && IGETLAY(XJCIRC.rec.word(circle_word::kLayer)) == layer) ++c[1];
  }
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t k = n;
    GSTSTR(k);
    int32_t word = XJTEXT.rec.word(symbol_word::kLayer);
    if (XJTEXT.rec.word(symbol_word::kCode) > 0 && IGETLAY(word) == layer) ++c[2];
  }
  for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n) {
    int32_t k = n;
    GSTPLA(k);
    if (XJPLAN.rec.word(plane_word::kPen) >= 0 && IGETLAY(XJPLAN.rec.word(plane_word::kLayer)) == layer) ++c[3];
  }
  return c;
}

std::string census_text(const Census& c) {
  return std::to_string(c[0]) + " curves, " + std::to_string(c[1]) + " circles, " + std::to_string(c[2]) +
         " symbols, " + std::to_string(c[3]) + " planes";
}

// The drawing, opened once per process and given its mark-ups, saved once.
class MarkedDrawing {
 public:
  MarkedDrawing() {
    open_bench_view(1280, 800);
    env_.set_up();
    // The stroke fonts, the TrueType map and the dimensions' arrow blocks
    // beside the program, where the program ships them, so texts find their
    // fonts and arrows their blocks as they do for a user (a reference whose
    // block file is missing is not saved).
    ship_program_files(tmp_.file("program"), {".SYM", ".INI", ".DF3"});
    old_hook_ = set_message_box_hook(silent_box);
    int32_t on = 1;
    SET_NO_ERROR_MSGS(on);
    drawing_ = write_base_drawing(tmp_.file("drawings/plan.dxf"));
    markup_edits_file_name(drawing_, "", -1, edits_, nullptr);
    if (open_document_file(drawing_) != 0) {
      fault_ = "the drawing did not open";
      return;
    }
    make_markups();
    made_ = markup_census();
    if (!save()) fault_ = "the edit file was not written";
  }
  ~MarkedDrawing() {
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    set_message_box_hook(old_hook_);
    XJPAWD.program_dir.assign("");
    XJPAWD.program_dir_len = 0;
    env_.tear_down();
  }
  MarkedDrawing(const MarkedDrawing&) = delete;
  MarkedDrawing& operator=(const MarkedDrawing&) = delete;

  // The save as File > Save Markup Edits makes it once the folder is chosen:
  // the file written, the drawing's mark-ups flagged saved.
  bool save() {
    if (save_markup_edits_to(edits_) != 1) return false;
    int32_t current = -1;
    FLAG_MARKUP_EDITS_SAVED(current);
    return true;
  }
  const std::string& fault() const { return fault_; }
  const std::string& drawing() const { return drawing_; }
  const std::string& edits() const { return edits_; }
  // Empty when the mark-up layer holds as many entities of each kind as
  // were made, else what it holds.
  std::string missing() const {
    const Census now = markup_census();
    for (size_t k = 0; k < now.size(); ++k)
      if (now[k] != made_[k]) return "made " + census_text(made_) + ", found " + census_text(now);
    return "";
  }
  const Census& made() const { return made_; }

 private:
  void make_markups() {
    remove_temp_folder();  // the block files' folder, as the engine start makes it
    int32_t markup = 0;
    ADD_MARKUP_LAYER(markup);
    load_measure_settings();
    INIT_MEASURE_TAGS();
    measure_settings.blank_dim = measure_settings.border_dim = 1;
    ensure_qa_block_files();
    for (int32_t i = 0; i < kMarkups; ++i) {
      // The tools draw on the mark-up layer in the mark-up pen.
      XJLAY0.current_layer = IDX_MU_LAYER();
      const double x = kCell * (i % kColumns), y = kCell * (i / kColumns);
      const int32_t turn = (i / kKinds) % 3;
      switch (i % kKinds) {
        case 0: add_line(x, y); break;
        case 1: add_box(x, y); break;
        case 2: add_arrow(x, y); break;
        case 3: add_sketch(x, y); break;
        case 4: add_cover(x, y, turn); break;
        case 5: add_framed_text(x, y, i); break;
        case 6: add_qa_symbol(x, y); break;
        case 7: add_circle(x, y, turn); break;
        case 8: add_curve(x, y); break;
        default: add_measurement(x, y, turn); break;
      }
    }
  }

  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook old_hook_ = nullptr;
  std::string drawing_, edits_, fault_;
  Census made_{};
};

MarkedDrawing& marked() {
  static MarkedDrawing m;
  return m;
}

void BM_SaveMarkupEdits(benchmark::State& state) {
  MarkedDrawing& m = marked();
  if (!m.fault().empty()) {
    state.SkipWithError(m.fault().c_str());
    return;
  }
  for (auto _ : state) {
    if (!m.save()) {
      state.SkipWithError("the edit file was not written");
      return;
    }
  }
  state.counters["bytes"] = double(std::filesystem::file_size(m.edits()));
  // For comparing what a change writes with what was written before it.
  if (const char* keep = std::getenv("VT_BENCH_KEEP_EDITS"))
    std::filesystem::copy_file(m.edits(), keep, std::filesystem::copy_options::overwrite_existing);
  state.SetItemsProcessed(state.iterations() * kMarkups);
}
BENCHMARK(BM_SaveMarkupEdits)->Unit(benchmark::kMillisecond);

// arg 1: with the edit file beside the drawing, 0: without it (moved aside
// for the run, untimed).
void BM_OpenWithMarkupEdits(benchmark::State& state) {
  MarkedDrawing& m = marked();
  if (!m.fault().empty()) {
    state.SkipWithError(m.fault().c_str());
    return;
  }
  const bool with_edits = state.range(0) == 1;
  Census found{};
  const std::string aside = m.edits() + ".aside";
  if (!with_edits) std::filesystem::rename(m.edits(), aside);
  ICLOSE_ALL_DRAWINGS();
  for (auto _ : state) {
    const int32_t status = open_document_file(m.drawing());
    state.PauseTiming();
    const std::string missing = with_edits ? m.missing() : "";
    if (with_edits) found = markup_census();
    ICLOSE_ALL_DRAWINGS();
    state.ResumeTiming();
    if (status != 0 || !missing.empty()) {
      state.SkipWithError((status != 0 ? "open status " + std::to_string(status) : missing).c_str());
      break;
    }
  }
  if (!with_edits) std::filesystem::rename(aside, m.edits());
  // The drawing open again for the benchmarks after this one.
  open_document_file(m.drawing());
  state.SetItemsProcessed(state.iterations() * (with_edits ? kMarkups : 0));
  if (!with_edits) return;
  const char* names[4] = {"curves", "circles", "symbols", "planes"};
  for (size_t k = 0; k < found.size(); ++k) {
    state.counters[std::string(names[k]) + "_made"] = m.made()[k];
    state.counters[names[k]] = found[k];
  }
}
BENCHMARK(BM_OpenWithMarkupEdits)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
