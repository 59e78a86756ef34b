#pragma once
// The layer table: up to 4095 layers, each a 64-byte record (a 56-character
// name, a pen and a properties word) in a paged record store, element i being
// layer i. Beside the records the table keeps the current layer and its
// working copy, a state array that the display reads for every entity without
// loading a record, the saved on/off map, the sorted name order of the Layers
// dialog and the external-reference prefixes met in layer names.
//
// Names are stored with the case given; every lookup folds a..z to capitals
// and compares all 56 characters. The properties word packs the state bits
// (1 shown, 2 locked, 4 frozen, 8 not printed), the thickness index and the
// line-type index: state + 16 x thickness + 512 x line type.
//
// The packed attribute word of an entity holds its layer in 12 bits, so a
// layer index must stay below 4096: a layer that would get a higher index is
// refused with a message. Every access to the per-layer arrays is checked
// against 1..4096.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"
#include "runtime/word_record.h"

inline constexpr int32_t kLayerSlots = 4096;       // entries of the per-layer arrays
inline constexpr int32_t kMaxLayerIndex = 4095;    // highest index the 12-bit layer field holds
inline constexpr int32_t kLayerNameLength = 56;
inline constexpr int32_t kLayerNameWords = 14;
inline constexpr int32_t kXrefPrefixSlots = 32;
inline constexpr int32_t kXrefPrefixLength = 32;
inline constexpr int32_t kDefaultLayerProps = 529;  // shown, thickness 1, line type 1
inline constexpr int32_t kMaxLayerPen = 3995;
inline constexpr int32_t kMaxLayerLineType = 9;
inline constexpr int32_t kMaxLayerThickness = 12;

// Layer state bits.
inline constexpr int32_t kLayerShown = 1;
inline constexpr int32_t kLayerLocked = 2;
inline constexpr int32_t kLayerFrozen = 4;
inline constexpr int32_t kLayerNotPrinted = 8;

// One layer: words 1-14 the name (4 characters a word, first character in the
// lowest byte), word 15 the pen, word 16 the properties word.
struct LayerRecord : WordRecord<16> {
  TextRef name() { return TextRef(reinterpret_cast<char*>(w), kLayerNameLength); }
  int32_t& pen() { return word(15); }
  int32_t& props() { return word(16); }
};
static_assert(sizeof(LayerRecord) == 64);

struct XjLay0Block {
  // Numeric part.
  parray_header* store = nullptr;   // layer records
  int32_t layer_count = 1;          // highest layer index in use
  int32_t page_number_key = 0;      // attribute key of "V_PAGE", 0 = not registered
  int32_t current_layer = 1;        // current layer
  int32_t append_mode = 0;          // layer-append mode of the layer routines (0 = neutral)
  LayerRecord area;                 // working copy of a layer record
  int32_t line_type = 0;            // unpacked fields of the last layer handled
  int32_t thickness = 0;
  int32_t state = 1;
  int32_t ref_attribute_word = 0;   // attribute word of the block reference being drawn
  int32_t saved_map_flag = 0;       // 1 while a saved on/off map waits to be restored
  int32_t xref_name_length = 0;     // trimmed length of the matched xref name
  int32_t matched_xref = 0;         // xref whose layers are being matched, 0 = none
  int32_t xref_prefix_count = 0;    // entries used in the prefix table
  int32_t no_print_flag = 0;        // 1 while printing has switched not-printed layers off
  int32_t state_array[kLayerSlots] = {1};  // state of layer i at [i - 1]
  int32_t renumber_map[kLayerSlots] = {};  // file layer number to table index while reading
  int32_t slot_map[kLayerSlots] = {1};     // i while slot i holds a layer, 0 while free
  int32_t sorted[kLayerSlots] = {};        // sorted position to layer index
  // Character part.
  FixedText<kLayerNameLength> current_name;  // name of the current layer as last selected
  FixedText<kLayerNameLength> handled_name;  // name of the layer last checked or added
  FixedText<kLayerSlots> saved_map;          // " " off, "!" on, per layer
  FixedText<kLayerSlots> use_map;            // layers that carry entities (block files)
  FixedText<kXrefPrefixLength> xref_prefixes[kXrefPrefixSlots];
  FixedText<kXrefPrefixLength> matched_xref_name;

  // Checked access to the per-layer arrays: null outside 1..4096.
  int32_t* state_entry(int32_t i) { return in_slots(i) ? &state_array[i - 1] : nullptr; }
  int32_t* slot_entry(int32_t i) { return in_slots(i) ? &slot_map[i - 1] : nullptr; }
  int32_t* sorted_entry(int32_t i) { return in_slots(i) ? &sorted[i - 1] : nullptr; }
  char* saved_map_entry(int32_t i) { return in_slots(i) ? &saved_map.c[i - 1] : nullptr; }
  // 1 when i is a layer index of the table (1..layer count).
  bool in_table(int32_t i) const { return i >= 1 && i <= layer_count; }
  static bool in_slots(int32_t i) { return i >= 1 && i <= kLayerSlots; }
  // 1 when slot i (1..count) holds a layer.
  bool slot_used(int32_t i) { return i >= 1 && i <= layer_count && in_slots(i) && slot_map[i - 1] != 0; }
};
extern XjLay0Block XJLAY0;

// Resets the layer table for a new drawing (the clear of the database calls
// it): a new store holding the single layer "0" (pen 1, properties 529),
// current layer 1, every slot its own index, state entries 0 but layer 1,
// no matched xref and no prefixes, page-number key 0.
void INIT_LAYER_TABLE();

// Loads layer i's record into rec / stores rec as layer i.
void read_layer_record(int32_t i, LayerRecord& rec);
void write_layer_record(int32_t i, LayerRecord& rec);

// Properties word.
int32_t IPACK_LAY_PROPS();
void PACK_LAY_PROPS();
void UNPACK_LAY_PROPS0(int32_t& word);

// Lookups. Names are 56-character fields (a shorter text counts as padded
// with blanks); length is the caller's meaningful length and does not narrow
// the comparison.
int32_t ISEARCH_LAYER_NAMES(TextRef name, int32_t& length, int32_t& max);
int32_t IDX_LAYER(TextRef name);
void GET_LAYER_NAME(int32_t& idx, TextRef name);
void GET_LAYER_STATE(int32_t& idx, int32_t& state);
int32_t INQ_LAYER_ON(int32_t& idx);
int32_t ITHLAYQ();
int32_t NUM_UNPURGED_LAYERS();
void GET_LAYPEN(int32_t& idx);
int32_t IGET_LAYPEN(int32_t& idx);
int32_t IGET_LAYTHK(int32_t& idx);
int32_t INQ_MARKUP_LAYER_STATE();
int32_t MODEL_SPACE_INQ_MSPACE_LAYER_STATE();
int32_t IDX_MU_LAYER();

// Selecting and adding.
void SELECT_LAYER(int32_t& idx, int32_t& ierr);
void SLAYER(int32_t& word);
void CHK_LAY_NAM(TextRef name, int32_t& mode, int32_t& new_layer);
void CHK_LAY_NAM_FAST0(TextRef name);
void ADD_CHANGE_LAYER(int32_t& idx, TextRef name, int32_t& pen, int32_t& thickness, int32_t& line_type,
                      int32_t& on, int32_t& lock);
void XJSLAY();
void ADD_MARKUP_LAYER(int32_t& idx);
void CHECK_IF_IS_MARKUP_LAY(int32_t& idx, TextRef name);
void CHECK_IS_XREF_LAY(TextRef name);
void INIT_PAGENUM_NGA();
