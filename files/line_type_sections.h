#pragma once
// The line-type section of the drawing stream: a count, then one 256-word
// record a line type, exactly as the line-type table holds it. Line types
// 1..17 are built in and never written; the k-th record written has file
// number 17 + k. Simple line types come first, then those made of component
// line types, so every component refers to a file number already given.
#include <cstdint>

// Words of a line-type record that the sections read and change beyond those
// the line-type table names: the component line types of a line type made of
// parallel lines (their number is word 256), and the limits of the record.
inline constexpr int32_t kComponentWord = 145;
inline constexpr int32_t kMaxComponents = 16;
inline constexpr int32_t kMaxShapeElements = 14;

// Drawing files: every defined line type from slot 18 on (nall of the
// writers' use list; the count written is the number of records written).
// Shape fonts are written as the file's font numbers (the font output map).
void STORE_LINTYPS(int32_t& nall, int32_t& nused);
// Block files: only the line types that the block's entities use (nused);
// shape fonts are written as the drawing numbers them.
void STORE_LINE_TYPES_DF3(int32_t& nall, int32_t& nused);
// Reads the section: each record is found by name among the line types that
// existed before the read (the existing definition is kept) or added; the
// line-type map gives, per file number, the slot (0: the table was full, the
// entities of that line type are drawn continuous). n: the records read.
// Into a drawing without entities the built-in repeat lengths are set first.
void READ_LINTYPS(int32_t& n);
// As READ_LINTYPS; every slot the block file names is kept in later use lists.
void READ_LINE_TYPES_DF3(int32_t& n);
// Fixes up the n line types just read that this read added: components
// become slots, shape fonts the drawing's font numbers (loaded when new).
void UPDATE_LINTYP_FONTS(int32_t& n);
void UPD_LINTYP_FONTS_DF3(int32_t& n);
