// The layout, page and named-view lists: what they list, in which order,
// what stepping without a list gives, and what a choice shows.
#include "documents/layout_selection.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "documents/frame_queries.h"
#include "documents/layouts_pages.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/zoom_switches.h"
#include "dwgread/layouts.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/named_views.h"

namespace {

// Builds the lists of layouts, pages and named views, runs them in a shared list dialog and turns
// the chosen row back into a layout, page or view. Layout calls work on record indexes, with -1
// for model space, and return the choice to the caller. Named views go through pending_view
// instead: a list or a name sets it, and goto_named_view uses it up, zooms and records the view
// for the current slot.
constexpr int32_t kLayoutDialog = 5250, kLayoutCaption = 5250, kPageCaption = 5249;
constexpr int32_t kNamedViewDialog = 5256, kNamedViewCaption = 5256;

int32_t current_slot() { return slot_at(session_list.hist_current); }

// Null when the slot has no layout record. The pointer leads into layout_table, so it must not be
// kept across a change of that table.
const DrawingLayouts* layouts_of(int32_t slot) {
  const int32_t index = find_drawing_layouts(slot);
  return index >= 0 ? &layout_table[size_t(index)] : nullptr;
}

// The pending choice of the list or of "/zv=".
int32_t pending_view = 0;

// Views are numbered from 1. The name comes back in string slot 1 and is copied out before another
// call can overwrite it.
std::string named_view_name(int32_t n) {
  NEXT_NAMED_VIEW(n);
  return get_cstring(1);
}

// Runs a list and keeps the no-corner flag for the time it is shown.
int32_t run_list(int32_t no_corner, int32_t dialog, int32_t caption, const std::vector<std::string>& names,
                 int32_t selected, bool sorted) {
  const int32_t kept = dialog_no_corner();
  // Only ever switches the flag on, so a flag set by an outer caller also holds here; the earlier
  // value is put back afterwards.
  if (no_corner != 0) set_dialog_no_corner(1);
  const int32_t row = run_list_dialog(dialog, caption, names, selected, sorted);
  set_dialog_no_corner(kept);
  return row;
}

}  // namespace

// ---- Layouts ----

std::vector<LayoutEntry> layout_display_order(const DrawingLayouts& entry) {
  // Each entry carries its record index, not its place in the list. Records Layout1 (tab 2),
  // model, Layout2 (tab 1) give Model -1, Layout2 2, Layout1 0.
  std::vector<LayoutEntry> order;
  std::vector<int32_t> others;
  for (int32_t i = 0; i < entry.count(); ++i) {
    const LayoutRecord& r = entry.layouts[size_t(i)];
    // Only the first record with the model block becomes model space; a further one is listed with
    // the others.
    if (order.empty() && r.block_handle == entry.model_block) order.push_back({-1, r.name});
    else others.push_back(i);
  }
  std::stable_sort(others.begin(), others.end(), [&entry](int32_t a, int32_t b) {
    return entry.layouts[size_t(a)].tab_order < entry.layouts[size_t(b)].tab_order;
  });
  // A drawing whose model record the import dropped (model space is the
  // drawing itself) still lists model space first, so that it can be reached.
  if (order.empty()) order.push_back({-1, "Model"});
  for (int32_t i : others) order.push_back({i, entry.layouts[size_t(i)].name});
  return order;
}

int32_t step_layout(const std::vector<LayoutEntry>& order, int32_t value, int32_t step) {
  if (order.empty()) return value;
  const int32_t n = int32_t(order.size());
  int32_t at = -1;
  for (int32_t i = 0; i < n; ++i)
    if (order[size_t(i)].value == value) at = i;
  if (at < 0) return order.front().value;
  // The second modulo handles negative steps: from entry 0 of 3 with step -1, -1 % 3 is -1, plus 3
  // gives 2, the last entry.
  return order[size_t(((at + step) % n + n) % n)].value;
}

// Mode 2 steps forward and mode 3 back, without a list. Other modes show the list, with mode 1
// leaving its placement to the window system. The value comes back unchanged on Cancel or when
// there is at most one layout.
int32_t select_layout(int32_t value, int32_t mode, int32_t) {
  const DrawingLayouts* entry = layouts_of(current_slot());
  if (entry == nullptr || entry->count() <= 1) return value;
  const std::vector<LayoutEntry> order = layout_display_order(*entry);
  if (mode == 2) return step_layout(order, value, 1);
  if (mode == 3) return step_layout(order, value, -1);
  std::vector<std::string> names;
  int32_t selected = -1;
  for (const LayoutEntry& e : order) {
    // names.size() before the push is the row this entry is about to get.
    if (e.value == value) selected = int32_t(names.size());
    names.push_back(e.name);
  }
  const int32_t row = run_list(mode == 1 ? 1 : 0, kLayoutDialog, kLayoutCaption, names, selected, false);
  return row >= 0 && row < int32_t(order.size()) ? order[size_t(row)].value : value;
}

// Borrows the layout list dialog with its own caption. Pages count from 1 and rows from 0, and
// Cancel keeps the page given.
int32_t select_page(int32_t no_corner, int32_t page, int32_t count) {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= count; ++i) names.push_back(std::to_string(i));
  const int32_t row = run_list(no_corner, kLayoutDialog, kPageCaption, names, page - 1, false);
  return row >= 0 ? row + 1 : page;
}

int32_t drawing_layout_info(int32_t slot, int32_t& current) {
  current = -1;
  const DrawingLayouts* entry = layouts_of(slot);
  if (entry == nullptr) return 0;
  // Without bit 2 in the slot's flags no layout counts as current, and current stays -1 although
  // the number of layouts is still returned.
  if (slot >= 1 && slot <= kMaxSessionEntries && (session_list.slot_flags[slot] & 2) != 0) {
    // Limits the number to -2..64 before it is turned into an index: 70 is looked up as 64.
    const int32_t number = std::clamp(session_list.current_layout[slot], -2, 64);
    current = session_list.layout_index[slot][layout_number_index(number)];
  }
  return entry->count();
}

int32_t any_drawing_has_layouts(int32_t flag) {
  const int32_t more_than = flag == 1 ? 1 : 2;
  for (const DrawingLayouts& entry : layout_table)
    if (entry.count() > more_than) return 1;
  return 0;
}

// Start with position 0 and call again until -3. It returns the layout's number, not its record
// index. For Model, Layout1 with skip_model set, the first call passes over Model, returns
// Layout1's number and leaves position at 2.
int32_t next_drawing_layout(int32_t slot, int32_t& position, int32_t skip_model) {
  const DrawingLayouts* entry = layouts_of(slot);
  if (entry == nullptr || position < 0) return -3;
  const std::vector<LayoutEntry> order = layout_display_order(*entry);
  for (int32_t i = position; i < int32_t(order.size()); ++i) {
    const int32_t value = order[size_t(i)].value;
    if (value < 0 && skip_model != 0) continue;
    position = i + 1;
    return value < 0 ? -1 : entry->layouts[size_t(value)].number;
  }
  // Parked at the end, so a further call gives -3 again.
  position = int32_t(order.size());
  return -3;
}

// ---- Named views ----

int32_t find_named_view(const std::string& name) {
  const int32_t count = NUM_NAMED_VIEWS();
  for (int32_t n = 1; n <= count; ++n)
    if (strcasecmp(named_view_name(n).c_str(), name.c_str()) == 0) return n - 1;
  // One past the last index, so a caller that adds 1 gets a number above the view count and can
  // tell that nothing was found.
  return count;
}

void set_pending_named_view(int32_t number) { pending_view = number; }

int32_t current_named_view() {
  const int32_t slot = current_slot();
  if (slot < 1) return 0;
  const int32_t n = session_list.named_view[slot];
  // A stored number above the drawing's present view count is treated as none.
  return n <= NUM_NAMED_VIEWS() ? n : 0;
}

void goto_named_view() {
  int32_t n = pending_view;
  // Cleared before the range check, so that a refused choice is not tried again by a later call.
  pending_view = 0;
  if (n < 1 || n > NUM_NAMED_VIEWS()) {
    ctrace_printf("goto_named_view: no named view %d (the drawing has %d), the view is kept\n", n,
                  NUM_NAMED_VIEWS());
    return;
  }
  // The zoom comes first and the view is recorded afterwards, so the title is updated with the new
  // view already in place.
  ZOOM_NAMED_VIEW(n);
  const int32_t slot = current_slot();
  if (slot >= 1) session_list.named_view[slot] = n;
  update_window_title();
}

void goto_named_view_arg() {
  const std::string& name = zoom_switch.view_name;
  if (name.empty()) return;
  // With 3 views a missing name gives index 3 and number 4, which the test below catches; a match
  // gives 1 to 3.
  pending_view = find_named_view(name) + 1;
  if (pending_view > NUM_NAMED_VIEWS()) {
    ctrace_printf("goto_named_view_arg: the drawing has no named view \"%s\", ignored\n", name.c_str());
    pending_view = 0;
    return;
  }
  goto_named_view();
}

void select_named_view(int32_t flag) {
  ctrace_printf("select_named_view: %d\n", flag);
  const int32_t count = NUM_NAMED_VIEWS();
  if (count < 1) return;
  std::vector<std::string> names;
  const int32_t current = current_named_view();
  int32_t selected = -1;
  for (int32_t n = 1; n <= count; ++n) {
    names.push_back(named_view_name(n));
    if (n == current) selected = n - 1;
  }
  // The dialog shows the names sorted but returns the row in the order given, so it can index
  // names directly.
  const int32_t row = run_list(flag == 1 ? 1 : 0, kNamedViewDialog, kNamedViewCaption, names, selected, true);
  // Cancel sets 0, which skips the zoom below and also drops any older pending choice.
  pending_view = row >= 0 ? find_named_view(names[size_t(row)]) + 1 : 0;
  if (pending_view != 0) goto_named_view();
}
