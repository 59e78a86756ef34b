// Inquire > Line, the layer line and the two-point distance report.
#include "inquiry/line_report.h"

#include <cmath>
#include <string>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/name_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "documents/preferences.h"
#include "geometry/plane_geometry.h"
#include "graphics/kernel.h"
#include "import/header_section.h"
#include "inquiry/pen_report.h"
#include "inquiry/point_line_pick.h"
#include "inquiry/report_format.h"
#include "inquiry/vertex_list.h"
#include "runtime/engine_messages.h"
#include "runtime/text_length.h"
#include "runtime/upcalls.h"
#include "text/packed_words.h"

namespace {

// Numbers of message texts: C_MSG, C_PRNTZ and label() look up the wording.
constexpr int32_t kNoLines = 1135, kLocateLine = 1103;
constexpr int32_t kLineNumber = 2790, kLayer = 2791;
constexpr int32_t kFrom = 2783, kTo = 2784, kXOffset = 1812, kYOffset = 1813, kZOffset = 1814;
constexpr int32_t kLength = 2785, kLineArea = 2787, kProjected = 2786;
// The markers are drawn by inverting, so drawing them a second time at the same place restores the
// picture.
constexpr int32_t kLineKind = 2, kInvertMarkerBox = 2;

// The From or To line: the label, then the coordinates less the local origin.
void point_line(int32_t label, double x, double y, double z, bool flat) {
  // The caller has already subtracted the origin. The 1 passed to value keeps coordinates decimal
  // where offsets print as feet and inches, 24.0000 against 2'-0".
  ReportLine line;
  line.label(label).blanks(3).value(x, 1, 0).text("   ").value(y, 1, 0);
  if (!flat) line.text("   ").value(z, 1, 0);
  line.print();
}

// The offset keeps its sign: from z 0 to z -5 prints -5.00.
void offset_line(int32_t label, double d, const char* side) {
  ReportLine().blanks(1).label(label).blanks(1).value(d, 0, 0).blanks(1).text(side).print();
}

void markers(double* start, double* end) {
  int32_t invert = kInvertMarkerBox;
  DRAWPT_X(start[0], start[1], start[2], invert);
  DRAWPT_BOX(end[0], end[1], end[2], invert);
}

}  // namespace

void VWPRTDIS(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& area) {
  const double d = PTDIS3(x1, y1, z1, x2, y2, z2);
  // The area is that of the upright rectangle with the two points as opposite corners, 3 by 4
  // giving 12; Z plays no part in it.
  const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1, a = std::fabs(dx * dy);
  // The local origin shifts only the printed From and To. With origin x = 10, the points 0 and 3
  // print as -10 and -7, while the offset stays 3.
  const double* o = XJAXE0.local_origin;
  const double a1 = x1 - o[0], b1 = y1 - o[1], c1 = z1 - o[2];
  const double a2 = x2 - o[0], b2 = y2 - o[1], c2 = z2 - o[2];
  // Z is left out only when both points lie at the height of the local origin; two points at one
  // equal height above it still print theirs.
  const bool flat = std::fabs(c1) < kReportFlat && std::fabs(c2) < kReportFlat && std::fabs(dz) < kReportFlat;
  CPRINT_BLANK_LINE();
  point_line(kFrom, a1, b1, c1, flat);
  point_line(kTo, a2, b2, c2, flat);
  CPRINT_BLANK_LINE();
  offset_line(kXOffset, dx, "(W)");
  offset_line(kYOffset, dy, "(H)");
  if (!flat) offset_line(kZOffset, dz, "(D)");
  CPRINT_BLANK_LINE();
  ReportLine().blanks(1).label(kLength).blanks(1).value(d, 0, 0).print();
  if (area == 1) {
    ReportLine line;
    line.blanks(1).label(kLineArea);
    // Architectural lengths are in inches, so 144 square inches make a square foot: 288 prints as
    // 2 square feet.
    if (get_units_type() == kArchitecturalUnits)
      line.text("  ").value(a, 2, 1).text(" square in.  (").value(a / 144.0, 2, 1).text(" square ft.)");
    else
      line.blanks(1).value(a, 2, 1);
    line.print();
  }
  // With one offset near zero the projected distance would only repeat the length or another
  // offset, or be zero. For 3, 4, 12 the length is 13 and the projection 5.
  if (std::fabs(dz) > kReportFlat && std::fabs(dx) > kReportFlat && std::fabs(dy) > kReportFlat)
    ReportLine().blanks(1).label(kProjected).blanks(1).value(std::sqrt(dy * dy + dx * dx), 0, 1).print();
}

void PRTLAY(int32_t& word) {
  int32_t w = word;
  int32_t layer = IGETLAY(w);
  // This check comes before the read, so a number beyond the table never reaches
  // read_layer_record.
  if (layer < 0 || layer > XJLAY0.layer_count) return;
  if (layer == 0) layer = 1;
  LayerRecord rec;
  read_layer_record(layer, rec);
  FixedText<kLayerNameLength> name;
  // The name is packed four characters to a word; STRIP then sets len, so that the padding is not
  // printed.
  int32_t words = kLayerNameLength / 4, n = kLayerNameLength, len = 0;
  INTCHA(words, &rec.word(1), name);
  STRIP(name, n, len);
  ReportLine().blanks(1).label(kLayer).text(" = ").text(name.ref().prefix(len)).print();
}

void INFOL1(int32_t& line) {
  int32_t n = line;
  double start[3], end[3];
  GETLNC(n, start[0], start[1], start[2], end[0], end[1], end[2]);
  // Both ends are marked before the report is built and stay marked while its window is shown.
  markers(start, end);
  POPTXS();
  ReportLine().blanks(1).label(kLineNumber).integer(line, 6).print();
  // NSTLIN returns the pen word and leaves the layer word in XJLLAY, so it must run before
  // layer_word is read. The copy is kept because the opacity and the pen report need the whole
  // word, not just the layer number.
  int32_t pen_word = NSTLIN(n), layer_word = XJLLAY.layer_word;
  int32_t layer = IGETLAY(layer_word);
  if (IGETOPA(layer_word) != 0) ReportLine().label(kOpaqueLabel).print();
  PRTLAY(layer);
  PRTPEN(pen_word, layer_word);
  int32_t no_area = 0;
  VWPRTDIS(start[0], start[1], start[2], end[0], end[1], end[2], no_area);
  int32_t kind = kLineKind, first = 0;
  DISPLAY_NGAS(kind, n, first);
  // The ends must be in XJTMP before DISPLAY_INFO, whose mode here offers to export that list.
  XJTMP.count = 2;
  for (int32_t k = 0; k < 3; ++k) {
    XJTMP.xyz[0][k] = start[k];
    XJTMP.xyz[1][k] = end[k];
  }
  int32_t mode = kExportVertexList;
  DISPLAY_INFO(mode);
  // Must get the same points as the first call, or marks stay on the drawing.
  markers(start, end);
}

void INQLIN() {
  if (XJCONT.count[kLine - 1] == 0) {
    int32_t one = 1, id = kNoLines, bell = 1;
    C_MSG(one, id, bell);
    return;
  }
  for (;;) {
    int32_t message = kLocateLine;
    C_PRNTZ(message);
    int32_t line = 0, key = 0;
    GSELLN(line, key);
    // Any key other than 1 ends the command; after a report the prompt is shown again for the next
    // line.
    if (key != 1) return;
    INFOL1(line);
  }
}
