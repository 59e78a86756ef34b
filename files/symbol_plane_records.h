#pragma once
// The symbol (kind 5: texts, block references, raster images, PDF pages) and
// plane (kind 6: filled polygons, hatched areas, wipe-outs) records of the
// drawing stream. Drawing files (.DTA) use the U stream, block files (_DF3)
// the V stream. Points and entities are numbered as the point and line records
// number them: written through the renumbering maps of condensing, read back
// after the numbers in use before the read (XJLAST).
//
// A symbol record: 5, its string length L (1..256), the attribute word with
// its layer mapped, the code word (a text's font slot renumbered), the
// rotation word, the pen word, record word 7, the two point words, record
// words 10 to 49, the six extents (drawing files only), then the string in
// (L - 1) / 4 + 1 words.
//
// A plane record: 6, pen word, attribute word, fill word, point, hatch angle
// word, record word 1 (not in files of version 742), three axis angles, the
// tag 2 and the hatch scale when it is not 1.0, the tag 3 and the pattern
// lines of a hatch that stores its own, 0, the boundary words, 0.
#include <cstdint>

// Writes the i-th symbol of the file: symbol NEWS1(i) (nothing when there is
// none). The block-file writer writes symbol i itself while the drawing keeps
// an explicit draw order.
void STORE_SYM(int32_t& i);
void STORE_SYM_DF3(int32_t& i);
// Symbol n (its number in the database, not a position after condensing)
// into the block stream.
void store_block_symbol(int32_t n);
// Writes plane n, or nothing when it is not written (dropped by condensing,
// removed, or without boundary).
void STORE_PLANE(int32_t& n);
void STORE_PLANE_DF3(int32_t& n);

// Read one symbol record from its length word on (the kind word has been
// read). A length word of 0, below 0 or above 256 is a damaged record: the
// stream is put into its failed state (every later word -999) and ierr is 1.
void READ_SYM(int32_t& ierr);
void READ_SYM_DF3(int32_t& ierr);
// Read one plane record from its pen word on. largest_scale scales the hatch
// scale; bulge_mirror inverts the bulges of the boundary. The block-file
// reader, while a mark-up text is extracted, adds no plane and raises
// plane_count instead.
void READ_PLANE(int32_t& version, int32_t& bulge_mirror, double& largest_scale);
void READ_PLANE_DF3(int32_t& version, int32_t& bulge_mirror, double& largest_scale, int32_t& plane_count);

// The most boundary words one plane may have; a longer boundary is read and
// the plane dropped.
inline constexpr int32_t kMaxPlaneBoundaryWords = 288000;
