// PROVISIONAL: import/ stand-in: the import's external references and paper space replace it.
// The least of these steps that a read needs: the reference scan opens the
// drawing (no reference is translated), paper space is not made yet.
#include "dwgread/reader_settings.h"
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

void RESOLVE_PSPACE_MSPACE() {}
