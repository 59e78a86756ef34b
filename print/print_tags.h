#pragma once
// Print tags: up to twelve lines of text printed on every printer page
// (headings, footers, stamps, margin notes, a text across the page), each
// with its own face, size, style, colour, alignment and position. They are
// kept in section "PrintTags" of the main ini, or of printcmd.ini for a
// print with the command settings when its "PrintTagsThisFile" is not 0.
// A tag's text is a field expression evaluated when the page prints, so
// "$(getvar,dwgname)" prints the drawing's name.
//
// Keys of the tag with key character c ("T", "H", "0" .. "9"): c (enable),
// "line" c (text), "font" c, "align" c, "pos" c, "size" c, "bold" c,
// "italic" c, "underline" c, "rgb" c ("red,green,blue").
#include <cstdint>
#include <string>

// Tag numbers -2 ("T"), -1 ("H") and 0 .. 9.
inline constexpr int32_t kFirstPrintTag = -2, kLastPrintTag = 9;

struct PrintTag {
  std::string text;                  // evaluated (or raw) text
  std::string face = "Courier New";  // at most 31 characters
  int32_t align = 0;                 // text alignment flags: 0 left, 2 right, 6 centre, 256 right-to-left
  int32_t pos = 0;                   // 0 top, 1 bottom, 2 left edge, other < 1000 right edge, >= 1000 centre turned
  int32_t size = 14;                 // points; 0 or less: the face's default height
  int32_t bold = 0, italic = 0, underline = 0;
  int32_t red = 0, green = 0, blue = 0;
};

// The key character of a tag number ('\0' for a number that is no tag).
char print_tag_key(int32_t number);
// Makes the tags file and section current: printcmd.ini's when
// command_settings is 1 and its "PrintTagsThisFile" is not 0, else the
// main ini's.
void select_tags_ini(int32_t command_settings);
// Reads tag number's keys into tag: returns the enable value (0: the tag is
// not drawn; the other keys are then not read). With raw 0 the text is
// evaluated as a field expression within its bounded area.
int32_t read_print_tag(int32_t command_settings, int32_t number, PrintTag& tag, int32_t raw);
// The angle (degrees, counter-clockwise) of a tag at position pos.
int32_t print_tag_angle(int32_t pos);
// The alignment as drawn: a value whose three low bits read 1 counts as
// centred (1 becomes 6).
int32_t print_tag_alignment(int32_t align);
// Where tag number's reference point goes on a printable area of w × h
// pixels for a text of extent cx × cy (y downwards from the top edge).
void place_print_tag(int32_t number, int32_t align, int32_t pos, int32_t w, int32_t h, int32_t cx, int32_t cy,
                     int32_t& x, int32_t& y);
// Draws one tag on the current printer page.
void draw_print_tag(int32_t number, const PrintTag& tag);
// Engine entry: the page's clip removed, every enabled tag with a text drawn
// on the current printer page, in the order -2, -1, 0 .. 9.
void print_tags_on_page();
