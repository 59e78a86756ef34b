#pragma once
// Choosing what a document shows from a list: a drawing's layouts (or the
// next and previous one without a list), the pages of a plot or raster, and
// the drawing's named views; the queries on the layout table that session,
// print and title use; and where the list dialogs open.
#include <cstdint>
#include <string>
#include <vector>

struct DrawingLayouts;
class QWidget;

// One entry of a drawing's layout list: the record index (-1 for model
// space) and the name shown.
struct LayoutEntry {
  int32_t value = -1;
  std::string name;
};
// Model space (the record whose block is the model-space block, or "Model"
// when the drawing has no such record) first, then the other layouts by tab
// order, equal tab orders in record order.
std::vector<LayoutEntry> layout_display_order(const DrawingLayouts& entry);
// The entry after (step 1) or before (-1) the one with the value, wrapping
// round; the first entry when the value is not listed.
int32_t step_layout(const std::vector<LayoutEntry>& order, int32_t value, int32_t step);

// Layout queries of a drawing slot: how many layouts and which is current
// (its record index, -1 none); 1 when some open drawing has more than 2
// layouts (more than 1 with flag 1); the layout number of the list entry at
// position (from 0) or after it (-1 model space unless skipped, -3 past the
// end), the position moved behind it.
int32_t drawing_layout_info(int32_t slot, int32_t& current);
int32_t any_drawing_has_layouts(int32_t flag);
int32_t next_drawing_layout(int32_t slot, int32_t& position, int32_t skip_model);

// ---- Named views ----
// Index from 0 of the first named view of that name (case ignored); the
// number of named views when none has it.
int32_t find_named_view(const std::string& name);
// Shows the pending named view (the choice of the list or of "/zv="), makes
// it the current one and forgets the choice; a choice outside 1..count is
// ignored with a trace line.
void goto_named_view();
void set_pending_named_view(int32_t number);
// The named view last shown in the drawing shown, 0 for none.
int32_t current_named_view();

// ---- The list dialogs (Qt) ----
// 1 while the list and entry dialogs stay where the window system puts them.
int32_t dialog_no_corner();
void set_dialog_no_corner(int32_t flag);
// Moves the dialog so that its right and bottom edges lie 15 pixels inside
// those of the view window, unless the no-corner flag is set.
void place_dialog_corner(QWidget* dialog);
// The list dialog: the caption text id, the names, the row selected first
// (-1 none) and whether the list is sorted; the row chosen (in the order
// given) by OK or a double click, -1 for Cancel. A double click's button
// release is taken so that it does not reach the view.
int32_t run_list_dialog(int32_t dialog_id, int32_t caption_id, const std::vector<std::string>& names,
                        int32_t selected, bool sorted);
