#pragma once
// The stroke-text services the line-type code draws its element texts with,
// and the switches that steer how a text is drawn.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "text/character_strokes.h"  // LINSTS, DRAWAS: the text pen primitives

struct TextDrawSwitches {
  int32_t ttf_mode = 0;                // 1: texts are drawn with TrueType faces
  int32_t boxed_text_mode = 0;         // 1: small texts are drawn as their boxes
  int32_t linetype_text = 0;           // 1: a line-type element text is being drawn
  int32_t keep_out_of_block_list = 0;  // 1: texts are not recorded into a block display list
};
extern TextDrawSwitches text_switches;

// Draws count characters of text at (x, y) in the current text state; width
// and height are the text's box (for the TrueType fit and the size tests).
void SYMDRW(TextRef text, int32_t& count, double& x, double& y, int32_t& code, double& width, double& height,
            int32_t& mode);
