// PROVISIONAL: import/ stand-in: the import's external references, header, tables, block files, paper space and first view replace it.
// The least of these steps that a read needs: the reference scan opens the
// drawing (no reference is translated), the header and tables are read by the
// reader without being kept, the block files, paper space and the first view
// are not made yet.
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "database/layer_table.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/import_steps.h"

void TRANSLATE_XREFS(int32_t& options, int32_t& status) {
  reset_xref_and_temp_state();
  // The scan of the main drawing: with no reference to translate the file
  // stays open for the read that follows.
  DXF.file_open = 0;
  OPEN_DXF_DWG_FOR_READ(options, status);
  if (status != 0) {
    status = 1;
    return;
  }
  DXF.file_open = 1;
}

void STORE_XREF(int32_t&) {}

void READ_HEADER_SECTION(int32_t& error) {
  double extmin[3], extmax[3], limits[4], plimits[4], ltscale = 1, ucs_angle = 0, ucsydir[3], dimlfac = 1;
  int32_t attmode = 0, limits_valid = 0, plimits_valid = 0, version = 0, psltscale = 0, lunits = 0, luprec = 0,
          fillmode = 0, status = 0;
  read_header_vars(extmin, extmax, limits, plimits, ltscale, ucs_angle, ucsydir, attmode, limits_valid,
                   plimits_valid, version, psltscale, lunits, luprec, fillmode, dimlfac, status);
  error = 0;
}

void READ_TABLES_SECTION(int32_t& error) {
  int32_t a = 0, status = 1;
  read_tables(a, status);
  error = status == 2 ? 2 : 0;
}

void SET_LARGE_VALUES_OFFSET() {}

void SET_DEFAULT_LAYER() {
  int32_t layer = 1, ierr = 0;
  SELECT_LAYER(layer, ierr);
}

void MAKE_DF3_SUBDIR(int32_t& error) { error = 0; }
void RESOLVE_PSPACE_MSPACE() {}
void SET_ACTIVE_VIEW(double&, int32_t&) {}
double active_viewport_twist() { return 0.0; }
void ZOOM_ACTIVE_WINDOW() {}
void DEL_DUMMY_NGA_PT() { DXF.nga_point = 0; }
void TRACE_HYPERLINK_ENTS() {}
