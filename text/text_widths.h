#pragma once
// Text widths and placement: how wide and high a string is in the face that
// will draw it, the advance and origin offsets of single characters, the
// offset from a string's insertion point to its first character's origin,
// the transform from a text's local coordinates to drawing coordinates, the
// local frame of a symbol entity, and the view's plan rotation.
//
// Stroke-font quantities are hundredths of a font unit; results are drawing
// units: horizontal ones times the x step of the text state (which carries
// the width factor, so a negative factor mirrors), vertical ones times the y
// step. Texts are measured up to 256 characters.
#include <cstdint>

#include "runtime/fixed_text.h"

// The underscore's place in a font's character tables.
inline constexpr int32_t kUnderscoreIndex = '_' - 31;

// Width and height of text(1:n), in the stroke font or, when TrueType output
// draws it, in its TrueType face; prefer_stroke 1 keeps a font that is not a
// TrueType font in the stroke font even then. Removes over- and underline
// codes first (they have no width) and fills the layout record (XJPRTW).
void SYMWID(TextRef text, int32_t& n, double& width, double& height, int32_t& prefer_stroke);
// Whether SYMWID measures the text in force (text state XJCMS) in its
// TrueType face rather than in the stroke font in memory.
bool measured_in_truetype(int32_t prefer_stroke);
// The share of its strokes' own width that a text measured in strokes is
// stretched to along its line when it has no TrueType face to be measured
// by (1: none). The drawing of a framed mark-up text sets it while the texts
// of its block are drawn, so that texts whose face this run cannot have keep
// within the frame that the face's width made.
double& missing_face_stretch();
// Width and height in the loaded stroke font, with the character ends of the
// layout record; a stacked fraction counts its wider part and makes the
// string 2.333 heights high. An undefined character advances one height times
// the width factor.
void SYMWID_SYM(TextRef text, int32_t& n, double& width, double& height);
// Width in the TrueType face of the current font; height = text height.
void SYMWID_TTF(TextRef text, int32_t& n, double& width, double& height);
// The advance of the first character (a "\U+hhhh" code counts as one) and
// the number of text characters it takes (1 or 7).
void SYMWD1(TextRef text, int32_t& n, double& width, int32_t& length);
// The origin offsets (hundredths) of character index k; 0 unless it exists.
void SYMRF1(int32_t& k, int32_t& x, int32_t& y);
// Offset from the insertion point to the origin of the first character,
// before obliquing and rotation.
void SYMSTA(TextRef text, int32_t& n, double& x, double& y);
// A local point (relative to the insertion point) to a turned offset:
// obliqued, then rotated unless the text is not rotated. The outputs may be
// the inputs.
void SYMTRA(double& x, double& y, double& x_out, double& y_out);
// The local frame of symbol n from its record: options 1 and -1 for texts
// (a block reference keeps its frame), 9 for any symbol; other options do
// nothing.
void VTSYM(int32_t& n, int32_t& option);
void VTSYM_0(double& x, double& y, double& z, double& angle1, double& angle2, double& angle3);
// The view's plan rotation in degrees.
void GROTAN(double& angle);
// The TrueType reference of the text being drawn: negative keeps it in the
// stroke font.
int32_t INQ_TTF_THIS_TEXT(int32_t& font, double& height);
