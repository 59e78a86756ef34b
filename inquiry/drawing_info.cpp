// Inquire > Drawing Info: the current document's file, folder, page,
// mark-ups folder and size, its entity counts, DIMLFAC, source format and
// drawing size.
#include <string>

#include "database/counters.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/session_list.h"
#include "documents/shapefile_import.h"
#include "documents/window_title.h"
#include "files/drawing_stream.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "inquiry/entity_reports.h"
#include "inquiry/measure_links.h"
#include "inquiry/report_format.h"
#include "inquiry/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

// Builds the text report on the current document and works out the name of its source format.
// INQLMT prints the file lines from shared string slots, then the entity counts, DIMLFAC, format
// and size, and hands the text to DISPLAY_INFO. source_format_name tests the kinds of document one
// after another and returns the first that fits, or an empty name.
constexpr int32_t kCountLabels = 1570, kSourceFormat = 1533, kDrawingDimensions = 1542, kShapeNames = 3310;
constexpr int32_t kCountLabelColumns = 13, kCountColumns = 12, kCountBlanksKept = 4, kBlankLineColumns = 51;
constexpr int32_t kHighestVersionCode = 28;

// The name of each DWG/DXF version code (0: a code without a name).
// Codes 12 and 13 are the versions after 2010 (AC1027 and AC1032), which
// the reader's status line names with the same texts.
constexpr int32_t kVersionNames[kHighestVersionCode + 1] = {
    0, 3162, 3167, 3170, 3171, 3177, 3178, 3175, 3168, 3169, 3174, 3157, 3212, 3213, 0,
    0, 0,    0,    0,    3173, 3158, 0,    0,    0,    0,    0,    0,    0,    0};

std::string drawing_info_text(int32_t id) {
  FixedText<256> t;
  int32_t n = t.size(), len = 0;
  CSTR_NC(id, t, n, len);
  return std::string(t.ref().prefix(len));
}

void print_slot(int32_t k) { ReportLine().text(get_cstring(k)).print(); }

}  // namespace

std::string source_format_name() {
  // The order decides: the version code is looked at only for a DWG/DXF document, so a version of
  // 8 left beside shapefile type 13 still gives the ESRI name.
  if (IS_DXFDWG_FILE() == 1) {
    const int32_t code = XJVWHD.dwg_version;
    // The range test must come before the lookup: code 29 would read past the table. Code 14 is in
    // range but has entry 0, which also gives an empty name.
    if (code < 1 || code > kHighestVersionCode || kVersionNames[code] == 0) return {};
    return drawing_info_text(kVersionNames[code]);
  }
  const int32_t shape = shapefile_type();
  if (shape >= 1) return "ESRI " + drawing_info_text(kShapeNames + shape_type_index(shape)) + " Shapefile";
  if (XJVWHD.dwf_file != 0) return "DWF";
  if (INQ_HAS_BASE_PDF() != 0) return "PDF";
  if (IS_PLOT_FILE() != 0) return "HP-GL";
  if (INQ_HAS_BASE_BITMAP() != 0) return "Raster Image";
  if (XJVWHD.point_file == 1) return "XYZ (csv) file";
  if (XJVWHD.point_file == 2) return "Blanking format (csv)";
  FixedText<20> err("Err in xj13 1");
  WRT_S(err);
  return {};
}

void INQLMT() {
  if (session_list.hist_current < 1) return;
  int32_t view = 1;
  SELVP(view);
  hide_cursor();
  POPTXS();
  int32_t markups = IHAS_MARKUP_ENTS() == 1 ? 1 : 0, size = 0;
  // Fills slots 1 to 4 with name, folder, mark-ups folder and file size, so it has to run before
  // the slots are printed.
  drawing_file_info(markups, size);
  print_slot(1);
  print_slot(2);
  int32_t page = 1, layouts = 0;
  const int32_t pages = INQ_CUR_DRWG_PAGES(page, layouts);
  if (pages > 1) {
    // Slot 1 can be reused here because the drawing name in it has already been printed.
    put_cstring(1, format_page_count(page, pages).c_str());
    print_slot(1);
  }
  if (markups != 0) print_slot(3);
  if (size > 0) print_slot(4);
  ReportLine().print_keeping(kBlankLineColumns);
  for (int32_t k = 1; k <= 6; ++k) {
    std::string label = drawing_info_text(kCountLabels + k - 1);
    // Pads or cuts the label to 13 columns; with the 12 of the number, each count ends in column
    // 25.
    label.resize(kCountLabelColumns, ' ');
    ReportLine().text(label).integer(XJCONT.count[k - 1], kCountColumns).print_keeping(kCountBlanksKept);
  }
  CPRINT_BLANK_LINE();
  if (IS_DXFDWG_FILE() == 1) {
    ReportLine().text("     DIMLFAC             ").real(MEASURE_COM.dimlfac, 8, 2).print();
    CPRINT_BLANK_LINE();
  }
  ReportLine().text(drawing_info_text(kSourceFormat)).blanks(1).text(source_format_name()).print();
  CPRINT_BLANK_LINE();
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  GET_EXTENTS(xmin, ymin, xmax, ymax);
  ReportLine().label(kDrawingDimensions).print();
  // Extents from (10, 20) to (50, 50) give 40 (W) by 30 (H). The size stays decimal in
  // architectural units too.
  ReportLine().value(xmax - xmin, 1, 0).text(" (W)  x  ").value(ymax - ymin, 1, 0).text(" (H)").print();
  // Mode 0 shows the report without offering a vertex list for export.
  int32_t mode = 0;
  DISPLAY_INFO(mode);
}
