#pragma once
// The start-up zooms of the command line.

// Zooms to the view given by "/z=".
void ZOOM_STARTUP_VIEW();
// Zooms to the stored start-up view: a square about its centre (in the file's
// own coordinates) of its size.
void ZOOM_STARTUP_VIEW0();
// Makes the square of the side size about (x, y), in the file's own
// coordinates, the start-up view.
void set_startup_view(double x, double y, double size);
// Zooms to the QA symbol whose number "/zq=" gave (string slot 1): a square
// of the symbol's size times the QA zoom factor about its middle, widened to
// take in the point it refers to; the extents, and the not-found flag, when
// no QA symbol shows that number.
void ZOOM_TO_QS_SYM();
