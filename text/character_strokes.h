#pragma once
// Character strokes: the character drawer walks a character's stroke entries
// in the loaded stroke font and draws them with the kernel's pen at the
// character's origin, scaled by the steps of the text state and, with the
// transform flag, obliqued and rotated (SYMTRA). Arc entries go to the arc
// drawer (SYMCIR). Strokes may be clipped at a polygon (plane labels, text
// fills): the clip polygon lies in the shared point buffer, and pieces whose
// midpoints fall outside it are not drawn.
#include <cstdint>

#include "database/upcalls.h"
#include "graphics/direct_draws.h"

// The text clip (global data block XJCLIP): the clip polygon's vertex count
// (0 = clipping off) and the clip margin in drawing units: a segment shorter
// than it is not cut, only tested by its midpoint.
struct XjClipBlock {
  int32_t vertices = 0;
  double margin = 0.0;
};
extern XjClipBlock XJCLIP;

// Draws character index k (1..65504) with its origin at (x, y, z) in the
// current symbol frame; x and y become the origin of the next character. An
// undefined character draws nothing and advances one text height times the
// width factor. The character goes to the device as one polyline.
void SYMDR1(int32_t& k, double& x, double& y, double& z, int32_t& transform);
// The characters of one text, drawn one after another by the text driver.
// A character whose strokes went straight to the pixels, with no arc of the
// font among them, changes nothing that decides whether and how strokes go
// there: while nothing else is drawn or set between two characters, the
// next one keeps the state the first took.
struct CharacterRun {
  bool holds = false;  // the state in run holds for the next character
  DirectPixelRun run;
  int32_t frame = -1;  // how the symbol frame maps the characters' points, once known
  bool clipped = false;  // the engine clips each draw (see begin_clipped_pixel_run())
};
// SYMDR1 of a character of the run (see CharacterRun).
void draw_text_character(int32_t& k, double& x, double& y, double& z, int32_t& transform, CharacterRun& chars);
// One arc entry: its centre (x code, y; their magnitudes unless the arc
// marker was set, which is cleared), then start and end from the next two
// entries; drawn through SYMCIR, after which the pen stands at the end, which
// becomes the previous point.
void DRAW_SYM_ARC(int32_t& x_code, int32_t& y, int32_t& marker, int32_t& x_offset, int32_t& y_offset, double& x,
                  double& ys, double& z, int32_t& transform, double& previous_x, double& previous_y,
                  int32_t& segments, int32_t& mode);
// The segment (x1, y1)-(x2, y2) at z = 0: with clipping off a line-typed
// (draw option 0) or solid line, started first when new_line is 1; with
// clipping on cut at the clip polygon, the pieces inside drawn, each clipped
// stroke starting a new line.
void DRWLNS(double& x1, double& y1, double& x2, double& y2, int32_t& new_line);
// Pen primitives of text strokes: the point goes through the symbol frame,
// then to the kernel (move, solid draw) or the line drawing (line start,
// line-typed draw at z = 0).
void MOVEAS(double& x, double& y, double& z);
void DRAWAS(double& x, double& y, double& z);
void LINSTS(double& x, double& y, double& z);
void DRAWL3_S(double& x, double& y, double& z);
// SYMCLI (declared with the database's upcalls, which the clear calls):
// stroke clipping on with the clip polygon's vertex count, off with 0.
// 1 when the line weight of the current thickness index exceeds 0.65 mm.
void CHECK_BOLD(int32_t& bold);
