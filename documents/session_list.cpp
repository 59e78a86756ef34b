// The session list: adding, numbering, moving Back and Forward, closing and
// naming the open documents. Swapping the entries' drawings in and out of the
// sub-drawing files is in subdrawing_swap.cpp.
#include "documents/session_list.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "database/clear_database.h"
#include "documents/document_kinds.h"
#include "documents/upcalls.h"
#include "dwgread/layouts.h"
#include "dwgread/reader_settings.h"
#include "import/blocks.h"
#include "import/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "runtime/view_helpers.h"
#include "database/upcalls.h"
#include "dwgread/item_stream.h"
#include "graphics/upcalls.h"
#include "documents/open_document.h"
#include "display/image_saving.h"
#include "display/upcalls.h"
#include "views/upcalls.h"
#include "documents/frame_queries.h"
#include "graphics/device_entries.h"
#include "resources/string_table.h"
#include "runtime/message_box.h"
#include "platform/heap_pages.h"
#include "runtime/time_stamps.h"

// The state shared by the routines below. A position (1 to hist_count) is a place in the list and
// hist_slot turns it into a slot, the fixed number under which an entry's flags, groups and path
// are kept. Positions shift as entries come and go, while a slot stays with its entry until it is
// freed. Position 0 and slot 0 mean none.
SessionList session_list;

namespace {

// 1 when load_last_view found a non-empty path in the preferences.
int32_t g_last_view_known = 0;
int32_t g_savedta = 0;

bool valid_slot(int32_t slot) { return slot >= 1 && slot <= kMaxSessionEntries; }

// The ini routines work on one selected file and section, so this is called again before reading
// or writing: a routine called in between may have selected another.
void use_session_section(const char* section) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section(section);
}
void write_count() {
  use_session_section(kSessionHistSection);
  ini_write_int("COUNT", session_list.hist_count);
}

// The first and last position of the group that position lies in.
void group_range(int32_t position, int32_t& first, int32_t& last) {
  // Position 5 holding member 2 of 3 gives first = 5 - 2 + 1 = 4 and last = 4 + 3 - 1 = 6. Numbers
  // below 1 count as 1, so an entry without a group is a group of its own. The range is not held
  // to the list's bounds here; F_CLOSE_DRAWING does that.
  const int32_t slot = slot_at(position);
  first = position - std::max(session_list.group_member[slot], 1) + 1;
  last = first + std::max(session_list.group_size[slot], 1) - 1;
}

}  // namespace

// Any position outside the list gives 0, which callers test for before they use the slot as an
// index.
int32_t slot_at(int32_t position) {
  return position >= 1 && position <= session_list.hist_count ? session_list.hist_slot[position] : 0;
}
// The ini key is the slot, not the position, so moving entries within the list needs no rewriting
// of paths. The call leaves the history section selected.
std::string stored_path(int32_t slot) {
  use_session_section(kSessionHistSection);
  char buffer[260] = {};
  ini_get_string_n(slot, "", buffer, 257);
  return buffer;
}

// Takes positions first..last out of the list: their slots are freed (with
// the output of translations read into them) and the later positions move
// down.
void remove_session_group(int32_t first, int32_t last) {
  // Removing 2 to 3 of 5 gives n = 2: positions 4 and 5 move to 2 and 3, then 4 and 5 are zeroed
  // and the count becomes 3. hist_current is not touched, so the caller must set it afterwards.
  const int32_t n = last - first + 1;
  for (int32_t p = first; p <= last; ++p) {
    int32_t slot = session_list.hist_slot[p];
    // This also clears slot_used, which is what frees the slot for a later entry.
    INIT_DRWG_FLAGS(slot);
    remove_translation_output(slot);
  }
  for (int32_t p = last + 1; p <= session_list.hist_count; ++p) session_list.hist_slot[p - n] = session_list.hist_slot[p];
  for (int32_t p = session_list.hist_count - n + 1; p <= session_list.hist_count; ++p) session_list.hist_slot[p] = 0;
  session_list.hist_count -= n;
  // The recount walks up to hist_count, so it has to follow the lowered count.
  UPDATE_DRWGS_COUNT();
  // An emptied list keeps its count until the session is cleared, which
  // remembers the drawing viewed last from it.
  if (session_list.hist_count > 0) write_count();
}

namespace {

void refresh_title(int32_t hint) {
  UPDATE_HIST_AND_TITLE(hint);
  update_menu_states();
}

}  // namespace

std::string paper_space_file(int32_t number) { return "PSPACE" + std::to_string(number) + ".DTA"; }
std::string viewport_file(int32_t number) { return "VPORTS" + std::to_string(number) + ".DTA"; }

// ---- Positions and slots ----

int32_t IDX_CUR_HIST() {
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) ctrace_printf("Warning!IDX_CUR_HIST<=0\n");
  return slot;
}
void CURRENT_DRAWING(int32_t& position, int32_t& slot) {
  position = session_list.hist_current;
  // With no current entry the caller's slot is left as it was.
  if (session_list.hist_current >= 1) slot = slot_at(session_list.hist_current);
}
int32_t IDX_ITH_DRAWING(int32_t& position) { return slot_at(position); }
void IHIST_COUNT(int32_t& count) { count = session_list.hist_count; }
void DRAWINGS_COUNT(int32_t& count) { count = session_list.drawings_count; }
int32_t IGET_CUR_DRAWING_NUM() {
  const int32_t slot = slot_at(session_list.hist_current);
  return slot >= 1 ? session_list.drawing_number[slot] : 0;
}
int32_t INTERNAL_DRWG_NUM(int32_t& position) {
  const int32_t slot = slot_at(position);
  return slot >= 1 ? session_list.drawing_position[slot] : 0;
}

// ---- Groups and pages ----

void UPDATE_HIST_GROUP(int32_t& position, int32_t& member, int32_t& count) {
  const int32_t slot = slot_at(position);
  if (slot < 1) return;
  session_list.group_member[slot] = member;
  session_list.group_size[slot] = count;
  // Setting a group drops the raster page count, so UPDATE_IMG_PAGES has to come after this call
  // for its count to last.
  session_list.image_pages[slot] = 0;
  UPDATE_DRWGS_COUNT();
}

// Each slot whose member number is 1, or that holds several image pages,
// starts a drawing of its own; the sheets after it share its number.
void UPDATE_DRWGS_COUNT() {
  // Members 1, 2, 3, 1 at positions 1 to 4 get drawing numbers 1, 1, 1, 2, with
  // drawing_position[1] = 1 and drawing_position[2] = 4. The numbers are derived from the list's
  // order, so any change to it, to the groups or to the page counts needs this run again.
  int32_t number = 0;
  for (int32_t p = 1; p <= session_list.hist_count; ++p) {
    const int32_t slot = session_list.hist_slot[p];
    // The test for 0 makes the first entry start drawing 1 even if its member number is not 1.
    if (number == 0 || session_list.group_member[slot] == 1 || session_list.image_pages[slot] >= 2) {
      ++number;
      session_list.drawing_position[number] = p;
    }
    session_list.drawing_number[slot] = number;
  }
  session_list.drawings_count = number;
}

void UPDATE_IMG_PAGES(int32_t& pages) {
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  // Fewer than two pages are stored as 1, which the tests for 2 or more treat as no pages of its
  // own.
  session_list.image_pages[slot] = pages < 2 ? 1 : pages;
  UPDATE_DRWGS_COUNT();
}

int32_t INQ_HAS_MULTI_PAGES(int32_t& position) {
  const int32_t slot = slot_at(position);
  if (slot < 1) return 0;
  return session_list.group_size[slot] > 1 || session_list.image_pages[slot] >= 2 ? 1 : 0;
}
int32_t INQ_DRWGS_HAVE_MULTI() {
  for (int32_t p = 1; p <= session_list.hist_count; ++p)
    if (INQ_HAS_MULTI_PAGES(p) != 0) return 1;
  return 0;
}
void INQ_DRWG_PAGES(int32_t& position, int32_t& member, int32_t& count) {
  const int32_t slot = slot_at(position);
  member = slot >= 1 ? session_list.group_member[slot] : 0;
  // A raster's own page count goes before the size of its group; the member is still the one in
  // the group, not the page shown. A position outside the list gives 0 and 0.
  count = slot < 1 ? 0 : session_list.image_pages[slot] >= 2 ? session_list.image_pages[slot] : session_list.group_size[slot];
}

// Unlike INQ_DRWG_PAGES this leaves raster pages out and does not give 0: an entry without a
// group, or a position outside the list, is 1 of 1.
void session_group(int32_t position, int32_t& member, int32_t& count) {
  const int32_t slot = slot_at(position);
  member = slot >= 1 ? std::max(session_list.group_member[slot], 1) : 1;
  count = slot >= 1 ? std::max(session_list.group_size[slot], 1) : 1;
}
int32_t slot_view_rotation(int32_t slot) { return valid_slot(slot) ? session_list.view_rotation[slot] : 0; }
void set_slot_view_rotation(int32_t slot, int32_t degrees) {
  if (valid_slot(slot)) session_list.view_rotation[slot] = degrees;
}

// ---- Adding ----

void CHECK_MAX_SUBS(int32_t& full) {
  full = 0;
  if (session_list.hist_count < kMaxSessionEntries) return;
  clear_open_queue_f();
  int32_t count = 2, first = 3207, bell = 0;
  C_MSG(count, first, bell);
  full = 1;
}

void ADD_TO_SESSION_HIST(TextRef path, int32_t& member, int32_t& count, int32_t& error) {
  error = 0;
  // A drawing read again into its old place needs neither the save of the
  // entry shown (it was taken out) nor the check for room; the further
  // sheets of a plot file do.
  const bool skip = session_list.reloading != 0 && member <= 1;
  if (!skip) {
    int32_t mark = 0;
    // The save concerns the entry shown, so it has to come before hist_current moves to the new
    // one.
    SAVE_LAYOUT_SUBD(mark);
    int32_t full = 0;
    CHECK_MAX_SUBS(full);
    if (full != 0) {
      error = 1;
      return;
    }
  }
  int32_t position = 1;
  if (session_list.hist_current >= 1) {
    if (!skip) WRITE_ICUR_HIST_FLAGS();
    const int32_t current = session_list.hist_current, slot = slot_at(current);
    // A drawing of one sheet goes behind the whole group shown: at position 4, member 2 of 3, that
    // is 4 + 3 - 2 + 1 = 6, after the last sheet at 5. A sheet of a larger set goes right behind
    // the current entry, so sheets added in turn stay in order.
    position = count != 1 ? current + 1
                          : current + std::max(session_list.group_size[slot], 1) - std::max(session_list.group_member[slot], 1) + 1;
    // Group numbers may point past the end of the list; the limit keeps the positions free of
    // gaps.
    position = std::min(position, session_list.hist_count + 1);
  }
  int32_t slot = 0;
  // The lowest free slot is taken, so after closings the slot numbers need not follow the order of
  // positions. With none free the list is left unchanged and error is set.
  for (int32_t s = 1; s <= kMaxSessionEntries; ++s)
    if (session_list.slot_used[s] == 0) {
      slot = s;
      break;
    }
  if (slot == 0) {
    error = 1;
    return;
  }
  // Copied from the end downwards, so that an entry is moved on before its place is overwritten.
  for (int32_t p = session_list.hist_count; p >= position; --p) session_list.hist_slot[p + 1] = session_list.hist_slot[p];
  // The new entry starts from clean flags (needs its first zoom, nothing
  // saved) whatever its slot held before.
  const int32_t stale = session_list.subdrawing_stale;
  INIT_DRWG_FLAGS(slot);
  session_list.subdrawing_stale = stale;
  // Must follow INIT_DRWG_FLAGS, which would mark the slot free again.
  session_list.slot_used[slot] = 1;
  ++session_list.hist_count;
  if (member == 1) ++session_list.drawings_count;
  session_list.hist_current = position;
  use_session_section(kSessionHistSection);
  ini_write_string_n(slot, std::string(path.trimmed()).c_str());
  ini_write_int("COUNT", session_list.hist_count);
  // UPDATE_HIST_GROUP finds the slot through the position, so the slot has to be in place first;
  // until here the position still names the entry that was moved on.
  session_list.hist_slot[position] = slot;
  UPDATE_HIST_GROUP(position, member, count);
  refresh_title(0);
}

void ADD_TO_SESSION_HISTORY(int32_t& member, int32_t& count, int32_t& error) {
  // A path of 128 characters or more continues in string 2; for a shorter one that string is
  // ignored, as it may hold something else.
  const std::string path = get_cstring(1) + (get_cstring(1).size() >= 128 ? get_cstring(2) : std::string());
  FixedText<512> text(path);
  ADD_TO_SESSION_HIST(text, member, count, error);
}

// The failed entry leaves the list with its slot. What is shown afterwards is
// the entry before it, or the one that moved into its place: the entry that
// was shown before the failed read, brought back from its sub-drawing.
void DEL_LST_ADDED_FROM_SESSION_HIST() {
  // ADD_TO_SESSION_HIST made the new entry current, so the current position is the one that
  // failed. Its slot is copied now because the shift below takes it out of the list.
  const int32_t position = session_list.hist_current;
  int32_t slot = slot_at(position);
  if (slot < 1) return;
  for (int32_t p = position + 1; p <= session_list.hist_count; ++p) session_list.hist_slot[p - 1] = session_list.hist_slot[p];
  session_list.hist_slot[session_list.hist_count] = 0;
  --session_list.hist_count;
  // Written even when it is 0, unlike in remove_session_group: remember_last_view then finds no
  // entries and does not record the failed drawing as the last one viewed.
  write_count();
  session_list.slot_used[slot] = 0;
  if (session_list.hist_count == 0) {
    int32_t mode = 0;
    XJCLR(mode);
    CLR_SESSION_HIST();
  } else {
    // A failure at position 3 of 3 leaves two entries and shows 2; one at position 1 gives 0,
    // raised to 1, the entry that moved down.
    session_list.hist_current = std::clamp(position - 1, 1, session_list.hist_count);
    UPDATE_DRWGS_COUNT();
    int32_t error = 0;
    VW_LOAD_DRAWING(error);
  }
  int32_t hint = 0;
  UPDATE_HIST_AND_TITLE(hint);
  update_menu_states();
  reset_cursor_f();
  INIT_DRWG_FLAGS(slot);
}

// ---- Moving ----

void XJBCKFWD(int32_t& direction) {
  ctrace_printf("XJBCKFWD: %d\n", direction);
  // Direction -1 goes back like 1 but without writing the flags of the entry being left;
  // XJBCKFWD_DRWGS skips its sub-drawing save as well.
  if (direction != -1) WRITE_ICUR_HIST_FLAGS();
  XJBCKFWD_DRWGS(direction);
}

void XJBCKFWD_DRWGS(int32_t& direction) {
  if (session_list.hist_count == 0) return;
  // At either end of the list the first step beeps and stays, and the next one wraps round. The
  // marks are moved to the "before" pair and cleared on each call, so just the step directly
  // before this one counts. With three entries, forward at 3 beeps and sets bumped_last; forward
  // again goes to 1.
  session_list.bumped_first_before = session_list.bumped_first;
  session_list.bumped_last_before = session_list.bumped_last;
  session_list.bumped_first = session_list.bumped_last = 0;
  const bool back = direction != 2;
  const int32_t current = session_list.hist_current, slot = slot_at(current);
  const int32_t pages = slot >= 1 ? session_list.image_pages[slot] : 0;
  // A raster document of several pages steps its pages first (Shift skips them).
  if (pages >= 2 && shift_key_down() == 0) {
    int32_t page = 0, layouts = 0;
    INQ_CUR_DRWG_PAGES(page, layouts);
    const bool inner = back ? page > 1 : page < pages;
    // With a single document the wrap stays among its pages: at the last page the first forward
    // step beeps below, and the second arrives here. With more documents the step leaves for the
    // neighbour instead.
    const bool wrap = session_list.hist_count == 1 && (back ? current == 1 && session_list.bumped_first_before != 0
                                                 : current == session_list.hist_count && session_list.bumped_last_before != 0);
    if (inner || wrap) {
      int32_t code = back ? 3 : 2;
      SELECT_BASE_BITMAP_PAGE(code);
      return;
    }
  }
  int32_t target = 0;
  if (back) {
    if (current == 1 && session_list.bumped_first_before == 0) {
      int32_t type = 0;
      beep(type);
      // The wrap is prepared just when there is somewhere to go: another entry, or another page of
      // this raster.
      if (session_list.hist_count > 1 || pages >= 2) session_list.bumped_first = 1;
      return;
    }
    target = session_list.bumped_first_before != 0 ? session_list.hist_count : current - 1;
  } else {
    if (current == session_list.hist_count && session_list.bumped_last_before == 0) {
      int32_t type = 0;
      beep(type);
      if (session_list.hist_count > 1 || pages >= 2) session_list.bumped_last = 1;
      return;
    }
    target = session_list.bumped_last_before != 0 ? 1 : current + 1;
  }
  // Reached when a single raster of several pages wraps with Shift held: the target is the entry
  // already shown.
  if (target == current) return;
  // Asked while the entry shown is still current, so that Cancel leaves it in place.
  if (confirm_save_raster_f() == kIdCancel) return;
  if (direction != -1) {
    int32_t mark = 0;
    // Saves the entry being left, so it must run before hist_current changes.
    SAVE_LAYOUT_SUBD(mark);
  }
  session_list.hist_current = target;
  int32_t error = 0;
  VW_LOAD_DRAWING(error);
}

// A position outside the list is ignored. The flags and the sub-drawing of the entry shown are
// written first, since both belong to hist_current, which is then moved and loaded. Going to the
// position already shown saves and loads it again.
void GOTO_DRAWING(int32_t& position) {
  if (position < 1 || position > session_list.hist_count) return;
  WRITE_ICUR_HIST_FLAGS();
  int32_t mark = 0;
  SAVE_LAYOUT_SUBD(mark);
  session_list.hist_current = position;
  int32_t error = 0;
  VW_LOAD_DRAWING(error);
}

// After this a step at either end of the list beeps first instead of wrapping round.
void F_CLEAR_BUMPED_FLAGS() {
  session_list.bumped_first = session_list.bumped_last = session_list.bumped_first_before = session_list.bumped_last_before = 0;
}
void clear_bumped_flags_c() { F_CLEAR_BUMPED_FLAGS(); }

// ---- Closing ----

void SAVE_MARKUP_EDITS(int32_t& position, int32_t& answer) {
  // 0 means that nothing needed saving and -1 that the user cancelled, on which the callers stop
  // closing.
  answer = 0;
  int32_t slot = slot_at(position);
  if (slot < 1) return;
  const bool current = position == session_list.hist_current;
  int32_t layouts = drawing_layout_count(slot);
  if (layouts < 2) {
    // A drawing with fewer than two layouts keeps its mark-up state under layout number -1 alone.
    answer = session_list.needs_markup_save[slot][layout_number_index(-1)];
    // Mark-ups still in progress count as 2, whatever the stored flag says; just the current entry
    // can have them.
    if (current && markups_in_progress() != 0) answer = 2;
    if (answer != 0) {
      int32_t one = 1, index = -1;
      save_edits_on_close(slot, one, index, layouts, answer);
    }
    return;
  }
  // For three layouts the numbers -1, 0, 1 and 2 are looked at and each one with edits is offered
  // by itself. A cancel ends the loop, but saves already made stay.
  for (int32_t number = -1; number <= layouts - 1; ++number) {
    int32_t a = session_list.needs_markup_save[slot][layout_number_index(number)];
    if (current && number == session_list.current_layout[slot] && markups_in_progress() != 0) a = 2;
    if (a == 0) continue;
    int32_t one = 1, index = session_list.layout_index[slot][layout_number_index(number)];
    save_edits_on_close(slot, one, index, layouts, a);
    answer = a;
    if (a == -1) return;
  }
}

int32_t IHAS_UNSAVED_MU_EDITS(int32_t& position) {
  const int32_t slot = slot_at(position);
  if (slot < 1) return 0;
  if (position == session_list.hist_current && markups_in_progress() != 0) return 1;
  // Just the current layout is looked at here, where SAVE_MARKUP_EDITS goes through them all. The
  // clamp below keeps the number inside the flag table.
  const int32_t number = drawing_layout_count(slot) < 2 ? -1 : session_list.current_layout[slot];
  return session_list.needs_markup_save[slot][layout_number_index(std::clamp(number, -2, 64))];
}

void F_CLOSE_DRAWING(int32_t& position, int32_t& ask) {
  reset_reader_state();
  // The drawing about to close is offered its mark-up save first, the
  // current one (position 0) as much as one named by its position: closing
  // without the offer would lose its unsaved mark-ups.
  int32_t offered = position > 0 ? position : session_list.hist_current;
  if (offered > 0 && ask == 1) {
    int32_t answer = 0;
    SAVE_MARKUP_EDITS(offered, answer);
    // Nothing has been taken out of the list yet, so a cancel leaves it as it was.
    if (answer == -1) return;
  }
  const int32_t closed = position > 0 ? position : session_list.hist_current;
  if (closed < 1 || closed > session_list.hist_count) return;
  // Closing one sheet closes its whole group. The range is then held to the list, as the group
  // numbers may reach beyond it.
  int32_t first = 0, last = 0;
  group_range(closed, first, last);
  first = std::max(first, 1);
  last = std::min(last, session_list.hist_count);
  const int32_t current = session_list.hist_current;
  const bool current_closed = current >= first && current <= last;
  for (int32_t p = first; p <= last; ++p) {
    const int32_t index = find_drawing_layouts(session_list.hist_slot[p]);
    // The layout tables are found by slot, so they are let go while hist_slot still names the
    // closed entries.
    if (index >= 0) layout_table[size_t(index)].slot = -1;
  }
  const int32_t size = last - first + 1;
  remove_session_group(first, last);
  if (session_list.hist_count > 0) {
    if (current_closed) {
      // After the removal first names the entry that followed the group. Closing 2 to 3 of 5 shows
      // position 2, formerly 4; closing 4 to 5 of 5 leaves three, so 3 is shown.
      session_list.hist_current = first <= session_list.hist_count ? first : first - 1;
      int32_t error = 0;
      VW_LOAD_DRAWING(error);
    } else if (first < current) {
      // The drawing shown stays open and needs no loading; its position alone moves down. Closing
      // 1 to 2 while 4 is shown makes it 2.
      session_list.hist_current = current - size;
    }
  } else {
    CLEAR_DRAWINGS();
  }
  refresh_title(1);
}

// Returns 1 when all is closed and 2 when the user cancelled. All the offers to save come before
// the first closing, so a cancel at any entry keeps the whole list open.
int32_t ICLOSE_ALL_DRAWINGS() {
  reset_reader_state();
  // With nothing open there is no drawing to clear from the engine.
  if (session_list.hist_count == 0) {
    CLR_SESSION_HIST();
    return 1;
  }
  for (int32_t p = 1; p <= session_list.hist_count; ++p) {
    int32_t answer = 0;
    SAVE_MARKUP_EDITS(p, answer);
    if (answer == -1) return 2;
  }
  CLEAR_DRAWINGS();
  return 1;
}

void CLEAR_DRAWINGS() {
  clear_layouts();
  // Before the engine runs there is no database to clear (a shut-down
  // during start-up).
  if (engine_started() != 0) {
    int32_t mode = 0;
    XJCLR(mode);
  }
  // With no drawing left the viewer shows no kind of document (a PDF's or a
  // raster's mark would keep the page commands asking for its pages), even
  // where no database was cleared.
  CLR_VIEWER_VARS();
  CLR_SESSION_HIST();
  refresh_title(1);
  // Every drawing is closed: what their reading and drawing took goes back
  // to the system.
  give_back_free_heap();
  time_stamp("closed");
}

// ---- Names and title ----

void RETRIEVE_DRWG_NAME(int32_t& position, int32_t& mode) {
  put_cstring(1, "");
  int32_t slot = 0;
  if (position > 0) {
    UPDATE_DRWGS_COUNT();
    const int32_t s = slot_at(position);
    if (s < 1) return;
    // Any sheet of a group gives the name of the drawing's first sheet: its slot leads to the
    // drawing number and that to the first position. The recount above makes sure that both are
    // current.
    slot = slot_at(session_list.drawing_position[session_list.drawing_number[s]]);
  } else if (position == -1 && session_list.hist_current >= 1) {
    slot = slot_at(session_list.hist_current);
    // The caller's -1 is replaced by the real position, so callers that need their value again
    // must pass a copy.
    position = session_list.hist_current;
  }
  if (slot < 1) return;
  std::string path = stored_path(slot);
  if (mode == -1) path = get_name_ext(path);
  put_cstring(1, path.c_str());
}

void RETRIEVE_BCKFWD_NAME(int32_t& direction) {
  // 1 and -1 ask for the entry before, anything else for the one after. Past either end the text
  // 3150 stands in for a name.
  int32_t position = direction == 1 || direction == -1 ? session_list.hist_current - 1 : session_list.hist_current + 1;
  if (position < 1 || position > session_list.hist_count) {
    put_cstring(1, res_text(3150));
    return;
  }
  int32_t mode = -1;
  RETRIEVE_DRWG_NAME(position, mode);
}

void UPDATE_HIST_AND_TITLE(int32_t& hint) {
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot >= 1) {
    use_session_section(kSessionHistSection);
    // The slot is stored, not the position, because the paths in this section are keyed by slot;
    // remember_last_view uses it to find the path.
    ini_write_int("LastView", slot);
  }
  // The toolbar's Back and Forward hints ask for the neighbours' names when
  // they are shown, so they follow without being armed again.
  (void)hint;
  update_window_title();
}

// ---- Life cycle ----

void INIT_SESSION_HIST() {
  load_last_view();
  INIT_VIEWER_VARS();
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  g_savedta = ini_get_int("savedta", 0);
  // This also goes back to the user ini, which the read of "savedta" from the main ini had left.
  use_session_section("Prefs");
  int32_t black_white = ini_get_int("BlackWhite", 0) != 0 ? 1 : 0;
  toggle_colour_mode(black_white);
  int32_t toggle = 5;
  set_toggle_button_state(toggle, black_white);
  toggle = 6;
  int32_t white = white_background_on();
  set_toggle_button_state(toggle, white);
}

void CLR_SESSION_HIST() {
  // Works from the ini lists and then deletes them, so the path of the drawing viewed last is
  // taken over while it can still be read.
  remember_last_view();
  session_list.drawings_count = session_list.hist_count = session_list.hist_current = 0;
  for (int32_t slot = 1; slot <= kMaxSessionEntries; ++slot) {
    session_list.hist_slot[slot] = 0;
    session_list.group_member[slot] = session_list.group_size[slot] = session_list.image_pages[slot] = 0;
    session_list.drawing_position[slot] = 0;
    session_list.slot_used[slot] = 0;
    INIT_DRWG_FLAGS(slot);
  }
  // The list has one place beyond the highest position, which the loop does not reach.
  session_list.hist_slot[kMaxSessionEntries + 1] = 0;
  session_list.subdrawing_stale = 0;
  session_list.entry_flags = 0;
  // The viewport sub-drawings of the next session are numbered from 1 again,
  // as their files are deleted below: a number that only grew would reach
  // past the four files over many sessions.
  DXFDEFS.viewport_subdrawings = 0;
  // 0 stands for the model space file; 1 to 4 each have a paper space and a viewport file.
  for (int32_t n = 0; n <= 4; ++n) {
    FixedText<16> name(n == 0 ? std::string(kModelSpaceFile) : paper_space_file(n));
    DEL_DTA_FILE(name);
    if (n > 0) {
      FixedText<16> vports(viewport_file(n));
      DEL_DTA_FILE(vports);
    }
  }
  clear_print_page_counter();
  remove_translation_output(-1);
}

void INIT_DRWG_FLAGS(int32_t& slot) {
  if (!valid_slot(slot)) return;
  // Clearing slot_used frees the slot, so a caller that wants to keep it in use must set it again.
  // The group numbers and raster pages are not reset here.
  session_list.slot_saved[slot] = session_list.slot_used[slot] = session_list.slot_flags[slot] = session_list.model_layouts[slot] = 0;
  session_list.current_layout[slot] = 0;
  session_list.drawing_number[slot] = 0;
  session_list.view_rotation[slot] = 0;
  session_list.named_view[slot] = 0;
  // Layout numbers -2, -1 and 0 start out as their own index, while the entries of the higher
  // numbers are left alone.
  for (int32_t number = -2; number <= 0; ++number) session_list.layout_index[slot][layout_number_index(number)] = number;
  RESET_NEED_ZOOM_FLAGS(slot);
  RESET_NEED_SAVE_MUS(slot);
  session_list.subdrawing_stale = 0;
}
void RESET_NEED_ZOOM_FLAGS(int32_t& slot) {
  // The flags are characters, so set is '1' and not the number 1.
  if (valid_slot(slot)) std::memset(session_list.needs_zoom[slot], '1', kLayoutNumbers);
}
void RESET_NEED_SAVE_MUS(int32_t& slot) {
  if (valid_slot(slot)) std::fill(std::begin(session_list.needs_markup_save[slot]), std::end(session_list.needs_markup_save[slot]), 0);
}

int32_t current_session_display_flags() {
  const int32_t slot = slot_at(session_list.hist_current);
  return slot >= 1 ? session_list.slot_flags[slot] : 0;
}
void reset_session_display_flags() {
  int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  session_list.slot_flags[slot] = 0;
  session_list.model_layouts[slot] = 0;
  RESET_NEED_SAVE_MUS(slot);
}

// ---- Windows-layer helpers ----

int32_t close_drawing(int32_t position, int32_t flag) {
  ctrace_printf("close_drawing: %d %d\n", position, flag);
  if (position == -1) return ICLOSE_ALL_DRAWINGS();
  // The question concerns the image now loaded, so it is put just for the drawing shown, given as
  // 0 or by its position. Cancel returns 2, the value ICLOSE_ALL_DRAWINGS uses for it too.
  if ((position == 0 || position == session_list.hist_current) && confirm_save_raster() == kIdCancel) return 2;
  F_CLOSE_DRAWING(position, flag);
  return 0;
}

void close_drawing_by_name(const std::string& name) {
  ctrace_printf("close_drawing_by_name: %s\n", name.c_str());
  // "*" closes all drawings and an empty name the current one; a name that is not in the list does
  // nothing.
  if (name == "*") {
    close_drawing(-1, 1);
    return;
  }
  if (name.empty()) {
    close_drawing(0, 1);
    return;
  }
  std::string folder;
  const int32_t position = find_session_entry(name, folder);
  if (position > 0) close_drawing(position, 1);
}

namespace {
// A name that is a whole path: it begins with a folder separator or a drive.
bool names_whole_path(const std::string& name) {
  return (!name.empty() && (name[0] == '/' || name[0] == '\\')) || (name.size() > 1 && name[1] == ':');
}
}  // namespace

// Returns the first position that matches, without regard to case, or 0 with folder left
// unchanged. A bare name is also compared with the file name alone, so of two files with the same
// name in different folders the earlier entry is found.
int32_t find_session_entry(const std::string& name, std::string& folder) {
  const bool whole = names_whole_path(name);
  for (int32_t p = 1; p <= session_list.hist_count; ++p) {
    std::string path = stored_path(session_list.hist_slot[p]);
    if (path.size() > 255) path.resize(255);
    const bool match = strcasecmp(path.c_str(), name.c_str()) == 0 ||
                       (!whole && strcasecmp(get_name_ext(path).c_str(), name.c_str()) == 0);
    if (match) {
      // The folder keeps its closing separator, so a bare name can be appended directly, as
      // rename_session_entry does.
      folder = path.substr(0, path.size() - get_name_ext(path).size());
      return p;
    }
  }
  return 0;
}

void rename_session_entry(const std::string& old_name, const std::string& new_name) {
  ctrace_printf("rename_session_entry: %s %s\n", old_name.c_str(), new_name.c_str());
  std::string folder;
  const int32_t position = find_session_entry(old_name, folder);
  if (position == 0) return;
  // A bare new name stays in the old entry's folder. Just the stored path changes; the entry keeps
  // its slot and position.
  const std::string path = names_whole_path(new_name) ? new_name : folder + new_name;
  use_session_section(kSessionHistSection);
  ini_write_string_n(session_list.hist_slot[position], path.c_str());
  update_window_title();
}

int32_t retrieve_current_drawing_name(std::string& name) {
  name.clear();
  if (session_list.hist_current < 1) return 0;
  // A local copy, because RETRIEVE_DRWG_NAME writes the real position back into it. The name comes
  // through string 1, whose former content is lost.
  int32_t position = -1, mode = 0;
  RETRIEVE_DRWG_NAME(position, mode);
  name = get_cstring(1);
  return IGET_CUR_DRAWING_NUM();
}
int32_t get_current_drawing_name(std::string& name) { return retrieve_current_drawing_name(name) != 0 ? 1 : 0; }
void retrieve_drawing_name(int32_t position, std::string& name) {
  int32_t mode = 0;
  RETRIEVE_DRWG_NAME(position, mode);
  name = get_cstring(1);
}

int32_t confirm_save_raster() {
  // 0 means that no question was needed, so callers compare the result with kIdCancel and take
  // anything else as leave to go on.
  if (IS_SINGLE_BITMAP() == 0 || get_image_edited() == 0) return 0;
  std::string name;
  retrieve_current_drawing_name(name);
  std::string text = res_text(1165);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, get_name_ext(name));
  const int32_t answer = msg_box(nullptr, text, res_text(1046), kMbYesNoCancel | kMbIconQuestion);
  if (answer == kIdYes) save_image_as(0);
  return answer;
}
int32_t confirm_save_raster_f() { return confirm_save_raster(); }

void load_last_view() {
  use_session_section("Prefs");
  char buffer[261] = {};
  ini_get_string("LastView", "", buffer, sizeof buffer);
  g_last_view_known = buffer[0] != '\0' ? 1 : 0;
}

void remember_last_view() {
  if (user_ini_path().empty()) return;  // no settings file: nothing to remember or delete
  const ProfileWriteBatch one_rewrite;  // the view kept and the lists deleted, one rewrite of the file
  use_session_section(kSessionHistSection);
  const int32_t count = ini_get_int("COUNT", 0);
  // With no entries the path remembered earlier stays in the preferences.
  if (count != 0) {
    // The same key name has two meanings: in the history section it is a slot number, in "Prefs" a
    // path. Without a recorded slot the count serves as the key.
    const int32_t key = ini_get_int("LastView", count);
    const std::string path = stored_path(key);
    use_session_section("Prefs");
    ini_write_string("LastView", path.c_str());
  }
  for (const char* section : {kSessionHistSection, kSubHistSection, kSettingsHistSection}) {
    use_session_section(section);
    ini_write_string(nullptr, nullptr);
  }
}
int32_t last_view_known() { return g_last_view_known; }
void clear_last_view_known() { g_last_view_known = 0; }
int32_t savedta_setting() { return g_savedta; }

std::string retrieve_back_forward_name(int32_t direction) {
  int32_t which = direction == 1 ? 1 : 2;
  const int32_t position = which == 1 ? session_list.hist_current - 1 : session_list.hist_current + 1;
  // At either end a single blank is returned, not the text that RETRIEVE_BCKFWD_NAME would give.
  if (position < 1 || position > session_list.hist_count) return " ";
  RETRIEVE_BCKFWD_NAME(which);
  return get_cstring(1);
}

int32_t& session_layout_index(int32_t slot, int32_t layout) {
  static int32_t spare = 0;
  if (!valid_slot(slot) || layout < -2 || layout > 64) {
    // A slot or layout out of range gets a spare that is zeroed on each such call: a read gives 0
    // and a write reaches no entry. The two functions below do the same for a bad slot.
    spare = 0;
    return spare;
  }
  return session_list.layout_index[slot][layout_number_index(layout)];
}
int32_t& session_current_layout(int32_t slot) {
  static int32_t spare = 0;
  if (!valid_slot(slot)) {
    spare = 0;
    return spare;
  }
  return session_list.current_layout[slot];
}
int32_t& session_model_layouts(int32_t slot) {
  static int32_t spare = 0;
  if (!valid_slot(slot)) {
    spare = 0;
    return spare;
  }
  return session_list.model_layouts[slot];
}
void store_session_display_flags(int32_t flags) {
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  session_list.slot_flags[slot] = flags;
  // Runs after the flags are stored, so that the new value is in place when the current entry's
  // flags are written.
  WRITE_ICUR_HIST_FLAGS();
}
