/*
 * Checks the point, line, curve and circle records by writing them from a small database and
 * reading them back, or by reading word lists laid out by hand for old and damaged files. A round
 * trip builds entities, condenses them so that the renumbering maps exist, stores the sections,
 * restarts the database and loads the file. Points are read before the entity records, whose
 * references are point numbers of the file. The writers and readers share the one open stream and
 * the global XJ records, so each step depends on the state the previous one left.
 */
#include "files/point_line_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/condense.h"
#include "database/layer_table.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "display/bulge_words.h"
#include "files/layer_sections.h"
#include "files/record_layer.h"
#include "files/save_numbering.h"
#include "files/testing/file_fixture.h"
#include "files/testing/stream_fixture.h"
#include "text/packed_words.h"

namespace {


// A by-reference argument from a value.
struct Ref {
  // The conversion gives a reference into the temporary itself, which lives until the end of the
  // full expression. Whatever the callee writes through it is lost, so use this only for arguments
  // whose result is not needed.
  int32_t v;
  operator int32_t&() { return v; }
};
Ref ref(int32_t v) { return Ref{v}; }

// The fixture lays out point records by hand and plays the part of the file reader: it takes a
// kind word, calls the reader for that kind, and looks at the database afterwards.
class PointLineRecords : public StreamFixture {
 protected:
  // A point takes seven words, two for each coordinate and one for the flag. The flag of point n
  // is therefore at index 7 * (n - 1) + 6 of the section, which for point 4 is 27.
  static std::vector<int32_t> point_record(double x, double y, double z, int32_t flag) {
    std::vector<int32_t> w;
    for (double v : {x, y, z}) {
      auto d = dbl(v);
      w.insert(w.end(), d.begin(), d.end());
    }
    w.push_back(flag);
    return w;
  }
  // Reads entity records until -999 with the readers of the drawing file
  // (block: those of the block file).
  void read_entities(bool block, int32_t mirror = 0, int32_t version = 748) {
    // The bound keeps a reader that loses its place from hanging the test. After a failed read
    // every word is -999, so the loop then ends at the next kind word.
    for (int guard = 0; guard < 1000; ++guard) {
      int32_t kind = 0;
      if (block) VGETBF(kind); else UGETBF(kind);
      int32_t ierr = 0;
      double largest = 1.0;
      int32_t nga = 0;
      switch (kind) {
        // The error result is dropped here, so the tests judge a line by the counters and by
        // record_read_failed().
        case 2: block ? READ_LINE_DF3(ierr) : READ_LINE(ierr); break;
        case 3: block ? READ_CURVE_DF3(mirror) : READ_CURVE(mirror); break;
        case 4: block ? READ_CIRCLE_DF3(mirror, largest, nga, version) : READ_CIRCLE(mirror); break;
        case -999: return;
        // An unknown kind word is skipped alone, without a record length. A reader that leaves
        // words of its record unread thus has them taken as kinds, which the test of the line with
        // a zero point word relies on.
        default: break;
      }
    }
  }
  // A curve's vertices are kept in the list numbered curve_base plus the curve number.
  std::vector<int32_t> vertices(int32_t curve) { return build::list_of(NSHIFT.curve_base + curve); }
  std::vector<double> xyz(int32_t p) {
    double v[3];
    GETXYZ(p, v);
    return {v[0], v[1], v[2]};
  }
};

TEST_F(PointLineRecords, ADrawingRoundTripsAfterTheEntitiesAlreadyLoaded) {
  int32_t mode = 2, created = 0;
  FixedText<56> walls("WALLS");
  CHK_LAY_NAM(walls, mode, created);
  ASSERT_EQ(XJLAY0.current_layer, 2);
  const int32_t p1 = build::point(0, 0), p2 = build::point(10, 0), p3 = build::point(10, 10);
  const int32_t centre = build::point(5, 5), start = build::point(8, 5), end = build::point(5, 8);
  build::point(100, 100, 7);  // used by nothing
  build::line(p1, p2, 2);
  build::curve({p1, kBulge, p2, 60000000 + p3});
  build::circle(centre, start);
  const int32_t arc = build::circle(centre, start);
  // GSTCIR loads the circle into the shared XJCIRC.rec and PSTCIR stores it back. The changes
  // between the two reach the database only through that second call, and another load before it
  // would overwrite them.
  GSTCIR(ref(arc));
  XJCIRC.rec.word(circle_word::kEnd) = end;
  XJCIRC.rec.word(circle_word::kRatio) = 10000;
  XJCIRC.rec.word(circle_word::kSegments) = 200;
  XJCIRC.rec.set_dbl(circle_word::kSpareLength, 2.5);
  PSTCIR(ref(arc));
  const int32_t ellipse = build::circle(centre, start);
  GSTCIR(ref(ellipse));
  XJCIRC.rec.word(circle_word::kRatio) = 5000;
  XJCIRC.rec.word(circle_word::kFourth) = p3;
  PSTCIR(ref(ellipse));

  // Condensing must come before any STORE call, since the writers take the numbers they write from
  // its maps.
  GCONDN_DO();
  open_for_writing("round.DTA");
  int32_t save = 1;
  STONUM(save);
  STORE_LAYERS();
  // The reads further down follow the same order: layers, points, then entities. The entities
  // themselves can come in any order, as each record starts with its kind word.
  STORE_POINTS();
  for (int32_t n = 1; n <= 1; ++n) STORE_CURVE(n);
  for (int32_t n = 1; n <= 3; ++n) STORE_CIRCLE(n);
  int32_t line = 1, written = 0;
  STORE_LINE(line, written);
  EXPECT_EQ(written, 1);
  // This is the word read_entities stops at, standing where the next kind word would be.
  int32_t end_word = -999;
  UFILBF(end_word);
  int32_t restore = 0;
  STONUM(restore);
  finish_writing();

  // Read into a drawing that already has two points and a line.
  end_database();
  start_database();
  build::line(build::point(-1, -1), build::point(-2, -2));
  LASTDU();
  open_for_reading();
  int32_t current = 1;
  READ_LAYERS(current);
  // The point section holds neither a count nor an end word, so the caller must pass the exact
  // number. With 6 here, the seventh point's coordinates would be taken as kind words.
  int32_t count = 7, ierr = 0;
  READ_POINTS(count, ierr);
  ASSERT_EQ(ierr, 0);
  read_entities(false);

  // The two points already there and seven from the file, including the one no entity uses.
  EXPECT_EQ(XJCONT.highest[0], 9);
  EXPECT_EQ(xyz(9), (std::vector<double>{100, 100, 7}));
  EXPECT_EQ(xyz(3), (std::vector<double>{0, 0, 0}));
  // The line joins the points that followed the two already there, on the
  // layer that WALLS became (appended after "0" and "0" of the file).
  int32_t l = 2, a = 0, b = 0;
  GETLNP(l, a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  NSTLIN(l);
  EXPECT_EQ(IGETLAY(XJLLAY.layer_word), 3);
  EXPECT_EQ(XJCONT.highest[2], 1);
  // The added 60000000 stays on the vertex word while the point number under it is shifted by 2,
  // from 3 to 5. The bulge word is no reference and comes back unchanged.
  EXPECT_EQ(vertices(1), (std::vector<int32_t>{3, kBulge, 4, 60000000 + 5}));
  int32_t one = 1;
  GSTCUR(one);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents), 10.0);       // x max
  // The extents are doubles of two words each in the order x max, x min, y max, y min, so y min
  // starts six words in.
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 6), 0.0);    // y min
  ASSERT_EQ(XJCONT.highest[3], 3);
  int32_t c2 = 2;
  GSTCIR(c2);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 6);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kEnd), 8);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kSegments) & 0xFFFF, 32);  // 200 segments become 32
  EXPECT_EQ(XJCIRC.rec.dbl(circle_word::kSpareLength), 2.5);
  int32_t c3 = 3;
  GSTCIR(c3);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kRatio), 5000);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kFourth), 5);
  // Only the full circle goes this way: centre (5, 5) and start point (8, 5) give the radius 3.
  // The arc and the ellipse appear in the call list below.
  EXPECT_EQ(fake_display_services().circle_extents, (std::vector<std::array<double, 3>>{{5, 5, 3}}));
  EXPECT_EQ(g_import_fakes_for_files.extent_calls,
            (std::vector<std::string>{"arc 5 5 8 5 5 8 3", "ellipse 8 5", "ellipse 8 5"}));
  // Each builder set the extents of its own record: the full circle's square.
  int32_t c1 = 1;
  GSTCIR(c1);
  // Centre 5 plus radius 3 gives 8, and 5 minus 3 gives the 2 for y min.
  EXPECT_EQ(XJCIRC.rec.dbl(circle_word::kExtents), 8.0);      // x max
  EXPECT_EQ(XJCIRC.rec.dbl(circle_word::kExtents + 6), 2.0);  // y min
  EXPECT_FALSE(record_read_failed());
}

TEST_F(PointLineRecords, WritersLeaveOutWhatIsNotWritten) {
  const int32_t p1 = build::point(0, 0), p2 = build::point(1, 0), p3 = build::point(2, 0);
  build::curve({p1, p2, p3});
  build::curve({});                            // empty list
  build::curve({p1, p2, p3}, kRemovedStatus);  // removed
  const int32_t ellipse = build::circle(p1, p2);
  GSTCIR(ref(ellipse));
  XJCIRC.rec.word(circle_word::kRatio) = 4000;
  XJCIRC.rec.word(circle_word::kFourth) = p3;
  PSTCIR(ref(ellipse));
  const int32_t plain = build::circle(p1, p2);
  GSTCIR(ref(plain));
  XJCIRC.rec.word(circle_word::kFourth) = 0;  // written with the start point in its place
  XJCIRC.rec.word(circle_word::kRatio) = 10000;
  PSTCIR(ref(plain));
  build::line(p1, p3);
  GCONDN_DO();
  // Each curve gets a number of its own in the map, so the empty and the removed curve have to be
  // left out because of their list and status, not for want of a new number.
  for (int32_t n = 1; n <= 3; ++n) PNEWCU(n, n);
  PNEWPT(ref(p3), ref(0));  // p3 dropped: the curve loses it, the ellipse goes
  open_for_writing("skip.DTA");
  for (int32_t n = 1; n <= 3; ++n) STORE_CURVE(n);
  for (int32_t n = 1; n <= 2; ++n) STORE_CIRCLE(n);
  // Starts at 1 so that the 0 expected below proves STORE_LINE cleared it.
  int32_t line = 1, written = 1;
  STORE_LINE(line, written);
  EXPECT_EQ(written, 0);  // an end point that is not written
  finish_writing();
  auto recs = records(file_);
  std::vector<int32_t> words(recs[0].begin(), recs[0].begin() + 40);
  // Curve 1: kind, pen, layer, 3 angles, type, p1, p2, 0; then circle 2.
  EXPECT_EQ(words[0], 3);
  // The curve's three angles take six words, 3 to 8, and its type is at 9, so the vertices start
  // at 10. With p3 gone the list ends at 12 and the circle's kind word follows at 13.
  EXPECT_EQ(words[10], 1);
  EXPECT_EQ(words[11], 2);
  EXPECT_EQ(words[12], 0);
  EXPECT_EQ(words[13], 4);
  EXPECT_EQ(words[15], 2);  // start
  EXPECT_EQ(words[16], 2);  // end: the start again
  EXPECT_EQ(words[18], 2);  // further point: the start point
  // The circle takes 18 words: its kind, nine integers and four reals. The test stores no end
  // word, so this -999 is the fill of the stream's last record.
  EXPECT_EQ(words[13 + 18], -999);
}

// A block's extents are made from its points as they are read back: the
// points of lines (and curves) and free points count; a circle's centre is
// flagged, as its circle adds its own extents.
TEST_F(PointLineRecords, BlockPointsOfLinesWidenTheExtentsAndCircleCentresAreFlagged) {
  const int32_t p1 = build::point(1, 1), p2 = build::point(2, 2);
  build::point(50, 60);
  build::line(p1, p2);
  const int32_t centre = build::point(-30, -40), start = build::point(-29, -40);
  build::circle(centre, start);
  GCONDN_DO();
  int32_t save = 1;
  STONUM(save);
  open_for_writing("block.DF3");
  STORE_POINTS_DF3();
  finish_writing();
  auto recs = records(file_);
  EXPECT_EQ(recs[0][6], 0) << "a line's point";
  EXPECT_EQ(recs[0][13], 0) << "a line's point";
  EXPECT_EQ(recs[0][20], 0) << "a free point";
  EXPECT_EQ(recs[0][27], 1) << "a circle's centre";
  end_database();
  start_database();
  SETMAX(XJCONT.extents);
  open_for_reading();
  int32_t count = 5, ierr = 0;
  READ_POINTS_DF3(count, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(XJCONT.highest[0], 5);
  EXPECT_EQ(XJCONT.extents[0], 50.0);
  EXPECT_EQ(XJCONT.extents[1], -29.0) << "the circle's start point counts, its centre not";
  EXPECT_EQ(XJCONT.extents[2], 60.0);
  // Centre and start point both have y = -40, so this value cannot tell them apart. Only the x min
  // of -29, rather than -30, shows that the centre was left out.
  EXPECT_EQ(XJCONT.extents[3], -40.0);
}

TEST_F(PointLineRecords, CurvesOfTwoVerticesAreKeptOnlyForTypesSixAndSeven) {
  for (int32_t type : {0, 5, 6, 7}) {
    // A fresh database for each type makes the curve number 1 again and lets the count start from
    // 0.
    end_database();
    start_database();
    std::vector<int32_t> w;
    for (int i = 0; i < 2; ++i) {
      auto p = point_record(i, i, 0, 0);
      w.insert(w.end(), p.begin(), p.end());
    }
    w.insert(w.end(), {3, 65536, 1});
    for (int i = 0; i < 6; ++i) w.push_back(0);
    w.insert(w.end(), {type, 1, 2, 0, -999});
    write_words("two.DTA", w);
    open_for_reading();
    int32_t count = 2, ierr = 0;
    READ_POINTS(count, ierr);
    read_entities(false);
    int32_t one = 1;
    GSTCUR(one);
    const bool kept = type == 6 || type == 7;
    EXPECT_EQ(XJCONT.count[2], kept ? 1 : 0) << type;
    // A curve that is not kept still has its record, marked as removed, which is why it can be
    // loaded here though the count is 0.
    EXPECT_EQ(XJCURV.rec.word(curve_word::kPen) == kRemovedStatus, !kept) << type;
  }
}

TEST_F(PointLineRecords, CurveVertexWordsThatAreNoPointOfTheFileAreLeftOut) {
  // Three points; the curve's words also hold the most negative word (whose
  // magnitude overflowed) and a point beyond those read.
  std::vector<int32_t> w;
  for (int i = 0; i < 3; ++i) {
    auto p = point_record(i, i, 0, 0);
    w.insert(w.end(), p.begin(), p.end());
  }
  w.insert(w.end(), {3, 65536, 1});
  for (int i = 0; i < 6; ++i) w.push_back(0);
  // After the type 0 come the vertex words: 1, 2 and 3 are points of the file, and 9 lies beyond
  // the three read. The 0 ends the list.
  w.insert(w.end(), {0, 1, INT32_MIN, 2, 9, 3, 0, -999});
  write_words("damaged_curve.DTA", w);
  open_for_reading();
  int32_t count = 3, ierr = 0;
  READ_POINTS(count, ierr);
  read_entities(false);
  EXPECT_EQ(vertices(1), (std::vector<int32_t>{1, 2, 3}));
  // Leaving out a bad vertex word does not put the stream in its failed state, so records after
  // the curve can still be read.
  EXPECT_FALSE(record_read_failed());
}

TEST_F(PointLineRecords, CircleReadsMendRatioAndSegmentsAndMirror) {
  std::vector<int32_t> w;
  for (int i = 0; i < 3; ++i) {
    auto p = point_record(i, 0, 0, 0);
    w.insert(w.end(), p.begin(), p.end());
  }
  // centre 1, start 2, end 3, ratio 0, further 2, 0, pen, layer, segments 0.
  w.insert(w.end(), {4, 1, 2, 3, 0, 2, 0, 65536, 1, 0});
  // Eight words for the four reals of a current circle record.
  for (int i = 0; i < 8; ++i) w.push_back(0);
  w.push_back(-999);
  write_words("circle.DTA", w);
  open_for_reading();
  int32_t count = 3, ierr = 0;
  READ_POINTS(count, ierr);
  read_entities(false, /*mirror=*/1);
  int32_t one = 1;
  GSTCIR(one);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kRatio), 10000);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kSegments), 32);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kStart), 3);  // start and end exchanged
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kEnd), 2);
}

TEST_F(PointLineRecords, OldBlockCirclesHaveNoFirstRealAndCurveBulgesInvertWhenMirrored) {
  std::vector<int32_t> w;
  for (int i = 0; i < 3; ++i) {
    auto p = point_record(i, 1, 0, 0);
    w.insert(w.end(), p.begin(), p.end());
  }
  w.insert(w.end(), {4, 1, 2, 2, 10000, 2, 0, 65536, 1, 16});
  auto angle = dbl(0.0);
  // Only three reals here, as version 746 requires. If the reader took a fourth, it would swallow
  // the 3 and the 65536 that open the curve record, and the curve would be lost.
  for (int i = 0; i < 3; ++i) w.insert(w.end(), angle.begin(), angle.end());
  w.insert(w.end(), {3, 65536, 1});
  for (int i = 0; i < 6; ++i) w.push_back(0);
  w.insert(w.end(), {0, 1, kBulge, 2, 3, 0, -999});
  open_for_writing("old.DF3");
  for (int32_t x : w) VFILBF(x);
  // All 53 words fit in the first record, so nothing has reached the file until this flush writes
  // it.
  VFLBUF();
  close_channel(13, 0);
  open_for_reading();
  int32_t count = 3, ierr = 0;
  READ_POINTS_DF3(count, ierr);
  read_entities(true, /*mirror=*/1, /*version=*/746);
  EXPECT_EQ(XJCONT.highest[3], 1);
  EXPECT_EQ(vertices(1), (std::vector<int32_t>{1, 370000000 - 5000000, 2, 3}));
  EXPECT_FALSE(record_read_failed());
}

TEST_F(PointLineRecords, ALineWithAPointWordOfZeroIsConsumedWhole) {
  std::vector<int32_t> w;
  for (int i = 0; i < 2; ++i) {
    auto p = point_record(i, 0, 0, 0);
    w.insert(w.end(), p.begin(), p.end());
  }
  w.insert(w.end(), {2, 0, 2, 3, 4});   // dropped, pen 3 and layer 4 not read as kinds
  w.insert(w.end(), {2, 1, 2, 65536, 1});
  w.push_back(-999);
  write_words("line.DTA", w);
  open_for_reading();
  int32_t count = 2, ierr = 0;
  READ_POINTS(count, ierr);
  read_entities(false);
  EXPECT_EQ(XJCONT.highest[1], 1);
  // Had the reader stopped at the zero point word, the leftover 3 and 4 would have started a curve
  // and a circle, which these two counters would show.
  EXPECT_EQ(XJCONT.highest[2], 0);
  EXPECT_EQ(XJCONT.highest[3], 0);
}

TEST_F(PointLineRecords, ADamagedFileWindsDownWithoutLooping) {
  std::vector<int32_t> w;
  auto p = point_record(0, 0, 0, 0);
  w.insert(w.end(), p.begin(), p.end());
  // Nothing ends the vertex list, so the reader runs out of usable words while still inside the
  // curve.
  w.insert(w.end(), {3, 65536, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1});  // a curve without its 0
  write_words("damaged.DTA", w);
  auto bytes = records(file_);
  open_for_reading();
  int32_t count = 1, ierr = 0;
  READ_POINTS(count, ierr);
  read_entities(false);
  EXPECT_TRUE(record_read_failed());
  EXPECT_EQ(XJCONT.highest[2], 0);  // the unfinished curve is not added
  // The stream is still in its failed state, so a large count must end with an error and add no
  // points, instead of a million made from end words.
  int32_t more = 1000000;
  READ_POINTS(more, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(XJCONT.highest[0], 1);
}

TEST_F(PointLineRecords, SaveNumberingKeepsCountersAndMapsFillSymbols) {
  XJCONT.count[0] = 5;
  XJCONT.highest[4] = 9;
  int32_t save = 1, restore = 0;
  STONUM(save);
  // Both counters are changed between the save and the restore, so the values checked below can
  // only come from the saved copy.
  XJCONT.count[0] = 1;
  XJCONT.highest[4] = 2;
  STONUM(restore);
  EXPECT_EQ(XJCONT.count[0], 5);
  EXPECT_EQ(XJCONT.highest[4], 9);
  int32_t s3 = 3, to = 2, s4 = 4, dropped = 0;
  PNEWST(s3, to);
  PNEWST(s4, dropped);
  // Symbol 3 now maps to 2 and symbol 4 to 0. The low 16 bits hold 1000 plus the symbol: 1003
  // becomes 1002, while 1004 becomes 0 and leaves the 7 in the high half alone. Low halves of 999
  // and 0xFFFF pass through unchanged.
  struct Case {
    int32_t in, out;
  } cases[] = {{(7 << 16) | 1003, (7 << 16) | 1002}, {(7 << 16) | 1004, 7 << 16}, {1000, 0},
               {999, 999}, {(3 << 16) | 0xFFFF, (3 << 16) | 0xFFFF}};
  for (auto c : cases) {
    int32_t out = 0;
    GCOSTR(c.in, out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

}  // namespace
