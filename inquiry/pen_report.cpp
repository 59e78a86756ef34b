// The pen, line-weight and line-type lines of the entity reports.
#include "inquiry/pen_report.h"

#include <string>

#include "database/layer_table.h"
#include "database/pen_colours.h"
#include "database/pen_words.h"
#include "database/upcalls.h"
#include "inquiry/report_format.h"
#include "runtime/engine_startup.h"
#include "runtime/engine_trace.h"
#include "runtime/text_length.h"
#include "text/line_types.h"
#include "text/line_weights.h"
#include "text/packed_words.h"

namespace {

constexpr int32_t kPenLabel = 1686, kWeightLabel = 1688, kTypeLabel = 2794, kConstruction = 2795;
constexpr int32_t kFirstTypeName = 1270, kLastNamedType = 8;
constexpr int32_t kByLayer = 4022, kByBlock = 4023, kLastIndexedPen = 256;
constexpr int32_t kWeightByLayer = 31, kWeightByBlock = 32, kConstructionWeight = 9;
constexpr int32_t kShownNameRoom = 32;
constexpr double kMillimetresPerInch = 25.4;

// Weight index 1..32; anything else is taken as 1.
int32_t held_weight(int32_t w) { return w < 1 || w > kThicknessIndexes ? 1 : w; }

double millimetres(int32_t w) { return XJLWID.weight(w - 1); }

// The name of line type i as stored in the line-type table (at most its
// first 32 characters), the caller's line type fetched back afterwards.
std::string stored_type_name(int32_t i) {
  int32_t kept = XJLTYP.cached, wanted = i;
  GET_LINTYP_DEFINITION(wanted);
  TextRef name = XJLTYP.current_name.ref().sub(1, kShownNameRoom);
  int32_t n = kShownNameRoom, last = 0;
  STRIP(name, n, last);
  std::string shown(name.prefix(last));
  if (shown == " ") shown.clear();
  GET_LINTYP_DEFINITION(kept);
  return shown;
}

void pen_line(int32_t pen) {
  ReportLine line;
  line.blanks(1).label(kPenLabel);
  if (pen == kByLayer) {
    line.text(" = ByLayer").print();
  } else if (pen == kByBlock) {
    line.text(" = ByBlock").print();
  } else if (pen <= kLastIndexedPen) {
    line.text(" = ").integer(pen, 3).print();
  } else if (pen > kPenCount) {
    // Beyond the colour table: the number alone, written in full.
    line.text(" = ").text(std::to_string(pen)).print();
  } else {
    int32_t rgb = XJCOLR.pen[pen - 1], red = 0, green = 0, blue = 0;
    UNPACK_RGB(rgb, red, green, blue);
    line.text(" (RGB) = ").integer(red, 4).text(",").integer(green, 4).text(",").integer(blue, 4).print();
    if (INQ_TRACE() != 0) ReportLine().blanks(1).label(kPenLabel).text(" = ").integer(pen, 3).print();
  }
}

void weight_line(int32_t w, int32_t layer_weight) {
  ReportLine line;
  line.blanks(1).label(kWeightLabel);
  if (w == kWeightByLayer || w == kWeightByBlock) {
    const double mm = millimetres(layer_weight);
    line.text(w == kWeightByLayer ? " = ByLayer (" : " = ByBlock (")
        .real(mm, 4, 2)
        .text(" mm, ")
        .real(mm / kMillimetresPerInch, 4, 3)
        .text(" inch)");
  } else {
    const double mm = millimetres(w);
    line.text(" = ").real(mm, 4, 2).text(" mm (").real(mm / kMillimetresPerInch, 4, 3).text(" inch)");
  }
  line.print();
}

void type_line(int32_t w, int32_t type) {
  if (w == kConstructionWeight) {
    ReportLine().label(kConstruction).print();
    return;
  }
  ReportLine line;
  line.blanks(1).label(kTypeLabel).text(" = ");
  if (type >= 0 && type <= kLastNamedType)
    line.label(kFirstTypeName + type);
  else
    line.text(stored_type_name(type));
  line.print();
}

}  // namespace

void PRTPEN(int32_t& pen_word, int32_t& layer_word) {
  int32_t word = layer_word;
  const int32_t type = IGET_LTYPE(word);
  int32_t layer = IGETLAY(word);
  // A layer's properties word read from a file can unpack to any value: its
  // weight index is held to the table as the entity's is.
  const int32_t layer_weight = held_weight(IGET_LAYTHK(layer) + 1);
  int32_t packed = pen_word, pen = 0, thick = 0;
  PENTH_UPK(packed, pen, thick);
  const int32_t w = held_weight(thick + 1);
  pen_line(pen);
  weight_line(w, layer_weight);
  type_line(w, type);
}
