#pragma once
// The font section of the drawing stream. It has no count of its own (the
// header's font count): for each font the file carries, in font order, a word
// count w = (L + 3) / 4 and w words of its bare name (L characters: upper
// case, no folder, no ".SYM"); after all names one kind word a font (4: a
// TrueType font). Block files of version 747 and older have no kind words.
#include <cstdint>

// Writes fonts 1..nfonts of the drawing that the font map (XJNFON) gives a
// file number.
void STORE_FONTS(int32_t& nfonts);
void STORE_FONTS_DF3(int32_t& nfonts);
// The font output map of the line-type writers: each font the file carries
// gets its file number (a duplicate font that of the font it duplicates),
// every other font 0.
void MAP_FONTS_OUT(int32_t& nfonts);
// Reads nfonts fonts: a font whose bare name the drawing has maps to that
// font and keeps the drawing's kind; any other is added (a full table of 120
// fonts maps it to font 1). Fills the reader's font map.
void READ_FONTS(int32_t& nfonts);
void READ_FONTS_DF3(int32_t& nfonts, int32_t& version);
