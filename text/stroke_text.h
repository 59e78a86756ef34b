#pragma once
// The text drawing driver: draws one string whose properties are in the text
// state (XJCMS) and whose stroke font is loaded, either handed to the
// TrueType output or stroked from the font: justified, with stacked
// fractions, raised and lowered runs, substitutes for missing characters and
// the string's over- and underlines. Texts too small to see are skipped, small
// ones drawn as their box.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "text/character_strokes.h"  // LINSTS, DRAWAS: the text pen primitives

struct TextDrawSwitches {
  int32_t linetype_text = 0;           // 1: a line-type element text is being drawn (never boxed)
  int32_t keep_out_of_block_list = 0;  // 1: texts are not recorded into a block display list
};
extern TextDrawSwitches text_switches;

// When set, told of every text SYMDRW is given, before it is drawn (tests
// follow the texts that line types and symbols hand over).
using TextDrawObserver = void (*)(TextRef text, int32_t n, double x, double y, double width, double height);
extern TextDrawObserver text_draw_observer;

// Draws n characters of text (n <= 0 draws nothing) at the insertion point
// (x, y, z); width and height are the string's extents as SYMWID measured
// them just before (its layout record is the one the justification and the
// lines use). stop = the redraw-interrupt flag of the poll after the text.
void SYMDRW(TextRef text, int32_t& n, double& x, double& y, double& z, double& width, double& height,
            int32_t& stop);
// Strokes a string whose start point (x, y, z) is already justified, with its
// over- and underlines.
void SYMDRW_CORE(TextRef text, int32_t& n, double& x, double& y, double& z);
// The character loop: transform 1 takes offsets through the text transform
// (obliquing, rotation); (x, y) is the pen, advanced by every character.
void SYMDRW_CORE_LOOP(TextRef text, int32_t& n, int32_t& transform, double& x, double& y);
// The TrueType hand-off: the code-free text of n characters, split into lines
// at the character 127, drawn with the face of the text state's font at
// (x, y, z) of the symbol frame, fitted to width (drawing units).
void SYMDRW_TTF(TextRef text, int32_t& n, double& x, double& y, double& z, double& width);
