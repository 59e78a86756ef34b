/*
 * Writes and reads the layer section: a count, then 16 words for each layer. The writers number
 * the layers they write from 1 and note slot to file number in READWRT.layer_map; the readers find
 * or create each layer and note file number to layer in UWRITE_COM.layer_map. A record is read
 * into the working record XJLAY0.area, where the lookups by name find it, and they leave their
 * result in XJLAY0.current_layer.
 */
#include "files/layer_sections.h"

#include <algorithm>

#include "database/counters.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "files/record_layer.h"
#include "files/table_maps.h"
#include "files/upcalls.h"
#include "files/word_streams.h"
#include "runtime/engine_trace.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/packed_words.h"

namespace {

constexpr int32_t kLayerWords = 16;
constexpr int32_t kBlankWord = 0x20202020;

// number is the caller's running count and must start at 0; it is raised before use, so the first
// layer written gets file number 1.
void write_layer(const WordStream& s, int32_t slot, int32_t& number) {
  ++number;
  set_map_entry(READWRT.layer_map, kMapLayers, slot, number);
  LayerRecord rec;
  read_layer_record(slot, rec);
  for (int32_t w = 1; w <= kLayerWords; ++w) s.put(rec.word(w));
}

// Reads one layer record into the working record of the layer table and
// unpacks its properties; false once the read has failed.
bool read_layer(const WordStream& s) {
  for (int32_t w = 1; w <= kLayerWords; ++w) XJLAY0.area.word(w) = s.get();
  // The words are already in the working record when the failure is noticed, so after false its
  // content must not be used.
  if (record_read_failed()) return false;
  UNPACK_LAY_PROPS0(XJLAY0.area.props());
  return true;
}

void map_layer(int32_t i, int32_t layer) {
  if (i <= kMapLayers)
    set_map_entry(UWRITE_COM.layer_map, kMapLayers, i, layer);
  else
    ctrace_printf("layer section: file layer %d beyond the layer map, dropped\n", i);
}

}  // namespace

void STORE_LAYERS() {
  const WordStream& s = kDrawingStream;
  std::fill(std::begin(READWRT.layer_map), std::end(READWRT.layer_map), 0);
  // The count goes out ahead of the records, so it must equal the number of used slots the loop
  // below writes, or a reader would lose its place.
  s.put(NUM_UNPURGED_LAYERS());
  int32_t number = 0;
  for (int32_t slot = 1; slot <= XJLAY0.layer_count; ++slot)
    if (XJLAY0.slot_used(slot)) write_layer(s, slot, number);
}

void STORE_LAYERS_DF3(int32_t& n) {
  const WordStream& s = kBlockStream;
  std::fill(std::begin(READWRT.layer_map), std::end(READWRT.layer_map), 0);
  int32_t number = 0;
  for (int32_t slot = 1; slot <= XJLAY0.layer_count && slot <= kLayerSlots; ++slot)
    if (XJLAY0.slot_used(slot) && XJLAY0.use_map.c[slot - 1] == '!') ++number;
  // n serves only this check; the count written is the one found here, since it must match the
  // records that follow. Both loops therefore need the same test of slot and use mark.
  if (number != n) ctrace_printf("STORE_LAYERS_DF3: %d layers in use, %d announced\n", number, n);
  s.put(number);
  number = 0;
  for (int32_t slot = 1; slot <= XJLAY0.layer_count && slot <= kLayerSlots; ++slot)
    if (XJLAY0.slot_used(slot) && XJLAY0.use_map.c[slot - 1] == '!') write_layer(s, slot, number);
  if (number == 0) {
    FixedText<20> why("WHY ?? NL .EQ. 0");
    WRT_S(why);
  }
}

void READ_LAYERS(int32_t& current_layer) {
  const WordStream& s = kDrawingStream;
  const int32_t n = s.get();
  const bool in_reference = IN_REFSYM() != 0;
  const int32_t layer_before = XJLAY0.current_layer;
  // A drawing read into an empty drawing replaces its layers; a reference
  // read for a host never does, whether or not the host has entities yet.
  const bool loading = !in_reference && NOENTI() == 1 && n >= 1;
  if (loading) {
    INIT_LAYER_TABLE();
    // With the count back at 0, the file's layers fill the table from its start.
    XJLAY0.layer_count = 0;
  }
  for (int32_t i = 1; i <= n; ++i) {
    if (!read_layer(s)) break;
    if (i > kMapLayers) {
      // The record has been read in full by now, so the stream stays in step; the layer is not
      // created, and later records are handled the same way.
      map_layer(i, 0);
      continue;
    }
    TextRef name = XJLAY0.area.name();
    if (in_reference) {
      int32_t mode = 2, created = 0;
      CHK_LAY_NAM(name, mode, created);
    } else {
      // current_layer is a number in the file's own count, so it is compared with i and not with a
      // slot.
      if (loading && i == current_layer) {
        int32_t pen = XJLAY0.area.pen();
        int32_t props = XJLAY0.area.props();
        // Line type and thickness are packed one higher than their value, and a packed 0 also
        // gives 0. For props = 1587, 1587 / 512 = 3 gives line type 2, and 1587 / 16 = 99, 99 % 32
        // = 3 gives thickness 2.
        int32_t line_type = std::max(props / 512 - 1, 0);
        int32_t thickness = std::max((props / 16) % 32 - 1, 0);
        set_current_line_state(pen, line_type, thickness);
      }
      CHK_LAY_NAM_FAST0(name);
    }
    // Either lookup has left the layer it found or made in current_layer, so this must come before
    // anything else selects a layer.
    map_layer(i, XJLAY0.current_layer);
  }
  if (XJLAY0.layer_count < 1) INIT_LAYER_TABLE();  // a file without layers keeps layer "0"
  if (showing_layout_flag() != 0 && INQ_MARKUP_LAYER_STATE() == -1) {
    int32_t markup = 0, off = 0;
    ADD_MARKUP_LAYER(markup);
    IDX_ACTIVATE_LAY(markup, off);
    // Clearing the flag keeps the next read from adding the mark-up layer again on its account.
    showing_layout_flag() = 0;
  }
  if (in_reference) XJLAY0.current_layer = layer_before;
  int32_t first = 1, ierr = 0;
  SELECT_LAYER(first, ierr);
}

void READ_LAYERS_DF3() {
  const WordStream& s = kBlockStream;
  const int32_t n = s.get();
  const int32_t layer_before = XJLAY0.current_layer;
  if (n == 0) {
    // Files of the original program carry one blank record after a count of 0.
    if (s.get() == kBlankWord) {
      // The test has already taken the first of the 16 blank words, so 15 are left to skip. Any
      // other word belongs to what follows and is put back.
      for (int32_t w = 2; w <= kLayerWords; ++w) s.get();
    } else {
      unget_word();
    }
  }
  for (int32_t i = 1; i <= n; ++i) {
    if (!read_layer(s)) break;
    if (i > kMapLayers) {
      map_layer(i, 0);
      continue;
    }
    TextRef name = XJLAY0.area.name();
    // The layer is looked for in three steps, and a result below 1 passes on to the next: layer
    // "0" goes to the layer of the reference's attribute word, then a matched reference may map to
    // a host layer, and last the name is found or created.
    int32_t layer = 0;
    if (name.trimmed() == "0") layer = IGETLAY(XJLAY0.ref_attribute_word);
    if (layer < 1 && XJLAY0.matched_xref != 0) {
      int32_t host = 0;
      MAP_XREF_LAY_IN(host);
      if (host > 0) layer = host;
    }
    if (layer < 1) {
      int32_t mode = 2, created = 0;
      CHK_LAY_NAM(name, mode, created);
      layer = XJLAY0.current_layer;
    }
    map_layer(i, layer);
  }
  // CHK_LAY_NAM moves the current layer, so a block read for a reference puts back the one saved
  // at the start.
  if (IN_REFSYM() != 0) XJLAY0.current_layer = layer_before;
}
