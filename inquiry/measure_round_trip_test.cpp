// Measurement links through a drawing file: the drawing written as a
// sub-drawing with an earlier text deleted, so that the read gives the labels
// new numbers, and read again as the drawing; the read repairs the areas'
// links and leaves a path's as they were written.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/font_table.h"
#include "database/name_words.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/block_references.h"
#include "files/drawing_file_state.h"
#include "files/drawing_files.h"
#include "files/drawing_front_end.h"
#include "files/drawing_stream.h"
#include "inquiry/measure_links.h"
#include "inquiry/testing/measure_links_probe.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"
#include "runtime/testing/temp_dir.h"
#include "text/line_types.h"

namespace {

using Links = std::map<std::string, int32_t>;

class MeasureRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = tmp_.path() + "/";
    XJPAWD.work_dir.assign(folder_);
    XJPAWD.work_dir_len = static_cast<int32_t>(folder_.size());
    UFINIT();
    XJFERR.status = 0;
    XJBLCK.block_state = 0;
    XJBLCK.ref_drawing = 0;
    saved_fonts_ = XJFONT;
    start_drawing();
  }
  void TearDown() override {
    close_channel(13, 0);
    close_channel(14, 0);
    end_drawing();
    XJFONT = saved_fonts_;
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
  }
  static void start_drawing() {
    start_empty_database();
    reset_text_store();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
    LINB00();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    XJFONT.name[0].assign("SIMPLEX");
    XJFONT.real_name[0].assign("SIMPLEX");
    XJCONT.font_count = 1;
  }
  static void end_drawing() {
    free_text_store();
    end_empty_database();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
  }
  // Writes the drawing as sub-drawing MAIN of a new drawing file, starts an
  // empty drawing and reads MAIN back as the drawing.
  void write_and_read_back() {
    FixedText<256> file(folder_ + "M.DTA");
    INIT_NEW_DTA();
    int32_t mode = 2, ierr = 0;
    XJFILE.update_context = 1;
    UOFILE(file, mode, ierr);
    ASSERT_EQ(ierr, 0);
    XJSUBD.name.assign("MAIN");
    WRITE_SUBD(ierr);
    XJFILE.update_context = 0;
    ASSERT_EQ(ierr, 0);
    end_drawing();
    start_drawing();
    FixedText<8> sub("MAIN");
    int32_t words[2] = {0, 0}, two = 2;
    CHAINT(two, words, sub);
    FixedText<256> path = file;
    UDFNM2(path, words, ierr);
    ASSERT_EQ(ierr, 0);
    XJSUBD.name.assign("MAIN");
    double one = 1.0, six[6] = {};
    int32_t view = 0;  // the file's view is not installed
    READ_DRAWING(one, one, one, six, view);
    ASSERT_EQ(XJSUBD.transfer_failed, 0);
  }
  static void put(int32_t kind, int32_t n, int32_t key, int32_t value) { IPUTNGA(kind, n, key, value); }
  static std::map<std::string, int32_t> links(int32_t kind, int32_t n) { return measure_links_of(kind, n); }
  static std::string text_of(int32_t n) {
    GSTSTR(n);
    int32_t page = XJTEXT.rec.word(symbol_word::kTextPage), ref = XJTEXT.rec.word(symbol_word::kTextRef);
    int32_t len = 0, pos = 0;
    UPLPST(ref, len, pos);
    GETTEX(len, page, pos);
    return std::string(XJTMPC.stx.view().substr(0, len));
  }
  // A closed boundary through three new points, and a plane over them.
  static std::pair<int32_t, int32_t> area(double x) {
    const int32_t a = build::point(x, 0), b = build::point(x + 4, 0), c = build::point(x + 4, 3);
    const int32_t curve = build::curve({a, b, c, a});
    const int32_t plane = build::plane();
    for (int32_t p : {a, b, c, a}) build::append(NSHIFT.plane_base + plane, p);
    for (int32_t p : {a, b, c}) build::use(p, kPlaneIdBase + plane);
    return {plane, curve};
  }
  // A label: a reference to its text block, named by its text here.
  static int32_t label(const char* text) {
    return build::placed_symbol(text, {.code = kCodeInsert, .pen = 2 << 16, .scale3 = 1.0, .x = 1.0, .y = 1.0});
  }
  TempDir tmp_;
  std::string folder_;
  XjFontBlock saved_fonts_;
};

TEST_F(MeasureRoundTrip, AReadRepairsTheAreasLinksUnderTheirNewNumbers) {
  INIT_MEASURE_TAGS();
  const MeasureComBlock& m = MEASURE_COM;
  const int32_t deleted = label("GONE|");
  const auto [a, a_curve] = area(0);
  const int32_t a_label = label("A12|");
  const int32_t path = build::curve({build::point(0, 10), build::point(5, 10)});
  const int32_t path_label = label("P5|");
  const auto [c, c_curve] = area(20);
  const int32_t c_label = label("C6|");
  ASSERT_EQ((std::vector<int32_t>{deleted, a_label, path_label, c_label}), (std::vector<int32_t>{1, 2, 3, 4}));
  for (const auto& [kind, n] : {std::pair{kPlane, a}, {kCurve, a_curve}, {kSymbol, a_label}}) {
    put(kind, n, m.key_label, a_label);
    put(kind, n, m.key_area, a);
    put(kind, n, m.key_boundary, a_curve);
  }
  for (const auto& [kind, n] : {std::pair{kPlane, c}, {kCurve, c_curve}}) {
    put(kind, n, m.key_label, c_label);
    put(kind, n, m.key_area, c);
    put(kind, n, m.key_boundary, c_curve);
  }
  put(kCurve, path, m.key_leng, path);
  put(kCurve, path, m.key_label, path_label);
  put(kSymbol, path_label, m.key_leng, path);
  put(kSymbol, path_label, m.key_label, path_label);
  // The first text and area C's label are deleted before the write.
  for (int32_t n : {deleted, c_label}) {
    GSTSTR(n);
    XJTEXT.rec.word(symbol_word::kCode) = 0;
    PSTSTR(n);
  }

  write_and_read_back();
  ASSERT_EQ(XJCONT.highest[kSymbol - 1], 2);
  ASSERT_EQ(text_of(1), "A12|");
  ASSERT_EQ(text_of(2), "P5|");
  EXPECT_EQ(m.has_measurements, 1);
  EXPECT_NE(m.key_label, 0);
  const int32_t a_now = 1, path_now = 2;
  const Links area_links = {{"M_LABEL", a_now}, {"M_AREA", a}, {"M_BOUNDARY", a_curve}};
  EXPECT_EQ(links(kPlane, a), area_links);
  EXPECT_EQ(links(kCurve, a_curve), area_links);
  EXPECT_EQ(links(kSymbol, a_now), area_links);
  // The path's two-point curve is not active after the read: its label,
  // which nothing finds, names only itself, under its new number.
  int32_t path_curve = path;
  EXPECT_TRUE(G_CU_INACT(path_curve));
  EXPECT_EQ(links(kSymbol, path_now), (Links{{"M_LABEL", path_now}}));
  // Area C's label is gone: its plane loses the link.
  EXPECT_EQ(links(kPlane, c).count("M_LABEL"), 0u);
  EXPECT_EQ(links(kPlane, c).at("M_AREA"), c);
}

}  // namespace
