// PROVISIONAL: text/ stand-in: the folder's own routines replace it.
#pragma once
// The current line state for the next entity.
//
// Least form holding what the packed-word builders and the line
// widths use, until the line state is built; its full XJCML replaces this one.
#include <cstdint>

struct XjCmlBlock {
  double lt_scale = 1.0;          // global line-type scale
  int32_t pen_requested = 1;
  int32_t pen = 1;                // current pen; negative = invisible
  int32_t ltype_requested = 0;
  int32_t ltype = 0;              // current line-type index, from 0
  int32_t thick_requested = 0;
  int32_t thick = 0;              // current thickness index, from 0
  int32_t pen_width_index = 0;    // 0..31, set by LINWDS, corrected by SETLWD
  int32_t line_ref = 0;           // line-reference switch (LINREF)
};
extern XjCmlBlock XJCML;
