// The layout table: each imported drawing's layouts, tied to their
// paper-space blocks and to the sub-drawings the import makes of them.
#include "dwgread/layouts.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <strings.h>

#include "dwgkit/kit.h"
#include "dwgread/entity_walk.h"
#include "dwgread/item_stream.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

// Collects the layouts of each imported drawing and follows them through the import.
// add_layout_record gathers them and sort_layouts orders them; layout_block_start then makes one
// of them current when its paper-space block begins, and at the block's end it is either given its
// sub-drawing or, if the block was empty, removed by match_layout_block. During a read the work is
// done on the last entry of the table, with layout_read holding the position of the current layout
// in it. Once an entry has its slot, it can be found by that slot after later drawings have been
// added.
std::vector<DrawingLayouts> layout_table;
LayoutReadState layout_read;

namespace {

dwgkit::Handle block_record_handle(const dwgkit::Block* b) {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || b == nullptr || b->record == dwgkit::kNone) return 0;
  return d->at(b->record).handle;
}

// The pointer goes into the vector's storage, so it must not be kept across add_drawing_entry,
// which may move the entries.
DrawingLayouts* current_entry() { return layout_table.empty() ? nullptr : &layout_table.back(); }

// The block record a LAYOUT names; when that names no block record (files
// whose writers left the layout's pointer stale), the block record that
// points back at the layout.
dwgkit::Handle layout_block_record(dwgkit::Handle layout, dwgkit::Handle block) {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || d->seek(dwgkit::TableKind::BlockRecord, block) != nullptr) return block;
  dwgkit::RecordWalk walk(*d, dwgkit::TableKind::BlockRecord);
  // A layout handle of 0 matches nothing; otherwise a block record whose own 340 is 0 would be
  // taken for its block.
  while (const dwgkit::Record* r = walk.next())
    if (r->handle_at(340) == layout && layout != 0) return r->handle;
  return block;
}

}  // namespace

bool paper_space_name(const std::string& name) {
  return name.size() >= 12 &&
         (strncasecmp(name.c_str(), "*paper_space", 12) == 0 || strncasecmp(name.c_str(), "$paper_space", 12) == 0);
}

void reset_layout_read_state() { layout_read = LayoutReadState{}; }

bool add_drawing_entry() {
  try {
    layout_table.emplace_back();
  } catch (const std::bad_alloc&) {
    ctrace_printf("E0 add_drawing_entry :\n");
    return false;
  }
  const dwgkit::Drawing* d = reader_drawing();
  DrawingLayouts& e = layout_table.back();
  if (d != nullptr) {
    e.paper_block = block_record_handle(d->paper_space());
    e.model_block = block_record_handle(d->model_space());
  }
  // Set only once the entry exists. The callers test it first, because a second call in the same
  // read would append another entry.
  layout_read.entry_made = 1;
  return true;
}

bool realloc_layouts(DrawingLayouts& entry) {
  try {
    entry.layouts.emplace_back();
  } catch (const std::bad_alloc&) {
    // A failed emplace_back leaves the vector as it was, so empty() still tells a first record
    // (E0) from a later one (E1).
    ctrace_printf(entry.layouts.empty() ? "E0 realloc_layouts :\n" : "E1 realloc_layouts :\n");
    return false;
  }
  return true;
}

void free_drawing_layouts(DrawingLayouts& entry) { std::vector<LayoutRecord>().swap(entry.layouts); }

void clear_layouts_core() {
  for (DrawingLayouts& e : layout_table) free_drawing_layouts(e);
  std::vector<DrawingLayouts>().swap(layout_table);
}

void clear_layouts() {
  clear_layouts_core();
  // The read state goes with the table: with entry_made left at 1, the next add_layout_record
  // would take back() of an empty vector.
  layout_read = LayoutReadState{};
}

int32_t find_drawing_layouts(int32_t slot) {
  // Searched from the end, so the newest entry wins when two carry the same slot.
  for (size_t i = layout_table.size(); i-- > 0;)
    if (layout_table[i].slot == slot) return int32_t(i);
  return -1;
}

void add_layout_record(dwgkit::Handle layout, dwgkit::Handle block, const std::string& name, int32_t tab_order) {
  if (layout_read.entry_made == 0 && !add_drawing_entry()) return;
  DrawingLayouts& e = layout_table.back();
  // Resolved before the duplicate test, so that two layouts which reach the same block record only
  // by way of the back pointer also count as duplicates. The first one read is kept.
  block = layout_block_record(layout, block);
  for (const LayoutRecord& r : e.layouts) {
    if (r.block_handle == block) {
      ctrace_printf("found duplicate layout record, ignore\n");
      return;
    }
  }
  if (!realloc_layouts(e)) return;
  LayoutRecord& r = e.layouts.back();
  r.layout_handle = layout;
  r.block_handle = block;
  r.name = name.substr(0, 255);
  r.tab_order = tab_order;
}

void sort_layouts() {
  DrawingLayouts* e = current_entry();
  if (layout_read.entry_made == 0 || e == nullptr || e->layouts.empty()) return;
  std::vector<LayoutRecord>& l = e->layouts;
  // The model layout comes first; without one the first record keeps its
  // place and its tab order.
  size_t model = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i].block_handle == e->model_block) {
      model = i;
      l[i].tab_order = 0;
      break;
    }
  }
  // Layouts without a usable tab order go behind those numbered below 100, in the order read. With
  // Tab2 (2), Model (0), Tab1 (1) and Zero (0), Zero at position 3 gets 103, and the sort gives
  // Model, Tab1, Tab2, Zero, renumbered 0 to 3 below.
  for (size_t i = 0; i < l.size(); ++i)
    if (i != model && l[i].tab_order < 1) l[i].tab_order = int32_t(i) + 100;
  std::stable_sort(l.begin(), l.end(),
                   [](const LayoutRecord& a, const LayoutRecord& b) { return a.tab_order < b.tab_order; });
  for (size_t i = 0; i < l.size(); ++i) l[i].tab_order = int32_t(i);
}

int32_t layout_block_start(std::string& name, dwgkit::Handle block) {
  if (!paper_space_name(name)) return 0;
  if (reader_read.merge != 0 || markup_import_active() != 0) return 2;
  // A bare name gets a number from the counter, in the caller's string too: the first
  // "*Paper_Space" of a read becomes "*Paper_Space250", the next one 251. The number is then read
  // back from behind the 12-character prefix.
  if (name.size() == 12) name += std::to_string(layout_read.paper_block_counter++);
  layout_read.current_layout = -1;
  const int32_t number = std::atoi(name.c_str() + 12);
  layout_read.first_viewport = 1;
  layout_read.in_paper_block = 1;
  if (layout_read.entry_made == 0 && !add_drawing_entry()) return 2;
  DrawingLayouts& e = layout_table.back();
  // When layouts were collected, the block must belong to one of them, or it is skipped. Only an
  // entry with no layouts gets a made-up "Layout1", whose layout_handle stays 0.
  if (!e.layouts.empty()) {
    for (size_t i = 0; i < e.layouts.size(); ++i) {
      if (e.layouts[i].block_handle != block) continue;
      e.layouts[i].number = number;
      layout_read.current_layout = int32_t(i);
    }
    if (layout_read.current_layout < 0) return 2;
  } else {
    trace_handle("layout_handle=", e.paper_block);
    if (!realloc_layouts(e)) return 2;
    LayoutRecord& r = e.layouts.back();
    r.block_handle = block;
    r.number = number;
    r.name = "Layout1";
    layout_read.current_layout = 0;
  }
  layout_read.block_handle = block;
  return 0;
}

void match_layout_block(int32_t& index) {
  index = -1;
  DrawingLayouts* e = current_entry();
  if (e == nullptr) return;
  for (size_t i = 0; i < e->layouts.size(); ++i) {
    if (e->layouts[i].block_handle != layout_read.block_handle) continue;
    // The layouts behind the erased one move down a place, so the loop returns at once and index
    // tells the position the layout had.
    e->layouts.erase(e->layouts.begin() + std::ptrdiff_t(i));
    index = int32_t(i);
    if (layout_read.current_layout == index) layout_read.current_layout = -1;
    return;
  }
}

void set_layout_subdrawing(int32_t& subdrawing, int32_t& sequence, int32_t& slot, int32_t& index) {
  DrawingLayouts* e = current_entry();
  if (e == nullptr || layout_read.current_layout < 0 || layout_read.current_layout >= e->count()) {
    ctrace_printf("ERR:SHOULD NOT HAPPEN : _nth_layout < 0 :\n");
    subdrawing = -1;
    index = 0;
    return;
  }
  // This is what lets find_drawing_layouts reach the entry; until the first layout is stored its
  // slot is -1.
  e->slot = slot;
  LayoutRecord& r = e->layouts[size_t(layout_read.current_layout)];
  r.subdrawing = subdrawing;
  r.sequence = sequence;
  index = layout_read.current_layout;
}

bool current_layout_limits(double limits[4]) {
  const DrawingLayouts* e = current_entry();
  const dwgkit::Drawing* d = reader_drawing();
  if (e == nullptr || d == nullptr || layout_read.current_layout < 0 || layout_read.current_layout >= e->count())
    return false;
  const dwgkit::Handle handle = e->layouts[size_t(layout_read.current_layout)].layout_handle;
  const dwgkit::Record* r = handle != 0 ? d->find(handle) : nullptr;
  if (r == nullptr || r->kind != dwgkit::Kind::Layout || r->find(10) == nullptr || r->find(11) == nullptr) return false;
  const dwgkit::Point3 low = r->point(10), high = r->point(11);
  // Written as a negated test so that a NaN coordinate is refused as well as an empty or reversed
  // sheet. The caller's limits are untouched on every false return.
  if (!(high.x > low.x && high.y > low.y)) return false;
  limits[0] = low.x;
  limits[1] = low.y;
  limits[2] = high.x;
  limits[3] = high.y;
  return true;
}

void get_layout_subdrawing(int32_t& slot, int32_t& layout, int32_t& subdrawing) {
  subdrawing = 0;
  const int32_t i = find_drawing_layouts(slot);
  if (i < 0) return;
  const int32_t n = std::max(layout, 0);
  const DrawingLayouts& e = layout_table[size_t(i)];
  if (n < e.count()) subdrawing = e.layouts[size_t(n)].subdrawing;
}

void flag_model_in_layout(int32_t& layout) {
  DrawingLayouts* e = current_entry();
  if (e != nullptr && layout >= 0 && layout < e->count()) e->layouts[size_t(layout)].model_view = 1;
}

int32_t get_layout_kind(int32_t& slot) {
  const int32_t i = find_drawing_layouts(slot);
  return i < 0 ? 0 : layout_table[size_t(i)].model_first;
}

void remove_duplicate_model_layout(int32_t& slot, int32_t& quiet) {
  const int32_t i = find_drawing_layouts(slot);
  if (i < 0) return;
  DrawingLayouts& e = layout_table[size_t(i)];
  // A drawing's only layout is kept, whatever its name.
  if (e.count() <= 1) return;
  const bool model_first = strcasecmp(e.layouts.front().name.c_str(), "Model") == 0;
  if (model_first) e.model_first = 1;
  // The model layout goes only on a quiet call and while its sequence is 0, that is, before
  // set_layout_subdrawing gave it one. From Model, Sheet (1), Detail (2) it leaves Sheet (0),
  // Detail (1) and reports 2 layouts.
  if (quiet == 0 || !model_first || e.layouts.front().sequence != 0) return;
  e.layouts.erase(e.layouts.begin());
  for (LayoutRecord& r : e.layouts) --r.tab_order;
  e.model_first = 0;
  int32_t n = e.count();
  UPDATE_IDXCLAYOUTS(n);
}

void number_layouts(int32_t& slot) {
  const int32_t i = find_drawing_layouts(slot);
  if (i < 0) return;
  int32_t n = 0;
  for (LayoutRecord& r : layout_table[size_t(i)].layouts) r.tab_order = n++;
}

int32_t drawing_layout_count(int32_t slot) {
  const int32_t i = find_drawing_layouts(slot);
  // An unknown slot or an emptied entry counts as one layout, so the result is at least 1.
  return i < 0 ? 1 : std::max(layout_table[size_t(i)].count(), 1);
}

void discard_open_layout() {
  // With entry_made 0 the last entry belongs to an earlier drawing and must stay. Clearing the
  // flag afterwards makes the next layout start a new entry.
  if (layout_read.entry_made == 0 || layout_table.empty()) return;
  free_drawing_layouts(layout_table.back());
  layout_table.pop_back();
  layout_read.entry_made = 0;
  layout_read.current_layout = -1;
}
