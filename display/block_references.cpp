// The block-reference drawer: DRAW_REFSYM and the finding, opening and caching
// of definitions by name.
#include "display/block_references.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/text_store.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/font_table.h"
#include "database/layer_table.h"
#include "database/name_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/block_display_lists.h"
#include "display/raster_images.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "display/upcalls.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "runtime/char_words.h"
#include "runtime/engine_data_files.h"
#include "runtime/int_stacks.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/text_entities.h"
#include "text/upcalls.h"

XjBlckBlock XJBLCK;
RefDrawBlock REFDRAW;
RefNameBlock REFNAM;

namespace {

constexpr int32_t kBlockFileKind = 3;    // UFLDTA: ".DF3"
constexpr int32_t kDrawingFileKind = 1;  // UFLDTA: ".DTA"
constexpr int32_t kCacheSlotWord = kBlockNameWords + 1;
constexpr int32_t kSymbolWords = 61;
// The name of a mark-up text block begins so.
constexpr std::string_view kMarkupTextBlockPrefix = "_V_W_T";

// The record caches of the block list's entries, by the slot an entry names.
// The list owns them: every cache made since the list was last emptied is
// freed with it, and those still held when the program ends are freed then.
// Only the list holds a cache once the current entry moves on (and an entry
// the block list could not keep is never found again), so a vector dropped
// at the end without freeing them would lose every one of them.
struct RecordCacheList {
  std::vector<parray_header*> caches;
  RecordCacheList() = default;
  RecordCacheList(const RecordCacheList&) = delete;
  RecordCacheList& operator=(const RecordCacheList&) = delete;
  ~RecordCacheList() {
    for (parray_header*& cache : caches) parray_free(cache);
    caches.clear();
    XJBLCK.record_cache = nullptr;
  }
};

std::vector<parray_header*>& record_caches() {
  static RecordCacheList list;
  return list.caches;
}

// The placements of the references drawn (what VTRANS and TRMMAX computed
// from their own values), by symbol number, so that the next redraw copies
// them; each is used only for the values it came from. They are kept in
// blocks that never move, so that making the first ones of a drawing copies
// none of those made before.
struct Placements {
  static constexpr size_t kMaxKept = size_t{1} << 20;
  static constexpr size_t kBlock = 1024;
  std::vector<int32_t> slot;  // by symbol number: 1 + index of the kept one, or 0
  std::vector<std::unique_ptr<PlacementMemo[]>> blocks;
  size_t count = 0;
  PlacementMemo& kept(size_t k) { return blocks[k / kBlock][k % kBlock]; }
};

Placements& placements() {
  static Placements p;
  return p;
}

// The placement kept for symbol i (made on first use); null when no more are
// kept. While drawing is suspended none is made: the import draws each
// reference once to the unseen view, for its extents, and placements kept
// from there (430 bytes a reference) would add to the memory held while the
// drawing kit's records are still there; the first view drawn makes them.
PlacementMemo* placement_memo(int32_t i) {
  Placements& p = placements();
  if (i < 1) return nullptr;
  const size_t at = static_cast<size_t>(i);
  if (at < p.slot.size() && p.slot[at] != 0) return &p.kept(static_cast<size_t>(p.slot[at] - 1));
  if (p.count >= Placements::kMaxKept || image_drawing_suspended() != 0) return nullptr;
  if (at >= p.slot.size()) p.slot.resize(std::max(at + 1, 2 * p.slot.size()), 0);
  if (p.count % Placements::kBlock == 0) p.blocks.push_back(std::make_unique<PlacementMemo[]>(Placements::kBlock));
  PlacementMemo* made = &p.kept(p.count);
  p.slot[at] = static_cast<int32_t>(++p.count);
  return made;
}

struct BlockEntry {
  int32_t w[kBlockEntryBytes / 4] = {};
  TextRef name() { return TextRef(reinterpret_cast<char*>(w), kBlockNameWords * 4); }
  int32_t& cache_slot() { return w[kCacheSlotWord - 1]; }
};

void read_entry(int32_t index, BlockEntry& e) {
  int32_t i = index;
  parray_get(XJBLCK.block_list, i, e.w);
}

void write_entry(int32_t index, BlockEntry& e) {
  int32_t i = index;
  parray_put(XJBLCK.block_list, i, e.w);
}

// The bytes of block list entry index in its page, or null where read_entry
// would not copy them from a page (no list, no page yet): every reference
// drawn looks its block up, and the lookup reads entries in place instead of
// copying each whole.
const unsigned char* entry_in_place(int32_t index) {
  const parray_header* h = XJBLCK.block_list;
  if (h == nullptr || index < 0 || h->element_size != kBlockEntryBytes) return nullptr;
  const uint32_t page = static_cast<uint32_t>(index) >> h->index_shift;
  if (page >= h->page_count) return nullptr;
  return h->pages[page] + (static_cast<uint32_t>(index) & h->index_mask) * kBlockEntryBytes;
}

// The cache slot of entry index, as read_entry gives it.
int32_t entry_cache_slot(int32_t index) {
  if (const unsigned char* at = entry_in_place(index)) {
    int32_t slot = 0;
    std::memcpy(&slot, at + (kCacheSlotWord - 1) * 4, sizeof slot);
    return slot;
  }
  BlockEntry e;
  read_entry(index, e);
  return e.cache_slot();
}

// Whether entry index holds the name key (the entry's name words), as
// read_entry and a comparison of its name give.
bool entry_named(int32_t index, std::string_view key) {
  if (const unsigned char* at = entry_in_place(index))
    return key.size() == kBlockNameWords * 4 && std::memcmp(at, key.data(), key.size()) == 0;
  BlockEntry e;
  read_entry(index, e);
  return e.name().view() == key;
}

void start_read(int32_t& i, int32_t& kind, int32_t& status, const FixedText<256>*& upper, bool& in_buffer);
// What a reference's placement saves: the symbol as it was and the view's
// matrices (kept by the caller between the set and the restore).
struct ReferenceSave {
  int32_t words[kSymbolWords];
  PlacementSave placement;
  bool saved = false;
};
// The symbol's words kept are the whole symbol, so that a restore needs none
// of the symbol as stored.
static_assert(sizeof(ReferenceSave::words) == sizeof(SymbolRecord::w));
bool reference_transform(int32_t& i, int32_t mode, bool in_buffer, bool store, ReferenceSave* keep = nullptr,
                         bool extents_only = false);
struct NameParts;
void start_read_df3(int32_t& i, int32_t& status, bool& opened, const NameParts* parts);
void check_block_name(std::string_view name, const FixedText<256>* given_upper);
void draw_reference(int32_t& n, int32_t& stop, int32_t& status, bool loaded);

bool is_reference_code(int32_t code) { return code == kCodeInsert || code == -kCodeInsert; }

bool extents_unset(const double* e) { return e[0] < e[1] || e[2] < e[3]; }

// The entry the last lookup made is taken out again (its definition could not
// be opened), so that the next draw of the name looks for its file again.
void drop_new_entry() {
  std::vector<parray_header*>& caches = record_caches();
  if (!caches.empty()) {
    parray_free(caches.back());
    caches.pop_back();
  }
  XJBLCK.record_cache = nullptr;
  --XJBLCK.block_count;
  XJBLCK.block_state = 0;
  XJBLCK.block_index = 0;
  XJBLCK.cur_block_name.assign("");
}

// The guard against a definition that holds itself: a name already being
// drawn further out, or a nesting deeper than the name stack holds, is
// refused (with a trace line).
bool refused_by_nesting(const FixedText<256>& name) {
  const int32_t depth = REFSTACK.depth;
  if (depth < 0 || depth >= kRefStackDepth) {
    ctrace_printf("DRAW_REFSYM: %s nests deeper than %d references; not drawn\n", name.str().c_str(),
                  kRefStackDepth);
    return true;
  }
  for (int32_t k = 0; k < depth; ++k) {
    if (REFSTACK.names[k].view() == name.view()) {
      ctrace_printf("DRAW_REFSYM: %s is already being drawn further out; not drawn again\n", name.str().c_str());
      return true;
    }
  }
  return false;
}

// The name in capitals (a..z only, as CONVERT_UPPER does), blank-padded.
// The whole buffer is converted: the blanks after the name stay blanks, so
// there is no need to find where the name ends first.
FixedText<256> upper_name(std::string_view text) {
  FixedText<256> name;
  const size_t n = std::min(static_cast<size_t>(text.size()), sizeof name.c);
  const char* from = text.data();
  for (size_t k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(from[k]);
    name.c[k] = static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 32 : 0));
  }
  return name;
}

bool flags_force_file() {
  return XJBLCK.block_cache_off != 0 || XJDMOD.sym_mode != 0 || block_build_running() != 0 ||
         export_running() != 0 || XJBLCK.ref_nested != 0;
}

// The view's part of a display list's key: what the drawing routines take
// from the view when they decide how to draw (scale, rotation, 3-D view,
// output target and clip window, line and colour modes, and whether a print
// runs: curves are cut finer for paper). The view's offset is
// not part of it: a list holds values in the definition's coordinates, which
// the replay maps to pixels again.
// The values go into the key as whole arrays: a key is made for every
// reference drawn.
void add_block_list_view_key(BlockListKey& key) {
  const double view[] = {XJGSCA.SX, XJGSCA.SY, XJGSCA.LTSCAL, XJGROT.ROTANG, double(XJGROT.IROT),
                         double(XJM11.view_mode), double(IGETVP()), XJCLPX.XMAXP, XJCLPX.XMINP, XJCLPX.YMAXP,
                         XJCLPX.YMINP, double(XJMCDP.IVWID), double(XJMCDP.IVHGT), double(MODLIN()),
                         double(XJFCIR.ISELHL), double(XJCML.highlight), double(G_DRAWING_MARKUPS()),
                         double(XJMODX.ttf_mode), arc_coarseness(), display_scale_unit(), double(print_running())};
  key.append(view);
  key.append(XJM11.view_matrix);
}

// The reference's part: the block entry, and the reference's layer, pens,
// scales, angles and line-type scales, which the definition's drawing takes
// over (entities on layer 0 and by layer or by block).
void add_block_list_reference_key(BlockListKey& key) {
  const SymbolRecord& r = XJTEXT.rec;
  const double reference[] = {double(XJBLCK.block_index), double(r.word(symbol_word::kLayer)),
                              double(r.word(symbol_word::kPen)), double(XJLAY0.ref_attribute_word),
                              double(XJCML.block_pen), double(XJCML.block_thick), double(XJCML.layer_pen_override),
                              double(XJCML.layer_thick_override), r.dbl(symbol_word::kSize2),
                              r.dbl(symbol_word::kSize1), r.dbl(symbol_word::kScale3), r.dbl(symbol_word::kAngles),
                              r.dbl(symbol_word::kAngles + 2), r.dbl(symbol_word::kAngles + 4),
                              r.dbl(symbol_word::kSpare40), REFDRAW.ref_scale, XJCONT.lt_scale, XJCML.lt_scale};
  key.append(reference);
}

// A top-level reference of a block kept in the block list, drawn to the view
// or an image in the usual way, can be recorded and replayed.
bool display_list_allowed(bool clip_set) {
  const int32_t state = XJBLCK.block_state;
  int32_t ask = -1;
  return (state == 1 || state == -1) && XJBLCK.block_index > 0 && !flags_force_file() && !clip_set &&
         IN_REFSYM() == 1 && shade_pass() == 0 && drag_capture().count < 0 && XJFCIR.IFASKD == 0 &&
         !drawn_in_file_order() && viewport_clip_depth() == 0 && IMODE_RENDER(ask) != 1;
}

// Draws the definition from its display list: the walk runs as for a read
// definition, with the list in place of the entities.
void replay_definition(const BlockDisplayList& list) {
  const int32_t target = IGETVP();
  request_block_list_replay(&list);
  XJWA1();
  if (IGETVP() != target) {
    int32_t t = target;
    SELVP(t);
  }
  std::copy(list.read_extents, list.read_extents + 6, REFDRAW.read_extents);
}

// Whether a reference's name (its folder part, if any, before the last
// slash or backslash) names a mark-up text block.
bool markup_text_block_name(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return name.compare(start, kMarkupTextBlockPrefix.size(), kMarkupTextBlockPrefix) == 0;
}

// Steps 8 to 12 of a reference whose definition is open: the read (drawn or
// exploded) between the saves, then the reference's extents.
// name: the reference's name in capitals, as the nesting guard took it; it
// goes on the name stack before the read, as the parts it lies in may give
// way to those of a nested reference's name during the read.
// in_buffer: symbol i is in the symbol buffer as the store holds it (see
// start_read), so that putting its placement in force need not load it again.
void read_definition(int32_t& n, int32_t i, int32_t kind, int32_t& stop, bool clip_set,
                     const FixedText<256>& name, bool in_buffer) {
  // The saves around the read are kept in this frame, not on the integer
  // stacks: each comes back below in the same step as its pop would.
  const int32_t refs_done = redraw_state.refs_done;
  forget_open_drawing_file();
  XJFCIR.IREFDR = 1;
  int32_t target = IGETVP();
  const int32_t kept_target = target;
  int32_t last_highest[7];
  std::memcpy(last_highest, XJLAST.highest, sizeof last_highest);
  const int32_t level = REFSTACK.depth;
  // The name goes on the name stack for the nesting guard of the references
  // the read draws; a reference drawn from its display list draws none, so
  // its name goes there only when its definition is read after all. Nothing
  // from here to that read looks at the name stack or takes another name's
  // parts, and the name is blanked again below either way.
  const bool listed = XJDMOD.sym_mode == 0 && display_list_allowed(clip_set);
  auto put_name_on_stack = [&] {
    if (level >= 0 && level < kRefStackDepth) REFSTACK.names[level] = name;
  };
  if (!listed) put_name_on_stack();
  // The reference's extents go into its symbol at the end (not while shading,
  // which nothing below changes). Where its placement's restore has just put
  // the symbol back in the buffer, the extents are set there and the symbol
  // stored once, instead of storing it, loading it again and storing it again:
  // what lies between (the name stack, the entity counts, the target and the
  // pass flag put back) reads and writes no symbol.
  const bool extents_follow = shade_pass() == 0 && i != 0;
  bool popped = false;

  if (XJDMOD.sym_mode == 0) {
    // The display list of this reference's block and state, looked up before
    // the reference's own transform and scales are put in force.
    BlockListKey key;
    if (listed) {
      add_block_list_view_key(key);
      add_block_list_reference_key(key);
    }
    int32_t symbol = i;
    // Drawing is suspended (the import draws each reference to the unseen
    // view for its extents) and the list is kept: only the extents come of
    // this reference, those the list keeps placed as the reference places
    // them, so only the placement matrix is put in force (see below).
    BlockDisplayList* list = listed ? find_block_display_list(key) : nullptr;
    const bool extents_only = list != nullptr && list->replayable && image_drawing_suspended() != 0;
    // The symbol and the view's matrices are kept here instead of on the
    // integer stack: they come back in the same step below, and nothing
    // between looks at what lies on the stack under its own saves.
    ReferenceSave placement;
    reference_transform(symbol, 1, in_buffer, true, &placement, extents_only);
    const int32_t kept_symbol = symbol;
    ScVarsSave scales;
    save_scvars(scales);
    double scale = 1.0;
    INIT_SCVARS_THIS_BLOCK(scale);
    RefVars2Save refvars;
    save_refvars2(refvars, n);
    const int32_t state = XJBLCK.block_state;
    if (XJBLCK.block_cache_off == 0 && (state == 1 || state == -1) &&
        XJBLCK.ref_nested == 0)
      INIT_VARS_NEW_BLOCK();
    if (clip_set) USE_VP_NOT_SCREEN();
    if (extents_only) {
      // A replay would draw nothing, and the extents are those the list
      // keeps, as after a replay.
      std::copy(list->read_extents, list->read_extents + 6, REFDRAW.read_extents);
    } else if (list != nullptr && list->replayable) {
      replay_definition(*list);
    } else {
      if (listed && list == nullptr) {
        list = new_block_display_list(key);
        request_block_list_recording(list);
      }
      if (listed) put_name_on_stack();
      int32_t draw = 0;
      double one = 1.0, six[6] = {};
      int32_t k = kind;
      const int32_t kept_markup_text = REFDRAW.markup_text;
      REFDRAW.markup_text = markup_text_block_name(name.str()) ? 1 : 0;
      READ_REFSYM(draw, k, one, one, one, six);
      REFDRAW.markup_text = kept_markup_text;
      if (list != nullptr) finish_block_list_recording(list, REFDRAW.read_extents);
    }
    restore_refvars2(refvars, n);
    stop = redraw_state.redraw_stop;
    redraw_state.redraw_stop = 0;
    restore_scvars(scales);
    CLR_MATCH_XREF_LAYS(symbol);
    symbol = kept_symbol;
    // An empty definition leaves the reference without extents rather than
    // with the corners of an unset box.
    if (extents_unset(REFDRAW.read_extents)) {
      SETMAX(REFDRAW.ref_extents);
    } else if (PlacementMemo* memo = placement_memo(symbol)) {
      placed_extents(*memo, REFDRAW.read_extents, REFDRAW.ref_extents);
    } else {
      TRMMAX(REFDRAW.read_extents, REFDRAW.ref_extents);
    }
    popped = reference_transform(symbol, 2, false, !extents_follow, &placement);
  } else {
    int32_t symbol = i;
    GSTSTR(symbol);
    const SymbolRecord& r = XJTEXT.rec;
    double sx = r.dbl(symbol_word::kSize2), sy = r.dbl(symbol_word::kSize1), sz = r.dbl(symbol_word::kScale3);
    // The angles go in the order the reader hands them to the transform
    // builder, as VTRSYM gives them for drawing: about z, about x, about y.
    // In any other order the exploded entities would be turned about the
    // wrong axes and not lie where the reference drew them.
    double six[6] = {r.dbl(symbol_word::kInsertion),  r.dbl(symbol_word::kInsertion + 2),
                     r.dbl(symbol_word::kInsertion + 4), r.dbl(symbol_word::kAngles),
                     r.dbl(symbol_word::kAngles + 2), r.dbl(symbol_word::kAngles + 4)};
    REFDRAW.ref_scale = reference_size_factor();
    PUSH_REFVARS1(symbol, n);
    ++REFDRAW.explode_depth;
    REFDRAW.in_ref_flag = -std::abs(REFDRAW.in_ref_flag);
    REFDRAW.explode_read = 1;
    int32_t keep = -1, k = kind;
    READ_REFSYM(keep, k, sx, sy, sz, six);
    CLR_MATCH_XREF_LAYS(symbol);
    POP_REFVARS1(symbol, n);
  }

  if (level >= 0 && level < kRefStackDepth) REFSTACK.names[level].assign("");
  std::memcpy(XJLAST.highest, last_highest, sizeof last_highest);
  target = kept_target;
  SELVP(target);
  XJFCIR.IREFDR = 0;
  redraw_state.refs_done = refs_done;

  if (extents_follow) {
    int32_t symbol = i;
    if (!popped) GSTSTR(symbol);
    SymbolRecord& r = XJTEXT.rec;
    for (int32_t k = 0; k < 6; ++k) r.set_dbl(symbol_word::kExtents + 2 * k, REFDRAW.ref_extents[k]);
    if (drag_capture().count < 0) {
      double x = r.dbl(symbol_word::kInsertion), y = r.dbl(symbol_word::kInsertion + 2),
             z = r.dbl(symbol_word::kInsertion + 4);
      double e[6];
      std::copy(REFDRAW.ref_extents, REFDRAW.ref_extents + 6, e);
      CHKXY1_REF(e, x, y, z);
    }
    PSTSTR(symbol);
  }
}

// Steps 2 to 13: everything between the first saves and the last restores.
// loaded: symbol i is in the buffer as stored (see draw_loaded_reference).
void handle_reference(int32_t& n, int32_t i, int32_t& stop, int32_t& status, bool& clip_set, bool loaded) {
  if (ISTOP_OR_ICIR(stop) == 1) return;
  // Whether symbol i stays in the buffer as loaded here until the name is
  // read: the viewport clip's set-up loads and writes symbols, and nothing
  // else before the read (the folder, pen and thickness saves, the layer's
  // pen and thickness) touches a symbol.
  bool in_buffer = false;
  if (i != 0) {
    int32_t symbol = i;
    // From the caller's load to here only the saves and the break test ran.
    if (!loaded) GSTSTR(symbol);
    // Only a reference symbol has a definition to read.
    if (!is_reference_code(XJTEXT.rec.word(symbol_word::kCode))) {
      status = 1;
      return;
    }
    const bool viewport = is_viewport(XJTEXT.rec.word(symbol_word::kPoint2));
    int32_t skip = 0;
    SET_CLIPPING_THIS_REFSYM(symbol, REFDRAW.vport_clip, skip);
    if (skip != 0) return;
    clip_set = viewport;
    // No viewport clip was set (its flag stays clear only then).
    in_buffer = REFDRAW.vport_clip == 0;
  }
  XJBLCK.ref_nested = 0;
  if (IN_REFSYM() != 0) {
    if (REFDRAW.explode_depth > 0) XJDMOD.sym_mode = 1;
    // A reference inside a definition being exploded becomes a reference of
    // the drawing; a later explode pass takes it.
    if (XJDMOD.sym_mode != 0 && REFDRAW.explode_depth > 0) return;
    if (XJDMOD.sym_mode == 0) XJBLCK.ref_nested = 1;
  } else {
    SETMAX(REFDRAW.ref_extents);
  }
  // The folder and the reference flag come back when the reference is done
  // (kept here, not on the integer stacks: nothing between looks under its
  // own saves there).
  CurdirSave folder;
  save_curdir(folder);
  REFDRAW.in_ref_flag = n < 0 ? 2 : 1;
  // The block pen and thickness, and the pen and thickness of the
  // reference's layer, are this reference's while its definition is read and
  // drawn and the enclosing one's (or none) after it: a later reference on a
  // layer without its own pen or thickness must not take this one's.
  const int32_t block_pen = XJCML.block_pen, block_thick = XJCML.block_thick;
  const int32_t layer_pen = XJCML.layer_pen_override, layer_thick = XJCML.layer_thick_override;
  INIT_REF_LINSTY_COL_VARS();
  int32_t kind = 0;
  int32_t symbol = i;
  const FixedText<256>* name = nullptr;
  start_read(symbol, kind, status, name, in_buffer);
  if (status == 0 && name != nullptr) {
    read_definition(n, i, kind, stop, clip_set, *name, in_buffer);
    // A block whose file failed to read on its first use keeps no entry: its
    // cache holds only the records read before the damage, and the next
    // reference is to read (and report) the file again, not draw that part.
    if (XJBLCK.block_state == 1 && REFDRAW.read_failed != 0 && XJBLCK.block_index > 0 &&
        XJBLCK.block_index == XJBLCK.block_count)
      drop_new_entry();
  }
  XJCML.block_thick = block_thick;
  XJCML.block_pen = block_pen;
  XJCML.layer_thick_override = layer_thick;
  XJCML.layer_pen_override = layer_pen;
  restore_curdir(folder);
  const int32_t state = XJBLCK.block_state;
  if (XJBLCK.block_cache_off == 0 && XJBLCK.block_index != 0 && (state == 1 || state == -1)) {
    // The entry names the cache that the read filled; the entry itself stays
    // as it is, so it is not written back.
    const int32_t slot = entry_cache_slot(XJBLCK.block_index);
    std::vector<parray_header*>& caches = record_caches();
    if (slot >= 1 && slot <= static_cast<int32_t>(caches.size())) caches[static_cast<size_t>(slot - 1)] = XJBLCK.record_cache;
  }
}

}  // namespace

double framed_text_stretch() {
  if (REFDRAW.markup_text == 0) return 1.0;
  // The frame: the block's lines (a mark-up text block has lines only in
  // its border).
  double left = 1e300, right = -1e300;
  for (int32_t line = XJLAST.highest[1] + 1; line <= XJCONT.highest[1]; ++line) {
    int32_t l = line;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    GETLNC(l, x1, y1, z1, x2, y2, z2);
    if (l == 0) continue;
    left = std::min({left, x1, x2});
    right = std::max({right, x1, x2});
  }
  if (!(left < right)) return 1.0;
  // Its texts, one a line, unturned in the block: the widest as this run
  // measures it, and their height. The frame lies half a text height clear
  // of them as they were measured when it was made (in their face, where
  // this run may have none and draw them in a stroke font).
  double widest = 0.0, text_height = 0.0;
  for (int32_t symbol = XJLAST.highest[4] + 1; symbol <= XJCONT.highest[4]; ++symbol) {
    int32_t n = symbol;
    GSTSTR(n);
    if (IS_TEXT() != 1) continue;
    double height = 0, width_factor = 1, obliquing = 0, cosine = 1, sine = 0;
    int32_t font = 0, justification = 0;
    SYM_PROPS(n, height, width_factor, obliquing, cosine, sine, font, justification);
    double width = 0, measured_height = 0, x = 0, y = 0, z = 0;
    XJSYWD(n, width, measured_height, x, y, z);
    widest = std::max(widest, std::fabs(width));
    text_height = std::max(text_height, std::fabs(height));
  }
  const double inner = right - left - text_height;
  if (!(widest > 0.0) || !(inner > 0.0)) return 1.0;
  return inner / widest;
}

int32_t IN_REFSYM() { return REFDRAW.in_ref_flag; }
void clear_refsym_flag() { REFDRAW.in_ref_flag = 0; }
double reference_scale() { return REFDRAW.ref_scale; }
// While a definition is read for an explode, what it draws becomes entities
// of the drawing (the text strokes as lines and arcs).
int32_t explode_running() { return REFDRAW.explode_depth > 0 ? 1 : 0; }

parray_header*& block_list_store() { return XJBLCK.block_list; }

void reset_block_list_counters() {
  free_block_display_lists();
  placements() = Placements{};
  for (parray_header*& cache : record_caches()) parray_free(cache);
  record_caches().clear();
  XJBLCK.block_count = 0;
  XJBLCK.block_index = 0;
  XJBLCK.last_block_index = 0;
  XJBLCK.block_state = 0;
  XJBLCK.record_cache = nullptr;
  XJBLCK.cache_record_no = 0;
  XJBLCK.cur_block_name.assign("");
}

void DRAW_REFSYM(int32_t& n, int32_t& stop, int32_t& status) { draw_reference(n, stop, status, false); }
void draw_loaded_reference(int32_t& n, int32_t& stop, int32_t& status) { draw_reference(n, stop, status, n > 0); }

namespace {

// DRAW_REFSYM; loaded: symbol n is in the buffer as stored.
void draw_reference(int32_t& n, int32_t& stop, int32_t& status, bool loaded) {
  const int32_t i = n < 0 ? -n : n;
  status = 0;
  XJBLCK.ref_drawing = 1;
  XJLAY0.ref_attribute_word = XJTEXT.rec.word(symbol_word::kLayer);
  // Kept in this frame, not on the integer stack, and put back as the pops
  // would.
  const int32_t vport_clip = REFDRAW.vport_clip;
  GVarsSave scales;
  save_gvars(scales);
  bool clip_set = false;
  handle_reference(n, i, stop, status, clip_set, loaded);
  XJBLCK.block_state = 0;
  if (clip_set) {
    int32_t symbol = i;
    CLR_VPORT_CLIP(symbol);
    REFDRAW.vport_clip = 0;
  }
  restore_gvars(scales);
  REFDRAW.vport_clip = vport_clip;
  XJBLCK.ref_drawing = 0;
}

}  // namespace

void START_READ_XJREF(int32_t& i, int32_t& kind, int32_t& status) {
  const FixedText<256>* upper = nullptr;
  bool in_buffer = false;
  start_read(i, kind, status, upper, in_buffer);
}

namespace {

// A reference's name taken apart as start_read needs it: the file and
// sub-drawing parts, the capitals and the block file's name. All of it comes
// from the name's text alone (the file's name also from the block files'
// extension, kept with it), so the parts of the last few names are kept and
// a reference of the same name takes them instead of working them out anew.
struct NameParts {
  FixedText<256> text;        // the name as read (the key)
  bool split = false;         // the name holds a bar (else no parts)
  FixedText<256> file;        // the part before the bar
  FixedText<8> sub;           // the part after it
  FixedText<256> upper;       // the name in capitals
  FixedText<256> file_upper;  // the file part in capitals, blanks after it
  FixedText<4> extension;     // the block files' extension block_file was made with
  FixedText<256> block_file;  // the file part as UFLDTA makes it a block file's name
};

void take_apart(NameParts& parts) {
  int32_t status = 0;
  SPLIT_FILESUB_NAME(parts.text, parts.file, parts.sub, status);
  parts.split = status == 0;
  if (!parts.split) return;
  parts.upper = upper_name(parts.text.view());
  // The file's name in capitals: the name's capitals up to the bar, blanks
  // after it (the file's name is the name up to the bar, blank-padded).
  parts.file_upper = parts.upper;
  const size_t bar = parts.text.view().find('|');
  std::memset(parts.file_upper.c + bar, ' ', sizeof parts.file_upper.c - bar);
  parts.extension = XJEXTN.ext[kBlockFileKind - 1];
  parts.block_file = parts.file;
  int32_t length = 0, kind = kBlockFileKind;
  UFLDTA(parts.block_file, length, kind);
}

// The parts of the name in REFNAM.text: those kept for it, or worked out and
// kept in place of the oldest.
const NameParts& name_parts() {
  constexpr size_t kKept = 8;
  static NameParts kept[kKept];
  static size_t count = 0, next = 0;
  for (size_t k = 0; k < count; ++k)
    if (std::memcmp(kept[k].text.c, REFNAM.text.c, sizeof kept[k].text.c) == 0) return kept[k];
  NameParts& parts = kept[next];
  next = (next + 1) % kKept;
  if (count < kKept) ++count;
  parts.text = REFNAM.text;
  take_apart(parts);
  return parts;
}

// START_READ_XJREF; upper: the name in capitals, which the nesting guard
// looked for further out (the reference's name on the name stack), set
// where status comes back 0. It points into the parts kept for the name,
// which hold it until the parts of another name take their place: the
// caller takes it before anything reads another name.
// in_buffer: on entry, symbol i is in the buffer as the store holds it (its
// load is skipped); on return, whether it still is: true only when it was
// loaded and the definition comes from its block's cache, no file opened
// (reading a file fills the stores).
void start_read(int32_t& i, int32_t& kind, int32_t& status, const FixedText<256>*& upper, bool& in_buffer) {
  status = 0;
  bool loaded = false;
  if (export_running() != 0) {
    FixedText<256> field;
    const int32_t m = export_block_name(field);
    REFNAM.text.assign(m > 0 ? field.view().substr(0, static_cast<size_t>(std::min(m, 256))) : " ");
  } else if (i != 0) {
    int32_t symbol = i;
    if (!in_buffer) GSTSTR(symbol);
    loaded = true;
    int32_t length = 0;
    UNPACK_SYMSTR(length);
    REFNAM.text = XJTMPC.stx;
  }
  in_buffer = false;
  // The parts as SPLIT_FILESUB_NAME gives them (a name without a bar has
  // none, and leaves the file's name as it was).
  const NameParts& parts = name_parts();
  if (!parts.split) {
    status = 1;
    return;
  }
  REFNAM.file = parts.file;
  upper = &parts.upper;
  if (refused_by_nesting(parts.upper)) {
    status = 1;
    return;
  }
  // "NAME|DF3" names the block file NAME.DF3 itself (a translated external
  // reference), not a sub-drawing.
  FixedText<8> sub = parts.sub;
  const std::string_view sub_name = sub.ref().trimmed();
  if (!sub_name.empty() && sub_name != "DF3") {
    kind = 2;
    FixedText<256> name = parts.text;
    START_READ_XJREF_SUBD(name, sub, status);
  } else {
    kind = 1;
    bool opened = false;
    start_read_df3(i, status, opened, &parts);
    in_buffer = loaded && !opened;
  }
}

}  // namespace

void SPLIT_FILESUB_NAME(TextRef name, TextRef file, TextRef sub, int32_t& status) {
  status = 0;
  // The whole buffer is searched, not the name trimmed of its blanks first:
  // the blanks after the name hold no bar, and the parts are padded with
  // blanks when assigned, so blanks taken after the name change nothing.
  const std::string_view text = name.view();
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) {
    status = 1;
    return;
  }
  sub.assign(text.substr(bar + 1, 8));
  file.assign(text.substr(0, bar));
}

void START_READ_XJREF_DF3(int32_t& i, int32_t& status) {
  bool opened = false;
  start_read_df3(i, status, opened, nullptr);
}

namespace {

// START_READ_XJREF_DF3; opened: whether a block file was opened (or tried),
// which reads into the stores. parts: the parts of the reference's name
// (REFNAM.file is their file part, which the xref-layer lookup reads), when
// the caller has them.
void start_read_df3(int32_t& i, int32_t& status, bool& opened, const NameParts* parts) {
  status = 0;
  INQ_LAYERS_FROM_THIS_XREF(i);
  // The block's name: the parts' file part where the caller has them, else
  // REFNAM.file as it is on entry; then "MISSING" once. The name is copied
  // only where it does not lie in the parts.
  std::optional<FixedText<256>> own;
  if (parts == nullptr) own.emplace(REFNAM.file);
  const FixedText<256>* wanted = parts != nullptr ? &parts->file : &*own;
  bool fallback = false;
  for (;;) {
    const int32_t count_before = XJBLCK.block_count;
    check_block_name(wanted->view(), fallback || parts == nullptr ? nullptr : &parts->file_upper);
    const bool made_new = XJBLCK.block_count > count_before;
    // The file's name: the block's name with the block file's extension (the
    // one kept with the name's parts, made from the same name with the same
    // extension).
    if (!fallback && parts != nullptr && parts->extension.view() == XJEXTN.ext[kBlockFileKind - 1].view()) {
      REFNAM.file = parts->block_file;
    } else {
      REFNAM.file = *wanted;
      int32_t length = 0, kind = kBlockFileKind;
      UFLDTA(REFNAM.file, length, kind);
    }
    // A known block comes from its cache; a flag that asks for the file makes
    // the records come from the file.
    if (XJBLCK.block_state != -1 || flags_force_file()) {
      if (XJBLCK.block_state == -1) XJBLCK.block_state = 0;
      int32_t error = 0;
      FixedText<256> file = REFNAM.file;
      opened = true;
      open_block_file(file, error);
      if (error == 0) {
        int32_t start = 999;
        UBEGIN(start);
        return;
      }
      if (made_new) drop_new_entry();
      if (!fallback) {
        fallback = true;
        // wanted is still the name as written: the fallback comes once.
        ctrace_printf("MISSING: %s\n", std::string(wanted->view().substr(0, 64)).c_str());
        own.emplace("MISSING");
        wanted = &*own;
        continue;
      }
      XJBLCK.cur_block_name.assign("");
      status = 1;
      return;
    }
    return;
  }
}

}  // namespace

void START_READ_XJREF_SUBD(TextRef name, TextRef sub, int32_t& status) {
  status = 0;
  int32_t eight = sub.size();
  CONVERT_UPPER(sub, eight);
  FixedText<256> file = REFNAM.file;
  int32_t length = 0, kind = kDrawingFileKind;
  UFLDTA(file, length, kind);
  REFNAM.file = file;
  const int32_t count_before = XJBLCK.block_count;
  CHECK_BLOCK_NAME(name);
  const bool made_new = XJBLCK.block_count > count_before;
  // The drawing-file reader keeps no record cache: a sub-drawing is always
  // read from its file.
  int32_t words[2] = {0, 0}, two = 2;
  FixedText<8> held;
  held.assign(sub.view());
  CHAINT(two, words, held);
  UDFNM2(file, words, status);
  if (status != 0) {
    if (made_new) drop_new_entry();
    XJBLCK.cur_block_name.assign("");
  }
}

void CHECK_BLOCK_NAME(TextRef name) { check_block_name(name.view(), nullptr); }

namespace {

// CHECK_BLOCK_NAME; given_upper: the name in capitals, when the caller has it.
void check_upper_block_name(const FixedText<256>& upper);

void check_block_name(std::string_view name, const FixedText<256>* given_upper) {
  if (XJBLCK.block_cache_off != 0) return;
  if (XJDMOD.sym_mode != 0) {
    XJBLCK.block_state = 0;
    return;
  }
  // The capitals are made only where the caller has none (every drawn
  // reference has them).
  if (given_upper != nullptr)
    check_upper_block_name(*given_upper);
  else
    check_upper_block_name(upper_name(name));
}

// The rest of CHECK_BLOCK_NAME, with the name in capitals.
void check_upper_block_name(const FixedText<256>& upper) {
  if (XJBLCK.ref_nested != 0) {
    XJBLCK.block_state = 0;
    return;
  }
  int32_t entry = 0;
  if (upper.view() == XJBLCK.cur_block_name.view() && XJBLCK.block_count > 0) {
    entry = XJBLCK.last_block_index;
  } else {
    const std::string_view key = upper.view().substr(0, kBlockNameWords * 4);
    for (int32_t k = 1; k <= XJBLCK.block_count; ++k) {
      if (entry_named(k, key)) {
        entry = k;
        break;
      }
    }
    if (entry == 0) {
      XJBLCK.block_index = ++XJBLCK.block_count;
      XJBLCK.block_state = 1;
      XJBLCK.cur_block_name = upper;
      XJBLCK.last_block_index = XJBLCK.block_index;
      XJBLCK.cache_record_no = 0;
      XJBLCK.record_cache = nullptr;
      int32_t bytes = kCacheRecordBytes, per_page = kCacheRecordsPerPage, ierr = 0;
      parray_create(XJBLCK.record_cache, bytes, per_page, ierr);
      record_caches().push_back(XJBLCK.record_cache);
      BlockEntry made;
      made.name().assign(key);
      made.cache_slot() = static_cast<int32_t>(record_caches().size());
      write_entry(XJBLCK.block_index, made);
      return;
    }
    XJBLCK.cur_block_name = upper;
    XJBLCK.last_block_index = entry;
  }
  XJBLCK.block_index = entry;
  XJBLCK.cache_record_no = 0;
  const int32_t slot = entry_cache_slot(entry);
  const std::vector<parray_header*>& caches = record_caches();
  XJBLCK.record_cache =
      slot >= 1 && slot <= static_cast<int32_t>(caches.size()) ? caches[static_cast<size_t>(slot - 1)] : nullptr;
  XJBLCK.block_state = -1;
}

}  // namespace

void VTRSYM(int32_t& i, int32_t& mode) { reference_transform(i, mode, false, true); }

namespace {

// VTRSYM: mode 1 or -1 saves the symbol and the view and puts the
// reference's placement in force, mode 2 restores them. in_buffer: symbol i
// is in the buffer as the store holds it (its load is skipped). store: the
// restore writes the symbol back to the store (a caller that writes the
// symbol itself right after stores it once). keep: where the saves go
// instead of integer stack 1 (the same for the set and its restore; a
// restore puts back only what its set saved there). extents_only: with keep
// and no placement kept for the symbol, the set puts only the placement
// matrix in force (the caller maps and draws nothing before the restore).
// Returns whether the symbol was saved (set) or taken back into the buffer
// (restore).
bool reference_transform(int32_t& i, int32_t mode, bool in_buffer, bool store, ReferenceSave* keep,
                         bool extents_only) {
  if (block_build_running() != 0 || export_running() != 0) return false;
  const bool shading = shade_pass() != 0;
  if (shading) {
    const int32_t marker = -999;
    write_shade_scratch_words(&marker, 1);
    const int32_t pair[2] = {XJBLCK.ref_nested != 0 ? 0 : i, mode};
    write_shade_scratch_words(pair, 2);
  }
  // Only a reference's transform is set, and only what was set is restored,
  // so the stack stays paired.
  if (i <= 0) return false;
  // A restore of what the set kept in the caller's frame puts back the
  // symbol's words whole (the set kept them only for a reference), so the
  // symbol is not loaded for it first.
  if (mode == 2 && keep != nullptr) {
    if (!keep->saved) return false;
    keep->saved = false;
    restore_saved_placement(keep->placement);
    std::memcpy(XJTEXT.rec.w, keep->words, sizeof keep->words);
    if (store) PSTSTR(i);
    return true;
  }
  if (!in_buffer) GSTSTR(i);
  if (!is_reference_code(XJTEXT.rec.word(symbol_word::kCode))) return false;
  int32_t words = kSymbolWords;
  if (mode == 1 || mode == -1) {
    if (keep != nullptr)
      std::memcpy(keep->words, XJTEXT.rec.w, sizeof keep->words);
    else
      ipush_n(XJTEXT.rec.w, words);
    const SymbolRecord& r = XJTEXT.rec;
    double v[9] = {r.dbl(symbol_word::kSize2),     r.dbl(symbol_word::kSize1),
                   r.dbl(symbol_word::kScale3),    r.dbl(symbol_word::kInsertion),
                   r.dbl(symbol_word::kInsertion + 2), r.dbl(symbol_word::kInsertion + 4),
                   r.dbl(symbol_word::kAngles),    r.dbl(symbol_word::kAngles + 2),
                   r.dbl(symbol_word::kAngles + 4)};
    if (XJBLCK.ref_nested != 0 && shading) write_shade_scratch_reals(v, 9);
    PlacementMemo* memo = placement_memo(i);
    if (keep != nullptr && extents_only && memo == nullptr) {
      // Only the reference's extents are wanted before the restore (TRMMAX
      // reads the placement matrix alone): the view's matrices and their
      // inverse are not made for it.
      place_insert_saved(v, keep->placement);
      keep->saved = true;
    } else if (keep != nullptr) {
      place_reference_saved(memo, v, keep->placement);
      keep->saved = true;
    } else if (memo != nullptr) {
      place_reference(*memo, v);
    } else {
      VTRANS(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    }
    return true;
  }
  int32_t restore = 2;
  VTRA00(restore);
  ipop_n(XJTEXT.rec.w, words);
  if (store) PSTSTR(i);
  return true;
}

}  // namespace
