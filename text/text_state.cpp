#include "text/text_state.h"

#include <cmath>

#include "database/font_table.h"
#include "database/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "text/font_loader.h"
#include "text/font_store.h"
#include "text/text_widths.h"

XjCmsBlock XJCMS;

namespace {
constexpr double kNotRotatedTolerance = 0.0001;
}

void SYMSIZ(double& height) {
  XJCMS.unit = height / static_cast<double>(XJCMS.font_units - 1);
  XJCMS.y_step = XJCMS.unit * 0.01;
  XJCMS.x_step = std::fabs(XJCMS.y_step) * XJCMS.width_factor * XJCMS.stroke_stretch;
}

void SYMAN1(double& sine, double& cosine) {
  XJCMS.sine = sine;
  XJCMS.cosine = cosine;
  XJCMS.not_rotated = std::fabs(cosine - 1.0) < kNotRotatedTolerance ? 1 : 0;
}

void SYMSET(int32_t& font, int32_t& justification, double& cosine, double& sine, double& height,
            double& width_factor, double& obliquing) {
  XJCMS.font_number = font;
  XJCMS.justification = justification;
  XJCMS.cosine = cosine;
  XJCMS.sine = sine;
  XJCMS.height = height;
  XJCMS.width_factor = width_factor;
  XJCMS.stroke_stretch = 1.0;
  XJCMS.obliquing = obliquing;
  SYMSIZ(height);
  SYMAN1(sine, cosine);
}

void SYMFST() {
  XJCMS.font_number = 0;
  forget_loaded_font();
}

void CHECK_SUSPEND_TTF() {
  if (INQ_TTF_THIS_TEXT(XJCMS.font_number, XJCMS.height) >= 0) return;
  int32_t suspend = 1;
  SUSPEND_TTF(suspend);
}

int32_t IRJ_CONV(int32_t& code, double& offset) {
  if (code <= 2)
    offset = 0.0;
  else if (code <= 5)
    offset = 0.5 * XJCMS.height;
  else
    offset = XJCMS.height;
  return code % 3;
}

// The engine's text initialisation (through the database clear): the text
// state's starting values, an empty font store, no font remembered and no
// font of the table used.
void reset_text_state() {
  XJCMS = XjCmsBlock{};
  clear_font_store();
  forget_loaded_font();
  for (int32_t& used : XJFONT.used) used = 0;
}

// The path of TTF.INI that the engine's start-up found (slot 1; blank when
// not found), kept in the font table for the TrueType output.
void set_ttf_ini_path() { XJFONT.ttf_ini_path.assign(get_cstring(1)); }
