// Stepping through what one document shows in turn: the model space and
// paper-space layouts of a drawing (swapped in from their sub-drawings), the
// sheets of a plot file (the members of its session group), the pages of a
// raster image (loaded into its symbol); the page commands of the menus, the
// page buttons and the status bar's page field, and the paper-space queries.
#include "documents/layouts_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/entity_records.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "documents/frame_queries.h"
#include "documents/layout_selection.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/item_stream.h"
#include "dwgread/layouts.h"
#include "geometry/half_words.h"
#include "graphics/upcalls.h"
#include "import/dxf_state.h"
#include "import/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/upcalls.h"

namespace {

// hist_current is a position in the history, while the per-document arrays are indexed by the slot
// kept there. Callers treat a slot below 1 as no document.
int32_t layouts_current_slot() { return slot_at(session_list.hist_current); }

// The layout records of the current drawing, or null.
DrawingLayouts* current_layouts() {
  const int32_t index = find_drawing_layouts(layouts_current_slot());
  return index >= 0 ? &layout_table[size_t(index)] : nullptr;
}

// Without a base bitmap, symbol comes back as 0 and the result is 1, so callers can test for more
// than one page directly.
int32_t raster_pages(int32_t& symbol, int32_t& page) {
  int32_t count = 1;
  GET_BASE_BITMAP_PAGES(symbol, page, count);
  return count;
}

// The page count and page of a raster or PDF symbol: the two halves of its
// kind word.
void page_word_of(int32_t symbol, int32_t& page, int32_t& count) {
  // The symbol's record is read from XJTEXT, so this call has to come before the word is taken.
  GSTSTR(symbol);
  int32_t word = XJTEXT.rec.word(symbol_word::kKindWord), high = 0, low = 0;
  JBREAK(word, high, low);
  count = std::max(high, 1);
  // The count is raised to at least 1 first because std::clamp needs a lower bound no greater than
  // the upper one. A word with halves 5 and 9 gives page 5 of 5; halves 0 and 0 give page 1 of 1.
  page = std::clamp(low, 1, count);
}

}  // namespace

// ---- Queries ----

int32_t INQ_PSPACE_ON(int32_t& position) {
  // Positions run from 1 to hist_count; anything else counts as not in paper space.
  if (position < 1 || position > session_list.hist_count) return 0;
  // DISPLAY_LAYOUT sets this bit when it shows a layout and clears it when it shows model space.
  return (session_list.slot_flags[session_list.hist_slot[position]] & 2) != 0 ? 1 : 0;
}
int32_t IS_PAPER_SPACE_ON() {
  int32_t position = session_list.hist_current;
  return INQ_PSPACE_ON(position);
}
void SET_PSPACE_BUTTON_STATE() {
  int32_t toggle = 3, on = IS_PAPER_SPACE_ON();
  set_toggle_button_state(toggle, on);
}
int32_t IDX_CUR_LAYOUT() {
  const int32_t slot = layouts_current_slot();
  // A result of 0 is ambiguous: there may be no current document, or its layout number may be 0.
  return slot >= 1 ? session_list.current_layout[slot] : 0;
}

void GET_C_IDX_CUR_LAYOUT(int32_t& slot, int32_t& layout) {
  slot = layouts_current_slot();
  layout = -3;
  if (slot < 1 || drawing_layout_count(slot) <= 1) return;
  const int32_t number = session_list.current_layout[slot];
  // A negative number normally reports model space, but when PRINT_EXCEPTION is nonzero it goes
  // through the index table like a positive one. Number 2 whose table entry is 3 reports 3.
  if (number == 0) layout = -2;
  else if (number < 0 && PRINT_EXCEPTION() == 0) layout = -1;
  else layout = session_list.layout_index[slot][layout_number_index(std::clamp(number, -2, 64))];
}

void GET_BASE_BITMAP_PAGES(int32_t& symbol, int32_t& page, int32_t& count) {
  symbol = 0;
  page = count = 1;
  int32_t base_page = 1;
  // base_page is only there for the call; the page reported is taken from the symbol's kind word.
  GET_BASE_BITMAP(symbol, base_page);
  if (symbol <= 0) {
    symbol = 0;
    return;
  }
  page_word_of(symbol, page, count);
}

void GET_PDF_PAGES(int32_t& page, int32_t& count) {
  page = count = 1;
  int32_t symbol = 0, rotation = 0, orientation = 0;
  GET_BASE_PDF(symbol, rotation, orientation);
  if (symbol <= 0) return;
  page_word_of(symbol, page, count);
}

// The first kind that matches decides: raster, PDF, plot group, then layouts. layouts becomes 1
// only in the last case, and navigate_pages relies on that before it treats pages as layouts. A
// document of no kind reports page 1 of 1.
int32_t INQ_CUR_DRWG_PAGES(int32_t& page, int32_t& layouts) {
  page = 1;
  layouts = 0;
  if (session_list.hist_current < 1) return 1;
  int32_t count = 0;
  // A PDF document counts as a raster document too: its pages are its own.
  if (INQ_HAS_BASE_BITMAP() != 0) {
    int32_t symbol = 0;
    count = raster_pages(symbol, page);
  } else if (IS_PDF_DOCUMENT() != 0) {
    GET_PDF_PAGES(page, count);
  } else if (session_list.group_size[layouts_current_slot()] > 1) {
    int32_t position = session_list.hist_current, member = 0;
    INQ_DRWG_PAGES(position, member, count);
    page = member;
  } else if (DrawingLayouts* entry = current_layouts()) {
    count = layout_page_count(*entry);
    page = current_layout_order() + 1;
    layouts = 1;
  }
  if (count == 0 && page == 0) count = page = 1;
  return std::max(count, 1);
}

// The place (from 0) of what is shown among the drawing's pages: model space
// first, then the layouts by their tab order, as the layout list shows them.
// A drawing whose model record the import dropped still counts model space as
// its first page, so that the first layout is not page 1 as well. 0 for an
// unknown layout.
int32_t current_layout_order() {
  const int32_t slot = layouts_current_slot();
  DrawingLayouts* entry = current_layouts();
  if (slot < 1 || entry == nullptr || entry->count() <= 1) return 0;
  // The record index of the layout shown, or -1 while the paper-space bit is clear, whatever
  // current_layout holds.
  const int32_t value =
      (session_list.slot_flags[slot] & 2) != 0
          ? session_list.layout_index[slot][layout_number_index(std::clamp(session_list.current_layout[slot], -2, 64))]
          : -1;
  const std::vector<LayoutEntry> order = layout_display_order(*entry);
  // With the display order -1, 2, 3, 0 and record 3 shown, the place is 2, which
  // INQ_CUR_DRWG_PAGES reports as page 3.
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].value == value) return int32_t(i);
  return 0;
}

int32_t layout_page_count(const DrawingLayouts& entry) {
  // The display order can be longer than the record list, because model space is listed even
  // without a record: three paper layouts alone make four pages.
  return entry.count() <= 1 ? entry.count() : int32_t(layout_display_order(entry).size());
}

void goto_layout_page(int32_t page) {
  DrawingLayouts* entry = current_layouts();
  if (entry == nullptr) return;
  const std::vector<LayoutEntry> order = layout_display_order(*entry);
  // Here the page is taken as a record index plus one. Page 0 becomes index -1, which
  // goto_layout_n turns away.
  if (entry->count() <= 1 || page < 1 || page > int32_t(order.size())) {
    goto_layout_n(page - 1);
    return;
  }
  int32_t value = order[size_t(page - 1)].value;
  if (value >= 0) {
    goto_layout_n(value);
    return;
  }
  // Model space goes directly to GOTO_LAYOUT, since goto_layout_n refuses negative indexes.
  int32_t model = -1;
  GOTO_LAYOUT(model);
}

// ---- Choosing a page, sheet or layout ----

int32_t next_page_choice(int32_t mode, int32_t page, int32_t count, int32_t raster) {
  if (count < 2) return page;
  // Has to come before the list: for two raster pages mode 1 would otherwise open one instead of
  // toggling.
  if (count == 2 && (raster != 0 || mode == 0)) return page == 1 ? 2 : 1;
  // Steps wrap at both ends: from page 3 of 3 the next is 1, and from page 1 of 3 the previous is
  // 3.
  if (mode == 2) return page >= count ? 1 : page + 1;
  if (mode == 3) return page <= 1 ? count : page - 1;
  return select_page(mode == 1 ? 1 : 0, page, count);
}

// Does nothing without a current document or while a drawing is being read. Raster pages are tried
// first; a raster document with a single page falls through to the group and flag tests below.
void SELECT_LAYOUT_OR_PAGE(int32_t& mode) {
  ctrace_printf("SELECT_LAYOUT_OR_PAGE: %d\n", mode);
  if (session_list.hist_current < 1 || DXF.reading != 0) return;
  const int32_t slot = layouts_current_slot();
  int32_t symbol = 0, page = 1;
  if (IS_RASTER_DOCUMENT() != 0 && raster_pages(symbol, page) > 1) {
    int32_t count = 0;
    GET_BASE_BITMAP_PAGES(symbol, page, count);
    SELECT_BASE_BITMAP_PAGE(mode, symbol, page, count);
    update_window_title();
  } else if (session_list.group_size[slot] <= 1 && session_list.slot_flags[slot] != 0) {
    SELECT_LAYOUT(mode);
    update_window_title();
  } else if (session_list.group_size[slot] > 1) {
    int32_t sheet = session_list.group_member[slot], count = session_list.group_size[slot];
    SELECT_PLOT_SHEET(mode, sheet, count);
    update_window_title();
  }
}

void SELECT_PLOT_SHEET(int32_t& mode, int32_t& sheet, int32_t& count) {
  // A cancelled list returns the sheet it was given, and SELECT_PLOT_SHEET0 then does nothing.
  int32_t chosen = next_page_choice(mode, sheet, count, 0);
  SELECT_PLOT_SHEET0(chosen, sheet);
}

void SELECT_PLOT_SHEET0(int32_t& sheet, int32_t& current) {
  if (sheet == current) return;
  // Relies on the sheets of a group lying next to each other in the history, in member order.
  // Showing sheet 2 at position 5, a request for sheet 4 goes to position 7.
  int32_t position = session_list.hist_current + sheet - current;
  GOTO_DRAWING(position);
}

void SELECT_BASE_BITMAP_PAGE(int32_t& mode, int32_t& symbol, int32_t& page, int32_t& count) {
  int32_t chosen = next_page_choice(mode, page, count, 1);
  // Covers Cancel and single-page images as well as a document without a bitmap symbol.
  if (chosen == page || symbol <= 0) return;
  int32_t error = 0;
  LOAD_BITMAP_PAGE(symbol, chosen, error);
  // A failed load leaves the title and the stale mark as they were.
  if (error == 0) {
    update_window_title();
    session_list.subdrawing_stale = 1;
  }
}

// Back and Forward step the pages of a raster document first: mode 2 the
// next page, 3 the previous one.
void SELECT_BASE_BITMAP_PAGE(int32_t& mode) {
  int32_t symbol = 0, page = 1, count = 1;
  GET_BASE_BITMAP_PAGES(symbol, page, count);
  SELECT_BASE_BITMAP_PAGE(mode, symbol, page, count);
}

void SELECT_LAYOUT(int32_t& mode) {
  // Written before the choice, while the entry still describes the layout being left.
  WRITE_ICUR_HIST_FLAGS();
  int32_t unchanged = 0;
  DISPLAY_DIFFERENT_LAYOUT(mode, unchanged);
  if (unchanged == 0) update_window_title();
  // The button and menus are refreshed even when the choice was cancelled; only the title depends
  // on a change.
  SET_PSPACE_BUTTON_STATE();
  update_menu_states();
}

void NEW_LAYOUT_TO_DISPLAY(int32_t& layout, int32_t& mode, int32_t& unchanged) {
  // Set first, so that each early return below means nothing is to be displayed.
  unchanged = 1;
  layout = 0;
  if (session_list.hist_current < 0 || session_list.hist_current > kMaxSessionEntries) return;
  const int32_t slot = layouts_current_slot();
  if (slot < 1) return;
  const int32_t number = session_list.current_layout[slot];
  const int32_t value =
      (session_list.slot_flags[slot] & 2) != 0 ? session_list.layout_index[slot][layout_number_index(std::clamp(number, -2, 64))] : -1;
  // The list and the stepping work with record indexes, -1 being model space, whereas the caller
  // needs a layout number; the rest of the function converts between them.
  const int32_t chosen = select_layout(value, mode, DXF.dwf);
  if (chosen == value) return;
  unchanged = 0;
  if (chosen < 0) {
    layout = chosen;
    return;
  }
  // The layout number whose reader index was chosen.
  layout = chosen + 1;
  // Looks for the first number mapped to the chosen record and otherwise keeps index plus one. If
  // number 1 maps to record 2 and number 2 to record 3, choosing record 3 gives layout 2, not 4.
  for (int32_t n = 1; n <= 64; ++n)
    if (session_list.layout_index[slot][layout_number_index(n)] == chosen) {
      layout = n;
      break;
    }
}

void DISPLAY_DIFFERENT_LAYOUT(int32_t& mode, int32_t& unchanged) {
  int32_t layout = 0;
  NEW_LAYOUT_TO_DISPLAY(layout, mode, unchanged);
  if (unchanged != 0) return;
  int32_t error = 0;
  DISPLAY_LAYOUT(layout, error);
}

void DISPLAY_LAYOUT(int32_t& layout, int32_t& error) {
  error = 0;
  int32_t slot = layouts_current_slot();
  if (slot < 1) {
    error = 1;
    return;
  }
  int32_t number = layout;
  // Number 0 stands for model space only if get_layout_kind is nonzero; otherwise it stays 0 and
  // takes the layout branch.
  if (number == 0 && get_layout_kind(slot) != 0) number = -1;
  int32_t mark = 0;
  // What is shown has to be saved before current_layout changes and before the model-space branch
  // clears the database.
  SAVE_LAYOUT_SUBD(mark);
  // Set before loading, because LOAD_LAYOUT_SUBD is not given the number to load.
  session_list.current_layout[slot] = number;
  if (number < 0) {
    int32_t mode = 1;
    XJCLR(mode);
    int32_t first_show = 1;
    LOAD_MSPACE_SUBD(first_show);
    // Together with the opposite step in the other branch, this keeps the paper-space bit in line
    // with the sign of current_layout.
    session_list.slot_flags[slot] &= ~2;
  } else {
    int32_t zoomed = 0;
    LOAD_LAYOUT_SUBD(zoomed);
    session_list.slot_flags[slot] |= 2;
  }
}

void GOTO_LAYOUT(int32_t& layout) {
  // A layout switch replaces the loaded entities, so it is refused while a drawing is being read
  // or a redraw is under way.
  if (session_list.hist_current < 1 || DXF.reading != 0 || redraw_state.in_redraw != 0) return;
  WRITE_ICUR_HIST_FLAGS();
  int32_t error = 0;
  DISPLAY_LAYOUT(layout, error);
  if (error == 0) update_window_title();
  SET_PSPACE_BUTTON_STATE();
  update_menu_states();
}

// ---- Windows layer ----

void goto_layout_n(int32_t n) {
  DrawingLayouts* entry = current_layouts();
  const int32_t slot = layouts_current_slot();
  if (entry == nullptr || n < 0 || n >= entry->count()) return;
  // The layout number that shows record n: the session's number whose
  // reader index is n, or model space for a record of the model kind.
  int32_t layout = -1;
  // Only the numbers in use: the others keep index 0 and would take record 0.
  const int32_t used = std::min(entry->count() - (entry->model_first != 0 ? 1 : 0), 64);
  // With model_first set and four records, numbers 1 to 3 are in use. Record 2 is then found under
  // whichever of them maps to it, and record 0 normally under none.
  for (int32_t number = 1; number <= used && layout == -1; ++number)
    if (session_list.layout_index[slot][layout_number_index(number)] == n) layout = number;
  // A record without a number falls back to index plus one. Record 0 of a drawing with model_first
  // set keeps -1 and so shows model space.
  if (layout == -1 && !(n == 0 && entry->model_first != 0)) layout = n + 1;
  GOTO_LAYOUT(layout);
}

void goto_bitmap_page(int32_t page) {
  WRITE_ICUR_HIST_FLAGS();
  int32_t symbol = 0, base_page = 1;
  GET_BASE_BITMAP(symbol, base_page);
  if (symbol <= 0) return;
  int32_t error = 0;
  LOAD_BITMAP_PAGE(symbol, page, error);
  update_window_title();
}

// Commands 1 to 4 go to the first, previous, next and last page, and 5 opens the page dialog. PDF
// documents, raster or plot documents, and layouts each move in their own way; flag is only
// traced.
void navigate_pages(int32_t command, int32_t flag) {
  ctrace_printf("navigate_pages: %d %d\n", command, flag);
  int32_t page = 1, layouts = 0;
  const int32_t count = INQ_CUR_DRWG_PAGES(page, layouts);
  if (IS_PDF_DOCUMENT() != 0) {
    int32_t target = page;
    switch (command) {
      case 1: target = 1; break;
      case 2: target = page > 1 ? page - 1 : count; break;
      case 3: target = page < count ? page + 1 : 1; break;
      case 4: target = count; break;
      case 5:
        go_to_page_dialog(0);
        return;
    }
    // A command that lands on the page already shown causes no page change.
    if (target != page) set_pdf_page(target);
    return;
  }
  const int32_t slot = layouts_current_slot();
  // The slot is checked before it indexes group_size.
  const bool plot = slot >= 1 && session_list.group_size[slot] > 1;
  if (IS_RASTER_DOCUMENT() != 0 || plot) {
    int32_t direction = 0;
    switch (command) {
      case 1:
        if (page > 1) {
          int32_t first = 1;
          plot ? SELECT_PLOT_SHEET0(first, page) : goto_bitmap_page(1);
        }
        break;
      case 2:
        // Only the wrap from the first page to the last is handled directly; other backward steps
        // go through XJBCKFWD with direction 1, and forward ones with direction 2.
        if (page == 1) {
          int32_t last = count;
          plot ? SELECT_PLOT_SHEET0(last, page) : goto_bitmap_page(count);
        } else {
          direction = 1;
          XJBCKFWD(direction);
        }
        break;
      case 3:
        if (page == count) {
          int32_t first = 1;
          plot ? SELECT_PLOT_SHEET0(first, page) : goto_bitmap_page(1);
        } else {
          direction = 2;
          XJBCKFWD(direction);
        }
        break;
      case 4:
        if (page != count) {
          int32_t last = count;
          plot ? SELECT_PLOT_SHEET0(last, page) : goto_bitmap_page(count);
        }
        break;
      case 5: {
        // Cancel gives 0. Only for a plot file is the move made here, as the dialog's mode 1
        // leaves it to the caller.
        const int32_t chosen = go_to_page_dialog(plot ? 1 : 0) == 1 ? go_to_page_chosen() : 0;
        if (plot && chosen > 0 && chosen != page) {
          int32_t sheet = chosen;
          SELECT_PLOT_SHEET0(sheet, page);
        }
        break;
      }
    }
    return;
  }
  DrawingLayouts* entry = current_layouts();
  if (entry == nullptr || layouts == 0) return;
  // m: the page shown, counted from 0 (model space is page 0); n pages.
  const int32_t m = page - 1, n = count;
  switch (command) {
    case 1:
      if (m > 0) goto_layout_page(1);
      break;
    // m counts from 0, so as a page number it already names the previous page. On page 3 of 4, m
    // is 2: back goes to page 2 and forward to m + 2, page 4.
    case 2: goto_layout_page(m > 0 ? m : n); break;
    case 3:
      // On the last page this wraps to page 1, and the m > 0 test keeps a single page from being
      // loaded again.
      if (m + 1 < n) goto_layout_page(m + 2);
      else if (m > 0) goto_layout_page(1);
      break;
    case 4:
      if (m != n - 1) goto_layout_page(n);
      break;
    case 5: go_to_page_dialog(0); break;
  }
}

// The result tells whether paper space blocks the caller's command; show only decides whether the
// user is told.
int32_t check_paper_space_msg(int32_t show) {
  if (IS_PAPER_SPACE_ON() == 0) return 0;
  if (show != 0) {
    ctrace_printf("check_paper_space_msg: model space only\n");
    // Two consecutive messages are shown, starting at number 1265.
    int32_t count = 2, first = 1265, bell = 1;
    C_MSG(count, first, bell);
  }
  return 1;
}

void refresh_paper_space_button() { SET_PSPACE_BUTTON_STATE(); }

void mark_current_layout_viewed() {
  const int32_t slot = layouts_current_slot();
  // The table holds characters, so the mark is '0' and not 0. The clamp keeps the number within
  // the range the table is indexed by.
  if (slot >= 1) session_list.needs_zoom[slot][layout_number_index(std::clamp(session_list.current_layout[slot], -2, 64))] = '0';
}
