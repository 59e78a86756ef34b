#pragma once
// Paper space after a read: the model space is inserted into each viewport of
// a layout as a reference symbol, scaled, turned and clipped to the viewport;
// a viewport that freezes layers shows a model sub-drawing of its own
// without those layers.
#include <cstdint>

#include <string>

#include "runtime/fixed_text.h"

// The viewport sub-drawing of table entry v (from 1): viewports of one layout
// that freeze the same set share one; each new set takes the session's next
// number n, named n (8 characters) in VPORTSk.DTA, k = (n - 1) / 240 + 1.
void GET_VPORT_REFNAM(TextRef file, TextRef name, int32_t& v);
// Where the model goes for table entry v: insertion point, the three scales
// and the three rotation angles (degrees; the twist added to the first);
// skip 1 when the model-to-paper ratio lies outside [1e-6, 1e20].
void CALC_INSERT_PARAMS(int32_t& v, double* point, double* scales, double* angles, int32_t& skip);
// The reference name that shows the model in table entry v: the work
// folder's VIEWHIST, "|" and the slot number; for a viewport that freezes
// layers its viewport sub-drawing file, "|" and its name.
std::string GET_INSERT_REFNAM(int32_t& v);
// The viewport of table entry v onto reference symbol n: its clip word (the
// frame entity, or 60,000,000: the rectangle) and its paper rectangle.
void STORE_VIEWPORT_PARAMS(int32_t& v, int32_t& n);
// The model as a reference symbol on that layer in table entry v's viewport;
// the symbol's number, 0 when none was made (ratio unusable, store full).
int32_t INSERT_MODEL_IN_VIEWPORT(int32_t& v, int32_t layer);

// After the read of a drawing with layouts (not while a reference is
// translated, nor in a merge): the model space into VIEWHIST.DTA, the display
// flags of the slot (5 saved in model space, 7 on a layout, 0 with nothing
// to show), the view of the active viewport, and the viewport sub-drawings.
void STORE_PSPACE_AND_VPORTS();
// Display scale 1, the header's line-type scale, then the model sub-drawing.
void SAVE_MSPACE_SUBD();
// Each viewport that shows the model and freezes layers: the model without
// those layers (block references exploded) into its viewport sub-drawing; a
// set shared by several viewports is written once. The model is read back.
void WRITE_VPORTS_W_FROZEN_LAYERS();
void WRITE_VPORT_W_FROZEN_LAYERS(int32_t& v);
// Every layout with a viewport gets the model inserted into each viewport
// that shows it (layer "_MODEL_SPACE", made for the first); afterwards the
// database holds the sub-drawing the session shows.
void CREATE_LAYOUTS();
void INSERT_MODEL_IN_LAYOUT(int32_t& layout);
