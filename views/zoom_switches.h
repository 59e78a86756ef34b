#pragma once
// The start-up zooms of the command line.

// Zooms to the view given by "/z=".
void ZOOM_STARTUP_VIEW();
// Zooms to the stored start-up view: a square about its centre (in the file's
// own coordinates) of its size.
void ZOOM_STARTUP_VIEW0();
// Zooms to the QA symbol named by "/zq=".
void ZOOM_TO_QS_SYM();
