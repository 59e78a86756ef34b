// Mark-ups made with the mark-up, QA and measuring tools as a user makes them
// (menu commands, clicks through the locate loop, the tools' dialogs) on two
// pages of a PDF document come back from the edit file: saved with File >
// Save Markup Edits and the document opened again, and exported with Markup
// > Export and imported with Markup > Import into the document opened without
// mark-ups. Each time the same mark-ups are there kind by kind and page by
// page: geometry within 1e-9 (a mark-up block's entities too), pens with
// their thickness, line types, layers, fills, strings, fonts, attributes,
// page numbers, the QA numbers and their links, the links of the
// measurements; what the edit file does not keep is named where the
// comparison leaves it out. The edit file's DXF form passes ezdxf's audit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/testing/markup_edits_fixture.h"
#include "app/testing/program_process.h"
#include "app/command_path.h"
#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/menu_dispatch.h"
#include "documents/layouts_pages.h"
#include "documents/markup_edit_files.h"
#include "documents/session_list.h"
#include "dwgkit/kit.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/testing/compare.h"
#include "dwgkit/writer.h"
#include "markup/edits_folders.h"
#include "runtime/pixel_size.h"
#include "runtime/testing/box_recorder.h"
#include "app/view_test_fixture.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "geometry/half_words.h"
#include "database/add_points_lines.h"
#include "database/font_table.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/pen_colours.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/block_explode.h"
#include "display/upcalls.h"
#include "inquiry/measure_links.h"
#include "inquiry/point_snap.h"
#include "inquiry/measure_settings.h"
#include "documents/open_document.h"
#include "graphics/input_events.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "graphics/view_window.h"
#include "markup/attdef_ini.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/menu_state_queries.h"
#include "markup/qa_attdef.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "resources/dialogs.h"
#include "testing/test_paths.h"
#include "text/packed_words.h"
#include "text/stroke_text.h"
#include "graphics/kernel_services.h"
#include "graphics/view_window.h"
#include "views/view_commands.h"
#include "geometry/view_matrices.h"
#include "inquiry/upcalls.h"
#include "graphics/kernel.h"
#include "files/drawing_stream.h"
#include "runtime/upcalls.h"

namespace markup_tools_round_trip {

// Menu commands: File > Save Markup Edits, Markup > Import and Export, View >
// Next Page, and the tools.
constexpr int32_t kSaveMarkupEditsMenu = 104, kMarkupImportMenu = 185, kMarkupExportMenu = 186;
constexpr int32_t kNextPageMenu = 135, kSketchMenu = 170, kLinesMenu = 171, kArrowMenu = 172, kBoxMenu = 173,
                  kBlotOutMenu = 174, kWipeOutMenu = 175, kAddTextMenu = 180, kDimensionMenu = 187,
                  kHorizontalDimensionMenu = 188, kPathLengthMenu = 190, kRectangularAreaMenu = 191,
                  kPolygonAreaMenu = 192, kAddQaSymbolMenu = 195, kQaAttributesMenu = 196,
                  kDeleteMarkupMenu = 178, kMoveMarkupMenu = 177, kMoveQaSymbolMenu = 199,
                  kExplodeBlocksMenu = 169;
// The highlight tool has no menu entry: the mark-up command runs it.
constexpr int32_t kHighlightTool = 9;
// Button codes of a scripted click: plain (a free position, as the tools
// take it without Shift), the right button.
constexpr int32_t kPlain = 1, kShift = 2, kRight = 4;
// Controls of the Enter Markup Text dialog: the text, the border and the
// background boxes.
constexpr int32_t kTextBox = 201, kBorderBox = 5472, kBackgroundBox = 5473;
// The Discard button of the question whether to save the mark-ups.
constexpr int32_t kDiscardEdits = 5095;
// The start number and increment of the QA numbering's dialog.
constexpr int32_t kQaStartField = 299, kQaIncrementList = 5247;
// The value edits of the first two tags in the QA attributes dialog.
constexpr int32_t kFirstTagEdit = 711;

// ---- What the database holds on the mark-up layer ----

// One entity of the mark-up layer as the comparisons see it, with the
// entities of its block when it is a mark-up block (exploded in place).
struct MarkupItem {
  int32_t kind = 0, number = 0, page = 0;
  int32_t pen_word = 0, kind_word = 0;  // pen (high half) and thickness; a symbol's kind word
  std::string what;              // compared exactly: codes, fills, strings, line type, layer
  std::vector<double> geometry;  // compared within 1e-9
  std::map<std::string, std::string> attributes;  // by name; links as the linked item's place
  std::vector<MarkupItem> parts;
};

// Attributes whose values are entity numbers, and the kind they name.
const std::map<std::string, int32_t>& link_attributes() {
  static const std::map<std::string, int32_t> links = {
      {"M_LENG", kCurve}, {"M_LABEL", kSymbol}, {"M_AREA", kPlane}, {"M_BOUNDARY", kCurve}, {"ID_OWNER", kSymbol}};
  return links;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

std::string layer_name(int32_t layer_word) {
  int32_t idx = IGETLAY(layer_word);
  FixedText<kLayerNameLength> name;
  GET_LAYER_NAME(idx, name.ref());
  return trimmed(name.ref().view());
}

void add_point(std::vector<double>& g, int32_t p) {
  double xyz[3] = {};
  GETXYZ(p, xyz);
  g.insert(g.end(), xyz, xyz + 3);
}

// A closed ring of corners from its smallest corner on, towards the smaller
// neighbour: the same ring read from another start or the other way round
// gives the same numbers.
std::vector<double> ring_geometry(std::vector<std::array<double, 3>> corners) {
  if (corners.size() > 1 && corners.front() == corners.back()) corners.pop_back();
  const auto key = [](const std::array<double, 3>& c) {
    return std::array<long long, 3>{std::llround(c[0] * 1e6), std::llround(c[1] * 1e6), std::llround(c[2] * 1e6)};
  };
  std::vector<double> g;
  const size_t n = corners.size();
  if (n == 0) return g;
  size_t first = 0;
  for (size_t i = 1; i < n; ++i)
    if (key(corners[i]) < key(corners[first])) first = i;
  const bool forward = key(corners[(first + 1) % n]) <= key(corners[(first + n - 1) % n]);
  for (size_t i = 0; i < n; ++i) {
    const auto& c = corners[forward ? (first + i) % n : (first + n - i) % n];
    g.insert(g.end(), c.begin(), c.end());
  }
  return g;
}

// Every attribute by name, values as text.
std::map<std::string, std::string> attributes_of(int32_t kind, int32_t n) {
  std::map<std::string, std::string> out;
  int32_t keys[kNgaMaxListedKeys], count = 0, k = kind, e = n;
  INQNGT(k, e, keys, count);
  for (int32_t i = 0; i < count; ++i) {
    FixedText<256> value;
    int32_t len = 0, key = keys[i];
    GETNGA(k, e, key, value.ref(), len);
    out[trimmed(XJNGNM.name(key).view())] = std::string(value.ref().prefix(std::max(len, 0)));
  }
  return out;
}

MarkupItem read_line(int32_t n) {
  MarkupItem item;
  int32_t line = n, p1 = 0, p2 = 0;
  GETLNP(line, p1, p2);
  NSTLIN(line);
  add_point(item.geometry, p1);
  add_point(item.geometry, p2);
  std::ostringstream what;
  item.pen_word = XJLLAY.pen_word;
  what << "line type " << IGET_LTYPE(XJLLAY.layer_word) << " on "
       << layer_name(XJLLAY.layer_word);
  item.what = what.str();
  return item;
}

MarkupItem read_curve(int32_t n) {
  MarkupItem item;
  int32_t c = n;
  GSTCUR(c);
  CurveRecord r = XJCURV.rec;
  for (int32_t w : build::list_of(NSHIFT.curve_base + n))
    if (w > 0 && w <= kMaxPerKind) add_point(item.geometry, w);
  std::ostringstream what;
  item.pen_word = r.word(curve_word::kPen);
  what << "curve type " << r.word(curve_word::kType) << " line type "
       << IGET_LTYPE(r.word(curve_word::kLayer)) << " on " << layer_name(r.word(curve_word::kLayer));
  item.what = what.str();
  return item;
}

MarkupItem read_circle(int32_t n) {
  MarkupItem item;
  int32_t c = n;
  GSTCIR(c);
  CircleRecord r = XJCIRC.rec;
  const int32_t start = r.word(circle_word::kStart), end = r.word(circle_word::kEnd);
  add_point(item.geometry, r.word(circle_word::kCentre));
  add_point(item.geometry, start);
  add_point(item.geometry, end == 0 ? start : end);
  if (r.word(circle_word::kFourth) > 0) add_point(item.geometry, r.word(circle_word::kFourth));
  std::ostringstream what;
  item.pen_word = r.word(circle_word::kPen);
  what << "circle ratio " << r.word(circle_word::kRatio) << " type "
       << IGET_LTYPE(r.word(circle_word::kLayer)) << " on " << layer_name(r.word(circle_word::kLayer));
  item.what = what.str();
  return item;
}

// A mark-up block's reference names a block file of the run ("_V_W_M100",
// "_V_W_T100"), whose name may differ after a read; other references are
// named by their file without its folder.
bool is_markup_block(const std::string& reference) { return reference.find("_V_W_") != std::string::npos; }

MarkupItem read_symbol(int32_t n) {
  MarkupItem item;
  int32_t s = n;
  GSTSTR(s);
  SymbolRecord r = XJTEXT.rec;
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  std::string string(XJTMPC.stx.view().substr(0, size_t(std::clamp(length, 0, 256))));
  const int32_t code = r.word(symbol_word::kCode);
  if (code == kCodeInsert) {
    if (is_markup_block(string)) string = "<mark-up block>";
    const size_t slash = string.find_last_of("/\\");
    if (slash != std::string::npos) string = string.substr(slash + 1);
  }
  item.geometry = {r.dbl(symbol_word::kInsertion), r.dbl(symbol_word::kInsertion + 2),
                   r.dbl(symbol_word::kInsertion + 4), r.dbl(symbol_word::kSize1), r.dbl(symbol_word::kSize2)};
  if (code == kCodeInsert)
    for (int32_t w : {symbol_word::kScale3, symbol_word::kAngles, symbol_word::kAngles + 2, symbol_word::kAngles + 4})
      item.geometry.push_back(r.dbl(w));
  std::ostringstream what;
  item.pen_word = r.word(symbol_word::kPen);
  item.kind_word = r.word(symbol_word::kKindWord);
  // A text's code is its justification and (high half) its font, which is
  // compared by name: a read numbers the drawing's fonts anew.
  what << "symbol \"" << string << "\" code " << (code == kCodeInsert ? code : code & 0xFFFF) << " flags "
       << r.word(symbol_word::kFlags);
  if (code != kCodeInsert) {
    const int32_t font = std::clamp(std::abs(code >> 16), 1, kMaxFonts);
    what << " font " << trimmed(XJFONT.name[font - 1].view());
  }
  // A reference's turn is its angles; a text's the cosine and sine word.
  if (code != kCodeInsert) what << " rotation " << r.word(symbol_word::kRotation);
  what << " type " << IGET_LTYPE(r.word(symbol_word::kLayer)) << " on "
       << layer_name(r.word(symbol_word::kLayer));
  if (code != kCodeInsert) what << " text codes " << r.word(symbol_word::kTextCodes);
  item.what = what.str();
  return item;
}

MarkupItem read_plane(int32_t n) {
  MarkupItem item;
  int32_t p = n;
  GSTPLA(p);
  PlaneRecord r = XJPLAN.rec;
  std::vector<std::array<double, 3>> corners;
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t steps = 0; steps < 300000 && cell != 0; ++steps) {
    int32_t word = 0, next = 0;
    LPTBRK(cell, word, next);
    if (word == 0) break;
    cell = next;
    std::array<double, 3> xyz{};
    int32_t point = std::abs(word);
    GETXYZ(point, xyz.data());
    corners.push_back(xyz);
  }
  item.geometry = ring_geometry(corners);
  std::ostringstream what;
  item.pen_word = r.word(plane_word::kPen);
  what << "plane fill " << r.word(plane_word::kFill) << " hatch " << r.word(plane_word::kHatch) << " type " << IGET_LTYPE(r.word(plane_word::kLayer)) << " on "
       << layer_name(r.word(plane_word::kLayer)) << " corners " << corners.size();
  item.what = what.str();
  return item;
}

constexpr int32_t kItemKinds[] = {kLine, kCurve, kCircle, kSymbol, kPlane};

int32_t layer_of(int32_t kind, int32_t n) {
  int32_t e = n;
  switch (kind) {
    case kLine: NSTLIN(e); return IGETLAY(XJLLAY.layer_word);
    case kCurve: GSTCUR(e); return IGETLAY(XJCURV.rec.word(curve_word::kLayer));
    case kCircle: GSTCIR(e); return IGETLAY(XJCIRC.rec.word(circle_word::kLayer));
    case kSymbol: GSTSTR(e); return IGETLAY(XJTEXT.rec.word(symbol_word::kLayer));
    default: GSTPLA(e); return IGETLAY(XJPLAN.rec.word(plane_word::kLayer));
  }
}

MarkupItem read_item(int32_t kind, int32_t n) {
  MarkupItem item = kind == kLine     ? read_line(n)
                    : kind == kCurve  ? read_curve(n)
                    : kind == kCircle ? read_circle(n)
                    : kind == kSymbol ? read_symbol(n)
                                      : read_plane(n);
  item.kind = kind;
  item.number = n;
  item.attributes = attributes_of(kind, n);
  const auto page = item.attributes.find("V_PAGE");
  if (page != item.attributes.end()) item.page = std::atoi(page->second.c_str());
  return item;
}

// The order of the comparisons: kind, page, then the place.
bool item_before(const MarkupItem& a, const MarkupItem& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.page != b.page) return a.page < b.page;
  const size_t n = std::min(a.geometry.size(), b.geometry.size());
  for (size_t i = 0; i < n; ++i) {
    const long long x = std::llround(a.geometry[i] * 1e6), y = std::llround(b.geometry[i] * 1e6);
    if (x != y) return x < y;
  }
  if (a.geometry.size() != b.geometry.size()) return a.geometry.size() < b.geometry.size();
  return a.what < b.what;
}

// The active entities of the kinds, numbered above the highest numbers given
// (all when none are given), on the layer (any layer when 0).
std::vector<MarkupItem> items_above(const std::map<int32_t, int32_t>& highest, int32_t layer) {
  std::vector<MarkupItem> out;
  for (int32_t kind : kItemKinds) {
    const auto from = highest.find(kind);
    for (int32_t n = from == highest.end() ? 1 : from->second + 1; n <= XJCONT.highest[kind - 1]; ++n) {
      int32_t e = n, k = kind;
      if (G_INACTIV(e, k)) continue;
      if (layer != 0 && layer_of(kind, n) != layer) continue;
      out.push_back(read_item(kind, n));
    }
  }
  std::sort(out.begin(), out.end(), item_before);
  return out;
}

// What the drawing's mark-up layer holds, its mark-up blocks exploded into
// their parts. The explode changes the drawing: a snapshot is the last thing
// done with a drawing before it is closed without saving.
std::vector<MarkupItem> markup_snapshot() {
  const int32_t layer = IDX_MU_LAYER();
  EXPECT_GT(layer, 0) << "the drawing has a mark-up layer";
  if (layer <= 0) return {};
  std::vector<MarkupItem> items = items_above({}, layer);
  // Links name entity numbers, which a read gives out anew: each becomes the
  // kind and place of the item it names.
  std::map<std::pair<int32_t, int32_t>, std::string> place;
  for (size_t i = 0; i < items.size(); ++i)
    place[{items[i].kind, items[i].number}] = std::to_string(items[i].kind) + "#" + std::to_string(i);
  for (MarkupItem& item : items)
    for (auto& [name, value] : item.attributes) {
      const auto link = link_attributes().find(name);
      if (link == link_attributes().end()) continue;
      const auto target = place.find({link->second, std::atoi(value.c_str())});
      value = target != place.end() ? "-> " + target->second : "-> nothing (" + value + ")";
    }
  for (MarkupItem& item : items) {
    if (item.kind != kSymbol || item.what.find("<mark-up block>") == std::string::npos) continue;
    std::map<int32_t, int32_t> highest;
    for (int32_t kind : kItemKinds) highest[kind] = XJCONT.highest[kind - 1];
    int32_t n = item.number;
    UNPACK_SYMBOL(n);
    item.parts = items_above(highest, 0);
    // The entities of a block carry no page: the block's reference does.
    for (MarkupItem& part : item.parts) {
      part.page = 0;
      part.attributes.erase("V_PAGE");
    }
    std::sort(item.parts.begin(), item.parts.end(), item_before);
    EXPECT_FALSE(item.parts.empty()) << "the block of " << item.what << " at " << item.geometry[0] << ", "
                                     << item.geometry[1] << " is read";
  }
  return items;
}

std::string describe(const MarkupItem& item, const std::string& indent = "") {
  std::ostringstream out;
  out << indent << item.what << " pen " << item.pen_word << " kind word " << item.kind_word << " page " << item.page
      << " at";
  for (double v : item.geometry) out << " " << v;
  for (const auto& [name, value] : item.attributes) out << " [" << name << "=" << value << "]";
  for (const MarkupItem& part : item.parts) out << "\n" << describe(part, indent + "    ");
  return out.str();
}

// What the edit file does not keep is left out of the comparisons: the
// thickness "by block" of a reference outside any block: written as by
// block, it is read back as the default line weight.
constexpr int32_t kThicknessByBlock = 31;

// The pen words' thickness (low half) is compared where the edit file keeps it.
bool thickness_kept(const MarkupItem& item) { return (item.pen_word & 0xFFFF) != kThicknessByBlock; }

bool same_item(const MarkupItem& a, const MarkupItem& b) {
  if (a.kind != b.kind || a.page != b.page || a.what != b.what) return false;
  if (a.attributes != b.attributes || (a.pen_word >> 16) != (b.pen_word >> 16)) return false;
  if (thickness_kept(a) && (a.pen_word & 0xFFFF) != (b.pen_word & 0xFFFF)) return false;
  if (a.kind == kSymbol && a.kind_word != b.kind_word) return false;
  if (a.geometry.size() != b.geometry.size() || a.parts.size() != b.parts.size()) return false;
  for (size_t i = 0; i < a.geometry.size(); ++i)
    if (std::fabs(a.geometry[i] - b.geometry[i]) > 1e-9) return false;
  for (size_t i = 0; i < a.parts.size(); ++i)
    if (!same_item(a.parts[i], b.parts[i])) return false;
  return true;
}

// How many items of each kind and page.
std::map<std::pair<int32_t, int32_t>, int32_t> census(const std::vector<MarkupItem>& items) {
  std::map<std::pair<int32_t, int32_t>, int32_t> out;
  for (const MarkupItem& item : items) ++out[{item.kind, item.page}];
  return out;
}

void expect_same_markups(const std::vector<MarkupItem>& made, const std::vector<MarkupItem>& read,
                         const char* how) {
  SCOPED_TRACE(how);
  EXPECT_EQ(census(read), census(made)) << "items per kind and page";
  const size_t n = std::min(made.size(), read.size());
  for (size_t i = 0; i < n; ++i)
    EXPECT_TRUE(same_item(made[i], read[i])) << "made:\n" << describe(made[i]) << "\nread:\n" << describe(read[i]);
  for (size_t i = n; i < made.size(); ++i) ADD_FAILURE() << "missing:\n" << describe(made[i]);
  for (size_t i = n; i < read.size(); ++i) ADD_FAILURE() << "more:\n" << describe(read[i]);
}

// ---- The fixture: a view, a real open and scripted user actions ----


// Every open drawing closed (one with unsaved mark-ups asks first).
void close_all_drawings() { close_drawing(-1, 1); }

class MarkupToolsRoundTrip : public ViewTest {
 protected:
  static constexpr int32_t kViewWidth = 320, kViewHeight = 240;

  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    ScopedBoxRecorder::answer() = kIdCancel;
    kept_ = Kept{QA,        qa_settings,        qa_numbering,     qa_attrib_tables,
                 markup_settings, SKETCH, MEASURE_COM, measure_settings,
                 attdef_ini_path(), XJPAWD.program_dir.str(), XJPAWD.program_dir_len};
    // The program's folder, where the measuring tools' arrow blocks lie.
    const std::string program = std::string(VT_FONT_DIR) + "/";
    XJPAWD.program_dir.assign(program);
    XJPAWD.program_dir_len = int32_t(program.size());
    // The work folder's folder of mark-up block files, as the engine's
    // start makes it.
    SKETCH.temp_folder_made = 0;
    remove_temp_folder();
    // QA symbols take two tags of their own.
    set_attdef_ini_path(tmp_.file("program/attdef.ini"));
    std::ofstream(tmp_.file("program/attdef.ini")) << "[QAAttribs]\nTable=T\n[T]\nnum=2\n1=PART\n2=STATUS\n";
    // Located points beyond the coordinate limit are refused: the limit of
    // a cleared drawing, as the program's start sets it.
    saved_limit_ = XJCONT.coord_limit;
    XJCONT.coord_limit = 9.9e13;
    size_view_window(kViewWidth, kViewHeight);
    set_view_client_size(kViewWidth, kViewHeight);
    reset_viewports();
    set_pixel_view(kViewWidth, kViewHeight);
    CLIDEF();
    // The scripted input stands still while a modal dialog is up, so that
    // the dialog's own event loop takes none of it.
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (tool_running_ && QApplication::activeModalWidget() == nullptr) step();
                                });
    dialogs_ = std::make_unique<QTimer>();
    QObject::connect(dialogs_.get(), &QTimer::timeout, [this] { answer_dialog(); });
    dialogs_->start(10);
  }
  void TearDown() override {
    dialogs_.reset();
    QObject::disconnect(waiting_);
    script_.clear();
    answers_.clear();
    flush_input_rings(kRingSize);
    XJCONT.coord_limit = saved_limit_;
    edits_folders = EditsFolderList{};
    env_.tear_down();
    QA = kept_.qa;
    qa_settings = kept_.qa_settings;
    qa_numbering = kept_.qa_numbering;
    qa_attrib_tables = kept_.qa_attrib_tables;
    markup_settings = kept_.markup_settings;
    SKETCH = kept_.sketch;
    MEASURE_COM = kept_.measure;
    measure_settings = kept_.measure_settings;
    set_attdef_ini_path(kept_.attdef);
    XJPAWD.program_dir.assign(kept_.program_dir);
    XJPAWD.program_dir_len = kept_.program_dir_len;
    ViewTest::TearDown();
  }

  // Target pixels (y up) to the view's client pixels (y down).
  static int32_t client_y(int32_t y) { return kViewHeight - 1 - y; }
  void then(std::function<void()> action) { script_.push_back(std::move(action)); }
  // The pointer moves at one wait and clicks at the next, as a user's hand
  // does: a tool that follows the pointer (a rubber band, a symbol dragged
  // into place) has seen it arrive before the click.
  void click_at(int32_t code, int32_t x, int32_t y) {
    then([x, y] { view_mouse_move(x, client_y(y)); });
    click(code);
  }
  void click(int32_t code) {
    then([code] {
      queue_event(code);
      queue_event(0);
    });
  }
  void step() {
    if (script_.empty()) {  // an exhausted script ends the tool
      ++overruns_;
      queue_event(kRight);
      queue_event(0);
    } else {
      auto action = std::move(script_.front());
      script_.pop_front();
      action();
    }
    QAbstractEventDispatcher::instance()->wakeUp();
  }
  // The next modal dialog is answered by act.
  void answer_next(std::function<void(QDialog*)> act) { answers_.push_back(std::move(act)); }
  void answer_dialog() {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || d->property("answered").toBool()) return;
    d->setProperty("answered", true);
    if (!answers_.empty()) {
      auto act = std::move(answers_.front());
      answers_.pop_front();
      act(d);
      return;
    }
    // The QA start number, asked again after a minute without QA work:
    // the number offered is taken.
    if (dialog_item(d, kQaStartField) != nullptr && dialog_item(d, kQaIncrementList) != nullptr) {
      if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
      return;
    }
    // Closing a drawing whose mark-ups were taken apart by a snapshot.
    if (auto* discard = qobject_cast<QAbstractButton*>(dialog_item(d, kDiscardEdits))) {
      discard->click();
      return;
    }
    unexpected_.push_back(d->windowTitle().toStdString());
    d->reject();
  }
  // The menu command of a tool with its script; the script is used up and
  // no dialog is left unanswered.
  void tool(int32_t menu_id) {
    SCOPED_TRACE(menu_id);
    tool_running_ = true;
    run_menu_as_main_loop(menu_id);
    tool_running_ = false;
    if (script_exact_) {
      EXPECT_EQ(script_.size(), 0u) << "the tool took every action";
      EXPECT_EQ(overruns_, 0) << "the tool ended when its script did";
      EXPECT_TRUE(answers_.empty()) << "every dialog answered came up";
    }
    EXPECT_TRUE(unexpected_.empty()) << unexpected_.front();
    EXPECT_TRUE(boxes_.requests().empty()) << boxes_.requests().front().text;
    script_.clear();
    answers_.clear();
    unexpected_.clear();
    boxes_.requests().clear();
    overruns_ = 0;
    flush_input_rings(kRingSize);
  }
  void markup_tool(int32_t option) {
    tool_running_ = true;
    int32_t n = option;
    MARKUP(n);
    tool_running_ = false;
    if (script_exact_) {
      EXPECT_EQ(script_.size(), 0u);
      EXPECT_EQ(overruns_, 0);
    }
    script_.clear();
    overruns_ = 0;
    flush_input_rings(kRingSize);
  }
  // A freehand stroke through the target pixels with the pen cursor of
  // Markup > Sketch; the right button ends the pen.
  void sketch(const std::vector<std::pair<int32_t, int32_t>>& points) {
    run_menu_as_main_loop(kSketchMenu);
    view_mouse_button(1, 1, points.front().first, client_y(points.front().second), 0);
    for (const auto& [x, y] : points) view_mouse_move(x, client_y(y));
    view_mouse_button(1, 0, points.back().first, client_y(points.back().second), 0);
    serve_view_requests();
    view_mouse_button(3, 1, points.back().first, client_y(points.back().second), 0);
    view_mouse_button(3, 0, points.back().first, client_y(points.back().second), 0);
    serve_view_requests();
    flush_input_rings(kRingSize);
  }
  // A file dialog of Markup > Export or Import takes the path.
  void choose_file(const std::string& path) {
    answer_next([path](QDialog* d) {
      auto* files = qobject_cast<QFileDialog*>(d);
      ASSERT_NE(files, nullptr);
      files->selectFile(QString::fromStdString(path));
      d->accept();
    });
  }
  // Markup > Add Markup Text: the lines, framed and on a background,
  // placed at (x, y).
  void framed_text(const std::string& text, int32_t x, int32_t y) { markup_text(text, x, y, true, true); }
  // Markup > Add Markup Text with its border and background boxes as given.
  void markup_text(const std::string& text, int32_t x, int32_t y, bool border, bool background) {
    answer_next([text, border, background](QDialog* d) {
      auto* box = qobject_cast<QPlainTextEdit*>(dialog_item(d, kTextBox));
      ASSERT_NE(box, nullptr);
      box->setPlainText(QString::fromStdString(text));
      for (const auto& [id, on] : {std::pair{kBorderBox, border}, std::pair{kBackgroundBox, background}})
        if (auto* check = qobject_cast<QCheckBox*>(dialog_item(d, id)); check && check->isChecked() != on)
          check->click();
      if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
    });
    click_at(kPlain, x, y);
    click(kRight);
    tool(kAddTextMenu);
  }
  void two_clicks(int32_t menu_id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    click_at(point_click_, x1, y1);
    click_at(point_click_, x2, y2);
    click(kRight);
    tool(menu_id);
  }
  // A dimension: two free points and the text position.
  void dimension(int32_t menu_id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tx, int32_t ty) {
    click_at(point_click_, x1, y1);
    click_at(point_click_, x2, y2);
    click_at(point_click_, tx, ty);
    click(kRight);
    tool(menu_id);
  }
  // A path or polygon area through free points, its label placed at (lx, ly).
  void measured_outline(int32_t menu_id, const std::vector<std::pair<int32_t, int32_t>>& points, int32_t lx,
                        int32_t ly) {
    for (const auto& [x, y] : points) click_at(point_click_, x, y);
    click(kRight);
    click_at(point_click_, lx, ly);
    click(kRight);
    tool(menu_id);
  }
  // A rectangular area, its label placed at (lx, ly).
  void measured_rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lx, int32_t ly) {
    click_at(point_click_, x1, y1);
    click_at(point_click_, x2, y2);
    click_at(point_click_, lx, ly);
    click(kRight);
    tool(kRectangularAreaMenu);
  }
  // A QA symbol at (x, y) with its leader to (px, py). Its locate takes a
  // plain click where it is and snaps on Shift, the other way round from
  // the tools' point locates: plain clicks whatever the others take.
  void qa_symbol(int32_t x, int32_t y, int32_t px, int32_t py) {
    click_at(kPlain, x, y);
    click_at(kPlain, px, py);
    click(kRight);
    tool(kAddQaSymbolMenu);
  }

  // QA > Add/Edit QA Attributes on the QA symbol at (x, y): the two tags'
  // values.
  void qa_attributes(int32_t x, int32_t y, const std::string& part, const std::string& status) {
    answer_next([part, status](QDialog* d) {
      for (const auto& [id, value] : {std::pair{kFirstTagEdit, part}, std::pair{kFirstTagEdit + 1, status}}) {
        auto* edit = qobject_cast<QLineEdit*>(dialog_item(d, id));
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QString::fromStdString(value));
      }
      if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
    });
    click_at(kPlain, x, y);
    // The symbol alone found there opens the dialog at once; found with its
    // number, the first found is accepted with a click.
    then([this] {
      const bool answered = answers_.empty();
      queue_event(answered ? kRight : kPlain);
      queue_event(0);
      if (answered) script_.clear();
    });
    click(kRight);
    tool(kQaAttributesMenu);
  }

  // The zooms and repaints that a command left waiting are served, so that
  // the view stands still while the tools' clicks are scripted. The resize
  // settle that an open starts ends first: its end fits the view to the new
  // size, and a fit between two tools moves what the later one aims at (a
  // QA symbol clicked for its attributes is no longer under the click).
  static void settle_view() {
    for (int32_t rounds = 0; rounds < 250 && resize_countdown_running() != 0; ++rounds) {
      QTest::qWait(20);
      run_recorded_work();
    }
    for (int32_t rounds = 0; rounds < 100; ++rounds) {
      QCoreApplication::processEvents();
      if (serve_view_requests() == 0) break;
    }
  }

  // A PDF of two A4 pages.
  std::string two_page_pdf() {
    const std::string pdf = tmp_.file("drawings/Plan.pdf");
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawLine(0, 0, 2000, 2000);
    writer.newPage();
    painter.drawRect(500, 500, 3000, 2000);
    return pdf;
  }

  // The mark-up, QA and measuring state the tools change, put back after.
  struct Kept {
    QaBlock qa;
    QaSettings qa_settings;
    QaNumbering qa_numbering;
    QaAttribTables qa_attrib_tables;
    MarkupSettings markup_settings;
    SketchBlock sketch;
    MeasureComBlock measure;
    MeasureSettings measure_settings;
    std::string attdef, program_dir;
    int32_t program_dir_len = 0;
  } kept_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
  std::deque<std::function<void()>> script_;
  std::deque<std::function<void(QDialog*)>> answers_;
  std::vector<std::string> unexpected_;
  int32_t overruns_ = 0;
  bool tool_running_ = false;
  // The button code of the points the tools' helpers click: plain, or with
  // Shift (a free position where a plain click would snap to the drawing's
  // points).
  int32_t point_click_ = kPlain;
  // Whether each tool must take its script exactly. Points drawn at random
  // may fall on a mark-up made before, and a tool then takes another path
  // (a QA symbol's pick finds two, a label goes where a rectangle's corner
  // was meant): what is compared then is only that what was made comes back.
  bool script_exact_ = true;
  QMetaObject::Connection waiting_;
  std::unique_ptr<QTimer> dialogs_;  // answers the modal dialogs
  double saved_limit_ = 0.0;
};

// A right click that ends a tool and the redraw after a resize of the view
// that falls due in the same hand-over of the window messages: the redraw,
// which the program does on its own, neither takes the click as a request
// to stop it nor drops it, so the tool ends.
TEST_F(MarkupToolsRoundTrip, AClickQueuedBeforeARepaintFallsDueStaysWithTheTool) {
  ASSERT_EQ(open_document_file(env_.drawing("Site.dwg")), 0);
  settle_view();
  answer_next([](QDialog* d) {
    auto* box = qobject_cast<QPlainTextEdit*>(dialog_item(d, kTextBox));
    ASSERT_NE(box, nullptr);
    box->setPlainText("Placed once");
    if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
  });
  click_at(kPlain, 150, 160);
  // The view's size settles: its last tick falls due with the right click.
  then([] {
    view_resized(kViewWidth, kViewHeight);
    view_input.countdown = 1;
    QTest::qSleep(80);
    queue_event(kRight);
    queue_event(0);
  });
  tool(kAddTextMenu);
  // The settle ends as it would.
  for (int32_t rounds = 0; rounds < 100 && resize_countdown_running() != 0; ++rounds) {
    QTest::qWait(20);
    run_recorded_work();
  }
  std::function<int32_t(const std::vector<MarkupItem>&)> texts = [&](const std::vector<MarkupItem>& items) {
    int32_t n = 0;
    for (const MarkupItem& item : items)
      n += (item.what.find("\"Placed once\"") != std::string::npos ? 1 : 0) + texts(item.parts);
    return n;
  };
  EXPECT_EQ(texts(markup_snapshot()), 1) << "the text was placed once";
}

// The view's resize settle, started by a test: its last tick is handed over
// at the first text drawn after that (a drawing's poll for a break pumps the
// window's messages, and the tick is among them); whether a walk drew it.
bool settle_to_end = false;
int32_t settle_ended_in_walk = 0;
void end_settle_at_text(TextRef, int32_t, double, double, double, double) {
  if (!settle_to_end) return;
  settle_to_end = false;
  settle_ended_in_walk += INQ_IN_REDRAW() != 0 ? 1 : 0;
  view_input.countdown = 1;
  view_timer_tick(view_window_index(), kResizeTimer);
}

// A text placed, after a sketch, lines and a box, while the view's size
// settles, whose last tick falls due in the walk that draws the mark-ups
// after the tool: the settle's redraw is done once the walk has ended, and
// the view shows what a full redraw shows, the drawing, the mark-ups and the
// text. Before, the redraw cleared the view under the walk and drew
// nothing (no walk starts inside another): the drawing and what the walk
// had drawn stayed away until the next redraw.
TEST_F(MarkupToolsRoundTrip, WhatIsPlacedWhileTheResizeSettleEndsIsPainted) {
  ASSERT_EQ(open_document_file(env_.drawing("Site.dwg")), 0);
  settle_view();
  sketch({{80, 140}, {90, 160}, {100, 150}, {110, 170}, {125, 145}});
  click_at(kPlain, 20, 200);
  click_at(kPlain, 60, 210);
  click(kRight);
  click(kRight);
  tool(kLinesMenu);
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  const auto view = [] { return view_picture().copy(0, 0, kViewWidth, kViewHeight); };
  const QImage before = view();
  text_draw_observer = end_settle_at_text;
  answer_next([](QDialog* d) {
    auto* box = qobject_cast<QPlainTextEdit*>(dialog_item(d, kTextBox));
    ASSERT_NE(box, nullptr);
    box->setPlainText("Placed while the view settles");
    if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
  });
  click_at(kPlain, 150, 120);
  // The view's size changes before the tool's last click; the settle ends
  // in the walk that follows the click.
  then([] {
    view_resized(kViewWidth, kViewHeight);
    settle_to_end = true;
    queue_event(kRight);
    queue_event(0);
  });
  tool(kAddTextMenu);
  EXPECT_EQ(settle_ended_in_walk, 1) << "the settle ended in a walk";
  settle_view();
  // The view after the tool, and as a full redraw draws it.
  const QImage shown = view();
  graphics_device.repaint_from_bitmap = graphics_device.skip_full_redraw_once = 0;
  repaint_view(0);
  const QImage redrawn = view();
  EXPECT_NE(redrawn, before) << "the redraw shows what was placed";
  int32_t differ = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differ += shown.pixel(x, y) != redrawn.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differ, 0) << "pixels the view shows otherwise than a redraw";
  text_draw_observer = nullptr;
  settle_to_end = false;
  close_all_drawings();
  EXPECT_TRUE(unexpected_.empty()) << unexpected_.front();
}

TEST_F(MarkupToolsRoundTrip, MarkupsOfEveryToolComeBackOnTheirPagesFromTheEditFileAndThroughExportAndImport) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  std::filesystem::create_directories(tmp_.file("exports"));
  const std::string pdf = two_page_pdf(), edits = tmp_.file("drawings/Plan_pdf.vtm"),
                    exported = tmp_.file("exports/plan markups.vtmx");
  ASSERT_EQ(open_document_file(pdf), 0);
  settle_view();

  // Page 1: every tool once.
  click_at(kPlain, 20, 200);
  click_at(kPlain, 60, 210);
  click_at(kPlain, 60, 180);
  click(kRight);
  click(kRight);
  tool(kLinesMenu);
  two_clicks(kArrowMenu, 80, 200, 120, 225);
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  two_clicks(kWipeOutMenu, 200, 190, 230, 220);
  two_clicks(kBlotOutMenu, 250, 190, 290, 220);
  click_at(kPlain, 20, 140);
  click_at(kPlain, 60, 165);
  markup_tool(kHighlightTool);
  sketch({{80, 140}, {90, 160}, {100, 150}, {110, 170}, {125, 145}});
  framed_text("First note\nsecond line", 150, 160);
  qa_symbol(250, 130, 300, 50);
  qa_attributes(250, 130, "Bracket", "open");
  dimension(kDimensionMenu, 20, 60, 100, 70, 60, 90);
  measured_outline(kPathLengthMenu, {{20, 20}, {60, 40}, {100, 25}}, 60, 10);
  measured_rectangle(130, 20, 180, 50, 155, 60);

  // Page 2: a second set.
  run_menu_as_main_loop(kNextPageMenu);
  settle_view();
  int32_t page = 0, layouts = 0;
  ASSERT_EQ(INQ_CUR_DRWG_PAGES(page, layouts), 2);
  ASSERT_EQ(page, 2);
  two_clicks(kBoxMenu, 30, 30, 90, 80);
  two_clicks(kWipeOutMenu, 100, 30, 140, 70);
  framed_text("Page two", 200, 200);
  qa_symbol(60, 180, 150, 120);
  qa_attributes(60, 180, "Cover", "closed");
  qa_symbol(250, 60, 180, 150);
  dimension(kHorizontalDimensionMenu, 30, 100, 120, 110, 70, 130);
  measured_outline(kPolygonAreaMenu, {{200, 20}, {300, 30}, {280, 100}, {210, 90}}, 250, 110);

  // Every mark-up carries the page it was made on.
  EXPECT_NE(XJLAY0.page_number_key, 0) << "the page-number attribute is known";
  int32_t markups = 0;
  for (int32_t kind : kItemKinds)
    for (int32_t n = 1; n <= XJCONT.highest[kind - 1]; ++n) {
      int32_t e = n, k = kind, key = XJLAY0.page_number_key;
      if (G_INACTIV(e, k) || layer_of(kind, n) != IDX_MU_LAYER()) continue;
      ++markups;
      const int32_t on = key == 0 ? 0 : IGET_NGAVAL(k, e, key);
      EXPECT_TRUE(on == 1 || on == 2) << describe(read_item(kind, n));
    }
  EXPECT_GT(markups, 0);

  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(edits));
  choose_file(exported);
  run_menu_as_main_loop(kMarkupExportMenu);
  ASSERT_TRUE(std::filesystem::exists(exported));
  const std::vector<MarkupItem> made = markup_snapshot();
  // The dimensions and the path length end in arrows, block references to
  // the arrow blocks beside the program: they are among what must come back.
  const auto arrows = std::count_if(made.begin(), made.end(), [](const MarkupItem& item) {
    return item.kind == kSymbol && item.what.find("\"DIMARR") != std::string::npos;
  });
  EXPECT_EQ(arrows, 6) << "two arrows on each of the two dimensions and on the path";
  close_all_drawings();
  EXPECT_EQ(session_list.hist_count, 0);
  EXPECT_TRUE(unexpected_.empty()) << unexpected_.front();
  {
    dwgkit::LoadResult r = dwgkit::load(edits);
    ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
    dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/edits.dxf"));
  }

  // What the edit file brings back when the document opens again.
  ASSERT_EQ(open_document_file(pdf), 0);
  expect_same_markups(made, markup_snapshot(), "opened again");
  close_all_drawings();

  // What Markup > Import brings into the document opened without mark-ups.
  std::filesystem::remove(edits);
  ASSERT_EQ(open_document_file(pdf), 0);
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  choose_file(exported);
  run_menu_as_main_loop(kMarkupImportMenu);
  // The import runs when its timer fires; run here at once, it stops the
  // timer, whose tick would otherwise read the file again (while this read
  // lets the window's messages run, on a slow machine).
  load_imported_markups();
  EXPECT_EQ(kill_window_timer(view_window_index(), 3340), 0) << "the import's timer is stopped";
  expect_same_markups(made, markup_snapshot(), "imported");
  close_all_drawings();
  EXPECT_TRUE(unexpected_.empty()) << unexpected_.front();
}


// Each measurement label's links told by geometry: the label's place, then
// for each link it has (path curve, area plane, boundary curve) the linked
// entity's points and whether that entity names the label back.
std::set<std::string> measurement_links() {
  const MeasureComBlock& m = MEASURE_COM;
  std::set<std::string> out;
  const auto place = [](const std::vector<double>& g, size_t count) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(6);
    for (size_t i = 0; i < count && i < g.size(); ++i) s << ' ' << g[i] + 0.0;  // no "-0"
    return s.str();
  };
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t e = n, k = kSymbol, label_key = m.key_label;
    if (label_key == 0 || G_INACTIV(e, k) || layer_of(kSymbol, n) != IDX_MU_LAYER()) continue;
    if (IGET_NGAVAL(k, e, label_key) != n) continue;
    const std::string at = place(read_item(kSymbol, n).geometry, 3);
    for (const auto& [name, key, kind] : {std::tuple{"path", m.key_leng, int32_t(kCurve)},
                                          std::tuple{"area", m.key_area, int32_t(kPlane)},
                                          std::tuple{"boundary", m.key_boundary, int32_t(kCurve)}}) {
      int32_t kk = k, ee = e, kkey = key;
      const int32_t partner = key == 0 ? 0 : IGET_NGAVAL(kk, ee, kkey);
      if (partner == 0) continue;
      int32_t pk = kind, pe = partner, lk = label_key;
      const bool back = IGET_NGAVAL(pk, pe, lk) == n;
      out.insert(std::string("label at") + at + " " + name + (back ? " <-> " : " -> ") +
                 place(read_item(kind, partner).geometry, 1000));
    }
  }
  return out;
}

// The links of measured entities (path curves, area planes, boundary
// curves) that name a label which does not name them back: a measurement
// bound to another's label.
std::vector<std::string> links_not_returned() {
  const MeasureComBlock& m = MEASURE_COM;
  std::vector<std::string> out;
  if (m.key_label == 0) return out;
  for (const auto& [kind, own_key] : {std::pair{int32_t(kCurve), m.key_leng}, std::pair{int32_t(kPlane), m.key_area},
                                      std::pair{int32_t(kCurve), m.key_boundary}}) {
    for (int32_t n = 1; n <= XJCONT.highest[kind - 1] && own_key != 0; ++n) {
      int32_t k = kind, e = n, key = own_key, label_key = m.key_label;
      if (G_INACTIV(e, k) || IGET_NGAVAL(k, e, key) == 0) continue;
      const int32_t label = IGET_NGAVAL(k, e, label_key);
      if (label == 0) continue;
      int32_t sk = kSymbol, se = label, back_key = own_key;
      if (label > XJCONT.highest[kSymbol - 1] || G_INACTIV(se, sk) || IGET_NGAVAL(sk, se, back_key) != n)
        out.push_back(describe(read_item(kind, n)));
    }
  }
  return out;
}

// Markup > Import of an edit file with measurements into a drawing whose own
// measurements, made in this session, carry the same entity numbers as
// those in the file: no measurement names a label that does not name it
// back, and every label, the drawing's and the file's, is linked with its
// own path, plane and boundary both ways, told by their geometry. Before, a merge left the links read from the file unrenewed (the
// measurement keys were known already, so the read counted no measurements)
// and an imported plane or path named the drawing's own label of the number
// it had in the file.
TEST_F(MarkupToolsRoundTrip, AnImportIntoADrawingWithMeasurementsKeepsEveryLabelWithItsOwn) {
  std::filesystem::create_directories(tmp_.file("exports"));
  // A frame 300 x 100 with nothing inside it that a click would snap to.
  const std::string drawing = tmp_.file("drawings/frame.dxf"), exported = tmp_.file("exports/measured.vtmx");
  std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
                            "10\n0\n20\n0\n10\n300\n20\n0\n10\n300\n20\n100\n10\n0\n20\n100\n0\nENDSEC\n0\nEOF\n";
  // The same measurements, made at other places: the same numbers. Their
  // points are free (Shift), their labels placed with plain clicks.
  const auto outline = [&](int32_t menu, const std::vector<std::pair<int32_t, int32_t>>& points, int32_t lx,
                           int32_t ly) {
    for (const auto& [x, y] : points) click_at(kShift, x, y);
    if (menu != kRectangularAreaMenu) click(kRight);
    click_at(kPlain, lx, ly);
    click(kRight);
    tool(menu);
  };
  const auto measure = [&](int32_t dx, int32_t dy) {
    outline(kRectangularAreaMenu, {{10 + dx, 75 + dy}, {40 + dx, 95 + dy}}, 25 + dx, 100 + dy);
    outline(kPathLengthMenu, {{10 + dx, 120 + dy}, {40 + dx, 130 + dy}, {70 + dx, 122 + dy}}, 40 + dx, 112 + dy);
    outline(kPolygonAreaMenu, {{80 + dx, 75 + dy}, {120 + dx, 80 + dy}, {110 + dx, 110 + dy}}, 100 + dx, 88 + dy);
  };
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  measure(0, 0);
  const std::set<std::string> in_file = measurement_links();
  EXPECT_EQ(in_file.size(), 5u) << "a link for the path, and an area and a boundary link for each area";
  choose_file(exported);
  run_menu_as_main_loop(kMarkupExportMenu);
  ASSERT_TRUE(std::filesystem::exists(exported));
  close_all_drawings();

  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  measure(150, 40);
  const std::set<std::string> own = measurement_links();
  EXPECT_EQ(own.size(), 5u);
  choose_file(exported);
  run_menu_as_main_loop(kMarkupImportMenu);
  load_imported_markups();
  EXPECT_EQ(kill_window_timer(view_window_index(), 3340), 0) << "the import's timer is stopped";
  // Every measured entity names a label that names it back, and each label,
  // the drawing's and the file's, has its own partners.
  for (const std::string& bound : links_not_returned()) ADD_FAILURE() << "bound to another's label: " << bound;
  std::set<std::string> expected = in_file;
  expected.insert(own.begin(), own.end());
  const std::set<std::string> after = measurement_links();
  for (const std::string& link : expected) EXPECT_EQ(after.count(link), 1u) << "lost: " << link;
  for (const std::string& link : after) EXPECT_EQ(expected.count(link), 1u) << "wrong: " << link;
  close_all_drawings();
  EXPECT_TRUE(unexpected_.empty()) << unexpected_.front();
}

}  // namespace markup_tools_round_trip

// ---- A reopen in a new process ----
//
// What a user finds when the program starts again: a second run of this test
// program opens a copy of the drawing and its edit file in folders of its
// own (no block file of the first run there), saves the edits again and
// writes what its mark-up layer holds and its layers' names to files the
// first run compares with what it had.

namespace markup_tools_round_trip {

// The child's instructions: the drawing, its edit file and the folder for
// what the child writes.
constexpr const char* kReopenDrawing = "VT_TEST_REOPEN_DRAWING";
constexpr const char* kReopenEdits = "VT_TEST_REOPEN_EDITS";
constexpr const char* kReopenOut = "VT_TEST_REOPEN_OUT";

void write_items(std::ostream& out, const std::vector<MarkupItem>& items) {
  out << items.size() << '\n';
  for (const MarkupItem& item : items) {
    out << item.kind << ' ' << item.number << ' ' << item.page << ' ' << item.pen_word << ' ' << item.kind_word
        << ' ' << std::quoted(item.what) << ' ' << item.geometry.size();
    out << std::setprecision(17);
    for (double v : item.geometry) out << ' ' << v;
    out << ' ' << item.attributes.size();
    for (const auto& [name, value] : item.attributes) out << ' ' << std::quoted(name) << ' ' << std::quoted(value);
    out << '\n';
    write_items(out, item.parts);
  }
}

bool read_items(std::istream& in, std::vector<MarkupItem>& items) {
  size_t count = 0;
  if (!(in >> count)) return false;
  for (size_t i = 0; i < count; ++i) {
    MarkupItem item;
    size_t values = 0, attributes = 0;
    if (!(in >> item.kind >> item.number >> item.page >> item.pen_word >> item.kind_word >> std::quoted(item.what) >>
          values))
      return false;
    item.geometry.resize(values);
    for (double& v : item.geometry)
      if (!(in >> v)) return false;
    if (!(in >> attributes)) return false;
    for (size_t a = 0; a < attributes; ++a) {
      std::string name, value;
      if (!(in >> std::quoted(name) >> std::quoted(value))) return false;
      item.attributes[name] = value;
    }
    if (!read_items(in, item.parts)) return false;
    items.push_back(std::move(item));
  }
  return true;
}

// The names of the drawing's layers, sorted.
std::vector<std::string> layer_names() {
  std::vector<std::string> out;
  for (int32_t n = 1; n <= XJLAY0.layer_count; ++n) {
    FixedText<kLayerNameLength> name;
    int32_t idx = n;
    GET_LAYER_NAME(idx, name.ref());
    const std::string text = trimmed(name.ref().view());
    if (!text.empty()) out.push_back(text);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The pen of each named layer of the engine's table.
std::map<std::string, int32_t> layer_pens() {
  std::map<std::string, int32_t> out;
  for (int32_t n = 1; n <= XJLAY0.layer_count; ++n) {
    LayerRecord rec;
    read_layer_record(n, rec);
    const std::string name = trimmed(rec.name().view());
    if (!name.empty()) out[name] = rec.pen();
  }
  return out;
}

// What the second run found: its mark-ups, its layers and the edit file it
// saved again.
struct Reopened {
  size_t made = 0;  // the mark-ups of the first run
  std::vector<MarkupItem> items;
  std::vector<std::string> layers;
  std::map<std::string, int32_t> layer_pens;  // by layer name
  std::string saved_again;
};

class MarkupEditsReopened : public MarkupToolsRoundTrip {
 protected:
  // The pens have the colours the program's start gives them, here and in
  // the new run (which starts as this fixture does): what a case placed in
  // this process is then compared with what the new run draws in the same
  // colours, whichever cases ran in this process before (a program start
  // run in-process leaves the start's colours; a fresh test process has
  // none, every pen black).
  void SetUp() override {
    MarkupToolsRoundTrip::SetUp();
    kept_pens_ = XJCOLR;
    RDCOLR_2();
  }
  void TearDown() override {
    XJCOLR = kept_pens_;
    MarkupToolsRoundTrip::TearDown();
  }
  XjColrBlock kept_pens_;

  // The drawing and its edit file opened by a new run of this program; false
  // (with the test failed) when that run failed.
  bool reopen_in_new_process(const std::string& drawing, const std::string& edits, Reopened& found) {
    const std::string out = tmp_.file("reopened");
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kReopenDrawing, QString::fromStdString(drawing));
    env.insert(kReopenEdits, QString::fromStdString(edits));
    env.insert(kReopenOut, QString::fromStdString(out));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("/proc/self/exe", {"--gtest_also_run_disabled_tests",
                                   "--gtest_filter=MarkupEditsReopened.DISABLED_OpenedByANewRun"});
    const bool ended = child.waitForFinished(180000);
    if (!ended) child.kill(), child.waitForFinished(5000);
    const std::string output = child.readAll().toStdString();
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "the new run:\n" << output;
    std::ifstream items(out + "/items.txt"), layers(out + "/layers.txt");
    EXPECT_TRUE(read_items(items, found.items)) << "the new run's mark-ups are read\n" << output;
    for (std::string line; std::getline(layers, line);) found.layers.push_back(line);
    std::ifstream pens(out + "/layer pens.txt");
    for (std::string line; std::getline(pens, line);)
      if (const size_t tab = line.find('\t'); tab != std::string::npos)
        found.layer_pens[line.substr(tab + 1)] = std::stoi(line.substr(0, tab));
    found.saved_again = out + "/saved again.vtm";
    return !HasFailure();
  }

  // The mark-ups that a new run finds, compared with those here (taken last,
  // every drawing closed after).
  void expect_markups_in_new_run(const std::string& drawing, const std::string& edits, const char* how,
                                 Reopened& found) {
    SCOPED_TRACE(how);
    const std::vector<MarkupItem> made = markup_snapshot();
    found.made = made.size();
    close_all_drawings();
    if (!reopen_in_new_process(drawing, edits, found)) return;
    expect_same_markups(made, found.items, how);
  }
};

// The second run: the drawing and its edit file copied into its own
// drawings folder, opened, the edits saved again, then its mark-ups and
// layers written out. Run only by a first run that names them.
TEST_F(MarkupEditsReopened, DISABLED_OpenedByANewRun) {
  const char* drawing_from = std::getenv(kReopenDrawing);
  const char* edits_from = std::getenv(kReopenEdits);
  const char* out = std::getenv(kReopenOut);
  if (drawing_from == nullptr || edits_from == nullptr || out == nullptr) GTEST_SKIP() << "run by another test";
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = tmp_.file("drawings/" + std::filesystem::path(drawing_from).filename().string());
  const std::string edits = tmp_.file("drawings/" + std::filesystem::path(edits_from).filename().string());
  std::filesystem::copy_file(drawing_from, drawing);
  std::filesystem::copy_file(edits_from, edits);
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  view_picture().copy(0, 0, kViewWidth, kViewHeight).save(QString::fromStdString(std::string(out) + "/view.png"));
  EXPECT_GT(IHAS_MARKUP_ENTS(), 0) << "the edit file was merged";
  EXPECT_TRUE(boxes_.requests().empty()) << "the open: " << boxes_.requests().front().text;
  boxes_.requests().clear();
  std::filesystem::remove(edits);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(edits))
      << (boxes_.requests().empty() ? std::string("no message") : boxes_.requests().front().text);
  std::filesystem::copy_file(edits, std::string(out) + "/saved again.vtm");
  {
    std::ofstream layers(std::string(out) + "/layers.txt");
    for (const std::string& name : layer_names()) layers << name << '\n';
    std::ofstream pens(std::string(out) + "/layer pens.txt");
    for (const auto& [name, pen] : layer_pens()) pens << pen << '\t' << name << '\n';
  }
  std::ofstream items(std::string(out) + "/items.txt");
  write_items(items, markup_snapshot());
  close_all_drawings();
}

// The ink across a line of an image at distances step, 2 step, ... n step
// from (x, y) along the unit direction (dx, dy): how many pixels differ from
// the background within 40 pixels each side of the line.
std::vector<int> ink_widths_along(const QImage& image, double x, double y, double dx, double dy, double step, int n) {
  const QRgb background = image.pixel(2, 2);
  std::vector<int> out;
  for (int i = 1; i <= n; ++i) {
    const double cx = x + dx * step * i, cy = y + dy * step * i;
    int inked = 0;
    for (int k = -40; k <= 40; ++k) {
      const int px = int(std::lround(cx - dy * k)), py = int(std::lround(cy + dx * k));
      if (px >= 0 && py >= 0 && px < image.width() && py < image.height())
        inked += image.pixel(px, py) != background ? 1 : 0;
    }
    out.push_back(inked);
  }
  return out;
}

// A filled arrow head of length `length` pixels with its tip at (x, y),
// its body along (dx, dy): wide near its base (a third of its length there),
// and past its base only the path's line.
void expect_filled_head(const QImage& image, double x, double y, double dx, double dy, double length,
                        const char* where) {
  SCOPED_TRACE(where);
  const std::vector<int> w = ink_widths_along(image, x, y, dx, dy, length / 10.0, 20);
  const int line = w[17];  // twice the head's length from the tip: the line alone
  EXPECT_GE(w[8], line + std::max(2, int(length * 0.2))) << "near the base of the head (line " << line << ")";
  EXPECT_GT(w[8], w[2]) << "the head widens from its tip";
  EXPECT_LE(line, std::max(4, int(length * 0.1))) << "past the head, the path's line alone";
}

// Measure > Path Length with the measuring style "Filled Arrow 2" (the
// settings' default) ends the path in a filled arrow head at each end, each
// turned along its end segment: in the view after the label was dragged
// over the heads and placed, and in the picture a new run of the program
// makes of the drawing with the saved edits.
TEST_F(MarkupEditsReopened, APathLengthEndsInFilledArrowHeadsOnScreenAndInANewRun) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  // A frame 300 x 100 with nothing inside it.
  const std::string drawing = tmp_.file("drawings/frame.dxf");
  std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
                            "10\n0\n20\n0\n10\n300\n20\n0\n10\n300\n20\n100\n10\n0\n20\n100\n0\nENDSEC\n0\nEOF\n";
  const int32_t style = get_arrow_head();
  set_arrow_head(1);
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  // A path of three segments whose end segments run along x, free points
  // (Shift), then the label dragged over both heads and placed.
  const std::vector<std::pair<int32_t, int32_t>> path = {{40, 130}, {120, 130}, {200, 100}, {280, 100}};
  const int32_t before = XJCONT.highest[0];
  for (const auto& [x, y] : path) click_at(kShift, x, y);
  click(kRight);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{50, 130}, {100, 125}, {270, 100}, {200, 140}})
    then([x = x, y = y] { view_mouse_move(x, client_y(y)); });
  click_at(kPlain, 160, 150);
  click(kRight);
  tool(kPathLengthMenu);
  set_arrow_head(style);
  settle_view();
  ASSERT_EQ(XJCONT.highest[0] - before, 4) << "a point per click";
  double first[3] = {}, last[3] = {};
  int32_t p1 = before + 1, p4 = before + 4;
  GETXYZ(p1, first);
  GETXYZ(p4, last);
  double text_height = 0;
  measure_text_size(text_height);
  // The heads' length in view pixels: the text height in drawing units.
  const double view_scale = (path[3].first - path[0].first) / (last[0] - first[0]);
  const QImage view = view_picture().copy(0, 0, kViewWidth, kViewHeight);
  expect_filled_head(view, path[0].first, client_y(path[0].second), 1, 0, text_height * view_scale, "view, first");
  expect_filled_head(view, path[3].first, client_y(path[3].second), -1, 0, text_height * view_scale, "view, last");
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(tmp_.file("drawings/frame_dxf.vtm")));
  close_all_drawings();

  // The program started again draws the drawing and its edits as a picture.
  const QProcessEnvironment env = private_program_environment(tmp_);
  ASSERT_EQ(run_program_to_end(env, tmp_.file("drawings"),
                               {"/h", "/ne", "/s=png", "/sz=1000x700", QString::fromStdString(drawing)}),
            0);
  const QImage picture(QString::fromStdString(tmp_.file("drawings/frame.png")));
  ASSERT_FALSE(picture.isNull());
  // The frame is the picture's outermost ink: it gives the drawing's place.
  const QRgb background = picture.pixel(2, 2);
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != background)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(right - left, 100) << "the frame is drawn";
  const double scale = (right - left) / 300.0;
  const auto px = [&](const double* p) { return std::pair{left + p[0] * scale, bottom - p[1] * scale}; };
  const auto [x1, y1] = px(first);
  const auto [x4, y4] = px(last);
  expect_filled_head(picture, x1, y1, 1, 0, text_height * scale, "new run, first");
  expect_filled_head(picture, x4, y4, -1, 0, text_height * scale, "new run, last");
}

// The frame of the one bordered mark-up text of an edit file, read from the
// file: the corners of its border lines in drawing units (the block's lines
// moved to its reference's place), least x and y, then most.
std::array<double, 4> text_frame_in(const std::string& edits) {
  std::array<double, 4> box = {1e300, 1e300, -1e300, -1e300};
  dwgkit::LoadResult r = dwgkit::load(edits);
  EXPECT_TRUE(r.drawing) << edits << ": " << r.message;
  if (!r.drawing) return box;
  const dwgkit::Block* space = r.drawing->model_space();
  for (uint32_t i = 0; space != nullptr && i < space->entities.size(); ++i) {
    const dwgkit::Record& e = r.drawing->at(space->entities[i]);
    const dwgkit::Group* name = e.type == "INSERT" ? e.find(2) : nullptr;
    const std::string block_name = name != nullptr ? std::string(e.text_of(*name)) : std::string();
    const dwgkit::Block* block = block_name.rfind("_V_W_T", 0) == 0 ? r.drawing->block_by_name(block_name) : nullptr;
    if (block == nullptr) continue;
    const dwgkit::Point3 at = e.point(10);
    for (uint32_t k = 0; k < block->entities.size(); ++k) {
      const dwgkit::Record& line = r.drawing->at(block->entities[k]);
      if (line.type != "LINE") continue;
      for (int32_t code : {10, 11}) {
        const dwgkit::Point3 p = line.point(code);
        box = {std::min(box[0], at.x + p.x), std::min(box[1], at.y + p.y), std::max(box[2], at.x + p.x),
               std::max(box[3], at.y + p.y)};
      }
    }
  }
  EXPECT_LT(box[0], box[2]) << "a bordered text in " << edits;
  return box;
}

// The ink of a picture outside a frame: the pixels that differ from the
// picture's background within `reach` pixels of the frame's outline (a
// convex polygon of four corners in picture pixels, y down) but more than
// `edge` pixels outside it. The outline is checked to lie on ink first, so
// that the frame is where the picture has it.
int32_t ink_outside_frame(const QImage& image, const std::array<std::pair<double, double>, 4>& corners, double edge,
                          double reach, const char* where) {
  SCOPED_TRACE(where);
  const QRgb background = image.pixel(2, 2);
  const auto inked_near = [&](double x, double y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
        if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && image.pixel(px, py) != background)
          return true;
      }
    return false;
  };
  // The frame's outline is on ink all round (a picture left over from
  // before the view changed has it elsewhere).
  for (size_t k = 0; k < 4; ++k) {
    const auto& [x1, y1] = corners[k];
    const auto& [x2, y2] = corners[(k + 1) % 4];
    for (int32_t i = 0; i < 8; ++i) {
      const double x = x1 + (x2 - x1) * i / 8, y = y1 + (y2 - y1) * i / 8;
      EXPECT_TRUE(inked_near(x, y)) << "the frame's outline at " << x << ", " << y;
    }
  }
  // The signed distance outside the polygon: the largest over its edges of
  // the distance on the outer side (the corners go round either way).
  double turn = 0;
  for (size_t k = 0; k < 4; ++k) {
    const auto& [x1, y1] = corners[k];
    const auto& [x2, y2] = corners[(k + 1) % 4];
    turn += x1 * y2 - x2 * y1;
  }
  const auto outside = [&](double x, double y) {
    double most = -1e300;
    for (size_t k = 0; k < 4; ++k) {
      const auto& [x1, y1] = corners[k];
      const auto& [x2, y2] = corners[(k + 1) % 4];
      const double length = std::hypot(x2 - x1, y2 - y1);
      const double cross = ((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)) / length;
      most = std::max(most, turn > 0 ? -cross : cross);
    }
    return most;
  };
  int32_t ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double d = outside(x, y);
      if (d > edge && d <= reach && image.pixel(x, y) != background) ++ink;
    }
  return ink;
}

// A mark-up text with a border and no background, in the mark-up font (a
// TrueType face), stays inside its frame however the view draws it: as
// placed, zoomed far out and in a 3-D view, where texts are drawn in
// strokes. The frame is read from the edit file saved; the text's ink is
// what the picture has near the frame and outside it. Before, the strokes
// kept the stroke font's widths while the frame had the face's, and the
// last characters stood outside the frame in the 3-D view.
TEST_F(MarkupToolsRoundTrip, ABorderedTextStaysInsideItsFrameHoweverTheViewDrawsIt) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  // A frame 300 x 100 with nothing inside it.
  const std::string drawing = tmp_.file("drawings/frame.dxf"), edits = tmp_.file("drawings/frame_dxf.vtm");
  std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
                            "10\n0\n20\n0\n10\n300\n20\n0\n10\n300\n20\n100\n10\n0\n20\n100\n0\nENDSEC\n0\nEOF\n";
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  // Small letters, whose strokes are wider than the face's letters; a border, no background.
  markup_text("wide text wide text", 40, 140, true, false);
  settle_view();
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(edits));
  const std::array<double, 4> frame = text_frame_in(edits);
  const double height = (frame[3] - frame[1]) / 2;  // the frame is two text heights high
  // The frame's corners in the view's pixels (y down) as the view maps them.
  const auto view_corners = [&] {
    std::array<std::pair<double, double>, 4> out;
    const double xs[4] = {frame[0], frame[2], frame[2], frame[0]}, ys[4] = {frame[1], frame[1], frame[3], frame[3]};
    for (size_t k = 0; k < 4; ++k) {
      double x = xs[k], y = ys[k], z = 0, px = 0, py = 0;
      ZCNXY3(x, y, z, px, py);
      out[k] = {px, kViewHeight - 1 - py};
    }
    return out;
  };
  const auto text_ink_outside = [&](const char* where) {
    const auto corners = view_corners();
    const double pixels_per_unit =
        std::hypot(corners[1].first - corners[0].first, corners[1].second - corners[0].second) / (frame[2] - frame[0]);
    const QImage view = view_picture().copy(0, 0, kViewWidth, kViewHeight);
    return ink_outside_frame(view, corners, 2.5, std::max(4.0, height * pixels_per_unit), where);
  };
  EXPECT_EQ(text_ink_outside("as placed"), 0);
  for (int32_t step = 0; step < 8; ++step) {
    int32_t out = 3, centred = 1;
    MOUSE_ZOOMPAN(out, centred);
    settle_view();
  }
  EXPECT_EQ(text_ink_outside("zoomed out"), 0);
  int32_t ierr = 0, top_front_left = 10;
  SETMAT1(ierr, top_front_left);
  ZOOM_ALL();
  settle_view();
  EXPECT_EQ(text_ink_outside("3-D view"), 0);
  int32_t plan = 0;
  SETMAT1(ierr, plan);
  close_all_drawings();
  EXPECT_TRUE(unexpected_.empty()) << unexpected_.front();

  // The program started again draws the drawing and its edits as a picture,
  // the text inside its frame, also where no TrueType face is to be had (a
  // font configuration naming no folder), when the text is drawn in a stroke
  // font whose widths are not those its frame was made for. The drawing's
  // frame is the picture's outermost ink: it gives the mapping.
  const auto new_run_ink_outside = [&](const QProcessEnvironment& env, const char* where) {
    const std::string picture_file = tmp_.file("drawings/frame.png");
    std::filesystem::remove(picture_file);
    EXPECT_EQ(run_program_to_end(env, tmp_.file("drawings"),
                                 {"/h", "/ne", "/s=png", "/sz=1000x700", QString::fromStdString(drawing)}),
              0)
        << where;
    const QImage picture(QString::fromStdString(picture_file));
    EXPECT_FALSE(picture.isNull()) << where;
    if (picture.isNull()) return -1;
    const QRgb background = picture.pixel(2, 2);
    int left = picture.width(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) != background) left = std::min(left, x), right = std::max(right, x), bottom = y;
    const double scale = (right - left) / 300.0;
    std::array<std::pair<double, double>, 4> corners;
    const double xs[4] = {frame[0], frame[2], frame[2], frame[0]}, ys[4] = {frame[1], frame[1], frame[3], frame[3]};
    for (size_t k = 0; k < 4; ++k) corners[k] = {left + xs[k] * scale, bottom - ys[k] * scale};
    // The text is not squeezed to fit: its ink inside the frame ends within
    // a text height of the frame's right side.
    int text_right = -1;
    for (int y = int(corners[2].second) + 4; y < int(corners[0].second) - 3; ++y)
      for (int x = int(corners[0].first) + 4; x < int(corners[1].first) - 3; ++x)
        if (picture.pixel(x, y) != background) text_right = std::max(text_right, x);
    EXPECT_GT(text_right, corners[1].first - height * scale) << where;
    return ink_outside_frame(picture, corners, 2.5, std::max(4.0, height * scale), where);
  };
  const QProcessEnvironment env = private_program_environment(tmp_);
  EXPECT_EQ(new_run_ink_outside(env, "new run"), 0);
  QProcessEnvironment no_fonts = env;
  tmp_.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  no_fonts.insert("FONTCONFIG_FILE", QString::fromStdString(tmp_.file("fonts.conf")));
  EXPECT_EQ(new_run_ink_outside(no_fonts, "new run without fonts"), 0);
}

// Sketches, lines, boxes and texts made before
// and after a Rectangular Area run (a whole one, and one ended with the
// right button after its two corners) come back when a new run opens the
// drawing: the area's feedback left on once emptied every mark-up block of
// the edit file.
TEST_F(MarkupEditsReopened, MarkupsMadeAroundAnAreaToolComeBackInANewRun) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  sketch({{80, 140}, {90, 160}, {100, 150}, {110, 170}, {125, 145}});
  framed_text("Before the area", 150, 160);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  measured_rectangle(130, 20, 180, 50, 155, 60);
  // Two corners, then the right button where the label goes.
  click_at(kPlain, 200, 20);
  click_at(kPlain, 240, 50);
  click(kRight);
  tool(kRectangularAreaMenu);
  click_at(kPlain, 20, 200);
  click_at(kPlain, 60, 210);
  click(kRight);
  click(kRight);
  tool(kLinesMenu);
  framed_text("After the area", 40, 100);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  Reopened found;
  expect_markups_in_new_run(drawing, edits, "after the area tool", found);
}


// A QA symbol placed and saved with the edits is drawn by a new run of the
// program pixel for pixel as it was drawn when placed: its balloon and its
// number (the leader, which starts at the balloon's rim, is left out). The
// new run has a work folder of its own, where no symbol was placed: before,
// the balloon's block was only written there by a placement, and a new run
// drew the number alone.
TEST_F(MarkupEditsReopened, AQaSymbolIsDrawnInANewRunAsItWasWhenPlaced) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = tmp_.file("drawings/frame.dxf"), edits = tmp_.file("drawings/frame_dxf.vtm");
  std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
                            "10\n0\n20\n0\n10\n300\n20\n0\n10\n300\n20\n100\n10\n0\n20\n100\n0\nENDSEC\n0\nEOF\n";
  qa_settings.size_auto = 0;
  for (const double size : {30.0, 13.7}) {
    SCOPED_TRACE(size);
    qa_settings.size = size;
    ASSERT_EQ(open_document_file(drawing), 0);
    settle_view();
    qa_symbol(150, 130, 250, 100);
    settle_view();
    const QImage placed = view_picture().copy(0, 0, kViewWidth, kViewHeight);
    // The symbol's middle and size in view pixels.
    int32_t symbol = 0;
    for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1] && symbol == 0; ++s) symbol = IS_QASYM(s) == 1 ? s : 0;
    ASSERT_GT(symbol, 0);
    GSTSTR(symbol);
    double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2);
    int32_t cx = 0, cy = 0;
    ZCONXY(x, y, cx, cy);
    x += size;
    int32_t rim = 0, unused = 0;
    ZCONXY(x, y, rim, unused);
    cy = client_y(cy);
    // Within 0.95 symbol sizes of the middle: the balloon (one size across)
    // and its pointer up to where the leader meets it.
    const double span = rim - cx, reach = 0.95 * span;
    ASSERT_GT(span, 10.0);
    run_menu_as_main_loop(kSaveMarkupEditsMenu);
    ASSERT_TRUE(std::filesystem::exists(edits));
    Reopened found;
    expect_markups_in_new_run(drawing, edits, "a QA symbol", found);
    const QImage reopened(QString::fromStdString(tmp_.file("reopened/view.png")));
    ASSERT_EQ(reopened.size(), placed.size());
    const QRgb background = placed.pixel(2, 2);
    int32_t inked = 0, differ = 0;
    for (int py = 0; py < placed.height(); ++py)
      for (int px = 0; px < placed.width(); ++px) {
        if (std::hypot(px - cx, py - cy) > reach) continue;
        inked += placed.pixel(px, py) != background ? 1 : 0;
        differ += placed.pixel(px, py) != reopened.pixel(px, py) ? 1 : 0;
      }
    // The balloon's ring alone covers 0.19 of a size squared.
    EXPECT_GT(inked, 0.15 * span * span) << "the balloon is drawn where it was placed";
    EXPECT_EQ(differ, 0) << "pixels of the symbol drawn otherwise by the new run";
    std::filesystem::remove(edits);
  }
}

// QA symbols read from an edit file are in the edit file a new run saves
// again, with their block: the writer makes a QA symbol's block from its
// fixed contents and needs no block file of it, which a symbol read from an
// edit file does not name. Before, they were left out.
TEST_F(MarkupEditsReopened, QaSymbolsReadFromAnEditFileAreSavedAgain) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  qa_symbol(150, 160, 60, 40);
  qa_symbol(220, 100, 260, 40);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  Reopened found;
  expect_markups_in_new_run(drawing, edits, "QA symbols", found);
  ASSERT_FALSE(HasFailure());
  // The QA symbol references of model and paper space whose block is defined.
  const auto qa_symbols = [](const std::string& file) {
    dwgkit::LoadResult r = dwgkit::load(file);
    EXPECT_TRUE(r.drawing) << file << ": " << r.message;
    int32_t n = 0;
    if (!r.drawing) return n;
    for (const dwgkit::Block* space : {r.drawing->model_space(), r.drawing->paper_space()})
      for (uint32_t i = 0; space != nullptr && i < space->entities.size(); ++i) {
        const dwgkit::Record& e = r.drawing->at(space->entities[i]);
        const dwgkit::Group* name = e.type == "INSERT" ? e.find(2) : nullptr;
        const std::string block = name != nullptr ? std::string(e.text_of(*name)) : std::string();
        if (block.rfind("QASYM", 0) == 0 && r.drawing->block_by_name(block) != nullptr) ++n;
      }
    return n;
  };
  EXPECT_EQ(qa_symbols(edits), 2);
  EXPECT_EQ(qa_symbols(found.saved_again), 2) << "the edits saved again by the new run";
}

// An edit file in DXF form (as another program may save it under the edit
// file's name) gives back its mark-ups in a new run as the DWG form does.
TEST_F(MarkupEditsReopened, AnEditFileInDxfFormIsMergedByANewRun) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  qa_symbol(150, 160, 60, 40);
  sketch({{40, 40}, {80, 60}, {120, 50}});
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  {
    dwgkit::LoadResult r = dwgkit::load(edits);
    ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
    ASSERT_TRUE(dwgkit::save_dxf(*r.drawing, edits).ok());
  }
  Reopened found;
  expect_markups_in_new_run(drawing, edits, "DXF form", found);
  EXPECT_GE(found.made, 3u);
}

// A plane of as many corners as edges on a ring around the middle of plane n,
// with its fill (or the fill code given), hatch, pen, layer and page: a
// wipe-out of many edges, as an edit file of another program gives one.
int32_t many_edged_copy(int32_t n, int32_t edges, int32_t fill = 0, int32_t thickness = -1) {
  GSTPLA(n);
  const PlaneRecord from = XJPLAN.rec;
  // Extents: x most, x least, y most, y least, ...
  const double x_most = from.dbl(plane_word::kExtents), x_least = from.dbl(plane_word::kExtents + 2);
  const double y_most = from.dbl(plane_word::kExtents + 4), y_least = from.dbl(plane_word::kExtents + 6);
  const double cx = (x_most + x_least) / 2, cy = (y_most + y_least) / 2, radius = (x_most - x_least) * 0.8;
  EXPECT_GT(radius, 0.0);
  int32_t ierr = 0, m = 0;
  PLAINC(ierr, m);
  EXPECT_EQ(ierr, 0);
  GSTPLA(m);
  PlaneRecord& r = XJPLAN.rec;
  r = from;
  if (fill != 0) {
    int32_t word = 0, none = 0;
    PACK(word, fill, none);
    r.word(plane_word::kFill) = word;
  }
  if (thickness >= 0) r.word(plane_word::kPen) = (r.word(plane_word::kPen) & ~0xFFFF) | thickness;
  double ext[6];
  SETMAX(ext);
  // The ring closed on its first corner where it has more corners than a
  // SOLID holds, as a read gives it.
  int32_t cell = NSHIFT.plane_base + m, first = 0;
  for (int32_t k = 0; k < edges; ++k) {
    const double a = 2 * M_PI * k / edges + 0.1;
    double xyz[3] = {cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0};
    int32_t point = test_point(xyz[0], xyz[1]);
    if (first == 0) first = point;
    LPTSTO(point, cell);
    GSETPL(point, m);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
  }
  if (edges > 4) LPTSTO(first, cell);
  int32_t end = 0;
  LPTSTO(end, cell);
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  PSTPLA(m);
  int32_t kind = kPlane;
  STO_PAGENUM(m, kind);
  return m;
}

// Wipe-outs and blot-outs of five to twelve edges come back from a new run
// as they were saved (fill, pen, thickness, corners): written as hatches,
// they came back as solid fills in their pen, hiding nothing; and planes
// came back with the thickness "by layer".
TEST_F(MarkupEditsReopened, WipeOutsOfManyEdgesComeBackAsSaved) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  std::set<std::string> fills;
  for (const auto& [menu, x] : {std::pair{kWipeOutMenu, 60}, std::pair{kBlotOutMenu, 200}}) {
    two_clicks(menu, x, 60, x + 40, 100);
    int32_t made = XJCONT.highest[kPlane - 1];
    for (int32_t edges : {5, 8, 12}) many_edged_copy(made, edges);
    GSTPLA(made);
    fills.insert(std::to_string(XJPLAN.rec.word(plane_word::kFill)));
    // A wipe-out that shows its frame (fill 15), as a read gives it.
    if (menu == kWipeOutMenu) many_edged_copy(made, 7, 15);
    // Planes of other thicknesses (indexes 9 and 22): of four edges and more.
    many_edged_copy(made, 4, 0, 9);
    many_edged_copy(made, 6, 0, 22);
  }
  EXPECT_EQ(fills.size(), 2u) << "a wipe-out and a blot-out differ in their fill";
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  Reopened found;
  expect_markups_in_new_run(drawing, edits, "wipe-outs of many edges", found);
  EXPECT_EQ(found.made, 13u);
}

// A polyline whose pen lifts between its pieces (a pen-up stretch's words
// negative) comes back from a new run as the pieces it draws, each a curve
// of its own: the edit file wrote one POLYLINE, which joined the pieces at
// the wrong points and drew the stretches the pen passed over.
TEST_F(MarkupEditsReopened, APolylineBrokenByPenLiftsComesBackAsThePiecesItDraws) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  const int32_t layer = IDX_MU_LAYER();
  ASSERT_GT(layer, 0);
  const int32_t a = test_point(0, 0), b = test_point(10, 0), c = test_point(10, 10), d = test_point(20, 10),
                e = test_point(20, 0), f = test_point(30, 0), g = test_point(30, 10), h = test_point(40, 10);
  int32_t n = build::curve({a, b, -c, -d, e, f, -g, h}, 65536, layer);
  GSTCUR(n);
  XJCURV.rec.word(curve_word::kType) = 6;
  PSTCUR(n);
  int32_t kind = kCurve;
  STO_PAGENUM(n, kind);
  FLAG_MARKUPS_NEED_SAVE();
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  close_all_drawings();
  Reopened found;
  ASSERT_TRUE(reopen_in_new_process(drawing, edits, found));
  std::vector<std::vector<double>> curves;
  for (const MarkupItem& item : found.items)
    if (item.kind == kCurve) curves.push_back(item.geometry);
  std::sort(curves.begin(), curves.end());
  const std::vector<std::vector<double>> pieces = {{0, 0, 0, 10, 0, 0, 10, 10, 0}, {20, 0, 0, 30, 0, 0, 30, 10, 0}};
  ASSERT_EQ(curves.size(), pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    ASSERT_EQ(curves[k].size(), pieces[k].size()) << "piece " << k;
    for (size_t i = 0; i < pieces[k].size(); ++i) EXPECT_NEAR(curves[k][i], pieces[k][i], 1e-9) << "piece " << k;
  }
}

// Where a picture's ink lies: its outermost inked pixels (ink differs from
// the colour of pixel (2, 2)), as a rectangle.
QRect ink_extents(const QImage& image) {
  const QRgb background = image.pixel(2, 2);
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The inked pixels of `a` inside `part` (a share of its frame, the
// drawing's outermost ink, from left to right and top to bottom) that `b`
// has no ink for within two pixels, `b` mapped onto `a` by their frames.
int ink_missing(const QImage& a, const QImage& b, double from, double to) {
  const QRect fa = ink_extents(a), fb = ink_extents(b);
  const QRgb back_a = a.pixel(2, 2), back_b = b.pixel(2, 2);
  const double sx = double(fb.width()) / fa.width(), sy = double(fb.height()) / fa.height();
  const int x0 = fa.left() + int(std::ceil(fa.width() * from)), x1 = fa.left() + int(fa.width() * to);
  int missing = 0;
  for (int y = fa.top() + 4; y <= fa.bottom() - 4; ++y)
    for (int x = std::max(x0, fa.left() + 4); x <= std::min(x1, fa.right() - 4); ++x) {
      if (a.pixel(x, y) == back_a) continue;
      const int bx = int(std::lround(fb.left() + (x - fa.left()) * sx)),
                by = int(std::lround(fb.top() + (y - fa.top()) * sy));
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx)
          found = b.valid(bx + dx, by + dy) && b.pixel(bx + dx, by + dy) != back_b;
      missing += found ? 0 : 1;
    }
  return missing;
}

// Closed fitted curves (the closing stretch from the last point back to the
// first drawn as a curve piece) whose pen lifts at points given by negative
// vertex words come back from a new run as the view drew them: the new
// run's picture of the drawing with the saved edits shows the ink of each
// curve where the view showed it, and none where it showed none. Before,
// the stretches passed over with the pen up were written, the curve was
// written as one POLYLINE a piece, and each piece was closed back on its
// own start, drawing a chord across the curve.
TEST_F(MarkupEditsReopened, AClosedCurveBrokenByPenLiftsComesBackAsTheViewDrewIt) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  // A frame 400 x 100 with nothing inside it.
  const std::string drawing = tmp_.file("drawings/frame.dxf");
  std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
                            "10\n0\n20\n0\n10\n400\n20\n0\n10\n400\n20\n100\n10\n0\n20\n100\n0\nENDSEC\n0\nEOF\n";
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  int32_t layer = 0;
  ADD_MARKUP_LAYER(layer);
  // Eight points round a circle of radius 40 from angle 0 on, the pen lifted
  // where the sign is "-"; one curve in each quarter of the frame.
  const char* const signs[] = {"++++++++", "++--++++", "+++++++-", "+-+-+-+-"};
  for (int32_t c = 0; c < 4; ++c) {
    int32_t n = build::curve({}, 65536, layer);
    double ext[6];
    SETMAX(ext);
    for (int32_t k = 0; k < 8; ++k) {
      const double angle = 2 * M_PI * k / 8;
      double xyz[3] = {50.0 + 100.0 * c + 40 * std::cos(angle), 50.0 + 40 * std::sin(angle), 0.0};
      int32_t p = test_point(xyz[0], xyz[1]);
      build::append(NSHIFT.curve_base + n, signs[c][k] == '-' ? -p : p);
      int32_t curve = n;
      GSETCU(p, curve);
      CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
    }
    GSTCUR(n);
    for (int32_t i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, ext[i]);
    XJCURV.rec.word(curve_word::kType) = 1;
    PSTCUR(n);
    int32_t kind = kCurve, curve = n;
    STO_PAGENUM(curve, kind);
  }
  FLAG_MARKUPS_NEED_SAVE();
  REDRAW();
  settle_view();
  const QImage view = view_picture().copy(0, 0, kViewWidth, kViewHeight);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(tmp_.file("drawings/frame_dxf.vtm")));
  close_all_drawings();

  const QProcessEnvironment env = private_program_environment(tmp_);
  ASSERT_EQ(run_program_to_end(env, tmp_.file("drawings"),
                               {"/h", "/ne", "/s=png", "/sz=400x300", QString::fromStdString(drawing)}),
            0);
  const QImage picture = QImage(QString::fromStdString(tmp_.file("drawings/frame.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(picture.isNull());
  ASSERT_GT(ink_extents(view).width(), 200) << "the view shows the frame";
  ASSERT_GT(ink_extents(picture).width(), 200) << "the picture shows the frame";
  for (int32_t c = 0; c < 4; ++c) {
    SCOPED_TRACE(signs[c]);
    const double from = 0.25 * c, to = 0.25 * (c + 1);
    EXPECT_EQ(ink_missing(view, picture, from, to), 0) << "drawn in the view, not by the new run";
    EXPECT_EQ(ink_missing(picture, view, from, to), 0) << "drawn by the new run, not in the view";
  }
}

// The layer names of an edit file, sorted.
std::vector<std::string> edit_file_layers(const std::string& edits) {
  std::vector<std::string> out;
  dwgkit::LoadResult r = dwgkit::load(edits);
  EXPECT_EQ(r.error, dwgkit::LoadError::None) << edits << ": " << r.message;
  if (r.error != dwgkit::LoadError::None) return out;
  for (uint32_t i : r.drawing->tables[size_t(dwgkit::TableKind::Layer)].records)
    out.emplace_back(r.drawing->at(i).name());
  std::sort(out.begin(), out.end());
  return out;
}

// The strings of the texts among items and their parts.
void text_strings(const std::vector<MarkupItem>& items, std::vector<std::string>& out) {
  for (const MarkupItem& item : items) {
    const std::string& w = item.what;
    if (item.kind == kSymbol && w.rfind("symbol \"", 0) == 0 && w.find("\" code " + std::to_string(kCodeInsert)) == std::string::npos) {
      const size_t end = w.find("\" code ");
      if (end != std::string::npos) out.push_back(w.substr(8, end - 8));
    }
    text_strings(item.parts, out);
  }
}

// Mark-up texts of 1 to 256 characters, on one line and on several, with
// and without border and background, come back from a new run with every
// character: the dialog keeps 239 characters a line, the edit file all
// that the texts hold.
TEST_F(MarkupEditsReopened, MarkupTextsOfOneTo256CharactersComeBackWhole) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  // n letters from the first given on, in turn through the alphabet.
  const auto letters = [](size_t n, char first) {
    const char a = first >= 'a' ? 'a' : 'A';
    std::string text;
    for (size_t k = 0; k < n; ++k) text += char(a + (first - a + k) % 26);
    return text;
  };
  struct Case {
    std::string text;
    bool border, background;
    int32_t x, y;
  };
  const std::vector<Case> cases = {
      {"X", true, true, 30, 210},
      {letters(239, 'A'), false, false, 30, 180},
      {letters(128, 'a') + "\n" + letters(128, 'A'), true, false, 30, 150},
      {letters(100, 'B') + "\n" + letters(100, 'b') + "\n" + letters(56, 'C'), false, true, 30, 100},
      {letters(256, 'D'), true, true, 30, 40},
  };
  for (const Case& c : cases) markup_text(c.text, c.x, c.y, c.border, c.background);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(edits));

  std::vector<std::string> meant = {"X",
                                    letters(239, 'A'),
                                    letters(128, 'a'),
                                    letters(128, 'A'),
                                    letters(100, 'B'),
                                    letters(100, 'b'),
                                    letters(56, 'C'),
                                    letters(239, 'D')};
  std::sort(meant.begin(), meant.end());
  Reopened found;
  expect_markups_in_new_run(drawing, edits, "texts of 1 to 256 characters", found);
  std::vector<std::string> read;
  text_strings(found.items, read);
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, meant) << "the lines a new run reads (a line of the dialog keeps 239 characters)";
}

// Explode Blocks (every reference, viewports too) leaves the mark-ups made
// in the session whole: boxes, arrows, texts, QA symbols, the arrows of
// dimensions and path lengths are references marked as mark-ups when made,
// as a reopen marks those read from an edit file, and no explode takes
// them apart.
TEST_F(MarkupEditsReopened, ExplodeBlocksLeavesTheMarkupsMadeInTheSessionWhole) {
  const std::string drawing = env_.drawing("Site.dwg");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  // Free points (Shift): the drawing's points are not snapped to; where a
  // click falls on a mark-up made before, a tool may take another path.
  point_click_ = kShift;
  script_exact_ = false;
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  two_clicks(kArrowMenu, 80, 200, 120, 225);
  framed_text("A note", 150, 160);
  qa_symbol(250, 130, 300, 50);
  dimension(kDimensionMenu, 20, 60, 100, 70, 60, 90);
  measured_outline(kPathLengthMenu, {{20, 20}, {60, 40}, {100, 25}}, 60, 10);
  measured_rectangle(130, 20, 180, 50, 155, 60);
  const int32_t layer = IDX_MU_LAYER();
  ASSERT_GT(layer, 0);
  // The references of the drawing itself (its dimensions' blocks), which
  // the explode takes apart.
  const auto drawing_references = [layer] {
    int32_t count = 0;
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      int32_t e = n, k = kSymbol;
      if (G_INACTIV(e, k) || layer_of(kSymbol, n) == layer) continue;
      GSTSTR(e);
      count += XJTEXT.rec.word(symbol_word::kCode) == kCodeInsert ? 1 : 0;
    }
    return count;
  };
  const int32_t references_before = drawing_references();
  ASSERT_GT(references_before, 0) << "the drawing has references of its own";
  const std::vector<MarkupItem> before = items_above({}, layer);
  const auto references = std::count_if(before.begin(), before.end(), [](const MarkupItem& item) {
    return item.kind == kSymbol && item.what.find("code " + std::to_string(kCodeInsert)) != std::string::npos;
  });
  EXPECT_GE(references, 5) << "box, arrow, text, QA symbol and arrow heads are references";
  run_menu_as_main_loop(kExplodeBlocksMenu);
  EXPECT_LT(drawing_references(), references_before) << "the explode ran";
  const std::vector<MarkupItem> after = items_above({}, layer);
  EXPECT_EQ(census(after), census(before)) << "items per kind and page";
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
    EXPECT_TRUE(same_item(before[i], after[i])) << "before:\n" << describe(before[i]) << "\nafter:\n"
                                                << describe(after[i]);
}

// A drawing whose layers' names hold blanks: the edit file keeps the names,
// so the drawing opened again has the layers it had (no copy named with "_"
// for the blanks) and an edit file saved again the same layers (no "$2"
// copies).
TEST_F(MarkupEditsReopened, TheLayersAfterAReopenAreThoseBefore) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  const std::vector<std::string> before = layer_names();
  ASSERT_NE(std::find(before.begin(), before.end(), "DIMSTYLE VARIABLES R12"), before.end())
      << "the drawing has a layer whose name holds blanks";
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  std::vector<std::string> with_markup = before;
  if (std::find(before.begin(), before.end(), "_MARKUP") == before.end()) with_markup.push_back("_MARKUP");
  std::sort(with_markup.begin(), with_markup.end());
  EXPECT_EQ(layer_names(), with_markup);
  Reopened found;
  expect_markups_in_new_run(drawing, edits, "layers", found);
  EXPECT_EQ(found.layers, with_markup) << "the layers after the reopen";
  EXPECT_EQ(edit_file_layers(found.saved_again), edit_file_layers(edits)) << "the layers of the edits saved again";
}

// Layers made in the session with pens that no layer colour names (mark-up
// pens, pens above 255, the by-layer pen) come back with those pens when a
// new run opens the drawing with its edit file; the colour written for them
// is one a layer may have, and the edit file passes ezdxf's audit.
TEST_F(MarkupEditsReopened, LayerPensComeBackInANewRun) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  const std::map<std::string, int32_t> pens = {{"PEN 3", 3},     {"PEN 8", 8},     {"PEN 255", 255},
                                               {"PEN 256", 256}, {"PEN 258", 258}, {"PEN 300", 300},
                                               {"PEN 4022", 4022}};
  for (const auto& [name, pen] : pens) {
    int32_t idx = 0, none = -1, thickness = -1, line_type = -1, on = -1, lock = -1;
    FixedText<kLayerNameLength> text(name);
    ADD_CHANGE_LAYER(idx, text, none, thickness, line_type, on, lock);
    ASSERT_GT(idx, 0) << name;
    // Set in the record, as a layer read with that pen holds it (the
    // Layers dialog offers pens up to 3995 only).
    LayerRecord rec;
    read_layer_record(idx, rec);
    rec.pen() = pen;
    write_layer_record(idx, rec);
  }
  two_clicks(kBoxMenu, 140, 190, 180, 220);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);

  dwgkit::LoadResult r = dwgkit::load(edits);
  ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
  for (uint32_t i : r.drawing->tables[size_t(dwgkit::TableKind::Layer)].records) {
    const dwgkit::Record& layer = r.drawing->at(i);
    const int64_t colour = layer.integer(62, 7);
    EXPECT_TRUE(colour >= 1 && colour <= 255) << layer.name() << ": colour " << colour;
  }
  ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/edits.dxf")));

  Reopened found;
  expect_markups_in_new_run(drawing, edits, "layer pens", found);
  for (const auto& [name, pen] : pens) {
    const auto it = found.layer_pens.find(name);
    if (it == found.layer_pens.end())
      ADD_FAILURE() << name << " is missing after the reopen";
    else
      EXPECT_EQ(it->second, pen) << name;
  }
}

// ---- Mark-ups of every kind in random orders ----

constexpr int32_t kVerticalDimensionMenu = 189;

// How many orders the random round trip tries: VT_MARKUP_ROUND_TRIP_SEEDS
// (the long run sets 200), else 10.
// The entities of each block, model and paper space (by upper-case name)
// counted by type, as ezdxf reads the DXF form: its main entities only, an
// INSERT's ATTRIBs and a POLYLINE's VERTEXes being parts of them.
constexpr const char* kEzdxfCountScript = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    for e in block:
        print(block.name.upper(), e.dxftype(), e.dxf.layer)
)";

using EntityCounts = std::map<std::string, std::map<std::string, int32_t>>;

EntityCounts kit_entity_counts(const dwgkit::Drawing& d) {
  static const std::set<std::string> parts = {"BLOCK", "ENDBLK", "ATTRIB", "VERTEX", "SEQEND"};
  EntityCounts counts;
  for (const dwgkit::Block& b : d.blocks) {
    if (b.purged) continue;
    std::string name = b.name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    for (uint32_t i : b.entities)
      if (!parts.count(d.at(i).type)) ++counts[name][d.at(i).type];
  }
  return counts;
}

// ezdxf finds in the DXF form of the edit file the entities the kit reads
// from the edit file itself, block by block and type by type; on_markup_layer
// is the number it finds on the mark-up layer of model and paper space.
void expect_ezdxf_counts(const dwgkit::Drawing& edits, const std::string& dxf, size_t& on_markup_layer) {
  const dwgkit::ProcessResult p = dwgkit::run_process({"/usr/bin/python3", "-c", kEzdxfCountScript, dxf}, 300);
  ASSERT_EQ(p.exit_code, 0) << p.output;
  EntityCounts read;
  std::istringstream lines(p.output);
  for (std::string block, type, layer; lines >> block >> type >> layer;) {
    ++read[block][type];
    if (layer == "_MARKUP" && block[0] == '*') ++on_markup_layer;
  }
  EntityCounts kit = kit_entity_counts(edits);
  // Blocks without entities are no difference.
  for (EntityCounts* c : {&read, &kit})
    for (auto it = c->begin(); it != c->end();) it = it->second.empty() ? c->erase(it) : std::next(it);
  EXPECT_EQ(read, kit) << "entities by block and type, ezdxf (left) and the edit file";
  EXPECT_FALSE(kit.empty());
}

// Every block the edit file defines is referred to by an insert: a block of
// a mark-up deleted or moved away is not written.
void expect_only_blocks_in_use(const dwgkit::Drawing& d, const char* which) {
  std::set<std::string> used;
  for (const dwgkit::Block& b : d.blocks) {
    if (b.purged) continue;
    for (uint32_t i : b.entities)
      if (const dwgkit::Record& e = d.at(i); e.type == "INSERT")
        if (const dwgkit::Group* name = e.find(2)) used.insert(std::string(e.text_of(*name)));
  }
  for (const dwgkit::Block& b : d.blocks)
    if (!b.purged && !b.name.empty() && b.name[0] != '*') {
      EXPECT_TRUE(used.count(b.name)) << which << ": block " << b.name << " is defined and not used";
    }
}

// The edit file a new run saved again holds what the first save wrote,
// record by record and value by value, apart from what belongs to the
// session and not to the edits: the time stamps, the current layer and text
// size, the view, the extents of all that was drawn, the entity numbers that
// links hold, a reference's line weight "by block" outside any block, which
// reads back as the default, and the height (with the spacing) of the
// hidden settings attributes, which is that of the mark-up text placed last.
void expect_same_edit_file(const std::string& first, const std::string& again) {
  dwgkit::LoadResult a = dwgkit::load(first), b = dwgkit::load(again);
  ASSERT_TRUE(a.drawing && b.drawing) << a.message << b.message;
  const auto session_only = [&](const dwgkit::Difference& d) {
    static const std::set<std::string> header = {"$TDCREATE", "$TDUCREATE", "$TDUPDATE", "$TDUUPDATE",
                                                 "$TDINDWG",  "$TDUSRTIMER", "$CLAYER",  "$TEXTSIZE", "$EXTMIN",
                                                 "$EXTMAX",   "$LIMMIN",    "$LIMMAX"};
    if (d.category.rfind("header ", 0) == 0) return header.count(d.category.substr(7)) != 0;
    // A link's value is an entity number, which a read gives out anew (the
    // new run's comparison follows links to the items they name).
    // "By block" outside any block reads back as the default weight, which
    // looks the same.
    if (d.category == "entity line weight") return d.detail.size() > 10 && d.detail.substr(d.detail.size() - 10) == ": -2 vs 25";
    if (d.category == "xdata 1000" || d.category == "xdata 1004") {
      const size_t from = d.detail.find(": \""), vs = d.detail.find("\" vs \"");
      if (from == std::string::npos || vs == std::string::npos) return false;
      const std::string left = d.detail.substr(from + 3, vs - from - 3), right = d.detail.substr(vs + 6);
      const size_t eq = left.find('=');
      const std::string name = left.substr(0, std::min(eq, left.size()));
      return eq != std::string::npos && (link_attributes().count(name) != 0 || name == "ID_ENT") &&
             right.compare(0, eq + 1, left, 0, eq + 1) == 0;
    }
    if (d.detail.rfind("VPORT ", 0) == 0) return true;
    if (d.category != "groups 10" && d.category != "groups 40") return false;
    unsigned long long h = 0;
    if (std::sscanf(d.detail.c_str(), "ATTRIB %llX", &h) != 1) return false;
    const dwgkit::Record* attrib = a.drawing->find(dwgkit::Handle(h));
    const dwgkit::Record* insert = attrib ? a.drawing->find(attrib->owner) : nullptr;
    const dwgkit::Group* name = insert != nullptr && insert->type == "INSERT" ? insert->find(2) : nullptr;
    return name != nullptr && insert->text_of(*name).rfind("_INFO_", 0) == 0;
  };
  std::vector<dwgkit::Difference> ds = dwgkit::DrawingComparer(*a.drawing, *b.drawing).by_value().run();
  ds.erase(std::remove_if(ds.begin(), ds.end(), session_only), ds.end());
  EXPECT_TRUE(ds.empty()) << "the edit file saved again differs:\n" << dwgkit::describe(ds);
}

int32_t round_trip_seeds() {
  const char* seeds = std::getenv("VT_MARKUP_ROUND_TRIP_SEEDS");
  const int32_t n = seeds != nullptr ? std::atoi(seeds) : 0;
  return n > 0 ? n : 10;
}

// The first order tried: VT_MARKUP_ROUND_TRIP_FIRST_SEED, else 1. The
// orders follow each other in one drawing, each open merging what the one
// before left: an order tried first alone starts from the drawing alone.
int32_t first_round_trip_seed() {
  const char* first = std::getenv("VT_MARKUP_ROUND_TRIP_FIRST_SEED");
  const int32_t n = first != nullptr ? std::atoi(first) : 0;
  return n > 0 ? n : 1;
}

class MarkupEditsRandomRoundTrip : public MarkupEditsReopened {
 protected:
  int32_t any(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random_); }
  std::pair<int32_t, int32_t> somewhere() { return {any(12, kViewWidth - 12), any(12, kViewHeight - 12)}; }
  std::string some_text() {
    static const int32_t lengths[] = {1, 2, 7, 30, 80, 255, 256};
    const int32_t length = lengths[any(0, int32_t(std::size(lengths)) - 1)];
    std::string text;
    for (int32_t k = 0; k < length; ++k) text += char('A' + (k * 7 + length) % 26);
    return text;
  }
  // The QA symbols on the mark-up layer.
  static std::vector<MarkupItem> qa_symbol_items() {
    std::vector<MarkupItem> on_layer = items_above({}, IDX_MU_LAYER());
    std::erase_if(on_layer,
                  [](const MarkupItem& item) { return item.what.find("\"QASYM8|\"") == std::string::npos; });
    return on_layer;
  }
  static std::ptrdiff_t qa_symbols() { return std::ptrdiff_t(qa_symbol_items().size()); }
  // One mark-up of a kind drawn at random, with random places.
  void random_markup(std::vector<std::string>& done) {
    const int32_t kind = any(0, 16);
    auto [x1, y1] = somewhere();
    auto [x2, y2] = somewhere();
    if (std::abs(x2 - x1) < 8) x2 = x1 + (x1 < kViewWidth / 2 ? 20 : -20);
    if (std::abs(y2 - y1) < 8) y2 = y1 + (y1 < kViewHeight / 2 ? 20 : -20);
    auto [x3, y3] = somewhere();
    switch (kind) {
      case 0: {
        done.push_back("lines");
        on_lines_.push_back({x1, y1});
        click_at(point_click_, x1, y1);
        click_at(point_click_, x2, y2);
        click_at(point_click_, x3, y3);
        click(kRight);
        click(kRight);
        tool(kLinesMenu);
        break;
      }
      case 1:
        done.push_back("arrow");
        on_lines_.push_back({x1, y1});
        two_clicks(kArrowMenu, x1, y1, x2, y2);
        break;
      case 2:
        done.push_back("box");
        on_lines_.push_back({x1, y1});
        two_clicks(kBoxMenu, x1, y1, x2, y2);
        break;
      case 3:
        markup_settings.draw_frames = any(0, 1);
        done.push_back("wipe-out frames " + std::to_string(markup_settings.draw_frames));
        two_clicks(kWipeOutMenu, x1, y1, x2, y2);
        break;
      case 4:
        markup_settings.draw_frames = any(0, 1);
        done.push_back("blot-out frames " + std::to_string(markup_settings.draw_frames));
        two_clicks(kBlotOutMenu, x1, y1, x2, y2);
        break;
      case 5:
        done.push_back("highlight");
        click_at(point_click_, x1, y1);
        click_at(point_click_, x2, y2);
        markup_tool(kHighlightTool);
        break;
      case 6: {
        done.push_back("sketch");
        std::vector<std::pair<int32_t, int32_t>> points;
        for (int32_t k = any(2, 6); k > 0; --k) points.push_back(somewhere());
        sketch(points);
        break;
      }
      case 7: {
        const bool border = any(0, 1) != 0, background = any(0, 1) != 0;
        const std::string text = some_text();
        done.push_back("text of " + std::to_string(text.size()) + (border ? " framed" : "") +
                       (background ? " on background" : ""));
        markup_text(text, x1, y1, border, background);
        break;
      }
      case 8:
        done.push_back("QA symbol");
        qa_at_.push_back({x1, y1});
        qa_symbol(x1, y1, x2, y2);
        break;
      case 9: done.push_back("dimension"); dimension(kDimensionMenu, x1, y1, x2, y2, x3, y3); break;
      case 10: done.push_back("horizontal dimension"); dimension(kHorizontalDimensionMenu, x1, y1, x2, y2, x3, y3); break;
      case 11: done.push_back("vertical dimension"); dimension(kVerticalDimensionMenu, x1, y1, x2, y2, x3, y3); break;
      case 12: {
        done.push_back("path length");
        std::vector<std::pair<int32_t, int32_t>> points = {{x1, y1}, {x2, y2}};
        if (any(0, 1)) points.push_back(somewhere());
        measured_outline(kPathLengthMenu, points, x3, y3);
        break;
      }
      case 13: done.push_back("rectangular area"); measured_rectangle(x1, y1, x2, y2, x3, y3); break;
      case 14: {
        done.push_back("polygon area");
        measured_outline(kPolygonAreaMenu, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, x3, y3);
        break;
      }
      default: {
        done.push_back("QA symbol with attributes");
        qa_at_.push_back({x1, y1});
        qa_symbol(x1, y1, x2, y2);
        qa_attributes(x1, y1, "Part " + std::to_string(any(1, 99)), any(0, 1) ? "open" : "closed");
        break;
      }
    }
  }
  // Markup > Move: the mark-ups inside the box (x1, y1)-(x2, y2), or all of
  // them (Ctrl+A), moved from a base point by (dx, dy) pixels; the next box
  // is refused.
  void move_markups(bool all, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy) {
    if (all) {
      then([] { on_char(1, 1, 1); });
    } else {
      click_at(kPlain, x1, y1);
      click_at(kPlain, x2, y2);
    }
    const auto [bx, by] = somewhere();
    click_at(kPlain, bx, by);
    click_at(kPlain, std::clamp(bx + dx, 2, kViewWidth - 2), std::clamp(by + dy, 2, kViewHeight - 2));
    click(kRight);
    tool(kMoveMarkupMenu);
  }
  // A step of QA > Move's pick: the symbol found alone is taken at once (and
  // hidden while it is placed); found among others, they are flashed one
  // after the other (candidate `i` now): the symbol is accepted with a
  // click, the others passed over (Shift). Where none is a QA symbol the
  // command is ended.
  void take_qa_symbol(std::ptrdiff_t shown, size_t i) {
    qa_taken_ = qa_symbols() < shown;
    if (qa_taken_) {
      step();
      return;
    }
    int32_t candidate = i < std::size(XJDUMY.candidates) ? XJDUMY.candidates[i] : 0;
    if (candidate <= 0 || i >= 8) {
      script_.clear();
      queue_event(kRight);
    } else if (IS_QASYM(candidate) == 1) {
      qa_taken_ = true;
      queue_event(kPlain);
    } else {
      script_.push_front([this, shown, i] { take_qa_symbol(shown, i + 1); });
      queue_event(kShift);
    }
    queue_event(0);
  }
  // QA > Move on the QA symbol at (x, y), placed again at (sx, sy) with its
  // leader to (px, py); the next pick is refused.
  void move_qa_symbol(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t px, int32_t py) {
    const auto shown = qa_symbols();
    click_at(kPlain, x, y);
    qa_taken_ = false;
    then([this, shown] { take_qa_symbol(shown, 0); });
    click_at(kPlain, sx, sy);
    click_at(kPlain, px, py);
    click(kRight);
    click(kRight);
    tool(kMoveQaSymbolMenu);
  }
  // After a save: a QA symbol moved on its own, the mark-ups in a random box
  // moved, and now and then all of them (Ctrl+A).
  void move_some() {
    const auto markups = [] { return items_above({}, IDX_MU_LAYER()); };
    if (!qa_at_.empty()) {
      const auto qa_before = qa_symbols();
      const auto [x, y] = qa_at_[size_t(any(0, int32_t(qa_at_.size()) - 1))];
      const auto [sx, sy] = somewhere();
      const auto [px, py] = somewhere();
      const std::vector<MarkupItem> before = qa_symbol_items();
      move_qa_symbol(x, y, sx, sy, px, py);
      const std::vector<MarkupItem> after = qa_symbol_items();
      EXPECT_EQ(qa_symbols(), qa_before) << "a QA symbol moved is not copied nor lost";
      bool moved = false;
      for (size_t i = 0; i < before.size() && i < after.size() && !moved; ++i) moved = !same_item(before[i], after[i]);
      if (qa_taken_) {
        EXPECT_TRUE(moved) << "QA > Move moved the QA symbol it took";
      }
    }
    qa_at_.clear();
    for (int32_t k = any(1, 2); k > 0; --k) {
      const bool all = any(0, 3) == 0;
      const std::vector<MarkupItem> before = markups();
      const auto [x1, y1] = somewhere();
      const auto [x2, y2] = somewhere();
      const int32_t dx = any(5, 40) * (any(0, 1) ? 1 : -1), dy = any(0, 40) * (any(0, 1) ? 1 : -1);
      move_markups(all, x1, y1, x2, y2, dx, dy);
      const std::vector<MarkupItem> after = markups();
      EXPECT_EQ(census(after), census(before)) << "a move keeps every mark-up";
      if (all && !before.empty()) {
        bool moved = false;
        for (size_t i = 0; i < before.size() && !moved; ++i) moved = !same_item(before[i], after[i]);
        EXPECT_TRUE(moved) << "Ctrl+A moved the mark-ups";
      }
    }
  }
  // After a save: two of the lines, arrows and boxes deleted (Markup >
  // Delete on a corner, the pick confirmed where it finds more than one),
  // some moved, and the edits saved again.
  void delete_some(const std::string& edits) {
    const auto count = [] { return items_above({}, IDX_MU_LAYER()).size(); };
    const size_t before = count();
    bool deleted = false;
    for (int32_t k = 0; k < 2 && !on_lines_.empty(); ++k) {
      const size_t i = size_t(any(0, int32_t(on_lines_.size()) - 1));
      const auto [x, y] = on_lines_[i];
      on_lines_.erase(on_lines_.begin() + std::ptrdiff_t(i));
      click_at(kPlain, x, y);
      click(kPlain);
      click(kRight);
      tool(kDeleteMarkupMenu);
      deleted = true;
    }
    if (deleted) {
      EXPECT_LT(count(), before) << "a mark-up was deleted";
    }
    move_some();
    run_menu_as_main_loop(kSaveMarkupEditsMenu);
    EXPECT_TRUE(std::filesystem::exists(edits));
  }
  // For each seed: the drawing opened (on the layout it was saved on), 30
  // mark-ups made in random order, saved, saved again by a new run (the same
  // file), some deleted and moved and saved, the edit file's DXF form
  // audited and counted by ezdxf, and the mark-ups compared with what a new
  // run finds.
  void random_round_trips(const std::string& drawing) {
    std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
    for (int32_t seed = first_round_trip_seed(); seed < first_round_trip_seed() + round_trip_seeds() && !HasFailure();
         ++seed) {
      random_.seed(uint32_t(seed));
      point_click_ = kShift;
      script_exact_ = false;
      ASSERT_EQ(open_document_file(drawing), 0);
      settle_view();
      std::string edits;
      markup_edits_file_path(drawing, markup_layout_name(), tmp_.file("drawings"), edits, nullptr);
      std::filesystem::remove(edits);
      std::vector<std::string> done;
      on_lines_.clear();
      qa_at_.clear();
      // The previous seed's edit file was merged by the open.
      const auto qa_before = qa_symbols();
      for (int32_t k = 0; k < 30; ++k) random_markup(done);
      std::string order;
      for (const std::string& d : done) order += d + "; ";
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + order);
      // Each QA symbol run placed its symbol: what comes back is compared
      // with QA symbols among it.
      const auto qa_runs = std::count_if(done.begin(), done.end(),
                                         [](const std::string& d) { return d.rfind("QA symbol", 0) == 0; });
      EXPECT_EQ(qa_symbols() - qa_before, qa_runs) << "QA symbols placed";
      run_menu_as_main_loop(kSaveMarkupEditsMenu);
      ASSERT_TRUE(std::filesystem::exists(edits));
      // A new run saves these edits again: the same edit file.
      Reopened saved_again;
      if (!reopen_in_new_process(drawing, edits, saved_again)) return;
      expect_same_edit_file(edits, saved_again.saved_again);
      // Some deleted here, saved again: what a new run finds is what is
      // left, the links of what remains of a measurement included.
      delete_some(edits);
      size_t on_markup_layer = 0;
      {
        dwgkit::LoadResult r = dwgkit::load(edits);
        ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
        ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/edits.dxf")));
        expect_ezdxf_counts(*r.drawing, tmp_.file("work/edits.dxf"), on_markup_layer);
        expect_only_blocks_in_use(*r.drawing, "saved after deletes and moves");
      }
      Reopened found;
      expect_markups_in_new_run(drawing, edits, "a random order, some deleted and moved", found);
      EXPECT_EQ(on_markup_layer, found.made) << "ezdxf finds an entity on the mark-up layer for each mark-up";
      // The long run's progress: how far it got when it fails or is stopped.
      if (!HasFailure()) std::fprintf(stderr, "random round trip: seed %d passed\n", seed);
    }
  }
  std::mt19937 random_;
  // Where a line, arrow or box has a corner.
  std::vector<std::pair<int32_t, int32_t>> on_lines_;
  // Where a QA symbol was placed.
  std::vector<std::pair<int32_t, int32_t>> qa_at_;
  // Whether QA > Move's pick took a QA symbol.
  bool qa_taken_ = false;
};

// A drawing whose mark-ups hold dimensions and no path or area, measured
// at a scale of the user's: the edit file a new run saves again is the one
// saved here, the measuring settings with their scale included. Before, the
// new run counted no measurement in the file (dimensions carry no
// measurement links) and left the settings out, so a third run measured
// at the default scale.
TEST_F(MarkupEditsReopened, TheMeasuringScaleOfADrawingWithDimensionsOnlyIsSavedAgain) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  double scale = 2.5;
  int32_t use_dimlfac = 0, labels = 1, system = 1, length = 0, area = 0, precision = 3;
  set_measure_settings(scale, use_dimlfac, labels, system, length, area, precision);
  point_click_ = kShift;
  dimension(kHorizontalDimensionMenu, 40, 60, 200, 80, 120, 110);
  dimension(kVerticalDimensionMenu, 250, 40, 270, 200, 290, 120);
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(edits));
  // The measuring settings' block and the scale its attributes hold.
  const auto measuring_scale = [](const std::string& file) {
    dwgkit::LoadResult r = dwgkit::load(file);
    EXPECT_EQ(r.error, dwgkit::LoadError::None) << file << ": " << r.message;
    if (!r.drawing || r.drawing->block_by_name("_INFO_MEASURE_EDITS") == nullptr) return std::string("no settings");
    for (const dwgkit::Block& b : r.drawing->blocks)
      for (uint32_t i : b.entities)
        if (const dwgkit::Record& e = r.drawing->at(i); e.type == "ATTRIB" && e.text(2) == "USER_SCALE")
          return std::string(e.text(1));
    return std::string("no scale");
  };
  EXPECT_EQ(measuring_scale(edits), "2.500000");
  close_all_drawings();
  Reopened again;
  ASSERT_TRUE(reopen_in_new_process(drawing, edits, again));
  EXPECT_EQ(measuring_scale(again.saved_again), "2.500000") << "saved again by a new run";
  expect_same_edit_file(edits, again.saved_again);
}

// A horizontal and a vertical dimension whose second point lies where its
// extension line ends, half a text height beyond the dimension line: that
// extension line has no length, the dimension is whole. A new run finds
// every part of it, ezdxf reads the edit file's DXF form, and the edit file
// the new run saves again is the one saved here. Before, the line of no
// length wrote nothing and the new run missed it.
TEST_F(MarkupEditsReopened, ADimensionWithAnExtensionLineOfNoLengthComesBackWhole) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  settle_view();
  measure_settings.extension_lines = 1;
  point_click_ = kShift;
  // Half the text height in pixels (the text height is a whole number of
  // pixels): where the second extension line ends, seen from the text place.
  double px = 0, py = 0, h = 0;
  GET_PIXEL_SIZE(px, py);
  measure_text_size(h);
  const int32_t half = int32_t(std::lround(h / 2 / py));
  ASSERT_GT(half, 0);
  const auto second_extension_has_no_length = [] {
    int32_t p2 = 2, e2 = 6;
    double a[3], b[3];
    p2 = NEWPT(p2);
    e2 = NEWPT(e2);
    GETXYZ(p2, a);
    GETXYZ(e2, b);
    return std::hypot(a[0] - b[0], a[1] - b[1]) < 1e-9;
  };
  // First point below the text, the second half a text height above it.
  dimension(kHorizontalDimensionMenu, 60, 180, 220, 120 - half, 140, 120);
  EXPECT_TRUE(second_extension_has_no_length()) << "horizontal";
  // First point left of the text, the second half a text height right of it.
  dimension(kVerticalDimensionMenu, 40, 50, 200 + half, 190, 200, 120);
  EXPECT_TRUE(second_extension_has_no_length()) << "vertical";
  run_menu_as_main_loop(kSaveMarkupEditsMenu);
  ASSERT_TRUE(std::filesystem::exists(edits));
  {
    dwgkit::LoadResult r = dwgkit::load(edits);
    ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/edits.dxf")));
    size_t on_markup_layer = 0;
    expect_ezdxf_counts(*r.drawing, tmp_.file("work/edits.dxf"), on_markup_layer);
  }
  Reopened found;
  expect_markups_in_new_run(drawing, edits, "dimensions with an extension line of no length", found);
  expect_same_edit_file(edits, found.saved_again);
}

// Edit > Match Properties gives a QA number, a text of the mark-up layer,
// the font (with the height and pen) of a drawing's text: a stroke font and
// a TrueType face. The number keeps that font through a save and a new run,
// the new run saves the same edit file again, and ezdxf audits its DXF form.
// Before, every text of the edit file named the mark-up face's style (ARIAL)
// and the number came back in it.
TEST_F(MarkupEditsReopened, AQaNumberGivenADrawingTextsFontKeepsItInANewRun) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const auto font_of = [](int32_t symbol) {
    GSTSTR(symbol);
    int32_t code = XJTEXT.rec.word(symbol_word::kCode), font = 0;
    GET_LOW(code, font);
    return font >= 1 ? trimmed(XJFONT.name[font - 1].view()) : std::string();
  };
  // The first active text for which `take` holds.
  const auto first_text = [](const std::function<bool(int32_t)>& take) {
    for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
      int32_t n = s;
      GSTSTR(n);
      if (XJTEXT.rec.word(symbol_word::kCode) > 0 && IS_TEXT() == 1 && take(s)) return s;
    }
    return 0;
  };
  for (const auto& [name, style, font_file] : {std::tuple{"Romans", "ROMANS", "romans.shx"},
                                               std::tuple{"Sans", "SANS", "DejaVuSans.ttf"}}) {
    SCOPED_TRACE(font_file);
    // A frame of lines and a text in the style.
    std::string dxf = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n") +
                      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\n" + style +
                      "\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n2.5\n3\n" + font_file +
                      "\n4\n\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const auto& [x1, y1, x2, y2] : {std::array{0, 0, 100, 0}, std::array{100, 0, 100, 70},
                                         std::array{100, 70, 0, 70}, std::array{0, 70, 0, 0}})
      dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n30\n0\n11\n" +
             std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n31\n0\n";
    dxf += std::string("0\nTEXT\n8\n0\n10\n10\n20\n45\n30\n0\n40\n10\n1\nWXYZ\n7\n") + style + "\n0\nENDSEC\n0\nEOF\n";
    const std::string drawing = tmp_.write("drawings/" + std::string(name) + ".dxf", dxf);
    const std::string edits = tmp_.file("drawings/" + std::string(name) + "_dxf.vtm");
    ASSERT_EQ(open_document_file(drawing), 0);
    settle_view();
    const int32_t source = first_text([](int32_t) { return true; });
    ASSERT_GT(source, 0);
    const std::string drawing_font = font_of(source);
    // Where the text's middle and a QA symbol's place are in the view.
    double x = 30, y = 50;
    int32_t text_x = 0, text_y = 0, qa_x = 0, qa_y = 0;
    ZCONXY(x, y, text_x, text_y);
    x = 60, y = 20;
    ZCONXY(x, y, qa_x, qa_y);
    qa_symbol(qa_x, qa_y, qa_x + 30, qa_y + 20);
    const int32_t number = first_text([](int32_t s) {
      int32_t owner = 0;
      return INQ_IS_QA_NUM(s, owner) == 1;
    });
    ASSERT_GT(number, 0) << "the QA symbol's number";
    ASSERT_NE(font_of(number), drawing_font);
    // Edit > Match Properties: the drawing's text, then the number. (Its
    // first run in a drawing asks whether to explode the block references:
    // answered No before.)
    XJVWHD.explode_blocks = 0;
    click_at(kPlain, text_x, text_y);
    click_at(kPlain, qa_x, qa_y);
    click(kRight);
    tool(129);
    ASSERT_EQ(font_of(number), drawing_font) << "the number matched the drawing's text";
    run_menu_as_main_loop(kSaveMarkupEditsMenu);
    ASSERT_TRUE(std::filesystem::exists(edits));
    {
      dwgkit::LoadResult r = dwgkit::load(edits);
      ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
      ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/edits.dxf")));
    }
    Reopened found;
    expect_markups_in_new_run(drawing, edits, "a QA number in a drawing text's font", found);
    expect_same_edit_file(edits, found.saved_again);
  }
}

TEST_F(MarkupEditsRandomRoundTrip, MarkupsOfEveryKindInRandomOrdersComeBackOnADwg) {
  random_round_trips(env_.drawing("Site.dwg"));
}

TEST_F(MarkupEditsRandomRoundTrip, MarkupsOfEveryKindInRandomOrdersComeBackOnADxf) {
  random_round_trips(env_.drawing("Lines.dxf"));
}

// A drawing saved on a paper-space layout opens on it: the mark-ups are made
// there and saved in the layout's edit file.
TEST_F(MarkupEditsRandomRoundTrip, MarkupsOfEveryKindInRandomOrdersComeBackOnAPaperSpaceLayout) {
  const std::string drawing = tmp_.file("drawings/Frozen layers.dxf");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__viewport_frozen_layers.dxf", drawing);
  ASSERT_EQ(open_document_file(drawing), 0);
  ASSERT_EQ(IS_PAPER_SPACE_ON(), 1) << "the drawing opens on its layout";
  close_all_drawings();
  random_round_trips(drawing);
}


}  // namespace markup_tools_round_trip
