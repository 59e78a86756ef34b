#pragma once
// View > Rotate: drawings, plots and rasters turn their plan view by a
// quarter turn (a plot's sheets together); a PDF document turns its page and
// moves every point and symbol with it, so mark-ups stay on the paper where
// they were. ROTVIEW (view_commands.h), ROTVIEW_CORE (import/upcalls.h),
// GET_VIEW_ROT and GET_VIEW_ROT_IMAGE (display/upcalls.h) are declared with
// their callers.
#include <cstdint>

// Rotation of a drawing: the sheets of its group turn together when they
// shared one rotation (asking first when "RotateAllPages" is 0 and no_ask 0).
void DRWGS_ROTVIEW(int32_t& degrees, int32_t& no_ask);
// Turns the page of a PDF document by 90, 180 or 270 degrees counter-clockwise.
void PDF_ROTVIEW(int32_t& degrees);

// Moves every point and turns every symbol but the PDF page by the quarter
// turn; width and height are those of the page after the turn.
void ROT_NON_PDF_ENTS(int32_t& degrees, int32_t& pdf_symbol, double& width, double& height);
void ROT_POINTS(int32_t& degrees, double& width, double& height);
void ROT_SYMBOLS(int32_t& degrees, double& width, double& height, int32_t& pdf_symbol);
// A position on the page turned by 90, 180 or 270 degrees; other angles
// leave it.
void UPDATE_XY(int32_t& degrees, double& x, double& y, double& width, double& height);
// A block reference's angle in degrees turned, within -180..180.
double UPDATE_ANGLE(int32_t& degrees, double& angle);
// A text's packed rotation word turned.
int32_t IUPDATE_NCS(int32_t& degrees, int32_t& word);

// Around the writing of a PDF document's mark-up edits: the points and
// symbols go back to the page's unrotated frame, and afterwards to the
// page's rotation again.
void PRE_SAVE_PDF_MU_EDITS();
void POST_SAVE_PDF_MU_EDITS();
