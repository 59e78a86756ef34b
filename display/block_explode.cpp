// Exploding block references into ordinary entities: all of them, pass after
// pass until a pass explodes nothing, or those the user picks one by one.
#include "display/block_explode.h"

#include <algorithm>
#include <string_view>

#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/local_axes.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "display/upcalls.h"
#include "graphics/device_entries.h"
#include "runtime/engine_trace.h"
#include "runtime/paged_store.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"
#include "text/text_entities.h"

XjHidzBlock XJHIDZ;

namespace {
int32_t explode_in_progress = 0;  // 1 while REFSYM_EXPLODE explodes
}  // namespace

namespace {

constexpr int32_t kBlockReferences = 2;  // symbol kinds of the pick and the pick aid
constexpr int32_t kActiveReference = -5;  // KENTOT: an active block reference
constexpr int32_t kPickCancelled = 2;     // a pick result above it cancels

struct ExplodeOptions {
  int32_t all = 1;        // 1 explode all, 0 pick
  int32_t viewports = 0;  // 1 viewport references are exploded too
};

bool importing() { return IQ_FLAG_READING_DXF() != 0; }

// Loads symbol n; true when it is one the explode may take: an active block
// reference, not a mark-up or QA reference (unless tracing), and not a
// viewport unless viewports are asked for.
bool explodable(int32_t n, const ExplodeOptions& options) {
  int32_t number = n;
  GSTSTR(number);
  const SymbolRecord& r = XJTEXT.rec;
  if (r.word(symbol_word::kCode) <= 0 || IS_REFSYM() != 1) return false;
  if ((r.word(symbol_word::kKindWord) & kMarkupReferenceMark) != 0 && INQ_TRACE() == 0) return false;
  if (options.viewports == 0 && INQ_IS_VPORT() == 1) return false;
  return true;
}

// Steps 3 and 4 of one candidate: the reference erased (its marker taken away
// first) and unpacked; the first symbol number that the explode added.
int32_t explode_one(int32_t n) {
  int32_t number = n;
  GSTSTR(number);
  PSTSTR(number);
  DRAW_SYMBOL_REF_PT(number);
  XJHIDZ.hidden = 1;
  int32_t off = 1, on = 0;
  if (!importing()) SET_NO_DRA_W(off);
  int32_t erase = -1;
  XJDSY1(number, erase);
  XJHIDZ.hidden = 0;
  const int32_t added = XJCONT.highest[kSymbol - 1] + 1;
  UNPACK_SYMBOL(number);
  if (!importing()) SET_NO_DRA_W(on);
  return added;
}

// Pick mode: the symbols that the explode added are drawn at once.
void draw_added(int32_t first) {
  IROTL0();
  XJDMOD.sym_mode = 0;
  redraw_state.refs_done = 0;
  int32_t normal = 0;
  LINMOD(normal);
  int32_t from = first, last = XJCONT.highest[kSymbol - 1], stop = 0;
  if (from <= last) XJWSY(from, last, stop);
  flush_drawing();
}

// One pass of "explode all" over the symbols first..last; the number of
// references exploded.
int32_t explode_pass(int32_t first, int32_t last, const ExplodeOptions& options) {
  int32_t count = 0;
  for (int32_t n = first; n <= last; ++n) {
    int32_t kind = kActiveReference, number = n;
    if (KENTOT(kind, number) != 0) continue;
    if (!explodable(n, options)) continue;
    explode_one(n);
    ++count;
  }
  return count;
}

// After a pass or the picking: what the walk ranges hold inactive is made
// active again.
void end_of_pass(int32_t redraw) {
  XJDMOD.sym_mode = 0;
  int32_t flag = 1, again = redraw;
  REGENR(flag, again);
}

void explode_all(const ExplodeOptions& options, int32_t redraw, int32_t& done) {
  int32_t on = 1;
  HOURGLASS(on);
  const bool markup_off = INQ_MARKUP_LAYER_STATE() == 1 && INQ_TRACE() == 0;
  if (markup_off) {
    int32_t off = 0;
    ACTIVATE_MARKUP_LAYER(off);
  }
  int32_t whole = 1;
  SET_WHOLDR(whole);
  int32_t kind = kSymbol, first = 0, last = 0;
  ENTS_RANGE(kind, first, last);
  first = std::max(first, 1);
  done = 1;
  for (;;) {
    const int32_t count = explode_pass(first, last, options);
    end_of_pass(redraw);
    int32_t quiet = 0;
    if (count == 0 || IHAS_REFSYMS(quiet) != 1) break;
    // The next pass takes what this one added: the references that were
    // inside the exploded definitions among it.
    int32_t range_first = 0, range_last = 0;
    ENTS_RANGE(kind, range_first, range_last);
    first = std::max(last + 1, range_first);
    last = XJCONT.highest[kSymbol - 1];
  }
  if (markup_off) ACTIVATE_MARKUP_LAYER(on);
  if (redraw == 1) {
    int32_t page = 2;
    XJWAL_NO_REFRESH(page);
  }
}

void explode_picked(const ExplodeOptions& options, int32_t redraw, int32_t& done) {
  int32_t kinds = kBlockReferences, mode = 0, marked = 0;
  DWSYRF(kinds, mode, marked);
  for (;;) {
    int32_t symbol = 0, result = 0, pick_kinds = kBlockReferences;
    double x = 0.0, y = 0.0, z = 0.0;
    SYMSEL(symbol, x, y, z, result, pick_kinds);
    if (result > kPickCancelled) break;
    if (symbol < 1 || symbol > XJCONT.highest[kSymbol - 1] || !explodable(symbol, options)) continue;
    done = 1;
    draw_added(explode_one(symbol));
  }
  end_of_pass(redraw);
  int32_t quiet = 0;
  if (IHAS_REFSYMS(quiet) == 1) DWSYRF(kinds, mode, marked);
}

// The reader leaves the drawing extents as those of what it read (from the
// entities that keep extents): the drawing's own extents, kept before the
// read, and every point the explode added widen them again, so that the
// drawing extents take in the new entities and lose nothing.
void widen_drawing_extents(double* kept, int32_t first_point) {
  CHKXY1(kept);
  for (int32_t p = first_point; p <= XJCONT.highest[kPoint - 1]; ++p) {
    int32_t point = p;
    double x = 0.0, y = 0.0, z = 0.0;
    pnt_get(point, x, y, z);
    CHKXYM(XJCONT.extents, x, y, z);
  }
}

}  // namespace

int32_t block_explode_running() { return explode_in_progress; }

void REFSYM_EXPLODE(int32_t& mode, int32_t& redraw, int32_t& done) {
  done = 0;
  int32_t message = 1;
  if (IHAS_REFSYMS(message) != 1) return;
  int32_t no_stop = 1;
  SET_NO_STOP(no_stop);
  ExplodeOptions options;
  bool asked = true;
  if (mode == 2) asked = explode_blocks_dialog(options.all, options.viewports) != 0;
  if (asked) {
    explode_in_progress = 1;
    if (options.all != 0)
      explode_all(options, redraw, done);
    else
      explode_picked(options, redraw, done);
    explode_in_progress = 0;
    // The drawing's planes changed: the shaded view collects them again.
    if (done != 0) mark_shaded_data_out_of_date();
  }
  XJHIDZ.hidden = 0;
  no_stop = 0;
  SET_NO_STOP(no_stop);
  int32_t off = 0;
  HOURGLASS(off);
}

void UNPACK_SYMBOL(int32_t& n) {
  IROTL0();
  int32_t kept_layer = ITHLAYQ(), ierr = 0;
  int32_t number = n;
  GSTSTR(number);
  int32_t attr = XJTEXT.rec.word(symbol_word::kLayer);
  int32_t layer = IGETLAY(attr);
  SELECT_LAYER(layer, ierr);
  IROTL0();
  REFDRAW.explode_read = 0;
  double extents[6];
  std::copy(XJCONT.extents, XJCONT.extents + 6, extents);
  const int32_t first_point = XJCONT.highest[kPoint - 1] + 1;
  int32_t explode = 1, stop = 0;
  XJWS1(number, explode, stop);
  widen_drawing_extents(extents, first_point);
  // A reference whose definition could not be read at all (neither its file
  // nor the "MISSING" block) stays: removing it would lose it for good.
  if (XJDMOD.explode_mode == 0 && REFDRAW.explode_read != 0) {
    int32_t remove = 4;
    XJDSY1(number, remove);
  }
  REFDRAW.explode_read = 0;
  SELECT_LAYER(kept_layer, ierr);
  IROTL0();
  XJDMOD.sym_mode = 0;
}

int32_t INQ_IS_VPORT() {
  int32_t n = 0;
  UNPACK_SYMSTR(n);
  const std::string_view text = XJTMPC.stx.view().substr(0, static_cast<size_t>(std::clamp(n, 0, 256)));
  if (n > 9 && text.substr(0, 9) == "VIEWHIST|") return 1;
  if (n > 8 && text.substr(0, 6) == "VPORTS" && text[7] == '|') return 1;
  return 0;
}
