#pragma once
// Mark-up text blocks: the lines of a staged text (or one label line) with
// an optional blank background and border, written as a "_V_W_T" block file
// and inserted as one reference on the mark-up layer.
#include <cstdint>

// INSERT_MARKUP_TEXT (the reader's upcalls) and ADD_MARKUP_TEXT_BLOCK (the
// measurement labels' upcalls) build whole text blocks.
void MARKUP_TEXT_BLOCK_START();
void MARKUP_TEXT_BLOCK_END();
// Background and border of the box grown by the margin (a quarter of it, an
// eighth on PDF and raster documents, without a border); kind 1 takes the
// dimension pens; plane is the reserved background plane.
void ADD_MU_TEXT_BG_BORD(double& x1, double& y1, double& x2, double& y2, double& margin, int32_t& kind,
                         int32_t& blank, int32_t& border, int32_t& plane);
// A line entity between two points at z = 0.
void MU_ADD_LINE(double& x1, double& y1, double& x2, double& y2);
// The reference to the last text block: mode 1 in place of the edited text,
// 2 placed once, 0 placed again and again until the user ends.
void MARKUP_TEXT_INSERT(int32_t& mode, double& scale, int32_t& symbol, int32_t& key, int32_t& blank,
                        int32_t& border, double& angle);
void MU_TEXT_INSERT_HARD(int32_t& symbol, double& x, double& y, int32_t& key, int32_t& blank, int32_t& border,
                         double& angle, int32_t& pen);
// Removes the edited text for good; p its insertion point.
void DELETE_TEXT_BEING_EDITTED(double* p);
// Lets the user drag symbol |n| to its place (prompt mode 1: 1182, else
// 1181); a symbol made for the placement (n negative) is taken back when the
// user ends.
void PLACE_SYM(int32_t& n, int32_t& key, int32_t& spare, int32_t& prompt_mode);
