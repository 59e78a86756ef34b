#pragma once
// The maps between the loaded drawing's table numbers (layers, line types,
// fonts) and the consecutive numbers a drawing or block file uses, and the
// counters saved around a write.
//
// READWRT belongs to the writers (and holds the line-type map the readers
// share); UWRITE_COM to the readers. Every map is indexed from 1 and every
// access is checked: a number outside a map reads 0.
#include <cstdint>

inline constexpr int32_t kMapLayers = 4096;
inline constexpr int32_t kMapLineTypes = 2048;
inline constexpr int32_t kMapFonts = 120;
inline constexpr int32_t kBuiltInLineTypes = 17;  // line types 1..17 are never written
inline constexpr int32_t kContinuousLineType = 0;  // what an unmapped line type becomes

struct ReadWrtBlock {
  int32_t saved_count[7] = {};    // live counts of the seven kinds (STONUM)
  int32_t saved_highest[7] = {};  // highest numbers of the seven kinds
  int32_t layer_map[kMapLayers] = {};        // drawing layer slot -> file number
  int32_t font_map[kMapFonts] = {};          // drawing font -> file font (< 0: duplicate of -k)
  int32_t font_out_map[kMapFonts] = {};      // drawing font -> file font of line-type shapes
  int32_t line_type_map[kMapLineTypes] = {}; // writing: slot -> file number; reading: file number -> slot
};
extern ReadWrtBlock READWRT;

struct UwriteComBlock {
  int32_t layer_map[kMapLayers] = {};  // file layer -> drawing layer slot
  int32_t font_map[kMapFonts] = {};    // file font -> drawing font
  int32_t fonts_renumbered = 0;        // 1 when any file font maps to another number
  int32_t new_font[kMapFonts] = {};    // 1 when file font i was added as a new font
};
extern UwriteComBlock UWRITE_COM;

// Checked map access (1-based): 0 outside the map; a write outside is dropped.
int32_t map_entry(const int32_t* map, int32_t size, int32_t i);
void set_map_entry(int32_t* map, int32_t size, int32_t i, int32_t value);

// The attribute word as a file carries it: a line type of 18 or more through
// the writer's line-type map, the layer through its layer map.
int32_t file_attribute_word(int32_t word);

// Maps one entity's pen and attribute words read from a file onto the
// loaded drawing's tables (kind 1 lines, 0 curves, circles and planes, 2
// symbols).
void REPACK_NSTLAY(int32_t& pen, int32_t& attribute, int32_t& kind);
