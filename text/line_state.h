#pragma once
// The current line state (XJCML): the line type, thickness and pen that the
// next entity is drawn with, resolved from its pen word and attribute word,
// and the switches that change how the following lines are drawn.
//
// Thickness codes: 0..31 index the pen-width table (10 solid lines, 24
// construction lines), 30 by layer, 31 by block, 32 and above draw nothing.
// Pens: 4022 by layer, 4023 by block; a resolved pen above 3996 becomes 7.
#include <cstdint>

// The thickness code of construction lines.
inline constexpr int32_t kConstructionLine = 24;

struct XjCmlBlock {
  double lt_scale = 1.0;          // line-type unit: dash patterns are multiplied by it
  int32_t pattern_ltype = 0;      // line type whose dash pattern is set up; 0 none
  int32_t pen_requested = 1;      // drawing pen for new work
  int32_t pen = 1;                // current pen (colour index); negative = invisible
  int32_t ltype_requested = 0;    // drawing line type for new work
  int32_t ltype = 0;              // current line-type index, from 0
  int32_t thick_requested = 0;    // drawing thickness code for new work
  int32_t thick = 0;              // current thickness code
  int32_t pen_width_index = 0;    // 0..31, set by LINWDS, corrected by SETLWD
  int32_t line_ref = 0;           // construction-line suppression (LINREF)
  int32_t block_thick = 0;        // what by block (31) resolves to in a reference
  int32_t projected = 0;          // 1: the line's ends are in view coordinates
  int32_t layer_thick_override = 0;
  int32_t layer_pen_override = 7;
  int32_t highlight = 0;          // nonzero: everything in the highlight colour -2
  int32_t block_pen = 7;          // what by block (4023) resolves to in a reference
};
extern XjCmlBlock XJCML;

// The pen table: pen p (0..3999) is drawn with colour index pens[p].
inline constexpr int32_t kPenTableSize = 4000;
struct XjNpenBlock {
  int32_t pens[kPenTableSize] = {};
};
extern XjNpenBlock XJNPEN;

void LINSNT2(int32_t& pen_word, int32_t& attr_word);
void LINENQ(int32_t& mode, int32_t& ltype);
int32_t IHARD_PEN(int32_t& pen, int32_t& attr_word);
int32_t IHARD_LINETH(int32_t& thick, int32_t& attr_word);
void SOLIDL(int32_t& code);
void LNTHIN();
void LINREF(int32_t& flag);
void LINCU0();
void LINUNI(double& scale);
void LINCON(int32_t& mode);
int32_t LINCOQ();
int32_t LINETH_TO_IDX0(int32_t& code);
int32_t IDX0_TO_LINETH(int32_t& pos);
