// Leaders, multileaders, dimensions and multi-line texts as the program
// saves them, set beside ezdxf's drawing add-on's rendering of the same
// drawing: a drawing made here by ezdxf, whose texts use one TrueType face
// that both renderers find (DejaVu Sans), so their glyphs nearly coincide,
// and corpus drawings. Each drawing has a red border. A script renders it
// with ezdxf, finds the border in both pictures, maps the program's picture
// onto ezdxf's and reports for regions of the drawing how much of each
// picture's ink lies within a few pixels of the other's.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/program_process.h"
#include "dwgkit/testing/process.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

// Writes the drawing (argument 1): 200 x 120 units inside a red border;
// multi-line texts with line breaks, an overline, a strike-through and a
// long word after a wrapped paragraph, a LEADER and a MULTILEADER with large
// arrowheads.
const char* const kDrawing = R"(
import sys, ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader
doc = ezdxf.new('R2010', setup=True)
msp = doc.modelspace()
doc.styles.new('DV', dxfattribs={'font': 'DejaVuSans.ttf'})
for a, b in [((0, 0), (200, 0)), ((200, 0), (200, 120)), ((200, 120), (0, 120)), ((0, 120), (0, 0))]:
    msp.add_line(a, b, dxfattribs={'color': 1})
msp.add_mtext(r'first\Psecond\P\Oover\o plain \Kstruck\k',
              dxfattribs={'insert': (10, 110), 'char_height': 5, 'width': 80, 'style': 'DV'})
msp.add_mtext('abc def ghi  \\Pabcdefghijklmnopqrst',
              dxfattribs={'insert': (110, 110), 'char_height': 5, 'width': 40, 'style': 'DV'})
msp.add_leader([(60, 20), (40, 50), (20, 50)], dimstyle='EZDXF', override={'dimasz': 8})
ml = msp.add_multileader_mtext('Standard')
ml.set_content('LEADER', char_height=5, alignment=mleader.TextAlignment.left, style='DV')
ml.set_arrow_properties(size=8)
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(120, 20)])
ml.build(insert=Vec2(140, 45))
doc.saveas(sys.argv[1])
)";

// Compares the program's picture (argument 2) of the drawing (argument 1)
// with ezdxf's rendering at 1600 x 1200. Argument 3 is the red border's
// rectangle x0,y0,x1,y1 in the drawing, argument 4 the reach in pixels of
// ezdxf's picture, argument 5 a folder of its own for matplotlib's settings
// and caches (none in the user's folders). For each region x0,y0,x1,y1 of
// the drawing (arguments 6 on) one line "REGION ours ezdxf near_ours near_ezdxf": the ink pixels of
// each picture in the region (in ezdxf's frame) and the share of each within
// the reach of the other's ink.
const char* const kCompare = R"(
import os, sys
os.environ['MPLCONFIGDIR'] = sys.argv[5]
import numpy as np, matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
import matplotlib.image as mpimg
import ezdxf
from ezdxf.addons.drawing import RenderContext, Frontend
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.addons.drawing.properties import LayoutProperties
doc = ezdxf.readfile(sys.argv[1])
fig = plt.figure(figsize=(16, 12), dpi=100)
ax = fig.add_axes([0, 0, 1, 1])
lp = LayoutProperties.from_layout(doc.modelspace())
lp.set_colors('#ffffff')
Frontend(RenderContext(doc), MatplotlibBackend(ax, adjust_figure=False)).draw_layout(
    doc.modelspace(), finalize=True, layout_properties=lp)
fig.canvas.draw()
ez = np.asarray(fig.canvas.buffer_rgba())[:, :, :3].astype(int)
ours = mpimg.imread(sys.argv[2])[:, :, :3]
ours = (ours * 255).astype(int) if ours.dtype != np.uint8 else ours.astype(int)
def split(img):
    r, g, b = img[:, :, 0], img[:, :, 1], img[:, :, 2]
    red = (r > 180) & (g < 160) & (b < 160) & (r - g > 60)
    return red, (np.minimum(np.minimum(r, g), b) < 160) & ~red
def border(red):
    def ends(counts):
        runs, most = [], counts.max()
        for i, c in enumerate(counts):
            if c * 2 < most:
                continue
            if runs and runs[-1][1] == i - 1:
                runs[-1][1] = i
            else:
                runs.append([i, i])
        if len(runs) != 2:
            sys.exit('no border: %d runs' % len(runs))
        return (runs[0][0] + runs[0][1] + 1) / 2, (runs[1][0] + runs[1][1] + 1) / 2
    left, right = ends(red.sum(axis=0))
    top, bottom = ends(red.sum(axis=1))
    return left, right, top, bottom
ez_red, ez_ink = split(ez)
our_red, our_ink = split(ours)
eb, ob = border(ez_red), border(our_red)
h, w = ez_ink.shape
ys, xs = np.mgrid[0:h, 0:w]
ox = np.rint(ob[0] + (xs + 0.5 - eb[0]) / (eb[1] - eb[0]) * (ob[1] - ob[0]) - 0.5).astype(int)
oy = np.rint(ob[2] + (ys + 0.5 - eb[2]) / (eb[3] - eb[2]) * (ob[3] - ob[2]) - 0.5).astype(int)
inside = (ox >= 0) & (oy >= 0) & (ox < our_ink.shape[1]) & (oy < our_ink.shape[0])
mapped = np.zeros_like(ez_ink)
mapped[inside] = our_ink[oy[inside], ox[inside]]
X0, Y0, X1, Y1 = map(float, sys.argv[3].split(','))
reach = int(sys.argv[4])
def near(m):
    out = m.copy()
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            out |= np.roll(np.roll(m, dy, axis=0), dx, axis=1)
    return out
ez_near, our_near = near(ez_ink), near(mapped)
for region in sys.argv[6:]:
    x0, y0, x1, y1 = map(float, region.split(','))
    col = lambda x: int(eb[0] + (x - X0) / (X1 - X0) * (eb[1] - eb[0]))
    row = lambda y: int(eb[3] - (y - Y0) / (Y1 - Y0) * (eb[3] - eb[2]))
    part = (slice(row(y1), row(y0)), slice(col(x0), col(x1)))
    o, e = mapped[part], ez_ink[part]
    print('REGION', region, o.sum(), e.sum(), (o & ez_near[part]).sum() / max(o.sum(), 1),
          (e & our_near[part]).sum() / max(e.sum(), 1))
)";

// Copies the drawing (argument 1) to argument 2 with a red border of LINEs
// (the rectangle x0,y0,x1,y1 of argument 3) at the end of its entities; the
// rest of the file is left as it is.
const char* const kBordered = R"(
import sys
x0, y0, x1, y1 = map(float, sys.argv[3].split(','))
text = open(sys.argv[1], 'rb').read().decode('latin-1')
eol = '\r\n' if '\r\n' in text else '\n'
start = text.index('ENTITIES')
end = text.rindex('  0', 0, text.index('ENDSEC', start))
c = [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]
lines = ''
for k in range(4):
    for code, value in [(0, 'LINE'), (5, 'FFF%d' % k), (8, '0'), (62, 1), (10, c[k][0]), (20, c[k][1]), (30, 0),
                        (11, c[k + 1][0]), (21, c[k + 1][1]), (31, 0)]:
        lines += '%3d%s%s%s' % (code, eol, value, eol)
open(sys.argv[2], 'wb').write((text[:end] + lines + text[end:]).encode('latin-1'))
)";

struct Region {
  const char* what;
  const char* rectangle;  // x0,y0,x1,y1 in the drawing
};

// Saves the drawing as a 1600 x 1200 image, compares it with ezdxf's
// rendering (of ezdxf_dxf where given, else of the same drawing) region by region and expects at least 95 % of each picture's ink
// in each region within the reach (pixels) of the other's.
void expect_drawn_as_ezdxf_draws(const std::string& dxf, const std::string& border, int reach,
                                 const std::vector<Region>& regions, const std::string& ezdxf_dxf = "") {
  ensure_qt_app();
  TempDir tmp;
  const QProcessEnvironment env = private_program_environment(tmp);
  const std::string png = tmp.file("drawing.png");
  ASSERT_EQ(run_program_to_end(env, tmp.path(),
                               {"/h", "/ne", "/s=png", "/sz=1600x1200", QString::fromStdString("/out=" + png),
                                QString::fromStdString(dxf)}),
            0)
      << dxf;
  std::vector<std::string> args = {"/usr/bin/python3", "-c", kCompare, ezdxf_dxf.empty() ? dxf : ezdxf_dxf, png,
                                   border, std::to_string(reach), tmp.file("matplotlib")};
  for (const Region& r : regions) args.push_back(r.rectangle);
  const dwgkit::ProcessResult compared = dwgkit::run_process(args, 300);
  ASSERT_EQ(compared.exit_code, 0) << compared.output;
  std::istringstream lines(compared.output);
  size_t found = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string word, region;
    long ours = 0, theirs = 0;
    double near_ours = 0, near_theirs = 0;
    if (!(in >> word >> region >> ours >> theirs >> near_ours >> near_theirs) || word != "REGION") continue;
    ASSERT_LT(found, regions.size());
    const std::string what = dxf.substr(dxf.rfind('/') + 1) + ", " + regions[found++].what;
    EXPECT_GT(ours, 200) << what;
    EXPECT_GT(theirs, 200) << what;
    EXPECT_GE(near_ours, 0.95) << what << ": the program's ink near ezdxf's";
    EXPECT_GE(near_theirs, 0.95) << what << ": ezdxf's ink near the program's";
  }
  EXPECT_EQ(found, regions.size()) << compared.output;
}

// Each multi-line text's lines, the overline and strike-through among them,
// stand where ezdxf draws them (a blank line, a line break missed or a line
// code left undrawn moves or loses ink), and the leader and the multileader
// draw their arrowheads, landing and text where ezdxf does (without the
// arrowheads, 5 to 20 % of ezdxf's ink in their regions finds none of the
// program's).
TEST(LeadersAndTexts, AreDrawnWhereEzdxfDrawsThem) {
  TempDir tmp;
  const std::string dxf = tmp.file("texts.dxf");
  const dwgkit::ProcessResult made = dwgkit::run_process({"/usr/bin/python3", "-c", kDrawing, dxf}, 120);
  ASSERT_EQ(made.exit_code, 0) << made.output;
  expect_drawn_as_ezdxf_draws(dxf, "0,0,200,120", 2,
                              {{"text of three paragraphs, overline and strike-through", "5,85,100,118"},
                               {"wrapped paragraph and a long word", "105,85,195,118"},
                               {"leader", "10,10,70,60"},
                               {"multileader", "110,10,195,60"}});
}

// The corpus drawings with dimensions, leaders, multileaders and multi-line
// texts, each copied with a red border around it: their cells (the
// dimensions of a block, the uncommon entities' table) drawn where ezdxf
// draws them. Their texts are in stroke fonts that ezdxf draws with a
// TrueType face of its own, so the reach is a tenth of the texts' height or
// two pixels, whichever is more.
TEST(LeadersAndTexts, CorpusDimensionsLeadersAndTextsAreDrawnWhereEzdxfDrawsThem) {
  TempDir tmp;
  const std::string corpus = std::string(VT_TESTDATA) + "/corpus/dxf/";
  const auto bordered = [&](const std::string& name, const std::string& border) {
    const std::string copy = tmp.file(name);
    const dwgkit::ProcessResult r =
        dwgkit::run_process({"/usr/bin/python3", "-c", kBordered, corpus + name, copy, border}, 60);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    return copy;
  };
  // 30 pixels a unit, texts 2.5 high.
  expect_drawn_as_ezdxf_draws(bordered("ezdxf__dimension_in_block.dxf", "-3,-3,33,33"), "-3,-3,33,33", 8,
                              {{"horizontal dimension on the left", "0,0,11,7"},
                               {"horizontal dimension on the right", "20,0,31,7"},
                               {"aligned dimension", "18,18,33,33"}});
  // 12 pixels a unit; cells 10 units wide.
  expect_drawn_as_ezdxf_draws(bordered("ezdxf__uncommon.dxf", "-5,-5,97,85"), "-5,-5,97,85", 2,
                              {{"linear dimensions", "32.2,50.6,41.6,60"},
                               {"circle dimensions", "42.2,50.6,51.6,60"},
                               {"angle dimensions", "52.2,50.6,61.6,60"},
                               {"arc dimensions", "62.2,50.6,71.6,60"},
                               {"ordinate dimensions", "72.2,50.6,81.6,60"},
                               {"multileaders", "82.2,50.6,91.6,60"},
                               {"multi-line text", "22.2,40.6,31.6,50"},
                               {"spline", "22.2,50.6,31.6,60"}});
}

// The ACadSharp sample's LEADER with its text above the line (DIMTAD 1) and
// its MTEXT, alone in a drawing with a red border (ezdxf writes no hook flag
// at its default, so 75 is put back): the hook line runs on under the text
// as ezdxf draws it, by the text gap and the width the leader stores (41).
// A leader that stores no width (as a DWG from 2010 on) measures its text:
// its line ends within a few pixels of ezdxf's (before, it stopped at the
// hook, a third of the underline's ink missing).
const char* const kLeaderAlone = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
for e in list(msp):
    if e.dxf.handle not in ('512', '513'):
        msp.delete_entity(e)
c = [(710, 0), (765, 0), (765, 52), (710, 52), (710, 0)]
for k in range(4):
    msp.add_line(c[k], c[k + 1], dxfattribs={'color': 1})
if sys.argv[3] == 'no width':
    doc.entitydb['512'].dxf.discard('text_width')
doc.saveas(sys.argv[2])
text = open(sys.argv[2]).read()
flags = 'AcDbLeader\n  3\nISO-25\n 73\n0\n 74\n0\n'
hook = text.replace(flags, flags + ' 75\n1\n', 1)
if hook == text:
    sys.exit('no leader flags')
open(sys.argv[2], 'w').write(hook)
)";

TEST(LeadersAndTexts, ALeaderUnderlinesItsTextAboveTheLineAsEzdxfDoes) {
  TempDir tmp;
  const std::string sample = std::string(VT_TESTDATA) + "/corpus/dxf/acadsharp__sample_AC1015_ascii.dxf";
  const std::string stored = tmp.file("stored.dxf"), measured = tmp.file("measured.dxf");
  for (const auto& [path, how] : {std::pair{stored, "stored width"}, std::pair{measured, "no width"}}) {
    const dwgkit::ProcessResult made =
        dwgkit::run_process({"/usr/bin/python3", "-c", kLeaderAlone, sample, path, how}, 120);
    ASSERT_EQ(made.exit_code, 0) << made.output;
  }
  // The hook line's band (y 14.07) under the text, clear of its descenders;
  // about 23 pixels a unit.
  const std::vector<Region> underline = {{"hook line and underline", "716,13.6,764,14.35"}};
  expect_drawn_as_ezdxf_draws(stored, "710,0,765,52", 2, underline);
  expect_drawn_as_ezdxf_draws(measured, "710,0,765,52", 2, underline, stored);
}

}  // namespace
