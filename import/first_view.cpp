// The first view after a read: what the user sees first of a drawing just
// read — the layout it was saved on, its extents, its limits, its start-up
// view, a named view or QA symbol asked for on the command line, or the
// window of its active viewport. Drawing to the window, suspended while the
// drawing was read, resumes here.
#include "display/upcalls.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "import/dxf_state.h"
#include "import/import_state.h"
#include "import/import_steps.h"
#include "import/tables_section.h"
#include "import/upcalls.h"

namespace {
// Zoom modes of a read ("ZoomCad", or the command line's start-up request).
constexpr int32_t kZoomActiveView = 0, kZoomExtents = 1, kZoomLimits = 2, kZoomStartupView = 3, kZoomNamedView = 4,
                  kZoomQaSymbol = 5;

// The fit to the whole drawing: drawn, or only set where the window is never
// shown (the image save and the print draw views of their own).
void fit_whole_drawing() {
  if (first_view_unseen() != 0) {
    ZOOM_ALL_UNDRAWN();
    return;
  }
  int32_t fit = -1;
  XJZOOM(fit);
}
}  // namespace

void ZOOM_ACTIVE_WINDOW() {
  if (DXFXREFS.translating != 0) return;
  if (DXF.active_view_present != 0) {
    ZOOM_INITIAL_VIEW();
    return;
  }
  if (DXFXREFS.waiting == 0 && DXFXREFS.translated == 0) {
    int32_t resume = 0;
    SET_NO_DRA_W(resume);
  }
  fit_whole_drawing();
}

void ZOOM_INITIAL_VIEW() {
  const bool suspended = import_display_state.no_draw != 0;
  int32_t resume = 0;
  SET_NO_DRA_W(resume);
  if ((current_session_display_flags() & 2) != 0) {
    // Paper space: when no layout got the model inserted, the database
    // still holds the model space, and the layout shown is read back from
    // its sub-drawing.
    // A drawing saved on a layout that already shows the model in its
    // viewports first shows that layout's whole sheet (its limits), as its
    // image and its print do; the first Zoom All still takes the sheet too.
    if (suspended && session_model_layouts(IDX_CUR_HIST()) == 0) LOAD_VW_PSPACE_SUBD();
    else if (acad_layout_pending() != 0) ZOOM_LIMITS();
  } else if (DXF.zoom_mode == kZoomLimits || IS_ACAD_LAYOUT() != 0) {
    ZOOM_LIMITS();
  } else if (DXF.zoom_mode == kZoomExtents) {
    fit_whole_drawing();
  } else if (DXF.zoom_mode == kZoomStartupView) {
    ZOOM_STARTUP_VIEW();
  } else if (DXF.zoom_mode == kZoomNamedView) {
    goto_named_view_arg();
  } else if (DXF.zoom_mode == kZoomQaSymbol) {
    ZOOM_TO_QS_SYM();
  } else if (DXF.active_view_present != 0 && DXFVPORT.height > 0.0) {
    // The active viewport's window, widened by its aspect ratio.
    const double half_height = DXFVPORT.height / 2.0;
    const double half_width = half_height * (DXFVPORT.aspect > 0.0 ? DXFVPORT.aspect : 1.0);
    // The centre is given from the viewport's target. A 3-D view puts the
    // target at the origin of the view; a plan view shows the drawing's own
    // coordinates, so the target is added.
    double cx = DXFVPORT.centre[0], cy = DXFVPORT.centre[1];
    if (XJM11.view_mode == 0) {
      cx += DXFVPORT.target[0];
      cy += DXFVPORT.target[1];
    }
    double x1 = cx - half_width, x2 = cx + half_width;
    double y1 = cy - half_height, y2 = cy + half_height;
    int32_t mode = 1;
    OPWIN(x1, y1, x2, y2, mode);
    mark_current_layout_viewed();
  } else {
    fit_whole_drawing();
  }
  clear_zoom_switch();
}
