// Fill types: hatched and cross-hatched fills as hatch lines at the plot's
// angle and spacing (as the display decodes them), shaded and user raster
// fills by their level, named patterns made once per spacing and angle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/hatching.h"
#include "views/view_state.h"
#include "documents/upcalls.h"
#include "geometry/half_words.h"
#include "geometry/upcalls.h"
#include "import/testing/staged_planes.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "runtime/testing/ini_write.h"

namespace {

// A square of 4000 plotter units, 100 in the drawing, filled but without an edge. Fill commands
// are put in front of it, so that they are in force when FP is read.
const std::string kSquare = "PU0,0;PM0;PD4000,0,4000,4000,0,4000;PM2;FP;";
// The same square with EP before FP, for the tests that ask whether the outline survives the fill.
const std::string kOutlined = "PU0,0;PM0;PD4000,0,4000,4000,0,4000;PM2;EP;FP;";

// The planes the drawing keeps.
std::vector<int32_t> kept_planes() {
  std::vector<int32_t> kept;
  // The plane count includes removed planes, so it cannot be used alone as the number of fills.
  for (int32_t n = 1; n <= XJCONT.count[5]; ++n)
    if (!plane_removed(n)) kept.push_back(n);
  return kept;
}

// What the packed words of a plane say about its fill. In these tests option 1 with pattern 0 is
// solid, option 0 is a hatch, and other options are shades.
struct Fill {
  int32_t option, pattern, colour;
};

Fill fill_of(int32_t n) {
  const PlaneRecord r = plane_record(n);
  Fill f{};
  int32_t word = r.word(plane_word::kFill);
  BREAKF(word, f.option, f.pattern);
  // The pen word packs colour and thickness together; the thickness is unpacked but not used.
  int32_t pen_word = r.word(plane_word::kPen), thick = 0;
  PENTH_UPK(pen_word, f.colour, thick);
  return f;
}

// The hatch families of plane n as the display decodes them: their count,
// angles (degrees, 0..180) and spacing in drawing units.
struct Families {
  int32_t count;
  // angle[1] has a meaning only when count is 2, and spacing is that of the first family.
  double angle[2], spacing;
};

// A line has no direction, so opposite angles are the same: 330 and 150 degrees both give 150.
// This is why FT3,200,-30 is expected at 150.
double line_angle(double c, double s) {
  double a = std::atan2(s, c) * 180 / M_PI;
  while (a < 0) a += 180;
  while (a >= 180) a -= 180;
  return a;
}

Families decoded(int32_t n) {
  const Fill f = fill_of(n);
  // Loads plane n into XJPLAN, from which the hatch angle is read in the next statement, so it has
  // to come first.
  GSTPLA(n);
  int32_t code = f.pattern, fill = f.option, origin = 0, angle10 = XJPLAN.rec.word(plane_word::kHatch);
  HATSET(code, fill, origin, angle10);
  // The shared block that HATSET fills. The next call overwrites it, so the results are copied out
  // and two planes can be compared.
  const XjHatBlock& h = XJHAT;
  Families out{};
  out.count = (h.lines[0] > 0 ? 1 : 0) + (h.lines[1] > 0 ? 1 : 0);
  out.angle[0] = line_angle(h.cos[0], h.sin[0]);
  out.angle[1] = line_angle(h.cos[1], h.sin[1]);
  // A plot's hatch is spaced in drawing units whatever the display's scale.
  out.spacing = HATCH_SCALE() < 0 ? h.s1[0] : h.s1[0] / zoom_display_scale();
  return out;
}

class PlotFillTypeTest : public PlotReadTest {
 protected:
  // Both settings objects are global and are reset on either side of a test, so preferences read
  // from one test's ini file do not change the fills of another.
  void SetUp() override {
    PlotReadTest::SetUp();
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    ini_ = tmp_.file("work/hpgl.ini");
  }
  void TearDown() override {
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    PlotReadTest::TearDown();
  }
  // The settings file of the plot reader. It is written only by tests that need a setting other
  // than the default.
  std::string ini_;
};

TEST_F(PlotFillTypeTest, HatchesAreDrawnAtThePlotsAngleAndSpacing) {
  // The P1-P2 diagonal of a plot without IP, about 38600 plotter units or 965 in the drawing.
  // FT3,0 therefore gives 9.65, and the FT 21 patterns, at a quarter of a percent, about 2.41.
  const double diagonal = std::hypot(31400.0, 22450.0) * 0.025;
  // Expected spacings are in drawing units: 100 plotter units * 0.025 = 2.5. In the user unit case
  // 4000 plotter units span 100 user units, so 2 user units are 80 plotter units, or 2. Under RO90
  // the 30 degrees become 120.
  struct Case {
    const char* what;
    std::string bytes;
    int32_t families;
    double angle, spacing;
  } cases[] = {
      {"FT 3", "FT3,100,30;", 1, 30, 2.5},
      {"FT 3 with a negative angle", "FT3,200,-30;", 1, 150, 5},
      {"FT 3 under the plot's rotation", "RO90;FT3,100,30;", 1, 120, 2.5},
      {"FT 3 in user units", "IP0,0,4000,4000;SC0,100,0,100;FT3,2,0;", 1, 0, 2},
      {"FT 3 of spacing 0: 1 percent of P1-P2", "FT3,0,45;", 1, 45, diagonal / 100},
      {"FT 4 adds the family at a right angle", "FT4,100,30;", 2, 30, 2.5},
      {"FT 21 pattern 1", "FT21,1;", 1, 0, diagonal * 0.0025},
      {"FT 21 pattern 2", "FT21,2;", 1, 90, diagonal * 0.0025},
      {"FT 21 pattern 3", "FT21,3;", 1, 45, diagonal * 0.0025},
      {"FT 21 pattern 4", "FT21,4;", 1, 135, diagonal * 0.0025},
      {"FT 21 pattern 5", "FT21,5;", 2, 0, diagonal * 0.0025},
      {"FT 21 pattern 6", "FT21,6;", 2, 45, diagonal * 0.0025},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("hatch.plt", c.bytes + kSquare), 0);
    const std::vector<int32_t> planes = kept_planes();
    ASSERT_EQ(planes.size(), 1u);
    const Families f = decoded(planes[0]);
    ASSERT_EQ(f.count, c.families);
    EXPECT_NEAR(f.angle[0], c.angle, 0.05);
    if (c.families == 2) {
      // The second angle is folded into 0 to 180 as line_angle does: 45 gives 135.
      EXPECT_NEAR(f.angle[1], std::fmod(c.angle + 90, 180), 0.05);
    }
    // The tolerance is relative, because the spacings range from 2 to nearly 10.
    EXPECT_NEAR(f.spacing, c.spacing, c.spacing * 0.01);
  }
}

// The display spaces a plot's hatch lines by the plot's units at every
// zoom: 80 plotter units are 2 mm in the drawing, seen from near or far.
TEST_F(PlotFillTypeTest, HatchSpacingStaysInPlotUnitsAtEveryZoom) {
  ASSERT_EQ(open("hatch.plt", "FT3,80,0;" + kSquare), 0);
  const std::vector<int32_t> planes = kept_planes();
  ASSERT_EQ(planes.size(), 1u);
  // The display scale is global and is put back at the end. The loop has no ASSERT, so a failed
  // check cannot skip that.
  const double kept = XJDSCL.SC;
  for (const double scale : {0.05, 0.4, 3.0}) {
    SCOPED_TRACE(scale);
    XJDSCL.SC = scale;
    int32_t n = planes[0];
    // Plane and hatch are decoded again for each scale, since XJHAT holds the result for the scale
    // in force when HATSET ran.
    GSTPLA(n);
    const Fill f = fill_of(planes[0]);
    int32_t code = f.pattern, fill = f.option, origin = 0, angle10 = XJPLAN.rec.word(plane_word::kHatch);
    HATSET(code, fill, origin, angle10);
    // The spacing is read without dividing by the display scale, so a value that followed the zoom
    // would fail here.
    EXPECT_NEAR(XJHAT.s1[0], 2.0, 1e-9) << "drawing units";
  }
  XJDSCL.SC = kept;
}

TEST_F(PlotFillTypeTest, HatchSettingsAndPatternsAreKept) {
  // The last FT3 has no numbers and must take 100 and 30 from the first one, not 200 and 60 from
  // the FT4 between them.
  ASSERT_EQ(open("keep.plt", "FT3,100,30;FT4,200,60;FT3;" + kSquare), 0);
  const HpglState& h = hpgl_state;
  // The kept spacing is the number from the plot, not the converted 2.5. Converting the kept value
  // would scale it again at the next bare FT3.
  EXPECT_EQ(h.hatch3_spacing, 100);
  EXPECT_EQ(h.hatch3_angle, 30);
  EXPECT_EQ(h.hatch4_spacing, 200);
  EXPECT_EQ(h.hatch4_angle, 60);
  EXPECT_EQ(h.fill_pattern, 0) << "the second FT 3 takes the first one's pattern";
  // Equal spacing and angle share a pattern, also after a rotation.
  ASSERT_EQ(open("share.plt", "FT3,100,30;RO90;FT3,100,30;" + kSquare), 0);
  EXPECT_EQ(hpgl_state.fill_pattern, 0);
  // One degree of difference is enough for a second pattern, which gets index 1. The count starts
  // at 0 again because the list is emptied for each plot.
  ASSERT_EQ(open("share.plt", "FT3,100,30;FT3,100,31;" + kSquare), 0);
  EXPECT_EQ(hpgl_state.fill_pattern, 1);
  // FT 21 with an unknown pattern fills solid.
  ASSERT_EQ(open("solid.plt", "FT3,100,30;FT21,7;" + kSquare), 0);
  EXPECT_EQ(hpgl_state.fill_type, 0);
  // at() throws if no plane was kept, where an index would read past the end.
  const Fill f = fill_of(kept_planes().at(0));
  EXPECT_EQ(f.option, 1);
  EXPECT_EQ(f.pattern, 0);
}

TEST_F(PlotFillTypeTest, PatternNamesCarryTheConvertedSpacing) {
  HpglState& h = hpgl_state;
  // The state is set by hand, as no plot is opened here. P1 and P2 are 3000 and 4000 apart, so the
  // diagonal is exactly 5000 units.
  h.plu_scale = 0.025;
  h.scaling_on = 0;
  h.p1_x = h.p1_y = 0;
  h.p2_x = 3000;
  h.p2_y = 4000;
  // Traced with 0.025 per unit: 100 gives 2.5; 0 gives 1 percent of 5000, 50 units or 1.25; -2
  // gives 100 units or 2.5; 10 user units with scaling on give 10 * 2 * 0.025 = 0.5.
  struct Case {
    int32_t cross, angle, scaling;
    double spacing, converted;
    const char* name;
  } cases[] = {
      {0, 45, 0, 100, 2.5, "HP0_2_50000004_3_45"},
      {1, 0, 0, 0, 1.25, "HP1_1_25000004_3_0"},
      {0, 90, 0, -2, 2.5, "HP0_2_50000004_3_90"},
      {0, 30, 1, 10, 0.5, "HP0_0_50000004_3_30"},
  };
  for (const Case& c : cases) {
    h.scaling_on = c.scaling;
    // A negative scale, as in a mirrored plot, must not make the spacing negative. The cases with
    // scaling off show that it is then ignored.
    h.scale_x = -2;
    // hatch_pattern_name overwrites its argument, so the case's own value is copied first.
    double spacing = c.spacing;
    EXPECT_EQ(hatch_pattern_name(c.cross, spacing, c.angle), c.name);
    EXPECT_DOUBLE_EQ(spacing, c.converted) << c.name;
  }
  // The state is global and would otherwise carry the scale of -2 on to later code.
  h.scaling_on = 0;
  h.scale_x = 1;
}

TEST_F(PlotFillTypeTest, ShadedAndRasterFillsTakeTheirLevels) {
  // The refused commands must leave a solid fill: an RF without cells leaves level 100 in the
  // table, which fills as option 1, and FT11,300 leaves the fill type as it was. With RF1,2,2,0
  // one cell is read and three are missing, so all four count as zeros.
  struct Case {
    const char* what;
    std::string bytes;
    int32_t option;  // 1 solid; 7 levels 25 to 37; 11 levels 1 to 5; 12 level 0
    int32_t outline;
  } cases[] = {
      {"FT 10,30", "FT10,30;" + kSquare, 7, 0},
      {"FT 10 without a level: 0", "FT10;" + kSquare, 12, 0},
      {"RF: one cell of four is 0: level 3", "RF1,2,2,0,1,1,1;FT11,1;" + kSquare, 11, 0},
      {"RF: cells not given count as zeros: level 12", "RF1,2,2,0;FT11,1;" + kSquare, 9, 0},
      {"an RF of no cells changes nothing", "RF1,0,2;FT11,1;" + kSquare, 1, 0},
      {"an RF beyond the table changes nothing", "RF300,1,1,0;FT11,300;" + kSquare, 1, 0},
      {"FT 10,30 with EP before FP: the outline after the fill", "FT10,30;" + kOutlined, 7, 1},
      {"a solid fill drops the outline", "FT1;" + kOutlined, 1, 0},
      {"a hatch keeps the outline", "FT3,100,0;" + kOutlined, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("shade.plt", c.bytes), 0);
    const std::vector<int32_t> planes = kept_planes();
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(fill_of(planes[0]).option, c.option);
    // The outline may be stored as lines or as a polyline, so both counts are looked at.
    EXPECT_EQ(XJCONT.count[1] + XJCONT.count[2] > 0 ? 1 : 0, c.outline) << "the outline";
  }
  // Without FT 11 the levels are checked in the table itself. Entry 3 was not defined and shows
  // the starting value of 100.
  ASSERT_EQ(open("levels.plt", "RF1,2,2,0,1,1,1;RF2,2,2,0;" + kSquare), 0);
  EXPECT_EQ(hpgl_state.raster_fill_level[1], 3);
  EXPECT_EQ(hpgl_state.raster_fill_level[2], 12);
  EXPECT_EQ(hpgl_state.raster_fill_level[3], 100);
}

TEST_F(PlotFillTypeTest, PreferredSolidFillsAreGrey) {
  write_ini(ini_, "Settings", "PreferSolidFillToPattern", "1");
  // The polygon and the RA rectangle reach their fills by different commands, and both must follow
  // the setting. The rectangle lies apart from the square, so two planes are expected.
  ASSERT_EQ(open("grey.plt", "SP1;FT10,30;" + kSquare + "PU8000,0;RA12000,4000;"), 0);
  const std::vector<int32_t> planes = kept_planes();
  ASSERT_EQ(planes.size(), 2u);
  for (int32_t n : planes) {
    SCOPED_TRACE(n);
    const Fill f = fill_of(n);
    // Without the setting level 30 gives option 7, as in the shading test above.
    EXPECT_EQ(f.option, 1) << "solid";
    EXPECT_EQ(f.colour, 253) << "every fill of level 30";
  }
}

// Hatched and cross-hatched fills are drawn solid as well where solid fills
// are preferred to patterns.
TEST_F(PlotFillTypeTest, PreferredSolidFillsTakeHatchesToo) {
  write_ini(ini_, "Settings", "PreferSolidFillToPattern", "1");
  // Covers one and two families of lines, the first on a polygon and the second on a rectangle.
  ASSERT_EQ(open("hatched.plt", "SP1;FT3,80;" + kSquare + "FT4,80,45;PU8000,0;RA12000,4000;"), 0);
  const std::vector<int32_t> planes = kept_planes();
  ASSERT_EQ(planes.size(), 2u);
  for (int32_t n : planes) EXPECT_EQ(fill_of(n).option, 1) << "solid, plane " << n;
}

TEST_F(PlotFillTypeTest, AWedgeLeavesTheShadingOfLaterFills) {
  // The wedge comes first, so the rectangle shows whether drawing it changed the level kept in the
  // state.
  ASSERT_EQ(open("wedge.plt", "FT10,30;PU0,0;WG400,0,360;PU8000,0;RA12000,4000;"), 0);
  const std::vector<int32_t> planes = kept_planes();
  ASSERT_EQ(planes.size(), 2u);
  EXPECT_EQ(fill_of(planes[0]).option, 7) << "the wedge is shaded at level 30";
  EXPECT_EQ(fill_of(planes[1]).option, 7) << "the rectangle keeps level 30";
}

// A wedge is filled with the fill type in force, as a rectangle after it
// is: solid, shaded, hatched or cross-hatched.
TEST_F(PlotFillTypeTest, WedgesTakeTheFillTypeInForce) {
  struct Case {
    const char* what;
    std::string fill;
    int32_t families;  // hatch families, 0 none
  } cases[] = {
      {"solid", "FT1;", 0},
      {"shaded", "FT10,30;", 0},
      {"hatched", "FT3,100,30;", 1},
      {"cross-hatched", "FT4,200,45;", 2},
  };
  for (const Case& c : cases) {
    // A full circle and a sector of 90 degrees starting at 30 are both tried, as a full turn is
    // the special case of a wedge.
    for (const char* wedge : {"WG400,0,360;", "WG400,30,90;"}) {
      SCOPED_TRACE(std::string(c.what) + " " + wedge);
      ASSERT_EQ(open("wedge.plt", c.fill + "PU0,0;" + wedge + "PU8000,0;RA12000,4000;"), 0);
      const std::vector<int32_t> planes = kept_planes();
      ASSERT_EQ(planes.size(), 2u);
      // The rectangle drawn under the same fill type serves as the reference, so the cases need
      // not state option or pattern.
      const Fill w = fill_of(planes[0]), r = fill_of(planes[1]);
      EXPECT_EQ(w.option, r.option);
      EXPECT_EQ(w.pattern, r.pattern);
      const Families fw = decoded(planes[0]), fr = decoded(planes[1]);
      EXPECT_EQ(fw.count, c.families);
      EXPECT_EQ(fr.count, c.families);
      // Without a family the decoded angle and spacing say nothing about the fill, so they are
      // compared for hatches alone.
      if (c.families > 0) {
        EXPECT_NEAR(fw.angle[0], fr.angle[0], 1e-9);
        EXPECT_NEAR(fw.spacing, fr.spacing, 1e-9);
      }
    }
  }
}

}  // namespace
