#pragma once
// The paper area of an exact-scale print: the printed area (pages × scale ×
// usable paper) placed on the drawing as the window that is printed, by hand
// (a frame that follows the cursor, fixed by a click and confirmed), or
// centred on the range for a print that nobody places.
#include <cstdint>

// Places the paper area with its centre on the centre of the settings'
// range and keeps it as the stored window.
void place_paper_area_centred();
// The user places the frame: (x1, y1) the located corner, (x2, y2) the far
// one. status 0 accepted, 1 ended with the right button or Esc, 2 back to
// the print options (also when the frame cannot be placed at this zoom), 3
// cancelled. direct_print 1 (placed from inside the options dialog) offers
// no "Options" in the confirmation, whose "Cancel" then gives 2.
void VBOX_PAPER_AREA(double& x1, double& y1, double& x2, double& y2, int32_t& status);
// status 2 after the message when a frame of w × h drawing units cannot be
// placed at the view's zoom (it reaches beyond the pixel range, or is
// smaller than two pixels), else 0.
void TEST_PRN_TOO_CLOSE(double& w, double& h, int32_t& status);
// The placed frame with its corner mark, drawn in XOR (twice erases it).
void LBOX_PAPER_AREA(double& x1, double& y1, double& x2, double& y2);
// The outline of the print range the options chose, drawn in XOR.
void DRAW_OUTLINE_PRN_RANGE();
// Whether the paper area is placed from inside the options dialog (the
// "NewPrint" setting of the run).
void set_paper_area_direct_print(int32_t direct);
