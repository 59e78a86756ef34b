#include "database/layer_table.h"

#include <algorithm>
#include <cstring>

#include "database/upcalls.h"

XjLay0Block XJLAY0;

namespace {

// The 56-character field of a name as the table compares it: letters a..z
// folded to capitals, a shorter text padded with blanks.
struct FoldedName {
  char c[kLayerNameLength];
  explicit FoldedName(TextRef name) {
    std::memset(c, ' ', sizeof c);
    std::memcpy(c, name.data(), static_cast<size_t>(std::min(name.size(), kLayerNameLength)));
    for (char& ch : c)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  // Whether a stored 56-character name folds to this one; stops at the first
  // differing character, as most names differ early.
  bool matches(const char* stored) const {
    for (int32_t k = 0; k < kLayerNameLength; ++k) {
      char ch = stored[k];
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      if (ch != c[k]) return false;
    }
    return true;
  }
};

// -1 when no layer has the name, else 1 or 0 as its state entry is non-zero.
int32_t named_layer_state(const char* name) {
  FixedText<kLayerNameLength> field(name);
  int32_t i = IDX_LAYER(field);
  if (i == 0) return -1;
  int32_t* s = XJLAY0.state_entry(i);
  return s && *s != 0 ? 1 : 0;
}

// Cuts idx to the layer count and loads that layer into rec; a free slot (or
// an index below 1) sets idx to 0 and gives false.
bool load_used_layer(int32_t& idx, LayerRecord& rec) {
  idx = std::min(idx, XJLAY0.layer_count);
  if (!XJLAY0.slot_used(idx)) {
    idx = 0;
    return false;
  }
  read_layer_record(idx, rec);
  return true;
}

}  // namespace

void read_layer_record(int32_t i, LayerRecord& rec) { parray_get(XJLAY0.store, i, rec.data()); }

namespace {

constexpr int32_t kLayerPenWord = 15;    // LayerRecord::pen()
constexpr int32_t kLayerPropsWord = 16;  // LayerRecord::props()

// UNPACK_LAY_PROPS0 inline here: IGET_LAYTHK runs for every entity drawn
// with the layer's thickness.
inline void unpack_props(int32_t word) {
  XJLAY0.line_type = word / 512;
  XJLAY0.thickness = (word / 16) % 32;
  XJLAY0.state = word % 16;
}

// Word k of layer record i as read_layer_record() reads it, without copying
// the record when its page is there (the pen and properties are read for
// every entity drawn by layer).
int32_t read_layer_word(int32_t i, int32_t k) {
  const parray_header* h = XJLAY0.store;
  if (h != nullptr && i >= 0) {
    const uint32_t page = static_cast<uint32_t>(i) >> h->index_shift;
    if (page < h->page_count && h->pages[page] != nullptr) {
      int32_t word = 0;
      std::memcpy(&word,
                  h->pages[page] + (static_cast<uint32_t>(i) & h->index_mask) * h->element_size +
                      sizeof(int32_t) * static_cast<uint32_t>(k - 1),
                  sizeof word);
      return word;
    }
  }
  LayerRecord rec;
  read_layer_record(i, rec);
  return rec.word(k);
}

}  // namespace
void write_layer_record(int32_t i, LayerRecord& rec) { parray_put(XJLAY0.store, i, rec.data()); }

void INIT_LAYER_TABLE() {
  XJLAY0.matched_xref = 0;
  XJLAY0.xref_prefix_count = 0;
  if (XJLAY0.store) parray_free(XJLAY0.store);
  int32_t bytes = 64, per_page = 64, status = 0;
  parray_create(XJLAY0.store, bytes, per_page, status);
  XJLAY0.area.clear();
  XJLAY0.area.name().assign("0");
  XJLAY0.area.pen() = 1;
  XJLAY0.area.props() = kDefaultLayerProps;
  write_layer_record(1, XJLAY0.area);
  XJLAY0.current_layer = 1;
  XJLAY0.layer_count = 1;
  XJLAY0.page_number_key = 0;
  for (int32_t i = 1; i <= kLayerSlots; ++i) {
    XJLAY0.slot_map[i - 1] = i;
    XJLAY0.state_array[i - 1] = 0;
  }
  XJLAY0.state_array[0] = 1;
  XJLAY0.state = 1;
  XJLAY0.current_name.assign("0");
  XJLAY0.handled_name.assign("0");
}

int32_t IPACK_LAY_PROPS() { return XJLAY0.state + 16 * XJLAY0.thickness + 512 * XJLAY0.line_type; }

void PACK_LAY_PROPS() { XJLAY0.area.props() = IPACK_LAY_PROPS(); }

void UNPACK_LAY_PROPS0(int32_t& word) { unpack_props(word); }

int32_t ISEARCH_LAYER_NAMES(TextRef name, int32_t& length, int32_t& max) {
  FoldedName wanted(name);
  int32_t last = max == 0 ? XJLAY0.layer_count : std::min(XJLAY0.layer_count, max);
  LayerRecord rec;
  for (int32_t i = 1; i <= last; ++i) {
    if (!XJLAY0.slot_used(i)) continue;
    read_layer_record(i, rec);
    if (wanted.matches(rec.name().data())) return i;
  }
  return 0;
}

int32_t IDX_LAYER(TextRef name) {
  int32_t length = kLayerNameLength, all = 0;
  return ISEARCH_LAYER_NAMES(name, length, all);
}

void GET_LAYER_NAME(int32_t& idx, TextRef name) {
  LayerRecord rec;
  if (load_used_layer(idx, rec)) name.assign(rec.name().view());
}

void GET_LAYER_STATE(int32_t& idx, int32_t& state) {
  state = 1;
  LayerRecord rec;
  if (!load_used_layer(idx, rec)) return;
  UNPACK_LAY_PROPS0(rec.props());
  state = XJLAY0.state;
}

int32_t INQ_LAYER_ON(int32_t& idx) {
  const int32_t* s = XJLAY0.state_entry(idx < 1 ? 1 : idx);
  return s ? (*s & kLayerShown) : 0;
}

int32_t ITHLAYQ() { return XJLAY0.current_layer; }

int32_t NUM_UNPURGED_LAYERS() {
  int32_t n = 0;
  for (int32_t i = 1; i <= XJLAY0.layer_count; ++i)
    if (XJLAY0.slot_used(i)) ++n;
  return n;
}

// The lookups below read only layers of the table: an index beyond the count
// leaves the working fields as they are instead of filling them with zeros.
void GET_LAYPEN(int32_t& idx) {
  if (idx < 1 || idx > XJLAY0.layer_count) return;
  XJLAY0.area.pen() = read_layer_word(idx, kLayerPenWord);
}

int32_t IGET_LAYPEN(int32_t& idx) {
  GET_LAYPEN(idx);
  return XJLAY0.area.pen();
}

int32_t IGET_LAYTHK(int32_t& idx) {
  if (idx >= 1 && idx <= XJLAY0.layer_count) unpack_props(read_layer_word(idx, kLayerPropsWord));
  return XJLAY0.thickness;
}

int32_t INQ_MARKUP_LAYER_STATE() { return named_layer_state("_MARKUP"); }

int32_t MODEL_SPACE_INQ_MSPACE_LAYER_STATE() { return named_layer_state("_MODEL_SPACE"); }

int32_t IDX_MU_LAYER() { return markup_layer_index(); }

void SELECT_LAYER(int32_t& idx, int32_t& ierr) {
  ierr = 0;
  if (idx < 1 || idx > XJLAY0.layer_count) {
    ierr = -1;
    return;
  }
  XJLAY0.current_layer = idx;
  read_layer_record(idx, XJLAY0.area);
  XJLAY0.current_name.assign(XJLAY0.area.name().view());
  UNPACK_LAY_PROPS0(XJLAY0.area.props());
}

void SLAYER(int32_t& word) { XJLAY0.current_layer = IGETLAY(word); }

