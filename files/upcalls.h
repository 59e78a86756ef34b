#pragma once
// Routines that the native drawing files call in folders above them. Each is
// defined by the folder that owns it (which includes this header, so the
// signatures stay one); tests of files/ link fakes from files/fakes/.
#include <cstdint>

// ---- drawing import (import/) ----
// The layer mode of the DXF/DWG import (2: every entity read makes its layer
// the current layer).
int32_t import_layer_mode();
// Circle extents from points in the circle's own frame (set up by CIRTRA),
// widened into ext in world coordinates: the full circle about the centre,
// the arc from start to end (counter-clockwise) with the quadrant points it
// passes, and one point of an ellipse's box.
void CIRCLE_EXTENTS(double& cx, double& cy, double& cz, double& r, double* ext);
void ARC_EXTENTS(double& cx, double& cy, double& cz, double& sx, double& sy, double& ex, double& ey,
                 double& r, double* ext);
void STO_ELIPS_PT_TO_EXT(double& x, double& y, double& z, double* ext);

// ---- mark-up and QA symbols (markup/) ----
// 1 while the engine extracts a mark-up text from a block file.
int32_t markup_text_extraction();
// The text being extracted for the Edit Text dialog: its height and bits 0-15
// of its code word; the text itself is in string slot 4.
void set_text_edit_source(double& height, int32_t& code_half);

// ---- documents and settings (documents/) ----
// The flag the layout display sets while a layout is being shown; the layer
// reader clears it once it has added the mark-up layer.
int32_t& showing_layout_flag();
