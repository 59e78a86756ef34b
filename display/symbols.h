#pragma once
// Symbols: texts, block references, raster images and PDF pages. XJWS1 (one
// symbol of any kind) and DRAW_SYMBOL_REF_PT are declared with the
// database's upcalls; the redraw's passes in redraw.h.
#include <cstdint>

#include "runtime/fixed_text.h"

// A symbol's extents word below this is unset.
inline constexpr double kUnsetBelow = -1e13;

// The symbol walker of the explode command: texts font by font, block
// references and PDF pages in the first font pass; at least one pass.
void XJWSY(int32_t& first, int32_t& last, int32_t& stop);
// One raster image (only its turned frame while selections are highlighted).
void XJWS1_BITMAP(int32_t& n);
// One block reference with its pen; the polyline buffer flushed after it.
void XJWS1_REFSYM(int32_t& n, int32_t& stop, int32_t& status);
// One text: its properties, mirrored text put right, its font (status: the
// loader's error when neither its stroke font nor the default can be had; it
// is then shown in its TrueType face, the stroke font in memory or as its box
// fitted into its stored extents, and keeps them), fitted texts, box and
// extents, tiny text as a box, else the text driver.
void XJWS1_XJSYM(int32_t& n, int32_t& stop, int32_t& status);
// The box of text(1:length) measured w by h, placed at (x, y, z): extents
// (xmax, xmin, ymax, ymin, zmax, zmin), the four corners (x values, then y
// values) and the box origin (bx, by), in the text's frame.
void SYMBOX(TextRef text, int32_t& length, double& h, double& w, double& x, double& y, double& z, double* extents,
            double* corners, double& bx, double& by);
// Extents from the symbol frame to drawing coordinates.
void SYMADJ(double* extents);

// Block-reference and raster-image drawing, by their own drawers.
void DRAW_REFSYM(int32_t& n, int32_t& stop, int32_t& status);

// XJWS1 and DRAW_REFSYM of a symbol (n > 0) that the caller has just loaded
// into the symbol buffer, with nothing since that loads or writes a symbol:
// its load is not repeated.
void draw_loaded_symbol(int32_t& n, int32_t& mode, int32_t& stop);
void draw_loaded_reference(int32_t& n, int32_t& stop, int32_t& status);
void DRAW_BITMAP(int32_t& n);
