/*
 * Checks the drawing-file and block-file streams by writing drawings, clearing the database,
 * reading them back and comparing header values, entities, attributes and raw record words. A
 * fixture supplies the write, position and read steps and a sample drawing that fills the tables
 * and header values. Other tests feed hand-made word lists to a single reader, or cut and
 * overwrite finished files. The database, record layer, stacks and fakes are global, so state that
 * must not leak from the write into the read, or into the next test, has to be cleared between the
 * two.
 */
#include "files/drawing_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <cstring>
#include <filesystem>
#include <vector>

#include "database/attributes.h"
#include "database/extents.h"
#include "database/font_table.h"
#include "database/layer_table.h"
#include "database/pen_colours.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "database/name_words.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "files/attribute_trailer.h"
#include "files/drawing_files.h"
#include "files/upcalls.h"
#include "geometry/half_words.h"
#include "geometry/fakes/views_fakes_view.h"
#include "graphics/kernel.h"
#include "files/drawing_front_end.h"
#include "files/testing/stream_fixture.h"
#include "runtime/int_stacks.h"
#include "runtime/string_slots.h"
#include "files/line_type_sections.h"
#include "files/testing/line_type_builder.h"
#include "text/line_types.h"
#include "text/packed_words.h"

namespace {


// Tests write through create and write_subdrawing or through write_block, call fresh, then read
// through read_drawing or read_block_reference. Skipping fresh would let values left in memory
// pass for values that were read.
class DrawingStream : public StreamFixture {
 protected:
  void SetUp() override {
    StreamFixture::SetUp();
    XJBLCK.ref_drawing = 0;
  }
  // Creates a new drawing file and leaves it open for writing.
  void create(const std::string& name) {
    // The update context is switched on before the file is opened and stays on after this helper
    // returns. Whoever calls it must set it back to 0 once the write is done, as write_subdrawing
    // does.
    INIT_NEW_DTA();
    FixedText<256> file(path(name));
    int32_t mode = 2, ierr = 0;
    XJFILE.update_context = 1;
    UOFILE(file, mode, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Returns the error of WRITE_SUBD, 0 on success, so that a test can assert on it. The name is
  // set after the file is created and before the write.
  int32_t write_subdrawing(const std::string& file, const std::string& name) {
    create(file);
    XJSUBD.name.assign(name);
    int32_t ierr = 0;
    WRITE_SUBD(ierr);
    XJFILE.update_context = 0;
    return ierr;
  }
  // Positions the record layer at the sub-drawing, as the document code does.
  void position(const std::string& file, const std::string& name) {
    FixedText<256> f(path(file));
    FixedText<8> sub(name);
    // The sub-drawing is looked up by its name packed into two words, so at most eight characters
    // take part. XJSUBD.name is set separately afterwards.
    int32_t words[2] = {0, 0}, two = 2;
    CHAINT(two, words, sub);
    int32_t ierr = 0;
    UDFNM2(f, words, ierr);
    ASSERT_EQ(ierr, 0);
    XJSUBD.name.assign(name);
  }
  // Reads with unit scales and zero offsets and angles, so the placement leaves the coordinates as
  // they were filed and a second write can be compared with the first.
  void read_drawing(const std::string& file, const std::string& name, int32_t view = 1) {
    position(file, name);
    double one = 1.0, six[6] = {};
    READ_DRAWING(one, one, one, six, view);
  }
  // Leaves out the first eight records of the file, so index 0 here is record 9. Failure messages
  // add 9 to the index for the same reason.
  std::vector<RawRecord> chain_of(const std::string& file) {
    std::vector<RawRecord> r = records(path(file));
    return std::vector<RawRecord>(r.begin() + 8, r.end());
  }
  // Writes the drawing's current addition as a block file.
  void write_block(const std::string& name) {
    file_ = path(name);
    ASSERT_EQ(open_channel_replacing(13, file_), 0);
    XJFILE.file_open = 1;
    int32_t p = 0, ierr = 0;
    UBEGIN(p);
    UWRIT9(ierr);
    ASSERT_EQ(ierr, 0);
    // UWRIT9 leaves the file open, so it is closed here before a test reads or copies it.
    ASSERT_TRUE(close_channel(13, 0));
  }
  // In the tests below, mode 0 draws the block and takes it back, 1 keeps its entities without
  // attributes, and -1 keeps them with attributes.
  void read_block_reference(const std::string& name, int32_t mode) {
    ASSERT_EQ(open_channel_existing(13, path(name)), 0);
    XJFILE.file_open = 1;
    int32_t start = 999, kind = 1;
    UBEGIN(start);
    double one = 1.0, six[6] = {};
    READ_REFSYM(mode, kind, one, one, one, six);
  }
  static void reset_line_types() {
    LINB00();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  // Restarts the database and resets the line types and the import fakes. The views, markup and
  // inquiry fakes and redraw_state are not touched, so a test that depends on them must reset them
  // itself.
  void fresh() {
    end_database();
    start_database();
    reset_line_types();
    g_import_fakes_for_files = ImportFakesForFiles{};
  }

  // A drawing holding every kind of entity, table and header value.
  void build_drawing() {
    int32_t mode = 2, created = 0;
    FixedText<56> walls("WALLS");
    CHK_LAY_NAM(walls, mode, created);
    XJFONT.name[0].assign("SIMPLEX");
    XJFONT.real_name[0].assign("SIMPLEX");
    XJCONT.font_count = 1;
    // Being symbol 1, the dropped text shifts the numbers of the symbols after it: "NOTE 1" is
    // symbol 2 here and symbol 1 after a drawing file is read back. The tests use this to see
    // whether references are renumbered.
    int32_t dropped = build::symbol(1 << 16, "EMPTY");  // no height: condensing drops it
    XJTEXT.rec.set_dbl(symbol_word::kSize1, 0.0);
    PSTSTR(dropped);
    const int32_t p1 = build::point(0, 0), p2 = build::point(10, 0), p3 = build::point(10, 10);
    const int32_t p4 = build::point(5, 5), p5 = build::point(8, 5), p6 = build::point(0, 10, 2);
    // A simple line type and one made of it and a built-in one.
    reset_line_types();
    for (auto& t : XJLTDF.type)
      if (t.repeat == 0.0) t.repeat = 1.0;  // the reader would read a zero among them as 5.0
    const int32_t dashed = add_line_type("DASHY", 3);
    // The second type refers to the first by number, so the definitions must come back with their
    // references intact for the second write to match.
    const int32_t pair = add_line_type("PAIR", 0, {dashed, 3});
    int32_t layer_word = 2;
    PUT_LTYPE(layer_word, const_cast<int32_t&>(pair));
    const int32_t line = build::line(p1, p2, layer_word);
    const int32_t curve = build::curve({p1, kBulge, p2, p3});
    const int32_t circle = build::circle(p4, p5);
    GSTCIR(const_cast<int32_t&>(circle));
    XJCIRC.rec.word(circle_word::kRatio) = 10000;
    XJCIRC.rec.word(circle_word::kSegments) = 32;
    PSTCIR(const_cast<int32_t&>(circle));
    // Circle and ellipse share the same two points and differ in the ratio word, 10000 against
    // 5000, and in the fourth point that the ellipse alone sets.
    const int32_t ellipse = build::circle(p4, p5);
    GSTCIR(const_cast<int32_t&>(ellipse));
    XJCIRC.rec.word(circle_word::kRatio) = 5000;
    XJCIRC.rec.word(circle_word::kFourth) = p3;
    XJCIRC.rec.word(circle_word::kSegments) = 64;
    PSTCIR(const_cast<int32_t&>(ellipse));
    int32_t text = build::symbol(1 << 16 | 1, "NOTE 1");
    XJTEXT.rec.word(symbol_word::kPoint1) = p6;
    XJTEXT.rec.word(symbol_word::kPen) = 3 << 16;
    // Extents of its own, inside the drawing's: the redraw after the read
    // fills unset ones, and the drawing's extents take them in.
    const double note_box[6] = {4.0, 1.0, 3.0, 1.0, 0.0, 0.0};
    for (int32_t k = 0; k < 6; ++k) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * k, note_box[k]);
    PSTSTR(text);
    // A point's user is filed as a base for the kind plus the entity number: text 2 gives
    // 80000002, and plane 1 below gives 100000001.
    build::use(p6, 80000000 + text);
    int32_t block = build::symbol(998, "BLOCK1");
    XJTEXT.rec.word(symbol_word::kPoint2) = 40000000 + curve;
    XJTEXT.rec.set_dbl(symbol_word::kSize2, 2.0);
    // A viewport's extents are its paper-space rectangle once it is drawn.
    const double viewport_box[6] = {4.0, 1.0, 3.0, 1.0, 0.0, 0.0};
    for (int32_t k = 0; k < 4; ++k) XJTEXT.rec.set_dbl(symbol_word::kClipBox + 2 * k, viewport_box[k]);
    for (int32_t k = 0; k < 6; ++k) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * k, viewport_box[k]);
    PSTSTR(block);
    int32_t image = build::symbol(994, "PHOTO.TIF");
    XJTEXT.rec.set_dbl(symbol_word::kSize1, 3.0);
    XJTEXT.rec.set_dbl(symbol_word::kSize2, 4.0);
    XJTEXT.rec.set_dbl(symbol_word::kExtents, 3.0);
    XJTEXT.rec.set_dbl(symbol_word::kExtents + 2, 0.0);
    XJTEXT.rec.set_dbl(symbol_word::kExtents + 4, 4.0);
    XJTEXT.rec.set_dbl(symbol_word::kExtents + 6, 0.0);
    XJTEXT.rec.set_dbl(symbol_word::kExtents + 8, 0.0);
    XJTEXT.rec.set_dbl(symbol_word::kExtents + 10, 0.0);
    PSTSTR(image);
    build::symbol(995, "PLAN.PDF");
    int32_t plane = build::plane(5 << 16);
    // The boundary mixes point numbers, negated point numbers, a bulge mark and a circle, so that
    // the different sorts of boundary entry pass through the stream.
    for (int32_t v : {p1, -p2, kBulge, p3, -p4, circle, p5}) build::append(NSHIFT.plane_base + plane, v);
    for (int32_t p : {p1, p2, p3, p4, p5}) build::use(p, 100000000 + plane);
    GSTPLA(plane);
    XJPLAN.rec.set_dbl(plane_word::kPatternScale, 2.5);
    XJPLAN.rec.word(plane_word::kFill) = 1000 + text;
    XJPLAN.rec.word(plane_word::kHatch) = 300;
    PSTPLA(plane);
    // Attributes: an integer on the line, a text on the text, "QA_OWNER" on the plane.
    int32_t size = attribute_name_key("SIZE"), label = attribute_name_key("LABEL");
    int32_t owner = attribute_name_key("QA_OWNER");
    int32_t k2 = 2, k5 = 5, k6 = 6, ln = line, tx = text, pl = plane, value = 42, len = 5;
    IPUTNGA(k2, ln, size, value);
    FixedText<256> label_text("DOOR1");
    PUTNGA(k5, tx, label, label_text, len);
    // The plane's attribute holds a symbol number as its value. It therefore has to follow the
    // symbol when a drawing file is condensed, from 2 to 1.
    IPUTNGA(k6, pl, owner, tx);
    g_markup_fakes_for_files.user_tags = 1;
    g_markup_fakes_for_files.tag_keys[3] = owner;
    g_markup_fakes_for_files.tag_keys[6] = label;
    g_markup_fakes_for_files.special_keys[3] = size;
    TextRef(g_markup_fakes_for_files.tag_names[6], 32).assign("ROOM");
    TextRef(g_markup_fakes_for_files.tag_values[6], 256).assign("KITCHEN");
    int32_t kind = 2;
    STORE_HYPER_ENT(kind, ln);
    kind = 3;
    STORE_HYPER_ENT(kind, const_cast<int32_t&>(curve));
    // Header values.
    XJCOLR.rgb_pen_count = 2;
    XJCOLR.pen[300] = 0x123456;
    XJCOLR.pen[301] = 0x654321;
    XJVWHD.raster_document = 1;
    // With wipe-outs present the entities are filed in draw order and not kind by kind.
    redraw_state.has_wipeouts = 1;
    XJVWHD.pages = 3;
    XJVWHD.current_page = 2;
    g_markup_fakes_for_files.qa_next = 17;
    g_markup_fakes_for_files.qa_prefix = "AB";
    g_inquiry_fakes_for_files.own = 1;
    g_inquiry_fakes_for_files.dimlfac = 2.5;
    // The two settings get different values on purpose: the file holds them in the opposite order,
    // and equal values would hide a swap.
    g_inquiry_fakes_for_files.settings[0] = 1;  // UseDIMLFAC
    g_inquiry_fakes_for_files.settings[1] = 0;  // AppendUnitsLabel
    g_import_fakes_for_files.view_count = 1;
    for (int32_t i = 0; i < 10; ++i) g_import_fakes_for_files.views[0][i] = i + 1;
    g_import_fakes_for_files.view_names[0] = "FRONT";
    XJCONT.lt_scale = 4.0;
    XJOFF.x = 100.0;
    XJOFF.y = 200.0;
    for (int32_t i = 0; i < 6; ++i) XJCONT.limits[i] = i % 2 == 0 ? 50.0 : -50.0;
    double* h = g_views_fakes_for_files.header;
    h[0] = 80.0;  // window size
    h[1] = 5.0;
    h[2] = 6.0;
    h[4] = h[9] = h[14] = h[19] = 1.0;  // identity matrix
    h[30] = 1.0;                         // direction (0, 0, 1)
    // Passes the coordinates of each point on to CHKMXY. The points span x and y from 0 to 10, and
    // p6 alone has a height, z = 2.
    for (int32_t p = 1; p <= XJCONT.highest[0]; ++p) {
      double xyz[3];
      GETXYZ(p, xyz);
      CHKMXY(xyz[0], xyz[1], xyz[2]);
    }
  }
};

// Reading and writing again must give the same words, which covers the values that have no check
// of their own. The checks in between make sure that the values really reached their owners, since
// two equal files could also come from two equal omissions.
TEST_F(DrawingStream, ADrawingWrittenAndReadBackWritesTheSameWords) {
  build_drawing();
  ASSERT_EQ(write_subdrawing("one.DTA", "MAIN"), 0);
  // Each kind is reported as it is filed, the drawing at the end.
  const std::string shown = messages();
  size_t at = 0;
  // Each search starts where the last text was found, so the messages must appear in this order
  // and not merely be present.
  for (const char* text : {"Points filed", "Curves filed", "Circles filed", "Lines filed", "Text/Blocks filed",
                           "Surfaces filed", "Drawing filed"}) {
    at = shown.find(text, at);
    ASSERT_NE(at, std::string::npos) << text;
  }

  fresh();
  // These owners survive fresh, so they are cleared by hand. Otherwise the checks below would find
  // the values that build_drawing set, even if the read restored nothing.
  redraw_state.has_wipeouts = 0;
  g_views_fakes_for_files = ViewsFakesForFiles{};
  g_markup_fakes_for_files = MarkupFakesForFiles{};
  g_inquiry_fakes_for_files = InquiryFakesForFiles{};
  const int32_t depth = int_stacks.idx_ipush;
  // Differs from the 4.0 in the file, so the later check can only pass if the read changes it.
  XJGSCA.LTSCAL = 1.0;
  read_drawing("one.DTA", "MAIN");
  EXPECT_EQ(int_stacks.idx_ipush, depth);
  EXPECT_EQ(XJSUBD.transfer_failed, 0);
  EXPECT_FALSE(record_read_failed());

  // The header values came back into their owners.
  EXPECT_EQ(XJCOLR.rgb_pen_count, 2);
  EXPECT_EQ(XJPENX.rgb[301], 0x654321);
  EXPECT_EQ(XJVWHD.pages, 3);
  EXPECT_EQ(redraw_state.has_wipeouts, 1) << "the drawing holds wipe-outs";
  EXPECT_EQ(g_markup_fakes_for_files.qa_next, 17);
  EXPECT_EQ(g_markup_fakes_for_files.qa_prefix, "AB");
  EXPECT_EQ(g_inquiry_fakes_for_files.set_calls, 1);
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[0], 1);  // UseDIMLFAC into its own setting
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[1], 0);
  EXPECT_EQ(g_inquiry_fakes_for_files.dimlfac, 2.5);
  EXPECT_EQ(g_import_fakes_for_files.view_names[0], "FRONT");
  EXPECT_EQ(XJCONT.lt_scale, 4.0);
  EXPECT_EQ(XJGSCA.LTSCAL, 4.0) << "the dashes take the drawing's line-type scale";
  XJGSCA.LTSCAL = 1.0;
  EXPECT_EQ(XJLTYP.next, 20);  // the two line types came back
  EXPECT_EQ(XJOFF.x, 100.0);
  EXPECT_EQ(g_views_fakes_for_files.header[0], 80.0);
  EXPECT_EQ(g_views_fakes_for_files.calls.front(), "GLEVEL");
  // Entities and attributes.
  EXPECT_EQ(XJCONT.highest[0], 6);
  // Five symbols were built and four come back, because the one without height was dropped.
  EXPECT_EQ(XJCONT.highest[4], 4);
  EXPECT_EQ(XJCONT.highest[5], 1);
  int32_t k2 = 2, k6 = 6, one = 1, size = 1, owner = 3;
  EXPECT_EQ(IGET_NGAVAL(k2, one, size), 42);
  // The plane's value was symbol 2 when it was stored. It is 1 here because the dropped symbol
  // before it moved the text down by one.
  EXPECT_EQ(IGET_NGAVAL(k6, one, owner), 1);
  EXPECT_EQ(g_markup_fakes_for_files.user_tags, 1);
  EXPECT_EQ(g_markup_fakes_for_files.user_tag_calls, 1);
  EXPECT_EQ(std::string(g_markup_fakes_for_files.tag_values[6], 7), "KITCHEN");
  ASSERT_EQ(g_import_fakes_for_files.hyperlinks.size(), 2u);
  EXPECT_EQ(g_import_fakes_for_files.hyperlinks[1], (std::pair<int32_t, int32_t>{3, 1}));

  ASSERT_EQ(write_subdrawing("two.DTA", "MAIN"), 0);
  std::vector<RawRecord> first = chain_of("one.DTA"), second = chain_of("two.DTA");
  // Words 24 and 25 of the first record in the chain hold the two settings, the reverse of their
  // order in the settings array.
  EXPECT_EQ(first[0][23], 0);  // AppendUnitsLabel
  EXPECT_EQ(first[0][24], 1);  // then UseDIMLFAC
  ASSERT_EQ(first.size(), second.size());
  for (size_t r = 0; r < first.size(); ++r)
    for (size_t w = 0; w < 128; ++w)
      if (w != 124 && w != 125) {  // the spare words 125-126 of a record that is not the last
        EXPECT_EQ(first[r][w], second[r][w]) << "record " << r + 9 << " word " << w + 1;
      }
}

// The builders create a line, a text, a circle and a curve, kinds 2, 5, 4 and 3. Draw order keeps
// that sequence, while filing by kind gives curves, circles, lines, texts: 3, 4, 2, 5.
TEST_F(DrawingStream, EntitiesComeInDrawOrderOrKindByKind) {
  auto build = [] {
    const int32_t p1 = build::point(0, 0), p2 = build::point(1, 0), p3 = build::point(1, 1);
    build::line(p1, p2);
    build::symbol(1 << 16, "T");
    build::circle(p1, p2);
    build::curve({p1, p2, p3});
    build::plane();  // no boundary: not written
  };
  // The order the file holds them in is the order a read creates them in.
  auto order_read_back = [&](const std::string& file) {
    // The database is cleared between write and read, so the order found afterwards comes from the
    // file and not from the builders.
    write_subdrawing(file, "K");
    fresh();
    read_drawing(file, "K");
    std::vector<int32_t> kinds;
    for (int32_t i = 1; i <= XJCONT.highest[6]; ++i) {
      int32_t n = 0, kind = 0;
      GET_DRAW_ORDER_ENT(i, n, kind);
      kinds.push_back(kind);
    }
    return kinds;
  };
  build();
  DRWORDER.explicit_order = 1;
  EXPECT_EQ(order_read_back("order.DTA"), (std::vector<int32_t>{2, 5, 4, 3}));
  fresh();
  build();
  DRWORDER.explicit_order = 0;
  // Draw order is also kept when wipe-outs are present, so both switches have to be off to get the
  // order by kind.
  redraw_state.has_wipeouts = 0;
  EXPECT_EQ(order_read_back("kinds.DTA"), (std::vector<int32_t>{3, 4, 2, 5}));
  // A drawing with wipe-outs is drawn in its own order, and so kept in it.
  fresh();
  build();
  redraw_state.has_wipeouts = 1;
  EXPECT_EQ(order_read_back("wiped.DTA"), (std::vector<int32_t>{2, 5, 4, 3}));
  // Put back because fresh does not reset redraw_state.
  redraw_state.has_wipeouts = 0;
}

TEST_F(DrawingStream, HeaderValuesAreReadAsTheReaderNormalisesThem) {
  XJCONT.lt_scale = 0.0;
  // The first length decides whether the lengths in the file are taken at all. Here it is 2.0, so
  // they are taken, and the zero at index 3 is replaced by 5.0.
  for (auto& t : XJLTDF.type) t.repeat = 2.0;
  XJLTDF.type[3].repeat = 0.0;
  build::point(0, 0);
  ASSERT_EQ(write_subdrawing("h.DTA", "H"), 0);
  fresh();
  // 7.0 occurs nowhere in the file, so it shows which lengths the read has left alone.
  for (auto& t : XJLTDF.type) t.repeat = 7.0;
  read_drawing("h.DTA", "H");
  EXPECT_EQ(XJCONT.lt_scale, 1.0);           // a line-type scale of 0 reads as 1.0
  EXPECT_EQ(XJLTDF.type[0].repeat, 2.0);
  EXPECT_EQ(XJLTDF.type[3].repeat, 5.0);     // a zero among non-zero lengths
  // A first pattern length of 0 leaves the built-in lengths alone.
  for (auto& t : XJLTDF.type) t.repeat = 0.0;
  ASSERT_EQ(write_subdrawing("z.DTA", "Z"), 0);
  fresh();
  for (auto& t : XJLTDF.type) t.repeat = 7.0;
  read_drawing("z.DTA", "Z");
  EXPECT_EQ(XJLTDF.type[5].repeat, 7.0);
}

// A reference must read over the header words without storing them. If it skipped too few or too
// many, everything after the header would be misread, so the test also checks the position in the
// stream.
TEST_F(DrawingStream, AReferenceReadLeavesTheHostsHeaderAndConsumesTheSameWords) {
  build_drawing();
  ASSERT_EQ(write_subdrawing("ref.DTA", "REF"), 0);
  fresh();
  g_markup_fakes_for_files = MarkupFakesForFiles{};
  // The host's values all differ from those in the file: scale 3.0 against 4.0, offset 7.0 against
  // 100.0, pages 9 against 3. A value taken over by mistake would show.
  XJCONT.lt_scale = 3.0;
  XJOFF.x = 7.0;
  XJVWHD.pages = 9;
  XJCOLR.rgb_pen_count = 1;
  XJCOLR.pen[300] = 0x111111;
  build::point(1, 1);
  REFDRAW.in_ref_flag = 1;
  position("ref.DTA", "REF");
  LASTDU();
  // The status is passed in as the kind of read and comes back as the outcome, so it needs a
  // variable of its own.
  int32_t status = kReferenceStatus;
  double one = 1.0, six[6] = {};
  UREAD(status, one, one, one, six);
  REFDRAW.in_ref_flag = 0;
  EXPECT_NE(status, kReadFailedStatus);
  EXPECT_EQ(XJCONT.lt_scale, 3.0);
  EXPECT_EQ(XJOFF.x, 7.0);
  EXPECT_EQ(XJVWHD.pages, 9);
  EXPECT_EQ(g_markup_fakes_for_files.qa_next, 1);
  EXPECT_EQ(XJCOLR.pen[300], 0x111111);
  // The reader stopped where a normal read stops: the trailer follows.
  int32_t w = 0;
  // A -999 mark is still unread at this point. The 0 and 9999 after it begin the attribute
  // trailer.
  UGETBF(w);
  EXPECT_EQ(w, -999);
  UGETBF(w);
  EXPECT_EQ(w, 0);
  UGETBF(w);
  EXPECT_EQ(w, 9999);
  int32_t n = 77;
  ipop_drop(n);
}

// The same block is read in the three modes into one host drawing, without clearing in between, so
// the expected numbers build on the reads before.
TEST_F(DrawingStream, BlockFilesAsReferences) {
  build_drawing();
  const int32_t block_first = XJCONT.highest[1] + 1;
  (void)block_first;
  // A block file of the whole drawing, read as a reference three ways.
  (void)messages();
  write_block("blk.DF3");
  // A block file (a mark-up's, written as it is drawn) is a drawing file:
  // its write, like the drawing file's, ends with "Drawing filed".
  EXPECT_NE(messages().find("Drawing filed"), std::string::npos);

  fresh();
  build::point(-5, -5);
  const int32_t depth = int_stacks.idx_ipush;
  const double xmax = XJCONT.extents[0];
  auto read_ref = [&](int32_t mode) { read_block_reference("blk.DF3", mode); };
  // Entities that are taken back must also give back the text they stored, so the fill position of
  // the text store is compared as well as the entity counts.
  const int32_t fill = XJTEX1.fill_pointer, fill_page = XJTEX1.fill_page;
  read_ref(0);  // drawn and taken back
  EXPECT_EQ(XJTEX1.fill_pointer, fill);
  EXPECT_EQ(XJTEX1.fill_page, fill_page);
  // Only the host's own point is left, and no symbols.
  EXPECT_EQ(XJCONT.highest[0], 1);
  EXPECT_EQ(XJCONT.highest[4], 0);
  EXPECT_EQ(XJCONT.extents[0], xmax);
  EXPECT_EQ(int_stacks.idx_ipush, depth);
  EXPECT_EQ(REFDRAW.read_extents[0], 10.0);  // the line and curve reach x = 10, the circle only 8

  read_ref(1);  // kept without attributes
  // Symbols 1 to 4 are now the block's, and the next read in this test adds its own from 5.
  EXPECT_EQ(XJCONT.highest[4], 4);
  int32_t k2 = 2, line = 1, key = 1;
  // Mode 1 leaves the attributes unread, so the integer 42 on the line is not found and the lookup
  // gives 0.
  EXPECT_EQ(IGET_NGAVAL(k2, line, key), 0);
  EXPECT_EQ(int_stacks.idx_ipush, depth);

  read_ref(-1);  // kept with attributes: the integer came back as text
  int32_t k5 = 5, text = 5, label = 2, len = 0;  // the block's text after the four symbols kept
  FixedText<256> value;
  GETNGA(k5, text, label, value, len);
  EXPECT_EQ(value.str(), "DOOR1");
  // The read before kept the first copy of the plane, so this one is number 2.
  int32_t k6 = 6, plane = 2, owner = 3;
  FixedText<256> owner_text;
  GETNGA(k6, plane, owner, owner_text, len);
  EXPECT_EQ(owner_text.str(), "2");  // the symbol's number in the block, not renumbered, as text
  EXPECT_EQ(int_stacks.idx_ipush, depth);
}

// The texts a file carries keep their fonts when symbols before them are not
// written: in a block added after the drawing's own symbols (numbered from 1
// in the file) and in a drawing whose first symbol condensing drops. The
// file is read into a drawing whose font 1 is another font, so a text
// written in font 1 instead of its own shows up by name.
TEST_F(DrawingStream, TextsKeepTheirFontsWhenSymbolsBeforeThemAreNotWritten) {
  auto set_font = [](int32_t f, const char* name) {
    XJFONT.name[f - 1].assign(name);
    XJFONT.real_name[f - 1].assign(name);
    XJFONT.used[f - 1] = 0;  // a font no text was drawn in yet
  };
  auto fonts_read_back = [&](bool block) {
    fresh();
    set_font(1, "TXT");
    XJCONT.font_count = 1;
    if (block) {
      read_block_reference("late.DF3", 1);
    } else {
      read_drawing("late.DTA", "LATE");
    }
    std::vector<std::string> names;
    for (int32_t n = 1; n <= XJCONT.highest[4]; ++n) {
      GSTSTR(n);
      int32_t code = XJTEXT.rec.word(symbol_word::kCode), font = 0;
      // Passes over symbols whose code is not positive and those that are not texts, since only
      // texts are judged by their font.
      if (code <= 0 || IS_TEXT() != 1) continue;
      GET_LOW(code, font);
      // A font number outside the table gives "?", so a wrong number fails the comparison instead
      // of indexing past the font names.
      names.push_back(font >= 1 && font <= XJCONT.font_count ? XJFONT.name[font - 1].str() : "?");
    }
    return names;
  };
  for (bool block : {true, false}) {
    SCOPED_TRACE(block ? "block file" : "drawing file");
    fresh();
    set_font(1, "SIMPLEX");
    set_font(2, "ROMANS");
    XJCONT.font_count = 2;
    if (block) {
      build::symbol(1 << 16, "BEFORE THE BLOCK");
      // Starts the block after the first text, so that the write leaves that text out although it
      // holds symbol number 1.
      int32_t mode = 1;
      CHANGB(mode);
    } else {
      int32_t dropped = build::symbol(1 << 16, "EMPTY");
      XJTEXT.rec.set_dbl(symbol_word::kSize1, 0.0);
      PSTSTR(dropped);
    }
    build::symbol(2 << 16, "IN ITS OWN FONT");
    if (block) {
      write_block("late.DF3");
    } else {
      ASSERT_EQ(write_subdrawing("late.DTA", "LATE"), 0);
    }
    // Exactly one text is expected: the symbol before it must not be in the file, and the host
    // drawing has no texts.
    EXPECT_EQ(fonts_read_back(block), (std::vector<std::string>{"ROMANS"}));
  }
}

TEST_F(DrawingStream, AReferenceReadTellsWhetherItFailed) {
  build_drawing();
  write_block("blk.DF3");
  std::string good;
  {
    std::ifstream in(path("blk.DF3"), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Guarantees more than four records of 512 bytes, so cutting the copy to three, 1536 bytes,
  // really removes part of the stream.
  ASSERT_GT(good.size(), 512u * 4);
  write_bytes(path("cut.DF3"), good.substr(0, 512 * 3));
  fresh();
  build::point(-5, -5);
  // Each read sets the flag by its own outcome, drawn or kept.
  struct Case {
    const char* file;
    int32_t mode, failed;
  } const cases[] = {{"blk.DF3", 0, 0}, {"cut.DF3", 0, 1}, {"blk.DF3", 0, 0},
                     {"cut.DF3", -1, 1}, {"blk.DF3", -1, 0}};
  // Good and cut files alternate, so a flag that is set by a failure but not cleared by the next
  // good read is caught, and so is one that stays clear.
  for (const Case& c : cases) {
    read_block_reference(c.file, c.mode);
    EXPECT_EQ(XJSUBD.transfer_failed, c.failed) << c.file << " mode " << c.mode;
    EXPECT_EQ(REFDRAW.read_failed, c.failed) << c.file << " mode " << c.mode;
  }
}

// A first value of 0 means that no view was saved, and nothing is installed. Otherwise the
// direction depends on the value at index 21: 0 gives (0, 1, 0) and 1 gives (0, 0, 1).
TEST_F(DrawingStream, TheViewHeaderInstallsOnlyAView) {
  XJCONT.saved_view[0] = 0.0;
  int32_t install = 1;
  SDVIEW(install);
  EXPECT_TRUE(g_views_fakes_for_files.calls.empty());
  for (int32_t flag3d : {0, 1}) {
    g_views_fakes_for_files = ViewsFakesForFiles{};
    std::fill(XJCONT.saved_view, XJCONT.saved_view + 31, 0.0);
    XJCONT.saved_view[0] = 10.0;
    XJCONT.saved_view[21] = flag3d;
    SDVIEW(install);
    const double* h = g_views_fakes_for_files.header;
    EXPECT_EQ(h[28], 0.0);
    EXPECT_EQ(h[29], flag3d ? 0.0 : 1.0);
    EXPECT_EQ(h[30], flag3d ? 1.0 : 0.0);
    EXPECT_EQ(g_views_fakes_for_files.levels, 1);
  }
}

TEST_F(DrawingStream, TheAttributeTrailerReader) {
  build::point(0, 0);
  build::point(1, 0);
  build::line(1, 2);
  FixedText<32> v_page("V_PAGE");
  // 0/9999 trailer with names "V_PAGE", "X", "V_PAGE"; q = 6; an integer
  // with key 10005 and length 0; a text with key 2 and length 0; hyperlinks.
  std::vector<int32_t> words = {0, 0, 9999, 32 << 16, 3};
  auto name = [&](const std::string& n) {
    // Each name is padded to 32 characters and takes eight words, whatever its length.
    FixedText<32> t(n);
    for (int32_t i = 0; i < 8; ++i) {
      int32_t w = 0;
      std::memcpy(&w, t.view().data() + 4 * i, 4);
      words.push_back(w);
    }
  };
  name("V_PAGE");
  name("X");
  name("V_PAGE");
  words.insert(words.end(), {6, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6});
  // Kind 2, entity 1, then the key. A key above 10000 marks an integer, so 10005 with the value 77
  // is read back below as key 5.
  words.insert(words.end(), {2, 1, 10005, 77});
  // A text of length 0 still takes one word of blanks. A reader that did not consume it would lose
  // its place before the hyperlinks.
  words.insert(words.end(), {2, 1, 2, 0x20202020});
  // The 0 ends the attributes. After -9997 come the number of hyperlinks, 1, and its pair of kind
  // 2 and entity 1.
  words.insert(words.end(), {0, -9997, 1, 2, 1, -999});
  write_words("t.DTA", words);
  open_for_reading();
  XJLAY0.page_number_key = 0;
  int32_t hyper = 0, ierr = 0;
  UREADZ(hyper, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(hyper, 1);
  EXPECT_EQ(XJLAY0.page_number_key, 3);  // the later "V_PAGE"
  EXPECT_EQ(g_markup_fakes_for_files.user_tag_calls, 0);  // p = 6: no user tags
  int32_t k2 = 2, line = 1, key5 = 5;
  EXPECT_EQ(IGET_NGAVAL(k2, line, key5), 77);
  // UREADZ only reports that hyperlinks follow. The list is read by this separate call, which goes
  // on from the same place in the stream.
  READ_HYPERLINKS_LIST();
  ASSERT_EQ(g_import_fakes_for_files.hyperlinks.size(), 1u);
  EXPECT_EQ(g_import_fakes_for_files.hyperlinks[0], (std::pair<int32_t, int32_t>{2, 1}));
}

// The file keeps ten records, two of them past the eight that chain_of leaves out, so the read
// begins normally and then runs out of data. It must still restore the integer stack, clear the
// current file name and name the file in a message.
TEST_F(DrawingStream, AFailedReadEndsCleanlyAndNamesTheFile) {
  build_drawing();
  ASSERT_EQ(write_subdrawing("bad.DTA", "MAIN"), 0);
  // Cut the file after its first stream records.
  std::filesystem::resize_file(path("bad.DTA"), 512 * 10);
  fresh();
  const int32_t depth = int_stacks.idx_ipush;
  read_drawing("bad.DTA", "MAIN");
  EXPECT_EQ(int_stacks.idx_ipush, depth);
  EXPECT_EQ(XJSUBD.transfer_failed, 1);
  EXPECT_EQ(XJFILE.file_name.str(), "");
  EXPECT_NE(messages().find("bad.DTA"), std::string::npos);
}

TEST_F(DrawingStream, VersionsAndFiledMessages) {
  EXPECT_EQ(INQ_IVERVT(), 748);
  int32_t v = 1000745;
  CHECK_VERSION(v);  // read without remark
  // A failed write shows no "Drawing filed".
  build::point(0, 0);
  create("fail.DTA");
  XJSUBD.name.assign("F");
  // Set after the file was opened without error, so that the write itself meets the failure and
  // hands it out through ierr.
  XJFERR.status = 6422;
  int32_t ierr = 0;
  int32_t p = 0;
  USETIT(p);
  UWRITE(ierr);
  EXPECT_NE(ierr, 0);
  EXPECT_EQ(messages().find("Drawing filed"), std::string::npos);
  // The status and the update context are global and this test bypasses write_subdrawing, so both
  // are cleared here for the tests that follow.
  XJFERR.status = 0;
  XJFILE.update_context = 0;
}

// The reads are judged only by what must hold in each case: they return, the integer stack is
// level and the file name is cleared. Success or failure is not checked, since a changed word may
// leave the file readable.
TEST_F(DrawingStream, DamagedFilesNeverCrashAndLeaveTheStackAsItWas) {
  build_drawing();
  ASSERT_EQ(write_subdrawing("good.DTA", "MAIN"), 0);
  std::string good;
  {
    std::ifstream in(path("good.DTA"), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // At least ten whole records are needed: the cutting below takes a remainder by records - 9,
  // which must not be 0.
  ASSERT_GT(good.size(), 512u * 10);
  // The seed is constant, so the same trials run each time and a failing trial number can be
  // repeated.
  std::mt19937 rng(43);
  const int32_t values[] = {0, -1, -999, 1 << 30, 2, 3, 4, 5, 6, 256, 257, 70000, -32101, 9999, -9997, 10005};
  for (int trial = 0; trial < 80; ++trial) {
    std::string bytes = good;
    const size_t records = bytes.size() / 512;
    if (trial < 16) {
      // The first 16 trials cut the file, mostly in the middle of a record. Trial 0 keeps nine
      // whole records, 4608 bytes, and each later one adds a further 37 bytes, modulo 512, as a
      // partial record.
      bytes.resize(512 * (9 + trial % (records - 9)) + (trial * 37) % 512);
    } else {
      // The other trials overwrite one to six words. The first eight records and the last four
      // words of each record are left alone, so the damage falls on the stream's contents.
      for (int k = 0; k < 1 + trial % 6; ++k) {
        const size_t record = 8 + rng() % (records - 8);
        const size_t word = rng() % 124;
        int32_t v = values[rng() % (sizeof values / sizeof values[0])];
        // About one word in four gets a random 32-bit value instead of one from the list of marks
        // and counts.
        if (rng() % 4 == 0) v = static_cast<int32_t>(rng());
        std::memcpy(&bytes[512 * record + 4 * word], &v, 4);
      }
    }
    write_bytes(path("bad.DTA"), bytes);
    fresh();
    g_markup_fakes_for_files = MarkupFakesForFiles{};
    g_views_fakes_for_files = ViewsFakesForFiles{};
    const int32_t depth = int_stacks.idx_ipush;
    read_drawing("bad.DTA", "MAIN");
    EXPECT_EQ(int_stacks.idx_ipush, depth) << "trial " << trial;
    EXPECT_EQ(XJFILE.file_name.str(), "") << "trial " << trial;
  }
}

// A count over the limit must not stop the reader from consuming the words that belong to it. The
// 77 placed behind them proves that it did.
TEST_F(DrawingStream, CountsBeyondTheTablesAreReadAndDropped) {
  // 3701 RGB pens: read over, the stream stays aligned, the pens stay.
  std::vector<int32_t> words = {3701};
  words.insert(words.end(), 3701, 0x00FF00);
  words.push_back(77);
  write_words("pens.DTA", words);
  open_for_reading();
  XJCOLR.rgb_pen_count = 1;
  XJCOLR.pen[300] = 0x0000FF;
  READ_RGB_PENS();
  EXPECT_EQ(XJCOLR.rgb_pen_count, 1);
  EXPECT_EQ(XJCOLR.pen[300], 0x0000FF);
  int32_t w = 0;
  UGETBF(w);
  EXPECT_EQ(w, 77);
  // Closed here so that the second file can be opened for reading.
  close_channel(13, 0);
  // 129 named views: read over.
  words.assign(33, 0);  // version, 30 fixed words, no prefix, no last text
  words[0] = 4;
  words.push_back(129);
  // Each view takes 34 words, so 129 of them, one more than the table holds, make 4386 words to
  // read over.
  words.insert(words.end(), 129 * 34, 1);
  words.push_back(77);
  write_words("views.DTA", words);
  open_for_reading();
  READ_VW_HEADER_VARS();
  EXPECT_EQ(g_import_fakes_for_files.view_count, 0);
  UGETBF(w);
  EXPECT_EQ(w, 77);
}

// Version 745 gives 745, 2, 9, 9, 9, 0, 9, 9, 9, 77 and version 746 gives 746, 2, 0, 77. Both must
// yield 2 points and 0 fonts and stop just before the 77.
TEST_F(DrawingStream, OldBlockHeadersCarryThreeFurtherWordsAfterEachCount) {
  for (int32_t version : {745, 746}) {
    std::vector<int32_t> words = {version, 2};
    if (version < 746) words.insert(words.end(), {9, 9, 9});
    words.push_back(0);
    if (version < 746) words.insert(words.end(), {9, 9, 9});
    words.push_back(77);
    write_words("old.DF3", words);
    open_for_reading();
    // The font count starts at -1 so that the expected 0 has to come from the file.
    int32_t v = 0, npoints = 0, nfonts = -1;
    double one = 1.0, six[6] = {};
    READ_XJ_HDR_VARS_DF3(v, one, one, one, npoints, nfonts, six);
    EXPECT_EQ(v, version);
    EXPECT_EQ(npoints, 2);
    EXPECT_EQ(nfonts, 0);
    int32_t w = 0;
    VGETBF(w);
    EXPECT_EQ(w, 77) << version;
    close_channel(13, 0);
  }
}

TEST_F(DrawingStream, AFileScaleOfZeroReadsAsOne) {
  view_views_fakes.display_scale = 0.0;  // written as the drawing scale
  build::point(0, 0);
  ASSERT_EQ(write_subdrawing("s.DTA", "S"), 0);
  fresh();
  // The display scale is 2.0 during the read, so the 1.0 expected below cannot have been taken
  // from it.
  view_views_fakes.display_scale = 2.0;
  read_drawing("s.DTA", "S");
  // fresh does not reset this fake, so the usual scale is put back by hand.
  view_views_fakes.display_scale = 1.0;
  EXPECT_EQ(g_views_fakes_for_files.scale, 1.0);
  EXPECT_NE(std::find(g_views_fakes_for_files.calls.begin(), g_views_fakes_for_files.calls.end(), "XJSSC2"),
            g_views_fakes_for_files.calls.end());
}

TEST_F(DrawingStream, ABlockWrittenReadAndWrittenAgainGivesTheSameWords) {
  build_drawing();
  write_block("a.DF3");
  fresh();
  // Mode -1 is needed here: mode 0 would take the entities back and mode 1 would lose the
  // attributes, and the second file would differ.
  read_block_reference("a.DF3", -1);
  write_block("b.DF3");
  // Block files are compared from their first record, without the eight that chain_of leaves out
  // of drawing files.
  std::vector<RawRecord> first = records(path("a.DF3")), second = records(path("b.DF3"));
  ASSERT_EQ(first.size(), second.size());
  for (size_t r = 0; r < first.size(); ++r)
    for (size_t w = 0; w < 128; ++w)
      if (w != 124 && w != 125) {
        EXPECT_EQ(first[r][w], second[r][w]) << "record " << r + 1 << " word " << w + 1;
      }
}

}  // namespace
