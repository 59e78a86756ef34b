#pragma once
// The stroke-font loader: brings a font file into the font store (XJCMS1)
// unless it is the font already there.
//
// Font files ("name.SYM", found along the engine's folders) come in three
// kinds by their tag: "XJSQ"/"VDAT" (kind 0, sequential, big-endian words),
// "VTUF" (kind 2, indexed, stroke words big-endian) and "VTUC" (kind 3,
// indexed, all little-endian, entries as coordinate pairs). A file is checked
// before use: at most 128 characters (kind 0) or 65,504 (indexed), N >= 2,
// codes from 32, a stroke area of at most 1,048,576 words and every stroke
// pointer inside it.
#include <cstdint>

#include "runtime/fixed_text.h"

// The default and fallback font.
inline constexpr const char* kDefaultFontFile = "SIMPLEX_UF.SYM";

// Loads the font file name (read within its length). font: a number 1..120 of
// the drawing's font table, or 0 or less to take the number of the name
// (added to the table when new); a TrueType font (kind word 4) is stroked
// with the default font. A missing file falls back to the default font; a
// file that is not a font file, or whose read falls short, is reported
// (message 1085) and the default font is loaded in its place with error 1.
// Either way the store keeps the font under the name asked for, so asking
// again reads nothing. Out: error 0 when the font is in memory; font = the
// number used, or 0 when neither the font nor the default could be opened.
void SYMLDF(TextRef name, int32_t& error, int32_t& font);
// Read an open font file of kind 0, respectively kind 2 or 3, into the store;
// error 0 when all was read and the font passed its checks. The file is closed.
// A font read without fault is kept in memory, and the same file opened again
// unchanged gives the store what its read gave, without reading it.
void READ_SYM_DATA_00(int32_t& error);
void READ_SYM_DATA_01(int32_t& error);
// Forgets the name of the font in memory: the next SYMLDF brings its font
// into the store again (text/kept_fonts.h: from memory while its file is
// unchanged).
void forget_loaded_font();
