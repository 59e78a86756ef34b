#pragma once
// Numbering for saving: the counters saved around a write, a plane's fill
// word in the file's symbol numbers, the font maps of a write, and the section messages.
#include <cstdint>

// A text height smaller than this (in size) is none.
inline constexpr double kNoHeight = 1e-20;

// Mode 1 saves the live counts and highest numbers of the seven kinds of
// XJCONT into READWRT; any other mode restores them.
void STONUM(int32_t& mode);
// The fill word with a symbol fill (code 1000 + symbol) in the file's symbol
// numbers; a symbol that is not written (and the bare code 1000, which names
// none) gives fill code 0. Codes below 1000 are kept.
void GCOSTR(int32_t& word, int32_t& out);
// Builds the font map of a drawing file for fonts 1..n (n in: the font count;
// out: the fonts the file carries). Font 1 and every font that a text uses or
// that was loaded are considered; a font whose name is blank is not written.
// Each name considered is reduced in the font table to the bare font name
// (cut at the first "." of its file name, no stored folder, upper case), and
// a font equal to an earlier one maps to minus that font's file number.
void XJNFON(int32_t& n);
// The same for a block file: only the fonts of the texts of the current
// addition, font 1 not forced.
void XJNFON_DF3(int32_t& n);
// Unless a DXF or DWG file is being read or written: text id, a blank and
// "filed" on the message line.
void FILED_MSG(int32_t& id);
