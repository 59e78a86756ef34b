#pragma once
// The paper area of an exact-scale print: the printed area (pages × scale ×
// usable paper) placed on the drawing as the window that is printed.

// Places the paper area with its centre on the centre of the settings'
// range and keeps it as the stored window.
void place_paper_area_centred();
// Places the paper area on the drawing as the print window; status 0 when
// it was accepted.
void VBOX_PAPER_AREA(int32_t& status);
