// Swapping the entries of the session list out of the engine and back in:
// leaving an entry writes its display flags word and its drawing as a
// sub-drawing of the work folder's sub-drawing files; entering clears the
// database, reads the sub-drawing back and replays the display state. An
// entry whose flags word is -1 is read again from its file instead.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/layer_states.h"
#include "documents/open_document.h"
#include "files/drawing_stream.h"
#include "geometry/upcalls.h"
#include "graphics/feedback.h"
#include "graphics/upcalls.h"
#include "import/import_state.h"
#include "documents/layouts_pages.h"
#include "database/name_words.h"
#include "display/upcalls.h"
#include "display/raster_symbols.h"
#include "display/redraw.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/layouts.h"
#include "files/drawing_file_state.h"
#include "files/drawing_files.h"
#include "files/drawing_front_end.h"
#include "files/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/import_driver.h"
#include "import/upcalls.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/toggle_settings.h"
#include "views/view_commands.h"

namespace {

char& needs_zoom_of(int32_t slot, int32_t layout) {
  return session_list.needs_zoom[slot][layout_number_index(std::clamp(layout, -2, 64))];
}
// The sub-drawing file's full path in the work folder.
std::string work_file(TextRef file) { return std::string(get_workfile_dir()) + std::string(file.trimmed()); }

// The sub-drawing of the current entry: the current layout's record in its
// paper-space file, or the slot in the model-space file.
void current_subdrawing(int32_t slot, std::string& file, std::string& name) {
  if (session_list.current_layout[slot] > 0) {
    FixedText<8> sub;
    int32_t number = 0, layout = session_list.current_layout[slot];
    GET_LAYOUT_DTA_SUBNM(layout, sub, number);
    file = paper_space_file(number);
    name = sub.str();
  } else {
    file = kModelSpaceFile;
    name = std::to_string(slot);
  }
}

// True when the view shown is the one the sub-drawing last written or read
// carries.
bool shown_view_stored() {
  double shown[std::size(XJCONT.saved_view)];
  current_view_header(shown);
  return std::equal(std::begin(shown), std::end(shown), std::begin(XJCONT.saved_view));
}

// Reads the named sub-drawing with drawing to the window suspended; drawing
// resumes in its previous state. Unwalked, the read leaves out the walk over
// the whole drawing that follows it (for a caller that sets the view without
// drawing it next).
void read_suspended(const std::string& file, const std::string& name, int32_t& error, bool walked = true) {
  const int32_t previous = import_display_state.no_draw;
  int32_t on = 1;
  SET_NO_DRA_W(on);
  FixedText<16> f(file);
  FixedText<8> n(name);
  int32_t position = session_list.hist_current;
  redraw_state.read_unwalked = walked ? 0 : 1;
  VW_READ_DTA(f, n, error, position);
  redraw_state.read_unwalked = 0;
  int32_t back = previous;
  SET_NO_DRA_W(back);
}

}  // namespace

// ---- Swapping out ----

void WRITE_ICUR_HIST_FLAGS() {
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  int32_t flags = 0;
  if (points_shown() != 0) flags |= kEntryPoints;
  if (XJM11.render_on != 0) flags |= kEntryShaded;
  if (IS_RASTER_DOCUMENT() != 0) flags |= kEntryRaster;
  if (XJMODX.ttf_mode != 0) flags |= kEntryTrueType;
  if (DXF.pspace_status != 0) flags |= kEntryPaperStatus;
  if (DXFHDR.plimits_flag != 0) flags |= kEntryPaperLimits;
  if (DXFHDR.limits_flag != 0) flags |= kEntryModelLimits;
  if (needs_zoom_of(slot, session_list.current_layout[slot]) == '1' || DXF.active_view_present != 0) flags |= kEntryNeedsZoom;
  ini_set_file(user_ini_path().c_str());
  ini_set_section(kSettingsHistSection);
  ini_write_string_n(slot, std::to_string(flags).c_str());
  session_list.entry_flags = flags;
}

void SAVE_LAYOUT_SUBD(int32_t& mark) {
  if (session_list.hist_current < 1 || session_list.hist_current > kMaxSessionEntries) return;
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  // Marked, the drawing is stored to be loaded back as it is shown: a view
  // fitted anew since its sub-drawing was written (the window's size
  // settled after the open) is written too, or the load brought back the
  // older view, its scale and its pick tolerances.
  if (mark == 1 && !shown_view_stored()) session_list.subdrawing_stale = 1;
  const bool paper = session_list.current_layout[slot] > 0;
  if (session_list.subdrawing_stale == 0 && (paper || session_list.slot_saved[slot] != 0)) return;
  std::string file, name;
  current_subdrawing(slot, file, name);
  if (!paper) session_list.slot_saved[slot] = 1;
  FixedText<16> f(file);
  FixedText<8> n(name);
  int32_t error = 0;
  VW_WRITE_DTA(f, n, error);
  if (session_list.subdrawing_stale == 1 && (PRINT_EXCEPTION() == 0 || mark == 1)) needs_zoom_of(slot, session_list.current_layout[slot]) = '0';
  session_list.subdrawing_stale = 0;
}

// The model space of the drawing just read (or changed since) into
// VIEWHIST.DTA under the slot's number, with the true colours the read added
// to the pens.
void SAVE_VW_MSPACE_SUBD() {
  if (session_list.hist_count < 1 || session_list.hist_count > kMaxSessionEntries) return;
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  UPDATE_RGB_PENS();
  if (session_list.slot_saved[slot] != 0 && session_list.subdrawing_stale == 0) return;
  FixedText<16> f(kModelSpaceFile);
  FixedText<8> n(std::to_string(slot));
  int32_t error = 0;
  VW_WRITE_DTA(f, n, error);
  // A model that could not be written is not marked saved: the next save
  // tries again instead of a later swap reading a missing sub-drawing.
  if (error == 0) session_list.slot_saved[slot] = 1;
  if (session_list.subdrawing_stale == 1 && PRINT_EXCEPTION() == 0) needs_zoom_of(slot, session_list.current_layout[slot]) = '0';
  session_list.subdrawing_stale = 0;
}

void SAVE_SUBD() {
  if (session_list.hist_count < 1 || session_list.hist_count > kMaxSessionEntries) return;
  if (IS_PAPER_SPACE_ON() == 0) SAVE_VW_MSPACE_SUBD();
}

void LOAD_SUBD() {
  if (session_list.hist_count < 1 || session_list.hist_count > kMaxSessionEntries) return;
  if (IS_PAPER_SPACE_ON() != 0) {
    int32_t zoomed = 0;
    LOAD_LAYOUT_SUBD(zoomed);
  } else {
    int32_t first_show = 1;
    LOAD_MSPACE_SUBD(first_show);
  }
}

void GET_LAYOUT_DTA_SUBNM(int32_t& layout, TextRef name, int32_t& file_number) {
  int32_t slot = slot_at(session_list.hist_current);
  int32_t index = session_list.layout_index[slot][layout_number_index(std::clamp(layout, -2, 64))];
  int32_t record = 0;
  get_layout_subdrawing(slot, index, record);
  name.assign(std::to_string(record));
  file_number = record >= 1 ? (record - 1) / 240 + 1 : 1;
}

void VW_WRITE_DTA(TextRef file, TextRef name, int32_t& error) {
  error = 0;
  int32_t no_feedback = 0;
  SETFAS(no_feedback);
  if (markups_in_progress() != 0) {
    if (INQ_MU_LAY_ACTIVE_ONLY() != 0) RESTORE_ACTIVE_LAYERS();
    swap_out_markup_edits();
    FLAG_MARKUPS_NEED_SAVE();
  }
  if (qa_symbols_in_use() != 0) UPDATE_QA_SYMS();
  FixedText<260> path(work_file(file));
  int32_t mode = file_exists(path.str()) ? 1 : 2;
  if (mode == 2) INIT_NEW_DTA();
  XJFILE.update_context = 1;
  UOFILE(path, mode, error);
  if (error == 0) {
    XJSUBD.name.assign(name.trimmed().substr(0, 8));
    WRITE_SUBD(error);
    int32_t write_index = 1;
    UCFILE(write_index);
  }
  XJFILE.update_context = 0;
  if (error != 0) ctrace_printf("VW_WRITE_DTA: %s of %s not written\n", std::string(name.trimmed()).c_str(),
                                path.str().c_str());
}

// ---- Swapping in ----

void VW_LOAD_DRAWING(int32_t& error) {
  error = 0;
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  ini_set_file(user_ini_path().c_str());
  ini_set_section(kSettingsHistSection);
  session_list.entry_flags = ini_get_int_n(slot, 0);
  if (session_list.entry_flags == -1) {
    reload_current_entry();
  } else {
    int32_t zoomed = 0;
    LOAD_LAYOUT_SUBD(zoomed);
  }
  int32_t hint = 1;
  UPDATE_HIST_AND_TITLE(hint);
  update_menu_states();
}

void LOAD_LAYOUT_SUBD(int32_t& zoomed) {
  zoomed = 0;
  int32_t mode = qa_attribute_mode() != 0 ? 2 : 1;
  XJCLR(mode);
  if (session_list.hist_current < 0 || session_list.hist_current > kMaxSessionEntries) return;
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  std::string file, name;
  current_subdrawing(slot, file, name);
  const bool zoom_due = needs_zoom_of(slot, session_list.current_layout[slot]) == '1';
  int32_t error = 0;
  if (!zoom_due) {
    FixedText<16> f(file);
    FixedText<8> n(name);
    int32_t position = session_list.hist_current;
    VW_READ_DTA(f, n, error, position);
    return;
  }
  if (PRINT_EXCEPTION() == 0) needs_zoom_of(slot, session_list.current_layout[slot]) = '0';
  read_suspended(file, name, error);
  if (IS_RASTER_DOCUMENT() != 0 && XJVWHD.one_to_one_zoom != 0) VWSCALE1TO1();
  else ZOOM_ALL();
  session_list.subdrawing_stale = 1;
  zoomed = 1;
}

void VW_READ_DTA(TextRef file, TextRef name, int32_t& error, int32_t& position) {
  const int32_t suppressed = print_draw_suppressed();
  error = 0;
  const std::string path = work_file(file);
  if (!file_exists(path)) {
    error = 1;
    return;
  }
  int32_t on = 1, off = 0;
  HOURGLASS(on);
  FixedText<260> f(path);
  FixedText<8> sub(name.trimmed().substr(0, 8));
  int32_t words[2] = {0, 0}, two = 2;
  CHAINT(two, words, sub);
  int32_t ierr = 0;
  UDFNM2(f, words, ierr);
  if (ierr != 0) {
    HOURGLASS(off);
    error = 1;
    return;
  }
  XJSUBD.name.assign(sub.str());
  UPDATE_TOGGLE_SETTINGS(session_list.entry_flags);
  double one = 1.0, six[6] = {};
  int32_t view = 1;
  READ_DRAWING(one, one, one, six, view);
  // The drawing's own read decides: the references drawn below read their
  // files and set the flag again.
  const bool failed = XJSUBD.transfer_failed != 0;
  // The drawing file carries the PDF-document flag; the page symbol's own
  // flag follows it, so the PDF page is drawn again.
  raster_symbol_state.pdf_document = XJVWHD.pdf_document != 0 ? 1 : 0;
  refresh_paper_space_button();
  SET_DRAWING_LIMITS(position);
  if (suppressed == 0) {
    if (XJM11.render_on != 0) {
      int32_t three = 3, status = 0;
      XJSHAD(three, status);
    } else {
      DRAW_POINTS_SOLID();
    }
  }
  HOURGLASS(off);
  if (failed) error = 1;
}

void LOAD_MSPACE_SUBD(int32_t& first_show) {
  if (session_list.hist_current < 0 || session_list.hist_current > kMaxSessionEntries) return;
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  int32_t error = 0;
  const std::string name = std::to_string(slot);
  if (first_show == 1 && (session_list.slot_flags[slot] & 4) != 0) {
    // In a window that is never shown (a hidden run that saves an image or
    // prints, which draw views of their own) the model is neither walked
    // after its read nor drawn at its fit, as a drawing without layouts is
    // fitted after its read: the view is set alone.
    const bool unseen = first_view_unseen() != 0;
    read_suspended(kModelSpaceFile, name, error, !unseen);
    session_list.slot_flags[slot] &= ~4;
    if (unseen) {
      ZOOM_ALL_UNDRAWN();
    } else {
      int32_t fit = -1;
      XJZOOM(fit);
    }
    session_list.subdrawing_stale = 1;
    return;
  }
  FixedText<16> f(kModelSpaceFile);
  FixedText<8> n(name);
  int32_t position = session_list.hist_current;
  VW_READ_DTA(f, n, error, position);
}

void LOAD_VW_PSPACE_SUBD() {
  const int32_t slot = slot_at(session_list.hist_current);
  if (slot < 1) return;
  std::string file, name;
  current_subdrawing(slot, file, name);
  int32_t error = 0;
  read_suspended(file, name, error);
  ZOOM_ALL();
  session_list.subdrawing_stale = 1;
}

void DEL_DTA_FILE(TextRef file) {
  if (*get_workfile_dir() == '\0') return;
  const std::string path = work_file(file);
  if (file_exists(path)) std::remove(path.c_str());
}

void SET_DRAWING_LIMITS(int32_t& position) {
  DXFHDR.limits_valid = 0;
  if (position < 0) return;
  const bool paper = (current_session_display_flags() & 2) != 0;
  if ((paper && (session_list.entry_flags & kEntryPaperLimits) != 0) || (!paper && (session_list.entry_flags & kEntryModelLimits) != 0))
    DXFHDR.limits_valid = 1;
}

int32_t PRINT_EXCEPTION() { return print_run_active(); }

// The current entry's group leaves the list, and its file is opened again:
// the open's add puts the new entries right after the position before the
// group, in the old place.
void reload_current_entry() {
  const int32_t current = session_list.hist_current, slot = slot_at(current);
  if (slot < 1) return;
  const std::string text = stored_path(slot);
  const int32_t first = current - std::max(session_list.group_member[slot], 1) + 1;
  const int32_t last = std::min(first + std::max(session_list.group_size[slot], 1) - 1, session_list.hist_count);
  remove_session_group(first, last);
  session_list.hist_current = first - 1;
  put_cstring(1, text.substr(0, std::min<size_t>(text.size(), 128)).c_str());
  put_cstring(2, text.size() > 128 ? text.substr(128).c_str() : "");
  session_list.reloading = 1;
  reopen_document();
  session_list.reloading = 0;
}
