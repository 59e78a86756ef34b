#pragma once
// The mark-up settings of section "Markup" of the user ini: text size, the
// border and background of mark-up texts, the six mark-up and dimension pens
// (an active set the engine has been given and a working set the settings
// dialogs edit), the arrowhead and the wipe-out frames; the dimension-text
// flag; the mark-up text height.
#include <cstdint>

struct MarkupPens {
  int32_t pen = 1, text_pen = 1, text_bg = 2;  // 0 as background: none
  int32_t dim_pen = 1, dim_text_pen = 1, dim_text_bg = 0;
};

struct MarkupSettings {
  int32_t text_size_auto = 1;                  // 1: the text height follows the view
  int32_t text_size_adjust = 1;                // automatic height: 0 small, 1 medium, 2 large
  double text_size = 8.0;                      // fixed height in drawing units
  double auto_heights[3] = {8.0, 16.0, 24.0};  // automatic heights in pixels
  int32_t border = 0, blank_background = 0;
  MarkupPens active, working;
  int32_t draw_frames = 0;
  int32_t dimension_text = 0;  // 1 while a dimension text is being made
};
extern MarkupSettings markup_settings;

// DrawFrames set and written to section "Markup" of the user ini.
void store_draw_frames(int32_t& flag);
// Border and blank background of mark-up texts; by label kind (0 mark-up
// text, 1 dimension, 2 path, 3 area: the measurement settings).
int32_t get_markup_border();
void set_markup_border(int32_t on);
int32_t get_markup_blank_bg();
void set_markup_blank_bg(int32_t on);
int32_t get_text_border_for(int32_t& kind);
int32_t get_text_blank_bg_for(int32_t& kind);
// The active text pen; the active mark-up, text and text background pens
// set and given to the engine (an edit takes the edited text's pens).
int32_t get_markup_text_pen();
void set_markup_pens(int32_t& pen, int32_t& text_pen, int32_t& text_bg);
// The active pens go to the engine: mark-up pens, then dimension pens.
void apply_markup_dim_pens();
// The automatic text height: the pixel height in drawing units times the
// chosen pixel count (an unknown choice counts as medium).
double auto_markup_text_height();
int32_t dimension_text_pen();
int32_t dimension_text_background();
int32_t dimension_text_flag();
