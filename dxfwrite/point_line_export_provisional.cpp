// PROVISIONAL: dxfwrite/ stand-in: the point and line export with the saved
// view and header variables (the next issue: mark-up lines and points with
// their attributes in the edit file) replaces this file. Until then a point
// or line that would have to be written is traced and fails the save, so
// that no save drops mark-ups unnoticed; the viewport and header steps write
// nothing.
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/kind_writers.h"
#include "runtime/trace.h"

void DXFOUT_POINTS() {
  if (DXFOUT.output_points != 1) return;
  int32_t kind = 1, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  for (int32_t n = first; n <= last; ++n) {
    int32_t number = n;
    if (NEW_PT(number) == 0) continue;
    ctrace_printf("DXFOUT_POINTS: point %d not written yet\n", n);
    fail_export("a point cannot be written yet");
    return;
  }
}

void DXFOUT_LINES() {
  int32_t kind = 2, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  for (int32_t n = first; n <= last; ++n) {
    int32_t number = n;
    if (NEW_LN(number) == 0) continue;
    NSTLIN(number);
    if (entity_passes_filters(XJLLAY.pen_word, XJLLAY.layer_word) == 0) continue;
    ctrace_printf("DXFOUT_LINES: line %d not written yet\n", n);
    fail_export("a line cannot be written yet");
    return;
  }
}

void DXFOUT_VPORT_TABLES() {}
void DXFOUT_HEADER_VARS() {}
